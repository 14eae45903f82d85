// The labelled table: columns counted by headings, rows by the last
// declared column, and reads and appends that do not match a column's kind.
#include "stats/result/ZYRStatTable.h"

#include <gtest/gtest.h>
#include <string>

TEST(StatTable, ColumnsRowsAndKinds) {
    ZYRStatTable t;
    EXPECT_EQ(t.getNumberOfColumns(), 0);
    EXPECT_EQ(t.getNumberOfRows(), 0);
    t.setSize(3);
    t.setColumnHeading(0, "value");
    t.setColumnHeading(1, "label");
    t.setDecimalColumn(0);
    t.setStringColumn(1);
    t.setDecimalColumn(2); // declared, no heading
    t.append(0, 1.5);
    t.append(1, "a");
    t.append(1, "b");
    t.append(2, 1.0);
    t.append(2, 2.0);
    t.append(2, 3.0);
    EXPECT_EQ(t.getNumberOfColumns(), 2);
    EXPECT_EQ(t.getNumberOfRows(), 3) << "the last declared column counts, with or without heading";
    EXPECT_EQ(t.getDecimal(1, 1), 0.0) << "a decimal read of a string column";
    EXPECT_EQ(t.getString(0, 0), nullptr) << "a text read of a decimal column";
    EXPECT_STREQ(t.getString(5, 1), "") << "beyond the column's length";
    EXPECT_EQ(t.getDecimal(5, 0), 0.0);
    t.append(1, 7.0); // a double for a string column changes nothing
    EXPECT_STREQ(t.getString(2, 1), "");
    EXPECT_STREQ(t.getColumnHeading(9), "");
}

TEST(StatTable, UndeclaredColumnsAndCopies) {
    ZYRStatTable t;
    t.setSize(2);
    t.setColumnHeading(0, "x");
    t.setColumnHeading(1, "y");
    t.setStringColumn(1);
    t.append(1, "only");
    EXPECT_TRUE(t.isDecimalColumn(0)) << "a column whose kind was never set counts as decimal";
    t.append(0, 4.0); // ignored: the column was never declared
    EXPECT_EQ(t.getDecimal(0, 0), 0.0);
    EXPECT_EQ(t.getString(0, 0), nullptr);

    t.setStringColumn(1); // declared again: the former values go
    EXPECT_EQ(t.getNumberOfRows(), 0);
    t.append(1, "again");

    ZYRStatTable copy(&t);
    EXPECT_EQ(copy.getNumberOfColumns(), 2);
    EXPECT_STREQ(copy.getString(0, 1), "again");
    EXPECT_EQ(copy.getString(0, 0), nullptr);
    t.clear();
    EXPECT_EQ(t.getNumberOfColumns(), 0);
    EXPECT_STREQ(copy.getString(0, 1), "again") << "the copy is the copy's own";
    ZYRStatTable fromNull(nullptr);
    EXPECT_EQ(fromNull.getNumberOfColumns(), 0);
}
