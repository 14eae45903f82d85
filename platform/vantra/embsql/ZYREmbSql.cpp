// The embedded-SQL runtime: sections of packages on CLI statement handles,
// host forms of descriptor entries, the package registry check and bind.
#include "platform/vantra/embsql/ZYREmbSql.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// One column or parameter in its CLI form.
constexpr SQLULEN lobDefaultSize = 32700;

// The buffer through which one value passes between the driver and a host variable. The driver is
// given the addresses of buffer and indicator and uses them at a later fetch or execute, so a
// bound Staging must not move or change its size.
struct Staging {
    SQLSMALLINT ctype = SQL_C_CHAR;
    std::vector<char> buffer;
    SQLLEN indicator = 0;
};

// One embedded statement with its own CLI statement handle. prepared and open guard the order
// prepare, open, fetch, close; columns and params own the memory that the driver was given, so
// they must live as long as those bindings.
struct Section {
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    bool prepared = false;
    bool open = false;
    const sqlda* boundTo = nullptr; // the descriptor the columns are bound for
    std::vector<int16_t> boundTypes;
    std::vector<Staging> columns;
    std::vector<Staging> params;
};

struct Runtime {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    std::map<std::string, int32_t> checked; // package name -> result of its check
    std::map<std::pair<std::string, int>, Section> sections;
};

Runtime& rt() {
    static Runtime r;
    return r;
}

// The one result area: each call overwrites it, so a caller has to read it before the next call.
sqlca theArea;

