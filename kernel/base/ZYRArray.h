// ZYRArray<T>: the kernel's growable array, and ZYRArrayIO<T>, the one-line
// text form of numeric arrays in result and parameter files.
//
// Every slot at or beyond the element count holds the array's initial value,
// and a read outside the elements returns that value instead of failing. The
// array owns its slot buffer, never what pointer elements point to. Equality
// of elements is the element type's ==, so pointers (texts too) compare by
// identity.
#ifndef ZYR_KERNEL_BASE_ZYRARRAY_H
#define ZYR_KERNEL_BASE_ZYRARRAY_H

#include <ios>
#include <iostream>
#include <istream>
#include <ostream>
#include <type_traits>

template <class T> class ZYRArray {
public:
    // Count 0, capacity 0, no buffer; the initial value is a value-initialised T
    // until the array is assigned.
    ZYRArray() = default;

    // Count 0 and capacity `requested` when it is above 2, else 2; every slot
    // holds `init`.
    ZYRArray(T init, long requested) : ivSize(requested > 2 ? requested : 2), ivInitValue(init) {
        ivArray = new T[ivSize];
        fill(0, ivSize);
    }

    // The copy keeps the source's count and initial value; its capacity is the
    // source's count (2 for an empty source), so a copy is as tight as it can be.
    ZYRArray(const ZYRArray<T>& other)
        : ivNbElements(other.ivNbElements), ivSize(other.ivNbElements > 2 ? other.ivNbElements : 2),
          ivInitValue(other.ivInitValue) {
        ivArray = new T[ivSize];
        long n = 0;
        if (other.ivArray != nullptr) {
            n = ivSize < other.ivSize ? ivSize : other.ivSize;
            for (long k = 0; k < n; ++k) {
                ivArray[k] = other.ivArray[k];
            }
        }
        fill(n, ivSize);
    }

    ~ZYRArray() { delete[] ivArray; }

    // The own capacity never shrinks; it takes the other's when that is larger.
    ZYRArray<T>& operator=(const ZYRArray<T>& other) {
        if (this == &other) {
            return *this;
        }
        if (ivSize < other.ivSize) {
            delete[] ivArray;
            ivArray = new T[other.ivSize];
            ivSize = other.ivSize;
        }
        ivInitValue = other.ivInitValue;
        ivNbElements = other.ivNbElements;
        long n = 0;
        if (other.ivArray != nullptr) {
            n = ivNbElements < ivSize ? ivNbElements : ivSize;
            for (long k = 0; k < n; ++k) {
                ivArray[k] = other.ivArray[k];
            }
        }
        fill(n, ivSize);
        return *this;
    }

    long numberOfElements() const { return ivNbElements; }

    // Sets the count without any check or filling (callers that fill the
    // buffer through array() or putAtPosition set the count themselves).
    void setNumberOfElements(long n) { ivNbElements = n; }

    long size() const { return ivSize; }
    T* array() const { return ivArray; }
    T initValue() const { return ivInitValue; }

    int check(long i) const { return i < ivSize ? 1 : 0; }

    T get(long i) const { return (i < 0 || i >= ivNbElements) ? ivInitValue : ivArray[i]; }

    const T& operator[](long i) const {
        return (i < 0 || i >= ivNbElements) ? ivInitValue : ivArray[i];
    }

    // No check and no change of the count: the caller checks the index
    // against the capacity (check) and sets the count.
    void putAtPosition(long i, const T& v) { ivArray[i] = v; }

    // Stores v at i and returns the former element; an index at or beyond the
    // count adds v there and returns the initial value.
    T replaceAtPosition(long i, T v) {
        if (i < 0) {
            return ivInitValue;
        }
        if (i < ivNbElements) {
            T old = ivArray[i];
            ivArray[i] = v;
            return old;
        }
        addAtPosition(i, v);
        return ivInitValue;
    }

    // Inserts v at i, moving later elements up; an index beyond the count
    // leaves the slots between holding the initial value.
    void addAtPosition(long i, T v) {
        if (i < 0) {
            return;
        }
        long more = i + 1 - ivNbElements;
        grow(more > 1 ? more : 1);
        if (i < ivNbElements) {
            for (long k = ivNbElements; k > i; --k) {
                ivArray[k] = ivArray[k - 1];
            }
            ivArray[i] = v;
            ++ivNbElements;
        } else {
            ivArray[i] = v;
            ivNbElements = i + 1;
        }
    }

    void addAsLast(T v) { addAtPosition(ivNbElements, v); }

    void insert(T v) {
        if (find(v) < 0) {
            addAsLast(v);
        }
    }

    void append(const ZYRArray<T>* other) {
        if (other != nullptr) {
            append(*other);
        }
    }

    void append(const ZYRArray<T>& other) {
        long n = other.ivNbElements;
        if (n <= 0 || other.ivArray == nullptr) {
            return;
        }
        if (this == &other) {
            // Appending to itself: growing may move the buffer being read.
            ZYRArray<T> copy(other);
            append(copy);
            return;
        }
        grow(n);
        for (long k = 0; k < n; ++k) {
            ivArray[ivNbElements + k] = other.ivArray[k];
        }
        ivNbElements += n;
    }

    long find(T v) const {
        for (long k = 0; k < ivNbElements; ++k) {
            if (ivArray[k] == v) {
                return k;
            }
        }
        return -1;
    }

    // Removes and returns the element at i. Removing the last element also
    // drops the elements equal to the initial value that then end the array.
    T removeAtPosition(long i) {
        if (i < 0 || i >= ivNbElements) {
            return ivInitValue;
        }
        T kept = ivArray[i];
        bool wasLast = (i == ivNbElements - 1);
        for (long k = i; k < ivNbElements - 1; ++k) {
            ivArray[k] = ivArray[k + 1];
        }
        ivArray[ivNbElements - 1] = ivInitValue;
        --ivNbElements;
        if (wasLast) {
            while (ivNbElements > 0 && ivArray[ivNbElements - 1] == ivInitValue) {
                --ivNbElements;
            }
        }
        return kept;
    }

    void removeAll() {
        fill(0, ivSize);
        ivNbElements = 0;
    }

    void removeInitValues() {
        long k = 0;
        while (k < ivNbElements) {
            if (ivArray[k] == ivInitValue) {
                removeAtPosition(k);
            } else {
                ++k;
            }
        }
    }

    // Makes room for n further elements: the capacity doubles (0 counting as
    // 2) until it holds count + n; new slots get the initial value.
    void grow(long n) {
        long needed = ivNbElements + n;
        if (ivSize >= needed) {
            return;
        }
        long newSize = ivSize > 0 ? ivSize : 2;
        while (newSize < needed) {
            newSize *= 2;
        }
        T* fresh = new T[newSize];
        long keep = ivArray != nullptr ? ivSize : 0;
        for (long k = 0; k < keep; ++k) {
            fresh[k] = ivArray[k];
        }
        delete[] ivArray;
        ivArray = fresh;
        ivSize = newSize;
        fill(keep, newSize);
    }

    void show_self() const {
        std::ios_base::fmtflags flags = std::cout.flags();
        std::streamsize precision = std::cout.precision(12);
        std::cout.setf(std::ios_base::showpoint);
        std::cout << "\nNumber of Elements :\t\t" << ivNbElements;
        std::cout << "\nSize of Array :\t\t\t" << ivSize;
        std::cout << "\nInitial Value :\t\t\t" << ivInitValue << "\n\n";
        std::cout.flags(flags);
        std::cout.precision(precision);
    }

private:
    void fill(long from, long to) {
        for (long k = from; k < to; ++k) {
            ivArray[k] = ivInitValue;
        }
    }

    long ivNbElements = 0;
    long ivSize = 0;
    T* ivArray = nullptr;
    T ivInitValue{};
};

