// ZYRSequenceParameters: one run of the sequence runner zyrseqrun. It reads
// a sequence parameter file (the common header, then the element blocks)
// and starts the kernel call and the copy call of every element as its own
// children, one after the other, under its own identity.
//
// A hang-up (how the server aborts a job) halts the running element, and
// no further element starts; main then ends the runner with the hang-up
// signal, so that its job counts as aborted.
#ifndef ZYR_TOOLS_ZYRSEQRUN_ZYRSEQUENCEPARAMETERS_H
#define ZYR_TOOLS_ZYRSEQRUN_ZYRSEQUENCEPARAMETERS_H

#include <istream>
#include <string>
#include <vector>

class ZYRProcess;

class ZYRSequenceParameters {
public:
    struct SeqEltInfo {
        std::string settingsName;
        int classType = 0;
        std::string kernelCall;
        int processCount = 0;
        std::string copyCall;
        std::string messageFile;
    };

    // Opens the file named by argv[1], reads the header (which sets up the
    // message service) and the sequence part; rc is the first negative code.
    ZYRSequenceParameters(short& rc, int argc, char** argv);
    ~ZYRSequenceParameters();
    ZYRSequenceParameters(const ZYRSequenceParameters&) = delete;
    ZYRSequenceParameters& operator=(const ZYRSequenceParameters&) = delete;

    short load(std::istream& in);
    // Runs the elements; the sequence's code.
    short start();
    short runCommand(const std::string& call, const std::string& settingsName,
                     const std::string& messageFile, int& clientServerError, int processCount);
    short processRunError(int clientServerError, short code) const;

    const std::vector<SeqEltInfo>& elements() const { return ivElements; }
    int stopOnFailure() const { return ivStopOnFailure; }

    // The hang-up handler: it only notes the signal.
    static void sighup_handler(int);
    // 1 once a hang-up arrived.
    static int hangUpSeen();
    // Installs the handler (without restart of interrupted calls).
    static void installHangUpHandler();

private:
    void trace(const char* operation, const std::string& text) const;
    // Halts the current child after a hang-up: the hang-up first, so that
    // it ends its own children, then SIGKILL when it is still there after
    // a few seconds; reaps it.
    void haltChild();

    std::vector<SeqEltInfo> ivElements;
    int ivStopOnFailure = 1;
    ZYRProcess* pivCurrentProcess = nullptr;
    SeqEltInfo ivCurrentElement;

    static const std::string cvClassName;
};

#endif
