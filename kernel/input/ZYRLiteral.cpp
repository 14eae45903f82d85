// ZYRLiteral: reading a literal of the record filter and evaluating it.
#include "kernel/input/ZYRLiteral.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRExtendedFieldType.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/input/ZYRDataInput.h"
#include "kernel/input/ZYRInputText.h"

#include <algorithm>
#include <string>
#include <vector>

// Reads the sign, the predicate name, the count and the argument lines in that order. Every early
// return comes before pivArguments is allocated, so the destructor then deletes a null pointer.
ZYRLiteral::ZYRLiteral(short& rc, std::istream& in, ZYRDataInput* input,
                       ZYRArray<ZYRField*>*& constants) {
    rc = 0;
    static const char* const signs[] = {"+", "-"};
    // Pairs with signs by position: "+" gives 1 and "-" gives 0, the value eval() later tests.
    static const long signValues[] = {1, 0};
    long sign = 1;
    if (!ZYRBuffer::checkTokens(in, 2, signs, signValues, sign, -2)) {
        rc = -2;
        return;
    }
    ivPositive = static_cast<int>(sign);
    char* name = nullptr;
    ZYRBuffer::readToken(in, name);
    ZYRPredicate* predicate = ZYRPredicate::get(name);
    if (predicate == nullptr) {
        rc = ZYRMsg::exception(-2, 0, 2066, name);
        delete[] name;
        return;
    }
    long k = 0;
    if ((rc = ZYRInputText::readLong(in, k, name)) != 0) {
        delete[] name;
        return;
    }
    // readLong accepts the whole range of a long here, so a count of -1 gets this far and has to
    // be refused before the loop.
    if (k < 0) {
        std::string value = std::to_string(k);
        rc = ZYRMsg::exception(-2, 0, 2244, name, value.c_str(), "0 or more");
        delete[] name;
        return;
    }
    ivFunction = predicate->getFunction();
    // The arguments are gathered as they are read: the count alone must not
    // size memory.
    std::vector<ZYRField*> arguments;
    for (long i = 0; i < k; ++i) {
        char* line = nullptr;
        short lineRc = ZYRBuffer::getLine(in, line, 1, 1);
        ZYRField* field = nullptr;
        if (lineRc != 0 || !zyrGetArgumentField(input, line, constants, field)) {
            // The message quotes the line without its first character; the test for an empty line
            // keeps line + 1 inside the string.
            rc = ZYRMsg::exception(-2, 0, 2009, input != nullptr ? input->getName() : "",
                                   line != nullptr && line[0] != '\0' ? line + 1 : "");
            delete[] line;
            delete[] name;
            return;
        }
        delete[] line;
        arguments.push_back(field);
    }
    // A count of 0 still allocates one null slot, so the signature check and the predicate receive
    // an array rather than a null pointer.
    pivArguments = new ZYRField*[arguments.empty() ? 1 : arguments.size()]();
    std::copy(arguments.begin(), arguments.end(), pivArguments);
    ivNbArguments = k;
    rc = ZYRExtendedFieldType::checkSignature(name, pivArguments, k, predicate->getSignature(),
                                              predicate->getNbArguments());
    delete[] name;
}

ZYRLiteral::ZYRLiteral(int positive, ZYRPredicateFunction f, ZYRField** args, long count)
    : ivPositive(positive), ivFunction(f), pivArguments(args), ivNbArguments(count) {}

// Only the array of pointers is freed; the fields are left alone, as constants made for arguments
// are kept in the constructor's constants array.
ZYRLiteral::~ZYRLiteral() {
    delete[] pivArguments;
}

int ZYRLiteral::eval() const {
    int result = ivFunction != nullptr ? ivFunction(pivArguments, ivNbArguments) : 0;
    // Any non-zero result counts as true: a predicate returning 5 gives 1 under "+" and 0 under
    // "-". With no function the result is 0, so a negated literal holds.
    return ivPositive ? (result != 0 ? 1 : 0) : (result == 0 ? 1 : 0);
}
