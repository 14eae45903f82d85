// ZYRSequenceParameters: reading the sequence part of the parameter file,
// running the elements and the hang-up path.
#include "tools/zyrseqrun/ZYRSequenceParameters.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "server/job/ZYRProcess.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <sys/wait.h>

namespace {
constexpr ZYR_Component cvComponent = 2;
constexpr long cvTrace = 3999;
constexpr long cvNoProcess = 231;
constexpr long cvNoMemory = 1003;
constexpr long cvEndedWithWarnings = 1570;
constexpr long cvNoElements = 3902;
constexpr long cvElementWarned = 3912;
constexpr long cvElementFailed = 3913;
constexpr long cvAbnormalEnd = 3940;
constexpr long cvBadStopFlag = 3950;
constexpr long cvBadCount = 3951;
constexpr long cvBadName = 3952;
constexpr long cvBadClass = 3953;
constexpr long cvBadKernelCall = 3954;
constexpr long cvBadCopyCall = 3955;
constexpr long cvBadMessageFile = 3956;
// How long a halted child may take to end its own children.
constexpr int cvHaltSeconds = 5;

volatile sig_atomic_t gvHangUp = 0;

void onChildEnd(int) {}

std::string text(const char* value) {
    return value != nullptr ? value : "";
}

std::string trimmed(const std::string& value) {
    const auto first = value.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return value.substr(first, value.find_last_not_of(" \t") - first + 1);
}

// The rest of the line (skipEmpty: or the next line that is not blank);
// false at the end of the input.
bool restOfLine(std::istream& in, std::string& value, int skipEmpty) {
    char* read = nullptr;
    const short rc = ZYRBuffer::getLine(in, read, skipEmpty, 0);
    value = trimmed(text(read));
    delete[] read;
    return rc == 0;
}

// A whole decimal number, nothing else on the line.
bool decimal(const std::string& value, long& number) {
    if (value.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    number = std::strtol(value.c_str(), &end, 10);
    return errno == 0 && end != value.c_str() && *end == '\0';
}

// Whether the child has ended, without reaping it.
bool childEnded(pid_t pid) {
    siginfo_t info{};
    if (waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return true;
    return info.si_pid == pid;
}

std::string sequenceName() {
    return text(ZYRMiningParameters::pcvSettingsName);
}
} // namespace

const std::string ZYRSequenceParameters::cvClassName = "ZYRSequenceParameters";

void ZYRSequenceParameters::sighup_handler(int) {
    gvHangUp = 1;
}

int ZYRSequenceParameters::hangUpSeen() {
    return gvHangUp != 0 ? 1 : 0;
}

void ZYRSequenceParameters::installHangUpHandler() {
    struct sigaction action {};
    action.sa_handler = sighup_handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGHUP, &action, nullptr);
}

void ZYRSequenceParameters::trace(const char* operation, const std::string& line) const {
    ZYRMsg::trace(cvComponent, cvTrace, cvClassName.c_str(), operation, line.c_str());
}

ZYRSequenceParameters::ZYRSequenceParameters(short& rc, int argc, char** argv) {
    std::ifstream in;
    rc = ZYRMiningParameters::commandLineParams(argc, argv, in);
    if (rc < 0)
        return;
    rc = ZYRMiningParameters::readParameterFile(in, "RepeatableSequence", 0);
    if (rc >= 0) {
        const short loaded = load(in);
        if (loaded < 0)
            rc = loaded;
    }
    trace(cvClassName.c_str(), "Return code = " + std::to_string(rc));
}

ZYRSequenceParameters::~ZYRSequenceParameters() {
    trace(("~" + cvClassName).c_str(), "done");
}

short ZYRSequenceParameters::load(std::istream& in) {
    const std::string name = sequenceName();
    trace("load", "Sequence name      : '" + name + "'");
    std::string line;
    if (!ZYRBuffer::checkToken(in, "stop-on-failure", -2))
        return -2;
    long flag = -1;
    if (!restOfLine(in, line, 0) || !decimal(line, flag) || (flag != 0 && flag != 1))
        return ZYRMsg::exception(-1, cvComponent, cvBadStopFlag, name.c_str(), line.c_str());
    ivStopOnFailure = static_cast<int>(flag);

    if (!ZYRBuffer::checkToken(in, "element-count", -2))
        return -2;
    long count = 0;
    if (!restOfLine(in, line, 0) || !decimal(line, count) || count < 0)
        return ZYRMsg::exception(-1, cvComponent, cvBadCount, name.c_str());

    for (long n = 1; n <= count; ++n) {
        const std::string element = std::to_string(n);
        SeqEltInfo info;
        if (!ZYRBuffer::checkToken(in, "settings-name", -2))
            return -2;
        if (!restOfLine(in, info.settingsName, 1) || info.settingsName.empty())
            return ZYRMsg::exception(-1, cvComponent, cvBadName, name.c_str(), element.c_str());
        if (!ZYRBuffer::checkToken(in, "mining-class-type", -2))
            return -2;
        long cls = 0;
        if (!restOfLine(in, line, 0) || !decimal(line, cls))
            return ZYRMsg::exception(-1, cvComponent, cvBadClass, name.c_str(), element.c_str());
        info.classType = static_cast<int>(cls);
        if (!ZYRBuffer::checkToken(in, "kernel-call", -2))
            return -2;
        if (!restOfLine(in, line, 1) || line.empty())
            return ZYRMsg::exception(-1, cvComponent, cvBadKernelCall, name.c_str(),
                                     element.c_str());
        // "<processes> <call>"; a line without them is the call itself.
        size_t digits = 0;
        while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])))
            ++digits;
        const size_t blank = line.find(' ');
        if (digits == 0) {
            std::cerr << "zyrseqrun " << n << ": number of nodes missing" << std::endl;
            std::cerr << "zyrseqrun " << n << ": blank missing" << std::endl;
            info.kernelCall = line;
        } else if (blank == std::string::npos) {
            std::cerr << "zyrseqrun " << n << ": blank missing" << std::endl;
            info.processCount = std::atoi(line.c_str());
            info.kernelCall = line;
        } else {
            info.processCount = std::atoi(line.c_str());
            info.kernelCall = trimmed(line.substr(blank + 1));
        }
        if (info.kernelCall.empty())
            return ZYRMsg::exception(-1, cvComponent, cvBadKernelCall, name.c_str(),
                                     element.c_str());
        if (ZYRBuffer::checkOptionalToken(in, "copy-call")) {
            if (!restOfLine(in, line, 0) || !restOfLine(in, info.copyCall, 0) ||
                info.copyCall.empty())
                return ZYRMsg::exception(-1, cvComponent, cvBadCopyCall, name.c_str(),
                                         element.c_str());
        }
        if (!ZYRBuffer::checkOptionalToken(in, "message-file") ||
            !restOfLine(in, info.messageFile, 0) || info.messageFile.empty())
            return ZYRMsg::exception(-1, cvComponent, cvBadMessageFile, name.c_str(),
                                     element.c_str());
        ivElements.push_back(info);
        trace("load", "Element " + element + ": '" + info.settingsName + "', type " +
                          std::to_string(info.classType) + ", kernel call '" + info.kernelCall +
                          "' (" + std::to_string(info.processCount) + "), copy call '" +
                          info.copyCall + "'");
    }

    char* security = nullptr;
    ZYRBuffer::readToken(in, security);
    if (security == nullptr || *security == '\0')
        trace("load", "Failed to load the security info count.");
    delete[] security;
    return 0;
}

