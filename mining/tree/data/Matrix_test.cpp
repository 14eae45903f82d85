// Cost matrices: integer sums, products, printing and checked access.
#include "mining/tree/data/Matrix.h"
#include "mining/tree/program/TreeRun.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace zyr::tree;

namespace {

// Checks Matrix and Vector on small matrices whose results can be worked out by hand. filled
// builds a rows x columns matrix holding one value throughout; most expected numbers follow from
// that value and the shape. Messages on standard output are captured and compared whole, so their
// wording and line ends count. The tests of products, scaling and row views also follow what a
// write to one object does, or does not do, to another.
std::unique_ptr<Matrix> filled(int rows, int columns, double v) {
    auto m = std::make_unique<Matrix>(rows, columns);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            m->val(i, j) = v;
        }
    }
    return m;
}

} // namespace

TEST(Matrix, IntegerSumsTruncateEveryStep) {
    Matrix cost(3, 3);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(cost.val(i, j), 0.0);
            // Zeros on the diagonal and ones elsewhere, so both sums come to 6.
            cost.val(i, j) = i == j ? 0.0 : 1.0;
        }
    }
    EXPECT_EQ(cost.nonDiagonalSum(), 6);
    EXPECT_EQ(cost.matrixSum(), 6);
    // 0 + 0.5 truncates to 0 at each of the three steps, so the result is 0 and not 1.
    EXPECT_EQ(filled(1, 3, 0.5)->rowSum(0), 0);
    auto m = filled(2, 2, 1.5);
    // 0 + 1.5 becomes 1, then 1 + 1.5 = 2.5 becomes 2.
    EXPECT_EQ(m->rowSum(0), 2);
    EXPECT_EQ(m->rowSum(1), 2);
    EXPECT_EQ(m->columnSum(1), 2);
    // The running sum goes 1, 2, 3, 4, where the untruncated total would be 6.
    EXPECT_EQ(m->matrixSum(), 4);
    EXPECT_EQ(Matrix(0, 4).matrixSum(), 0);
    // Running sums beyond 32 bits stop at the limit.
    EXPECT_EQ(filled(1, 3, 2e9)->rowSum(0), 2147483647);
    // The smallest int is written as a difference because 2147483648 itself does not fit an int.
    EXPECT_EQ(filled(1, 3, -2e9)->rowSum(0), -2147483647 - 1);
    EXPECT_EQ(filled(3, 1, 2e9)->matrixSum(), 2147483647);
}

TEST(Matrix, Products) {
    double row[] = {1.0, 2.0, 3.0};
    // Both row pointers lead to the same array, so a has two equal rows 1 2 3.
    double* rows[] = {row, row};
    Matrix a(2, 3, rows);
    auto b = filled(3, 4, 2.0);
    std::unique_ptr<Matrix> c(Matrix::Multiply(&a, b.get()));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->rows(), 2);
    EXPECT_EQ(c->columns(), 4);
    // 1*2 + 2*2 + 3*2 = 12, read at the last row and column.
    EXPECT_EQ(c->val(1, 3), 12.0);

    testing::internal::CaptureStdout();
    // A 2 x 3 matrix cannot be multiplied by itself: the product is null and the message has no
    // line end.
    EXPECT_EQ(Matrix::Multiply(&a, &a), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error: cols of multiplicand (3) != rows of multiplier (2)");

    float v[] = {1.0f, 0.5f, 2.0f};
    // 1*1 + 2*0.5 + 3*2 = 8.
    EXPECT_EQ(a.rowMultiply(v, 1), 8.0);
    // One past the last row and one before the first: unlike val, rowMultiply reports the row and
    // returns 0.0, and the run goes on.
    for (int bad : {2, -1}) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(a.rowMultiply(v, bad), 0.0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "ERROR: in rowMultiply, row (" + std::to_string(bad) + ") not in bounds (1,2)\n");
    }

    std::unique_ptr<Matrix> copy(a.Copy());
    a.val(0, 0) = 9.0;
    // The copy has its own elements, so the write to a leaves it at 1.0.
    EXPECT_EQ(copy->val(0, 0), 1.0);
    EXPECT_EQ(copy->val(1, 2), 3.0);
}

TEST(Matrix, PrintAndRowView) {
    double values[] = {1.0, 2.5, -3.0, 0.125};
    Matrix m(4, values);
    EXPECT_EQ(m.rows(), 1);
    EXPECT_EQ(m.columns(), 4);
    testing::internal::CaptureStdout();
    m.print("costs");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "matrix costs size - 1 rows, 4 columns\n"
              "    values:\n"
              "        row 1  1.000000 2.500000 -3.000000 0.125000\n");
    testing::internal::CaptureStdout();
    Matrix(0, 2).print("none");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "matrix none size - 0 rows, 2 columns\n    values:\n");

    // The view refers to the entry of the row table, so m must outlive it, and a write through it
    // shows in m.
    Vector row(4, *m.data(0));
    EXPECT_EQ(row[1], 2.5);
    row.val(3) = 7.0;
    EXPECT_EQ(m.val(0, 3), 7.0);
    EXPECT_EQ(m[0][3], 7.0);
}

TEST(Matrix, ScaleDividesColumnsThatHaveAFactor) {
    auto m = filled(2, 3, 6.0);
    EXPECT_EQ(m->scale(), 0);
    EXPECT_EQ(m->val(1, 1), 6.0) << "scaling is off";
    // Scaling and ScaleVector belong to the whole program; they are put back below so that other
    // tests find scaling off.
    Scaling = 1;
    ScaleVector = {2.0, 3.0};
    EXPECT_EQ(m->scale(), 0);
    Scaling = 0;
    ScaleVector.clear();
    // 6 / 2 = 3 in column 0 and 6 / 3 = 2 in column 1; column 2 is beyond the two factors.
    EXPECT_EQ(m->val(1, 0), 3.0);
    EXPECT_EQ(m->val(0, 1), 2.0);
    EXPECT_EQ(m->val(1, 2), 6.0) << "a column without a factor stays";
}

TEST(MatrixDeathTest, AccessOutsideEndsTheRun) {
    // The threadsafe style runs the test program anew for each death test instead of only forking
    // it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Matrix m(3, 3);
    double* first = nullptr;
    Vector empty(0, first);
    EXPECT_EXIT(m.val(3, 0), testing::ExitedWithCode(254), "8507");
    EXPECT_EXIT(m.val(0, -1), testing::ExitedWithCode(254), "8507");
    EXPECT_EXIT(m[3], testing::ExitedWithCode(254), "8507");
    // With a count of 0 even index 0 is outside, so the run ends with the report, not with a read
    // through the null pointer.
    EXPECT_EXIT(empty.val(0), testing::ExitedWithCode(254), "8507");
}
