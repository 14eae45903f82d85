// ZYRDiscretizationIntoQuantiles: the data-preparation settings (class 20,
// code "DIQ") that write the input rows into an output table with one more
// integer column, the quantile into which the row's value of the input field
// falls. The output is always a table: no operation takes an output type.
#ifndef ZYR_API_PREP_ZYRDISCRETIZATIONINTOQUANTILES_H
#define ZYR_API_PREP_ZYRDISCRETIZATIONINTOQUANTILES_H

#include "api/prep/ZYRProcessingMember.h"

#include <iosfwd>
#include <string>

// The three parameters, in their order.
struct ZYRQuantileParameters {
    // The member order is part of the contract: the source file fills the struct by position and
    // reads and writes its lines in this order. An empty name is refused by checkParameters.
    std::string inputField;
    // The default 0 is itself refused, so an Own whose number was never set does not pass the
    // check. The type is signed, which lets a negative number arrive unchanged and be reported as
    // such.
    long quantiles = 0;
    // Also must not be empty; of the three values it is tested last for that.
    std::string newField;
};

// Adds to the generic member class a set of signatures that spell out the three parameters and
// omit the output type. Behind them the parameters travel as one ZYRQuantileParameters, the second
// template argument, which Own must keep naming.
class ZYRDiscretizationIntoQuantiles
    : public ZYRProcessingMember<ZYRDiscretizationIntoQuantiles, ZYRQuantileParameters> {
public:
    using Own = ZYRQuantileParameters;
    static constexpr ZYR_MiningClass cvMiningClass = 20;
    static constexpr ZYR_MiningClass cvPatternClass = 20;
    // The same message for three different situations; the faults of the parameters themselves
    // have numbers of their own, listed at checkParameters.
    static constexpr long cvInvalidObjectMsg = 4540;
    static constexpr long cvNotFoundMsg = 4540;
    static constexpr long cvCopyMsg = 4540;
    // The values are given in the source file, so changing them does not touch this header.
    static const char* const cvFunctionName;
    static const char* const cvKeyPrefix;
    // Belongs to this class alone; the other settings classes declare a pointer of their own type
    // under the same name.
    static ZYRDiscretizationIntoQuantiles* pcvOriginalPtr;

    // rc must be examined after construction, since the object exists even when the settings were
    // refused, unless an exception is thrown. Parameters are passed singly here and packed into an
    // Own on the way to the base.
    ZYRDiscretizationIntoQuantiles(short& rc, const std::string& name, ZYRMiningBase* base,
                                   ZYRData& input, const std::string& database,
                                   const std::string& tableSpace, ZYRData& output,
                                   ZYR_OutputOption outputOption, const std::string& comment,
                                   const std::string& inputField, long quantiles,
                                   const std::string& newField);
    // quantiles stands between the two field names, so exchanging the number with a name does not
    // compile, but exchanging the names does.
    ZYRDiscretizationIntoQuantiles(short& rc, const std::string& name, ZYRMiningBase* base,
                                   const std::string& server, const std::string& database,
                                   const std::string& tableSpace, const std::string& inputSchema,
                                   const std::string& inputName, ZYRData& output,
                                   ZYR_OutputOption outputOption, const std::string& comment,
                                   const std::string& inputField, long quantiles,
                                   const std::string& newField);
    ZYRDiscretizationIntoQuantiles(short& rc, const std::string& name, ZYRMiningBase* base,
                                   ZYRData& input, const std::string& database,
                                   const std::string& tableSpace, const std::string& outputSchema,
                                   const std::string& outputName, ZYR_OutputOption outputOption,
                                   const std::string& comment, const std::string& inputField,
                                   long quantiles, const std::string& newField);
    // Eleven arguments are strings, from name to newField; check their order against this list,
    // because the compiler cannot.
    ZYRDiscretizationIntoQuantiles(short& rc, const std::string& name, ZYRMiningBase* base,
                                   const std::string& server, const std::string& database,
                                   const std::string& tableSpace, const std::string& inputSchema,
                                   const std::string& inputName, const std::string& outputSchema,
                                   const std::string& outputName, ZYR_OutputOption outputOption,
                                   const std::string& comment, const std::string& inputField,
                                   long quantiles, const std::string& newField);
    // The forms of the pattern, for its loaders (the output type is 0).
    using ZYRProcessingMember::ZYRProcessingMember;

    // out is a reference to a pointer, so the caller's own pointer variable can be set; the return
    // value is the code to test before using it.
    static short createObject(const std::string& name, ZYRMiningBase* base, ZYRData& input,
                              const std::string& database, const std::string& tableSpace,
                              ZYRData& output, ZYR_OutputOption outputOption,
                              const std::string& comment, const std::string& inputField,
                              long quantiles, const std::string& newField,
                              ZYRDiscretizationIntoQuantiles*& out);
    static short createObject(const std::string& name, ZYRMiningBase* base,
                              const std::string& server, const std::string& database,
                              const std::string& tableSpace, const std::string& inputSchema,
                              const std::string& inputName, ZYRData& output,
                              ZYR_OutputOption outputOption, const std::string& comment,
                              const std::string& inputField, long quantiles,
                              const std::string& newField, ZYRDiscretizationIntoQuantiles*& out);
    // Chosen over the first form by the strings after tableSpace, where that one takes the output
    // object.
    static short createObject(const std::string& name, ZYRMiningBase* base, ZYRData& input,
                              const std::string& database, const std::string& tableSpace,
                              const std::string& outputSchema, const std::string& outputName,
                              ZYR_OutputOption outputOption, const std::string& comment,
                              const std::string& inputField, long quantiles,
                              const std::string& newField, ZYRDiscretizationIntoQuantiles*& out);
    static short createObject(const std::string& name, ZYRMiningBase* base,
                              const std::string& server, const std::string& database,
                              const std::string& tableSpace, const std::string& inputSchema,
                              const std::string& inputName, const std::string& outputSchema,
                              const std::string& outputName, ZYR_OutputOption outputOption,
                              const std::string& comment, const std::string& inputField,
                              long quantiles, const std::string& newField,
                              ZYRDiscretizationIntoQuantiles*& out);

    // Hides the inherited get, which has a further parameter for the output type and one Own in
    // place of the last three. On a negative code the last three are left untouched.
    short get(std::string& name, ZYRMiningBase*& base, std::string& server, std::string& database,
              std::string& tableSpace, std::string& inputSchema, std::string& inputName,
              std::string& outputSchema, std::string& outputName, ZYR_OutputOption& outputOption,
              std::string& comment, std::string& inputField, long& quantiles,
              std::string& newField) const;
    // Takes no base, so the settings cannot be moved to another mining base this way. Data objects
    // are not accepted either: input and output are given by name.
    short update(const std::string& name, const std::string& server, const std::string& database,
                 const std::string& tableSpace, const std::string& inputSchema,
                 const std::string& inputName, const std::string& outputSchema,
                 const std::string& outputName, ZYR_OutputOption outputOption,
                 const std::string& comment, const std::string& inputField, long quantiles,
                 const std::string& newField);

    // 4693 (-1, "discretize field"), 4541 (-1, the number), 4692 (-1), in
    // this order; 1017 (-1) for a name with a line break.
    static short checkParameters(const Own& own);
    using ZYRProcessingSettings::checkParameters;

    // Writes the same lines as writeParameters, to which it delegates.
    static void saveOwn(std::ostream& out, const Own& own);
    // Must stay the exact counterpart of saveOwn: three lines, with the number in the middle.
    static void readOwn(std::istream& in, Own& own);
    static void writeParameters(std::ostream& out, const Own& own);
    // Labelled output for display, not a format that can be read back.
    static void printOwn(std::ostream& out, const Own& own);

    // The mining base's reader of class 20, registered when the library is
    // loaded.
    static void registerLoaders();
};

#endif
