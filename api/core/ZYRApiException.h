// ZYRApiException: an exception of the object model itself.
//
// It carries a message number, a component, a severity and nine text
// inserts; its text is the catalogue text of the number with the inserts put
// in, or "(E) An exception occurred in the KOV Data Mining API." when the
// catalogue or the number is missing. The pre-built out-of-memory exception
// (message 1003, severity -3) exists from load time and is handed to every
// holder that receives an out-of-memory failure.
#ifndef ZYR_API_CORE_ZYRAPIEXCEPTION_H
#define ZYR_API_CORE_ZYRAPIEXCEPTION_H

#include "api/core/ZYRException.h"

#include <array>
#include <string>

class ZYRApiException : public ZYRException {
public:
    static constexpr const char* cvDefaultText =
        "(E) An exception occurred in the KOV Data Mining API.";

    ZYRApiException();
    ZYRApiException(ZYR_Component component, long number, short severity,
                    const std::string& insert1 = "", const std::string& insert2 = "",
                    const std::string& insert3 = "", const std::string& insert4 = "",
                    const std::string& insert5 = "", const std::string& insert6 = "",
                    const std::string& insert7 = "", const std::string& insert8 = "",
                    const std::string& insert9 = "");
    // Severity -2, component 4, the text as first insert.
    ZYRApiException(long number, const std::string& text);
    ~ZYRApiException() override;

    short get(ZYR_ExceptionType& type, long& number) const override;
    short get(ZYR_ExceptionType& type, long& number, std::string& text) const override;
    short get(ZYR_ExceptionType& type, ZYR_Component& component, long& number,
              short& severity) const override;
    short get(ZYR_ExceptionType& type, ZYR_Component& component, long& number, short& severity,
              std::string& text) const override;
    short getInfo(std::string& insert) const override;
    short getInfo(std::string& insert1, std::string& insert2, std::string& insert3,
                  std::string& insert4, std::string& insert5, std::string& insert6,
                  std::string& insert7, std::string& insert8, std::string& insert9) const override;

    long getNumber() const { return ivNumber; }
    // Catalogue text of the number with the inserts.
    std::string text() const;

    // The catalogue file name, resolved once (see ZYRMessageCatalogue).
    static std::string getMessageCatalogue();

    // Cached catalogue file name; empty until first resolved.
    static std::string cvMessageCatalogue;
    // The pre-built out-of-memory exception; never destroyed by a holder.
    static ZYRApiException* const pcvOutOfMemory;

private:
    long ivNumber;
    std::array<std::string, 9> ivInserts;
};

#endif
