// ZYRStatTable: headings, column kinds and column values of a labelled table.
#include "stats/result/ZYRStatTable.h"

namespace {
// Builds a table from three structures indexed by column: headings, kinds (1 decimal, 0 text) and
// the value columns. A column accepts values only after setDecimalColumn or setStringColumn has
// created its storage; append then adds rows to that column alone. Headings and kinds exist apart
// from the storage, so a column can have a heading but no values.
const long NewColumnCapacity = 128;
}

ZYRStatTable::ZYRStatTable() : ivHeadings(std::string(), 2), ivKinds(1, 2) {}

ZYRStatTable::ZYRStatTable(const ZYRStatTable* source) : ZYRStatTable() {
    if (source == nullptr) {
        return;
    }
    ivHeadings = source->ivHeadings;
    ivKinds = source->ivKinds;
    ivColumns.resize(source->ivColumns.size());
    // The columns own their arrays through pointers, so each array is cloned and a column without
    // storage stays without it.
    for (std::size_t c = 0; c < source->ivColumns.size(); ++c) {
        const Column& from = source->ivColumns[c];
        if (from.decimal) {
            ivColumns[c].decimal = std::make_unique<ZYRArray<double>>(*from.decimal);
        }
        if (from.text) {
            ivColumns[c].text = std::make_unique<ZYRArray<std::string>>(*from.text);
        }
    }
}

ZYRStatTable::~ZYRStatTable() = default;

// Removes all values and declarations too; afterwards each column has to be declared again before
// append has any effect.
void ZYRStatTable::setSize(long n) {
    ivHeadings = ZYRArray<std::string>(std::string(), n);
    ivKinds = ZYRArray<int>(1, n);
    ivColumns.clear();
}

void ZYRStatTable::clear() {
    setSize(2);
}

void ZYRStatTable::setColumnHeading(long c, const char* text) {
    if (c < 0) {
        return;
    }
    ivHeadings.replaceAtPosition(c, text != nullptr ? std::string(text) : std::string());
}

void ZYRStatTable::setDecimalColumn(long c) {
    if (c < 0) {
        return;
    }
    // Declaring a column again empties it, even if its kind stays the same.
    ivKinds.replaceAtPosition(c, 1);
    if (static_cast<std::size_t>(c) >= ivColumns.size()) {
        // Columns may be declared in any order: declaring column 2 first makes three entries, of
        // which 0 and 1 have no storage yet.
        ivColumns.resize(static_cast<std::size_t>(c) + 1);
    }
    // At most one of the two arrays may exist, because readers decide the kind of storage by which
    // pointer is set.
    ivColumns[c].text.reset();
    ivColumns[c].decimal = std::make_unique<ZYRArray<double>>(0.0, NewColumnCapacity);
}

void ZYRStatTable::setStringColumn(long c) {
    if (c < 0) {
        return;
    }
    ivKinds.replaceAtPosition(c, 0);
    if (static_cast<std::size_t>(c) >= ivColumns.size()) {
        ivColumns.resize(static_cast<std::size_t>(c) + 1);
    }
    ivColumns[c].decimal.reset();
    ivColumns[c].text = std::make_unique<ZYRArray<std::string>>(std::string(), NewColumnCapacity);
}

const ZYRStatTable::Column* ZYRStatTable::declared(long c) const {
    if (c < 0 || static_cast<std::size_t>(c) >= ivColumns.size()) {
        return nullptr;
    }
    const Column& column = ivColumns[c];
    // Gaps left by the resize count as undeclared, just like an index out of range.
    return (column.decimal || column.text) ? &column : nullptr;
}

void ZYRStatTable::append(long c, double value) {
    const Column* column = declared(c);
    if (column != nullptr && column->decimal) {
        column->decimal->addAsLast(value);
    }
}

void ZYRStatTable::append(long c, const char* text) {
    const Column* column = declared(c);
    if (column != nullptr && column->text) {
        // A null text still adds an empty string, so the row count advances.
        column->text->addAsLast(text != nullptr ? std::string(text) : std::string());
    }
}

double ZYRStatTable::getDecimal(long row, long c) const {
    const Column* column = declared(c);
    if (column == nullptr || !column->decimal) {
        return 0.0;
    }
    return column->decimal->get(row);
}

const char* ZYRStatTable::getString(long row, long c) const {
    const Column* column = declared(c);
    if (column != nullptr && column->text) {
        return (*column->text)[row].c_str();
    }
    return nullptr;
}

int ZYRStatTable::isDecimalColumn(long c) const {
    // Looks at the kind and not at the storage, so an undeclared column with the default kind
    // counts as decimal.
    return ivKinds.get(c) != 0 ? 1 : 0;
}

int ZYRStatTable::isStringColumn(long c) const {
    return ivKinds.get(c) == 0 ? 1 : 0;
}

const char* ZYRStatTable::getColumnHeading(long c) const {
    return ivHeadings[c].c_str();
}

long ZYRStatTable::getNumberOfColumns() const {
    return ivHeadings.numberOfElements();
}

long ZYRStatTable::getNumberOfRows() const {
    // Searches from the back, so the last declared column decides: with 5 values in column 0 and 3
    // in column 1 the result is 3.
    for (std::size_t c = ivColumns.size(); c > 0; --c) {
        const Column& column = ivColumns[c - 1];
        if (column.decimal) {
            return column.decimal->numberOfElements();
        }
        if (column.text) {
            return column.text->numberOfElements();
        }
    }
    return 0;
}

void ZYRStatTable::getSize(long& rows, long& columns) const {
    rows = getNumberOfRows();
    columns = getNumberOfColumns();
}
