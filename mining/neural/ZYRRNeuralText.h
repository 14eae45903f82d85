// Number texts of the neural agents' trace lines and status inserts: the
// C locale whatever the process's, in the default floating form.
#ifndef ZYR_MINING_NEURAL_ZYRRNEURALTEXT_H
#define ZYR_MINING_NEURAL_ZYRRNEURALTEXT_H

#include <cstdio>
#include <locale>
#include <sstream>
#include <string>

namespace zyrr {

inline std::string num(double v) {
    std::ostringstream os;
    os.imbue(std::locale::classic());
    os << v;
    return os.str();
}

// printf's fixed form with the given decimals, in the C locale.
inline std::string fixed(double v, int decimals) {
    std::ostringstream os;
    os.imbue(std::locale::classic());
    os.setf(std::ios::fixed, std::ios::floatfield);
    os.precision(decimals);
    os << v;
    return os.str();
}

} // namespace zyrr

#endif
