// ZYRDiscretizationUsingRanges: the seven values of the function
// "DiscretizationUsingRanges", their check against the output, the setters
// of the range table and of the output, their lines (the same in the
// mining-base text and the parameter file), the export description lines and
// the printed form; the output type is always 0 (a table).
#include "api/prep/ZYRDiscretizationUsingRanges.h"

#include "api/prep/ZYRProcessingLines.h"

#include <istream>
#include <ostream>

// Carries seven strings that describe the field to discretize, the table holding the ranges and
// the new field. Constructors, createObject and update pass them in one fixed order, and they
// travel to ZYRProcessingMember as a single Own; get unpacks them again. Unlike a check that looks
// at the parameters alone, checkParameters also receives the output, because the range table may
// not be the output table under option 1. Two text forms exist: all seven values through saveOwn
// and readOwn, and just the name of the range table through saveDescription and readDescription,
// so each pair must be changed together.
const char* const ZYRDiscretizationUsingRanges::cvFunctionName = "DiscretizationUsingRanges";
const char* const ZYRDiscretizationUsingRanges::cvKeyPrefix = "DUR";
const char* const ZYRDiscretizationUsingRanges::cvDescriptionKey =
    "#zyr-discretization-using-ranges-objects_v6";
// Starts as null and is shared by the whole class, not held per object.
ZYRDiscretizationUsingRanges* ZYRDiscretizationUsingRanges::pcvOriginalPtr = nullptr;

namespace {
using DUR = ZYRDiscretizationUsingRanges;
// One number for each kind of value that can be missing, so the message can say which one; the
// return code is -1 in each case.
constexpr long cvNoRangeName = 4561;
constexpr long cvNoBoundary = 4562;
constexpr long cvNoFlag = 4563;
constexpr long cvNoValue = 4564;
constexpr long cvNoRangeSchema = 4565;
constexpr long cvNoInputField = 4693;
// Not a missing value but a clash between two valid names, see the last comparison in
// checkParameters.
constexpr long cvSameAsOutput = 4696;
// The constructors and update insert this type themselves, which is why it is absent from their
// parameter lists.
constexpr ZYR_OutputType cvTable = 0;

// Looks unused but works through its construction at load time; without it the reader would be
// registered just by a call of registerLoaders.
const ZYRProcessingLoaderRegistration<DUR> cvRegistration;
} // namespace

// The same registration as an explicit call, bound to this class by the template argument.
void DUR::registerLoaders() {
    zyrRegisterProcessingLoader<DUR>();
}

// The seven values are all strings and fill Own by position. Two of them in the wrong order would
// compile without a warning and show up later as a wrong table or column, so compare the braces
// with the parameter list after any change.
DUR::ZYRDiscretizationUsingRanges(short& rc, const std::string& name, ZYRMiningBase* base,
                                  ZYRData& input, const std::string& database,
                                  const std::string& tableSpace, ZYRData& output,
                                  ZYR_OutputOption outputOption, const std::string& comment,
                                  const std::string& inputField, const std::string& rangeSchema,
                                  const std::string& rangeName, const std::string& boundaryField,
                                  const std::string& flagField, const std::string& valueField,
                                  const std::string& newField)
    : ZYRProcessingMember(
          rc, name, base, input, database, tableSpace, cvTable, output, outputOption, comment,
          Own{inputField, rangeSchema, rangeName, boundaryField, flagField, valueField, newField}) {
}

// The input is described by server, schema and name; the part from cvTable onwards is the same as
// in the form above.
DUR::ZYRDiscretizationUsingRanges(short& rc, const std::string& name, ZYRMiningBase* base,
                                  const std::string& server, const std::string& database,
                                  const std::string& tableSpace, const std::string& inputSchema,
                                  const std::string& inputName, ZYRData& output,
                                  ZYR_OutputOption outputOption, const std::string& comment,
                                  const std::string& inputField, const std::string& rangeSchema,
                                  const std::string& rangeName, const std::string& boundaryField,
                                  const std::string& flagField, const std::string& valueField,
                                  const std::string& newField)
    : ZYRProcessingMember(rc, name, base, server, database, tableSpace, inputSchema, inputName,
                          cvTable, output, outputOption, comment,
                          Own{inputField, rangeSchema, rangeName, boundaryField, flagField,
                              valueField, newField}) {}

