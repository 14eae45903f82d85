// Dense rows-by-columns matrices of the kernel with a text form that results
// and data samples write to files and read back.
//
// ZYRBaseMatrix<T> carries everything; ZYRMatrix<T> numbers rows and columns
// from 1, ZYRMatrix0<T> from 0. The element forms of double, long and
// std::string are inline here, so a library that does not link the kernel
// (the statistics results) can instantiate those matrices itself. The char*
// instance and its line reader live in the kernel library: for char* the
// elements are pointers, the matrix stores and copies the pointers and never
// frees the texts; texts read by load belong to whoever uses the matrix
// (delete[] each).
//
// Operations return the number of the matching message: 0 success, 1003 no
// memory, 1030 rows below 1, 1031 columns below 1, 1032 row outside, 1033
// column outside, 1034 symmetric matrix that is not square.
#ifndef ZYR_KERNEL_BASE_ZYRMATRIX_H
#define ZYR_KERNEL_BASE_ZYRMATRIX_H

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <istream>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

// Element readers and writers of the text form. Numbers are written so that
// they read back to the same value; texts one per line.
inline std::istream& ZYRMatrixRead(std::istream& is, double& value) {
    return is >> value;
}
inline std::istream& ZYRMatrixRead(std::istream& is, long& value) {
    return is >> value;
}
// One whole line, blanks kept.
inline std::istream& ZYRMatrixRead(std::istream& is, std::string& text) {
    return std::getline(is, text);
}
std::istream& ZYRMatrixRead(std::istream& is, char*& text);

// The shortest text that reads back to the same double, in the C form.
inline void ZYRMatrixWrite(std::ostream& os, long position, double value) {
    char buffer[64];
    std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (position > 0) {
        os << " ";
    }
    os.write(buffer, r.ptr - buffer);
}
inline void ZYRMatrixWrite(std::ostream& os, long position, long value) {
    char buffer[32];
    std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (position > 0) {
        os << " ";
    }
    os.write(buffer, r.ptr - buffer);
}
inline void ZYRMatrixWrite(std::ostream& os, long position, const std::string& text) {
    if (position > 0) {
        os << "\n";
    }
    os << text;
}
void ZYRMatrixWrite(std::ostream& os, long position, char* text);

// Element forms of the listings (print, show_self, operator<<).
inline void ZYRMatrixShow(std::ostream& os, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    os << buffer;
}
inline void ZYRMatrixShow(std::ostream& os, long value) {
    os << value;
}
inline void ZYRMatrixShow(std::ostream& os, const std::string& text) {
    os << text;
}
void ZYRMatrixShow(std::ostream& os, char* text);
inline void ZYRMatrixList(std::ostream& os, double value) {
    os << value;
}
inline void ZYRMatrixList(std::ostream& os, long value) {
    os << value;
}
inline void ZYRMatrixList(std::ostream& os, const std::string& text) {
    os << text;
}
void ZYRMatrixList(std::ostream& os, char* text);

