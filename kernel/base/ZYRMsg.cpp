// ZYRMsg: the process-wide message, trace and status service.
//
// Writes the message file (one line per message), the trace file (trace
// lines, a copy of every message, operating-system error lines), the
// ten-line last-message file and the status file. The line layouts are read
// byte for byte by the object model and the message gatherer, so every line
// is built here as a string in the C locale and flushed at once.
#include "kernel/base/ZYRMsg.h"

#include "kernel/base/ZYRUFile.h"
#include "kernel/base/ZYRUReplaceFile.h"

#include "platform/msgcat/ZYRCatText.h"

#include <array>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <locale>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Keeps one process-wide state and turns message numbers with up to nine inserts into lines. A
// message passes from exception through reportMessage, which takes errno, builds the catalogue
// text and writes the streams, and then through the severity rule to the last-message file. Trace
// calls use the same catalogue but leave the last message alone. Status calls store figures in the
// state and rewrite the status file from it. Until init picks the files, messages go to the error
// stream and traces nowhere.
const char* ZYRMsg::pcvMessageCatalogue = nullptr;
// -1 stands for no message yet; getLastException returns 0 as long as it is there.
long ZYRMsg::cvExcId = -1;
ZYR_Component ZYRMsg::cvComponent = 2;
long ZYRMsg::cvTraceLevel = 0;
// Holds 0, 1 once a warning was reported, or the severity of the latest error. lastMessageRule
// changes it and init does not reset it, so it spans repeated calls of init.
short ZYRMsg::cvSeverestReturnCode = 0;

namespace {

constexpr const char* cvDefaultException = "An exception occurred.";
constexpr const char* cvDefaultTrace = "Trace information.";
constexpr const char* cvDefaultOutOfMemory = "Memory allocation error occurred.";
// Complete with its line end, so that newHandler can write it without formatting or allocating
// anything.
constexpr const char cvFixedOutOfMemoryLine[] =
    "1003 (S) Unknown Component: Memory allocation error occurred.\n";
// Same layout as writeLastMessage produces: number, severity and component, then one empty line
// for each insert.
constexpr const char cvOutOfMemoryLastMessage[] = "1003 -3 -1\n\n\n\n\n\n\n\n\n\n";
constexpr std::size_t cvReserveSize = 10000;
constexpr std::size_t cvLastMessageBlanks = 512;

using Inserts = std::array<const char*, ZYRCatText::cvNumberOfInserts>;

// The state outside the plain class members. It is never destroyed:
// messages may still be reported from exit handlers and from destructors of
// other libraries' objects, and every line is flushed when written, so the
// files need no closing (the process end closes them).
struct State {
    // ZYRMsg::pcvMessageCatalogue points at this string's characters, so whoever changes it must
    // set that pointer again.
    std::string catalogue;
    ZYRCatText messageText;
    // getLastException hands out a pointer into this string; the next message invalidates it.
    std::string messageTextString;
    std::string outOfMemoryLine; // empty until init builds it
    std::unique_ptr<char[]> newHandlerBuffer;
    // This name and the next are those of the previous init; the same name given again means
    // append instead of truncate.
    std::string excFile;
    std::string traceFile;
    std::string lastMessageFile;
    std::string lastMessageTemplate;   // "<name>.XXXXXX"
    std::vector<char> lastMessageTemp; // room for a name made from it
    mode_t fileMode = 0644;            // 0666 less the umask
    std::ofstream fexc;
    std::ofstream ftrace;
    // Points at std::cerr or at fexc. ctrace may be the same stream when messages and traces share
    // a file.
    std::ostream* cexc = &std::cerr;
    std::ostream* ctrace = nullptr;
    std::string lcNumLocale;
    bool lcNumLocaleSaved = false;
    // Null means that no status file is written; the figures below are still kept.
    std::unique_ptr<std::ofstream> statusStream;
    std::string statusStreamName;
    std::vector<std::string> callStack;
    ZYR_MiningClass miningClass = 0;
    long phase = 0;
    long iteration = 0;
    double progress = 0.0;
    long qualityMeasureId = 0;
    double qualityValue = 0.0;
    long infoMessageId = 0;
    std::array<std::string, ZYRCatText::cvNumberOfInserts> infoArgs;
    void (*abortHook)(int) = nullptr;
    bool inNewHandler = false;
    bool aborting = false;

