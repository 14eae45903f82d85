// Reference values of the unit tests, read from the R output committed in
// tests/stats/peer (spine.expected unless named; one key and its numbers a
// line).
#ifndef ZYR_STATS_ENGINE_ZYRSTPEERVALUES_H
#define ZYR_STATS_ENGINE_ZYRSTPEERVALUES_H

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

inline std::map<std::string, std::vector<double>>
zyrStPeerValues(const char* file = "spine.expected") {
    const char* source = std::getenv("ZYR_SOURCE_DIR");
    std::string path = std::string(source != nullptr ? source : ".") + "/tests/stats/peer/" + file;
    std::map<std::string, std::vector<double>> values;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        fields.imbue(std::locale::classic());
        std::string key;
        fields >> key;
        std::vector<double> numbers;
        std::string text;
        while (fields >> text) {
            numbers.push_back(std::strtod(text.c_str(), nullptr));
        }
        values[key] = numbers;
    }
    return values;
}

#endif
