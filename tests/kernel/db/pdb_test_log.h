// Test support for the database-manager tests: the message service on
// files of its own, so that a test can read back the message lines
// ("2303 (W) Processing Library: ...") and the trace of what it called.
#ifndef ZYR_TESTS_KERNEL_DB_PDB_TEST_LOG_H
#define ZYR_TESTS_KERNEL_DB_PDB_TEST_LOG_H

#include "kernel/base/ZYRMsg.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

class PDbTestLog {
public:
    explicit PDbTestLog(long traceLevel = 1) {
        char dir[] = "/tmp/zyrpdbXXXXXX";
        ivDir = mkdtemp(dir);
        ivMessageFile = ivDir + "/msg";
        ivLastFile = ivDir + "/last";
        ivTraceFile = ivDir + "/trc";
        ZYRMsg::init(nullptr, ivMessageFile.c_str(), ivLastFile.c_str(), traceLevel,
                     ivTraceFile.c_str());
        ZYRMsg::cvSeverestReturnCode = 0;
    }

    ~PDbTestLog() {
        // Points the service at fresh files so nothing writes into a removed
        // directory after the test.
        ZYRMsg::init(nullptr, "/dev/null", "", 0, "/dev/null");
        std::error_code ec;
        std::filesystem::remove_all(ivDir, ec);
    }

    static std::string read(const std::string& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The message lines, in order.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        std::istringstream in(read(ivMessageFile));
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] >= '0' && line[0] <= '9')
                out.push_back(line);
        }
        return out;
    }

    // The numbers of the messages, in order.
    std::vector<long> numbers() const {
        std::vector<long> out;
        for (const std::string& m : messages())
            out.push_back(std::strtol(m.c_str(), nullptr, 10));
        return out;
    }

    std::string messageText() const { return read(ivMessageFile); }
    std::string trace() const { return read(ivTraceFile); }

    // Number of times text occurs in the trace.
    int traceCount(const std::string& text) const {
        std::string t = trace();
        int n = 0;
        for (std::size_t p = t.find(text); p != std::string::npos; p = t.find(text, p + 1))
            ++n;
        return n;
    }

    // Inserts of the last message.
    std::vector<std::string> lastInserts() const {
        std::istringstream in(read(ivLastFile));
        std::string line;
        std::getline(in, line);
        std::vector<std::string> out;
        while (out.size() < 9 && std::getline(in, line))
            out.push_back(line);
        return out;
    }

private:
    std::string ivDir;
    std::string ivMessageFile;
    std::string ivLastFile;
    std::string ivTraceFile;
};

#endif