    // The files keep the C number format even if the process sets another global locale.
    State() {
        fexc.imbue(std::locale::classic());
        ftrace.imbue(std::locale::classic());
    }
};

void chooseCatalogue(State& s);

// Built on first use. The initializer hands the new State to chooseCatalogue by reference, because
// a call of st() from there would enter this initialization again.
State& st() {
    static State* s = [] {
        State* made = new State();
        chooseCatalogue(*made);
        return made;
    }();
    return *s;
}

// The catalogue is chosen when the library is loaded, whatever the order in
// which the static objects of the process are set up.
[[maybe_unused]] const State& cvLoadTimeSetup = st();

// A catalogue counts only if message 1000 is found and differs from the built-in fallback text; a
// file that merely exists is not enough.
bool usableCatalogue(const std::string& path) {
    std::string text;
    return ZYRCatText::lookup(path.c_str(), ZYRCatText::cvMessageSet, 1000, text) &&
           text != cvDefaultException;
}

// "/opt/lib/x.so" gives "/opt/lib" and "x.so" gives ".". "/x" gives an empty string, which still
// yields "/zyr.cat" once the callers append their part.
std::string directoryOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Without ZYR_BIN_DIR the catalogue is looked for where the installation
// puts it: beside the running program, then in the programs' directory of
// the installation that holds this library (a client of the object model
// runs from anywhere).
std::string installedCatalogue() {
    std::vector<std::string> candidates;
    char exe[PATH_MAX];
    // readlink writes no terminator, so one byte is held back for the one set below.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (n > 0) {
        exe[n] = '\0';
        candidates.push_back(directoryOf(exe) + "/zyr.cat");
    }
    Dl_info info{};
    // The address of a function in this file tells dladdr which loaded object contains this code.
    if (dladdr(reinterpret_cast<void*>(&usableCatalogue), &info) != 0 &&
        info.dli_fname != nullptr && *info.dli_fname != '\0') {
        char real[PATH_MAX];
        const std::string library =
            realpath(info.dli_fname, real) != nullptr ? std::string(real) : info.dli_fname;
        const std::string dir = directoryOf(library);
        // ZYR_LIB_TO_BIN must be a string literal, as it is joined with its neighbours at compile
        // time.
        candidates.push_back(dir + "/" ZYR_LIB_TO_BIN "/zyr.cat");
        candidates.push_back(dir + "/../bin/zyr.cat");
        candidates.push_back(dir + "/zyr.cat");
    }
    // The first usable candidate wins, so the order above is the order of preference. realpath
    // removes the ".." parts; if it fails, the path is used as built.
    for (const std::string& path : candidates) {
        char real[PATH_MAX];
        if (usableCatalogue(path))
            return realpath(path.c_str(), real) != nullptr ? std::string(real) : path;
    }
    return std::string();
}

// Order of choice: the current directory, then ZYR_BIN_DIR, then the installed places. A directory
// from ZYR_BIN_DIR is taken without a lookup: "/opt/zyr/bin" gives "/opt/zyr/bin/zyr.cat". The
// call also puts messages back on the error stream.
void chooseCatalogue(State& s) {
    s.cexc = &std::cerr;
    // Probing for absent catalogues can set errno, and the next message would then report it as an
    // operating-system error.
    const int saved = errno;
    if (usableCatalogue("zyr.cat")) {
        s.catalogue = "zyr.cat";
    } else {
        const char* dir = std::getenv("ZYR_BIN_DIR");
        if (dir == nullptr || *dir == '\0') {
            s.catalogue = installedCatalogue();
            if (s.catalogue.empty())
                s.catalogue = "./zyr.cat";
        } else {
            s.catalogue = dir;
            if (s.catalogue.back() != '/')
                s.catalogue += '/';
            s.catalogue += "zyr.cat";
        }
    }
    errno = saved;
    ZYRMsg::pcvMessageCatalogue = s.catalogue.c_str();
}

Inserts makeInserts(const char* i1, const char* i2, const char* i3, const char* i4, const char* i5,
                    const char* i6, const char* i7, const char* i8, const char* i9) {
    return Inserts{i1, i2, i3, i4, i5, i6, i7, i8, i9};
}

// Builds a text without touching the stored last message, which is why traces use this and not
// setLastMessage.
std::string catalogueText(long number, const Inserts& inserts, const char* defaultText) {
    return ZYRCatText(number, st().catalogue, ZYRCatText::cvMessageSet, inserts.data(),
                      defaultText != nullptr ? defaultText : "")
        .text();
}

// Writes one line and flushes it; the caller's errno survives. The line
// and its end go out in one piece, so that the lines of the tasks of a
// job that share an error stream do not run into each other.
void writeLine(std::ostream* out, std::string line) {
    // A null stream means that this output is off, as the trace is before init.
    if (out == nullptr)
        return;
    int saved = errno;
    line += '\n';
    out->write(line.data(), static_cast<std::streamsize>(line.size()));
    out->flush();
    errno = saved;
}

