// The run frame: start and end of a run, the runtime's options, the turn
// token and the joining of the per-task output files. One source for both
// builds; in the serial one the run is a single task and nothing is sent.
#include "mining/parallel/ParAlg.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRUReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string_view>
#include <unistd.h>
#include <vector>

ZYRTaskGroup ParAlg::_group;
int ParAlg::_myrank = 0;
// Until init, the MPI build knows no tasks; the serial build is its one task.
int ParAlg::_gsize = ZYRDMPI::isParallelBuild() ? 0 : 1;
int ParAlg::_mypid = ZYRDMPI::isParallelBuild() ? -1 : 0;
int ParAlg::_anyTask = ZYRDMPI::cvAnySource;
const bool ParAlg::_parallelBuild = ZYRDMPI::isParallelBuild();
int ParAlg::_msgLen = 8192;
int ParAlg::_msgtype = 1;
int ParAlg::_highmsgtype = 2147483647;
int ParAlg::_WaitTurnMsg = 0;
char ParAlg::_token = 0;
std::string ParAlg::_outBase;
std::string ParAlg::_outfile;
std::ostream* ParAlg::_cout = &std::cout;
char ParAlg::_quiet = 0;
const char* ParAlg::_initCmd = nullptr;
const char* ParAlg::_finCmd = nullptr;
IdList ParAlg::_timers;

namespace {

// The smallest message buffer that still holds a header and a useful record.
constexpr int kMinMsgLen = 64;

// The code of an abort that was given status 0: the task environment's own.
constexpr int kAbortStatus = 2;

// One registered timer as an element of the timer list.
struct TimerObj : IdListObj {
    TimerObj(const char* name, char start) : timer(name, start) {}
    Timer timer;
};

// The per-task output file while it is open.
std::unique_ptr<std::ofstream> nodeFile;

// Every task reads the same command line and gets here: the tasks end in
// order, so that the launcher passes on every task's line.
[[noreturn]] void invalidOption(const char* word) {
    ParAlg::_err() << "Invalid runtime option " << word;
    ParAlg::endTogether(-1);
}

bool parseMsgLen(const char* text, int& value) {
    std::string_view v(text);
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    return ec == std::errc() && end == v.data() + v.size();
}

// Closes the per-task file; false when anything written to it was lost.
bool closeNodeFile() {
    if (!nodeFile) {
        return true;
    }
    nodeFile->flush();
    nodeFile->close();
    bool ok = !nodeFile->fail();
    nodeFile.reset();
    ParAlg::_cout = &std::cout;
    return ok;
}

void endMpi() {
    ZYRDMPI::finalize();
}

// Copies the per-task file byte for byte to the end of out.
bool copyNodeFile(const std::string& from, std::ofstream& out, const char* name) {
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        ParAlg::_err() << "Cannot read per-node output file " << from << ": "
                       << std::strerror(errno);
        return false;
    }
    char chunk[65536];
    while (in) {
        in.read(chunk, sizeof chunk);
        std::streamsize n = in.gcount();
        if (n > 0 && !out.write(chunk, n)) {
            ParAlg::_err() << "Cannot write result file " << name;
            return false;
        }
    }
    if (in.bad()) {
        ParAlg::_err() << "Cannot read per-node output file " << from;
        return false;
    }
    return true;
}

} // namespace

ParAlg::Diag::~Diag() {
    _writeErr("[" + std::to_string(_mypid) + "] " + text_.str() + "\n");
}

void ParAlg::_writeErr(const std::string& text) {
    std::cerr.flush();
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(STDERR_FILENO, p, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
}

std::ostream* ParAlg::init(int& argc, char**& argv) {
    // The task environment is started once: one that runs already is kept.
    if (ZYRDMPI::initialize(&argc, &argv) != 0) {
        return nullptr;
    }
    _group = ZYRTaskGroup::world();
    _gsize = _group.size();
    _myrank = _group.rank();
    _mypid = _myrank;
    _parseCommand(argc, argv);
    // Tags above the transport's bound cannot be sent.
    _highmsgtype = std::min(2147483647, ZYRDMPI::maxTag());
    _WaitTurnMsg = 0;
    _msgtype = 1;
    setTurn(0);
    if (!_outfile.empty()) {
        auto file = std::make_unique<std::ofstream>(_outfile, std::ios::out | std::ios::trunc);
        if (*file) {
            nodeFile = std::move(file);
            _cout = nodeFile.get();
        } else {
            _outfile.clear();
        }
    }
    if (!_quiet) {
        // With -paraOut the banner stays out of the per-task files, whose
        // join must begin with the program's own output.
        // One write, so that the banners of the tasks do not interleave.
        std::string banner = "\n\n########################################################\n"
                             "##                       Node " +
                             std::to_string(_mypid) +
                             "                      ##\n"
                             "########################################################\n\n";
        if (_outBase.empty()) {
            *_cout << banner;
            _cout->flush();
        } else {
            _writeErr(banner);
        }
    }
    return _cout;
}

void ParAlg::_parseCommand(int& argc, char** argv) {
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "-paraMsgLen") == 0) {
            int value = 0;
            if (i + 1 >= argc || !parseMsgLen(argv[i + 1], value) || value < kMinMsgLen) {
                invalidOption(arg);
            }
            _msgLen = value;
            ++i;
        } else if (std::strcmp(arg, "-paraOut") == 0) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                invalidOption(arg);
            }
            _outBase = argv[++i];
            _outfile = _outBase + "." + std::to_string(_myrank);
        } else if (std::strcmp(arg, "-paraQuiet") == 0) {
            _quiet = 1;
        } else {
            argv[kept++] = argv[i];
        }
    }
    if (kept < argc) {
        argv[kept] = nullptr;
    }
    argc = kept;
}

