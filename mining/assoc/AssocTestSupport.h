// Helpers of the association program's unit tests: a scratch directory,
// binary fixtures written from vectors, and the trace file of the message
// service.
#ifndef ZYR_MINING_ASSOC_ASSOCTESTSUPPORT_H
#define ZYR_MINING_ASSOC_ASSOCTESTSUPPORT_H

#include "kernel/base/ZYRMsg.h"
#include "mining/assoc/input/BinaryWriter.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace assoctest {

// A fresh directory, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zyrassocXXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        path_ = mkdtemp(buf.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

struct Rec {
    int32_t cust;
    int32_t time;
    std::vector<int32_t> items;
};

// A binary transaction file; items are written as given.
inline void writeTransactions(const std::string& path, const std::vector<Rec>& recs) {
    BinaryWriter w;
    w.rewrite(path);
    for (const Rec& r : recs) {
        w.writeInt32(r.cust);
        w.writeInt32(r.time);
        w.writeInt32(static_cast<int32_t>(r.items.size()));
        w.writeInt32s(r.items.data(), r.items.size());
    }
    w.close();
}

// A file of raw big-endian integers.
inline void writeInts(const std::string& path, std::initializer_list<int32_t> values) {
    BinaryWriter w;
    w.rewrite(path);
    for (int32_t v : values) {
        w.writeInt32(v);
    }
    w.close();
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Routes messages and level-1 trace lines of this process into files of dir.
inline void traceInto(const TempDir& dir) {
    ZYRMsg::init(nullptr, dir.file("msg").c_str(), dir.file("lst").c_str(), 1,
                 dir.file("trc").c_str());
}

// Messages back to the error stream (after an earlier traceInto of the
// same process), where death tests read them.
inline void messagesToStderr() {
    ZYRMsg::init(nullptr, nullptr, nullptr, 0, nullptr);
}

// The texts of the trace lines of message 2099, in order.
inline std::vector<std::string> traceTexts(const TempDir& dir) {
    std::vector<std::string> out;
    std::istringstream in(readFile(dir.file("trc")));
    std::string line;
    const std::string tag = "2099 (T) Kernel: ";
    while (std::getline(in, line)) {
        if (line.rfind(tag, 0) == 0) {
            out.push_back(line.substr(tag.size()));
        }
    }
    return out;
}

} // namespace assoctest

#endif