// Replaces the last-message file by writing a new file of a unique name
// beside it and renaming it, so that a reader never meets a half-written
// file. Allocates nothing: the out-of-memory handler uses it. The caller's
// errno survives.
bool replaceLastMessageFile(State& s, const char* data, std::size_t length) {
    // The buffer must be exactly the template plus its terminator. While init has set no file both
    // are empty, and 0 differs from 0 + 1, so nothing is written.
    if (s.lastMessageFile.empty() || s.lastMessageTemp.size() != s.lastMessageTemplate.size() + 1)
        return false;
    int saved = errno;
    bool ok = false;
    char* temp = s.lastMessageTemp.data();
    // mkostemp overwrites the X characters, so the pattern has to be restored for every call.
    std::memcpy(temp, s.lastMessageTemplate.c_str(), s.lastMessageTemp.size());
    int fd = mkostemp(temp, O_CLOEXEC);
    if (fd >= 0) {
        std::size_t done = 0;
        ok = true;
        while (done < length) {
            // write may take only part of the data: the loop goes on from done, repeats after an
            // interrupting signal, and treats 0 bytes as a failure.
            ssize_t n = write(fd, data + done, length - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = false;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        // mkostemp makes the file private; the client reads it like any
        // file the run creates.
        if (fchmod(fd, s.fileMode) != 0)
            ok = false;
        // A delayed write error can surface only at close, so it counts before the rename.
        if (close(fd) != 0)
            ok = false;
        // The old file is replaced only after every step succeeded; otherwise it stays and the
        // temporary is removed.
        if (ok && rename(temp, s.lastMessageFile.c_str()) != 0)
            ok = false;
        if (!ok)
            unlink(temp);
    }
    errno = saved;
    return ok;
}

// Returns a copy, since a later setlocale may overwrite the text behind the pointer.
std::string currentNumericLocale() {
    const char* name = std::setlocale(LC_NUMERIC, nullptr);
    return name != nullptr ? name : "C";
}

void setNumericLocale(const std::string& name) {
    int saved = errno;
    std::setlocale(LC_NUMERIC, name.c_str());
    errno = saved;
}

// Updates the four things that describe the latest message together; getLastException reads them
// back. Writes no file.
void setLastMessage(const char* defaultText, ZYR_Component component, long number,
                    const Inserts& inserts) {
    State& s = st();
    s.messageText = ZYRCatText(number, s.catalogue, ZYRCatText::cvMessageSet, inserts.data(),
                               defaultText != nullptr ? defaultText : "");
    s.messageTextString = s.messageText.text();
    ZYRMsg::cvExcId = number;
    ZYRMsg::cvComponent = component;
}

// Steps shared by exception and errorOnlyException: the operating-system
// error line, the last message, the message line and its copy.
// echoError: an error also reaches the error stream when the message stream
// is a file, so that a run that fails says why where its caller looks first.
void reportMessage(short severity, ZYR_Component component, long number, const Inserts& inserts,
                   bool echoError = false) {
    State& s = st();
    // Taken before anything else, because the catalogue lookup and the writes below could change
    // it.
    int err = errno;
    if (err != 0) {
        writeLine(s.ctrace, "OS " + std::to_string(err) + " " + std::strerror(err));
        // The error is now reported; left in place, the next message would print it again.
        errno = 0;
    }
    setLastMessage(cvDefaultException, component, number, inserts);
    // Severity -2, component 0 and number 2097 give "2097 (E) Data Access API: " followed by the
    // catalogue text.
    std::string line = std::to_string(number) + " " + ZYRMsg::severity(severity) + " " +
                       ZYRMsg::componentName(component) + ": " + s.messageTextString;
    writeLine(s.cexc, line);
    // A message that the message file cannot take (a full disk) goes to the
    // error stream instead of being lost.
    const bool lost = s.cexc != nullptr && s.cexc != &std::cerr && s.cexc->fail();
    if (s.ctrace != nullptr)
        writeLine(s.ctrace, "E" + line);
    // Skipped when either stream already is std::cerr, so that the line is not echoed to a place
    // that has just received it.
    if ((lost || (echoError && severity < 0)) && s.cexc != &std::cerr && s.ctrace != &std::cerr)
        writeLine(&std::cerr, line);
}

// Whether a message of this severity reaches the last-message file; updates
// the severity state.
bool lastMessageRule(short severity) {
    // The severities 0, 1, 0, -2, 1 in turn answer true, true, false, true, false: information
    // counts only while nothing worse came, a warning only until the first error. Each error is
    // accepted, so a later -2 replaces an earlier -3.
    short& severest = ZYRMsg::cvSeverestReturnCode;
    if (severity == 0)
        return severest == 0;
    if (severity == 1) {
        if (severest < 0)
            return false;
        if (severest == 0)
            severest = 1;
        return true;
    }
    severest = severity;
    return true;
}

void writeLastMessage(short severity, ZYR_Component component, long number,
                      const Inserts& inserts) {
    State& s = st();
    if (s.lastMessageFile.empty())
        return;
    // Number 2097 with severity -2, component 0 and the insert "a.txt" gives the line "2097 -2 0",
    // the line "a.txt" and eight empty lines. Null inserts keep their line, so the file has ten
    // lines for any number of inserts given.
    std::string text = std::to_string(number) + " " + std::to_string(severity) + " " +
                       std::to_string(component) + "\n";
    for (const char* insert : inserts) {
        if (insert != nullptr)
            text += insert;
        text += '\n';
    }
    replaceLastMessageFile(s, text.data(), text.size());
}

void traceLine(ZYR_Component component, long number, const Inserts& inserts) {
    State& s = st();
    if (s.ctrace == nullptr)
        return;
    // Unlike reportMessage, a trace does not consume errno: one placed between a failed call and
    // its message leaves the error for that message.
    int saved = errno;
    std::string locale = currentNumericLocale();
    writeLine(s.ctrace, std::to_string(number) + " (T) " + ZYRMsg::componentName(component) + ": " +
                            catalogueText(number, inserts, cvDefaultTrace));
    setNumericLocale(locale);
    errno = saved;
}

// The flag is set before the hook runs. If the hook or an exit handler ends up here again, the
// second entry skips hook and handlers and leaves at once through _exit with the same status.
[[noreturn]] void abortRun() {
    State& s = st();
    if (!s.aborting) {
        s.aborting = true;
        if (s.abortHook != nullptr)
            s.abortHook(2);
        if (s.cexc != nullptr)
            s.cexc->flush();
        if (s.ctrace != nullptr)
            s.ctrace->flush();
        std::cout.flush();
        std::cerr.flush();
        std::exit(2);
    }
    _exit(2);
}

std::string errnoText(int err) {
    return std::strerror(err);
}

} // namespace

// The returned pointer is valid until the catalogue is chosen again.
const char* ZYRMsg::setupZYRMsg() {
    chooseCatalogue(st());
    return pcvMessageCatalogue;
}

// Returns 0, or the -2 of the message that reports the first file that cannot be had. The steps
// run in the order last-message file, message file, trace file, and a failure leaves the later
// ones as they were. The first argument is ignored.
short ZYRMsg::init(const char*, const char* messageFile, const char* lastMessageFile,
                   long traceLevel, const char* traceFile) {
    State& s = st();
    int saved = errno;
    setNewHandler();

    // Cleared first, so that a call without a last-message file turns off the one set earlier.
    s.lastMessageFile.clear();
    s.lastMessageTemplate.clear();
    s.lastMessageTemp.clear();
    if (lastMessageFile != nullptr && *lastMessageFile != '\0') {
        // A link stays a link: the file it finally names is replaced.
        s.lastMessageFile = ZYRUReplaceFile::finalTarget(lastMessageFile);
        const std::string dir = ZYRUReplaceFile::directoryOf(s.lastMessageFile);
        const std::string::size_type slash = s.lastMessageFile.rfind('/');
        // The temporary gets the directory of its target, since rename cannot cross file systems.
        const std::string base =
            slash == std::string::npos ? s.lastMessageFile : s.lastMessageFile.substr(slash + 1);
        // The temporary's name stays within what the system takes.
        s.lastMessageTemplate = (slash == std::string::npos ? std::string() : dir + "/") +
                                ZYRUFile::temporaryPrefix(base + ".") + "XXXXXX";
        // Allocated here, with one byte for the terminator, so that replacing the file later needs
        // no memory.
        s.lastMessageTemp.assign(s.lastMessageTemplate.size() + 1, '\0');
        // The mask can be read only by setting it, hence the two calls. A mask of 022 gives 0666 &
        // ~022 = 0644, which fchmod applies to each new file.
        mode_t mask = umask(0);
        umask(mask);
        s.fileMode = 0666 & ~mask;
        std::string blanks(cvLastMessageBlanks, ' ');
        // Only a regular file (or a link) is replaced: a device, a FIFO or a
        // directory of that name is refused, never removed.
        struct stat existing;
        bool ok = lstat(s.lastMessageFile.c_str(), &existing) != 0 || S_ISREG(existing.st_mode) ||
                  S_ISLNK(existing.st_mode);
        if (ok) {
            // The old file goes first, so no message of an earlier run remains if writing the
            // blanks fails.
            unlink(s.lastMessageFile.c_str());
            ok = replaceLastMessageFile(s, blanks.data(), blanks.size());
        } else {
            // With the name cleared, the exception below does not try to write its last message to
            // the refused file.
            s.lastMessageFile.clear();
        }
        errno = saved;
        if (!ok)
            return exception(-2, 0, 2097, lastMessageFile);
    }

    bool hasMessageFile = messageFile != nullptr && *messageFile != '\0';
    bool hasTraceFile = traceFile != nullptr && *traceFile != '\0';
    // A second init with the same name continues the file instead of emptying it. Names are
    // compared as text, so "m.txt" and "./m.txt" count as different files.
    bool appendMessages = hasMessageFile && !s.excFile.empty() && s.excFile == messageFile;
    if (!appendMessages)
        s.excFile.clear();
    bool appendTrace = hasTraceFile && !s.traceFile.empty() && s.traceFile == traceFile;
    if (!appendTrace)
        s.traceFile.clear();

    // Built while memory is still to be had; newHandler only writes it out.
    s.outOfMemoryLine = std::string("1003 (S) Unknown Component: ") +
                        catalogueText(1003, Inserts{}, cvDefaultOutOfMemory) + "\n";

    if (hasMessageFile) {
        // Opening a stream that is still open fails, so the file of an earlier init is closed
        // first.
        if (s.fexc.is_open())
            s.fexc.close();
        s.fexc.clear();
        s.fexc.open(messageFile,
                    std::ios::out | (appendMessages ? std::ios::app : std::ios::trunc));
        // Even a successful open may leave errno set; the caller's value goes back before any
        // message looks at it.
        errno = saved;
        if (!s.fexc.is_open()) {
            s.cexc = &std::cerr;
            return exception(-2, 0, 2097, messageFile);
        }
        // The stream and its name are taken over only once the file is open.
        s.cexc = &s.fexc;
        s.excFile = messageFile;
    } else {
        s.cexc = &std::cerr;
    }

    cvTraceLevel = traceLevel;

    if (hasTraceFile) {
        s.traceFile = traceFile;
        // One file named for both purposes is opened once and shared; a second stream would have
        // its own position and overwrite the first one's lines.
        if (hasMessageFile && std::strcmp(messageFile, traceFile) == 0) {
            s.ctrace = s.cexc;
            return 0;
        }
        if (s.ftrace.is_open())
            s.ftrace.close();
        s.ftrace.clear();
        s.ftrace.open(traceFile, std::ios::out | (appendTrace ? std::ios::app : std::ios::trunc));
        errno = saved;
        if (!s.ftrace.is_open()) {
            // Forgetting the name makes the next init start this trace file afresh; until then
            // traces go to the error stream.
            s.traceFile.clear();
            s.ctrace = &std::cerr;
            return exception(-2, 0, 2098, traceFile);
        }
        s.ctrace = &s.ftrace;
    } else {
        s.ctrace = &std::cerr;
    }
    errno = saved;
    return 0;
}

// Reports in full: streams, echo of errors and, if the severity rule agrees, the last-message
// file. Returns the severity unchanged, so a caller can report and return in one statement. The
// numeric locale found on entry is set again at the end.
short ZYRMsg::exception(short severity, ZYR_Component component, long number, const char* insert1,
                        const char* insert2, const char* insert3, const char* insert4,
                        const char* insert5, const char* insert6, const char* insert7,
                        const char* insert8, const char* insert9) {
    std::string locale = currentNumericLocale();
    Inserts inserts = makeInserts(insert1, insert2, insert3, insert4, insert5, insert6, insert7,
                                  insert8, insert9);
    reportMessage(severity, component, number, inserts, true);
    if (lastMessageRule(severity))
        writeLastMessage(severity, component, number, inserts);
    setNumericLocale(locale);
    return severity;
}

// The reason comes first and the general message second: both are errors, so the second is the one
// left in the last-message file. With error 0 there is no reason to give and only the second is
// reported.
short ZYRMsg::failedWrite(const char* file, int error, long reasonNumber, long number) {
    if (error != 0) {
        exception(-2, 0, reasonNumber, file, std::strerror(error));
    }
    return exception(-2, 0, number, file);
}

// Leaves the last-message file and the severity state alone and does not echo errors, but
// getLastException does see the message.
short ZYRMsg::errorOnlyException(short severity, ZYR_Component component, long number,
                                 const char* insert1, const char* insert2, const char* insert3,
                                 const char* insert4, const char* insert5, const char* insert6,
                                 const char* insert7, const char* insert8, const char* insert9) {
    reportMessage(severity, component, number,
                  makeInserts(insert1, insert2, insert3, insert4, insert5, insert6, insert7,
                              insert8, insert9));
    return severity;
}

// Has no level of its own: any trace level above 0 lets it through.
void ZYRMsg::trace(ZYR_Component component, long number, const char* insert1, const char* insert2,
                   const char* insert3, const char* insert4, const char* insert5,
                   const char* insert6, const char* insert7, const char* insert8,
                   const char* insert9) {
    if (cvTraceLevel > 0)
        traceLine(component, number,
                  makeInserts(insert1, insert2, insert3, insert4, insert5, insert6, insert7,
                              insert8, insert9));
}

void ZYRMsg::trace(ZYR_Component component, long level, long number, const char* insert1,
                   const char* insert2, const char* insert3, const char* insert4,
                   const char* insert5, const char* insert6, const char* insert7,
                   const char* insert8, const char* insert9) {
    // At trace level 2, calls of level 1 and 2 are written and those of level 3 are dropped. Level
    // 0 silences even calls with a level of 0 or below.
    if (cvTraceLevel > 0 && level <= cvTraceLevel)
        traceLine(component, number,
                  makeInserts(insert1, insert2, insert3, insert4, insert5, insert6, insert7,
                              insert8, insert9));
}

// Only remembers the message for getLastException; no stream or file is written.
void ZYRMsg::setMessage(const char* defaultText, ZYR_Component component, long number,
                        const char* insert1, const char* insert2, const char* insert3,
                        const char* insert4, const char* insert5, const char* insert6,
                        const char* insert7, const char* insert8, const char* insert9) {
    setLastMessage(defaultText, component, number,
                   makeInserts(insert1, insert2, insert3, insert4, insert5, insert6, insert7,
                               insert8, insert9));
}

// The text belongs to the service and is valid until the next message; before the first one it is
// empty and the result is 0.
int ZYRMsg::getLastException(ZYR_Component& component, long& number, const char*& text) {
    text = st().messageTextString.c_str();
    return getLastException(component, number);
}

int ZYRMsg::getLastException(ZYR_Component& component, long& number) {
    component = cvComponent;
    number = cvExcId;
    return cvExcId == -1 ? 0 : 1;
}

// Every call installs the handler again, but a reserve already held is kept.
void ZYRMsg::setNewHandler() {
    State& s = st();
    std::set_new_handler(&ZYRMsg::newHandler);
    if (!s.newHandlerBuffer)
        s.newHandlerBuffer.reset(new (std::nothrow) char[cvReserveSize]);
}

// Runs when operator new finds no memory, and never returns: it ends the process through abortRun.
// Running out again while it works leads straight there.
void ZYRMsg::newHandler() {
    State& s = st();
    if (s.inNewHandler)
        abortRun();
    s.inNewHandler = true;
    // The reserve goes first, so that what follows has memory to work with.
    s.newHandlerBuffer.reset();
    // The error stream comes first because it depends on nothing that init sets up.
    std::cerr.write(cvFixedOutOfMemoryLine, sizeof cvFixedOutOfMemoryLine - 1);
    std::cerr.flush();
    if (s.cexc != nullptr) {
        if (s.outOfMemoryLine.empty())
            s.cexc->write(cvFixedOutOfMemoryLine, sizeof cvFixedOutOfMemoryLine - 1);
        else
            s.cexc->write(s.outOfMemoryLine.data(),
                          static_cast<std::streamsize>(s.outOfMemoryLine.size()));
        s.cexc->flush();
    }
    replaceLastMessageFile(s, cvOutOfMemoryLastMessage, sizeof cvOutOfMemoryLastMessage - 1);
    abortRun();
}

// Null when no message file is in use; otherwise valid until the next init.
const char* ZYRMsg::messageFileName() {
    const State& s = st();
    return s.excFile.empty() ? nullptr : s.excFile.c_str();
}

// The hook is called with 2, at most once, before the streams are flushed. Null removes it.
void ZYRMsg::setAbortHook(void (*hook)(int)) {
    st().abortHook = hook;
}

// Replaces the call stack, the mining class and the file, but keeps phase, iteration and the other
// figures. The file is written at once, so a reader finds a full status before the first update.
short ZYRMsg::initStatus(const char* statusFile, long nCallStack, const char* const* callStack,
                         ZYR_MiningClass miningClass) {
    State& s = st();
    s.callStack.clear();
    // A null entry becomes an empty line, so the count written ahead of the entries still matches.
    // A null array gives no entries.
    for (long i = 0; callStack != nullptr && i < nCallStack; ++i)
        s.callStack.emplace_back(callStack[i] != nullptr ? callStack[i] : "");
    s.miningClass = miningClass;
    s.statusStream.reset();
    s.statusStreamName.clear();

    // Without a file this is only a warning: it returns 1, and later updates change the stored
    // figures alone.
    if (statusFile == nullptr || *statusFile == '\0')
        return exception(1, 0, 2187);

    int saved = errno;
    s.statusStreamName = statusFile;
    s.statusStream = std::make_unique<std::ofstream>();
    s.statusStream->imbue(std::locale::classic());
    // Cleared so that the code read after a failed open comes from the open itself.
    errno = 0;
    s.statusStream->open(statusFile, std::ios::out | std::ios::trunc);
    if (!s.statusStream->is_open()) {
        int err = errno;
        errno = saved;
        // The temporary strings live until the call is complete, long enough for their pointers to
        // serve as inserts.
        return exception(-2, 0, 2186, statusFile, std::to_string(err).c_str(),
                         errnoText(err).c_str());
    }
    errno = saved;
    writeCurrentStatus();
    return 0;
}

namespace {
// A figure that is not a number (a quality measure over values too large to
// sum) is no figure: the reader gets the value that stands for none yet.
double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0.0;
}
} // namespace

