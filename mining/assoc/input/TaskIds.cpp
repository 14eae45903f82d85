// The ids that a task's first passes meet, kept as sorted runs of hashes.
#include "mining/assoc/input/TaskIds.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Hashes read from a run of the file at once.
constexpr std::size_t kReadBlock = 4096;

// A file without a name in the temporary directory: nothing of it stays
// when the task is killed. Where the file system has no such files, a
// named one is removed at once.
std::FILE* scratchFile() {
    const char* env = std::getenv("TMPDIR");
    struct stat st;
    const std::string dir =
        env != nullptr && *env != '\0' && stat(env, &st) == 0 && S_ISDIR(st.st_mode) ? env : "/tmp";
    int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::string name = dir + "/zyraidsXXXXXX";
        fd = mkstemp(name.data());
        if (fd < 0) {
            return nullptr;
        }
        unlink(name.c_str());
    }
    std::FILE* f = fdopen(fd, "w+b");
    if (f == nullptr) {
        ::close(fd);
    }
    return f;
}

} // namespace

struct TaskIds::Hashes::Run {
    int64_t offset = 0; // in hashes
    int64_t count = 0;
    int64_t taken = 0; // read into buffer so far
    std::vector<uint64_t> buffer;
    std::size_t at = 0;
};

bool TaskIds::on_ = false;
bool TaskIds::by_customer_ = false;
bool TaskIds::memory_only_ = false;
std::size_t TaskIds::limit_ = TaskIds::kBlock;
std::vector<uint64_t> TaskIds::block_;
TaskIds::Hashes TaskIds::runs_;

TaskIds::Hashes::Hashes() = default;
TaskIds::Hashes::~Hashes() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}
TaskIds::Hashes::Hashes(Hashes&& other) noexcept {
    *this = std::move(other);
}
TaskIds::Hashes& TaskIds::Hashes::operator=(Hashes&& other) noexcept {
    if (this != &other) {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
        file_ = other.file_;
        other.file_ = nullptr;
        runs_ = std::move(other.runs_);
        other.runs_.clear();
        memory_ = std::move(other.memory_);
        other.memory_.clear();
        memoryAt_ = other.memoryAt_;
        havePeek_ = other.havePeek_;
        peek_ = other.peek_;
        haveLast_ = other.haveLast_;
        last_ = other.last_;
        failed_ = other.failed_;
        other.memoryAt_ = 0;
        other.havePeek_ = other.haveLast_ = other.failed_ = false;
    }
    return *this;
}

bool TaskIds::Hashes::fill(Run& run) {
    const int64_t left = run.count - run.taken;
    run.at = 0;
    run.buffer.clear();
    if (left <= 0 || file_ == nullptr) {
        return false;
    }
    const std::size_t n = static_cast<std::size_t>(std::min<int64_t>(left, kReadBlock));
    run.buffer.resize(n);
    const off_t at = static_cast<off_t>((run.offset + run.taken) * 8);
    if (fseeko(file_, at, SEEK_SET) != 0 || std::fread(run.buffer.data(), 8, n, file_) != n) {
        failed_ = true;
        run.buffer.clear();
        run.taken = run.count;
        return false;
    }
    run.taken += static_cast<int64_t>(n);
    return true;
}

bool TaskIds::Hashes::more() {
    if (!havePeek_) {
        havePeek_ = next(peek_);
    }
    return havePeek_;
}

bool TaskIds::Hashes::next(uint64_t& hash) {
    if (havePeek_) {
        havePeek_ = false;
        hash = peek_;
        return true;
    }
    for (;;) {
        // The smallest head of the runs and of the block in memory.
        int from = -2;
        uint64_t least = 0;
        for (std::size_t k = 0; k < runs_.size(); ++k) {
            Run& r = runs_[k];
            if (r.at >= r.buffer.size() && !fill(r)) {
                continue;
            }
            if (from == -2 || r.buffer[r.at] < least) {
                least = r.buffer[r.at];
                from = static_cast<int>(k);
            }
        }
        if (memoryAt_ < memory_.size() && (from == -2 || memory_[memoryAt_] < least)) {
            least = memory_[memoryAt_];
            from = -1;
        }
        if (from == -2) {
            return false;
        }
        if (from == -1) {
            ++memoryAt_;
        } else {
            ++runs_[static_cast<std::size_t>(from)].at;
        }
        if (haveLast_ && least == last_) {
            continue;
        }
        haveLast_ = true;
        last_ = least;
        hash = least;
        return true;
    }
}

