// Test support for the field and statistics tests: a message service set up
// on files of its own, so a test can see which messages a call reported and
// with which inserts.
#ifndef ZYR_TESTS_KERNEL_FIELDS_MESSAGES_H
#define ZYR_TESTS_KERNEL_FIELDS_MESSAGES_H

#include "kernel/base/ZYRMsg.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

class ZYRTestMessages {
public:
    // New message, last-message and trace files; the severity state starts
    // at 0 so that every message reaches the last-message file.
    explicit ZYRTestMessages(long traceLevel = 0) {
        char dir[] = "/tmp/zyrfieldsXXXXXX";
        ivDir = mkdtemp(dir);
        static int serial = 0;
        std::string tag = std::to_string(++serial);
        ivMessageFile = ivDir + "/msg" + tag;
        ivLastFile = ivDir + "/last" + tag;
        ivTraceFile = ivDir + "/trc" + tag;
        ZYRMsg::init(nullptr, ivMessageFile.c_str(), ivLastFile.c_str(), traceLevel,
                     ivTraceFile.c_str());
        ZYRMsg::cvSeverestReturnCode = 0;
    }

    ~ZYRTestMessages() {
        std::error_code ec;
        std::filesystem::remove_all(ivDir, ec);
    }

    // Numbers of the messages reported so far, in order.
    std::vector<long> numbers() const {
        std::vector<long> out;
        std::ifstream in(ivMessageFile);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] >= '0' && line[0] <= '9') {
                out.push_back(std::strtol(line.c_str(), nullptr, 10));
            }
        }
        return out;
    }

    // The whole message file.
    std::string text() const {
        std::ifstream in(ivMessageFile);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Number of the message in the last-message file (-1 before any).
    long lastNumber() const {
        std::ifstream in(ivLastFile);
        long n = -1;
        in >> n;
        return in ? n : -1;
    }

    // Inserts 1 .. 9 of the message in the last-message file.
    std::vector<std::string> lastInserts() const {
        std::ifstream in(ivLastFile);
        std::string line;
        std::getline(in, line);
        std::vector<std::string> out;
        while (out.size() < 9 && std::getline(in, line)) {
            out.push_back(line);
        }
        return out;
    }

private:
    std::string ivDir;
    std::string ivMessageFile;
    std::string ivLastFile;
    std::string ivTraceFile;
};

#endif