void ZYRMsg::writeCurrentStatus() {
    State& s = st();
    if (!s.statusStream)
        return;
    std::ofstream& out = *s.statusStream;
    int saved = errno;
    // An earlier failure left the stream in a failed state. It is dropped and 2188 reported once;
    // later calls stop at the null test above.
    if (!out) {
        s.statusStream.reset();
        exception(-2, 0, 2188);
        return;
    }
    errno = 0;
    // Each status overwrites the previous one from the start of the file.
    out.seekp(0);
    if (!out) {
        int err = errno;
        errno = saved;
        exception(-2, 0, 2189, std::to_string(err).c_str(), errnoText(err).c_str());
        return;
    }
    // The count tells the reader how many call-stack lines come before the fixed sequence of
    // figures.
    out << s.callStack.size() << '\n';
    for (const std::string& entry : s.callStack)
        out << entry << '\n';
    out << s.miningClass << '\n'
        << s.phase << '\n'
        << s.iteration << '\n'
        << finiteOrZero(s.progress) << '\n'
        << s.qualityMeasureId << '\n'
        << finiteOrZero(s.qualityValue) << '\n'
        << s.infoMessageId << '\n';
    for (const std::string& arg : s.infoArgs)
        out << arg << '\n';
    out.flush();
    // Buffered output may fail only at the flush, so the test comes after it. The failed state
    // stays, and the next call gives up the file.
    if (!out) {
        int err = errno;
        errno = saved;
        exception(-2, 0, 2190, std::to_string(err).c_str(), errnoText(err).c_str());
        return;
    }
    errno = saved;
}

