// The layer's own fetch for character columns bound to numeric C types:
// the driver fills column-wise buffers of the layer, the layer moves each
// row into the caller's row-wise or column-wise layout and converts the
// numeric ones strictly.
#include "platform/vantra/cli/ZYRVantraStrictFetch.h"

#include "platform/vantra/cli/ZYRVantraNumberText.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Fetches rows for callers who read character columns into numeric C variables. The setters only
// record the caller's bindings and layout and mark the plan as stale; the next fetch runs plan,
// which asks the driver for column types and decides whose buffers the driver fills. With no such
// column, fetch goes straight to the driver. Otherwise the driver writes into the shadow buffers,
// moveRow copies or converts one row at a time, and fetch turns the worst conversion result into a
// return code and state. The buffers are sized from the recorded settings, so a change to those
// must clear planned_.
bool isCharacterType(SQLSMALLINT sqlType) {
    switch (sqlType) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
        return true;
    default:
        return false;
    }
}

// Bytes of one caller value: the type's size, or the caller's buffer length.
SQLLEN valueSize(SQLSMALLINT type, SQLLEN size) {
    const std::size_t fixed = zyrVantraCTypeSize(type);
    return fixed != 0 ? static_cast<SQLLEN>(fixed) : std::max<SQLLEN>(size, 1);
}

// Ordered from harmless to worst: moveRow takes the maximum over the columns, and fetch treats
// everything from TooLarge up as a failed row.
enum Severity { Clean = 0, Cut = 1, TooLarge = 2, NotNumber = 3 };

} // namespace

void ZYRVantraStrictFetch::bind(SQLUSMALLINT column, SQLSMALLINT type, SQLPOINTER value,
                                SQLLEN size, SQLLEN* indicator) {
    // Only a call with neither value nor indicator removes the binding; one with just an indicator
    // is kept, and its lengths are still delivered.
    if (value == nullptr && indicator == nullptr)
        bindings_.erase(column);
    else
        bindings_[column] = Binding{type, value, size, indicator};
    planned_ = false;
}

void ZYRVantraStrictFetch::unbindAll() {
    bindings_.clear();
    planned_ = false;
}

void ZYRVantraStrictFetch::setRowsetSize(SQLULEN rows) {
    // Zero becomes 1, so the buffers and status_ hold at least one row; the plain fetch writes
    // status_[0] unconditionally.
    rowsetSize_ = std::max<SQLULEN>(rows, 1);
    planned_ = false;
}

void ZYRVantraStrictFetch::setBindType(SQLULEN type) {
    bindType_ = type;
    planned_ = false;
}

bool ZYRVantraStrictFetch::plan(const ZYRVantraDriverManager& dm, SQLHSTMT stmt) {
    // Set before the work; fetch clears it again when plan fails, so that the next fetch tries
    // anew.
    planned_ = true;
    std::vector<Shadow> shadows;
    bool strict = false;
    for (const auto& [column, b] : bindings_) {
        Shadow s;
        s.column = column;
        s.caller = b;
        if (b.value != nullptr && zyrVantraIsNumericCType(b.type)) {
            SQLSMALLINT sqlType = 0, digits = 0, nullable = 0, nameLength = 0;
            SQLULEN columnSize = 0;
            SQLCHAR name[2] = {0};
            // Only the type matters, so a two-byte name buffer is enough: a cut name is success
            // with info, which SQL_SUCCEEDED accepts. A column that cannot be described is handled
            // as an ordinary one.
            const SQLRETURN rc = dm.describeCol(stmt, column, name, sizeof name, &nameLength,
                                                &sqlType, &columnSize, &digits, &nullable);
            if (SQL_SUCCEEDED(rc) && isCharacterType(sqlType)) {
                s.strict = true;
                strict = true;
                // One byte more than the text, for the terminator. A column size of 10 gives 33
                // bytes, one of 10000 is held to 4097.
                s.element = static_cast<SQLLEN>(std::clamp<SQLULEN>(columnSize, 32, 4096)) + 1;
            }
        }
        if (!s.strict)
            s.element = valueSize(b.type, b.size);
        shadows.push_back(std::move(s));
    }

    if (!strict) {
        shadows_.clear();
        shadowing_ = false;
        if (driverShadowed_) {
            // Give the driver the caller's own bindings back.
            driverShadowed_ = false;
            if (!SQL_SUCCEEDED(dm.setStmtOption(stmt, SQL_BIND_TYPE, bindType_)))
                return false;
            for (const auto& [column, b] : bindings_)
                if (!SQL_SUCCEEDED(dm.bindCol(stmt, column, b.type, b.value, b.size, b.indicator)))
                    return false;
        }
        return true;
    }

    shadows_ = std::move(shadows);
    shadowing_ = true;
    // Marked before the first driver call: should one of the calls below fail halfway, a later
    // plan without strict columns still knows that it has to restore the caller's bindings.
    driverShadowed_ = true;
    if (!SQL_SUCCEEDED(dm.setStmtOption(stmt, SQL_BIND_TYPE, SQL_BIND_BY_COLUMN)))
        return false;
    for (Shadow& s : shadows_) {
        // The driver keeps these addresses for later fetches, so the vectors must not be resized
        // until the next plan. A 33-byte element and 5 rows take 165 bytes.
        s.data.assign(static_cast<std::size_t>(s.element) * rowsetSize_, '\0');
        s.indicators.assign(rowsetSize_, 0);
        const SQLSMALLINT type = s.strict ? SQL_C_CHAR : s.caller.type;
        if (!SQL_SUCCEEDED(
                dm.bindCol(stmt, s.column, type, s.data.data(), s.element, s.indicators.data())))
            return false;
    }
    return true;
}

