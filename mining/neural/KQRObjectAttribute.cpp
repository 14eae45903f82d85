// KQRObjectAttribute: records of the neural framework's parameters and
// buffers in the model stream, and their strict readers.
#include "mining/neural/KQRObjectAttribute.h"

#include <algorithm>

namespace {

// Values written after the first on each further line of a buffer record.
constexpr long kValuesPerLine = 8;

// Never reserve more than this many values ahead of reading them, so a size
// that the stream does not back allocates only what is really read.
constexpr long kReserveLimit = 65536;

// A count from the stream that the rest of the stream cannot back: negative,
// or more items than the characters left allow (each needs `perItem`).
bool countTooLarge(std::istream& in, long count, long perItem) {
    // A negative count must stop here: cast to size_t for a reserve it would become huge.
    if (count < 0) {
        return true;
    }
    long left = kqrCharactersLeft(in);
    // Dividing avoids the overflow that count * perItem could cause. With 10 characters left and 2
    // per item, 5 items pass and 6 are refused. An unknown rest (-1) lets the count through; the
    // reading itself then finds the end.
    return left >= 0 && count > left / perItem;
}

template <class T> bool readValues(std::istream& in, long n, std::vector<T>& into) {
    into.clear();
    into.reserve(static_cast<size_t>(std::min(n, kReserveLimit)));
    for (long k = 0; k < n; ++k) {
        T v{};
        if (!(in >> v)) {
            into.clear();
            return false;
        }
        into.push_back(v);
    }
    return true;
}

// A buffer record behind its id: the 1, the count and the values.
template <class T>
bool readBufferRecord(KQRObjectAttribute& attribute, std::istream& in, std::vector<T>& into) {
    long n = 0;
    // The order matters: the count is checked against the rest of the stream before readValues
    // reserves for it. Two characters per item are the least a value takes, a blank and one digit.
    return attribute.restoreBasic(in) != 0 && (in >> n) && !countTooLarge(in, n, 2) &&
           readValues(in, n, into);
}

template <class T> void writeValues(std::ostream& out, long n, const T* values) {
    out << n;
    // An empty buffer still writes its count and a blank, and values[0] is not touched, as the
    // pointer may be null.
    if (n < 1) {
        out << ' ' << '\n';
        return;
    }
    out << ' ' << values[0] << '\n';
    for (long k = 1; k < n; ++k) {
        out << ' ' << values[k];
        // With 10 values the first shares the line of the count, k = 1 to 8 fill the next line and
        // k = 9 ends the last. With 9 values k = 8 meets both conditions and still gives one
        // newline.
        if (k % kValuesPerLine == 0 || k == n - 1) {
            out << '\n';
        }
    }
}

} // namespace

long kqrCharactersLeft(std::istream& in) {
    std::streampos here = in.tellg();
    if (here == std::streampos(-1)) {
        // At the end of the data tellg itself sets failbit. Only that bit is taken back; eofbit
        // stays, so the caller's next read fails as it should.
        in.clear(in.rdstate() & ~std::ios::failbit);
        return -1;
    }
    in.seekg(0, std::ios::end);
    std::streampos end = in.tellg();
    in.seekg(here);
    if (end == std::streampos(-1) || !in) {
        // A failed seek leaves error bits that would block the way back, so they are cleared
        // before the position is set again.
        in.clear();
        in.seekg(here);
        return -1;
    }
    return static_cast<long>(end - here);
}

KQRObjectAttribute::KQRObjectAttribute(const char* name, AccessModes, long id,
                                       AccessModes2 persistence)
    : ivId(id), ivName(name != nullptr ? name : ""), ivPersistence(persistence) {}

KQRObjectAttribute::~KQRObjectAttribute() = default;

long KQRObjectAttribute::saveBasic(std::ostream& out) const {
    // KQRObject::save counts records with the same isSaved, which keeps the count in the header
    // equal to the records that follow.
    if (!isSaved()) {
        return 0;
    }
    out << ivId << ' ' << 1 << ' ';
    return 1;
}

long KQRObjectAttribute::restoreBasic(std::istream& in) {
    long one = 0;
    return (in >> one) ? 1 : 0;
}

template <class T>
KQRRangeParameter<T>::KQRRangeParameter(const char* name, T v, T lo, T hi, AccessModes access,
                                        long id, AccessModes2 persistence)
    : KQRObjectAttribute(name, access, id, persistence), value(v), minimum(lo), maximum(hi) {}

template <class T> long KQRRangeParameter<T>::save(std::ostream& out) const {
    if (saveBasic(out) == 0) {
        return 0;
    }
    // No number format is set here; KQRObject::save sets it once around the whole record.
    out << minimum << ' ' << maximum << ' ' << value << '\n';
    return 1;
}

template <class T> long KQRRangeParameter<T>::restore(std::istream& in) {
    // Read into locals first, so a record cut short leaves range and value as they were. In "1211
    // 1 0 2147483647 4" the id is already consumed; 0, 2147483647 and 4 land here.
    T lo = 0, hi = 0, v = 0;
    if (restoreBasic(in) == 0 || !(in >> lo >> hi >> v)) {
        return 0;
    }
    minimum = lo;
    maximum = hi;
    value = v;
    return 1;
}

