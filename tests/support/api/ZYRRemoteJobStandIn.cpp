// Stand-in for the loading program's ZYRRemoteJob: it follows the script
// that the test set, runs nothing and never reaches a server.
#include "api/rpc/ZYRRemoteJob.h"

#include "tests/support/api/ZYRRemoteJobScript.h"

#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

// Keeps one process-wide script and tally that the job objects in this program share. Constructors
// count themselves and fill a private record, start acts out the script on the result file named
// in the parameters, and the destructor adds to the tally. The zyrTest functions replace or read
// that shared state, so a test sets its script before it creates jobs and reads the counts
// afterwards.
struct ZYRRemoteJob::ZYRRJObject {
    ZYRTestJobRecord record;
};

namespace {
struct Scripted {
    ZYRTestJobScript script;
    long created = 0;
    long destroyed = 0;
    long cleanedUp = 0;
    ZYRTestJobRecord last;
};

// The function-local static is built on first use, so the order in which source files are
// initialised does not matter.
Scripted& scripted() {
    static Scripted state;
    return state;
}

// Trailing blanks are skipped first: for "a bc " end is 3, blank is 1 and begin is 2, which gives
// "bc". Text that is empty or all blanks gives an empty word.
std::string lastWord(const std::string& text) {
    const size_t end = text.find_last_not_of(' ');
    if (end == std::string::npos)
        return std::string();
    const size_t blank = text.rfind(' ', end);
    const size_t begin = blank == std::string::npos ? 0 : blank + 1;
    return text.substr(begin, end + 1 - begin);
}
// The n-th blank-separated word (from 1), or the last for 0.
std::string resultWord(const std::string& text, int n) {
    if (n == 0)
        return lastWord(text);
    size_t pos = 0;
    // For "a  bc" and n = 2, the first pass ends at 1, the second skips to 3 and returns "bc".
    // When the text has fewer than n words, the search runs off the end and the result is empty.
    for (int i = 1;; ++i) {
        pos = text.find_first_not_of(' ', pos);
        if (pos == std::string::npos)
            return std::string();
        size_t end = text.find(' ', pos);
        if (end == std::string::npos)
            end = text.size();
        if (i == n)
            return text.substr(pos, end - pos);
        pos = end;
    }
}
} // namespace

void zyrTestSetJobScript(const ZYRTestJobScript& script) {
    // Assigning a fresh object zeroes the counters and the last record along with the script. A
    // job that outlives this call is still counted as destroyed under the new script.
    scripted() = Scripted();
    scripted().script = script;
}

long zyrTestJobsCreated() {
    return scripted().created;
}

long zyrTestJobsDestroyed() {
    return scripted().destroyed;
}

long zyrTestJobsCleanedUp() {
    return scripted().cleanedUp;
}

ZYRTestJobRecord zyrTestLastJob() {
    return scripted().last;
}

ZYRRemoteJob::ZYRRemoteJob()
    : pivObject(new ZYRRJObject), ivContext{0, 0}, ivCleanUp(1), ivReleaseAtReset(0) {
    ++scripted().created;
}

ZYRRemoteJob::ZYRRemoteJob(int& rc, std::string host, std::string program, std::string parameters,
                           std::string /*user*/, std::string /*password*/, long noWait,
                           long processes)
    : pivObject(new ZYRRJObject), ivContext{0, 0}, ivCleanUp(1), ivReleaseAtReset(1) {
    ++scripted().created;
    pivObject->record.host = host;
    // An empty program gives 230 whatever the script says, and the record then holds only the
    // host.
    if (program.empty()) {
        rc = 230;
    } else {
        pivObject->record.program = program;
        pivObject->record.parameters = parameters;
        pivObject->record.noWait = noWait;
        pivObject->record.processes = processes;
        rc = scripted().script.constructResult;
    }
    // Only this constructor replaces the last record; default-constructed and restored jobs raise
    // the count but leave it alone.
    scripted().last = pivObject->record;
}

