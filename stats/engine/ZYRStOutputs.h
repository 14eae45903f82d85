// ZYRStOutputs: the end of a statistics run's outputs. A run's result file,
// output table and its description are replaced at its good end, together:
// the result is held complete until the run ends well, the output table is
// closed (and so put in place) only when every record was read and every
// figure is a finite number, and anything that fails drops what this run
// wrote, so that the earlier outputs stay as they were.
#ifndef ZYR_STATS_ENGINE_ZYRSTOUTPUTS_H
#define ZYR_STATS_ENGINE_ZYRSTOUTPUTS_H

class ZYROutputCursor;

class ZYRStOutputs {
public:
    ZYRStOutputs() = delete;

    // Before the run: result saves are held until finish.
    static void begin();
    // The close of an output whose records are all written: 0, the close's
    // code, or -2 when the run lost records or traced a figure that is not
    // a finite number (then the output is dropped).
    static short close(ZYROutputCursor* output);
    // Drops what the run wrote into the output (null is ignored).
    static void abandon(ZYROutputCursor* output);
    // After the run with its code: the run's checks, then the held results
    // put in place (rc 0) or dropped; the run's final code.
    static short finish(short rc);

private:
    // 0, or -2 after its message when the run may not end well.
    static short check();
};

#endif
