// ZYRStatTable: the column-oriented labelled table that statistics results
// carry for their per-record figures (the model fitting of a regression,
// the fitted curve of a curve fit).
//
// Each column has a heading, a kind (decimal or string) and its values. The
// number of columns is the number of headings; the number of rows is the
// length of the column declared at the highest index. A column that has a
// heading but was never declared reads as an empty decimal column.
#ifndef ZYR_STATS_RESULT_ZYRSTATTABLE_H
#define ZYR_STATS_RESULT_ZYRSTATTABLE_H

#include "kernel/base/ZYRArray.h"

#include <memory>
#include <string>
#include <vector>

class ZYRStatTable {
public:
    ZYRStatTable();
    // A deep copy of what source holds; a null source gives an empty table.
    explicit ZYRStatTable(const ZYRStatTable* source);
    ZYRStatTable(const ZYRStatTable&) = delete;
    ZYRStatTable& operator=(const ZYRStatTable&) = delete;
    ~ZYRStatTable();

    // Discards everything and prepares room for n columns (0 columns until
    // headings are set).
    void setSize(long n);
    // Discards everything.
    void clear();

    void setColumnHeading(long c, const char* text);
    // Declare column c (again: its former values go).
    void setDecimalColumn(long c);
    void setStringColumn(long c);

    // Append to a declared column of the matching kind; ignored otherwise.
    void append(long c, double value);
    void append(long c, const char* text);

    // 0.0 for a string column, an undeclared one or a row beyond its length.
    double getDecimal(long row, long c) const;
    // Null for a decimal column; the empty text for a row beyond the
    // column's length. The text belongs to the table.
    const char* getString(long row, long c) const;

    int isDecimalColumn(long c) const;
    int isStringColumn(long c) const;
    // The empty text for an unset heading.
    const char* getColumnHeading(long c) const;

    long getNumberOfColumns() const;
    long getNumberOfRows() const;
    void getSize(long& rows, long& columns) const;

private:
    struct Column {
        std::unique_ptr<ZYRArray<double>> decimal;
        std::unique_ptr<ZYRArray<std::string>> text;
    };

    const Column* declared(long c) const;

    ZYRArray<std::string> ivHeadings;
    ZYRArray<int> ivKinds;
    std::vector<Column> ivColumns;
};

#endif
