// ZYRDNumericLocale: switches LC_NUMERIC to "C" for as long as it lives and
// puts the locale that was in force back when it goes, so that a reader of
// a result file restores the caller's locale on every return, also after a
// failure.
#ifndef ZYR_KERNEL_RESULTS_ZYRDNUMERICLOCALE_H
#define ZYR_KERNEL_RESULTS_ZYRDNUMERICLOCALE_H

#include <clocale>
#include <string>

class ZYRDNumericLocale {
public:
    ZYRDNumericLocale() {
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        ivSaved = current != nullptr ? current : "C";
        std::setlocale(LC_NUMERIC, "C");
    }
    ~ZYRDNumericLocale() { std::setlocale(LC_NUMERIC, ivSaved.c_str()); }
    ZYRDNumericLocale(const ZYRDNumericLocale&) = delete;
    ZYRDNumericLocale& operator=(const ZYRDNumericLocale&) = delete;

private:
    std::string ivSaved;
};

#endif