// The output is known by name here, so outputSchema and outputName can be compared directly with
// rangeSchema and rangeName.
DUR::ZYRDiscretizationUsingRanges(short& rc, const std::string& name, ZYRMiningBase* base,
                                  ZYRData& input, const std::string& database,
                                  const std::string& tableSpace, const std::string& outputSchema,
                                  const std::string& outputName, ZYR_OutputOption outputOption,
                                  const std::string& comment, const std::string& inputField,
                                  const std::string& rangeSchema, const std::string& rangeName,
                                  const std::string& boundaryField, const std::string& flagField,
                                  const std::string& valueField, const std::string& newField)
    : ZYRProcessingMember(rc, name, base, input, database, tableSpace, cvTable, outputSchema,
                          outputName, outputOption, comment,
                          Own{inputField, rangeSchema, rangeName, boundaryField, flagField,
                              valueField, newField}) {}

// Two tables and the range table are named by a schema and a name each: input, output, range, in
// this order of the parameters.
DUR::ZYRDiscretizationUsingRanges(short& rc, const std::string& name, ZYRMiningBase* base,
                                  const std::string& server, const std::string& database,
                                  const std::string& tableSpace, const std::string& inputSchema,
                                  const std::string& inputName, const std::string& outputSchema,
                                  const std::string& outputName, ZYR_OutputOption outputOption,
                                  const std::string& comment, const std::string& inputField,
                                  const std::string& rangeSchema, const std::string& rangeName,
                                  const std::string& boundaryField, const std::string& flagField,
                                  const std::string& valueField, const std::string& newField)
    : ZYRProcessingMember(rc, name, base, server, database, tableSpace, inputSchema, inputName,
                          cvTable, outputSchema, outputName, outputOption, comment,
                          Own{inputField, rangeSchema, rangeName, boundaryField, flagField,
                              valueField, newField}) {}

// The code of the inner call is returned unchanged, so a caller sees the same numbers as from a
// constructor's rc.
short DUR::createObject(const std::string& name, ZYRMiningBase* base, ZYRData& input,
                        const std::string& database, const std::string& tableSpace, ZYRData& output,
                        ZYR_OutputOption outputOption, const std::string& comment,
                        const std::string& inputField, const std::string& rangeSchema,
                        const std::string& rangeName, const std::string& boundaryField,
                        const std::string& flagField, const std::string& valueField,
                        const std::string& newField, DUR*& out) {
    // out moves from the last place to the first, and the remaining arguments follow the
    // constructor's parameters after rc. Pattern:: keeps the call from being looked up among this
    // class's own overloads.
    return Pattern::createObject(out, name, base, input, database, tableSpace, output, outputOption,
                                 comment, inputField, rangeSchema, rangeName, boundaryField,
                                 flagField, valueField, newField);
}

short DUR::createObject(const std::string& name, ZYRMiningBase* base, const std::string& server,
                        const std::string& database, const std::string& tableSpace,
                        const std::string& inputSchema, const std::string& inputName,
                        ZYRData& output, ZYR_OutputOption outputOption, const std::string& comment,
                        const std::string& inputField, const std::string& rangeSchema,
                        const std::string& rangeName, const std::string& boundaryField,
                        const std::string& flagField, const std::string& valueField,
                        const std::string& newField, DUR*& out) {
    return Pattern::createObject(out, name, base, server, database, tableSpace, inputSchema,
                                 inputName, output, outputOption, comment, inputField, rangeSchema,
                                 rangeName, boundaryField, flagField, valueField, newField);
}