int ZYRVantraStrictFetch::moveRow(std::size_t r) {
    int worst = Clean;
    for (Shadow& s : shadows_) {
        const Binding& b = s.caller;
        const SQLLEN callerSize = valueSize(b.type, b.size);
        // Row-wise, bindType_ is the length of the caller's row structure, and both value and
        // indicator advance by it; column-wise, each advances by its own element size.
        const std::size_t stride =
            bindType_ != SQL_BIND_BY_COLUMN ? bindType_ : static_cast<std::size_t>(callerSize);
        char* value = b.value != nullptr ? static_cast<char*>(b.value) + r * stride : nullptr;
        SQLLEN* indicator = nullptr;
        if (b.indicator != nullptr)
            indicator = bindType_ != SQL_BIND_BY_COLUMN
                            ? reinterpret_cast<SQLLEN*>(reinterpret_cast<char*>(b.indicator) +
                                                        r * bindType_)
                            : b.indicator + r;
        const SQLLEN got = s.indicators[r];
        const char* data = s.data.data() + r * static_cast<std::size_t>(s.element);
        if (indicator != nullptr)
            *indicator = got;
        // For a NULL only the indicator is written; the caller's value stays as it was.
        if (got == SQL_NULL_DATA || value == nullptr)
            continue;
        if (!s.strict) {
            std::memcpy(value, data, static_cast<std::size_t>(std::min(callerSize, s.element)));
            continue;
        }
        // Text cut at the layer's buffer cannot be read as a whole literal.
        const std::size_t length = got == SQL_NO_TOTAL || got >= s.element
                                       ? static_cast<std::size_t>(s.element)
                                       : static_cast<std::size_t>(got);
        const ZYRVantraConversion c =
            length >= static_cast<std::size_t>(s.element)
                ? ZYRVantraConversion::NotANumber
                : zyrVantraTextToNumber(std::string_view(data, length), b.type, value);
        // The driver reported the length of the text; the caller bound a number and gets that
        // number's size instead.
        if (indicator != nullptr)
            *indicator = static_cast<SQLLEN>(zyrVantraCTypeSize(b.type));
        const int severity = c == ZYRVantraConversion::Ok           ? Clean
                             : c == ZYRVantraConversion::Fraction   ? Cut
                             : c == ZYRVantraConversion::OutOfRange ? TooLarge
                                                                    : NotNumber;
        worst = std::max(worst, severity);
    }
    return worst;
}

ZYRVantraStrictFetch::Outcome ZYRVantraStrictFetch::fetch(const ZYRVantraDriverManager& dm,
                                                          SQLHSTMT stmt, bool extended,
                                                          SQLUSMALLINT orientation, SQLLEN offset,
                                                          SQLULEN* rows, SQLUSMALLINT* status) {
    Outcome out;
    if (!planned_ && !plan(dm, stmt)) {
        planned_ = false;
        out.rc = SQL_ERROR;
        return out;
    }
    if (!shadowing_) {
        out.rc =
            extended ? dm.extendedFetch(stmt, orientation, offset, rows, status) : dm.fetch(stmt);
        return out;
    }

    SQLULEN fetched = 0;
    status_.assign(rowsetSize_, SQL_ROW_NOROW);
    if (extended) {
        out.rc = dm.extendedFetch(stmt, orientation, offset, &fetched, status_.data());
    } else {
        out.rc = dm.fetch(stmt);
        fetched = SQL_SUCCEEDED(out.rc) ? 1 : 0;
        status_[0] = SQL_ROW_SUCCESS;
    }
    int worst = Clean;
    if (SQL_SUCCEEDED(out.rc)) {
        for (std::size_t r = 0; r < fetched && r < rowsetSize_; ++r) {
            if (status_[r] == SQL_ROW_ERROR || status_[r] == SQL_ROW_NOROW ||
                status_[r] == SQL_ROW_DELETED)
                continue;
            const int row = moveRow(r);
            // A cut fraction is still delivered as a good row; only a value that is out of range
            // or not a number marks the row as an error.
            if (row >= TooLarge)
                status_[r] = SQL_ROW_ERROR;
            worst = std::max(worst, row);
        }
    }
    if (rows != nullptr)
        *rows = fetched;
    if (status != nullptr && extended)
        std::copy(status_.begin(), status_.end(), status);
    if (worst == NotNumber) {
        out.rc = SQL_ERROR;
        out.state = "22005";
        out.message = "Error in assignment: a fetched value is not a number";
    } else if (worst == TooLarge) {
        out.rc = SQL_ERROR;
        out.state = "22003";
        out.message = "Numeric value out of range";
    } else if (worst == Cut && out.rc == SQL_SUCCESS) {
        // Only a plain success is replaced, so that a warning of the driver keeps its own
        // diagnostics.
        out.rc = SQL_SUCCESS_WITH_INFO;
        out.state = "01S07";
        out.message = "Fractional truncation";
    }
    return out;
}