short ZYRSequenceParameters::start() {
    trace("start", "Starting sequence processing.");
    if (ivElements.empty()) {
        ZYRMsg::exception(1, cvComponent, cvNoElements, sequenceName().c_str());
        trace("start", "Return code = 1");
        return 1;
    }
    short largest = 0;
    short code = 0;
    size_t processed = 0;
    for (const SeqEltInfo& element : ivElements) {
        if (hangUpSeen() != 0)
            break;
        ivCurrentElement = element;
        ++processed;
        int clientServerError = 0;
        trace("start", "Run the kernel for settings \"" + element.settingsName + "\".");
        code = runCommand(element.kernelCall, element.settingsName, element.messageFile,
                          clientServerError, element.processCount);
        if (hangUpSeen() != 0) {
            // An aborted job: nothing more runs, whatever the flag says.
            code = std::min<short>(code, -2);
            break;
        }
        if (code >= 0 && !element.copyCall.empty()) {
            trace("start", "Run the copy for settings \"" + element.settingsName + "\".");
            code = runCommand(element.copyCall, element.settingsName, element.messageFile,
                              clientServerError, 0);
            if (hangUpSeen() != 0) {
                code = std::min<short>(code, -2);
                break;
            }
            if (code < 0)
                code = processRunError(clientServerError, code);
        } else if (code < 0) {
            code = processRunError(clientServerError, code);
        }
        largest = std::max(largest, code);
        if (code < 0 || clientServerError != 0)
            break;
    }
    ivCurrentElement.settingsName.clear();
    ivCurrentElement.classType = 0;
    trace("start", "Ending sequence processing with " + std::to_string(processed) + " out of " +
                       std::to_string(ivElements.size()) + " sequence elements processed. ");
    short result = code;
    if (code >= 0) {
        result = largest;
        if (result != 0)
            ZYRMsg::exception(result, cvComponent, cvEndedWithWarnings,
                              text(ZYRMiningParameters::pcvMessageFileName).c_str());
    }
    trace("start", "Return code = " + std::to_string(result));
    return result;
}

