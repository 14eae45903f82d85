// ZYRVantraBaseCursor: what the database input cursors share whatever the
// server's edition: reading the database section of a parameter file,
// making the fields of the columns, the shortcuts through which a row is
// moved into the fields, and the input size.
#ifndef ZYR_KERNEL_DB_ZYRVANTRABASECURSOR_H
#define ZYR_KERNEL_DB_ZYRVANTRABASECURSOR_H

#include "kernel/db/ZYRVantraTableDescr.h"
#include "kernel/input/ZYRDataSourceInput.h"

#include <istream>

class ZYRNumericField;
class ZYRCategoricalField;

class ZYRVantraBaseCursor : public ZYRDataSourceInput {
public:
    ZYRVantraBaseCursor();
    ~ZYRVantraBaseCursor() override;

    long getInputType() const override { return 3; }
    long getBaseTableType() const override { return 2; }
    short open() override;
    virtual short open(int) { return open(); }
    long getInputSize() override;
    virtual int setInputSize() = 0;

    // Section readers: 0, or -2 (or the failing code) after a message.
    short readTable(std::istream& par, ZYRVantraTableDescr* table);
    short readColumnDescr(std::istream& par, ZYRVantraTableDescr* table);
    short readWhereClause(std::istream& par, char** where, char** order);
    // n lines joined, each followed by one blank; 1, or 0 for an empty line
    // or a failed stream.
    static int readLines(std::istream& par, char** out, long n);

    int setFieldDescription(ZYRVantraColumnDescr* column);
    int setFieldDescription(short& rc, std::istream& par, ZYRVantraColumnDescr* column,
                            ZYR_Cardinality cardinality);
    void initFieldsShortcuts();

    long getRecordsFetched() const { return ivRecordsFetched; }
    long getRecordsSkipped() const { return ivRecordsSkipped; }

protected:
    long ivInputSize = -1;
    long ivRecordsFetched = 0;
    long ivRecordsSkipped = 0;
    ZYRNumericField** pivNumShortcuts = nullptr;
    long ivNumShortcutCount = 0;
    ZYRCategoricalField** pivCatShortcuts = nullptr;
    long ivCatShortcutCount = 0;
};

#endif
