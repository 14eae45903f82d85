// What the call-level layer does with one statement text of a Vantra data
// source: pass the adapted text to the driver, answer success without any
// statement, call one of the stand-in's procedures with parameters, decide
// between COMMENT ON TABLE and COMMENT ON VIEW by the object's kind, or
// refuse the text.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct ZYRVantraPlan {
    enum class Kind { Pass, NoStatement, Call, CommentOn, Error };

    Kind kind = Kind::Pass;
    // Pass: the statement; Call: the CALL with parameter markers; CommentOn:
    // the statement for a table.
    std::string text;
    // CommentOn: the statement for a view, and the object name it is about.
    std::string viewText;
    std::string objectName;
    // Call: one value per marker; no value sends NULL.
    std::vector<std::optional<std::string>> params;
    // Pass: a statement that calls NODENUMBER over one table, named here
    // (delimited, as PostgreSQL reads it), whose partitioning key the
    // caller looks up to plan the statement again with it.
    std::string nodeTable;
    // Error: what the caller reads through SQLError.
    std::string sqlState;
    std::string message;
};
