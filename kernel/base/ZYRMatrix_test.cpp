// Matrices: bounds and symmetry of element access, the text form and its
// reading, and refused dimensions from a file.
#include "kernel/base/ZYRMatrix.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

// Exercises the double and char* instances of both index bases, with fresh matrices in each test
// so that no test depends on another. Refused operations are checked by their return code and by
// the state left behind: an empty matrix, or the initial value on a read. The text-form tests pass
// a matrix through a string stream with save and load, and compare the exact bytes, the elements,
// or both.
TEST(ZYRMatrix, BoundsFollowTheIndexBase) {
    long rc = -1;
    ZYRMatrix0<double> m0(rc, 3, 3, -1.0, 0);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(m0.getValue(3, 0), -1.0);
    EXPECT_EQ(m0.setValue(3, 0, 7.0), 1032);
    EXPECT_EQ(m0.setValue(0, 3, 7.0), 1033);
    EXPECT_EQ(m0.setValue(-1, 9, 7.0), 1032); // the row is tested first
    EXPECT_EQ(m0.setValue(2, 2, 7.0), 0);
    EXPECT_EQ(m0.getValue(2, 2), 7.0);

    ZYRMatrix<double> m1(rc, 3, 3, -1.0, 0);
    ASSERT_EQ(rc, 0);
    // With base 1, row 0 lies outside, so the read answers the initial value instead of an
    // element; setValue refuses the same pair below.
    EXPECT_EQ(m1.getValue(0, 1), -1.0);
    EXPECT_EQ(m1.setValue(3, 3, 4.0), 0);
    EXPECT_EQ(m1.getValue(3, 3), 4.0);
    EXPECT_EQ(m1.setValue(0, 1, 4.0), 1032);
}

TEST(ZYRMatrix, SymmetricWritesBothHalves) {
    long rc = -1;
    ZYRMatrix<double> m(rc, 3, 3, 0.0, 1);
    ASSERT_EQ(rc, 0);
    // One call fills two cells: in a 3 x 3 matrix with base 1, (1,2) is offset 0*3+1 = 1 and its
    // mirror (2,1) is 1*3+0 = 3.
    EXPECT_EQ(m.setValue(1, 2, 5.0), 0);
    EXPECT_EQ(m.getValue(2, 1), 5.0);
    EXPECT_EQ(m.isSymmetrical(), 1);
}

TEST(ZYRMatrix, RefusedDimensionsLeaveAnEmptyMatrix) {
    struct Case {
        long rows, columns;
        int symmetric;
        long rc;
    } cases[] = {{0, 3, 0, 1030}, {-2, 3, 0, 1030}, {3, 0, 0, 1031}, {2, 3, 1, 1034}};
    for (const Case& c : cases) {
        long rc = 0;
        ZYRMatrix0<double> m(rc, c.rows, c.columns, 0.0, c.symmetric);
        EXPECT_EQ(rc, c.rc) << c.rows << " x " << c.columns;
        EXPECT_EQ(m.getNbRows(), 0);
        EXPECT_EQ(m.getNbColumns(), 0);
        // The array pointer is still null here; the bounds test sends the read to the initial
        // value before any element is touched.
        EXPECT_EQ(m.getValue(0, 0), 0.0);
    }
}

TEST(ZYRMatrix, DoubleTextFormRoundTrips) {
    long rc = -1;
    ZYRMatrix<double> m(rc, 2, 2, 0.0, 0);
    m.setValue(1, 1, 1.0);
    m.setValue(1, 2, 2.0);
    m.setValue(2, 1, 3.0);
    m.setValue(2, 2, 4.0);
    std::ostringstream os;
    m.save(os);
    EXPECT_EQ(os.str(), "2 2 0\n1 2 3 4\n");

    std::istringstream is(os.str() + "next");
    // The text form carries no index base: what was written as (1,1) from base 1 is read back as
    // (0,0) here.
    ZYRMatrix0<double> back;
    EXPECT_EQ(back.load(is), 0);
    EXPECT_EQ(back.getBase(), 0);
    EXPECT_EQ(back.getValue(0, 0), 1.0);
    EXPECT_EQ(back.getValue(0, 1), 2.0);
    EXPECT_EQ(back.getValue(1, 0), 3.0);
    EXPECT_EQ(back.getValue(1, 1), 4.0);
    std::string rest;
    is >> rest;
    EXPECT_EQ(rest, "next"); // the line end after the elements was consumed
}

