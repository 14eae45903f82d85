// ZYRVantraOutBaseCursor: what the database output cursors share whatever
// the server's edition: the table part of the output's database section,
// the columns made from the output fields, the creation (or preparation)
// of the result table on task 0 with the agreement of every task, and the
// output-parameter file that describes the table as a data source.
#ifndef ZYR_KERNEL_DB_ZYRVANTRAOUTBASECURSOR_H
#define ZYR_KERNEL_DB_ZYRVANTRAOUTBASECURSOR_H

#include "kernel/db/ZYRVantraTableDescr.h"
#include "kernel/input/ZYROutputCursor.h"

#include <iosfwd>

class ZYRDataSourceInput;

class ZYRVantraOutBaseCursor : public ZYROutputCursor {
public:
    ZYRVantraOutBaseCursor(const char* name, const char* outParFile)
        : ZYROutputCursor(name, outParFile) {}

    // The run's data-source input (not owned); the parameter reader sets
    // it after construction.
    void setInput(ZYRDataSourceInput* input) { pivInput = input; }
    ZYRDataSourceInput* getInput() const { return pivInput; }

    // Schema, table, table space, mainframe database and append flag of
    // the section; 0, or -2 after a message.
    short readTable(std::istream& par, ZYRVantraTableDescr* table);
    // One column per output field; 1, or 0 after message 2307.
    int fieldsToColumns(ZYRVantraTableDescr* table);
    // The columns, then the table on task 0; every task learns the
    // outcome. 1, or 0.
    int initResultTable(ZYRVantraTableDescr* table);
    // The output-parameter file (mode 0600: its section holds the encoded
    // password); 1, or 0 after message 2005 or a refused name.
    int writeOutParFile(const char* dbname, ZYRVantraTableDescr* table);
    int writeOutParFile2(std::ostream& out, const char* dbname, ZYRVantraTableDescr* table);

    // The input's table description when the input is a database table,
    // else null.
    ZYRVantraTableDescr* inputTable() const;

protected:
    ZYRDataSourceInput* pivInput = nullptr;
};

#endif
