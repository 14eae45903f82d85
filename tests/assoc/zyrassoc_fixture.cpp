// zyrassoc_fixture: writes the association program's binary files from a
// readable text form, so that test fixtures stay reviewable.
//
//   zyrassoc_fixture data  IN OUT   one transaction a line: customer time items...
//   zyrassoc_fixture names IN OUT   one name a line: item name (the rest of the line)
//   zyrassoc_fixture tax   IN OUT   one link a line: child parent
//   zyrassoc_fixture raw   IN OUT   words: an integer (int32) or s:TEXT (its bytes)
//                                   or z:TEXT (its bytes and a zero byte)
//
// Integers are written big-endian; items are written as given (unsorted
// input makes a damaged file on purpose). Empty lines and lines starting
// with # are skipped.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

void put(std::string& out, int64_t v) {
    auto u = static_cast<uint32_t>(static_cast<int32_t>(v));
    out.push_back(static_cast<char>(u >> 24));
    out.push_back(static_cast<char>(u >> 16));
    out.push_back(static_cast<char>(u >> 8));
    out.push_back(static_cast<char>(u));
}

bool number(const std::string& word, int64_t& v) {
    try {
        std::size_t used = 0;
        v = std::stoll(word, &used);
        return used == word.size();
    } catch (...) {
        return false;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: zyrassoc_fixture data|names|tax|raw IN OUT" << std::endl;
        return 2;
    }
    std::string mode = argv[1];
    std::ifstream in(argv[2]);
    if (!in) {
        std::cerr << "cannot read " << argv[2] << std::endl;
        return 2;
    }
    std::string out;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream words(line);
        auto fail = [&](const char* what) {
            std::cerr << argv[2] << ":" << lineNo << ": " << what << std::endl;
            return 2;
        };
        if (mode == "data") {
            std::vector<int64_t> v;
            std::string w;
            int64_t x = 0;
            while (words >> w) {
                if (!number(w, x)) {
                    return fail("not a number");
                }
                v.push_back(x);
            }
            if (v.size() < 2) {
                return fail("a transaction needs a customer and a time");
            }
            put(out, v[0]);
            put(out, v[1]);
            put(out, static_cast<int64_t>(v.size() - 2));
            for (std::size_t i = 2; i < v.size(); ++i) {
                put(out, v[i]);
            }
        } else if (mode == "names") {
            std::string w;
            int64_t item = 0;
            if (!(words >> w) || !number(w, item)) {
                return fail("a name line starts with its item number");
            }
            std::string name;
            std::getline(words, name);
            if (!name.empty() && name[0] == ' ') {
                name.erase(0, 1);
            }
            put(out, item);
            put(out, static_cast<int64_t>(name.size() + 1));
            out += name;
            out.push_back('\0');
        } else if (mode == "tax") {
            int64_t child = 0;
            int64_t parent = 0;
            std::string a;
            std::string b;
            if (!(words >> a >> b) || !number(a, child) || !number(b, parent)) {
                return fail("a link is: child parent");
            }
            put(out, child);
            put(out, parent);
        } else if (mode == "raw") {
            std::string w;
            int64_t x = 0;
            while (words >> w) {
                if (w.rfind("s:", 0) == 0) {
                    out += w.substr(2);
                } else if (w.rfind("z:", 0) == 0) {
                    out += w.substr(2);
                    out.push_back('\0');
                } else if (number(w, x)) {
                    put(out, x);
                } else {
                    return fail("not a raw word");
                }
            }
        } else {
            std::cerr << "unknown mode " << mode << std::endl;
            return 2;
        }
    }
    std::ofstream file(argv[3], std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    file.close();
    if (!file) {
        std::cerr << "cannot write " << argv[3] << std::endl;
        return 2;
    }
    return 0;
}
