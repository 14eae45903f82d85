// ZYRDiscretizationIntoQuantiles: the input field, number of quantiles and
// new field of the function "DiscretizationIntoQuantiles", their check,
// their lines (the same in the mining-base text and the parameter file) and
// the printed form; the output type is always 0 (a table).
#include "api/prep/ZYRDiscretizationIntoQuantiles.h"

#include "api/prep/ZYRProcessingLines.h"

#include <istream>
#include <ostream>

// Turns three loose values into one Own and leaves the rest to ZYRProcessingMember. The
// constructors and update pack inputField, quantiles and newField in that order and add the fixed
// output type; get goes the other way and unpacks them. checkParameters judges a packed Own
// without needing an object. The text side rests on a layout of three lines: saveOwn goes through
// writeParameters, and readOwn has to consume the lines in the same order.
const char* const ZYRDiscretizationIntoQuantiles::cvFunctionName = "DiscretizationIntoQuantiles";
const char* const ZYRDiscretizationIntoQuantiles::cvKeyPrefix = "DIQ";
// Null until something is stored, so code that uses the pointer must allow for that state.
ZYRDiscretizationIntoQuantiles* ZYRDiscretizationIntoQuantiles::pcvOriginalPtr = nullptr;

namespace {
using DIQ = ZYRDiscretizationIntoQuantiles;
// checkParameters returns -1 for each of its three own refusals, so the message number is what
// tells them apart.
constexpr long cvNoQuantiles = 4541;
constexpr long cvNoNewField = 4692;
constexpr long cvNoInputField = 4693;
// Passed to the base by the four constructors and by update, whose own parameter lists have no
// output type.
constexpr ZYR_OutputType cvTable = 0;

// Nothing refers to this object by name; it exists for what its construction does while the
// library is loaded. Removing it as unused would take away the automatic registration of the
// reader.
const ZYRProcessingLoaderRegistration<DIQ> cvRegistration;
} // namespace

// Does the registration on request; the template argument ties the loader to this class.
void DIQ::registerLoaders() {
    zyrRegisterProcessingLoader<DIQ>();
}

// Own{...} fills the struct by position, so the order must follow the members of
// ZYRQuantileParameters. Both field names are strings: exchanging them would compile and make the
// new column the input. The body is empty because the base does the work and reports through rc.
DIQ::ZYRDiscretizationIntoQuantiles(short& rc, const std::string& name, ZYRMiningBase* base,
                                    ZYRData& input, const std::string& database,
                                    const std::string& tableSpace, ZYRData& output,
                                    ZYR_OutputOption outputOption, const std::string& comment,
                                    const std::string& inputField, long quantiles,
                                    const std::string& newField)
    : ZYRProcessingMember(rc, name, base, input, database, tableSpace, cvTable, output,
                          outputOption, comment, Own{inputField, quantiles, newField}) {}

// Server, schema and name replace the input object. cvTable still has to stand directly before the
// output, where the base takes the type.
DIQ::ZYRDiscretizationIntoQuantiles(short& rc, const std::string& name, ZYRMiningBase* base,
                                    const std::string& server, const std::string& database,
                                    const std::string& tableSpace, const std::string& inputSchema,
                                    const std::string& inputName, ZYRData& output,
                                    ZYR_OutputOption outputOption, const std::string& comment,
                                    const std::string& inputField, long quantiles,
                                    const std::string& newField)
    : ZYRProcessingMember(rc, name, base, server, database, tableSpace, inputSchema, inputName,
                          cvTable, output, outputOption, comment,
                          Own{inputField, quantiles, newField}) {}

// With a named output the type goes before outputSchema, the same place it has before an output
// object.
DIQ::ZYRDiscretizationIntoQuantiles(short& rc, const std::string& name, ZYRMiningBase* base,
                                    ZYRData& input, const std::string& database,
                                    const std::string& tableSpace, const std::string& outputSchema,
                                    const std::string& outputName, ZYR_OutputOption outputOption,
                                    const std::string& comment, const std::string& inputField,
                                    long quantiles, const std::string& newField)
    : ZYRProcessingMember(rc, name, base, input, database, tableSpace, cvTable, outputSchema,
                          outputName, outputOption, comment, Own{inputField, quantiles, newField}) {
}

DIQ::ZYRDiscretizationIntoQuantiles(short& rc, const std::string& name, ZYRMiningBase* base,
                                    const std::string& server, const std::string& database,
                                    const std::string& tableSpace, const std::string& inputSchema,
                                    const std::string& inputName, const std::string& outputSchema,
                                    const std::string& outputName, ZYR_OutputOption outputOption,
                                    const std::string& comment, const std::string& inputField,
                                    long quantiles, const std::string& newField)
    : ZYRProcessingMember(rc, name, base, server, database, tableSpace, inputSchema, inputName,
                          cvTable, outputSchema, outputName, outputOption, comment,
                          Own{inputField, quantiles, newField}) {}

// After out, the call repeats the parameters that the matching constructor has after rc, in the
// same order. cvTable does not appear, because that constructor adds it.
short DIQ::createObject(const std::string& name, ZYRMiningBase* base, ZYRData& input,
                        const std::string& database, const std::string& tableSpace, ZYRData& output,
                        ZYR_OutputOption outputOption, const std::string& comment,
                        const std::string& inputField, long quantiles, const std::string& newField,
                        DIQ*& out) {
    // The qualification with Pattern matters: an unqualified call would find the overloads of this
    // class, none of which takes out first.
    return Pattern::createObject(out, name, base, input, database, tableSpace, output, outputOption,
                                 comment, inputField, quantiles, newField);
}