// Replaces code, state and text together, so that nothing of an earlier result remains. At most
// five bytes of the state and 1024 bytes of the text are kept.
void setArea(int32_t code, const char* state, const std::string& text) {
    theArea.sqlcode = code;
    std::memset(theArea.sqlstate, 0, sizeof theArea.sqlstate);
    std::strncpy(theArea.sqlstate, state, 5);
    std::string m = text;
    if (m.size() > 1024) {
        // The byte at cut is the first one dropped. If a three-byte character covers 1023 to 1025,
        // byte 1024 is a continuation byte, cut steps back to the lead byte at 1023, and the whole
        // character goes.
        size_t cut = 1024;
        // Never leave a broken UTF-8 character at the end.
        while (cut > 0 && (static_cast<unsigned char>(m[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        m.resize(cut);
    }
    std::memset(theArea.sqlerrmc, 0, sizeof theArea.sqlerrmc);
    std::memcpy(theArea.sqlerrmc, m.data(), m.size());
}

int32_t ok() {
    setArea(ZYREMB_OK, "00000", "");
    return ZYREMB_OK;
}

// For results of the runtime itself. The state is also put in front of the text, giving messages
// such as "24501: The cursor is not open".
int32_t own(int32_t code, const char* state, const std::string& text) {
    setArea(code, state, std::string(state) + ": " + text);
    return code;
}

// The area after a CLI call on the statement (or the connection).
int32_t fromCli(SQLRETURN rc, SQLHSTMT stmt) {
    if (rc == SQL_SUCCESS) {
        return ok();
    }
    if (rc == SQL_NO_DATA_FOUND) {
        return own(ZYREMB_NOT_FOUND, "02000", "No row was found");
    }
    SQLCHAR state[6] = {0};
    SQLINTEGER native = 0;
    SQLCHAR text[2048] = {0};
    SQLSMALLINT length = 0;
    // The diagnostics belong to the handle, so callers must come here before they free or close
    // the statement. Without a statement the record of the connection is read.
    SQLRETURN d = SQLError(rt().env, stmt == SQL_NULL_HSTMT ? rt().dbc : SQL_NULL_HDBC, stmt, state,
                           &native, text, sizeof text, &length);
    std::string st = SQL_SUCCEEDED(d) ? reinterpret_cast<char*>(state) : "";
    std::string msg = SQL_SUCCEEDED(d) ? reinterpret_cast<char*>(text) : "";
    if (rc == SQL_SUCCESS_WITH_INFO) {
        if (st.empty()) {
            st = "01000";
        }
        setArea(1, st.c_str(), st + ": " + msg);
        return 1;
    }
    if (st.empty()) {
        // Used when the driver gave no state: an invalid handle is reported as a missing
        // connection, anything else as a general error.
        st = rc == SQL_INVALID_HANDLE ? "08003" : "HY000";
    }
    setArea(ZYREMB_ERROR, st.c_str(), st + ": " + msg);
    return ZYREMB_ERROR;
}

// Frees the statement handles before the map forgets them; after this, section() allocates new
// ones on demand.
void dropSections() {
    for (auto& [key, s] : rt().sections) {
        if (s.stmt != SQL_NULL_HSTMT) {
            SQLFreeStmt(s.stmt, SQL_DROP);
        }
    }
    rt().sections.clear();
}

// Runs a query of one text value with text parameters on a statement of its own.
int32_t queryText(const char* sql, const std::vector<std::string>& args, std::string& value,
                  bool& isNull) {
    SQLHSTMT s = SQL_NULL_HSTMT;
    if (SQLAllocStmt(rt().dbc, &s) != SQL_SUCCESS) {
        return own(ZYREMB_NO_CONNECTION, "08003", "No connection for the embedded statement");
    }
    // The bound addresses must hold until SQLExecDirect has run, so the copies and the full-sized
    // length array are made before the loop.
    std::vector<std::string> copy = args;
    std::vector<SQLLEN> lengths(copy.size());
    SQLRETURN rc = SQL_SUCCESS;
    for (size_t i = 0; i < copy.size() && SQL_SUCCEEDED(rc); ++i) {
        lengths[i] = static_cast<SQLLEN>(copy[i].size());
        // A column size of 0 is not allowed for a VARCHAR parameter, so an empty argument is
        // declared with size 1 and length 0.
        rc = SQLBindParameter(s, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                              SQL_VARCHAR, std::max<SQLULEN>(copy[i].size(), 1), 0, copy[i].data(),
                              lengths[i], &lengths[i]);
    }
    if (SQL_SUCCEEDED(rc)) {
        rc = SQLExecDirect(s, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql)), SQL_NTS);
    }
    char buffer[256] = {0};
    SQLLEN ind = 0;
    if (SQL_SUCCEEDED(rc)) {
        rc = SQLBindCol(s, 1, SQL_C_CHAR, buffer, sizeof buffer, &ind);
    }
    if (SQL_SUCCEEDED(rc)) {
        rc = SQLFetch(s);
    }
    int32_t code = 0;
    // No row at all comes here too and is returned as ZYREMB_NOT_FOUND; value and isNull are then
    // left as the caller set them.
    if (!SQL_SUCCEEDED(rc)) {
        code = fromCli(rc, s);
    } else {
        isNull = ind == SQL_NULL_DATA;
        value = isNull ? "" : buffer;
        code = ok();
    }
    SQLFreeStmt(s, SQL_DROP);
    return code;
}

// The registry check, once per package and run.
int32_t checkPackage(const ZYREmbPackage& pkg) {
    if (rt().dbc == SQL_NULL_HDBC) {
        return own(ZYREMB_NO_CONNECTION, "08003", "No connection for the embedded statement");
    }
    auto it = rt().checked.find(pkg.name);
    // Only a successful check is final; a package that failed is looked up again at the next call.
    if (it != rt().checked.end() && it->second == 0) {
        return 0;
    }
    std::string token;
    // Starts as true, so that an answer without a value counts as a package that is not
    // registered.
    bool isNull = true;
    int32_t code =
        queryText("SELECT zyrvantra.package_token(?, ?)", {pkg.creator, pkg.name}, token, isNull);
    if (code < 0) {
        return code;
    }
    std::string qualified = std::string(pkg.creator) + "." + pkg.name;
    if (isNull) {
        code =
            own(ZYREMB_PACKAGE_NOT_FOUND, "51002", "Package \"" + qualified + "\" was not found");
    } else if (token != pkg.token) {
        code = own(ZYREMB_TOKEN_CONFLICT, "51003",
                   "Consistency tokens do not match for package \"" + qualified + "\"");
    } else {
        code = ok();
    }
    rt().checked[pkg.name] = code;
    return code;
}

// Callers run checkPackage first, which makes sure that a connection is set to allocate the handle
// on. The handle is created at first use and then reused.
Section& section(const ZYREmbPackage& pkg, int number) {
    Section& s = rt().sections[{pkg.name, number}];
    if (s.stmt == SQL_NULL_HSTMT) {
        SQLAllocStmt(rt().dbc, &s.stmt);
    }
    return s;
}

// The lowest bit of a type code says that NULL is possible, so it is cleared before comparing.
bool isLob(int16_t type) {
    int16_t t = static_cast<int16_t>(type & ~1);
    return t == ZYREMB_BLOB || t == ZYREMB_CLOB || t == ZYREMB_DBCLOB;
}

// A '2' here means that the descriptor has a second group of entries, in which the lengths of
// large objects are kept.
bool doubled(const sqlda& da) {
    return da.sqldaid[6] == '2';
}

// Entry from a column description.
void describeEntry(sqlvar& v, SQLSMALLINT type, SQLULEN size, SQLSMALLINT digits,
                   SQLSMALLINT nullable) {
    int16_t code = ZYREMB_VARCHAR;
    int32_t len = static_cast<int32_t>(size);
    switch (type) {
    case SQL_CHAR:
        code = ZYREMB_CHAR;
        break;
    case SQL_VARCHAR:
        code = ZYREMB_VARCHAR;
        break;
    case SQL_LONGVARCHAR:
        code = ZYREMB_LONGVARCHAR;
        break;
    case SQL_DATE:
    case SQL_TYPE_DATE:
        code = ZYREMB_DATE;
        len = 10;
        break;
    case SQL_TIME:
    case SQL_TYPE_TIME:
        code = ZYREMB_TIME;
        len = 8;
        break;
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP:
        code = ZYREMB_TIMESTAMP;
        len = 26;
        break;
    case SQL_REAL:
        code = ZYREMB_FLOAT;
        len = 4;
        break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
        code = ZYREMB_FLOAT;
        len = 8;
        break;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        code = ZYREMB_DECIMAL;
        // Precision goes into the high byte and scale into the low byte: DECIMAL(9,2) gives 9 *
        // 256 + 2 = 2306. Both are limited so that neither spills into the other.
        len = static_cast<int32_t>((std::min<SQLULEN>(size, 255) << 8) |
                                   static_cast<unsigned>(std::max<SQLSMALLINT>(digits, 0) & 0xFF));
        break;
    case SQL_BIGINT:
        code = ZYREMB_BIGINT;
        len = 8;
        break;
    case SQL_INTEGER:
        code = ZYREMB_INTEGER;
        len = 4;
        break;
    case SQL_SMALLINT:
    case SQL_TINYINT:
        code = ZYREMB_SMALLINT;
        len = 2;
        break;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        code = ZYREMB_BLOB;
        break;
    default:
        code = ZYREMB_VARCHAR;
        break;
    }
    // Anything but a definite "no nulls" is marked as nullable, including a column whose
    // nullability the driver does not know.
    v.sqltype = static_cast<int16_t>(code + (nullable == SQL_NO_NULLS ? 0 : 1));
    v.sqllen = len;
    // The caller has to set its own addresses before a fetch; toHost refuses an entry without a
    // data buffer.
    v.sqldata = nullptr;
    v.sqlind = nullptr;
}

// Packed decimal of p digits and scale s from the driver's text.
bool toPacked(const char* text, int p, int s, char* out) {
    // Trace "-12.5" with p 5 and s 2: whole is "12", fraction "50", the digits 1250 are filled to
    // 01250, and the three bytes are 01 25 0D. False means that the text is not a plain number or
    // has more than p digits.
    std::string t = text;
    bool negative = false;
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') {
        ++i;
    }
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
        negative = t[i] == '-';
        ++i;
    }
    std::string whole, fraction;
    bool dot = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (c == '.') {
            dot = true;
        } else if (c >= '0' && c <= '9') {
            (dot ? fraction : whole) += c;
        } else if (c != ' ') {
            return false;
        }
    }
    // Fills short fractions with zeros and cuts long ones without rounding: at scale 2, 1.999
    // becomes 1.99.
    fraction.resize(static_cast<size_t>(s), '0');
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    std::string digits = whole + fraction;
    if (static_cast<int>(digits.size()) > p) {
        return false;
    }
    int bytes = (p + 2) / 2;
    // The last byte has room for one digit and the sign, so bytes * 2 - 1 digits are needed. That
    // is p for an odd p and p + 1 for an even one, never less than the digits checked above.
    std::string nibbles(static_cast<size_t>(bytes * 2 - 1) - digits.size(), '0');
    nibbles += digits;
    bool zero = digits.find_first_not_of('0') == std::string::npos;
    for (int b = 0; b < bytes; ++b) {
        int hi = nibbles[static_cast<size_t>(2 * b)] - '0';
        // 0xD is the minus sign and 0xC the plus sign; a negative zero, also one that arises from
        // cutting the fraction, is stored as plus.
        int lo = b == bytes - 1 ? (negative && !zero ? 0xD : 0xC)
                                : nibbles[static_cast<size_t>(2 * b + 1)] - '0';
        out[b] = static_cast<char>((hi << 4) | lo);
    }
    return true;
}

