// Gathering of the per-task message files of a parallel run onto task 0:
// the code gather that finds the most severe task, the transfer of its
// last-message file, and the transfers of every task's message file in
// task order. All talk between the tasks goes through the task network.
#include "tools/zyrerrgather/ZYRErrGather.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRUFile.h"
#include "kernel/base/ZYRUReplaceFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/stat.h>

int zyrErrGatherTrace = 0;

namespace {

constexpr int kTag = 0;

std::string taskFileName(const char* name, int task) {
    if (task == 0) {
        return name;
    }
    char* tmp = ZYRUFile::makeTaskFileName(name, task);
    std::string result = tmp != nullptr ? tmp : name;
    delete[] tmp;
    return result;
}

int streamState(const std::ios& s) {
    return static_cast<int>(s.rdstate());
}

// Begins the replacement of task 0's file name and opens out on its
// temporary; a file that cannot be written (a socket, a directory, no room)
// is named with the reason, and out is left failed so that the transfers
// still run to their end and nothing is committed.
void beginReplacing(ZYRUReplaceFile& replace, const char* name, std::fstream& out) {
    errno = 0;
    if (replace.begin(name) == 0) {
        out.open(replace.temporaryName(), std::ios::out | std::ios::trunc | std::ios::binary);
        if (out.is_open()) {
            return;
        }
    }
    const int error = errno != 0 ? errno : EIO;
    const long refusal = replace.refusal();
    std::cerr << "zyrerrgather: ";
    if (refusal != 0) {
        std::cerr << refusal << " ";
    }
    std::cerr << "The file " << name << " cannot be written: "
              << (refusal == 2258   ? "it is a socket."
                  : refusal == 2259 ? "it is a directory."
                                    : std::strerror(error))
              << "\n";
    replace.discard();
    out.setstate(std::ios::failbit);
}

// Copies what file name holds into out, ahead of what is appended; a
// FIFO or a device holds nothing to keep. False when a present file
// cannot be read whole.
bool copyEarlier(const char* name, std::fstream& out) {
    struct stat st;
    if (!out.good() || stat(name, &st) != 0 || !S_ISREG(st.st_mode)) {
        return true;
    }
    std::ifstream in(name, std::ios::in | std::ios::binary);
    char buffer[ZYRErrGatherChunk];
    while (in.good() && out.good()) {
        in.read(buffer, sizeof buffer);
        out.write(buffer, in.gcount());
    }
    return in.eof() && !in.bad() && out.good();
}

} // namespace

int mostSevereTask(const std::vector<int>& codes) {
    if (codes.empty()) {
        return 0;
    }
    int maxTask = 0;
    int m = codes[0];
    for (std::size_t t = 1; t < codes.size(); ++t) {
        int c = codes[t];
        bool replace = m >= 0 ? (c > m || c < 0) : (c < m);
        if (replace) {
            m = c;
            maxTask = static_cast<int>(t);
        }
    }
    return maxTask;
}

int readLastMessageCode(std::istream& in) {
    int number = 0;
    short code = 0;
    if (!(in >> number >> code)) {
        return 0;
    }
    return code;
}

int SendRecvStream(std::istream& in, int source, std::ostream& out, int dest) {
    (void)dest;
    char buffer[ZYRErrGatherChunk];
    int result = 0;
    if (ZYRDMPI::myTaskId() == source) {
        if (!in.good()) {
            result = -1;
        }
        for (;;) {
            if (!in.good()) {
                // The transfer still ends with a short message.
                if (ZYRDMPI::send(buffer, 0, dest, kTag) != 0 && result == 0) {
                    result = -2;
                }
                break;
            }
            in.read(buffer, ZYRErrGatherChunk);
            int n = static_cast<int>(in.gcount());
            if (in.bad() && result == 0) {
                result = -1;
            }
            if (ZYRDMPI::send(buffer, n, dest, kTag) != 0 && result == 0) {
                result = -2;
            }
            if (n < ZYRErrGatherChunk) {
                break;
            }
        }
        return result;
    }
    for (;;) {
        ZYRTaskStatus status;
        if (ZYRDMPI::recv(buffer, ZYRErrGatherChunk, source, kTag, &status) != 0) {
            return -2;
        }
        if (out.good() && status.bytes > 0) {
            out.write(buffer, status.bytes);
        }
        if (!out.good()) {
            result = -2;
        }
        if (status.bytes < ZYRErrGatherChunk) {
            break;
        }
    }
    return result;
}