TEST(ZYRMatrix, RealsReadBackExactly) {
    long rc = -1;
    ZYRMatrix0<double> m(rc, 1, 3, 0.0, 0);
    m.setValue(0, 0, 0.1);
    m.setValue(0, 1, 1.0 / 3.0);
    m.setValue(0, 2, -2.5e-300);
    std::stringstream s;
    m.save(s);
    ZYRMatrix0<double> back;
    ASSERT_EQ(back.load(s), 0);
    for (long c = 0; c < 3; ++c) {
        // Exact equality is intended: save writes digits that lead back to the same double, so no
        // tolerance is needed.
        EXPECT_EQ(back.getValue(0, c), m.getValue(0, c));
    }
}

TEST(ZYRMatrix, StringTextFormKeepsEmptyAndBlankElements) {
    long rc = -1;
    ZYRMatrix0<char*> m(rc, 2, 2, nullptr, 0);
    // The matrix keeps only the pointers, so these arrays must outlive every use of m.
    char a[] = "alpha";
    char b[] = "";
    char c[] = "  two words ";
    char d[] = "z";
    m.setValue(0, 0, a);
    m.setValue(0, 1, b);
    m.setValue(1, 0, c);
    m.setValue(1, 1, d);
    std::stringstream s;
    m.save(s);
    EXPECT_EQ(s.str(), "2 2 0\nalpha\n\n  two words \nz\n");

    ZYRMatrix0<char*> back;
    ASSERT_EQ(back.load(s), 0);
    const char* expected[] = {"alpha", "", "  two words ", "z"};
    for (long k = 0; k < 4; ++k) {
        // k / 2 and k % 2 turn 0..3 into (0,0), (0,1), (1,0), (1,1), the row order of the text
        // form.
        char* text = back.getValue(k / 2, k % 2);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, expected[k]);
        EXPECT_NE(text, m.getValue(k / 2, k % 2)); // new texts
        delete[] text;
    }
}

TEST(ZYRMatrix, CopiesAreDeep) {
    long rc = -1;
    ZYRMatrix<double> m(rc, 2, 2, 9.0, 1);
    m.setValue(1, 2, 3.0);
    ZYRMatrix<double> copy(m);
    ZYRMatrix<double> assigned;
    assigned = m;
    // Written after both copies were made; a shared element array would show 4.0 in them.
    m.setValue(1, 2, 4.0);
    EXPECT_EQ(copy.getValue(2, 1), 3.0);
    EXPECT_EQ(assigned.getValue(1, 2), 3.0);
    EXPECT_EQ(assigned.isSymmetrical(), 1);
    EXPECT_EQ(assigned.getValue(5, 5), 9.0);
}

TEST(ZYRMatrix, EmptyMatrixReadsBackEmpty) {
    ZYRMatrix<double> empty;
    std::stringstream s;
    empty.save(s);
    EXPECT_EQ(s.str(), "0 0 0\n\n");
    ZYRMatrix<double> back;
    EXPECT_EQ(back.load(s), 0);
    EXPECT_EQ(back.getNbRows(), 0);
    EXPECT_EQ(back.getNbColumns(), 0);
}

TEST(ZYRMatrix, BadDimensionsInTheTextAreRefused) {
    struct Case {
        const char* text;
        long rc;
    } cases[] = {{"-1 5 0\n", 1030},
                 {"3 -2 0\n", 1031},
                 {"2 3 1\n1 2 3 4 5 6\n", 1034},
                 {"2000000000 2000000000 0\n", 1003},
                 {"9223372036854775807 2 0\n", 1003}};
    // The last two texts are refused before any allocation. With 64-bit sizes the limit is about
    // 2.3e18 doubles; divided by 2000000000 columns it allows about 1.15e9 rows, fewer than the
    // 2e9 asked for.
    for (const Case& c : cases) {
        std::istringstream is(c.text);
        long rc = 0;
        ZYRMatrix0<double> m(rc, is);
        EXPECT_EQ(rc, c.rc) << c.text;
        EXPECT_EQ(m.getNbRows(), 0);
        EXPECT_EQ(m.getNbColumns(), 0);
    }
}

TEST(ZYRMatrix, Listings) {
    long rc = -1;
    ZYRMatrix<double> m(rc, 1, 2, 0.5, 0);
    std::ostringstream os;
    // The operator uses the stream's own number format (0.5), while show_self below prints four
    // decimals (0.5000).
    os << m;
    EXPECT_EQ(os.str(), "number of rows:    1\nnumber of columns: 2\nsymmetrical:       0\n"
                        "0.5  0.5  \n");

    testing::internal::CaptureStdout();
    m.show_self();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nA matrix of order 1 x 2 :\n\n0.5000\t0.5000\t\n");
}
