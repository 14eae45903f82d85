// ZYRGenericSettings: the settings of a kernel program that the client
// application declared (class 44): type and subtype of the declaration,
// field usages, field parameters, global parameters, output fields and
// output-field parameters. A run writes the "generic-kernel" part and
// starts the program that the declaration names.
#ifndef ZYR_API_MODELS_ZYRGENERICSETTINGS_H
#define ZYR_API_MODELS_ZYRGENERICSETTINGS_H

#include "api/core/ZYRObjectPatternT.h"
#include "api/core/ZYRSettings.h"
#include "api/models/ZYRGenericSettingsDecl.h"
#include "api/rules/ZYRRegisteredSettingsT.h"

#include <iosfwd>
#include <string>
#include <vector>

// Describes a kernel run by plain strings and collections instead of fixed members, so one class
// serves whatever program was declared. The type and subtype strings form the key under which
// ZYRGenericSettingsDecl keeps a declaration, and no field declared here points to one.
// Declarations live only in the process, so settings loaded from a stream find theirs only if that
// pair has been declared again there. createObject, update and get pass the same set of values in
// and out.
class ZYRData;

class ZYRGenericSettings : public ZYRRegisteredSettingsT<ZYRGenericSettings, ZYRSettings> {
public:
    using Pattern = ZYRObjectPatternT<ZYRGenericSettings>;
    using Strings = std::vector<std::string>;

    static constexpr ZYR_MiningClass cvMiningClass = 44;
    static constexpr ZYR_MiningClass cvPatternClass = 44;
    static constexpr long cvInvalidObjectMsg = 1650;
    static constexpr long cvNotFoundMsg = 1652;
    static constexpr long cvCopyMsg = 1653;
    static ZYRGenericSettings* pcvOriginalPtr;

    ZYRGenericSettings();
    // A constructor cannot return a status, so it goes out through rc; unless the constructor
    // throws, the object exists whatever rc holds.
    ZYRGenericSettings(short& rc, std::string name, std::string type, std::string subtype,
                       ZYRMiningBase* miningBase, ZYRData* inputData, const Selections& selection,
                       const ZYRFieldUsageSet& fieldUsages,
                       const ZYRFieldParameterRel& fieldParameters,
                       const ZYRGlobalParameterSet& globalParameters, ZYRData* outputData,
                       const Strings& outputFields,
                       const ZYROutputFieldParameterSet& outputFieldParameters);
    // The mining base comes from the caller, not from the stream. The reads have to follow the
    // order in which save writes.
    ZYRGenericSettings(short& rc, ZYRMiningBase* miningBase, std::istream& in);
    ~ZYRGenericSettings() override;

    static short createObject(std::string name, std::string type, std::string subtype,
                              ZYRMiningBase* miningBase, ZYRData* inputData,
                              const Selections& selection, const ZYRFieldUsageSet& fieldUsages,
                              const ZYRFieldParameterRel& fieldParameters,
                              const ZYRGlobalParameterSet& globalParameters, ZYRData* outputData,
                              const Strings& outputFields,
                              const ZYROutputFieldParameterSet& outputFieldParameters,
                              ZYRGenericSettings*& created);
    short get(std::string& name, std::string& type, std::string& subtype,
              ZYRMiningBase*& miningBase, ZYRData*& inputData, Selections& selection,
              ZYRFieldUsageSet& fieldUsages, ZYRFieldParameterRel& fieldParameters,
              ZYRGlobalParameterSet& globalParameters, ZYRData*& outputData, Strings& outputFields,
              ZYROutputFieldParameterSet& outputFieldParameters);
    // Takes no mining base, unlike createObject, so a call cannot name a different one.
    short update(std::string name, std::string type, std::string subtype, ZYRData* inputData,
                 const Selections& selection, const ZYRFieldUsageSet& fieldUsages,
                 const ZYRFieldParameterRel& fieldParameters,
                 const ZYRGlobalParameterSet& globalParameters, ZYRData* outputData,
                 const Strings& outputFields,
                 const ZYROutputFieldParameterSet& outputFieldParameters);
    // Static, so it can run before an object exists. The selection is not among its arguments and
    // therefore not covered. registeredInput and registeredOutput are results, separate from the
    // pointers passed in.
    static short checkParameters(const std::string& name, const std::string& type,
                                 const std::string& subtype, ZYRMiningBase* miningBase,
                                 ZYRData* inputData, const ZYRFieldUsageSet& fieldUsages,
                                 const ZYRFieldParameterRel& fieldParameters,
                                 const ZYRGlobalParameterSet& globalParameters, ZYRData* outputData,
                                 const Strings& outputFields,
                                 const ZYROutputFieldParameterSet& outputFieldParameters,
                                 ZYRData*& registeredInput, ZYRData*& registeredOutput);

    short save(std::ostream& out) override;
    // Static because no object exists yet; the caller gets only a status, not a pointer to what
    // was loaded.
    static short load(std::istream& in, ZYRMiningBase* miningBase);

    short prepareRun(std::string& kernelCall, std::string& copyCall, ZYROutputInfoSet& outputInfo,
                     long requested, long traceLevel, const std::vector<std::string>& callStack,
                     const std::string& lastMsgFile, const std::string& statusFile,
                     const std::string& settingsName, ZYR_MiningClass cls) override;
    short createParameterFile(const std::string& algorithm, long traceLevel,
                              const std::string& lastMsgFile, const std::string& statusFile,
                              const std::vector<std::string>& callStack,
                              const std::string& settingsName, ZYR_MiningClass cls,
                              ZYROutputInfoSet& outputInfo, std::string& parameterFile);
    // Writes to a stream the caller supplies. outputInfo is const here but writable in
    // createParameterFile, so entries must be in the set before this call.
    short writeParameters(std::ostream& out, const ZYROutputInfoSet& outputInfo);
    short saveSettingsInString();

    void deleteUseRelations();

protected:
    // Overridden here because this has the type ZYRGenericSettings* only inside this class; in a
    // base class the typed pointer would be built from the base type.
    ZYRTypedPointer typedSelf() override { return ZYRTypedPointer(this); }

private:
    std::set<std::string> inputFieldNames() const;

    // Together with ivSubtype this is compared exactly, including case: "Tree" and "tree" are two
    // different types in the registry.
    std::string ivType;
    std::string ivSubtype;
    ZYRFieldUsageSet ivFieldUsages;
    // A multimap, because one key may carry several parameters: two entries under "AGE" both stay,
    // and even identical ones are not merged.
    ZYRFieldParameterRel ivFieldParameters;
    ZYRGlobalParameterSet ivGlobalParameters;
    // A vector, so order and repeated names survive, unlike in the maps around it.
    Strings ivOutputFields;
    ZYROutputFieldParameterSet ivOutputFieldParameters;
};

// Chosen by the static type of the pointer; a pointer to a base class does not convert to this
// parameter.
void ZYRDelete(ZYRGenericSettings* settings);

#endif
