// Tokens of an SQL text as PostgreSQL reads it.
//
// The dialect adaptation of the call-level layer works on these tokens so
// that nothing inside a literal ('...' with '' doubling, E'...' with
// backslash escapes, dollar-quoted bodies), a delimited identifier ("...")
// or a comment (-- and nested /* */) is ever touched. Every token keeps its
// byte range in the original text; the text between tokens is nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class ZYRVantraTokenKind {
    Space,        // blanks, tabs, line ends
    Comment,      // -- to the line end, or /* */ with nesting
    Word,         // unquoted identifier or keyword
    QuotedIdent,  // "..." (also U&"...")
    String,       // '...', E'...', B'...', X'...', N'...', U&'...'
    DollarString, // $tag$...$tag$
    Number,       // 12, 1.5, .5, 1e-3
    Param,        // ? or $n
    Punct,        // ( ) , ; [ ] . :
    Operator      // runs of + - * / < > = ~ ! @ # % ^ & | ` and ::
};

struct ZYRVantraToken {
    ZYRVantraTokenKind kind;
    std::size_t begin;
    std::size_t end;
};

class ZYRVantraTokenizer {
public:
    // Splits the whole text; an unterminated literal or comment runs to the end.
    // backslashInPlainStrings reads '...' as a session with
    // standard_conforming_strings off does.
    static std::vector<ZYRVantraToken> tokenize(std::string_view text,
                                                bool backslashInPlainStrings = false);

    // True when a top-level ";" is followed by anything but blanks or comments.
    static bool holdsSeveralStatements(const std::vector<ZYRVantraToken>& tokens,
                                       std::string_view text);

    // The same test under both readings of backslashes in plain literals.
    static bool holdsSeveralStatements(std::string_view text);

    // True when the text ends inside a "--" comment, so that anything
    // appended to it would be commented out.
    static bool endsInLineComment(const std::vector<ZYRVantraToken>& tokens, std::string_view text);

    static bool isSignificant(const ZYRVantraToken& token) {
        return token.kind != ZYRVantraTokenKind::Space && token.kind != ZYRVantraTokenKind::Comment;
    }
};
