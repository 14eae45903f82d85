// Matrix: the tree program's dense matrix of doubles, above all the
// misclassification costs (row = actual class, column = assigned class),
// and Vector, a bounds-checked view of a run of doubles. Element access is
// checked: an index outside reports 8507 and ends the run.
#ifndef ZYR_MINING_TREE_MATRIX_H
#define ZYR_MINING_TREE_MATRIX_H

#include <memory>

namespace zyr::tree {

class Matrix {
public:
    // Every element 0.0.
    Matrix(int rows, int columns);
    // 1 x n, row 0 holding the values.
    Matrix(int n, const double* values);
    Matrix(int rows, int columns, double** values);
    Matrix(const Matrix&) = delete;
    Matrix& operator=(const Matrix&) = delete;
    ~Matrix();

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    double& val(int i, int j);
    double val(int i, int j) const;
    double* operator[](int i);
    // The row-table entry of row i; not checked.
    double** data(int i) { return &rowTable_[static_cast<std::size_t>(i)]; }

    // Integer sums: every step adds the next element in double precision
    // and truncates the running sum back to an int (kept within 32 bits).
    int matrixSum() const;
    int nonDiagonalSum() const;
    int rowSum(int i) const;
    int columnSum(int j) const;
    // With scaling on, divides each column by its factor in ScaleVector (a
    // column without a factor stays). Always 0.
    int scale();
    double rowMultiply(const float* v, int row) const;
    Matrix* Copy() const;
    static Matrix* Multiply(Matrix* a, Matrix* b);
    // Writes the matrix to standard output.
    void print(const char* label) const;
    [[noreturn]] static void ReportMatrixError();

private:
    void allocate();
    double at(int i, int j) const {
        return data_[static_cast<std::size_t>(i) * static_cast<std::size_t>(columns_) +
                     static_cast<std::size_t>(j)];
    }

    int rows_;
    int columns_;
    std::unique_ptr<double*[]> rowTable_;
    std::unique_ptr<double[]> data_;
};

class Vector {
public:
    // Element i is the i-th double after the address that first holds at
    // the time of access.
    Vector(int count, double*& first) : count_(count), first_(first) {}

    double& val(int i);
    double& operator[](int i) { return val(i); }
    int count() const { return count_; }

private:
    int count_;
    double*& first_;
};

} // namespace zyr::tree

#endif
