// ZYRDiscardRecordsWithMissingValues: the data-preparation settings (class
// 21, code "DRN") that copy the rows of the input table into the output
// table or view, leaving out every row in which one of the listed fields has
// no value. Its one parameter is the list of field names, in order;
// duplicates are allowed, an empty list or an empty name is not.
#ifndef ZYR_API_PREP_ZYRDISCARDRECORDSWITHMISSINGVALUES_H
#define ZYR_API_PREP_ZYRDISCARDRECORDSWITHMISSINGVALUES_H

#include "api/prep/ZYRProcessingMember.h"

#include <iosfwd>
#include <string>
#include <vector>

// Ties a list of field names to the generic settings code: the class passes itself and the list
// type to ZYRProcessingMember, which can then reach the constants and static functions declared
// here. Input and output can each be given as a ZYRData object or by schema and name, hence four
// constructors, each paired with a createObject that hands back a code as its return value. A
// further constructor takes its values from a stream. saveOwn and readOwn have to agree on one
// text layout, because what the first writes the second must read back.
class ZYRDiscardRecordsWithMissingValues
    : public ZYRProcessingMember<ZYRDiscardRecordsWithMissingValues, std::vector<std::string>> {
public:
    using Own = std::vector<std::string>;
    static constexpr ZYR_MiningClass cvMiningClass = 21;
    static constexpr ZYR_MiningClass cvPatternClass = 21;
    // Three situations share message 4550, so the number alone does not tell which of them
    // occurred; the separate constants keep them distinguishable in the code that uses them.
    static constexpr long cvInvalidObjectMsg = 4550;
    static constexpr long cvNotFoundMsg = 4550;
    static constexpr long cvCopyMsg = 4550;
    // Unlike the numbers above, these strings are declared without a value and need one definition
    // in a source file.
    static const char* const cvFunctionName;
    static const char* const cvKeyPrefix;
    // One pointer for the class, not one per object, and not const: a change made through one
    // place is seen everywhere the class is used.
    static ZYRDiscardRecordsWithMissingValues* pcvOriginalPtr;

    // A constructor cannot return a value, so the outcome goes into rc, which the caller has to
    // look at before relying on the object. There is no server parameter when the input arrives as
    // a ZYRData object.
    ZYRDiscardRecordsWithMissingValues(short& rc, const std::string& name, ZYRMiningBase* base,
                                       ZYRData& input, const std::string& database,
                                       const std::string& tableSpace, ZYR_OutputType outputType,
                                       ZYRData& output, ZYR_OutputOption outputOption,
                                       const std::string& comment, const Own& fieldNames);
    // Five strings stand in a row from server to inputName, so two arguments in the wrong order
    // still compile.
    ZYRDiscardRecordsWithMissingValues(short& rc, const std::string& name, ZYRMiningBase* base,
                                       const std::string& server, const std::string& database,
                                       const std::string& tableSpace,
                                       const std::string& inputSchema, const std::string& inputName,
                                       ZYR_OutputType outputType, ZYRData& output,
                                       ZYR_OutputOption outputOption, const std::string& comment,
                                       const Own& fieldNames);
    // The output is named by schema and name here, and outputType stays directly in front of it,
    // as in the forms with an output object.
    ZYRDiscardRecordsWithMissingValues(short& rc, const std::string& name, ZYRMiningBase* base,
                                       ZYRData& input, const std::string& database,
                                       const std::string& tableSpace, ZYR_OutputType outputType,
                                       const std::string& outputSchema,
                                       const std::string& outputName, ZYR_OutputOption outputOption,
                                       const std::string& comment, const Own& fieldNames);
    ZYRDiscardRecordsWithMissingValues(short& rc, const std::string& name, ZYRMiningBase* base,
                                       const std::string& server, const std::string& database,
                                       const std::string& tableSpace,
                                       const std::string& inputSchema, const std::string& inputName,
                                       ZYR_OutputType outputType, const std::string& outputSchema,
                                       const std::string& outputName, ZYR_OutputOption outputOption,
                                       const std::string& comment, const Own& fieldNames);
    // Takes neither name nor field names as arguments, since these come from the text; base must
    // still be passed, because a pointer cannot be restored from a stream.
    ZYRDiscardRecordsWithMissingValues(short& rc, ZYRMiningBase* base, std::istream& in);

    // The four forms of the constructors, the new object in out.
    static short createObject(const std::string& name, ZYRMiningBase* base, ZYRData& input,
                              const std::string& database, const std::string& tableSpace,
                              ZYR_OutputType outputType, ZYRData& output,
                              ZYR_OutputOption outputOption, const std::string& comment,
                              const Own& fieldNames, ZYRDiscardRecordsWithMissingValues*& out);
    // Overload resolution picks this form by the string after base, where the form above has a
    // ZYRData object.
    static short createObject(const std::string& name, ZYRMiningBase* base,
                              const std::string& server, const std::string& database,
                              const std::string& tableSpace, const std::string& inputSchema,
                              const std::string& inputName, ZYR_OutputType outputType,
                              ZYRData& output, ZYR_OutputOption outputOption,
                              const std::string& comment, const Own& fieldNames,
                              ZYRDiscardRecordsWithMissingValues*& out);
    static short createObject(const std::string& name, ZYRMiningBase* base, ZYRData& input,
                              const std::string& database, const std::string& tableSpace,
                              ZYR_OutputType outputType, const std::string& outputSchema,
                              const std::string& outputName, ZYR_OutputOption outputOption,
                              const std::string& comment, const Own& fieldNames,
                              ZYRDiscardRecordsWithMissingValues*& out);
    // Needs no ZYRData object at all, which suits a caller that knows just the names of both
    // tables.
    static short createObject(const std::string& name, ZYRMiningBase* base,
                              const std::string& server, const std::string& database,
                              const std::string& tableSpace, const std::string& inputSchema,
                              const std::string& inputName, ZYR_OutputType outputType,
                              const std::string& outputSchema, const std::string& outputName,
                              ZYR_OutputOption outputOption, const std::string& comment,
                              const Own& fieldNames, ZYRDiscardRecordsWithMissingValues*& out);

    // 4551 (-1) for an empty list, 4552 (-1) for an empty name, 1017 (-1)
    // for a name with a line break.
    static short checkParameters(const Own& fieldNames);
    using ZYRProcessingSettings::checkParameters;

    // Static, with the list passed in, so it can write values that do not belong to an object.
    static void saveOwn(std::ostream& out, const Own& fieldNames);
    // Returns no code; whether the names that were read are acceptable is a question for
    // checkParameters.
    static void readOwn(std::istream& in, Own& fieldNames);
    static void writeParameters(std::ostream& out, const Own& fieldNames);
    static void printOwn(std::ostream& out, const Own& fieldNames);

    // The mining base's reader of class 21, registered when the library is
    // loaded.
    static void registerLoaders();
};

#endif
