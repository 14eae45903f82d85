// The function field: checks against the function's declaration and
// against its table, its parameter lines and its mining-base text.
#include "api/data/ZYRFunctionField.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRAtomicSelection.h"
#include "api/core/ZYRIFStream.h"
#include "api/data/ZYRDataTable.h"
#include "api/data/ZYRFieldSet.h"
#include "api/data/ZYRFunctionDeclaration.h"
#include "api/rules/ZYRNameMapping.h"

#include <new>

namespace {

// Builds, checks, writes and reloads a field that applies a declared function to a list of
// arguments. The constructor and update run checkParameters, which compares the arguments and the
// result type with the declaration before anything is stored. checkField later tests each argument
// against a table, using the type codes of the same declaration. save and load must keep the same
// line order, while loadV1 reads the older text and goes through the constructor, so its result is
// checked at once.
constexpr long cvBadArgument = 1273;
constexpr long cvInvalidField = 1278;
constexpr long cvUndeclared = 1295;
constexpr long cvArgumentCount = 1296;
constexpr long cvResultType = 1297;
constexpr long cvNoCategorical = 1298;
constexpr long cvNoNumeric = 1299;

} // namespace

ZYRFunctionField::ZYRFunctionField() {
    ivKind = cvFunctionKind;
}

ZYRFunctionField::ZYRFunctionField(short& rc, std::string name, const std::string& function,
                                   const std::vector<std::string>& arguments, ZYR_FieldType type,
                                   ZYR_Cardinality)
    : ZYRComputedField(rc, name, type) {
    ivKind = cvFunctionKind;
    // The parameters are checked only if the base class accepted the name and type; otherwise its
    // failure stays the result.
    if (rc >= 0) {
        // The cardinality comes from the function's declaration; the one passed to the constructor
        // is not used.
        ZYR_Cardinality cardinality = 0;
        rc = checkParameters(ivName, function, arguments, type, cardinality);
        if (rc >= 0) {
            ivArguments = arguments;
            ivFunctionName = function;
            ivCardinality = cardinality;
        }
    }
    // Keeps the result in the object, so that checkField refuses a field whose construction
    // failed.
    ivRc = rc;
}

ZYRFunctionField::ZYRFunctionField(const ZYRFunctionField& other) = default;

ZYRFunctionField& ZYRFunctionField::operator=(const ZYRFunctionField& other) {
    if (this != &other) {
        ZYRComputedField::operator=(other);
        ivArguments = other.ivArguments;
        ivFunctionName = other.ivFunctionName;
    }
    return *this;
}

ZYRFunctionField::~ZYRFunctionField() = default;

short ZYRFunctionField::checkParameters(const std::string& name, const std::string& function,
                                        const std::vector<std::string>& arguments,
                                        ZYR_FieldType type, ZYR_Cardinality& cardinality) {
    // save writes the function and every argument on a line of its own, so a line break inside one
    // would shift all the lines that load reads after it.
    short rc = zyrCheckNoLineBreak(function);
    if (rc == 0)
        rc = checkArgumentLines(arguments);
    if (rc < 0)
        return rc;
    // The look-up reads the declaration file on first use. Null stands for an unknown function and
    // also for a file that could not be read; both are reported as 1295.
    const ZYRFunctionDeclaration* declaration =
        ZYRFunctionDeclaration::getFunctionDeclaration(function);
    if (declaration == nullptr)
        return assignException(pcvException, -2, cvUndeclared, function, stripName(name));
    const long declared = declaration->getArgumentCount();
    // A declared count of 0 or less takes any number of arguments. With 2 declared and 3 given,
    // the call fails with 1296 and both counts go into the message.
    if (declared > 0 && declared != static_cast<long>(arguments.size()))
        return assignException(pcvException, -2, cvArgumentCount, function, stripName(name),
                               std::to_string(declared), std::to_string(arguments.size()));
    // The value kind of the field type must equal the declared result type, so a function from the
    // categorical block cannot fill a numeric field.
    if (zyrValueKind(type) != static_cast<int>(declaration->getDataType()))
        return assignException(pcvException, -2, cvResultType, stripName(name), function);
    // Set only after every check has passed; on failure the caller's variable keeps its value.
    cardinality = declaration->getCardinality();
    return 0;
}

short ZYRFunctionField::update(const std::vector<std::string>& arguments) {
    // A local copy takes the cardinality that checkParameters sets; update itself changes only the
    // arguments, and those only after the check succeeds.
    ZYR_Cardinality cardinality = ivCardinality;
    const short rc = checkParameters(ivName, ivFunctionName, arguments, ivFieldType, cardinality);
    if (rc < 0)
        return rc;
    ivArguments = arguments;
    return rc;
}

short ZYRFunctionField::get(std::string& name, ZYR_FieldType& type, std::string& function,
                            std::vector<std::string>& arguments,
                            ZYR_Cardinality& cardinality) const {
    name = ivName;
    type = ivFieldType;
    function = ivFunctionName;
    arguments = ivArguments;
    cardinality = ivCardinality;
    return 0;
}

