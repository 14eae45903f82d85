// A data-preparation parameter file for the executor's tests: the kernel
// header, the common part with a count-3 (or implicit count-1) connection
// block on ZYRDB, and the function's own lines, written with mode 0600; its
// reading as the program's command line hands it over, and the small file
// helpers those tests share.
#pragma once

#include "kernel/base/ZYRUNLS.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "tests/support/api/ZYRDaemonTestHelpers.h"
#include "tests/vantra/VantraTestDb.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

inline std::string readFile(const std::string& f) {
    std::ifstream in(f);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string sourceDir() {
    const char* s = std::getenv("ZYR_SOURCE_DIR");
    return s != nullptr ? s : ".";
}

// scripts/vantra-db as a word of a command line (the checkout's path may
// hold a blank).
inline std::string vantraDb() {
    return zyrtest::shellWord(sourceDir() + "/scripts/vantra-db");
}

// A psql script that fills a ZYRTEST table from a fixture CSV of
// tests/prep/data, the rows inline after a client-side copy from standard
// input: psql may run as the server's account, which need not reach the
// checkout.
inline std::string csvCopyScript(const std::string& table, const std::string& csv) {
    std::string rows = readFile(sourceDir() + "/tests/prep/data/" + csv + ".csv");
    if (!rows.empty() && rows.back() != '\n')
        rows += '\n';
    return "\\copy \"ZYRTEST\".\"" + table + "\" FROM STDIN (FORMAT csv, HEADER, NULL 'NA')\n" +
           rows + "\\.";
}

// What the shell command writes on its standard output.
inline std::string commandOutput(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, p) != nullptr) {
            out += buf;
        }
        pclose(p);
    }
    return out;
}

// The cells of one CSV line; quoted cells hold no quotes in these files.
inline std::vector<std::string> csvCells(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            cells.push_back(cell);
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells.push_back(cell);
    return cells;
}

// Reads the parameter file as the program does when it is named on the
// command line; the function's own lines are left in in.
inline int readParamFile(const std::string& file, std::ifstream& in) {
    std::vector<char> name(file.begin(), file.end());
    name.push_back('\0');
    char program[] = "zyrprepfn";
    char* args[] = {program, name.data(), nullptr};
    return ZYRMiningParameters::commandLineParams(2, args, in);
}

// The lines of a Run SQL parameter file; a test changes one of them.
struct ParamFile {
    std::vector<std::string> header; // the kernel header
    std::vector<std::string> common; // the common part, one entry a line
    std::string tail;                // the function's lines, as they stand

    ParamFile(const std::string& dir, const std::string& statement, int count = 3) {
        header = {"Version   6.0",
                  "TB-Version  6.1.0",
                  "settings-name",
                  "prep test",
                  "algorithm RunSQL",
                  "message-file " + dir + "/msg",
                  "last-message-file " + dir + "/last",
                  "trace-file " + dir + "/trc",
                  "trace-level 1",
                  "status-file " + dir + "/status",
                  "mining-class-type 60"};
        std::unique_ptr<char[]> pw(ZYRUNLS::encodeNLS(vantraPassword().c_str()));
        std::vector<std::string> connection = {std::to_string(count), "ZYRDB"};
        if (count == 3) {
            connection.push_back("ZYRTEST");
            connection.push_back(pw.get());
        }
        common = {"BBB2ABB4AFAFB3", "Version 0.3"};
        common.insert(common.end(), connection.begin(), connection.end());
        for (const char* l : {"RunSQL", "", "", "0", "", "", "4", "0", "0", "", "", ""}) {
            common.push_back(l);
        }
        tail = std::to_string(statement.size()) + "\n" + statement + "\n";
    }
    // The same common part for another function, with its own lines.
    void useFunction(const std::string& name, const std::string& lines) {
        header[4] = "algorithm " + name;
        line(4) = name;
        tail = lines;
    }
    // Index of a common line by its number in the file layout (1 = tag, 3 =
    // the connection count, 4 = function name ...), for a count-3 block.
    std::string& line(int n) { return common[static_cast<size_t>(n <= 3 ? n - 1 : n + 2)]; }

    void write(const std::string& path, const std::string& raw = "") const {
        std::ofstream out(path);
        for (const std::string& l : header) {
            out << l << "\n";
        }
        if (!raw.empty()) {
            out << raw;
        } else {
            for (const std::string& l : common) {
                out << l << "\n";
            }
            out << tail;
        }
        out.close();
        chmod(path.c_str(), 0600);
    }
};
