// ZYRMsg: the process-wide message, trace and status service.
//
// Every kernel component and mining program reports numbered messages,
// trace lines and progress through the class-level operations below. The
// service keeps four files that the client of a run reads: the message
// file, the last-message file, the trace file and the status file. Message
// texts come from the catalogue "zyr.cat" (platform/msgcat), chosen once
// when the library is loaded.
//
// All state is class-level; there are no instances and no locking (a
// process runs one thread).
#ifndef ZYR_KERNEL_BASE_ZYRMSG_H
#define ZYR_KERNEL_BASE_ZYRMSG_H

// Number of the component that reports a message (0 "Data Access API" ...
// 9 "Graphical User Interface"; any other value is "Unknown Component").
// A plain integer type, so callers pass literal numbers.
typedef int ZYR_Component;

// Class number of a mining-base object; the status file writes it as an
// integer. Redeclaring the same typedef elsewhere is harmless.
typedef int ZYR_MiningClass;

class ZYRMsg {
public:
    ZYRMsg() = delete;

    // Name or path of the message catalogue, chosen when the library is
    // loaded: "zyr.cat" when the catalogue search finds it by name, else
    // "$ZYR_BIN_DIR/zyr.cat"; when the variable is unset or empty, the one
    // beside the running program or in the programs' directory of the
    // installation that holds this library ("./zyr.cat" when neither has it).
    static const char* pcvMessageCatalogue;

    // Number and component of the last reported message (-1 and 2 at first).
    static long cvExcId;
    static ZYR_Component cvComponent;

    // Trace level of the run; 0 (no trace) until init.
    static long cvTraceLevel;

    // Severity state of the last-message rule: 0, then 1 after a warning,
    // then the severity of the latest error. Components may set it back to
    // 0; mining programs read it to choose their exit code.
    static short cvSeverestReturnCode;

    // Sets up the message, last-message and trace files and the trace
    // level. The first argument is ignored. Returns 0, or the severity of
    // the message reported when a file cannot be opened.
    static short init(const char* ignored, const char* messageFile, const char* lastMessageFile,
                      long traceLevel, const char* traceFile);

    // Reports a message to the message file, its copy to the trace file and,
    // by the last-message rule, to the last-message file. An error (negative
    // severity) also reaches the error stream when neither the message nor
    // the trace stream is the error stream already. Returns severity.
    static short exception(short severity, ZYR_Component component, long number,
                           const char* insert1 = nullptr, const char* insert2 = nullptr,
                           const char* insert3 = nullptr, const char* insert4 = nullptr,
                           const char* insert5 = nullptr, const char* insert6 = nullptr,
                           const char* insert7 = nullptr, const char* insert8 = nullptr,
                           const char* insert9 = nullptr);

    // A failed write of file: the system's reason (error, when it gave one)
    // as message reasonNumber ("... %1 failed: %2"), then message number,
    // which names the file. Returns -2.
    static short failedWrite(const char* file, int error, long reasonNumber, long number);

    // As exception, without the last-message file and its severity state.
    static short errorOnlyException(short severity, ZYR_Component component, long number,
                                    const char* insert1 = nullptr, const char* insert2 = nullptr,
                                    const char* insert3 = nullptr, const char* insert4 = nullptr,
                                    const char* insert5 = nullptr, const char* insert6 = nullptr,
                                    const char* insert7 = nullptr, const char* insert8 = nullptr,
                                    const char* insert9 = nullptr);

    // Writes a trace line when the trace level is above 0.
    static void trace(ZYR_Component component, long number, const char* insert1 = nullptr,
                      const char* insert2 = nullptr, const char* insert3 = nullptr,
                      const char* insert4 = nullptr, const char* insert5 = nullptr,
                      const char* insert6 = nullptr, const char* insert7 = nullptr,
                      const char* insert8 = nullptr, const char* insert9 = nullptr);

