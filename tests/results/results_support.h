// Test support of the result-file tests: a message service on files of its
// own (so a test sees which messages a call reported, with their texts), a
// scratch directory, and whole-file reads and writes.
#ifndef ZYR_TESTS_RESULTS_RESULTS_SUPPORT_H
#define ZYR_TESTS_RESULTS_RESULTS_SUPPORT_H

#include "kernel/base/ZYRMsg.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace zyrtest {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// A fresh directory, removed with everything in it.
class ScratchDir {
public:
    ScratchDir() {
        char pattern[] = "/tmp/zyrresultsXXXXXX";
        // Without a directory of its own the test program ends here: the
        // shared /tmp in its place would be emptied by the destructor.
        const char* made = mkdtemp(pattern);
        if (made == nullptr) {
            std::perror("mkdtemp /tmp/zyrresultsXXXXXX");
            std::abort();
        }
        ivPath = made;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(ivPath, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return ivPath; }
    std::string file(const std::string& name) const { return ivPath + "/" + name; }
    // Names of the entries of the directory.
    std::set<std::string> entries() const {
        std::set<std::string> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(ivPath, ec)) {
            out.insert(e.path().filename().string());
        }
        return out;
    }

private:
    std::string ivPath;
};

// The message service on files of its own. The severity state starts at 0.
class MessageLog {
public:
    explicit MessageLog(long traceLevel = 0) : ivDir() {
        static int serial = 0;
        std::string tag = std::to_string(++serial);
        ivMessageFile = ivDir.file("msg" + tag);
        ZYRMsg::init(nullptr, ivMessageFile.c_str(), ivDir.file("last" + tag).c_str(), traceLevel,
                     ivDir.file("trc" + tag).c_str());
        ZYRMsg::cvSeverestReturnCode = 0;
    }

    // Numbers of the messages reported so far, in order.
    std::vector<long> numbers() const {
        std::vector<long> out;
        std::istringstream in(readFile(ivMessageFile));
        std::string line;
        while (std::getline(in, line)) {
            // A message line starts with its number and its severity tag; an
            // insert with a line break continues on a line of its own.
            char* end = nullptr;
            long number = std::strtol(line.c_str(), &end, 10);
            if (end != line.c_str() && end[0] == ' ' && end[1] == '(') {
                out.push_back(number);
            }
        }
        return out;
    }

    // The whole message file (texts carry their inserts).
    std::string text() const { return readFile(ivMessageFile); }

    // The line of the last message with the given number, or "".
    std::string lineOf(long number) const {
        std::istringstream in(readFile(ivMessageFile));
        std::string line;
        std::string found;
        std::string prefix = std::to_string(number) + " ";
        while (std::getline(in, line)) {
            if (line.compare(0, prefix.size(), prefix) == 0) {
                found = line;
            }
        }
        return found;
    }

private:
    ScratchDir ivDir;
    std::string ivMessageFile;
};

} // namespace zyrtest

#endif