int gatherLstMessage(const char* name) {
    int task = ZYRDMPI::myTaskId();
    int tasks = ZYRDMPI::numberOfTasks();
    if (zyrErrGatherTrace) {
        std::cout << "gatherLstMessage(" << name << ")\n";
    }
    std::string file = taskFileName(name, task);
    if (zyrErrGatherTrace && task > 0) {
        std::cout << "task file =" << file << "\n";
    }
    int result = 0;
    std::ifstream in(file, std::ios::in | std::ios::binary);
    int code = 0;
    if (!in.is_open()) {
        std::cerr << "zyrerrgather: Could not open file " << file << "\n";
        result = -1;
    } else {
        code = readLastMessageCode(in);
    }
    if (zyrErrGatherTrace) {
        std::cout << "errCode = " << code << "\n";
    }
    std::vector<int32_t> gathered(static_cast<std::size_t>(tasks));
    int32_t mine = code;
    if (ZYRDMPI::allgather(&mine, sizeof mine, gathered.data()) != 0) {
        return -2;
    }
    std::vector<int> codes(gathered.begin(), gathered.end());
    int maxTask = mostSevereTask(codes);
    if (zyrErrGatherTrace) {
        std::cout << "maxCode = " << codes[static_cast<std::size_t>(maxTask)]
                  << "  maxTask=" << maxTask << "\n";
    }
    if (maxTask == 0) {
        return result;
    }

    int transfer = 0;
    if (task == 0) {
        // The new file is received beside the old one and takes its place
        // only when it has arrived whole, so a failed transfer leaves task
        // 0's own file.
        in.close();
        ZYRUReplaceFile replace;
        std::fstream outFile;
        beginReplacing(replace, name, outFile);
        if (zyrErrGatherTrace) {
            std::cout << "update " << name << " (" << streamState(outFile) << ")\n";
        }
        std::istream none(nullptr);
        transfer = SendRecvStream(none, maxTask, outFile, 0);
        int32_t senderResult = 0;
        if (ZYRDMPI::broadcast(&senderResult, sizeof senderResult, maxTask) != 0) {
            senderResult = -2;
        }
        if (transfer == 0 && senderResult == 0 && outFile.is_open()) {
            if (replace.commit(outFile) != 0) {
                transfer = -2;
            }
        } else {
            if (transfer == 0) {
                transfer = -2;
            }
            replace.discard();
        }
    } else if (task == maxTask) {
        in.clear();
        in.seekg(0);
        if (zyrErrGatherTrace) {
            std::cout << "send lst file (" << streamState(in) << ")\n";
        }
        std::ostream none(nullptr);
        transfer = SendRecvStream(in, maxTask, none, 0);
        int32_t senderResult = transfer;
        if (ZYRDMPI::broadcast(&senderResult, sizeof senderResult, maxTask) != 0 && transfer == 0) {
            transfer = -2;
        }
    } else {
        int32_t senderResult = 0;
        ZYRDMPI::broadcast(&senderResult, sizeof senderResult, maxTask);
    }
    if (result != 0) {
        return result;
    }
    return transfer;
}

int gatherErrMessages(const char* name) {
    int task = ZYRDMPI::myTaskId();
    int tasks = ZYRDMPI::numberOfTasks();
    if (zyrErrGatherTrace) {
        std::cout << "gatherErr(" << name << ")\n";
    }
    int result = 0;
    if (task == 0) {
        // Task 0's messages and the others' go into one new file that takes
        // the old one's place at the end: a failed transfer or write leaves
        // the old file whole.
        ZYRUReplaceFile replace;
        std::fstream out;
        beginReplacing(replace, name, out);
        if (!copyEarlier(name, out)) {
            std::cerr << "zyrerrgather: Could not read file " << name << "\n";
            out.setstate(std::ios::failbit);
        }
        if (zyrErrGatherTrace) {
            std::cout << "append " << name << " (" << streamState(out) << ")\n";
        }
        std::istream none(nullptr);
        for (int t = 1; t < tasks; ++t) {
            if (out.good()) {
                out << "------ Task " << t << "------\n";
            }
            int rc = SendRecvStream(none, t, out, 0);
            if (result == 0) {
                result = rc;
            }
        }
        if (!out.good() && result == 0) {
            result = -2;
        }
        if (result == 0 && replace.commit(out) != 0) {
            result = -2;
        }
        if (result != 0) {
            replace.discard();
        }
        return result;
    }
    std::string file = taskFileName(name, task);
    std::ifstream in(file, std::ios::in | std::ios::binary);
    if (zyrErrGatherTrace) {
        std::cout << "read " << file << " (" << streamState(in) << ")\n";
    }
    std::ostream none(nullptr);
    return SendRecvStream(in, task, none, 0);
}