    // Writes a trace line when the trace level is above 0 and level is not
    // above it (a level of 0 or below is written whenever tracing is on).
    static void trace(ZYR_Component component, long level, long number,
                      const char* insert1 = nullptr, const char* insert2 = nullptr,
                      const char* insert3 = nullptr, const char* insert4 = nullptr,
                      const char* insert5 = nullptr, const char* insert6 = nullptr,
                      const char* insert7 = nullptr, const char* insert8 = nullptr,
                      const char* insert9 = nullptr);

    // The file that messages go to, or null while they go to the error
    // stream.
    static const char* messageFileName();

    // Replaces the last message without writing anything.
    static void setMessage(const char* defaultText, ZYR_Component component, long number,
                           const char* insert1 = nullptr, const char* insert2 = nullptr,
                           const char* insert3 = nullptr, const char* insert4 = nullptr,
                           const char* insert5 = nullptr, const char* insert6 = nullptr,
                           const char* insert7 = nullptr, const char* insert8 = nullptr,
                           const char* insert9 = nullptr);

    // The last message: 0 when none has been reported, else 1. The text
    // stays valid until the next message replaces it.
    static int getLastException(ZYR_Component& component, long& number, const char*& text);
    static int getLastException(ZYR_Component& component, long& number);

    // Installs newHandler and sets aside the 10000-byte memory reserve.
    static void setNewHandler();

    // The out-of-memory handler: releases the reserve, reports message 1003
    // and stops the run with exit code 2 (through the abort hook if one is
    // registered).
    [[noreturn]] static void newHandler();

    // The task environment registers its abort here; it is called with exit
    // code 2 when the run must stop. Without a hook the service flushes its
    // streams and exits with code 2. Null removes the hook.
    static void setAbortHook(void (*hook)(int exitCode));

    // Opens the status file and writes the first status. The call-stack
    // entries are copied. Returns 0, 1 (no name: warning 2187) or -2.
    static short initStatus(const char* statusFile, long nCallStack, const char* const* callStack,
                            ZYR_MiningClass miningClass);

    static void writeStatus(long phase, long iteration, double progress, long qualityMeasureId,
                            double qualityValue, long infoMessageId, const char* insert1 = nullptr,
                            const char* insert2 = nullptr, const char* insert3 = nullptr,
                            const char* insert4 = nullptr, const char* insert5 = nullptr,
                            const char* insert6 = nullptr, const char* insert7 = nullptr,
                            const char* insert8 = nullptr, const char* insert9 = nullptr);
    static void updateStatusPhase(long phase, long iteration, double progress);
    static void updateStatusIteration(long iteration, double progress);
    static void incrementStatusIteration(long increment);
    static void updateStatusProgress(double progress);
    static void incrementStatusProgress(double increment);
    static void updateStatusQuality(long qualityMeasureId, double qualityValue);
    static void updateStatusMessage(long infoMessageId, const char* insert1 = nullptr,
                                    const char* insert2 = nullptr, const char* insert3 = nullptr,
                                    const char* insert4 = nullptr, const char* insert5 = nullptr,
                                    const char* insert6 = nullptr, const char* insert7 = nullptr,
                                    const char* insert8 = nullptr, const char* insert9 = nullptr);
    static void writeCurrentStatus();
    static void getStatus(long& phase, long& iteration, double& progress, long& qualityMeasureId,
                          double& qualityValue, long& infoMessageId);

    // Tag of a severity: "(I)", "(W)", "(E)" or "(S)".
    static const char* severity(short severity);

    // Printed name of a component.
    static const char* componentName(ZYR_Component component);

    // Saves a copy of the current LC_NUMERIC locale name and returns it.
    static const char* saveLcNumericLocale();

    // Sets LC_NUMERIC back to the saved name: 1 when none is saved, else
    // non-zero when set and 0 when setting it failed.
    static int restoreLcNumericLocale();

    // Chooses the catalogue; run once when the library is loaded. Returns
    // the catalogue name.
    static const char* setupZYRMsg();
};

// Assertion handler for zyrSetAssertHandler: reports message 2184 with the
// source file, the line and the expression.
void ZYRMsg_AssertHandler(const char* expression, const char* file, int line);

#endif