// Stores the figures and leaves the single write to updateStatusMessage, so a reader does not meet
// half of the change.
void ZYRMsg::writeStatus(long phase, long iteration, double progress, long qualityMeasureId,
                         double qualityValue, long infoMessageId, const char* insert1,
                         const char* insert2, const char* insert3, const char* insert4,
                         const char* insert5, const char* insert6, const char* insert7,
                         const char* insert8, const char* insert9) {
    State& s = st();
    s.phase = phase;
    s.iteration = iteration;
    s.progress = progress;
    s.qualityMeasureId = qualityMeasureId;
    s.qualityValue = qualityValue;
    updateStatusMessage(infoMessageId, insert1, insert2, insert3, insert4, insert5, insert6,
                        insert7, insert8, insert9);
}

// Progress is stored as given; only updateStatusProgress and incrementStatusProgress limit it to
// 0..1.
void ZYRMsg::updateStatusPhase(long phase, long iteration, double progress) {
    State& s = st();
    s.phase = phase;
    s.iteration = iteration;
    s.progress = progress;
    writeCurrentStatus();
}

void ZYRMsg::updateStatusIteration(long iteration, double progress) {
    State& s = st();
    s.iteration = iteration;
    s.progress = progress;
    writeCurrentStatus();
}

void ZYRMsg::incrementStatusIteration(long increment) {
    State& s = st();
    s.iteration += increment;
    // Progress counts within one iteration, so it starts over.
    s.progress = 0.0;
    writeCurrentStatus();
}