// The reverse of toPacked, with leading zeros kept: 01 25 0D with scale 2 gives "-012.50". 0xB is
// read as minus too. The scale must not exceed the number of digits, which is p or p + 1.
std::string fromPacked(const char* in, int p, int s) {
    int bytes = (p + 2) / 2;
    std::string digits;
    for (int b = 0; b < bytes; ++b) {
        unsigned char c = static_cast<unsigned char>(in[b]);
        digits += static_cast<char>('0' + (c >> 4));
        if (b < bytes - 1) {
            digits += static_cast<char>('0' + (c & 0xF));
        }
    }
    bool negative = (static_cast<unsigned char>(in[bytes - 1]) & 0xF) == 0xD ||
                    (static_cast<unsigned char>(in[bytes - 1]) & 0xF) == 0xB;
    std::string whole = digits.substr(0, digits.size() - static_cast<size_t>(s));
    std::string text = (negative ? "-" : "") + (whole.empty() ? std::string("0") : whole);
    if (s > 0) {
        text += "." + digits.substr(digits.size() - static_cast<size_t>(s));
    }
    return text;
}

// Fixed text of a date, time or timestamp.
std::string fixedTime(int16_t type, const std::string& text) {
    if (type == ZYREMB_TIMESTAMP) {
        // A fraction is brought to exactly six digits: 03:04:05.5 ends in .500000, and a text
        // without a dot gets .000000.
        std::string base = text.substr(0, 19);
        std::string fraction;
        size_t dot = text.find('.');
        if (dot != std::string::npos) {
            fraction = text.substr(dot + 1, 6);
        }
        fraction.resize(6, '0');
        return base + "." + fraction;
    }
    return text.substr(0, type == ZYREMB_DATE ? 10 : 8);
}

