// ZYRResult: a result object of a mining base (class 42), naming one result
// file on the server.
//
// Only what the mining base calls is declared so far; the result classes
// come with their own subsystem and define these members.
#ifndef ZYR_API_RESULTS_ZYRRESULT_H
#define ZYR_API_RESULTS_ZYRRESULT_H

#include "api/core/ZYRMiningClass.h"

#include <string>

class ZYRResult : public ZYRMiningClass {
public:
    static constexpr ZYR_MiningClass cvMiningClass = 42;

    // The result-file name on the server, empty when there is none.
    std::string getFileName() const;
    void setFileName(const std::string& name);
    // 1 while the name is reserved and no save recorded a file under it.
    int getPending() const;
    void setPending(int pending);
    // A new result-file name with a new result-file number; negative on
    // failure.
    short buildFileName(std::string& name);

    // Removes one result data file with its files on the server.
    static short deleteResultFile(std::string name);
    // Removes the whole file set of a run.
    static short deleteResultFiles(std::string name, int flag);
};

#endif