namespace {
// A value that is not a number passes both tests unchanged; finiteOrZero turns it into 0 when the
// file is written.
double clampProgress(double progress) {
    if (progress < 0.0)
        return 0.0;
    if (progress > 1.0)
        return 1.0;
    return progress;
}
} // namespace

void ZYRMsg::updateStatusProgress(double progress) {
    st().progress = clampProgress(progress);
    writeCurrentStatus();
}

void ZYRMsg::incrementStatusProgress(double increment) {
    State& s = st();
    // From 0.9 an increment of 0.3 gives 1.0, not 1.2; a negative increment stops at 0.
    s.progress = clampProgress(s.progress + increment);
    writeCurrentStatus();
}

void ZYRMsg::updateStatusQuality(long qualityMeasureId, double qualityValue) {
    State& s = st();
    s.qualityMeasureId = qualityMeasureId;
    s.qualityValue = qualityValue;
    writeCurrentStatus();
}

void ZYRMsg::updateStatusMessage(long infoMessageId, const char* insert1, const char* insert2,
                                 const char* insert3, const char* insert4, const char* insert5,
                                 const char* insert6, const char* insert7, const char* insert8,
                                 const char* insert9) {
    State& s = st();
    s.infoMessageId = infoMessageId;
    Inserts inserts = makeInserts(insert1, insert2, insert3, insert4, insert5, insert6, insert7,
                                  insert8, insert9);
    // The texts are copied because later updates write them again, when the caller's pointers may
    // be gone. Null inserts clear what an earlier message left.
    for (std::size_t i = 0; i < inserts.size(); ++i)
        s.infoArgs[i] = inserts[i] != nullptr ? inserts[i] : "";
    writeCurrentStatus();
}

