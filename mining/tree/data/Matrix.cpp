// Allocation, checked access, integer sums, products and printing of the
// tree program's matrices.
#include "mining/tree/data/Matrix.h"

#include "kernel/base/ZYRMsg.h"
#include "mining/tree/program/TreeMemory.h"
#include "mining/tree/program/TreeRun.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <new>
#include <string>

namespace zyr::tree {

namespace {

// One step of an integer running sum.
int addTruncated(int sum, double element) {
    // The fraction is cut off at every step, not once at the end: 0.6 and 0.6 add up to 0, because
    // each step falls back to 0.
    double s = static_cast<double>(sum) + element;
    // A NaN element is passed over and the sum so far stays.
    if (std::isnan(s)) {
        return sum;
    }
    // Converting a double outside the range of int is undefined, so the sum stops at the limits.
    if (s >= 2147483647.0) {
        return INT_MAX;
    }
    if (s <= -2147483648.0) {
        return INT_MIN;
    }
    return static_cast<int>(s);
}

int clampInt(std::int64_t v) {
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

std::string fixed6(double v) {
    // The longest double needs 317 characters: a sign, 309 digits, the point and 6 decimals.
    // to_chars keeps the decimal point whatever the locale is.
    char text[400];
    auto [end, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 6);
    return ec == std::errc() ? std::string(text, end) : std::string("nan");
}

} // namespace

// Sets up one zero-filled block for all cells and a table of pointers to its rows. Each
// constructor sets rows_ and columns_ and calls this before touching a cell; negative sizes become
// 0.
void Matrix::allocate() {
    if (rows_ < 0) {
        rows_ = 0;
    }
    if (columns_ < 0) {
        columns_ = 0;
    }
    // Multiplied in 64 bits, since the product of two ints can exceed an int.
    std::int64_t cells = static_cast<std::int64_t>(rows_) * columns_;
    // An empty matrix still gets one element in each array, so a null pointer here means only that
    // memory ran out.
    rowTable_.reset(new (std::nothrow) double*[static_cast<std::size_t>(rows_ > 0 ? rows_ : 1)]);
    data_.reset(new (std::nothrow) double[static_cast<std::size_t>(cells > 0 ? cells : 1)]());
    if (!rowTable_ || !data_) {
        ReportMemoryError();
    }
    // Row i starts at cell i * columns_: with 3 columns, row 1 starts at cell 3.
    for (int i = 0; i < rows_; ++i) {
        rowTable_[static_cast<std::size_t>(i)] =
            data_.get() + static_cast<std::size_t>(i) * static_cast<std::size_t>(columns_);
    }
}

Matrix::Matrix(int rows, int columns) : rows_(rows), columns_(columns) {
    allocate();
}

// Makes a single row of n cells and copies the values, so the caller keeps its array, which must
// hold n numbers.
Matrix::Matrix(int n, const double* values) : rows_(1), columns_(n) {
    allocate();
    for (int j = 0; j < columns_; ++j) {
        data_[static_cast<std::size_t>(j)] = values[j];
    }
}

Matrix::Matrix(int rows, int columns, double** values) : rows_(rows), columns_(columns) {
    allocate();
    // values is an array of row pointers, each leading to at least columns_ numbers; they are
    // copied.
    for (int i = 0; i < rows_; ++i) {
        for (int j = 0; j < columns_; ++j) {
            rowTable_[static_cast<std::size_t>(i)][j] = values[i][j];
        }
    }
}

Matrix::~Matrix() {
    // rowTable_ only points into data_, so its entries need no freeing of their own.
    data_.reset();
    rowTable_.reset();
}

void Matrix::ReportMatrixError() {
    // Not a failure of the system: an error number left by an earlier call
    // would be reported with the message.
    errno = 0;
    ZYRMsg::exception(-2, 2, 8507);
    // The accessors go on to index after calling this function, so they rely on the run ending
    // here.
    ZYRLAbort(-2);
}

double& Matrix::val(int i, int j) {
    if (i < 0 || i >= rows_ || j < 0 || j >= columns_) {
        ReportMatrixError();
    }
    return rowTable_[static_cast<std::size_t>(i)][j];
}

double Matrix::val(int i, int j) const {
    if (i < 0 || i >= rows_ || j < 0 || j >= columns_) {
        ReportMatrixError();
    }
    return at(i, j);
}

double* Matrix::operator[](int i) {
    // Only the row can be checked here; the caller must keep the column index within columns_.
    if (i < 0 || i >= rows_) {
        ReportMatrixError();
    }
    return rowTable_[static_cast<std::size_t>(i)];
}

int Matrix::rowSum(int i) const {
    int sum = 0;
    // An index outside the matrix gives 0 here and in columnSum, whereas val and operator[] end
    // the run.
    if (i < 0 || i >= rows_) {
        return 0;
    }
    for (int j = 0; j < columns_; ++j) {
        sum = addTruncated(sum, at(i, j));
    }
    return sum;
}

int Matrix::columnSum(int j) const {
    int sum = 0;
    if (j < 0 || j >= columns_) {
        return 0;
    }
    for (int i = 0; i < rows_; ++i) {
        sum = addTruncated(sum, at(i, j));
    }
    return sum;
}

int Matrix::matrixSum() const {
    // Adds row sums that are already cut to integers, so two rows holding 0.6 each give 0. The
    // 64-bit total cannot overflow and is limited to int only at the end.
    std::int64_t total = 0;
    for (int i = 0; i < rows_; ++i) {
        total += rowSum(i);
    }
    return clampInt(total);
}

// Uses one running sum over all rows, so the cut and the limits apply across the whole matrix,
// unlike matrixSum, which starts afresh in each row.
int Matrix::nonDiagonalSum() const {
    int sum = 0;
    for (int i = 0; i < rows_; ++i) {
        for (int j = 0; j < columns_; ++j) {
            if (i != j) {
                sum = addTruncated(sum, at(i, j));
            }
        }
    }
    return sum;
}

int Matrix::scale() {
    if (Scaling == 0) {
        return 0;
    }
    // Divides column j by ScaleVector[j]; columns beyond the end of the vector stay as they are.
    // The cells change in place, so a second call divides again.
    for (int j = 0; j < columns_ && static_cast<std::size_t>(j) < ScaleVector.size(); ++j) {
        double factor = ScaleVector[static_cast<std::size_t>(j)];
        for (int i = 0; i < rows_; ++i) {
            rowTable_[static_cast<std::size_t>(i)][j] /= factor;
        }
    }
    return 0;
}

double Matrix::rowMultiply(const float* v, int row) const {
    if (row < 0 || row >= rows_) {
        std::cout << "ERROR: in rowMultiply, row (" << row << ") not in bounds (1," << rows_
                  << ")\n";
        std::cout.flush();
        return 0.0;
    }
    double sum = 0.0;
    // v must hold at least columns_ numbers; its length is not known here.
    for (int j = 0; j < columns_; ++j) {
        sum += at(row, j) * static_cast<double>(v[j]);
    }
    return sum;
}

Matrix* Matrix::Copy() const {
    // nothrow covers the Matrix object alone; allocate checks its cells. The caller owns the copy.
    auto* c = new (std::nothrow) Matrix(rows_, columns_);
    if (c == nullptr) {
        ReportMemoryError();
    }
    for (int i = 0; i < rows_; ++i) {
        for (int j = 0; j < columns_; ++j) {
            c->rowTable_[static_cast<std::size_t>(i)][j] = at(i, j);
        }
    }
    return c;
}

// Gives a new matrix that the caller deletes, or null when an operand is null or the sizes do not
// fit. A 2 by 3 times a 3 by 4 matrix gives 2 by 4.
Matrix* Matrix::Multiply(Matrix* a, Matrix* b) {
    if (a == nullptr || b == nullptr) {
        return nullptr;
    }
    if (a->columns_ != b->rows_) {
        std::cout << "Error: cols of multiplicand (" << a->columns_ << ") != rows of multiplier ("
                  << b->rows_ << ")";
        std::cout.flush();
        return nullptr;
    }
    auto* c = new (std::nothrow) Matrix(a->rows_, b->columns_);
    if (c == nullptr) {
        ReportMemoryError();
    }
    for (int i = 0; i < a->rows_; ++i) {
        for (int j = 0; j < b->columns_; ++j) {
            double s = 0.0;
            for (int k = 0; k < a->columns_; ++k) {
                // Summed in double throughout, without the integer cut of the sum methods.
                s += a->at(i, k) * b->at(k, j);
            }
            c->rowTable_[static_cast<std::size_t>(i)][j] = s;
        }
    }
    return c;
}

void Matrix::print(const char* label) const {
    std::cout << "matrix " << (label != nullptr ? label : "") << " size - " << rows_ << " rows, "
              << columns_ << " columns\n";
    std::cout << "    values:\n";
    for (int i = 0; i < rows_; ++i) {
        // Rows are numbered from 1 in the printout, while val and operator[] count from 0.
        std::cout << "        row " << i + 1 << " ";
        for (int j = 0; j < columns_; ++j) {
            std::cout << " " << fixed6(at(i, j));
        }
        std::cout << "\n";
    }
    std::cout.flush();
}

double& Vector::val(int i) {
    // Valid indexes are 0 to count_ - 1; others end in the same error report as for a matrix.
    if (i < 0 || i >= count_) {
        Matrix::ReportMatrixError();
    }
    return first_[i];
}

} // namespace zyr::tree
