// Tokenizer of SQL texts for the dialect adaptation of the call-level layer.
#include "platform/vantra/cli/ZYRVantraTokenizer.h"

namespace {

// Splits an SQL text into tokens that cover it without gaps, and answers two questions about
// statement ends from them. tokenize looks at up to three bytes at its position, picks the token
// kind, finds the token's end and moves on to it. The order of its branches matters: comments come
// before operators, and prefixed literals such as E'...' before words. The two checks read the
// tokens together with the text, so both must belong to the same string, since a token holds only
// offsets.
bool isIdentStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

bool isIdentChar(unsigned char c) {
    // A $ may stand inside a name but not begin it, so that a$1 stays one word and is not read as
    // a parameter.
    return isIdentStart(c) || (c >= '0' && c <= '9') || c == '$';
}

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

bool isSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isOperatorChar(unsigned char c) {
    switch (c) {
    case '+':
    case '-':
    case '*':
    case '/':
    case '<':
    case '>':
    case '=':
    case '~':
    case '!':
    case '@':
    case '#':
    case '%':
    case '^':
    case '&':
    case '|':
    case '`':
        return true;
    default:
        return false;
    }
}

// End of a '...' literal starting at the quote; backslashes escape in E'...'.
std::size_t quotedEnd(std::string_view t, std::size_t quote, bool backslashEscapes) {
    // With the quote at 0, 'a'';b' skips the doubled quote at 2 and 3 and ends at 7.
    std::size_t i = quote + 1;
    while (i < t.size()) {
        if (backslashEscapes && t[i] == '\\') {
            i += 2;
            continue;
        }
        if (t[i] == '\'') {
            if (i + 1 < t.size() && t[i + 1] == '\'') {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return t.size();
}

// The end of a delimited identifier, which only a doubled quote continues; a backslash has no
// meaning here.
std::size_t identEnd(std::string_view t, std::size_t quote) {
    std::size_t i = quote + 1;
    while (i < t.size()) {
        if (t[i] == '"') {
            if (i + 1 < t.size() && t[i + 1] == '"') {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return t.size();
}

// Expects start at the opening mark, which brings depth to 1. With one comment nested in another,
// depth goes 1, 2, 1, 0, and only the last closing mark ends the token. Both bytes of a mark are
// skipped together, so the star of an opening mark cannot serve in a closing one.
std::size_t blockCommentEnd(std::string_view t, std::size_t start) {
    int depth = 0;
    std::size_t i = start;
    while (i < t.size()) {
        if (t[i] == '/' && i + 1 < t.size() && t[i + 1] == '*') {
            ++depth;
            i += 2;
        } else if (t[i] == '*' && i + 1 < t.size() && t[i + 1] == '/') {
            --depth;
            i += 2;
            if (depth == 0) {
                return i;
            }
        } else {
            ++i;
        }
    }
    return t.size();
}

// A dollar quote "$tag$" at position i, or 0 when there is none.
std::size_t dollarTagLength(std::string_view t, std::size_t i) {
    // $$ gives 2 and $b$ gives 3. A tag cannot begin with a digit, which keeps $1 free for
    // parameters.
    std::size_t j = i + 1;
    if (j < t.size() && isIdentStart(static_cast<unsigned char>(t[j]))) {
        ++j;
        while (j < t.size() && isIdentChar(static_cast<unsigned char>(t[j])) && t[j] != '$') {
            ++j;
        }
    }
    if (j < t.size() && t[j] == '$') {
        return j + 1 - i;
    }
    return 0;
}

} // namespace

std::vector<ZYRVantraToken> ZYRVantraTokenizer::tokenize(std::string_view t,
                                                         bool backslashInPlainStrings) {
    std::vector<ZYRVantraToken> out;
    std::size_t i = 0;
    // Closes the token at i and moves to its end, so that the tokens follow each other without
    // gaps. Each branch must pass an end beyond i, or the loop would not finish.
    auto add = [&](ZYRVantraTokenKind kind, std::size_t end) {
        out.push_back({kind, i, end});
        i = end;
    };
    while (i < t.size()) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        const unsigned char n = i + 1 < t.size() ? static_cast<unsigned char>(t[i + 1]) : 0;
        const unsigned char n2 = i + 2 < t.size() ? static_cast<unsigned char>(t[i + 2]) : 0;
        if (isSpace(c)) {
            std::size_t j = i;
            while (j < t.size() && isSpace(static_cast<unsigned char>(t[j]))) {
                ++j;
            }
            add(ZYRVantraTokenKind::Space, j);
        } else if (c == '-' && n == '-') {
            // The server's lexer ends a line comment at either line-end byte.
            std::size_t j = t.find_first_of("\r\n", i);
            add(ZYRVantraTokenKind::Comment, j == std::string_view::npos ? t.size() : j);
        } else if (c == '/' && n == '*') {
            add(ZYRVantraTokenKind::Comment, blockCommentEnd(t, i));
        } else if (c == '\'') {
            add(ZYRVantraTokenKind::String, quotedEnd(t, i, backslashInPlainStrings));
        } else if (c == '"') {
            add(ZYRVantraTokenKind::QuotedIdent, identEnd(t, i));
        } else if ((c == 'E' || c == 'e') && n == '\'') {
            // The literal is scanned from its quote, while the token keeps the prefix. Backslashes
            // escape here whatever backslashInPlainStrings says.
            add(ZYRVantraTokenKind::String, quotedEnd(t, i + 1, true));
        } else if ((c == 'B' || c == 'b' || c == 'X' || c == 'x' || c == 'N' || c == 'n') &&
                   n == '\'') {
            add(ZYRVantraTokenKind::String,
                quotedEnd(t, i + 1, (c == 'N' || c == 'n') && backslashInPlainStrings));
        } else if ((c == 'U' || c == 'u') && n == '&' && n2 == '\'') {
            add(ZYRVantraTokenKind::String, quotedEnd(t, i + 2, false));
        } else if ((c == 'U' || c == 'u') && n == '&' && n2 == '"') {
            add(ZYRVantraTokenKind::QuotedIdent, identEnd(t, i + 2));
        } else if (isIdentStart(c)) {
            std::size_t j = i + 1;
            while (j < t.size() && isIdentChar(static_cast<unsigned char>(t[j]))) {
                ++j;
            }
            add(ZYRVantraTokenKind::Word, j);
        } else if (isDigit(c) || (c == '.' && isDigit(n))) {
            std::size_t j = i;
            while (j < t.size() && isDigit(static_cast<unsigned char>(t[j]))) {
                ++j;
            }
            // A dot followed by a second dot is left alone, so 1..5 yields the number 1 first.
            if (j < t.size() && t[j] == '.' && !(j + 1 < t.size() && t[j + 1] == '.')) {
                ++j;
                while (j < t.size() && isDigit(static_cast<unsigned char>(t[j]))) {
                    ++j;
                }
            }
            if (j < t.size() && (t[j] == 'e' || t[j] == 'E')) {
                std::size_t k = j + 1;
                if (k < t.size() && (t[k] == '+' || t[k] == '-')) {
                    ++k;
                }
                // The exponent counts only with a digit behind it: 1e-3 is one number, while 1e
                // ends the number at 1 and leaves e as a word.
                if (k < t.size() && isDigit(static_cast<unsigned char>(t[k]))) {
                    while (k < t.size() && isDigit(static_cast<unsigned char>(t[k]))) {
                        ++k;
                    }
                    j = k;
                }
            }
            add(ZYRVantraTokenKind::Number, j);
        } else if (c == '$') {
            if (isDigit(n)) {
                std::size_t j = i + 1;
                while (j < t.size() && isDigit(static_cast<unsigned char>(t[j]))) {
                    ++j;
                }
                add(ZYRVantraTokenKind::Param, j);
            } else if (std::size_t len = dollarTagLength(t, i); len > 0) {
                std::string_view tag = t.substr(i, len);
                // The search starts behind the opening tag, and only the same tag ends the body;
                // quotes and semicolons in it mean nothing.
                std::size_t close = t.find(tag, i + len);
                add(ZYRVantraTokenKind::DollarString,
                    close == std::string_view::npos ? t.size() : close + len);
            } else {
                add(ZYRVantraTokenKind::Punct, i + 1);
            }
        } else if (c == '?') {
            add(ZYRVantraTokenKind::Param, i + 1);
        } else if (c == ':' && n == ':') {
            add(ZYRVantraTokenKind::Operator, i + 2);
        } else if (isOperatorChar(c)) {
            std::size_t j = i;
            while (j < t.size() && isOperatorChar(static_cast<unsigned char>(t[j]))) {
                // A comment may start in the middle of a run, as in a+--c; the run stops before
                // it. It cannot stop on its first byte, since comments are tested earlier.
                if ((t[j] == '-' && j + 1 < t.size() && t[j + 1] == '-') ||
                    (t[j] == '/' && j + 1 < t.size() && t[j + 1] == '*')) {
                    break;
                }
                ++j;
            }
            add(ZYRVantraTokenKind::Operator, j);
        } else {
            add(ZYRVantraTokenKind::Punct, i + 1);
        }
    }
    return out;
}

// The second of two semicolons is significant too, so SELECT 1;; counts as several.
bool ZYRVantraTokenizer::holdsSeveralStatements(const std::vector<ZYRVantraToken>& tokens,
                                                std::string_view text) {
    bool afterBreak = false;
    for (const ZYRVantraToken& token : tokens) {
        if (!isSignificant(token)) {
            continue;
        }
        if (afterBreak) {
            return true;
        }
        if (token.kind == ZYRVantraTokenKind::Punct && text[token.begin] == ';') {
            afterBreak = true;
        }
    }
    return false;
}

// Trace 'x\' ' ; DROP TABLE T; -- ': read plainly, the first literal ends right after the
// backslash and the rest is a second literal, so there is one statement. With escapes, the literal
// ends at the third quote and DROP follows a semicolon, so the answer is true.
bool ZYRVantraTokenizer::holdsSeveralStatements(std::string_view text) {
    // A session may turn standard_conforming_strings off, and then a backslash
    // escapes a quote in a plain literal; the text must hold one statement
    // under either reading.
    return holdsSeveralStatements(tokenize(text, false), text) ||
           holdsSeveralStatements(tokenize(text, true), text);
}

// With a line end behind the comment the last token is a Space and the answer is false; the
// two-byte comparison tells line comments from block comments.
bool ZYRVantraTokenizer::endsInLineComment(const std::vector<ZYRVantraToken>& tokens,
                                           std::string_view text) {
    // A line comment stops before its line end, so it is the last token only
    // when nothing closes it.
    return !tokens.empty() && tokens.back().kind == ZYRVantraTokenKind::Comment &&
           text.compare(tokens.back().begin, 2, "--") == 0;
}