template <class T> std::ostream& operator<<(std::ostream& os, const ZYRArray<T>& a) {
    os << "Number of elements: " << a.numberOfElements() << "\n";
    os << "Size: " << a.size() << "\n";
    for (long k = 0; k < a.numberOfElements(); ++k) {
        os << a[k] << " ";
    }
    os << "\n";
    return os;
}

// Text form of a numeric array: "count init e1 e2 ...\n", a missing array as
// "-1\n". Numbers use the stream's own settings (the writers of result files
// set locale and precision).
template <class T> class ZYRArrayIO {
public:
    static void saveNumeric(std::ostream& os, const ZYRArray<T>* a) {
        if (a == nullptr) {
            os << -1L << "\n";
            return;
        }
        os << a->numberOfElements() << " ";
        put(os, a->initValue());
        for (long k = 0; k < a->numberOfElements(); ++k) {
            os << " ";
            put(os, (*a)[k]);
        }
        os << "\n";
    }

    // A new array the caller owns; none for a negative count. None too when
    // the text is not a complete array (the stream is then left failed).
    static ZYRArray<T>* loadNumeric(std::istream& is) {
        long count = 0;
        if (!(is >> count) || count < 0) {
            return nullptr;
        }
        T init{};
        if (!take(is, init)) {
            return nullptr;
        }
        ZYRArray<T>* a = new ZYRArray<T>(init, initialCapacity(count));
        for (long k = 0; k < count; ++k) {
            T v{};
            if (!take(is, v)) {
                delete a;
                return nullptr;
            }
            a->addAsLast(v);
        }
        a->setNumberOfElements(count);
        return a;
    }

    // Reads the older form "init count e1 e2 ..." into a new array of doubles
    // that replaces (and destroys) the one `a` held. An incomplete text still
    // leaves an array (the elements read) and the stream failed.
    static void loadBasic(std::istream& is, ZYRArray<double>*& a) {
        delete a;
        a = nullptr;
        double init = 0.0;
        long count = 0;
        is >> init >> count;
        if (!is || count < 0) {
            a = new ZYRArray<double>(init, 2);
            return;
        }
        a = new ZYRArray<double>(init, ZYRArrayIO<double>::initialCapacity(count));
        for (long k = 0; k < count; ++k) {
            double v = 0.0;
            if (!(is >> v)) {
                return;
            }
            a->addAsLast(v);
        }
    }

    // A corrupt count must not make a huge allocation before any element is
    // read; large arrays grow as their elements arrive.
    static long initialCapacity(long count) { return count < 1048576L ? count : 1048576L; }

    // One element of the text form; false when the stream holds none.
    static bool take(std::istream& is, T& v) {
        if constexpr (std::is_enum_v<T>) {
            long n = 0;
            if (!(is >> n)) {
                return false;
            }
            v = static_cast<T>(n);
            return true;
        } else {
            return static_cast<bool>(is >> v);
        }
    }

private:
    static void put(std::ostream& os, const T& v) {
        if constexpr (std::is_enum_v<T>) {
            os << static_cast<long>(v);
        } else {
            os << v;
        }
    }
};

#endif
