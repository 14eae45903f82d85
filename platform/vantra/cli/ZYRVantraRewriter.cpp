// Dialect adaptation of the call-level layer: token rules for expressions
// and types, and the statements that the stand-in emulates.
#include "platform/vantra/cli/ZYRVantraRewriter.h"

#include "platform/vantra/cli/ZYRVantraTokenizer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Marks an unmatched parenthesis or an absent FROM among token positions. Adding one to it wraps
// to 0, so callers compare with npos before they look past the position.
constexpr std::size_t npos = static_cast<std::size_t>(-1);

// Folds ASCII letters without regard to the locale; other bytes, such as those of a UTF-8
// sequence, stay as they are. Keyword comparisons and the folding of unquoted names both rest on
// this.
std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return u;
}

std::string lower(std::string_view s) {
    std::string l(s);
    for (char& c : l) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return l;
}

// Words after which a function call stands in an expression.
bool isExpressionKeyword(const std::string& w) {
    // The size is written out by hand. A longer list does not compile, while a size above the
    // number of entries leaves null pointers at the end, which the search would compare with a
    // string.
    static const std::array<const char*, 37> words = {
        "SELECT",    "WHERE",     "AND",       "OR",       "NOT",     "ON",      "BY",
        "HAVING",    "WHEN",      "THEN",      "ELSE",     "CASE",    "IN",      "IS",
        "VALUES",    "SET",       "RETURN",    "DISTINCT", "ALL",     "ANY",     "SOME",
        "EXISTS",    "LIKE",      "ILIKE",     "SIMILAR",  "BETWEEN", "DEFAULT", "FROM",
        "ESCAPE",    "UNION",     "INTERSECT", "EXCEPT",   "LIMIT",   "OFFSET",  "RETURNING",
        "SYMMETRIC", "ASYMMETRIC"};
    return std::find(words.begin(), words.end(), w) != words.end();
}

// The dialect's functions that become calls of the installed ones.
bool isVantraFunction(const std::string& w) {
    // Many of these are type names as well, so membership alone decides nothing. rewriteTokens
    // asks after it has found a call: CHAR in "c CHAR(5)" stays a type, in "SELECT CHAR(x)" it is
    // a function.
    static const std::array<const char*, 18> names = {"DAYS",       "MIDNIGHT_SECONDS",
                                                      "NODENUMBER", "RAND",
                                                      "DIGITS",     "HOUR",
                                                      "MINUTE",     "SECOND",
                                                      "INTEGER",    "BIGINT",
                                                      "FLOAT",      "DOUBLE",
                                                      "DECIMAL",    "CHAR",
                                                      "VARCHAR",    "DATE",
                                                      "TIME",       "TIMESTAMP"};
    return std::find(names.begin(), names.end(), w) != names.end();
}

// Words that PostgreSQL reads as keywords wherever they stand (its reserved,
// type-and-function and column-name keywords), the statement words of its
// other keywords that the system's SQL and its tests use, and the type names
// that are no keywords. An unquoted word outside these lists is a name.
bool isKeywordWord(std::string_view w) {
    // Entries are in upper case and so must be the word asked for. A listed word is left as the
    // caller wrote it; a word missing here is delimited as a name, which breaks a statement that
    // needs it as a keyword.
    static constexpr std::string_view words[] = {
        // reserved
        "ALL", "ANALYSE", "ANALYZE", "AND", "ANY", "ARRAY", "AS", "ASC", "ASYMMETRIC", "BOTH",
        "CASE", "CAST", "CHECK", "COLLATE", "COLUMN", "CONSTRAINT", "CREATE", "CURRENT_CATALOG",
        "CURRENT_DATE", "CURRENT_ROLE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER",
        "DEFAULT", "DEFERRABLE", "DESC", "DISTINCT", "DO", "ELSE", "END", "EXCEPT", "FALSE",
        "FETCH", "FOR", "FOREIGN", "FROM", "GRANT", "GROUP", "HAVING", "IN", "INITIALLY",
        "INTERSECT", "INTO", "LATERAL", "LEADING", "LIMIT", "LOCALTIME", "LOCALTIMESTAMP", "NOT",
        "NULL", "OFFSET", "ON", "ONLY", "OR", "ORDER", "PLACING", "PRIMARY", "REFERENCES",
        "RETURNING", "SELECT", "SESSION_USER", "SOME", "SYMMETRIC", "TABLE", "THEN", "TO",
        "TRAILING", "TRUE", "UNION", "UNIQUE", "USER", "USING", "VARIADIC", "WHEN", "WHERE",
        "WINDOW", "WITH",
        // type and function names
        "AUTHORIZATION", "BINARY", "COLLATION", "CONCURRENTLY", "CROSS", "CURRENT_SCHEMA", "FREEZE",
        "FULL", "ILIKE", "INNER", "IS", "ISNULL", "JOIN", "LEFT", "LIKE", "NATURAL", "NOTNULL",
        "OUTER", "OVERLAPS", "RIGHT", "SIMILAR", "TABLESAMPLE", "VERBOSE",
        // column names
        "BETWEEN", "BIGINT", "BIT", "BOOLEAN", "CHAR", "CHARACTER", "COALESCE", "DEC", "DECIMAL",
        "EXISTS", "EXTRACT", "FLOAT", "GREATEST", "GROUPING", "INOUT", "INT", "INTEGER", "INTERVAL",
        "LEAST", "NATIONAL", "NCHAR", "NONE", "NORMALIZE", "NULLIF", "NUMERIC", "OUT", "OVERLAY",
        "POSITION", "PRECISION", "REAL", "ROW", "SETOF", "SMALLINT", "SUBSTRING", "TIME",
        "TIMESTAMP", "TREAT", "TRIM", "VALUES", "VARCHAR",
        // statement words
        "ABORT", "ABSOLUTE", "ADD", "AFTER", "AGGREGATE", "ALSO", "ALTER", "ALWAYS", "AT", "ATTACH",
        "BACKWARD", "BEFORE", "BEGIN", "BY", "CACHE", "CALL", "CALLED", "CASCADE", "CASCADED",
        "CHAIN", "CHECKPOINT", "CLOSE", "CLUSTER", "COMMIT", "COMMITTED", "CONFLICT", "CONSTRAINTS",
        "CONTINUE", "COPY", "CUBE", "CURRENT", "CURSOR", "CYCLE", "DATABASE", "DEALLOCATE",
        "DECLARE", "DEFAULTS", "DEFERRED", "DEFINER", "DELETE", "DETACH", "DISABLE", "DISCARD",
        "DOMAIN", "DOUBLE", "DROP", "EACH", "ENABLE", "ESCAPE", "EXCLUDE", "EXCLUDING", "EXECUTE",
        "EXPLAIN", "EXTENSION", "FOLLOWING", "FORWARD", "FUNCTION", "GENERATED", "GLOBAL",
        "GRANTED", "GROUPS", "HOLD", "IDENTITY", "IF", "IMMEDIATE", "IMMUTABLE", "INCLUDE",
        "INCLUDING", "INCREMENT", "INDEX", "INHERIT", "INHERITS", "INSENSITIVE", "INSERT",
        "INSTEAD", "INVOKER", "ISOLATION", "LANGUAGE", "LEAKPROOF", "LOCAL", "LOCK", "LOCKED",
        "LOGGED", "MATCH", "MATCHED", "MATERIALIZED", "MAXVALUE", "MERGE", "MINVALUE", "MOVE", "NO",
        "NOTHING", "NOWAIT", "OF", "OFF", "OIDS", "OPTION", "ORDINALITY", "OTHERS", "OVER",
        "OVERRIDING", "OWNED", "PARTIAL", "PRECEDING", "PREPARE", "PREPARED", "PRESERVE", "PRIOR",
        "PRIVILEGES", "PROCEDURE", "RECURSIVE", "REFERENCING", "REFRESH", "REINDEX", "RELATIVE",
        "RELEASE", "RENAME", "REPEATABLE", "REPLACE", "RESET", "RESTART", "RESTRICT", "RETURN",
        "RETURNS", "REVOKE", "ROLLBACK", "ROLLUP", "SAVEPOINT", "SCROLL", "SECURITY", "SEQUENCE",
        "SERIALIZABLE", "SESSION", "SET", "SETS", "SHOW", "SIMPLE", "SKIP", "STABLE", "START",
        "STRICT", "TABLESPACE", "TEMP", "TEMPORARY", "TIES", "TRANSACTION", "TRIGGER", "TRUNCATE",
        "UNBOUNDED", "UNCOMMITTED", "UNKNOWN", "UNLOGGED", "UNTIL", "UPDATE", "VACUUM", "VARYING",
        "VIEW", "VOLATILE", "WITHIN", "WITHOUT", "WORK", "WRITE", "YES", "ZONE",
        // type names that are no keywords
        "TEXT", "DATE", "LONG", "BOOL", "BYTEA", "INT2", "INT4", "INT8", "FLOAT4", "FLOAT8",
        "SERIAL", "BIGSERIAL", "VOID", "TIMESTAMPTZ", "TIMETZ", "OID", "REGCLASS", "CLOB", "BLOB"};
    return std::find(std::begin(words), std::end(words), w) != std::end(words);
}