Timer* ParAlg::getTimer(const char* name, char start) {
    auto* obj = new TimerObj(name, start);
    _timers.append(*obj);
    return &obj->timer;
}

void ParAlg::setTurn(int rank) {
    _token = _myrank == rank ? 1 : 0;
}

void ParAlg::waitTurn() {
    if (_token) {
        return;
    }
    if (_myrank < 1) {
        // No task before this one: the turn is already here.
        _token = 1;
        return;
    }
    ZYRDMPI::recv(&_token, 1, _myrank - 1, _WaitTurnMsg, nullptr, _group);
    _token = 1;
}

void ParAlg::endTurn() {
    if (!_token) {
        return;
    }
    if (_myrank + 1 < _gsize) {
        char token = 1;
        ZYRDMPI::send(&token, 1, _myrank + 1, _WaitTurnMsg, _group);
    }
    _token = 0;
}

int ParAlg::finish(const char* name) {
    if (_outBase.empty()) {
        endMpi();
        return 1;
    }
    int ok = 1;
    const int32_t haveFile = _outfile.empty() ? 0 : 1;
    if (!closeNodeFile()) {
        _err() << "Cannot write per-node output file " << _outfile;
        ok = 0;
    }
    if (name == nullptr) {
        endMpi();
        return ok;
    }
    // Task 0 joins every task's part, in rank order, into a new file beside
    // the result, which takes the earlier result's place only when every
    // task wrote its part and the join succeeded: a failed run keeps the
    // earlier file.
    std::vector<int32_t> parts(static_cast<size_t>(_gsize > 0 ? _gsize : 1), 0);
    ZYRDMPI::gather(&haveFile, sizeof haveFile, parts.data(), 0, _group);
    short agreed = ZYRDMPI::agreeStatus(ok ? 0 : -2);
    ZYRUReplaceFile replace;
    short joined = 0;
    if (_myrank == 0 && agreed == 0) {
        std::ofstream out;
        if (replace.begin(name, out, ZYRUReplaceFile::NewFileMode) != 0) {
            _err() << "Cannot open result file " << name << ": " << std::strerror(errno);
            joined = -2;
        }
        for (int rank = 0; joined == 0 && rank < _gsize; ++rank) {
            if (parts[static_cast<size_t>(rank)] != 0 &&
                !copyNodeFile(_outBase + "." + std::to_string(rank), out, name)) {
                joined = -2;
            }
        }
        if (joined == 0) {
            out.flush();
            const bool written = static_cast<bool>(out);
            out.close();
            if (!written || out.fail()) {
                _err() << "Cannot write result file " << name;
                joined = -2;
            }
        }
        if (joined != 0) {
            replace.discard();
        }
    }
    agreed = ZYRDMPI::agreeStatus(agreed != 0 ? agreed : joined);
    // No task renames anything after a failed agreement.
    short placed = agreed;
    if (_myrank == 0 && agreed == 0 && replace.commitClosed(true) != 0) {
        _err() << "Cannot write result file " << name << ": " << std::strerror(errno);
        placed = -2;
    }
    placed = ZYRDMPI::agreeStatus(placed);
    if (_myrank == 0 && (joined != 0 || (agreed == 0 && placed != 0))) {
        ok = 0;
    }
    // A per-task file whose join failed stays, so that nothing is lost.
    if (placed == 0 && haveFile != 0 && std::remove(_outfile.c_str()) != 0) {
        _err() << "Cannot remove per-node output file " << _outfile << ": " << std::strerror(errno);
    }
    endMpi();
    return ok;
}

void ParAlg::endTogether(int status) {
    closeNodeFile();
    _cout = &std::cout;
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    endMpi();
    std::exit(status);
}

void ParAlg::abort(int status) {
    // MPI's launcher reports the code of an abort as the job's exit status:
    // a job that was torn down never reads as a success.
    if (status == 0) {
        status = kAbortStatus;
    }
    closeNodeFile();
    _cout = &std::cout;
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    ZYRDMPI::abortTasks(status);
}

void ParAlg::_display(std::ostream& out) {
    if (_quiet) {
        return;
    }
    out << "\t     Init command: " << (_initCmd ? _initCmd : "") << "\n"
        << "\t   Finish command: " << (_finCmd ? _finCmd : "") << "\n"
        << "\t Max message size: " << _msgLen << "\n";
}

void ParAlg::displayTimes(std::ostream& out) {
    if (_quiet) {
        return;
    }
    for (IdListObj* e = _timers.first(); e != nullptr && e != &_timers; e = e->next) {
        out << static_cast<TimerObj*>(e)->timer << "\n";
    }
}