// Input as an object and output by name: this selects the third constructor, which also supplies
// the output type.
short DUR::createObject(const std::string& name, ZYRMiningBase* base, ZYRData& input,
                        const std::string& database, const std::string& tableSpace,
                        const std::string& outputSchema, const std::string& outputName,
                        ZYR_OutputOption outputOption, const std::string& comment,
                        const std::string& inputField, const std::string& rangeSchema,
                        const std::string& rangeName, const std::string& boundaryField,
                        const std::string& flagField, const std::string& valueField,
                        const std::string& newField, DUR*& out) {
    return Pattern::createObject(out, name, base, input, database, tableSpace, outputSchema,
                                 outputName, outputOption, comment, inputField, rangeSchema,
                                 rangeName, boundaryField, flagField, valueField, newField);
}

// With both tables given by name, sixteen strings are passed, so the order of the arguments
// deserves a second look at each call.
short DUR::createObject(const std::string& name, ZYRMiningBase* base, const std::string& server,
                        const std::string& database, const std::string& tableSpace,
                        const std::string& inputSchema, const std::string& inputName,
                        const std::string& outputSchema, const std::string& outputName,
                        ZYR_OutputOption outputOption, const std::string& comment,
                        const std::string& inputField, const std::string& rangeSchema,
                        const std::string& rangeName, const std::string& boundaryField,
                        const std::string& flagField, const std::string& valueField,
                        const std::string& newField, DUR*& out) {
    return Pattern::createObject(out, name, base, server, database, tableSpace, inputSchema,
                                 inputName, outputSchema, outputName, outputOption, comment,
                                 inputField, rangeSchema, rangeName, boundaryField, flagField,
                                 valueField, newField);
}

// Counterpart of update, with the mining base in addition. The values common to the settings
// classes are filled by the inherited get itself, the seven own ones below.
short DUR::get(std::string& name, ZYRMiningBase*& base, std::string& server, std::string& database,
               std::string& tableSpace, std::string& inputSchema, std::string& inputName,
               std::string& outputSchema, std::string& outputName, ZYR_OutputOption& outputOption,
               std::string& comment, std::string& inputField, std::string& rangeSchema,
               std::string& rangeName, std::string& boundaryField, std::string& flagField,
               std::string& valueField, std::string& newField) const {
    // Needed as a target for the inherited get, whose signature includes the type; it is not
    // passed on to the caller.
    ZYR_OutputType outputType = 0;
    Own own;
    const short rc =
        ZYRProcessingMember::get(name, base, server, database, tableSpace, inputSchema, inputName,
                                 outputType, outputSchema, outputName, outputOption, comment, own);
    // A positive code still delivers the values. After a negative one the seven strings of the
    // caller stay as they were, so old contents must not be mistaken for a result.
    if (rc >= 0) {
        inputField = own.inputField;
        rangeSchema = own.rangeSchema;
        rangeName = own.rangeName;
        boundaryField = own.boundaryField;
        flagField = own.flagField;
        valueField = own.valueField;
        newField = own.newField;
    }
    return rc;
}

// Expects the complete set of values, the unchanged ones included, and packs the seven own ones as
// the constructors do. The fixed type is added so that an update cannot turn the output into
// something other than a table.
short DUR::update(const std::string& name, const std::string& server, const std::string& database,
                  const std::string& tableSpace, const std::string& inputSchema,
                  const std::string& inputName, const std::string& outputSchema,
                  const std::string& outputName, ZYR_OutputOption outputOption,
                  const std::string& comment, const std::string& inputField,
                  const std::string& rangeSchema, const std::string& rangeName,
                  const std::string& boundaryField, const std::string& flagField,
                  const std::string& valueField, const std::string& newField) {
    return ZYRProcessingMember::update(
        name, server, database, tableSpace, inputSchema, inputName, cvTable, outputSchema,
        outputName, outputOption, comment,
        Own{inputField, rangeSchema, rangeName, boundaryField, flagField, valueField, newField});
}

