// ZYRStatCmdOptions: the option-string tokenizer of the regression and
// curve-fit drivers. A value cannot hold "-", a blank or "=".
#include "stats/engine/ZYRStatCmdOptions.h"

// Cuts the text at each "-" and hands out one option per getNextOption call, in order, keeping its
// 1-based place in ivPosition between calls. A null text counts as empty and yields no option.
ZYRStatCmdOptions::ZYRStatCmdOptions(const char* text) : ivText(text != nullptr ? text : "") {
    ivEnd = static_cast<long>(ivText.size()) + 1;
}

int ZYRStatCmdOptions::getNextOption(std::string& name, int& hasValue, std::string& value) {
    name.clear();
    value.clear();
    hasValue = 0;
    if (ivPosition >= ivEnd) {
        return 0;
    }
    std::string::size_type start = ivText.find(ivMarker, static_cast<size_t>(ivPosition - 1));
    if (start == std::string::npos) {
        ivPosition = ivEnd;
        return 0;
    }
    ivPosition = static_cast<long>(start) + 1;
    std::string::size_type stop = ivText.find(ivMarker, start + 1);
    // An option runs up to the next marker or the end of the text. In "-a=1 -b" the first call
    // covers positions 1 to 5 and gives "-a" with value "1".
    long last = stop == std::string::npos ? ivEnd : static_cast<long>(stop) + 1;
    bool separated = false;
    bool complete = false;
    for (; ivPosition < last; ++ivPosition) {
        char ch = ivText[static_cast<size_t>(ivPosition - 1)];
        if (complete) {
            continue;
        }
        if (ch == ' ' || ch == '=') {
            separated = true;
            // Separators before a value are skipped, while one after it ends it: "-a  1 2" gives
            // "1".
            if (hasValue) {
                complete = true;
            }
        } else if (!separated) {
            name += ch;
        } else {
            value += ch;
            hasValue = 1;
        }
    }
    return 1;
}
