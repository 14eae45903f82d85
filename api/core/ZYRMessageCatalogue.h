// ZYRMessageCatalogue: texts of numbered messages for the object model.
//
// The object model shares the catalogue zyr.cat with the kernel and looks
// texts up through the kernel's catalogue layer (platform/msgcat). Its own
// texts (and the user-facing class names, whose numbers 1 to 42 would clash
// with kernel messages) are kept in set 2; a number that set 2 lacks is
// looked up among the kernel's messages in set 1, so exceptions built from a
// kernel run's messages get the kernel's texts.
//
// The catalogue file is the one the kernel's message service chose when the
// library was loaded; when message 1000 cannot be found there, it is zyr.cat
// in the local ZYR_BIN_DIR.
#ifndef ZYR_API_CORE_ZYRMESSAGECATALOGUE_H
#define ZYR_API_CORE_ZYRMESSAGECATALOGUE_H

#include <array>
#include <string>

class ZYRMessageCatalogue {
public:
    // Catalogue set of the object model's texts.
    static constexpr int cvObjectModelSet = 2;
    // Catalogue set of the kernel's texts.
    static constexpr int cvKernelSet = 1;

    // Fills ivMsgCat once.
    static void getMessageCatalogue();

    // The catalogue text of number with the nine inserts, or the default
    // text of the object model's exceptions. Returns 0.
    static short getMessageText(long& number, std::string& text, const std::string& insert1 = "",
                                const std::string& insert2 = "", const std::string& insert3 = "",
                                const std::string& insert4 = "", const std::string& insert5 = "",
                                const std::string& insert6 = "", const std::string& insert7 = "",
                                const std::string& insert8 = "", const std::string& insert9 = "");

    // Resolves a catalogue name into cache when the cache is empty and
    // returns it. Both cached names of the object model go through here.
    static const std::string& resolve(std::string& cache);

    // The text of number with inserts put in: set 2 first, then set 1.
    // false when neither holds the number (text unchanged).
    static bool lookup(const std::string& catalogue, long number,
                       const std::array<std::string, 9>& inserts, std::string& text);

    // The raw text of number in one set only; empty when missing.
    static std::string lookupInSet(const std::string& catalogue, int set, long number);

    // Catalogue name cached for look-ups outside an exception.
    static std::string ivMsgCat;
};

#endif