ZYRRemoteJob::ZYRRemoteJob(std::istream& in, ZYR_Permission permission)
    : pivObject(new ZYRRJObject), ivContext{0, 0}, ivCleanUp(permission == 1 ? 1 : 0),
      ivReleaseAtReset(0) {
    ++scripted().created;
    // Reads the fields in the order in which save writes them, one line each, so host, program and
    // parameters must not contain a line break.
    std::getline(in, pivObject->record.host);
    std::getline(in, pivObject->record.program);
    std::getline(in, pivObject->record.parameters);
    in >> ivContext.handle >> ivContext.rc;
    // A restored job counts as not waiting, so start leaves its state untouched and its exit code
    // at 0.
    pivObject->record.noWait = 1;
    pivObject->record.processes = -1;
}

ZYRRemoteJob::~ZYRRemoteJob() {
    ++scripted().destroyed;
    // The flag is read at destruction, so the last setCleanUp call decides whether the job is
    // counted here.
    if (ivCleanUp != 0)
        ++scripted().cleanedUp;
    delete pivObject;
}

int ZYRRemoteJob::start(ZYR_JobState& state, int& exitCode, char** errorText) {
    const ZYRTestJobScript& script = scripted().script;
    exitCode = 0;
    if (errorText != nullptr)
        *errorText = nullptr;
    const std::string resultFile = resultWord(pivObject->record.parameters, script.resultWord);
    // What start sees goes into the shared last record, not into this job's own, and it is taken
    // before the script overwrites the result file.
    scripted().last.resultFileExisted =
        !resultFile.empty() && ::access(resultFile.c_str(), F_OK) == 0;
    if (scripted().last.resultFileExisted) {
        std::ifstream in(resultFile);
        std::ostringstream text;
        text << in.rdbuf();
        scripted().last.resultFileText = text.str();
        struct stat status;
        // The mask drops the file type and keeps the permission bits: 0100600 becomes 0600.
        if (::stat(resultFile.c_str(), &status) == 0)
            scripted().last.resultFileMode = status.st_mode & 07777;
        // The result file must still hold its original text here, because its first line is the
        // path to write to. This happens even when the script goes on to report a failed start.
        if (!script.messageText.empty()) {
            const std::string content = text.str();
            std::ofstream message(content.substr(0, content.find('\n')), std::ios::trunc);
            message << script.messageText;
        }
    }
    if (script.startResult != 0) {
        // Static, so that the pointer handed out stays valid after the return. The next failing
        // start overwrites the text, and the caller must not free it.
        static std::string text;
        text = script.errorText;
        if (errorText != nullptr)
            *errorText = const_cast<char*>(text.c_str());
        return script.startResult;
    }
    if (script.writeResult && !resultFile.empty()) {
        std::ofstream out(resultFile, std::ios::trunc);
        out << script.resultText;
    }
    // Only a waiting start reports the scripted end; otherwise state keeps the caller's value.
    if (pivObject->record.noWait == 0) {
        state = script.state;
        exitCode = script.exitCode;
    }
    return 0;
}

int ZYRRemoteJob::start(char** errorText) {
    ZYR_JobState state = ZYR_JobUndefined;
    int exitCode = 0;
    return start(state, exitCode, errorText);
}

int ZYRRemoteJob::getState(ZYR_JobState& state, int& exitCode, char** errorText) {
    if (errorText != nullptr)
        *errorText = nullptr;
    // Answers from the script alone, whether or not the job was started.
    state = scripted().script.state;
    exitCode = scripted().script.exitCode;
    return 0;
}

int ZYRRemoteJob::abort(char** errorText) {
    if (errorText != nullptr)
        *errorText = nullptr;
    return 0;
}

void ZYRRemoteJob::save(std::ostream& out) {
    out << pivObject->record.host << '\n'
        << pivObject->record.program << '\n'
        << pivObject->record.parameters << '\n'
        << ivContext.handle << '\n'
        << ivContext.rc << '\n';
}

std::string ZYRRemoteJob::getProgram() const {
    return pivObject->record.program;
}

void ZYRRemoteJob::setReleaseAtReset(int flag) {
    ivReleaseAtReset = flag;
}

int ZYRRemoteJob::getCleanUp() const {
    return ivCleanUp;
}

void ZYRRemoteJob::setCleanUp(int flag) {
    ivCleanUp = flag;
}