// Decimals, dates and times have no case here: they cross the CLI as text, and toHost and
// bindParams convert them.
SQLSMALLINT ctypeOf(int16_t t, int32_t len) {
    switch (t) {
    case ZYREMB_FLOAT:
        return len == 4 ? SQL_C_FLOAT : SQL_C_DOUBLE;
    case ZYREMB_BIGINT:
        return SQL_C_SBIGINT;
    case ZYREMB_INTEGER:
        return SQL_C_LONG;
    case ZYREMB_SMALLINT:
        return SQL_C_SHORT;
    case ZYREMB_BLOB:
        return SQL_C_BINARY;
    default:
        return SQL_C_CHAR;
    }
}

// Size of the CLI buffer of an entry.
size_t stagingSize(const sqlda& da, int i) {
    const sqlvar& v = da.sqlvar[i];
    int16_t t = static_cast<int16_t>(v.sqltype & ~1);
    switch (t) {
    case ZYREMB_DATE:
    case ZYREMB_TIME:
    case ZYREMB_TIMESTAMP:
    case ZYREMB_DECIMAL:
        return 64;
    case ZYREMB_FLOAT:
    case ZYREMB_BIGINT:
        return 8;
    case ZYREMB_INTEGER:
        return 4;
    case ZYREMB_SMALLINT:
        return 2;
    case ZYREMB_BLOB:
        // The host length includes the four-byte length in front of the data, which the driver
        // does not write; 32704 gives 32700.
        return static_cast<size_t>(std::max<int64_t>(zyrEmbHostLength(da, i) - 4, 1));
    default:
        return static_cast<size_t>(std::max(v.sqllen, 0)) + 1;
    }
}

int32_t bindColumns(Section& s, const sqlda* out) {
    std::vector<int16_t> types;
    for (int i = 0; i < out->sqld; ++i) {
        types.push_back(out->sqlvar[i].sqltype);
    }
    // From the second row on, the same descriptor with the same types keeps its bindings.
    // zyrEmbPrepare resets boundTo to force a new round.
    if (s.boundTo == out && s.boundTypes == types) {
        return 0;
    }
    // All elements exist before the first is bound, since growing the vector later would move the
    // indicators the driver writes to.
    s.columns.assign(static_cast<size_t>(out->sqld), Staging{});
    for (int i = 0; i < out->sqld; ++i) {
        const sqlvar& v = out->sqlvar[i];
        int16_t t = static_cast<int16_t>(v.sqltype & ~1);
        if (isLob(v.sqltype) && !doubled(*out)) {
            return own(ZYREMB_BAD_DESCRIPTOR, "01005", "Descriptor too small for large objects");
        }
        Staging& c = s.columns[static_cast<size_t>(i)];
        c.ctype = ctypeOf(t, v.sqllen);
        c.buffer.assign(stagingSize(*out, i), 0);
        SQLRETURN rc =
            SQLBindCol(s.stmt, static_cast<SQLUSMALLINT>(i + 1), c.ctype, c.buffer.data(),
                       static_cast<SQLLEN>(c.buffer.size()), &c.indicator);
        if (!SQL_SUCCEEDED(rc)) {
            return fromCli(rc, s.stmt);
        }
    }
    s.boundTo = out;
    s.boundTypes = types;
    return 0;
}