// Writes a PostgreSQL array literal. Present items are quoted, so that a comma, a brace or the
// text NULL inside one stays data; a missing item becomes the bare word NULL. The items 1, none
// and a"b give {"1",NULL,"a\"b"}, and an empty vector gives {}.
std::string arrayLiteral(const std::vector<std::optional<std::string>>& items) {
    std::string out = "{";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        if (!items[i]) {
            out += "NULL";
            continue;
        }
        out += '"';
        for (char c : *items[i]) {
            if (c == '"' || c == '\\') {
                out += '\\';
            }
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

// A change to the byte range from begin up to, not including, end of the source text. Equal bounds
// make an insertion. Offsets refer to the unchanged source, so edits can be recorded in any order.
struct Edit {
    std::size_t begin;
    std::size_t end;
    std::string text;
};

// One partition of a mainframe table space or partitioning index.
struct Part {
    // Numbers stay digit strings here; the CALL texts cast them to integer on the server. The
    // limit key is kept as source text, quotes of a string literal included.
    std::string number;
    std::optional<std::string> limitKey;
    std::optional<std::string> stogroup;
    std::optional<std::string> priqty;
    std::optional<std::string> secqty;
};

// One statement on its way from source text to plan. The constructor splits the text into tokens,
// plan() recognises the statement by its first words, and the rewriting methods record edits
// against the source without changing it. applied() then merges the edits with the folding of
// names into the final text. An edit must therefore be recorded before the call of applied() that
// is to show it.
class Statement {
public:
    Statement(std::string_view text, bool mainframe, const std::vector<std::string>& nodeKey)
        : t_(text), mainframe_(mainframe), nodeKey_(nodeKey) {
        // sig_ lists the tokens that count for the grammar. The positions k used throughout are
        // indexes into sig_, so looking at k + 1 steps over blanks and comments.
        tokens_ = ZYRVantraTokenizer::tokenize(text);
        for (std::size_t i = 0; i < tokens_.size(); ++i) {
            if (ZYRVantraTokenizer::isSignificant(tokens_[i])) {
                sig_.push_back(i);
            }
        }
    }

    ZYRVantraPlan plan();

private:
    std::size_t count() const { return sig_.size(); }
    // Does not check k. Callers either know that the token exists or go through isKind, which
    // answers false past the end and so makes looks ahead such as k + 2 harmless near the end of
    // the text.
    const ZYRVantraToken& tok(std::size_t k) const { return tokens_[sig_[k]]; }
    std::string_view text(std::size_t k) const {
        return t_.substr(tok(k).begin, tok(k).end - tok(k).begin);
    }
    bool isKind(std::size_t k, ZYRVantraTokenKind kind) const {
        return k < count() && tok(k).kind == kind;
    }
    // The word must be given in upper case. A quoted identifier does not match, so a column
    // written "FROM" in quotes is not taken for the clause.
    bool isWord(std::size_t k, const char* word) const {
        return isKind(k, ZYRVantraTokenKind::Word) && upper(text(k)) == word;
    }
    bool isPunct(std::size_t k, char c) const {
        return isKind(k, ZYRVantraTokenKind::Punct) && t_[tok(k).begin] == c;
    }
    bool isInteger(std::size_t k) const {
        return isKind(k, ZYRVantraTokenKind::Number) &&
               text(k).find_first_not_of("0123456789") == std::string_view::npos;
    }
    // Accepts keywords too, since they are word tokens like any other. Callers test for the
    // keywords they care about before they ask for a name.
    bool isIdent(std::size_t k) const {
        return isKind(k, ZYRVantraTokenKind::Word) || isKind(k, ZYRVantraTokenKind::QuotedIdent);
    }

    // The name an identifier token stands for: unquoted names fold to upper case.
    std::string identValue(std::size_t k) const {
        std::string_view s = text(k);
        if (tok(k).kind == ZYRVantraTokenKind::Word) {
            return upper(s);
        }
        // Copies what stands between the quotes and makes one quote of a doubled one: "a""b" gives
        // a"b. Letters keep their case, unlike those of an unquoted name.
        std::size_t open = s.find('"');
        std::string v;
        for (std::size_t i = open + 1; i + 1 < s.size(); ++i) {
            v += s[i];
            if (s[i] == '"') {
                ++i;
            }
        }
        return v;
    }

    // Expects an opening parenthesis at open and returns the position of its partner, counting
    // nested pairs. Returns npos when the text ends first. Parentheses inside string literals do
    // not count, as they are not punctuation tokens.
    std::size_t matchParen(std::size_t open) const {
        int depth = 0;
        for (std::size_t k = open; k < count(); ++k) {
            if (isPunct(k, '(')) {
                ++depth;
            } else if (isPunct(k, ')')) {
                if (--depth == 0) {
                    return k;
                }
            }
        }
        return npos;
    }

    // A name of one or more identifiers joined by points; next is the first
    // token after it.
    bool qualifiedName(std::size_t k, std::vector<std::size_t>& parts, std::size_t& next) const {
        parts.clear();
        if (!isIdent(k)) {
            return false;
        }
        parts.push_back(k);
        // A point that no identifier follows is left unread, and next then stands on it. For s.t
        // the parts hold two positions and next is the token after t.
        while (isPunct(k + 1, '.') && isIdent(k + 2)) {
            k += 2;
            parts.push_back(k);
        }
        next = k + 1;
        return true;
    }

    // Both positions are included, and the text between them comes back as written with its blanks
    // and comments. There must be at least one token, so last may not lie before first.
    std::string source(std::size_t first, std::size_t last) const {
        return std::string(t_.substr(tok(first).begin, tok(last).end - tok(first).begin));
    }

    // A qualified name as PostgreSQL must read it: every part delimited.
    std::string nameText(const std::vector<std::size_t>& parts) const {
        // Goes through the name's value: s."a b" gives "S"."a b". Delimiting the folded form keeps
        // PostgreSQL from folding it to lower case.
        std::string out;
        for (std::size_t k : parts) {
            if (!out.empty()) {
                out += '.';
            }
            out += delimited(identValue(k));
        }
        return out;
    }
    static std::string delimited(const std::string& name) {
        std::string out = "\"";
        for (char c : name) {
            out += c;
            if (c == '"') {
                out += '"';
            }
        }
        return out + "\"";
    }
    std::string wordAt(std::size_t k) const {
        return isKind(k, ZYRVantraTokenKind::Word) ? upper(text(k)) : std::string();
    }

    // Removes tokens first..last with the blanks and comments before them.
    void remove(std::size_t first, std::size_t last) {
        std::size_t begin = first > 0 ? tok(first - 1).end : tok(first).begin;
        edits_.push_back({begin, tok(last).end, ""});
    }
    void replace(std::size_t k, std::string with) {
        edits_.push_back({tok(k).begin, tok(k).end, std::move(with)});
    }
    // Takes a byte offset, where remove and replace take token positions.
    void insert(std::size_t at, std::string with) { edits_.push_back({at, at, std::move(with)}); }

    bool expressionPosition(std::size_t k) const;
    bool typePosition(std::size_t k) const;
    bool callPosition(std::size_t k) const;
    bool keywordHere(std::size_t k) const;
    bool standsForName(std::size_t k) const;
    void rewriteTokens();
    std::string applied() const;

    std::string singleFromTable() const;
    // These four return true when the plan is complete, a refusal included. False sends plan() on
    // to pass the text to the driver, and edits recorded up to then still take effect in it.
    bool createTable(ZYRVantraPlan& plan);
    bool createIndex(ZYRVantraPlan& plan);
    bool createTablespace(ZYRVantraPlan& plan);
    bool dropTablespace(ZYRVantraPlan& plan);
    bool parsePartitions(std::size_t open, std::size_t close, bool withLimitKeys,
                         std::vector<Part>& parts, std::string& error) const;
    std::size_t storageClause(std::size_t k, Part& into) const;

    // A refusal carries SQLSTATE 42601, PostgreSQL's code for a syntax error.
    static ZYRVantraPlan error(const std::string& message) {
        ZYRVantraPlan p;
        p.kind = ZYRVantraPlan::Kind::Error;
        p.sqlState = "42601";
        p.message = message;
        return p;
    }

    // The view and the reference to the key below do not own their data. Both must outlive the
    // object; the plan holds strings of its own and may live longer.
    std::string_view t_;
    bool mainframe_;
    const std::vector<std::string>& nodeKey_;
    // Set when a NODENUMBER call was rewritten without a partitioning key at hand. plan() then
    // looks for the table whose key the caller has to supply.
    bool callsNodeNumber_ = false;
    std::vector<ZYRVantraToken> tokens_;
    std::vector<std::size_t> sig_;
    std::vector<Edit> edits_;
    bool inView_ = false;
    // Settings statements name parameters, not objects.
    bool foldNames_ = true;
};

// Tells a function call from a type or a name by the token before it. In "c CHAR(5)" the word
// follows a name and in "CAST(x AS CHAR(5))" it follows AS, so neither is a call; in "a = CHAR(x)"
// it follows an operator and is one.
bool Statement::expressionPosition(std::size_t k) const {
    if (k == 0) {
        return false;
    }
    const std::size_t p = k - 1;
    switch (tok(p).kind) {
    case ZYRVantraTokenKind::Punct: {
        char c = t_[tok(p).begin];
        return c == '(' || c == ',' || c == '[';
    }
    case ZYRVantraTokenKind::Operator:
        // After a cast operator stands a type, as in x::CHAR(5).
        return text(p) != "::";
    case ZYRVantraTokenKind::Word:
        return isExpressionKeyword(upper(text(p)));
    default:
        return false;
    }
}

// Used for DOUBLE, which becomes DOUBLE PRECISION where a type can stand: after a column name, AS
// or a cast operator. In "SELECT double" the word follows an expression keyword and is left for
// the folding of names.
bool Statement::typePosition(std::size_t k) const {
    if (k == 0) {
        return false;
    }
    const std::size_t p = k - 1;
    switch (tok(p).kind) {
    case ZYRVantraTokenKind::QuotedIdent:
        return true;
    case ZYRVantraTokenKind::Operator:
        return text(p) == "::";
    case ZYRVantraTokenKind::Word: {
        std::string w = upper(text(p));
        return w == "AS" || !isExpressionKeyword(w);
    }
    default:
        return false;
    }
}

// Walks the tokens once and records edits. Phrases of several words come first and skip the tokens
// they consume. For most calls the name alone is replaced, so the walk goes on into the arguments
// and nested calls are adapted as well: UCASE(VALUE(a, b)) ends as UPPER(COALESCE("A", "B")).
void Statement::rewriteTokens() {
    for (std::size_t k = 0; k < count(); ++k) {
        if (!isKind(k, ZYRVantraTokenKind::Word)) {
            continue;
        }
        const std::string w = upper(text(k));
        // PostgreSQL spells this clause FOR READ ONLY, so the middle word alone changes.
        if (w == "FOR" && isWord(k + 1, "FETCH") && isWord(k + 2, "ONLY")) {
            replace(k + 1, "READ");
            k += 2;
            continue;
        }
        if (w == "FOR" &&
            (isWord(k + 1, "BIT") || isWord(k + 1, "MIXED") || isWord(k + 1, "SBCS")) &&
            isWord(k + 2, "DATA")) {
            remove(k, k + 2);
            k += 2;
            continue;
        }
        // PostgreSQL has no LONG VARCHAR; both words give way to one type name in a single edit.
        if (w == "LONG" && isWord(k + 1, "VARCHAR") && !isPunct(k + 2, '(')) {
            edits_.push_back({tok(k).begin, tok(k + 1).end, "TEXT"});
            k += 1;
            continue;
        }
        const bool call = isPunct(k + 1, '(') && expressionPosition(k);
        // Handled before the test for calls, since the type name has no parenthesis after it.
        // DOUBLE(x) in an expression goes on to the installed function.
        if (w == "DOUBLE" && !call) {
            if (!isWord(k + 1, "PRECISION") && typePosition(k)) {
                replace(k, "DOUBLE PRECISION");
            }
            continue;
        }
        if (!call) {
            continue;
        }
        const std::size_t close = matchParen(k + 1);
        if (close == npos || isKind(close + 1, ZYRVantraTokenKind::String)) {
            continue; // unbalanced, or a typed literal such as TIMESTAMP(3) '...'
        }
        if (w == "VALUE") {
            replace(k, "COALESCE");
        } else if (w == "UCASE") {
            replace(k, "UPPER");
        } else if (w == "LCASE") {
            replace(k, "LOWER");
        } else if (w == "NODENUMBER" && !nodeKey_.empty()) {
            // The row's node is that of its partitioning key.
            std::string call = nodeKey_.size() == 1
                                   ? "zyrvantra.\"nodenumber\"(" + delimited(nodeKey_[0])
                                   : "zyrvantra.nodenumber_key(";
            // A key of several columns is hashed column by column. For the columns A and B the
            // call becomes zyrvantra.nodenumber_key(zyrvantra.keyhash("A"),
            // zyrvantra.keyhash("B")), whatever argument the statement gave.
            if (nodeKey_.size() > 1) {
                for (std::size_t i = 0; i < nodeKey_.size(); ++i) {
                    call += (i == 0 ? "" : ", ") + std::string("zyrvantra.keyhash(") +
                            delimited(nodeKey_[i]) + ")";
                }
            }
            // Replaces the call up to its closing parenthesis, and the walk resumes behind it, as
            // the argument is gone from the result. callsNodeNumber_ stays unset on this path, so
            // a plan made with the key does not ask for the key again.
            edits_.push_back({tok(k).begin, tok(close).end, call + ")"});
            k = close;
        } else if (isVantraFunction(w)) {
            // Without a key the call keeps its argument for now. The flag lets plan() name the
            // table, so that the caller can look up its key and plan once more.
            callsNodeNumber_ = callsNodeNumber_ || w == "NODENUMBER";
            replace(k, "zyrvantra.\"" + lower(w) + "\"");
            // In a view the column takes the declared length of CHAR(x, L)
            // and VARCHAR(x, L).
            if (inView_ && (w == "CHAR" || w == "VARCHAR")) {
                std::size_t comma = npos;
                int depth = 0;
                int commas = 0;
                // Starts after the opening parenthesis and counts commas outside nested
                // parentheses, so the comma in CHAR(f(a, b), 5) that belongs to f is not taken for
                // the one before the length.
                for (std::size_t j = k + 2; j < close; ++j) {
                    if (isPunct(j, '(')) {
                        ++depth;
                    } else if (isPunct(j, ')')) {
                        --depth;
                    } else if (depth == 0 && isPunct(j, ',')) {
                        ++commas;
                        comma = j;
                    }
                }
                // The second argument must be one plain integer directly before the closing
                // parenthesis. CHAR(a, 5) in a view becomes CAST(zyrvantra."char"("A", 5) AS
                // CHARACTER(5)); CHAR(d, ISO) gets no cast.
                if (commas == 1 && comma + 2 == close && isInteger(comma + 1)) {
                    insert(tok(k).begin, "CAST(");
                    insert(tok(close).end,
                           std::string(w == "CHAR" ? " AS CHARACTER(" : " AS VARCHAR(") +
                               std::string(text(comma + 1)) + "))");
                }
            }
        }
    }
}

bool Statement::callPosition(std::size_t k) const {
    if (!expressionPosition(k)) {
        return false;
    }
    // "CREATE INDEX i ON t (...)": t is the table, not a call.
    if (k > 0 && isWord(k - 1, "ON")) {
        // Only CREATE INDEX is excluded. In a join condition such as "ON f(a) = b" the word after
        // ON is still a call.
        return !(isWord(0, "CREATE") && (isWord(1, "INDEX") || isWord(2, "INDEX")));
    }
    return true;
}

// Whether the unquoted word at k is a keyword here. Most keywords are so
// wherever they stand; the few that are also common column names are
// keywords only in the clauses that use them.
bool Statement::keywordHere(std::size_t k) const {
    // The neighbouring words and the first word of the statement decide. wordAt gives an empty
    // string for a missing neighbour or one that is no word, and that matches none of the lists
    // below.
    const std::string w = upper(text(k));
    const std::string prev = k > 0 ? wordAt(k - 1) : std::string();
    const std::string next = wordAt(k + 1);
    const std::string first = wordAt(0);
    auto in = [](const std::string& x, std::initializer_list<const char*> set) {
        for (const char* s : set) {
            if (x == s) {
                return true;
            }
        }
        return false;
    };
    // A function's language and an index's access method are no names.
    if (prev == "LANGUAGE" ||
        (prev == "USING" && first == "CREATE" && (isWord(1, "INDEX") || isWord(2, "INDEX")))) {
        // Folding would turn "LANGUAGE plpgsql" into a reference to "PLPGSQL", which PostgreSQL
        // does not find.
        return true;
    }
    if (isKeywordWord(w)) {
        return true;
    }
    if (w == "KEY") {
        // In "PRIMARY KEY (key)" the first KEY follows PRIMARY and stays a keyword; the second
        // follows a parenthesis and is folded to the column "KEY".
        return in(prev, {"PRIMARY", "FOREIGN", "PARTITIONING"});
    }
    if (w == "DATA") {
        return in(prev, {"BIT", "MIXED", "SBCS", "WITH", "NO"}) || next == "TYPE";
    }
    if (w == "TYPE") {
        return in(prev, {"DATA", "CREATE", "DROP", "ALTER"}) || (k >= 2 && isWord(k - 2, "COLUMN"));
    }
    if (w == "SCHEMA") {
        return in(prev, {"CREATE", "DROP", "ALTER", "ON", "IN", "SET", "CURRENT"});
    }
    if (in(w, {"TABLES", "SEQUENCES", "FUNCTIONS", "PROCEDURES", "ROUTINES"})) {
        return prev == "ALL";
    }
    if (w == "NULLS") {
        return in(next, {"FIRST", "LAST"});
    }
    if (w == "FIRST" || w == "LAST" || w == "NEXT") {
        return in(prev, {"NULLS", "FETCH"}) || in(next, {"ROW", "ROWS"});
    }
    if (w == "ROWS") {
        // For k = 0 the subtraction wraps to the largest value, which isKind answers with false.
        // "FETCH FIRST 5 ROWS ONLY" is recognised by the number before ROWS.
        return isKind(k - 1, ZYRVantraTokenKind::Number) ||
               isKind(k - 1, ZYRVantraTokenKind::Param) ||
               in(prev, {"FIRST", "NEXT", "DELETE", "PRESERVE"}) ||
               in(next, {"ONLY", "BETWEEN", "UNBOUNDED"});
    }
    if (w == "PARTITION") {
        return next == "BY";
    }
    if (w == "LEVEL") {
        return prev == "ISOLATION";
    }
    if (in(w, {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"})) {
        // Covers interval literals such as INTERVAL '1' DAY, ranges such as DAY TO SECOND, and
        // EXTRACT(YEAR FROM d).
        return isKind(k - 1, ZYRVantraTokenKind::String) || prev == "TO" ||
               in(next, {"TO", "FROM"});
    }
    if (w == "COMMENT") {
        return k == 0;
    }
    if (w == "VALUE") {
        // In a domain's CHECK constraint VALUE stands for the value under test, so it must not
        // become a column name.
        return (first == "CREATE" || first == "ALTER") && isWord(1, "DOMAIN");
    }
    if (w == "PUBLIC") {
        return first == "GRANT" || first == "REVOKE" || first == "ALTER";
    }
    if (in(w, {"ACCESS", "EXCLUSIVE", "SHARE", "MODE"})) {
        return first == "LOCK";
    }
    return false;
}

// Whether the unquoted word at k names an object, column, alias or
// correlation, which the dialect folds to upper case. Function names in a
// call stay as they are, with the schema before them.
bool Statement::standsForName(std::size_t k) const {
    if (isPunct(k + 1, '.') || (k > 0 && isPunct(k - 1, '.'))) {
        // Finds both ends of the dotted name, so that each of its parts gets the same answer. The
        // keyword lists are not asked here: in t.date the second part is a column although DATE is
        // listed.
        std::size_t start = k;
        while (start >= 2 && isPunct(start - 1, '.') && isIdent(start - 2)) {
            start -= 2;
        }
        std::size_t end = k;
        while (isPunct(end + 1, '.') && isIdent(end + 2)) {
            end += 2;
        }
        return !(isPunct(end + 1, '(') && callPosition(start));
    }
    // "count(x)" after SELECT keeps its spelling, while t in "INSERT INTO t (a)" is folded, since
    // INTO does not begin an expression.
    if (isPunct(k + 1, '(') && callPosition(k)) {
        return false;
    }
    return !keywordHere(k);
}

std::string Statement::applied() const {
    // Works on a copy and leaves edits_ alone, so it can run again after further edits, as COMMENT
    // ON needs for its second text.
    std::vector<Edit> edits = edits_;
    if (foldNames_) {
        for (std::size_t k = 0; k < count(); ++k) {
            if (!isKind(k, ZYRVantraTokenKind::Word) || !standsForName(k)) {
                continue;
            }
            const ZYRVantraToken& t = tok(k);
            // A token that an edit replaces or removes gets no folding of its own. An insertion at
            // the token's edge does not overlap it under these strict comparisons, so the name
            // beside it is still folded.
            const bool edited = std::any_of(edits_.begin(), edits_.end(), [&](const Edit& e) {
                return e.begin < t.end && t.begin < e.end;
            });
            if (!edited) {
                edits.push_back({t.begin, t.end, delimited(identValue(k))});
            }
        }
    }
    // At the same offset an insertion goes before a replacement. In a view, "CAST(" and the new
    // name of CHAR share an offset, and the cast must open before the name. The stable sort keeps
    // the recorded order among equals.
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
        if (a.begin != b.begin) {
            return a.begin < b.begin;
        }
        return (a.begin == a.end) && (b.begin != b.end);
    });
    std::string out;
    std::size_t pos = 0;
    for (const Edit& e : edits) {
        // A function call inside a partition's limit key, for example, is edited by rewriteTokens
        // and then falls within the removal of its whole clause. The removal begins earlier and
        // wins.
        if (e.begin < pos) {
            continue; // inside a range already replaced or removed
        }
        out.append(t_.substr(pos, e.begin - pos));
        out += e.text;
        pos = e.end;
    }
    out.append(t_.substr(pos));
    return out;
}

// " PRIQTY n", " SECQTY n" and " USING STOGROUP g" in any order; returns the
// first token after them.
std::size_t Statement::storageClause(std::size_t k, Part& into) const {
    // Overwrites the fields for the clauses it finds and leaves the others as they were, so a
    // repeated clause counts with its last value. A PRIQTY without an integer ends the scan and is
    // left to the caller.
    for (;;) {
        if (isWord(k, "USING") && isWord(k + 1, "STOGROUP") && isIdent(k + 2)) {
            into.stogroup = identValue(k + 2);
            k += 3;
        } else if (isWord(k, "PRIQTY") && isInteger(k + 1)) {
            into.priqty = std::string(text(k + 1));
            k += 2;
        } else if (isWord(k, "SECQTY") && isInteger(k + 1)) {
            into.secqty = std::string(text(k + 1));
            k += 2;
        } else {
            return k;
        }
    }
}

// "( PART i [VALUES (k)] [USING STOGROUP g] [PRIQTY p] [SECQTY s], ... )"
bool Statement::parsePartitions(std::size_t open, std::size_t close, bool withLimitKeys,
                                std::vector<Part>& parts, std::string& error) const {
    // open and close are the positions of the list's own parentheses. Errors go into the string
    // without the name of the clause, which the caller puts in front.
    std::size_t k = open + 1;
    while (k < close) {
        Part part;
        if (!isWord(k, "PART") || !isInteger(k + 1)) {
            error = "PART and a partition number expected";
            return false;
        }
        part.number = std::string(text(k + 1));
        k += 2;
        if (withLimitKeys) {
            if (!isWord(k, "VALUES") || !isPunct(k + 1, '(')) {
                error = "VALUES and the limit key of partition " + part.number + " expected";
                return false;
            }
            std::size_t end = matchParen(k + 1);
            // An empty pair such as VALUES () is refused here, because source() below needs at
            // least one token between the parentheses.
            if (end == npos || end > close || end == k + 2) {
                error = "limit key of partition " + part.number + " not closed";
                return false;
            }
            // Taken from the source before any rewriting or folding, so several columns remain one
            // text: VALUES ('M', 5) gives 'M', 5.
            part.limitKey = source(k + 2, end - 1);
            k = end + 1;
        }
        k = storageClause(k, part);
        parts.push_back(part);
        if (isPunct(k, ',')) {
            ++k;
        } else if (k != close) {
            error = "unexpected \"" + std::string(text(k)) + "\" in the partition list";
            return false;
        }
    }
    return true;
}

bool Statement::createTable(ZYRVantraPlan& plan) {
    std::vector<std::size_t> name;
    std::size_t k;
    // Without a column list directly after the name, as in CREATE TABLE t AS SELECT, the statement
    // is not handled here and goes on as plain text.
    if (!qualifiedName(2, name, k) || !isPunct(k, '(')) {
        return false;
    }
    const std::size_t close = matchParen(k);
    if (close == npos) {
        return false;
    }
    std::optional<std::string> in1, in2, inDatabase;
    std::vector<std::optional<std::string>> key;
    // True once a clause appears whose content the procedure has to record. NOT LOGGED INITIALLY
    // is cut from the text but does not count, so a table with that clause alone still goes to the
    // driver as an ordinary statement.
    bool recorded = false;
    std::size_t last = close;
    k = close + 1;
    for (;;) {
        std::vector<std::size_t> parts;
        std::size_t next;
        if (isWord(k, "IN") && isWord(k + 1, "DATABASE") && isIdent(k + 2)) {
            // Tested before the plain IN clause, which would read the word DATABASE as a table
            // space name.
            inDatabase = identValue(k + 2);
            next = k + 3;
        } else if (isWord(k, "IN") && qualifiedName(k + 1, parts, next) && parts.size() <= 2) {
            in1 = identValue(parts[0]);
            if (parts.size() == 2) {
                in2 = identValue(parts[1]);
            }
        } else if (isWord(k, "PARTITIONING") && isWord(k + 1, "KEY") && isPunct(k + 2, '(')) {
            std::size_t end = matchParen(k + 2);
            if (end == npos) {
                break;
            }
            for (std::size_t j = k + 3; j < end; ++j) {
                if (isIdent(j)) {
                    key.push_back(identValue(j));
                } else if (!isPunct(j, ',')) {
                    // No edit of the clauses has been recorded yet, so the driver receives them
                    // and can report the text it does not understand.
                    return false;
                }
            }
            next = end + 1;
            if (isWord(next, "USING") && isWord(next + 1, "HASHING")) {
                next += 2;
            }
        } else if (isWord(k, "NOT") && isWord(k + 1, "LOGGED") && isWord(k + 2, "INITIALLY")) {
            next = k + 3;
        } else {
            break;
        }
        if (!isWord(k, "NOT")) {
            recorded = true;
        }
        last = next - 1;
        k = next;
    }
    if (last == close) {
        return false;
    }
    // The clauses follow one another without a gap, so one removal covers them. Text after the
    // last recognised clause stays.
    remove(close + 1, last);
    if (!recorded) {
        return false;
    }
    plan.kind = ZYRVantraPlan::Kind::Call;
    plan.text = "CALL zyrvantra.create_table(?, ?, ?::boolean, ?, ?, ?, ?::text[])";
    // For "CREATE TABLE t (a INT) IN db.ts PARTITIONING KEY (a)" the first value is CREATE TABLE
    // "T" ("A" INT), the two names after the flag are DB and TS, and the key is {"A"}. Names that
    // were not given go as NULL.
    plan.params = {applied(),  nameText(name),   mainframe_ ? "true" : "false", in1, in2,
                   inDatabase, arrayLiteral(key)};
    return true;
}

bool Statement::createIndex(ZYRVantraPlan& plan) {
    std::size_t k = isWord(1, "UNIQUE") ? 3 : 2;
    if (isWord(k, "CONCURRENTLY")) {
        ++k;
    }
    if (isWord(k, "IF") && isWord(k + 1, "NOT") && isWord(k + 2, "EXISTS")) {
        k += 3;
    }
    std::vector<std::size_t> index;
    std::size_t next;
    // ON is tested first because it would pass as a name. An index without a name, which
    // PostgreSQL allows, is thus left to the driver.
    if (isWord(k, "ON") || !qualifiedName(k, index, next) || index.size() > 2 ||
        !isWord(next, "ON")) {
        return false;
    }
    std::vector<std::size_t> table;
    std::size_t after;
    std::size_t on = next;
    if (isWord(on + 1, "ONLY")) {
        ++on;
    }
    if (!qualifiedName(on + 1, table, after)) {
        return false;
    }
    if (isWord(after, "USING") && isIdent(after + 1)) {
        after += 2;
    }
    if (!isPunct(after, '(')) {
        return false;
    }
    const std::size_t close = matchParen(after);
    if (close == npos) {
        return false;
    }
    std::optional<std::string> idxSchema;
    const std::string idxName = identValue(index.back());
    if (index.size() == 2) {
        idxSchema = identValue(index.front());
        // Compares with the part directly before the table's name. An unqualified table gives
        // nothing to compare, and the index schema goes to the procedure as given.
        if (table.size() >= 2 && identValue(table[table.size() - 2]) != *idxSchema) {
            plan = error("index schema \"" + *idxSchema +
                         "\" is not the schema of its table; an index lies in its table's schema");
            return true;
        }
        // PostgreSQL takes no schema on the name in CREATE INDEX. The edit ends where the name's
        // last part begins, so that part is kept and folded: s.i becomes "I".
        edits_.push_back({tok(index.front()).begin, tok(index.back()).begin, ""});
    }

    bool clustered = false;
    bool storage = false;
    std::optional<std::string> fillfactor, bpool, closeRule;
    Part options;
    std::vector<Part> parts;
    std::size_t lastKept = close;
    k = close + 1;
    for (;;) {
        if (isWord(k, "INCLUDE") && isPunct(k + 1, '(')) {
            std::size_t end = matchParen(k + 1);
            if (end == npos) {
                break;
            }
            // INCLUDE is PostgreSQL's own clause and stays in the text. Moving lastKept past it
            // puts the fillfactor after it, where the grammar wants WITH.
            lastKept = end;
            k = end + 1;
            continue;
        }
        std::size_t next = npos;
        if (isWord(k, "CLUSTER") && isPunct(k + 1, '(')) {
            std::size_t end = matchParen(k + 1);
            std::string problem;
            if (end == npos || !parsePartitions(k + 1, end, true, parts, problem)) {
                plan = error("CLUSTER partition clause: " +
                             (problem.empty() ? "not closed" : problem));
                return true;
            }
            // The form with partitions is tested before the bare word, which would otherwise match
            // first and leave the list behind.
            clustered = true;
            storage = true;
            next = end + 1;
        } else if (isWord(k, "CLUSTER")) {
            clustered = true;
            next = k + 1;
        } else if (isWord(k, "PCTFREE") && isInteger(k + 1)) {
            long pct = 0;
            std::string_view digits = text(k + 1);
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pct);
            // Digits too many for a long fail in from_chars and are refused along with values
            // above 100.
            if (ec != std::errc() || end != digits.data() + digits.size() || pct > 100) {
                plan = error("PCTFREE value out of range: " + std::string(digits));
                return true;
            }
            // The free percentage turns into a filled one: PCTFREE 20 gives 80. PostgreSQL accepts
            // no index fillfactor below 10, so PCTFREE 95 gives 10 instead of 5.
            fillfactor = std::to_string(std::clamp(100L - pct, 10L, 100L));
            next = k + 2;
        } else if (isWord(k, "MINPCTUSED") && isInteger(k + 1)) {
            next = k + 2;
        } else if ((isWord(k, "ALLOW") || isWord(k, "DISALLOW")) && isWord(k + 1, "REVERSE") &&
                   isWord(k + 2, "SCANS")) {
            next = k + 3;
        } else if (isWord(k, "USING") && isWord(k + 1, "STOGROUP")) {
            next = storageClause(k, options);
            storage = true;
        } else if ((isWord(k, "PRIQTY") || isWord(k, "SECQTY")) && isInteger(k + 1)) {
            next = storageClause(k, options);
            storage = true;
        } else if (isWord(k, "BUFFERPOOL") && isKind(k + 1, ZYRVantraTokenKind::Word)) {
            bpool = upper(text(k + 1));
            storage = true;
            next = k + 2;
        } else if (isWord(k, "CLOSE") && (isWord(k + 1, "YES") || isWord(k + 1, "NO"))) {
            closeRule = isWord(k + 1, "YES") ? "Y" : "N";
            storage = true;
            next = k + 2;
        } else {
            break;
        }
        remove(k, next - 1);
        // The end of a removed clause is still a valid place to insert: the copy resumes exactly
        // there, so the insertion is not skipped as part of the removal.
        lastKept = next - 1;
        k = next;
    }
    // Goes after the last recognised clause and so before a WHERE, as a partial index requires. It
    // is recorded before the next test because it also serves the statement that is simply passed
    // on.
    if (fillfactor) {
        insert(tok(lastKept).end, " WITH (fillfactor = " + *fillfactor + ")");
    }
    // With nothing to record, the index needs no procedure. "CREATE INDEX i ON t (a) PCTFREE 20"
    // passes as CREATE INDEX "I" ON "T" ("A") WITH (fillfactor = 80).
    if (!clustered && !storage && !idxSchema) {
        return false;
    }
    // Five parallel arrays with one element per partition in the order of the list. If the first
    // of two partitions has PRIQTY 50 and the second none, pq becomes {"50",NULL}, which keeps the
    // positions aligned.
    std::vector<std::optional<std::string>> numbers, keys, groups, pq, sq;
    for (const Part& p : parts) {
        numbers.push_back(p.number);
        keys.push_back(p.limitKey);
        groups.push_back(p.stogroup);
        pq.push_back(p.priqty);
        sq.push_back(p.secqty);
    }
    const bool partitioned = !parts.empty();
    plan.kind = ZYRVantraPlan::Kind::Call;
    plan.text = "CALL zyrvantra.create_index(?, ?, ?, ?, ?::boolean, ?, ?, ?, ?::integer, "
                "?::integer, ?::integer[], ?::text[], ?::text[], ?::integer[], ?::integer[])";
    auto array = [&](const std::vector<std::optional<std::string>>& v) {
        // Without partitions the procedure gets NULL, not an empty array.
        return partitioned ? std::optional<std::string>(arrayLiteral(v)) : std::nullopt;
    };
    // The values must follow the order of the markers above. The table is sent as delimited SQL
    // text, the index name and schema as bare values.
    plan.params = {applied(),
                   nameText(table),
                   idxSchema,
                   idxName,
                   clustered ? "true" : "false",
                   bpool,
                   closeRule,
                   options.stogroup,
                   options.priqty,
                   options.secqty,
                   array(numbers),
                   array(keys),
                   array(groups),
                   array(pq),
                   array(sq)};
    return true;
}

bool Statement::createTablespace(ZYRVantraPlan& plan) {
    std::vector<std::size_t> name;
    std::size_t k;
    if (!qualifiedName(2, name, k) || name.size() != 1) {
        plan = error("CREATE TABLESPACE needs a table space name");
        return true;
    }
    std::optional<std::string> database, numparts, bpool, closeRule;
    Part space;
    std::vector<Part> parts;
    // Each round reads one clause, in any order. A semicolon ends the statement.
    while (k < count() && !isPunct(k, ';')) {
        if (isWord(k, "IN") && isIdent(k + 1)) {
            database = identValue(k + 1);
            k += 2;
        } else if (isWord(k, "NUMPARTS") && isInteger(k + 1)) {
            numparts = std::string(text(k + 1));
            k += 2;
            if (isPunct(k, '(')) {
                std::size_t end = matchParen(k);
                std::string problem;
                if (end == npos || !parsePartitions(k, end, false, parts, problem)) {
                    plan = error("NUMPARTS partition list: " +
                                 (problem.empty() ? "not closed" : problem));
                    return true;
                }
                k = end + 1;
            }
        } else if ((isWord(k, "USING") && isWord(k + 1, "STOGROUP")) ||
                   ((isWord(k, "PRIQTY") || isWord(k, "SECQTY")) && isInteger(k + 1))) {
            k = storageClause(k, space);
        } else if (isWord(k, "BUFFERPOOL") && isKind(k + 1, ZYRVantraTokenKind::Word)) {
            bpool = upper(text(k + 1));
            k += 2;
        } else if (isWord(k, "CLOSE") && (isWord(k + 1, "YES") || isWord(k + 1, "NO"))) {
            closeRule = isWord(k + 1, "YES") ? "Y" : "N";
            k += 2;
        } else {
            // An unknown clause is refused, because the procedure receives the parsed values and
            // not the source text; a clause skipped here would be lost without a word.
            plan =
                error("CREATE TABLESPACE clause not supported: \"" + std::string(text(k)) + "\"");
            return true;
        }
    }
    std::vector<std::optional<std::string>> numbers, groups, pq, sq;
    for (const Part& p : parts) {
        numbers.push_back(p.number);
        groups.push_back(p.stogroup);
        pq.push_back(p.priqty);
        sq.push_back(p.secqty);
    }
    const bool listed = !parts.empty();
    auto array = [&](const std::vector<std::optional<std::string>>& v) {
        return listed ? std::optional<std::string>(arrayLiteral(v)) : std::nullopt;
    };
    plan.kind = ZYRVantraPlan::Kind::Call;
    plan.text = "CALL zyrvantra.create_tablespace(?, ?, ?::integer, ?::integer[], ?::text[], "
                "?::integer[], ?::integer[], ?, ?::integer, ?::integer, ?, ?)";
    // Values stand in the order of the markers: database and name, the partition arrays, then the
    // storage values of the space itself. Those of single partitions travel in the arrays.
    plan.params = {database,      identValue(name[0]), numparts,  array(numbers),
                   array(groups), array(pq),           array(sq), space.stogroup,
                   space.priqty,  space.secqty,        bpool,     closeRule};
    return true;
}

bool Statement::dropTablespace(ZYRVantraPlan& plan) {
    std::vector<std::size_t> name;
    std::size_t k;
    // Anything but a semicolon after the name is refused, since it would not reach the procedure.
    if (!qualifiedName(2, name, k) || name.size() > 2 || (k < count() && !isPunct(k, ';'))) {
        plan = error("DROP TABLESPACE needs a table space name, optionally after its database");
        return true;
    }
    plan.kind = ZYRVantraPlan::Kind::Call;
    plan.text = "CALL zyrvantra.drop_tablespace(?, ?)";
    plan.params = {name.size() == 2 ? std::optional<std::string>(identValue(name[0]))
                                    : std::nullopt,
                   identValue(name.back())};
    return true;
}

ZYRVantraPlan Statement::plan() {
    ZYRVantraPlan plan;
    // In "SET search_path = app" folding would ask for a parameter and a schema in upper case.
    foldNames_ = !(isWord(0, "SET") || isWord(0, "RESET") || isWord(0, "SHOW"));
    const bool create = isWord(0, "CREATE");
    if (create &&
        (isWord(1, "VIEW") || (isWord(1, "OR") && isWord(2, "REPLACE") && isWord(3, "VIEW")))) {
        // Must be set before rewriteTokens, which reads it to decide on the casts for CHAR and
        // VARCHAR.
        inView_ = true;
    }
    if (isWord(0, "SET") && isWord(1, "CURRENT") && isWord(2, "DEGREE")) {
        plan.kind = ZYRVantraPlan::Kind::NoStatement;
        return plan;
    }
    if (isWord(0, "ALTER") && isWord(1, "TABLE")) {
        std::vector<std::size_t> name;
        std::size_t k;
        if (qualifiedName(2, name, k)) {
            if (isWord(k, "ACTIVATE") && isWord(k + 1, "NOT") && isWord(k + 2, "LOGGED") &&
                isWord(k + 3, "INITIALLY") && (k + 4 == count() || isPunct(k + 4, ';'))) {
                plan.kind = ZYRVantraPlan::Kind::NoStatement;
                return plan;
            }
            if (isWord(k, "PRIMARY") && isWord(k + 1, "KEY")) {
                // "ALTER TABLE t PRIMARY KEY (a)" becomes ALTER TABLE "T" ADD PRIMARY KEY ("A"),
                // the form that PostgreSQL accepts.
                insert(tok(k).begin, "ADD ");
            }
        }
    }
    // Runs before the statement handlers, because they put the text from applied() into their
    // parameters and it must contain the rewritten expressions.
    rewriteTokens();
    if (create && isWord(1, "TABLESPACE")) {
        createTablespace(plan);
        return plan;
    }
    if (isWord(0, "DROP") && isWord(1, "TABLESPACE")) {
        dropTablespace(plan);
        return plan;
    }
    if (create && isWord(1, "TABLE") && createTable(plan)) {
        return plan;
    }
    if (create && (isWord(1, "INDEX") || (isWord(1, "UNIQUE") && isWord(2, "INDEX"))) &&
        createIndex(plan)) {
        return plan;
    }
    if (isWord(0, "COMMENT") && isWord(1, "ON") && isWord(2, "TABLE")) {
        std::vector<std::size_t> name;
        std::size_t k;
        if (qualifiedName(3, name, k) && isWord(k, "IS")) {
            plan.kind = ZYRVantraPlan::Kind::CommentOn;
            plan.objectName = nameText(name);
            plan.text = applied();
            // The first text is already stored. The added edit changes the one word, so both texts
            // differ in the object kind alone.
            replace(2, "VIEW");
            plan.viewText = applied();
            return plan;
        }
    }
    plan.kind = ZYRVantraPlan::Kind::Pass;
    plan.text = applied();
    if (callsNodeNumber_) {
        plan.nodeTable = singleFromTable();
    }
    return plan;
}

// The table of a statement whose outer query has one FROM clause that
// names one table, with or without a correlation name; empty otherwise.
// Only a FROM outside every parenthesis is the outer query's.
// Subqueries (a parenthesis that opens a query) may read other tables, so
// long as no NODENUMBER call stands inside one: every call takes the outer
// table's key.
std::string Statement::singleFromTable() const {
    // Works on the source tokens, not on the rewritten text. Each doubtful form yields an empty
    // string, which leaves the call with its own argument rather than with the key of a wrong
    // table.
    std::size_t from = npos;
    std::vector<bool> opened; // per open parenthesis: it opened a query
    std::size_t level = 0;
    for (std::size_t k = 0; k < count(); ++k) {
        if (isPunct(k, '(')) {
            const bool query =
                isWord(k + 1, "SELECT") || isWord(k + 1, "WITH") || isWord(k + 1, "VALUES");
            opened.push_back(query);
            // level counts the open parentheses that began a query, so it stays above zero inside
            // a function call within a subquery too.
            level += query ? 1 : 0;
        } else if (isPunct(k, ')')) {
            if (opened.empty()) {
                return {};
            }
            level -= opened.back() ? 1 : 0;
            opened.pop_back();
        } else if (level > 0) {
            if (isWord(k, "NODENUMBER")) {
                return {};
            }
        } else if (opened.empty() && isWord(k, "FROM")) {
            // Inside any parenthesis a FROM belongs to an expression
            // (SUBSTRING, TRIM, EXTRACT, OVERLAY) or to a subquery.
            if (from != npos) {
                // A second FROM at the outer level means more than one source, as in a UNION. IS
                // DISTINCT FROM outside parentheses counts as well and gives up in the same way.
                return {};
            }
            from = k;
        }
    }
    std::vector<std::size_t> name;
    std::size_t next = 0;
    if (from == npos || !qualifiedName(from + 1, name, next)) {
        return {};
    }
    if (isWord(next, "AS")) {
        ++next;
    }
    // Steps over a correlation name with or without AS. JOIN is a keyword, so in "FROM t JOIN u"
    // it is not taken for one and fails the test below.
    if (isKind(next, ZYRVantraTokenKind::QuotedIdent) ||
        (isKind(next, ZYRVantraTokenKind::Word) && !keywordHere(next))) {
        ++next;
    }
    // What follows must end the FROM clause. A comma or a join names a further table, and the
    // result is then empty.
    const bool ends = next == count() || isPunct(next, ';') || isPunct(next, ')') ||
                      isWord(next, "WHERE") || isWord(next, "GROUP") || isWord(next, "ORDER") ||
                      isWord(next, "FOR") || isWord(next, "FETCH") || isWord(next, "HAVING") ||
                      isWord(next, "LIMIT") || isWord(next, "OPTIMIZE") || isWord(next, "WITH");
    return ends ? nameText(name) : std::string();
}

} // namespace

ZYRVantraPlan ZYRVantraRewriter::plan(std::string_view text, bool mainframe,
                                      const std::vector<std::string>& nodeKey) {
    // The object lives for this call alone, so the views it keeps on text and nodeKey do not
    // outlast the arguments.
    Statement statement(text, mainframe, nodeKey);
    return statement.plan();
}