std::vector<uint64_t> TaskIds::Hashes::all() {
    std::vector<uint64_t> out;
    uint64_t h = 0;
    while (next(h)) {
        out.push_back(h);
    }
    return out;
}

void TaskIds::open(bool byCustomer) {
    on_ = true;
    by_customer_ = byCustomer;
    memory_only_ = false;
    limit_ = kBlock;
    block_.clear();
    block_.reserve(kBlock);
    runs_ = Hashes();
}

uint64_t TaskIds::hash(const std::string& text) {
    // FNV-1a over the bytes.
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : text) {
        h = (h ^ c) * 1099511628211ULL;
    }
    return h;
}

void TaskIds::add(uint64_t h) {
    // The records of one transaction or customer come together; a repeat
    // of the last id adds nothing.
    if (!block_.empty() && block_.back() == h) {
        return;
    }
    if (block_.size() >= limit_) {
        std::sort(block_.begin(), block_.end());
        block_.erase(std::unique(block_.begin(), block_.end()), block_.end());
        // A block that repeats much keeps its room in memory.
        if (block_.size() >= kBlock / 2 && !memory_only_ && spill()) {
            block_.clear();
        }
        limit_ = std::max(kBlock, 2 * block_.size());
    }
    block_.push_back(h);
}

bool TaskIds::spill() {
    // Without a file the hashes stay in memory: the check must see them all.
    if (runs_.runs_.size() >= kMaxRuns && !mergeRuns()) {
        memory_only_ = true;
        return false;
    }
    if (runs_.file_ == nullptr) {
        runs_.file_ = scratchFile();
    }
    if (runs_.file_ == nullptr || fseeko(runs_.file_, 0, SEEK_END) != 0) {
        memory_only_ = true;
        return false;
    }
    Hashes::Run run;
    run.offset = static_cast<int64_t>(ftello(runs_.file_) / 8);
    run.count = static_cast<int64_t>(block_.size());
    if (std::fwrite(block_.data(), 8, block_.size(), runs_.file_) != block_.size() ||
        std::fflush(runs_.file_) != 0) {
        memory_only_ = true;
        return false;
    }
    runs_.runs_.push_back(std::move(run));
    return true;
}

bool TaskIds::mergeRuns() {
    Hashes merged;
    merged.file_ = scratchFile();
    if (merged.file_ == nullptr) {
        return false;
    }
    // The runs are read through a copy of their places, so that they stay
    // whole when the merged run cannot be written.
    Hashes from;
    from.file_ = runs_.file_;
    from.runs_ = runs_.runs_;
    Hashes::Run run;
    std::vector<uint64_t> out;
    out.reserve(kReadBlock);
    uint64_t h = 0;
    bool written = true;
    while (written && from.next(h)) {
        out.push_back(h);
        ++run.count;
        if (out.size() == kReadBlock) {
            written = std::fwrite(out.data(), 8, out.size(), merged.file_) == out.size();
            out.clear();
        }
    }
    from.file_ = nullptr;
    written = written && std::fwrite(out.data(), 8, out.size(), merged.file_) == out.size() &&
              std::fflush(merged.file_) == 0 && !from.failed();
    if (!written) {
        return false;
    }
    merged.runs_.push_back(std::move(run));
    runs_ = std::move(merged);
    return true;
}

void TaskIds::see(const std::string* customer, const std::string& transaction) {
    if (on_) {
        add(hash(idText(customer, transaction)));
    }
}

void TaskIds::see(int32_t customer, int32_t time) {
    if (on_) {
        add(hash(idText(customer, time)));
    }
}

std::string TaskIds::idText(const std::string* customer, const std::string& transaction) {
    if (customer == nullptr) {
        return transaction;
    }
    if (by_customer_) {
        return *customer;
    }
    return transaction + " of customer " + *customer;
}

std::string TaskIds::idText(int32_t customer, int32_t time) {
    if (by_customer_) {
        return std::to_string(customer);
    }
    // A binary record has no transaction id of its own, only the two
    // numbers of its head: the text names them as the file holds them.
    return "with customer number " + std::to_string(customer) + " and time " + std::to_string(time);
}

TaskIds::Hashes TaskIds::close() {
    on_ = false;
    Hashes out = std::move(runs_);
    runs_ = Hashes();
    std::sort(block_.begin(), block_.end());
    block_.erase(std::unique(block_.begin(), block_.end()), block_.end());
    out.memory_ = std::move(block_);
    block_.clear();
    block_.shrink_to_fit();
    out.memoryAt_ = 0;
    return out;
}
