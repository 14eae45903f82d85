// ZYRRegistrationReader: the line syntax of the two registration files.
#include "api/results/ZYRRegistrationReader.h"

namespace {

// Turns the raw lines of a registration file into key-value calls and record ends. read drops the
// header, passes each further line through normalise, then skips comments and gives the rest to
// split; lines that split refuses are dropped without a report. normalise must come first, since
// split looks only for a plain blank.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == '\n';
}

std::string trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

} // namespace

std::string ZYRRegistrationReader::normalise(const std::string& line) {
    std::string out;
    bool inSpace = false;
    for (char c : trim(line)) {
        if (isSpace(c)) {
            inSpace = true;
            continue;
        }
        // The blank waits until another character follows, so a run of any length adds just one.
        if (inSpace)
            out += ' ';
        inSpace = false;
        out += c;
    }
    return out;
}

bool ZYRRegistrationReader::split(const std::string& line, std::string& key, std::string& value) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos && !trim(line.substr(equals + 1)).empty()) {
        key = trim(line.substr(0, equals));
        value = trim(line.substr(equals + 1));
    } else {
        // "A B=" has nothing after its "=", so it splits at the blank into "A" and "B=". "A=" has
        // no blank either, its value stays empty and the result is false.
        const size_t blank = line.find(' ');
        key = line.substr(0, blank);
        value = blank == std::string::npos ? std::string() : trim(line.substr(blank + 1));
    }
    return !key.empty() && !value.empty();
}

void ZYRRegistrationReader::read(std::istream& in, const ValueSink& onValue,
                                 const RecordEnd& onEnd) {
    std::string line;
    if (!std::getline(in, line))
        return;
    while (std::getline(in, line)) {
        const std::string text = normalise(line);
        if (text.empty()) {
            // Two empty lines in a row call onEnd twice, so the callback must cope with a record
            // without values.
            onEnd();
            continue;
        }
        if (text[0] == '#')
            continue;
        std::string key, value;
        if (split(text, key, value))
            onValue(key, value);
    }
    // A last line without its newline still belongs to a record that counts.
    onEnd();
}