// Moves a fetched column into its host form.
int32_t toHost(const Staging& c, const sqlda& da, int i) {
    const sqlvar& v = da.sqlvar[i];
    int16_t t = static_cast<int16_t>(v.sqltype & ~1);
    int64_t hostLen = zyrEmbHostLength(da, i);
    if (v.sqldata == nullptr) {
        return own(ZYREMB_BAD_DESCRIPTOR, "07002",
                   "Entry " + std::to_string(i + 1) + " has no data buffer");
    }
    if (c.indicator == SQL_NULL_DATA) {
        // A NULL can be delivered only if the type is marked nullable and there is an indicator;
        // otherwise the fetch fails instead of handing out a zeroed value.
        if ((v.sqltype & 1) == 0 || v.sqlind == nullptr) {
            return own(ZYREMB_NULL_NO_INDICATOR, "22002",
                       "A NULL value of entry " + std::to_string(i + 1) +
                           " has no indicator variable");
        }
        *v.sqlind = -1;
        std::memset(v.sqldata, 0, static_cast<size_t>(hostLen));
        return 0;
    }
    if (v.sqlind != nullptr) {
        *v.sqlind = 0;
    }
    const char* text = c.buffer.data();
    // The terminator gives the length. zyrEmbFetch fills the buffer with zeros before each row, so
    // no text of the previous row can extend it.
    size_t textLen = c.ctype == SQL_C_CHAR ? std::strlen(text) : 0;
    switch (t) {
    case ZYREMB_CHAR: {
        size_t n = static_cast<size_t>(v.sqllen);
        // Blank-padded to its fixed length: "AB" in five bytes becomes "AB" and three blanks.
        std::memset(v.sqldata, ' ', n);
        std::memcpy(v.sqldata, text, std::min(n, textLen));
        break;
    }
    case ZYREMB_VARCHAR:
    case ZYREMB_LONGVARCHAR: {
        // A two-byte length followed by the text, with neither padding nor terminator; this is why
        // zyrEmbHostLength adds 2.
        uint16_t n =
            static_cast<uint16_t>(std::min<size_t>(textLen, static_cast<size_t>(v.sqllen)));
        std::memcpy(v.sqldata, &n, 2);
        std::memcpy(v.sqldata + 2, text, n);
        break;
    }
    case ZYREMB_NTS: {
        // One byte is held back for the terminator, so a host string of length 10 takes at most
        // nine bytes of text.
        size_t n = std::min<size_t>(textLen, static_cast<size_t>(std::max(v.sqllen - 1, 0)));
        std::memset(v.sqldata, 0, static_cast<size_t>(v.sqllen));
        std::memcpy(v.sqldata, text, n);
        break;
    }
    case ZYREMB_DATE:
    case ZYREMB_TIME:
    case ZYREMB_TIMESTAMP: {
        std::string f = fixedTime(t, std::string(text, textLen));
        std::memset(v.sqldata, ' ', static_cast<size_t>(v.sqllen));
        std::memcpy(v.sqldata, f.data(), std::min<size_t>(f.size(), static_cast<size_t>(v.sqllen)));
        break;
    }
    case ZYREMB_DECIMAL:
        if (!toPacked(text, (v.sqllen >> 8) & 0xFF, v.sqllen & 0xFF, v.sqldata)) {
            return own(ZYREMB_ERROR, "22003",
                       "The value " + std::string(text) + " does not fit entry " +
                           std::to_string(i + 1));
        }
        break;
    case ZYREMB_BLOB: {
        // The indicator can give the full length of a value that is larger than the buffer; the
        // copy is held to what the buffer has.
        uint32_t n = static_cast<uint32_t>(
            std::min<SQLLEN>(c.indicator, static_cast<SQLLEN>(c.buffer.size())));
        std::memcpy(v.sqldata, &n, 4);
        std::memcpy(v.sqldata + 4, c.buffer.data(), n);
        break;
    }
    default:
        std::memcpy(v.sqldata, c.buffer.data(), static_cast<size_t>(hostLen));
        break;
    }
    return 0;
}

// Binds the entries of an input descriptor as parameters.
int32_t bindParams(Section& s, const sqlda* in) {
    // The driver has to let go of the old parameter addresses before the next line frees their
    // buffers.
    SQLFreeStmt(s.stmt, SQL_RESET_PARAMS);
    s.params.assign(in == nullptr ? 0 : static_cast<size_t>(in->sqld), Staging{});
    for (int i = 0; in != nullptr && i < in->sqld; ++i) {
        const sqlvar& v = in->sqlvar[i];
        int16_t t = static_cast<int16_t>(v.sqltype & ~1);
        Staging& p = s.params[static_cast<size_t>(i)];
        p.ctype = ctypeOf(t, v.sqllen);
        SQLSMALLINT sqlType = SQL_VARCHAR;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        // An indicator counts only when the type is marked nullable; any negative value then means
        // NULL.
        bool isNull = (v.sqltype & 1) != 0 && v.sqlind != nullptr && *v.sqlind < 0;
        if (v.sqldata == nullptr && !isNull) {
            return own(ZYREMB_BAD_DESCRIPTOR, "07002",
                       "Entry " + std::to_string(i + 1) + " has no data buffer");
        }
        std::string text;
        const char* data = v.sqldata;
        switch (t) {
        case ZYREMB_CHAR:
            sqlType = SQL_CHAR;
            text.assign(data ? data : "", data ? static_cast<size_t>(v.sqllen) : 0);
            break;
        case ZYREMB_VARCHAR:
        case ZYREMB_LONGVARCHAR: {
            sqlType = t == ZYREMB_VARCHAR ? SQL_VARCHAR : SQL_LONGVARCHAR;
            uint16_t n = 0;
            if (data) {
                std::memcpy(&n, data, 2);
                text.assign(data + 2, n);
            }
            break;
        }
        case ZYREMB_NTS:
            // The text ends at its terminator or at sqllen, whichever comes first, so a host
            // string that fills its whole length needs no terminator.
            text = data ? std::string(data, strnlen(data, static_cast<size_t>(v.sqllen))) : "";
            break;
        case ZYREMB_DATE:
        case ZYREMB_TIME:
        case ZYREMB_TIMESTAMP:
            sqlType = t == ZYREMB_DATE   ? SQL_TYPE_DATE
                      : t == ZYREMB_TIME ? SQL_TYPE_TIME
                                         : SQL_TYPE_TIMESTAMP;
            digits = t == ZYREMB_TIMESTAMP ? 6 : 0;
            text = data ? std::string(data, strnlen(data, static_cast<size_t>(v.sqllen))) : "";
            break;
        case ZYREMB_DECIMAL:
            sqlType = SQL_DECIMAL;
            size = static_cast<SQLULEN>((v.sqllen >> 8) & 0xFF);
            digits = static_cast<SQLSMALLINT>(v.sqllen & 0xFF);
            // Without data the value is NULL; "0" only fills the buffer, and the indicator set
            // below decides.
            text = data ? fromPacked(data, (v.sqllen >> 8) & 0xFF, v.sqllen & 0xFF) : "0";
            break;
        case ZYREMB_FLOAT:
            sqlType = v.sqllen == 4 ? SQL_REAL : SQL_DOUBLE;
            break;
        case ZYREMB_BIGINT:
            sqlType = SQL_BIGINT;
            break;
        case ZYREMB_INTEGER:
            sqlType = SQL_INTEGER;
            break;
        case ZYREMB_SMALLINT:
            sqlType = SQL_SMALLINT;
            break;
        case ZYREMB_BLOB: {
            sqlType = SQL_LONGVARBINARY;
            uint32_t n = 0;
            if (data) {
                std::memcpy(&n, data, 4);
                text.assign(data + 4, n);
            }
            break;
        }
        default:
            return own(ZYREMB_BAD_DESCRIPTOR, "HY004",
                       "Entry " + std::to_string(i + 1) + " has the unknown type " +
                           std::to_string(v.sqltype));
        }
        if (p.ctype == SQL_C_CHAR || p.ctype == SQL_C_BINARY) {
            p.buffer.assign(text.begin(), text.end());
            // Not counted in the indicator; it terminates the text and keeps the buffer from being
            // empty.
            p.buffer.push_back(0);
            p.indicator = static_cast<SQLLEN>(text.size());
            if (size == 0) {
                size = std::max<SQLULEN>(text.size(), 1);
            }
        } else {
            p.buffer.assign(8, 0);
            if (data) {
                std::memcpy(p.buffer.data(), data, static_cast<size_t>(zyrEmbHostLength(*in, i)));
            }
            p.indicator = 0;
        }
        if (isNull) {
            // Set last, because it replaces the length that was stored above.
            p.indicator = SQL_NULL_DATA;
        }
        // The driver reads the buffer only at SQLExecute, so the data lies in s.params and not in
        // the local text.
        SQLRETURN rc = SQLBindParameter(s.stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT,
                                        p.ctype, sqlType, size, digits, p.buffer.data(),
                                        static_cast<SQLLEN>(p.buffer.size()), &p.indicator);
        if (!SQL_SUCCEEDED(rc)) {
            return fromCli(rc, s.stmt);
        }
    }
    return 0;
}

} // namespace

