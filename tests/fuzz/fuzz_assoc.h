// The association program's readers end the process on a damaged file. In
// the fuzz targets the program's fatal end is replaced at link time
// (--wrap) by one that reports as usual and then throws, so that one
// process can try many inputs; the target catches it.
#ifndef ZYR_TESTS_FUZZ_FUZZ_ASSOC_H
#define ZYR_TESTS_FUZZ_FUZZ_ASSOC_H

namespace zyrfuzz {
struct AssocEnd {
    int status;
};
} // namespace zyrfuzz

#endif
