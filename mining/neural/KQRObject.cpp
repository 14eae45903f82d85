// KQRObject: the object record of the neural model stream, its file forms,
// and the framework's error handler.
#include "mining/neural/KQRObject.h"

#include <charconv>
#include <fstream>
#include <iomanip>
#include <locale>

const char* const KQR_VERSION_TAG = "KQRV4R0M00";

KQRErrHandler KQRCurrentErrHandler = nullptr;

namespace {

// The names, tags and words that the system writes are short identifiers.
constexpr int kMaxWord = 256;

} // namespace

// Reads one blank-delimited word of at most kMaxWord characters; a longer
// word fails the stream.
bool kqrReadWord(std::istream& in, std::string& word) {
    if (!(in >> std::setw(kMaxWord) >> word)) {
        return false;
    }
    int next = in.peek();
    if (next != std::char_traits<char>::eof() &&
        !std::isspace(static_cast<char>(next), std::locale::classic())) {
        in.setstate(std::ios::failbit);
        return false;
    }
    return true;
}

bool kqrParseLong(const std::string& word, long& value) {
    const char* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && p == end;
}

KQRStreamFormat::KQRStreamFormat(std::ios_base& stream)
    : ivStream(stream), ivLocale(stream.imbue(std::locale::classic())), ivFlags(stream.flags()),
      ivPrecision(stream.precision(6)) {
    stream.unsetf(std::ios_base::floatfield | std::ios_base::showpoint | std::ios_base::showpos);
}

KQRStreamFormat::~KQRStreamFormat() {
    ivStream.imbue(ivLocale);
    ivStream.flags(ivFlags);
    ivStream.precision(ivPrecision);
}

KQRObject::KQRObject(const char* name, long typeId)
    : ivTypeId(typeId), ivName(name != nullptr ? name : ""),
      State("State", 1, 0, 1, KQR_READ_WRITE, 1200, KQR_NOT_SAVED),
      FileName("FileName", "tmp.tmp", KQR_READ_WRITE, 1201, KQR_NOT_SAVED),
      Actions("Actions", KQR_READ_WRITE, 1202, KQR_NOT_SAVED) {
    addAttribute(&State);
    addAttribute(&FileName);
    addAttribute(&Actions);
}

KQRObject::~KQRObject() = default;

KQRObjectAttribute* KQRObject::findAttribute(long id) const {
    for (KQRObjectAttribute* a : ivAttributes) {
        if (a->getId() == id) {
            return a;
        }
    }
    return nullptr;
}

long KQRObject::save(std::ostream& out) {
    KQRStreamFormat format(out);
    long count = 0;
    for (const KQRObjectAttribute* a : ivAttributes) {
        count += a->isSaved();
    }
    out << ivTypeId << ' ' << ivName << ' ' << KQR_VERSION_TAG << ' ' << count << '\n';
    for (const KQRObjectAttribute* a : ivAttributes) {
        a->save(out);
    }
    return 1;
}

long KQRObject::restore(std::istream& in) {
    KQRStreamFormat format(in);
    std::string word;
    if (!kqrReadWord(in, word)) {
        return 0;
    }
    std::string tag = word;
    if (word.empty() || word[0] != KQR_VERSION_TAG[0]) {
        // Type id and name of a record read directly: neither is compared or
        // kept; the object keeps its own name.
        long typeId = 0;
        std::string name;
        if (!kqrParseLong(word, typeId) || !kqrReadWord(in, name) || !kqrReadWord(in, tag)) {
            return 0;
        }
    }
    long count = 0;
    if (!(in >> count)) {
        return 0;
    }
    if (tag != KQR_VERSION_TAG) {
        setErrorMsg(4010, ivName.c_str());
        return 0;
    }
    for (long k = 0; k < count; ++k) {
        long id = 0;
        if (!(in >> id)) {
            return 0;
        }
        // A record of an attribute the object lacks cannot be told apart
        // from the next record, so the whole object is refused.
        KQRObjectAttribute* a = findAttribute(id);
        if (a == nullptr || a->restore(in) == 0) {
            return 0;
        }
    }
    return 1;
}

long KQRObject::saveToFile(const char* fileName) {
    if (fileName == nullptr) {
        return 0;
    }
    std::ofstream out(fileName, std::ios::out | std::ios::trunc);
    if (!out) {
        return 0;
    }
    save(out);
    out.flush();
    bool ok = static_cast<bool>(out);
    out.close();
    return ok && !out.fail() ? 1 : 0;
}

long KQRObject::restoreFromFile(const char* fileName) {
    if (fileName == nullptr) {
        return 0;
    }
    std::ifstream in(fileName);
    if (!in) {
        return 0;
    }
    return restore(in) != 0 ? 1 : 0;
}

KQRErrHandler KQRObject::setErrHandler(KQRErrHandler handler) {
    KQRErrHandler previous = KQRCurrentErrHandler;
    KQRCurrentErrHandler = handler;
    return previous;
}

void KQRObject::setErrorMsg(long number, const char* s1, const char* s2, const char* s3,
                            const char* s4, const char* s5) {
    if (KQRCurrentErrHandler != nullptr) {
        KQRCurrentErrHandler(number, s1 != nullptr ? s1 : "", s2 != nullptr ? s2 : "",
                             s3 != nullptr ? s3 : "", s4 != nullptr ? s4 : "",
                             s5 != nullptr ? s5 : "");
    }
}