// Tests run from the input field to the clash with the output and stop at the first fault: with
// both rangeSchema and flagField empty, 4565 is reported and 4563 is not. The output values are
// parameters because Own does not contain them.
short DUR::checkParameters(const Own& own, const std::string& outputSchema,
                           const std::string& outputName, ZYR_OutputOption outputOption) {
    if (own.inputField.empty())
        return assignException(pcvException, -1, cvNoInputField, "discretize field");
    if (own.rangeSchema.empty())
        return assignException(pcvException, -1, cvNoRangeSchema);
    if (own.rangeName.empty())
        return assignException(pcvException, -1, cvNoRangeName);
    if (own.boundaryField.empty())
        return assignException(pcvException, -1, cvNoBoundary);
    if (own.flagField.empty())
        return assignException(pcvException, -1, cvNoFlag);
    if (own.valueField.empty())
        return assignException(pcvException, -1, cvNoValue);
    // All three conditions must hold: range table and output both S.R with option 1 give 4696,
    // while the same names with option 0 pass. The names are compared character by character, so
    // "S" and "s" count as different. The range names are known to be non-empty here, so an output
    // without names cannot match by accident.
    if (outputSchema == own.rangeSchema && outputName == own.rangeName && outputOption == 1)
        return assignException(pcvException, -1, cvSameAsOutput);
    // All seven values are written as single lines, so a break in any of them would move the later
    // ones into the wrong members when read.
    return refuseLineBreaks({&own.inputField, &own.rangeSchema, &own.rangeName, &own.boundaryField,
                             &own.flagField, &own.valueField, &own.newField});
}

// The member pointers tell the shared function which two members of Own hold the range table; the
// other five are not handed over.
short DUR::setRangeData(ZYRData& range) {
    return setSecondTable(range, &Own::rangeSchema, &Own::rangeName);
}

// The output takes part in the rule behind message 4696, so a new output can clash with a range
// table that was acceptable before.
short DUR::setOutputData(ZYRData& output) {
    return setCheckedOutputData(output);
}

// No code is returned, so a failed write has to be noticed from the state of the stream.
void DUR::saveOwn(std::ostream& out, const Own& own) {
    writeParameters(out, own);
}

// The list holds pointers because a braced list of strings would hold copies, and the members
// would stay unread. Its order must equal the one in writeParameters, since the lines carry no
// names.
void DUR::readOwn(std::istream& in, Own& own) {
    for (std::string* value : {&own.inputField, &own.rangeSchema, &own.rangeName,
                               &own.boundaryField, &own.flagField, &own.valueField, &own.newField})
        zyrReadLine(in, *value);
}

// Writes seven lines, from inputField to newField, each ended by a line break. Adding a value
// means extending this list and the one in readOwn at the same position.
void DUR::writeParameters(std::ostream& out, const Own& own) {
    for (const std::string* value :
         {&own.inputField, &own.rangeSchema, &own.rangeName, &own.boundaryField, &own.flagField,
          &own.valueField, &own.newField})
        out << *value << '\n';
}

// Writes just the two names that identify the range table, schema first; the fields and the new
// name are not part of the description.
short DUR::saveDescription(std::ostream& des, const Own& own) {
    des << own.rangeSchema << '\n' << own.rangeName << '\n';
    // Tested after both lines, so a failure at either one gives -3 with message 1004, as does a
    // stream that had already failed on entry. Nothing is flushed here, so an error that appears
    // when the buffer is emptied is not seen yet.
    return des.fail() ? assignException(pcvException, -3, 1004) : 0;
}

// Fills two members and leaves the other five as they are, so the caller has to get those from
// elsewhere, such as readOwn.
void DUR::readDescription(std::istream& des, Own& own) {
    zyrReadLine(des, own.rangeSchema);
    zyrReadLine(des, own.rangeName);
}

// Follows the order of the parameter lines but adds labels and a closing blank line, so readOwn
// cannot take this text.
void DUR::printOwn(std::ostream& out, const Own& own) {
    out << label("input field name:") << own.inputField << '\n'
        << label("range schema name:") << own.rangeSchema << '\n'
        << label("range data source name:") << own.rangeName << '\n'
        << label("range boundary field:") << own.boundaryField << '\n'
        << label("range flag field:") << own.flagField << '\n'
        << label("range value field:") << own.valueField << '\n'
        << label("new field name:") << own.newField << '\n'
        << '\n';
}