template <class T> class ZYRBaseMatrix {
public:
    enum { ZYRMatrixOK = 0, ZYRMatrixNoMemory = 1003 };

    ZYRBaseMatrix() = default;

    // rc 0, or 1030 / 1031 / 1034 / 1003; on failure the matrix is 0 x 0.
    ZYRBaseMatrix(long& rc, long base, long rows, long columns, T initial, int symmetric)
        : ivBase(base), ivInitialValue(initial) {
        rc = 0;
        if (rows < 1) {
            rc = 1030;
        } else if (columns < 1) {
            rc = 1031;
        } else if (symmetric && rows != columns) {
            rc = 1034;
        } else if (allocate(rows, columns) != 0) {
            rc = ZYRMatrixNoMemory;
        } else {
            ivSymmetric = symmetric;
        }
    }

    // An empty matrix with the given base, then the text form from the
    // stream; rc is the code of loadBasic.
    ZYRBaseMatrix(long& rc, long base, std::istream& is) : ivBase(base) { rc = loadBasic(is); }

    ZYRBaseMatrix(const ZYRBaseMatrix<T>& other)
        : ivBase(other.ivBase), ivInitialValue(other.ivInitialValue) {
        copyElements(other);
    }

    ZYRBaseMatrix<T>& operator=(const ZYRBaseMatrix<T>& other) {
        if (this == &other) {
            return *this;
        }
        release();
        ivBase = other.ivBase;
        ivInitialValue = other.ivInitialValue;
        copyElements(other);
        return *this;
    }

    virtual ~ZYRBaseMatrix() { release(); }

    virtual long load(std::istream& is) = 0;

    long getNbRows() const { return ivRows; }
    long getNbColumns() const { return ivColumns; }
    int isSymmetrical() const { return ivSymmetric; }
    long getBase() const { return ivBase; }
    T getInitialValue() const { return ivInitialValue; }

    T getValue(long row, long column) const {
        if (!inside(row, column)) {
            return ivInitialValue;
        }
        return pivElements[offset(row, column)];
    }

    long setValue(long row, long column, T value) {
        if (row < ivBase || row >= ivBase + ivRows) {
            return 1032;
        }
        if (column < ivBase || column >= ivBase + ivColumns) {
            return 1033;
        }
        pivElements[offset(row, column)] = value;
        if (ivSymmetric && inside(column, row)) {
            pivElements[offset(column, row)] = value;
        }
        return 0;
    }

    // "rows columns symmetric", the elements in row order, a line end.
    void save(std::ostream& os) const {
        os << ivRows << " " << ivColumns << " " << ivSymmetric << "\n";
        long n = ivRows * ivColumns;
        for (long k = 0; k < n; ++k) {
            ZYRMatrixWrite(os, k, pivElements[k]);
        }
        os << "\n";
    }

    // Reads the text form written by save. A text with 0 rows or 0 columns
    // is an empty matrix; negative dimensions give 1030 / 1031, a symmetric
    // flag on a matrix that is not square 1034, and dimensions whose
    // elements cannot be had 1003. On failure the matrix is 0 x 0.
    long loadBasic(std::istream& is) {
        release();
        long rows = 0;
        long columns = 0;
        is >> rows >> columns;
        std::string rest;
        std::getline(is, rest);
        int symmetric = static_cast<int>(std::strtol(rest.c_str(), nullptr, 10));
        if (rows < 0) {
            return 1030;
        }
        if (columns < 0) {
            return 1031;
        }
        if (rows == 0 || columns == 0) {
            skipLineEnd(is);
            return 0;
        }
        if (symmetric && rows != columns) {
            return 1034;
        }
        if (allocate(rows, columns) != 0) {
            return ZYRMatrixNoMemory;
        }
        ivSymmetric = symmetric;
        long n = rows * columns;
        for (long k = 0; k < n && is.good(); ++k) {
            ZYRMatrixRead(is, pivElements[k]);
        }
        skipLineEnd(is);
        return 0;
    }

    void print() const { show_self(); }

    void show_self() const {
        std::cout << "\n"
                  << "A matrix of order " << ivRows << " x " << ivColumns << " :"
                  << "\n\n";
        for (long r = 0; r < ivRows; ++r) {
            for (long c = 0; c < ivColumns; ++c) {
                ZYRMatrixShow(std::cout, pivElements[r * ivColumns + c]);
                std::cout << "\t";
            }
            std::cout << "\n";
            std::cout.flush();
        }
    }

    // The element at position k of the row-by-row array (0 .. rows x
    // columns - 1), for the listing operator.
    T elementAt(long k) const { return pivElements[k]; }

protected:
    long ivBase = 1;
    long ivRows = 0;
    long ivColumns = 0;
    T ivInitialValue{};
    int ivSymmetric = 0;
    T* pivElements = nullptr;

private:
    bool inside(long row, long column) const {
        return row >= ivBase && row < ivBase + ivRows && column >= ivBase &&
               column < ivBase + ivColumns;
    }

    long offset(long row, long column) const {
        return (row - ivBase) * ivColumns + (column - ivBase);
    }

    static void skipLineEnd(std::istream& is) {
        if (is.good() && is.peek() == '\n') {
            is.get();
        }
    }

    // Allocates rows x columns elements filled with the initial value;
    // -1 (and 0 x 0) when the product overflows or the memory cannot be had.
    // The allocation bypasses operator new so that a refused request is a
    // return code, not the out-of-memory handler that ends the process.
    int allocate(long rows, long columns) {
        ivRows = 0;
        ivColumns = 0;
        ivSymmetric = 0;
        std::uint64_t limit = std::numeric_limits<std::size_t>::max() / sizeof(T);
        if (static_cast<std::uint64_t>(rows) > limit / static_cast<std::uint64_t>(columns)) {
            return -1;
        }
        std::size_t n = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
        void* raw = std::calloc(n, sizeof(T));
        if (raw == nullptr) {
            return -1;
        }
        pivElements = static_cast<T*>(raw);
        std::uninitialized_fill_n(pivElements, n, ivInitialValue);
        ivRows = rows;
        ivColumns = columns;
        return 0;
    }

    void release() {
        if (pivElements != nullptr) {
            std::destroy_n(pivElements, static_cast<std::size_t>(ivRows * ivColumns));
            std::free(pivElements);
        }
        pivElements = nullptr;
        ivRows = 0;
        ivColumns = 0;
        ivSymmetric = 0;
    }

    void copyElements(const ZYRBaseMatrix<T>& other) {
        if (other.pivElements == nullptr || allocate(other.ivRows, other.ivColumns) != 0) {
            return;
        }
        ivSymmetric = other.ivSymmetric;
        long n = ivRows * ivColumns;
        for (long k = 0; k < n; ++k) {
            pivElements[k] = other.pivElements[k];
        }
    }
};