sqlca& zyrEmbSqlca() {
    return theArea;
}

// The old statements are dropped while their connection is still the current one. Results of
// package checks stay until zyrEmbResetPackages.
void zyrEmbSetConnection(SQLHENV env, SQLHDBC dbc) {
    dropSections();
    rt().env = env;
    rt().dbc = dbc;
}

void zyrEmbResetPackages() {
    rt().checked.clear();
}

int64_t zyrEmbHostLength(const sqlda& da, int i) {
    const sqlvar& v = da.sqlvar[i];
    switch (v.sqltype & ~1) {
    case ZYREMB_BLOB:
    case ZYREMB_CLOB:
    case ZYREMB_DBCLOB:
        // The entry's own sqllen is not used for large objects: with 3 columns, the length for
        // index 1 is at index 4. A descriptor without the second group gives 0.
        return doubled(da) && da.sqld + i < da.sqln ? da.sqlvar[da.sqld + i].sqllen : 0;
    case ZYREMB_VARCHAR:
    case ZYREMB_LONGVARCHAR:
        return v.sqllen + 2;
    case ZYREMB_DECIMAL:
        // Two digits to a byte, with the sign in the last half: precision 9 takes 5 bytes.
        // toPacked and fromPacked count the same way.
        return (((v.sqllen >> 8) & 0xFF) + 2) / 2;
    default:
        return v.sqllen;
    }
}