// The member templates are defined in this file and declared extern in the header, so these two
// lines provide the code for long and double that other files link to.
template class KQRRangeParameter<long>;
template class KQRRangeParameter<double>;

KQRStringParameter::KQRStringParameter(const char* name, const char* v, AccessModes access, long id,
                                       AccessModes2 persistence)
    : KQRObjectAttribute(name, access, id, persistence), value(v != nullptr ? v : "") {}

long KQRStringParameter::save(std::ostream& out) const {
    if (saveBasic(out) == 0) {
        return 0;
    }
    // The length goes first because the text may hold blanks: "15 BackPropNetwork" is read back by
    // count, not by word.
    out << value.size() << ' ' << value << '\n';
    return 1;
}

long KQRStringParameter::restore(std::istream& in) {
    long length = 0;
    if (restoreBasic(in) == 0 || !(in >> length)) {
        return 0;
    }
    if (length < 1) {
        return 1;
    }
    // The blank before the characters, then exactly `length` of them.
    if (countTooLarge(in, length, 1) || in.get() != ' ') {
        return 0;
    }
    std::string text;
    text.reserve(static_cast<size_t>(std::min(length, kReserveLimit)));
    for (long k = 0; k < length; ++k) {
        // An unformatted get keeps blanks and newlines, which >> would skip.
        int c = in.get();
        if (c == std::char_traits<char>::eof()) {
            return 0;
        }
        text.push_back(static_cast<char>(c));
    }
    value = text;
    return 1;
}

KQRFloatBuffer::KQRFloatBuffer(AccessModes2 persistence, const char* name, AccessModes access,
                               long id)
    : KQRObjectAttribute(name, access, id, persistence) {}

long KQRFloatBuffer::save(std::ostream& out) const {
    if (saveBasic(out) == 0) {
        return 0;
    }
    writeValues(out, values != nullptr ? size : 0, values);
    return 1;
}

long KQRFloatBuffer::restore(std::istream& in) {
    // A separate vector takes the values, so a damaged record changes neither the buffer nor its
    // link.
    std::vector<double> read;
    if (!readBufferRecord(*this, in, read)) {
        return 0;
    }
    const long n = static_cast<long>(read.size());
    // Dropping the link makes the restored values the buffer's own; the lender's array is not
    // written to.
    link = 0;
    ivOwned = std::move(read);
    size = n;
    // Taken only after the move, since the storage changes with it. An empty buffer has a null
    // pointer.
    values = n > 0 ? ivOwned.data() : nullptr;
    return 1;
}

long KQRFloatBuffer::setSize(long n) {
    link = 0;
    // This may move the storage: a buffer linked to the old values must be linked again after a
    // resize.
    ivOwned.assign(static_cast<size_t>(n > 0 ? n : 0), 0.0);
    size = n;
    values = n > 0 ? ivOwned.data() : nullptr;
    return 1;
}

void KQRFloatBuffer::initialize() {
    if (values != nullptr) {
        // On a linked buffer this zeroes the lender's values, as both share one array.
        std::fill(values, values + size, 0.0);
    }
}

void KQRFloatBuffer::linkTo(double* borrowed, long n) {
    // The own storage goes first, so `borrowed` must not point into it. The lender has to outlive
    // the link.
    ivOwned.clear();
    ivOwned.shrink_to_fit();
    values = borrowed;
    size = n;
    link = 1;
}

KQRIntBuffer::KQRIntBuffer(const char* name, AccessModes access, long id, AccessModes2 persistence)
    : KQRObjectAttribute(name, access, id, persistence) {}

long KQRIntBuffer::save(std::ostream& out) const {
    if (saveBasic(out) == 0) {
        return 0;
    }
    // Reads `size` entries, so code that changes the public vector directly must keep size in
    // step.
    writeValues(out, size, values.data());
    return 1;
}

long KQRIntBuffer::restore(std::istream& in) {
    std::vector<long> read;
    if (!readBufferRecord(*this, in, read)) {
        return 0;
    }
    // The size must be taken before the move, which leaves `read` without its values.
    size = static_cast<long>(read.size());
    values = std::move(read);
    return 1;
}

long KQRIntBuffer::setSize(long n) {
    values.assign(static_cast<size_t>(n > 0 ? n : 0), 0);
    size = n;
    return 1;
}

long KQRIntBuffer::initialize() {
    if (values.empty()) {
        return 0;
    }
    std::fill(values.begin(), values.end(), 0);
    return 1;
}

KQRStringBuffer::KQRStringBuffer(const char* name, AccessModes access, long id,
                                 AccessModes2 persistence)
    : KQRObjectAttribute(name, access, id, persistence) {}

long KQRStringBuffer::save(std::ostream&) const {
    return 0;
}

long KQRStringBuffer::restore(std::istream& in) {
    long n = 0, length = 0;
    if (restoreBasic(in) == 0 || !(in >> n >> length) || countTooLarge(in, length, 1)) {
        return 0;
    }
    // The text and the character before it are dropped.
    for (long k = 0; k <= length; ++k) {
        // Runs length + 1 times: for length 3 it drops the blank and three characters, for length
        // 0 the blank alone.
        if (in.get() == std::char_traits<char>::eof()) {
            return 0;
        }
    }
    return 1;
}