short ZYRFunctionField::checkField(ZYRDataTable& table, int report, ZYRException*& exc, short) {
    // With report 0 the failure is returned as a bare -2 and exc is left untouched; the refusals
    // below follow the same rule.
    if (ivRc < 0)
        return report != 0 ? assignException(exc, -2, cvInvalidField, ivName) : -2;
    // Looked up again on each check, since the declarations may have been dropped and reread after
    // the field was built.
    const ZYRFunctionDeclaration* declaration =
        ZYRFunctionDeclaration::getFunctionDeclaration(ivFunctionName);
    if (declaration == nullptr)
        return report != 0 ? assignException(exc, -2, cvUndeclared, ivFunctionName, ivName) : -2;
    const std::vector<long>& codes = declaration->getCodes();
    for (size_t i = 0; i < ivArguments.size(); ++i) {
        const std::string& argument = ivArguments[i];
        // Captures the current argument, so that the message names the one that failed along with
        // the field.
        auto refuse = [&](long number) {
            return report != 0 ? assignException(exc, -2, number, argument, ivName)
                               : static_cast<short>(-2);
        };
        // A declaration without codes accepts no argument.
        if (codes.empty())
            return refuse(cvBadArgument);
        // The last code serves all further positions. With codes 2 and 1 and four arguments, the
        // codes used are 2, 1, 1, 1, which lets a function with any number of arguments declare
        // just a few.
        const long code = i < codes.size() ? codes[i] : codes.back();
        int kind = 2;
        if (argument.find_first_of("\n\r") != std::string::npos)
            return refuse(cvBadArgument);
        if (isFieldName(argument)) {
            // An argument in field-name form must exist in this table; the constructor cannot test
            // that because it has no table.
            const ZYRDataField* field = table.getField(argument);
            if (field == nullptr)
                return refuse(cvBadArgument);
            kind = zyrValueKind(field->getFieldType());
        } else {
            std::string value;
            int isLiteral = 0;
            ZYR_FieldDataType type = ZYR_FieldNameData;
            // What is not a field name must decode as a literal; either a decode result of 0 or a
            // cleared literal flag refuses it.
            if (ZYRAtomicSelection::decode(argument, value, isLiteral, type) == 0 || isLiteral == 0)
                return refuse(cvBadArgument);
            // Literals are mapped to the same kinds as fields, 1 for numeric and 0 for
            // categorical, so that one test below serves both.
            kind = type == ZYR_NumericData ? 1 : 0;
        }
        ZYR_Cardinality cardinality = 0;
        int numericAllowed = 0, categoricalAllowed = 0;
        ZYRFunctionDeclaration::decodeArgType(code, cardinality, numericAllowed,
                                              categoricalAllowed);
        // Without reporting a mismatch ends the check as no failure.
        if (kind == 0 && categoricalAllowed == 0)
            return report != 0 ? refuse(cvNoCategorical) : static_cast<short>(0);
        // A numeric argument at a position with code 1 has numericAllowed 0, so it is refused with
        // 1299 when reporting. Without reporting, the 0 returned here also leaves the remaining
        // arguments unchecked.
        if (kind == 1 && numericAllowed == 0)
            return report != 0 ? refuse(cvNoNumeric) : static_cast<short>(0);
    }
    return 0;
}

short ZYRFunctionField::refreshUseRel(ZYRMiningBase*, const std::string&) {
    return 0;
}

short ZYRFunctionField::writeComputedFieldParameters(std::ostream& os, int withNameMappings,
                                                     ZYRException*& exc) {
    writeDataFieldParameters1(os);
    // The count ends this line and tells how many argument lines follow, as in "function sum 2"
    // and then two lines. The common field settings must enclose this part, hence the two calls
    // around it.
    os << "function " << ivFunctionName << ' ' << ivArguments.size() << '\n';
    for (const std::string& argument : ivArguments)
        os << ZYRAtomicSelection::daccArg(argument) << '\n';
    return writeDataFieldParameters2(os, withNameMappings, exc);
}

short ZYRFunctionField::save(std::ostream& os) const {
    // The kind comes ahead of the base text. load starts with the base text and has no read of its
    // own for this line.
    os << cvFunctionKind << '\n';
    const short rc = ZYRDataField::save(os);
    if (rc < 0)
        return rc;
    // The argument count must precede the arguments, because it is what marks the end of the list
    // in the text.
    os << ivFunctionName << '\n' << ivArguments.size() << '\n';
    for (const std::string& argument : ivArguments)
        os << argument << '\n';
    return rc;
}

short ZYRFunctionField::load(std::istream& is, ZYRMiningBase* base, int fieldFlag) {
    // A result of 0 or more is kept and returned at the end, so a warning from the base text is
    // not lost.
    const short rc = ZYRDataField::load(is, base, fieldFlag);
    if (rc < 0)
        return rc;
    // Follows the order in which save wrote the lines. The function is not compared with its
    // declaration here; that waits until checkField.
    zyrReadLine(is, ivFunctionName);
    const short args = loadArguments(is, ivArguments);
    // Storing the failure makes checkField refuse the half-read field.
    if (args < 0)
        return ivRc = args;
    return rc;
}

short ZYRFunctionField::loadV1(ZYRIFStream& is, ZYRMiningBase* base, ZYRFunctionField*& field,
                               ZYRException*& exc, int flag) {
    // Cleared first, so that the caller sees null when reading the head or the arguments fails.
    field = nullptr;
    OldFieldHead head;
    short rc = loadV1Head(is, base, flag, head, exc);
    if (rc < 0)
        return rc;
    std::string function;
    zyrReadLine(is, function);
    std::vector<std::string> arguments;
    rc = loadArguments(is, arguments);
    if (rc < 0) {
        // loadArguments has no exception parameter, so its report is moved from the class-level
        // exception to the caller's.
        ZYRException::move(pcvException, exc);
        return rc;
    }
    short made = 0;
    // The nothrow form gives null when there is no memory for the object, which becomes -3 below.
    // A parameter failure does not show in the pointer; it comes back in made, which finishV1
    // receives.
    field = new (std::nothrow)
        ZYRFunctionField(made, head.name, function, arguments, head.type, head.cardinality);
    if (field == nullptr)
        return assignException(exc, -3, 1003);
    return field->finishV1(head, made, exc);
}