int32_t zyrEmbBind(const char* bindFile, const char* messageFile, const char* grantee) {
    if (rt().dbc == SQL_NULL_HDBC) {
        return own(ZYREMB_NO_CONNECTION, "08003", "No connection for the bind");
    }
    std::ifstream in(bindFile == nullptr ? "" : bindFile);
    std::string creator, name, token, line;
    int sections = 0;
    while (in && std::getline(in, line)) {
        // Each line is a key, one blank and the value; unknown keys are passed over, and of the
        // sections only their number is kept.
        size_t blank = line.find(' ');
        std::string key = line.substr(0, blank);
        std::string value = blank == std::string::npos ? "" : line.substr(blank + 1);
        if (key == "creator") {
            creator = value;
        } else if (key == "package") {
            name = value;
        } else if (key == "token") {
            token = value;
        } else if (key == "section") {
            ++sections;
        }
    }
    int32_t code = 0;
    // A file read to its end sets eof, while one that could not be opened or broke off does not;
    // this is what separates the two messages.
    if (!in.eof()) {
        code = own(ZYREMB_ERROR, "58031",
                   std::string("The bind file \"") + (bindFile ? bindFile : "") +
                       "\" could not be read");
    } else if (creator.empty() || name.empty() || token.empty() || sections == 0) {
        code = own(ZYREMB_ERROR, "58031",
                   std::string("The bind file \"") + bindFile + "\" is not valid");
    } else {
        std::string g = grantee == nullptr ? "" : grantee;
        g.erase(0, std::min(g.find_first_not_of(' '), g.size()));
        std::string value;
        bool isNull = false;
        code = queryText("SELECT zyrvantra.bind_package(?, ?, ?, ?)", {creator, name, token, g},
                         value, isNull);
        if (code >= 0) {
            // The registration lasts only once it is committed. On failure the rollback leaves
            // theArea alone, so the text of the failed query is still there for the log.
            code = fromCli(SQLTransact(rt().env, rt().dbc, SQL_COMMIT), SQL_NULL_HSTMT);
        } else {
            SQLTransact(rt().env, rt().dbc, SQL_ROLLBACK);
        }
        if (code >= 0) {
            // A result from before the bind no longer holds; the next call of the package compares
            // the tokens again.
            rt().checked.erase(name);
            ok();
        }
    }
    if (messageFile != nullptr && *messageFile != '\0') {
        std::ofstream log(messageFile);
        log << (code == 0 ? "Package " + creator + "." + name + " bound, token " + token
                          : std::string(theArea.sqlerrmc))
            << '\n';
    }
    return code;
}

int32_t zyrEmbExecuteImmediate(const ZYREmbPackage& pkg, const char* text) {
    if (int32_t c = checkPackage(pkg); c != 0) {
        return c;
    }
    // Immediate statements share section 0 of their package. A cursor or parameters left on it are
    // removed first.
    Section& s = section(pkg, 0);
    SQLFreeStmt(s.stmt, SQL_CLOSE);
    SQLFreeStmt(s.stmt, SQL_RESET_PARAMS);
    SQLRETURN rc =
        SQLExecDirect(s.stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text)), SQL_NTS);
    int32_t code = fromCli(rc, s.stmt);
    SQLFreeStmt(s.stmt, SQL_CLOSE);
    return code;
}

int32_t zyrEmbPrepare(const ZYREmbPackage& pkg, int number, const char* text) {
    if (int32_t c = checkPackage(pkg); c != 0) {
        return c;
    }
    Section& s = section(pkg, number);
    SQLFreeStmt(s.stmt, SQL_CLOSE);
    // The new statement may have other columns, so the driver's bindings and the record of them go
    // together; otherwise bindColumns could skip the binding.
    SQLFreeStmt(s.stmt, SQL_UNBIND);
    s.open = false;
    s.boundTo = nullptr;
    s.boundTypes.clear();
    SQLRETURN rc = SQLPrepare(s.stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text)), SQL_NTS);
    s.prepared = SQL_SUCCEEDED(rc);
    return fromCli(rc, s.stmt);
}

int32_t zyrEmbDescribe(const ZYREmbPackage& pkg, int number, sqlda* out) {
    if (int32_t c = checkPackage(pkg); c != 0) {
        return c;
    }
    Section& s = section(pkg, number);
    if (!s.prepared) {
        return own(ZYREMB_ERROR, "26501", "The statement was not prepared");
    }
    SQLSMALLINT n = 0;
    SQLRETURN rc = SQLNumResultCols(s.stmt, &n);
    if (!SQL_SUCCEEDED(rc)) {
        return fromCli(rc, s.stmt);
    }
    // Set before the size check, so that a caller with too few entries learns the number of
    // columns and can come back with a larger descriptor.
    out->sqld = n;
    bool twice = doubled(*out);
    if (out->sqln < (twice ? 2 * n : n)) {
        return own(ZYREMB_DESCRIPTOR_SMALL, "01005",
                   "The descriptor has " + std::to_string(out->sqln) + " entries for " +
                       std::to_string(n) + " columns");
    }
    bool lob = false;
    for (SQLSMALLINT i = 0; i < n; ++i) {
        SQLCHAR name[256] = {0};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        rc = SQLDescribeCol(s.stmt, static_cast<SQLUSMALLINT>(i + 1), name, sizeof name,
                            &nameLength, &type, &size, &digits, &nullable);
        if (!SQL_SUCCEEDED(rc)) {
            return fromCli(rc, s.stmt);
        }
        sqlvar& v = out->sqlvar[i];
        describeEntry(v, type, size, digits, nullable);
        size_t len = std::min<size_t>(std::strlen(reinterpret_cast<char*>(name)), 30);
        v.sqlname.length = static_cast<int16_t>(len);
        std::memset(v.sqlname.data, 0, sizeof v.sqlname.data);
        std::memcpy(v.sqlname.data, name, len);
        if (isLob(v.sqltype)) {
            lob = true;
            if (twice) {
                // zyrEmbHostLength looks for the length at sqld + i, and sqld is n here.
                sqlvar& second = out->sqlvar[n + i];
                std::memset(&second, 0, sizeof second);
                // The driver gives long binary columns no size of their own;
                // they get the long-value limit of the data sources.
                SQLULEN max = size == 0 || size > lobDefaultSize ? lobDefaultSize : size;
                // Four bytes more for the length in front of the data; a size of 0 gives 32704.
                second.sqllen = static_cast<int32_t>(max) + 4;
            }
        }
    }
    if (lob && !twice) {
        return own(ZYREMB_DESCRIPTOR_NO_LOB, "01005", "Descriptor too small for large objects");
    }
    return ok();
}

