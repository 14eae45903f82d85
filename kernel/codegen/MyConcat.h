// MyConcat: a prefix and a suffix joined into one heap text that lives as
// long as the object; used to build identifiers and type names.
#ifndef ZYR_KERNEL_CODEGEN_MYCONCAT_H
#define ZYR_KERNEL_CODEGEN_MYCONCAT_H

class MyConcat {
public:
    MyConcat(const char* a, const char* b);
    ~MyConcat();
    MyConcat(const MyConcat&) = delete;
    MyConcat& operator=(const MyConcat&) = delete;

    const char* c_str() const { return text_; }
    operator const char*() const { return text_; } // NOLINT: used where a text is expected

private:
    char* text_;
};

#endif
