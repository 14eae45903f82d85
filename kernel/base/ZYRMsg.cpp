int zyr_placeholder() { return 0; }