int32_t zyrEmbOpen(const ZYREmbPackage& pkg, int number, sqlda* input) {
    if (int32_t c = checkPackage(pkg); c != 0) {
        return c;
    }
    Section& s = section(pkg, number);
    if (!s.prepared) {
        return own(ZYREMB_ERROR, "26501", "The statement was not prepared");
    }
    if (s.open) {
        return own(ZYREMB_ERROR, "24502", "The cursor is already open");
    }
    if (int32_t c = bindParams(s, input); c != 0) {
        return c;
    }
    SQLRETURN rc = SQLExecute(s.stmt);
    // Only a successful execution opens the cursor, so after a failure zyrEmbOpen can be tried
    // again without a close.
    s.open = SQL_SUCCEEDED(rc);
    return fromCli(rc, s.stmt);
}

int32_t zyrEmbFetch(const ZYREmbPackage& pkg, int number, sqlda* out) {
    if (int32_t c = checkPackage(pkg); c != 0) {
        return c;
    }
    Section& s = section(pkg, number);
    if (!s.open) {
        return own(ZYREMB_ERROR, "24501", "The cursor is not open");
    }
    if (int32_t c = bindColumns(s, out); c != 0) {
        return c;
    }
    for (Staging& c : s.columns) {
        std::fill(c.buffer.begin(), c.buffer.end(), 0);
        c.indicator = 0;
    }
    SQLRETURN rc = SQLFetch(s.stmt);
    if (rc == SQL_NO_DATA_FOUND || !SQL_SUCCEEDED(rc)) {
        // The end of the rows leaves the cursor open; it still has to be closed with zyrEmbClose.
        return fromCli(rc, s.stmt);
    }
    // The diagnostics of a warning are read at once and kept, since the values are still
    // delivered. A conversion error replaces the warning; otherwise it is put back at the end.
    int32_t warn = rc == SQL_SUCCESS_WITH_INFO ? fromCli(rc, s.stmt) : 0;
    std::string warnState = theArea.sqlstate;
    std::string warnText = theArea.sqlerrmc;
    for (int i = 0; i < out->sqld; ++i) {
        if (int32_t c = toHost(s.columns[static_cast<size_t>(i)], *out, i); c != 0) {
            return c;
        }
    }
    if (warn != 0) {
        setArea(warn, warnState.c_str(), warnText);
        return warn;
    }
    return ok();
}

int32_t zyrEmbExecute(const ZYREmbPackage& pkg, int number, sqlda* input) {
    if (int32_t c = checkPackage(pkg); c != 0) {
        return c;
    }
    Section& s = section(pkg, number);
    if (!s.prepared) {
        return own(ZYREMB_ERROR, "26501", "The statement was not prepared");
    }
    if (int32_t c = bindParams(s, input); c != 0) {
        return c;
    }
    SQLRETURN rc = SQLExecute(s.stmt);
    int32_t code = fromCli(rc, s.stmt);
    // The statement stays prepared and can be executed again; only a result it may have opened is
    // closed.
    SQLFreeStmt(s.stmt, SQL_CLOSE);
    return code;
}

int32_t zyrEmbClose(const ZYREmbPackage& pkg, int number) {
    if (int32_t c = checkPackage(pkg); c != 0) {
        return c;
    }
    Section& s = section(pkg, number);
    if (!s.open) {
        return own(ZYREMB_ERROR, "24501", "The cursor is not open");
    }
    // Cleared before the CLI call, so the cursor counts as closed even when that call fails. The
    // statement stays prepared and can be opened again.
    s.open = false;
    return fromCli(SQLFreeStmt(s.stmt, SQL_CLOSE), s.stmt);
}

int32_t zyrEmbCommit(const ZYREmbPackage& pkg) {
    if (int32_t c = checkPackage(pkg); c != 0) {
        return c;
    }
    // A transaction has no statement of its own, so the null handle makes fromCli read the
    // diagnostics of the connection.
    return fromCli(SQLTransact(rt().env, rt().dbc, SQL_COMMIT), SQL_NULL_HSTMT);
}

int32_t zyrEmbRollback(const ZYREmbPackage& pkg) {
    // The check comes first here as well, so a package that fails it gets the check's result and
    // no rollback is sent.
    if (int32_t c = checkPackage(pkg); c != 0) {
        return c;
    }
    return fromCli(SQLTransact(rt().env, rt().dbc, SQL_ROLLBACK), SQL_NULL_HSTMT);
}