// Gives the figures as stored, so a quality that is not finite appears here although the file
// shows 0.
void ZYRMsg::getStatus(long& phase, long& iteration, double& progress, long& qualityMeasureId,
                       double& qualityValue, long& infoMessageId) {
    const State& s = st();
    phase = s.phase;
    iteration = s.iteration;
    progress = s.progress;
    qualityMeasureId = s.qualityMeasureId;
    qualityValue = s.qualityValue;
    infoMessageId = s.infoMessageId;
}

// Any value without its own case, -2 among them, counts as an ordinary error.
const char* ZYRMsg::severity(short severity) {
    switch (severity) {
    case 0:
        return "(I)";
    case 1:
        return "(W)";
    case -3:
        return "(S)";
    default:
        return "(E)";
    }
}

const char* ZYRMsg::componentName(ZYR_Component component) {
    // The component number is the index, 2 giving "Kernel", so the order is fixed and new names
    // belong at the end.
    static const char* const names[] = {"Data Access API",
                                        "Processing Library",
                                        "Kernel",
                                        "Statistics",
                                        "Environment Layer API",
                                        "Client/Server API",
                                        "KOV Class Library",
                                        "Vantra Call Level Interface",
                                        "Result API",
                                        "Graphical User Interface"};
    if (component < 0 || component >= static_cast<int>(sizeof names / sizeof names[0]))
        return "Unknown Component";
    return names[component];
}

// There is one slot: a second save replaces the first, and the pointer returned earlier is no
// longer valid.
const char* ZYRMsg::saveLcNumericLocale() {
    State& s = st();
    s.lcNumLocale = currentNumericLocale();
    s.lcNumLocaleSaved = true;
    return s.lcNumLocale.c_str();
}

// Returns 1 if nothing was saved or the locale was set, 0 if the system refuses the name. The
// saved name is kept, so it can be restored repeatedly.
int ZYRMsg::restoreLcNumericLocale() {
    State& s = st();
    if (!s.lcNumLocaleSaved)
        return 1;
    int saved = errno;
    const char* set = std::setlocale(LC_NUMERIC, s.lcNumLocale.c_str());
    errno = saved;
    return set != nullptr ? 1 : 0;
}

// Reports the failed expression as an error message and returns; it does not end the process
// itself.
void ZYRMsg_AssertHandler(const char* expression, const char* file, int line) {
    std::string lineText = std::to_string(line);
    ZYRMsg::exception(-2, 0, 2184, file, lineText.c_str(), expression);
}