short DIQ::createObject(const std::string& name, ZYRMiningBase* base, const std::string& server,
                        const std::string& database, const std::string& tableSpace,
                        const std::string& inputSchema, const std::string& inputName,
                        ZYRData& output, ZYR_OutputOption outputOption, const std::string& comment,
                        const std::string& inputField, long quantiles, const std::string& newField,
                        DIQ*& out) {
    return Pattern::createObject(out, name, base, server, database, tableSpace, inputSchema,
                                 inputName, output, outputOption, comment, inputField, quantiles,
                                 newField);
}

short DIQ::createObject(const std::string& name, ZYRMiningBase* base, ZYRData& input,
                        const std::string& database, const std::string& tableSpace,
                        const std::string& outputSchema, const std::string& outputName,
                        ZYR_OutputOption outputOption, const std::string& comment,
                        const std::string& inputField, long quantiles, const std::string& newField,
                        DIQ*& out) {
    return Pattern::createObject(out, name, base, input, database, tableSpace, outputSchema,
                                 outputName, outputOption, comment, inputField, quantiles,
                                 newField);
}

short DIQ::createObject(const std::string& name, ZYRMiningBase* base, const std::string& server,
                        const std::string& database, const std::string& tableSpace,
                        const std::string& inputSchema, const std::string& inputName,
                        const std::string& outputSchema, const std::string& outputName,
                        ZYR_OutputOption outputOption, const std::string& comment,
                        const std::string& inputField, long quantiles, const std::string& newField,
                        DIQ*& out) {
    return Pattern::createObject(out, name, base, server, database, tableSpace, inputSchema,
                                 inputName, outputSchema, outputName, outputOption, comment,
                                 inputField, quantiles, newField);
}

// Offers the inherited get without the output type and with the three parameters as separate
// values. The common values go straight to the base by reference, whereas the own ones pass
// through a local Own.
short DIQ::get(std::string& name, ZYRMiningBase*& base, std::string& server, std::string& database,
               std::string& tableSpace, std::string& inputSchema, std::string& inputName,
               std::string& outputSchema, std::string& outputName, ZYR_OutputOption& outputOption,
               std::string& comment, std::string& inputField, long& quantiles,
               std::string& newField) const {
    // Receives the type that the inherited get insists on reporting; the value is dropped here.
    ZYR_OutputType outputType = 0;
    Own own;
    const short rc =
        ZYRProcessingMember::get(name, base, server, database, tableSpace, inputSchema, inputName,
                                 outputType, outputSchema, outputName, outputOption, comment, own);
    // Zero and positive codes count as success. With a negative code the caller's inputField,
    // quantiles and newField keep their previous contents.
    if (rc >= 0) {
        inputField = own.inputField;
        quantiles = own.quantiles;
        newField = own.newField;
    }
    return rc;
}

// Replaces the settings as a whole: there is no way to leave a value out, so a caller that wants
// to change one of them passes the others again, for example as obtained from get.
short DIQ::update(const std::string& name, const std::string& server, const std::string& database,
                  const std::string& tableSpace, const std::string& inputSchema,
                  const std::string& inputName, const std::string& outputSchema,
                  const std::string& outputName, ZYR_OutputOption outputOption,
                  const std::string& comment, const std::string& inputField, long quantiles,
                  const std::string& newField) {
    return ZYRProcessingMember::update(name, server, database, tableSpace, inputSchema, inputName,
                                       cvTable, outputSchema, outputName, outputOption, comment,
                                       Own{inputField, quantiles, newField});
}

// The first failing test decides the message. An Own with an empty inputField and 0 quantiles is
// reported as 4693, not as 4541.
short DIQ::checkParameters(const Own& own) {
    if (own.inputField.empty())
        return assignException(pcvException, -1, cvNoInputField, "discretize field");
    // 1 is the smallest number accepted. For 0 or -5 the message carries the text "0" or "-5", so
    // the user sees the refused value.
    if (own.quantiles <= 0)
        return assignException(pcvException, -1, cvNoQuantiles, std::to_string(own.quantiles));
    if (own.newField.empty())
        return assignException(pcvException, -1, cvNoNewField);
    // Names are stored one per line, so a line break inside one would shift what follows: with
    // "A\nB" as input field, readOwn would take "A" as the name and try "B" as the number. The
    // number itself cannot contain a break and is not passed.
    return refuseLineBreaks({&own.inputField, &own.newField});
}

// Shares writeParameters, so a change of the layout there changes the mining-base text too and
// must be matched in readOwn.
void DIQ::saveOwn(std::ostream& out, const Own& own) {
    writeParameters(out, own);
}

// Reads by position, as the lines carry no keys. It does not call checkParameters, so the values
// are taken as they stand in the text.
void DIQ::readOwn(std::istream& in, Own& own) {
    zyrReadLine(in, own.inputField);
    own.quantiles = zyrReadNumber(in);
    zyrReadLine(in, own.newField);
}

// Input field AGE, 4 quantiles and new field AGE_Q give the lines "AGE", "4" and "AGE_Q". Each
// value ends with a line break, the last one included.
void DIQ::writeParameters(std::ostream& out, const Own& own) {
    out << own.inputField << '\n' << own.quantiles << '\n' << own.newField << '\n';
}

// Meant for reading by people: the labels and the closing blank line make this text unsuitable for
// readOwn.
void DIQ::printOwn(std::ostream& out, const Own& own) {
    out << label("input field name:") << own.inputField << '\n'
        << label("# of quantiles:") << own.quantiles << '\n'
        << label("new field name:") << own.newField << '\n'
        << '\n';
}