// Rows and columns numbered from 1.
template <class T> class ZYRMatrix : public ZYRBaseMatrix<T> {
public:
    ZYRMatrix() = default;
    ZYRMatrix(long& rc, long rows, long columns, T initial, int symmetric)
        : ZYRBaseMatrix<T>(rc, 1, rows, columns, initial, symmetric) {}
    ZYRMatrix(long& rc, std::istream& is) : ZYRBaseMatrix<T>(rc, 1, is) {}

    long load(std::istream& is) override {
        this->ivBase = 1;
        return this->loadBasic(is);
    }
};

// Rows and columns numbered from 0.
template <class T> class ZYRMatrix0 : public ZYRBaseMatrix<T> {
public:
    ZYRMatrix0() = default;
    ZYRMatrix0(long& rc, long rows, long columns, T initial, int symmetric)
        : ZYRBaseMatrix<T>(rc, 0, rows, columns, initial, symmetric) {}
    ZYRMatrix0(long& rc, std::istream& is) : ZYRBaseMatrix<T>(rc, 0, is) {}

    long load(std::istream& is) override {
        this->ivBase = 0;
        return this->loadBasic(is);
    }
};

// Labelled listing: the dimensions and the flag, then one line per row with
// every element followed by two blanks.
template <class T> std::ostream& operator<<(std::ostream& os, const ZYRBaseMatrix<T>& m) {
    os << "number of rows:    " << m.getNbRows() << "\n";
    os << "number of columns: " << m.getNbColumns() << "\n";
    os << "symmetrical:       " << m.isSymmetrical() << "\n";
    for (long r = 0; r < m.getNbRows(); ++r) {
        for (long c = 0; c < m.getNbColumns(); ++c) {
            ZYRMatrixList(os, m.elementAt(r * m.getNbColumns() + c));
            os << "  ";
        }
        os << "\n";
    }
    return os;
}

// The char* instance is the kernel library's; the others are instantiated
// where they are used.
extern template class ZYRBaseMatrix<char*>;
extern template class ZYRMatrix<char*>;
extern template class ZYRMatrix0<char*>;

#endif
