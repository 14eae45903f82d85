// Fetches of a statement whose caller binds a character column to a
// numeric C type.
//
// The layer keeps the caller's column bindings, rowset size and bind type.
// While no character column is bound to a numeric C type, the driver gets
// the caller's bindings as they are. Otherwise the driver fetches every
// bound column, column-wise, into buffers of the layer (the numeric ones as
// text), and the layer moves each row into the caller's layout, converting
// the text strictly (ZYRVantraNumberText.h). A row whose text does not
// convert gets SQL_ROW_ERROR in the row status, and the fetch answers
// SQL_ERROR with 22005 (not a number) or 22003 (out of range); the other
// rows of the set are there.
#pragma once

#include "platform/vantra/cli/ZYRVantraDriverManager.h"

#include <sql.h>
#include <sqlext.h>

#include <map>
#include <string>
#include <vector>

class ZYRVantraStrictFetch {
public:
    struct Outcome {
        SQLRETURN rc = SQL_SUCCESS;
        // Empty: the driver's diagnostics stand; else the layer's own.
        std::string state;
        std::string message;
    };

    // The caller's calls, recorded before they go to the driver.
    void bind(SQLUSMALLINT column, SQLSMALLINT type, SQLPOINTER value, SQLLEN size,
              SQLLEN* indicator);
    void unbindAll();
    void setRowsetSize(SQLULEN rows);
    void setBindType(SQLULEN type);
    // A new result (execution, close): the columns are looked at again.
    void resultChanged() { planned_ = false; }

    // SQLFetch (extended false) or SQLExtendedFetch on the driver's
    // statement.
    Outcome fetch(const ZYRVantraDriverManager& dm, SQLHSTMT stmt, bool extended,
                  SQLUSMALLINT orientation, SQLLEN offset, SQLULEN* rows, SQLUSMALLINT* status);

private:
    struct Binding {
        SQLSMALLINT type = SQL_C_CHAR;
        SQLPOINTER value = nullptr;
        SQLLEN size = 0;
        SQLLEN* indicator = nullptr;
    };
    struct Shadow {
        SQLUSMALLINT column = 0;
        Binding caller;
        bool strict = false; // a character column into a numeric C type
        SQLLEN element = 0;  // bytes of one value in data
        std::vector<char> data;
        std::vector<SQLLEN> indicators;
    };

    // Decides, for the current result, whether the layer fetches itself,
    // and binds the driver accordingly. False when the driver refused.
    bool plan(const ZYRVantraDriverManager& dm, SQLHSTMT stmt);
    // Moves row r of the layer's buffers into the caller's; the conversion
    // outcome of its worst column.
    int moveRow(std::size_t r);

    std::map<SQLUSMALLINT, Binding> bindings_;
    SQLULEN rowsetSize_ = 1;
    SQLULEN bindType_ = SQL_BIND_BY_COLUMN;
    bool planned_ = false;
    bool shadowing_ = false;      // the layer fetches into its own buffers
    bool driverShadowed_ = false; // the driver holds the layer's bindings now
    std::vector<Shadow> shadows_;
    std::vector<SQLUSMALLINT> status_;
};
