// The range test of the range discretization (see the header), and the
// choice of a range row's compare function by its flag.
#include "prep/ZYRPRangeTest.h"

#include "platform/vantra/embsql/ZYREmbSql.h"
#include "prep/ZYRPDiscretizationUsingRanges.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Copies the bytes instead of casting the pointer, so a host buffer needs no particular alignment;
// it must hold at least sizeof(T) bytes.
template <class T> T read(const void* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

enum class Family { None, Decimal, Double, Real, Integer, Smallint, Bigint };

// Types outside the numeric families, such as ZYRP_CHARACTER, give None, which zyrpAlignRangeTypes
// turns into a refusal.
Family family(ZYRP_SQL_DATA_TYPE t) {
    switch (t) {
    case ZYRP_DECIMAL:
    case ZYRP_NUMERIC:
        return Family::Decimal;
    case ZYRP_DOUBLE:
    case ZYRP_FLOAT:
        return Family::Double;
    case ZYRP_REAL:
        return Family::Real;
    case ZYRP_INTEGER:
        return Family::Integer;
    case ZYRP_SMALLINT:
        return Family::Smallint;
    case ZYRP_BIGINT:
        return Family::Bigint;
    default:
        return Family::None;
    }
}

bool floating(Family f) {
    return f == Family::Double || f == Family::Real;
}

} // namespace

int isGreaterThanLong(const void* boundary, const void* value) {
    return read<int32_t>(boundary) > read<int32_t>(value) ? 1 : 0;
}
int isGreaterThanOrEqualToLong(const void* boundary, const void* value) {
    return read<int32_t>(boundary) >= read<int32_t>(value) ? 1 : 0;
}
int isGreaterThanLongLong(const void* boundary, const void* value) {
    return read<int64_t>(boundary) > read<int64_t>(value) ? 1 : 0;
}
int isGreaterThanOrEqualToLongLong(const void* boundary, const void* value) {
    return read<int64_t>(boundary) >= read<int64_t>(value) ? 1 : 0;
}
// The built-in comparisons are false for a NaN on either side.
int isGreaterThanFloat(const void* boundary, const void* value) {
    return read<double>(boundary) > read<double>(value) ? 1 : 0;
}
int isGreaterThanOrEqualToFloat(const void* boundary, const void* value) {
    return read<double>(boundary) >= read<double>(value) ? 1 : 0;
}

// The boundary is checked first, so a pair of two unsupported types gives ZYRP_BOUNDARY_TYPE. In
// that case out keeps what it held; when the input is refused, out has already been reset. Both
// sides must reach the same host form, so a side is wrapped unless its family already has that
// form.
ZYRPAlignResult zyrpAlignRangeTypes(ZYRP_SQL_DATA_TYPE boundary, ZYRP_SQL_DATA_TYPE input,
                                    ZYRPRangeAlignment& out) {
    const Family b = family(boundary);
    const Family i = family(input);
    if (b == Family::None) {
        return ZYRP_BOUNDARY_TYPE;
    }
    const char* f = "FLOAT";
    out = ZYRPRangeAlignment{};
    out.kind = ZYR_COMPARE_FLOAT;
    // A decimal or floating boundary makes this a comparison of doubles for every numeric input:
    // DECIMAL against BIGINT selects both sides through FLOAT.
    if (b == Family::Decimal || floating(b)) {
        if (i == Family::None) {
            return ZYRP_INPUT_TYPE;
        }
        out.boundaryWrap = b == Family::Double ? "" : f;
        out.inputWrap = i == Family::Double ? "" : f;
        return ZYRP_ALIGNED;
    }
    // An integer boundary.
    if (i == Family::None) {
        return ZYRP_INPUT_TYPE;
    }
    // The boundary is of an integer type here and needs the wrap in every case, while a DOUBLE
    // input stays bare.
    if (i == Family::Decimal || floating(i)) {
        out.boundaryWrap = f;
        out.inputWrap = i == Family::Double ? "" : f;
        return ZYRP_ALIGNED;
    }
    // One 64-bit side widens the other: INTEGER against BIGINT wraps the boundary in BIGINT and
    // leaves the input as it is.
    if (b == Family::Bigint || i == Family::Bigint) {
        out.kind = ZYR_COMPARE_LONGLONG;
        out.boundaryWrap = b == Family::Bigint ? "" : "BIGINT";
        out.inputWrap = i == Family::Bigint ? "" : "BIGINT";
        return ZYRP_ALIGNED;
    }
    // Only INTEGER and SMALLINT are left. Two SMALLINT sides are both wrapped, because the long
    // compare functions read 4 bytes and a SMALLINT has 2.
    out.kind = ZYR_COMPARE_LONG;
    out.boundaryWrap = b == Family::Integer ? "" : "INTEGER";
    out.inputWrap = i == Family::Integer ? "" : "INTEGER";
    return ZYRP_ALIGNED;
}

// The flag's text is read before the indicator is looked at, so sqldata must point to sqllen
// readable bytes even when the flag is null.
short ZYRPDiscretizationUsingRanges::determineFunction(ZYRPCompareFunction& result,
                                                       short* nullIndicator, void* flagEntry,
                                                       ZYR_ValueComparisonType kind) const {
    const sqlvar& flag = *static_cast<const sqlvar*>(flagEntry);
    // A missing flag leaves zeros, and a varying-length flag ends at its
    // terminator: both are cut there before the blanks go.
    std::string text(flag.sqldata, static_cast<size_t>(std::max(flag.sqllen, 0)));
    text = text.substr(0, text.find('\0'));
    size_t b = text.find_first_not_of(' ');
    text =
        b == std::string::npos ? std::string() : text.substr(b, text.find_last_not_of(' ') - b + 1);
    // A null flag is no error: the return code is 0 and the function pointer null, so a caller
    // must test the pointer before calling through it. Without an indicator the flag counts as
    // present.
    if (nullIndicator != nullptr && *nullIndicator < 0) {
        result = nullptr;
        return 0;
    }
    // Any text other than a lone less-than sign, even an empty one, takes the inclusive compare.
    // For boundary 3 and value 3 the strict function gives 0 and the inclusive one 1.
    const bool strict = text == "<";
    switch (kind) {
    case ZYR_COMPARE_LONG:
        result = strict ? isGreaterThanLong : isGreaterThanOrEqualToLong;
        break;
    case ZYR_COMPARE_LONGLONG:
        result = strict ? isGreaterThanLongLong : isGreaterThanOrEqualToLongLong;
        break;
    default:
        result = strict ? isGreaterThanFloat : isGreaterThanOrEqualToFloat;
        break;
    }
    return 0;
}