short ZYRSequenceParameters::processRunError(int clientServerError, short code) const {
    if (clientServerError != 0) {
        trace("processRunError", "Run failed due to a C/S error, so the sequence is stopping.");
        return code;
    }
    const char* name = ivCurrentElement.settingsName.c_str();
    const char* file = ivCurrentElement.messageFile.c_str();
    if (ivStopOnFailure != 0) {
        ZYRMsg::errorOnlyException(1, cvComponent, cvElementFailed, name, file);
        trace("processRunError", "Run failed, so the sequence is stopping.  The sequence is "
                                 "marked to stop on failure.");
        return code;
    }
    ZYRMsg::exception(1, cvComponent, cvElementFailed, name, file);
    trace("processRunError", "Run failed, but the sequence is continuing.  The sequence is "
                             "marked to NOT stop on failure.");
    return 1;
}

void ZYRSequenceParameters::haltChild() {
    ZYRProcess& process = *pivCurrentProcess;
    process.signal(SIGHUP);
    sigset_t childEnds;
    sigemptyset(&childEnds);
    sigaddset(&childEnds, SIGCHLD);
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += cvHaltSeconds;
    bool ended = childEnded(process.getPid());
    while (!ended) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        timespec left{deadline.tv_sec - now.tv_sec, deadline.tv_nsec - now.tv_nsec};
        if (left.tv_nsec < 0) {
            left.tv_nsec += 1000000000L;
            --left.tv_sec;
        }
        if (left.tv_sec < 0)
            break;
        sigtimedwait(&childEnds, nullptr, &left);
        ended = childEnded(process.getPid());
    }
    errno = 0;
    if (!ended)
        process.kill();
    int status = 0;
    process.wart(&status);
}

