// ZYRApiException: numbered exceptions of the object model and their
// catalogue texts.
#include "api/core/ZYRApiException.h"

#include "api/core/ZYRMessageCatalogue.h"

// Builds numbered exceptions from a number, a component, a severity and nine inserts, and gives
// them out through the get and getInfo forms. The message text is not stored: text() looks it up
// in the catalogue at each call, by the number and with the inserts. The longer get forms call the
// shorter ones and add their own outputs, so type and number are set in one place. The catalogue
// name is static and so shared by the exceptions of this class.
std::string ZYRApiException::cvMessageCatalogue;

namespace {
// Exists from load time so that an out-of-memory failure needs no
// allocation to be reported.
ZYRApiException outOfMemory(ZYR_EnvironmentLayerAPI, 1003, -3);
} // namespace

ZYRApiException* const ZYRApiException::pcvOutOfMemory = &outOfMemory;

ZYRApiException::ZYRApiException() : ZYRException(-2, ZYR_EnvironmentLayerAPI), ivNumber(0) {}

ZYRApiException::ZYRApiException(ZYR_Component component, long number, short severity,
                                 const std::string& insert1, const std::string& insert2,
                                 const std::string& insert3, const std::string& insert4,
                                 const std::string& insert5, const std::string& insert6,
                                 const std::string& insert7, const std::string& insert8,
                                 const std::string& insert9)
    : ZYRException(severity, component),
      ivNumber(number), ivInserts{insert1, insert2, insert3, insert4, insert5,
                                  insert6, insert7, insert8, insert9} {}

// Only the first insert receives the text; the other eight are value-initialised to empty strings.
ZYRApiException::ZYRApiException(long number, const std::string& text)
    : ZYRException(-2, ZYR_EnvironmentLayerAPI), ivNumber(number), ivInserts{text} {}

ZYRApiException::~ZYRApiException() = default;

std::string ZYRApiException::getMessageCatalogue() {
    return ZYRMessageCatalogue::resolve(cvMessageCatalogue);
}

std::string ZYRApiException::text() const {
    // The default goes in before the lookup because the lookup's result is not examined: when no
    // catalogue text is found, this sentence is what the caller gets.
    std::string text = cvDefaultText;
    ZYRMessageCatalogue::lookup(getMessageCatalogue(), ivNumber, ivInserts, text);
    return text;
}

short ZYRApiException::get(ZYR_ExceptionType& type, long& number) const {
    type = ZYR_ApiExceptionType;
    number = ivNumber;
    return 0;
}

short ZYRApiException::get(ZYR_ExceptionType& type, long& number, std::string& text) const {
    get(type, number);
    // The parameter hides the method of the same name, so the call needs this->.
    text = this->text();
    return 0;
}

short ZYRApiException::get(ZYR_ExceptionType& type, ZYR_Component& component, long& number,
                           short& severity) const {
    get(type, number);
    component = ivComponent;
    severity = ivSeverity;
    return 0;
}

short ZYRApiException::get(ZYR_ExceptionType& type, ZYR_Component& component, long& number,
                           short& severity, std::string& text) const {
    get(type, component, number, severity);
    text = this->text();
    return 0;
}

short ZYRApiException::getInfo(std::string& insert) const {
    // The array has a fixed size of nine, so the element exists even when no insert was given; the
    // caller then gets an empty string.
    insert = ivInserts[0];
    return 0;
}

short ZYRApiException::getInfo(std::string& insert1, std::string& insert2, std::string& insert3,
                               std::string& insert4, std::string& insert5, std::string& insert6,
                               std::string& insert7, std::string& insert8,
                               std::string& insert9) const {
    // The order of the pointers must match that of ivInserts, since the loop pairs them by index.
    std::string* out[9] = {&insert1, &insert2, &insert3, &insert4, &insert5,
                           &insert6, &insert7, &insert8, &insert9};
    for (int i = 0; i < 9; ++i)
        *out[i] = ivInserts[i];
    return 0;
}
