// ZYRIFStream: the input stream, and the readers of older mining-base forms
// that take one.
#include "api/core/ZYRIFStream.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRAtomicSelection.h"
#include "api/core/ZYRFileOperations.h"

#include <charconv>
#include <exception>
#include <locale>
#include <new>
#include <unistd.h>

// Opens a standard input stream on the local file that the ZYRInFile base has prepared, and undoes
// both on close. The base constructor runs first and settles the file name; only then can the
// stream open it. loadV1 reads one selection from such a stream and leaves it at the line after
// that selection.
ZYRIFStream::ZYRIFStream() = default;

ZYRIFStream::ZYRIFStream(const std::string& fileName, const std::string& hostName,
                         ZYRException*& exception)
    : ZYRIFStream(fileName, hostName, exception, 0) {}

ZYRIFStream::ZYRIFStream(const std::string& fileName, const std::string& hostName,
                         ZYRException*& exception, int localCopy)
    : ZYRInFile(fileName, hostName, exception, localCopy) {
    // A new stream takes the global C++ locale, which pinning the C numeric locale does not
    // change, so it is set here separately.
    imbue(std::locale::classic());
    if (!ivLocalFileName.empty())
        open(ivLocalFileName);
    else
        setstate(std::ios::failbit);
    // Also called after a failed open, because close() calls closeFile() in either case and the
    // two must balance.
    openFile();
}

ZYRIFStream::~ZYRIFStream() {
    close();
}

void ZYRIFStream::close() {
    if (ivClosed == 1)
        return;
    closeFile();
    if (is_open())
        std::ifstream::close();
    // A file read in place belongs to the user and must stay. Clearing the name keeps the base
    // destructor from removing the copy again.
    if (ownsLocalFile() && !ivLocalFileName.empty()) {
        zyrRemoveTemporary(ivLocalFileName);
        ivLocalFileName.clear();
    }
}

// The first form of a selection: the sign word and the predicate word, the
// rest of that line as the operand count, then one whole line per operand.
short ZYRAtomicSelection::loadV1(ZYRIFStream& in, ZYRAtomicSelection*& selection) {
    ZYRAtomicSelection* loaded = new (std::nothrow) ZYRAtomicSelection();
    if (loaded == nullptr) {
        const std::bad_alloc outOfMemory;
        return assignException(pcvException, -3, &outOfMemory);
    }
    try {
        std::string sign, predicate, rest;
        bool complete = static_cast<bool>(in >> sign >> predicate);
        long operands = 0;
        if (complete)
            complete = static_cast<bool>(std::getline(in, rest));
        if (complete) {
            // Trims blanks and a carriage return, so " 2\r" becomes "2".
            const size_t begin = rest.find_first_not_of(" \t");
            const size_t end = rest.find_last_not_of(" \t\r");
            const std::string count =
                begin == std::string::npos ? std::string() : rest.substr(begin, end - begin + 1);
            const char* last = count.data() + count.size();
            auto parsed = std::from_chars(count.data(), last, operands);
            // The whole text must be a number: "2x" or an empty count is treated as a selection
            // cut short.
            complete = parsed.ec == std::errc() && parsed.ptr == last;
        }
        if (complete) {
            loaded->ivSign = sign == "1" ? 1 : 0;
            loaded->ivPredicate = predicate;
            std::string line;
            for (long i = 0; i < operands && complete; ++i) {
                complete = static_cast<bool>(std::getline(in, line));
                if (complete)
                    loaded->ivOperands.push_back(line);
            }
        }
        if (!complete) {
            // A selection cut short must not pass for a whole one.
            delete loaded;
            selection = nullptr;
            return assignException(pcvException, -2, 1600);
        }
    } catch (const std::exception& e) {
        delete loaded;
        selection = nullptr;
        return assignException(pcvException, -2, &e);
    }
    loaded->ivRc = 0;
    // Handed over only when complete; the caller then owns it and deletes it.
    selection = loaded;
    return 0;
}