short ZYRSequenceParameters::runCommand(const std::string& call, const std::string& settingsName,
                                        const std::string& messageFile, int& clientServerError,
                                        int processCount) {
    clientServerError = 0;
    const size_t blank = call.find(' ');
    std::string program = trimmed(call.substr(0, blank));
    const std::string arguments =
        blank == std::string::npos ? std::string() : trimmed(call.substr(blank + 1));
    const char* bin = std::getenv("ZYR_BIN_DIR");
    if (bin != nullptr)
        program = std::string(bin) + "/" + program;

    // The child's end and a hang-up are taken only inside the wait, so
    // that neither is lost between the checks and the wait.
    sigset_t blocked, previous;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGHUP);
    sigaddset(&blocked, SIGCHLD);
    sigprocmask(SIG_BLOCK, &blocked, &previous);
    struct sigaction childAction {
    }, previousChild{};
    childAction.sa_handler = onChildEnd;
    sigemptyset(&childAction.sa_mask);
    childAction.sa_flags = SA_NOCLDSTOP;
    sigaction(SIGCHLD, &childAction, &previousChild);
    auto restore = [&]() {
        sigaction(SIGCHLD, &previousChild, nullptr);
        sigprocmask(SIG_SETMASK, &previous, nullptr);
    };

    trace("runCommand", "Creating ZYRProcess for the following call:  " + call);
    trace("runCommand", "Starting job without server and userid.");
    pivCurrentProcess = nullptr;
    short rc = 0;
    std::unique_ptr<ZYRProcess> process(
        new (std::nothrow) ZYRProcess(rc, program, arguments, nullptr, processCount, 0));
    if (!process) {
        clientServerError = 1;
        restore();
        return ZYRMsg::exception(-3, cvComponent, cvNoMemory);
    }
    if (rc != 0) {
        clientServerError = 1;
        restore();
        return ZYRMsg::exception(-2, cvComponent, cvNoProcess, program.c_str());
    }
    pivCurrentProcess = process.get();

    sigset_t waiting = previous;
    sigdelset(&waiting, SIGHUP);
    sigdelset(&waiting, SIGCHLD);
    while (hangUpSeen() == 0 && !childEnded(process->getPid()))
        sigsuspend(&waiting);
    // The interrupted wait is no error of what is reported next.
    errno = 0;

    short result = 0;
    const std::string sequence = sequenceName();
    if (hangUpSeen() != 0 && !childEnded(process->getPid())) {
        trace("runCommand", "Returning from signal handler.");
        trace("runCommand", "Halting the remote job for settings \"" + settingsName + "\".");
        haltChild();
        ZYRMsg::exception(-2, cvComponent, cvAbnormalEnd, sequence.c_str(), settingsName.c_str(),
                          "5");
        trace("runCommand", "Remote job halted.");
        result = -2;
    } else {
        int status = 0;
        const int outcome = process->wart(&status);
        if (outcome == 0) {
            trace("runCommand", "Exited the remote job.  Exit code = " + std::to_string(status));
            if (status == 1)
                ZYRMsg::exception(1, cvComponent, cvElementWarned, settingsName.c_str(),
                                  messageFile.c_str());
            result = status == 0 || status == 1 ? 0 : -2;
        } else if (outcome == -1) {
            // Someone else reaped the child: an unknown outcome is no success.
            trace("runCommand", "The outcome of the remote job is unknown.");
            result = -2;
        } else {
            std::string line = "The remote job ended abnormally.";
            std::string stopCode = "1";
            if (outcome == 2) {
                line += " Killed by signal " + std::to_string(status);
                stopCode = "5";
            } else {
                line += " Failed in init phase.";
            }
            if (ivStopOnFailure == 0)
                line += " The sequence is continuing because it is marked to NOT stop on failure.";
            trace("runCommand", line);
            const short severity = ivStopOnFailure == 0 ? 1 : -2;
            ZYRMsg::exception(severity, cvComponent, cvAbnormalEnd, sequence.c_str(),
                              settingsName.c_str(), stopCode.c_str());
            result = severity;
        }
        // The tasks of a parallel run each wrote their own message files:
        // the gatherer joins them into the element's, as after a settings
        // run. Its outcome is of no interest.
        if (processCount > 1 && hangUpSeen() == 0) {
            std::string gatherer = "zyrerrgather";
            if (bin != nullptr)
                gatherer = std::string(bin) + "/" + gatherer;
            short started = 0;
            ZYRProcess gather(started, gatherer,
                              std::vector<std::string>{
                                  text(ZYRMiningParameters::pcvLastMessageFileName), messageFile},
                              nullptr, processCount, 0);
            if (started == 0) {
                int ignored = 0;
                gather.wart(&ignored);
            }
        }
    }
    pivCurrentProcess = nullptr;
    restore();
    return result;
}
