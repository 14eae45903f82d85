// Tests of the triangular matrix: mirrored reads, refused writes above the
// diagonal, identity check, conversions and the printed form.
#include "mining/democlus/ZYRTriangularMatrix.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Exercises the triangular matrix through its public methods, with matrices built anew in each
// case so that no case depends on another. Elements are compared exactly, which works because
// values such as 0.25 and 0.125 have exact binary forms and are copied, not computed. The
// conversion case stops at ASSERT_NE on a null result, since its later lines dereference the
// pointer.
TEST(ZYRTriangularMatrix, ReadsMirrorAndWritesStayBelowTheDiagonal) {
    ZYRTriangularMatrix m(3);
    EXPECT_EQ(m.getElement(2, 1), 0.0); // a fresh matrix reads 0.0
    m.setElement(2, 1, 0.25);
    m.setElement(1, 2, 9.0); // above the diagonal: ignored
    EXPECT_EQ(m.getElement(2, 1), 0.25);
    EXPECT_EQ(m.getElement(1, 2), 0.25);
    struct {
        long i, j;
    } outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {-5, -5}};
    for (auto c : outside) {
        EXPECT_EQ(m.getElement(c.i, c.j), 0.0) << c.i << "," << c.j;
        // The writes of 7.0 must leave no trace; the loops below look for one in all nine places.
        m.setElement(c.i, c.j, 7.0);
    }
    for (long i = 0; i < 3; ++i) {
        for (long j = 0; j < 3; ++j) {
            // Within 0..2 the sum 3 occurs for (1, 2) and (2, 1) alone: the stored element and its
            // mirror.
            EXPECT_EQ(m.getElement(i, j), (i + j == 3) ? 0.25 : 0.0) << i << "," << j;
        }
    }
}

TEST(ZYRTriangularMatrix, IdentityCheck) {
    // With order 0 the loops meet no element that differs, so the answer is 1.
    EXPECT_EQ(ZYRTriangularMatrix(0).checkIfIdentityMatrix(), 1);
    ZYRTriangularMatrix m(3);
    EXPECT_EQ(m.checkIfIdentityMatrix(), 0);
    for (long k = 0; k < 3; ++k) {
        m.setElement(k, k, 1.0);
    }
    EXPECT_EQ(m.checkIfIdentityMatrix(), 1);
    m.setElement(2, 0, 0.5);
    EXPECT_EQ(m.checkIfIdentityMatrix(), 0);
}

TEST(ZYRTriangularMatrix, ConversionsKeepEveryElement) {
    ZYRTriangularMatrix m(3);
    m.setElement(0, 0, 1.0);
    m.setElement(1, 0, 0.5);
    m.setElement(2, 1, 0.125);
    m.setElement(2, 2, 3.0);
    std::unique_ptr<ZYRMatrix<double>> full = m.convertToFullMatrix();
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->getNbRows(), 3);
    // Numbering from 1 turns element (1, 0) into (2, 1), and its mirror into (1, 2).
    EXPECT_EQ(full->getValue(1, 2), 0.5);
    EXPECT_EQ(full->getValue(2, 1), 0.5);
    EXPECT_EQ(full->getValue(3, 2), 0.125);
    EXPECT_EQ(full->getValue(2, 3), 0.125);
    EXPECT_EQ(full->getValue(3, 3), 3.0);
    ZYRTriangularMatrix back(3);
    back.convertToTriangularMatrix(*full);
    for (long i = 0; i < 3; ++i) {
        for (long j = 0; j < 3; ++j) {
            EXPECT_EQ(back.getElement(i, j), m.getElement(i, j)) << i << "," << j;
        }
    }
    EXPECT_EQ(ZYRTriangularMatrix(0).convertToFullMatrix(), nullptr);
}

TEST(ZYRTriangularMatrix, PrintedForm) {
    ZYRTriangularMatrix m(2);
    m.setElement(0, 0, 1.0);
    m.setElement(1, 0, 0.5);
    m.setElement(1, 1, 1.0);
    testing::internal::CaptureStdout();
    m.print();
    m.show_self();
    std::string out = testing::internal::GetCapturedStdout();
    // The 0 at the top right stands where getElement(0, 1) would give 0.5.
    std::string one = "\nA matrix of size 2.\n\n1.0000\t    0\t\n0.5000\t1.0000\t\n";
    EXPECT_EQ(out, one + one);
}

} // namespace
