// Filter records: the user's condition, read as a byte count and that many
// bytes, follows "WHERE" in one INSERT with a full select (or a view). The
// condition is the user's own SQL, run under the user's database identity.
#include "prep/ZYRPFilterRecords.h"

#include "kernel/base/ZYRMsg.h"

const char* ZYRPFilterRecords::ClassName = "ZYRPFilterRecords";
const char* ZYRPFilterRecords::FunctionName = "FilterRecords";

ZYRPFilterRecords::ZYRPFilterRecords(short& rc, std::istream& in) {
    rc = loadCommon(in, FunctionName);
    if (rc >= 0) {
        rc = load(in);
    }
    traceLine(ClassName, "Return code = " + std::to_string(rc));
}

ZYRPFilterRecords::~ZYRPFilterRecords() {
    traceLine((std::string("~") + ClassName).c_str(), "");
}

short ZYRPFilterRecords::load(std::istream& in) {
    if (short r = checkFunctionName(FunctionName); r != 0) {
        return r;
    }
    traceLine("load", std::string("Input parameters:  Input stream is ") +
                          (in.good() ? "valid." : "NOT valid."));
    std::string line;
    long m = 0;
    if (!std::getline(in, line) || !zyrpParseNumber(line, m) || m < 1) {
        return finish("load", ZYRMsg::exception(-1, 1, 4651));
    }
    traceLine("load", "Byte count parameter   : '" + line + "'");
    // Grown as the bytes arrive: a count larger than the file allocates
    // nothing up front.
    std::string text;
    zyrpReadBytes(in, m, text);
    if (static_cast<long>(text.size()) < m || in.get() == std::char_traits<char>::eof()) {
        return finish("load", ZYRMsg::exception(-1, 1, 2302, "filter condition",
                                                std::to_string(text.size()).c_str()));
    }
    ivCondition = "WHERE " + text;
    traceLine("load", "Filtering condition parameter: '" + ivCondition + "'");
    return finish("load", 0);
}

short ZYRPFilterRecords::execute() {
    const char* method = "execute";
    std::string statement;
    if (short rc = startLikeInput(statement); rc < 0) {
        return finish(method, rc);
    }
    statement += " SELECT * FROM " + source() + " " + ivCondition;
    return finish(method, fillLikeInput(statement));
}
