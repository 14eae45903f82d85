// ZYRMiningClass: the common head of mining-base objects, renaming and the
// names of the classes.
#include "api/core/ZYRMiningClass.h"

#include "api/core/ZYRApiException.h"
#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRMessageCatalogue.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/rules/ZYRTaxonomyRelation.h"

#include <cstdlib>
#include <istream>
#include <ostream>

namespace {
constexpr long cvNameTaken = 1000;
constexpr long cvEmptyName = 1001;
constexpr long cvNameWithLineBreak = 1017;
constexpr long cvRelationKeepsName = 1130;
constexpr long cvUnusableObject = 1200;

const char* const cvClassNames[] = {"ZYRData",
                                    "ZYRNameMapping",
                                    "ZYRTaxonomy",
                                    "ZYRItemCategory",
                                    "ZYRTaxonomyRelation",
                                    "ZYRValueMapping",
                                    "ZYRDiscretization",
                                    "ZYRAssocSettings",
                                    "ZYRSeqPatternSettings",
                                    "ZYRSimSeqSettings",
                                    "ZYRClassifySettings",
                                    "ZYRClusteringSettings",
                                    "ZYRPredictionSettings",
                                    "ZYRSequence",
                                    "ZYRCopyRecordsToFile",
                                    "ZYRAggregateValues",
                                    "ZYRFilterFields",
                                    "ZYRCleanUpDataSources",
                                    "ZYRCalculateValues",
                                    "ZYRDiscretizationIntoQuantiles",
                                    "ZYRDiscardRecordsWithMissingValues",
                                    "ZYRDiscretizationUsingRanges",
                                    "ZYREncodeMissingValues",
                                    "ZYREncodeNonvalidValues",
                                    "ZYRFilterRecordsUsingAValueSet",
                                    "ZYRGroupRecords",
                                    "ZYRRunSQL",
                                    "ZYRJoinDataSources",
                                    "ZYRConvertToLowercaseOrUppercase",
                                    "ZYRPivotFieldsToRecords",
                                    "ZYRFilterRecords",
                                    "ZYRGetRandomSample",
                                    "ZYRMapValues",
                                    "ZYRDescQuantSampleSettings",
                                    "ZYRStatCorrMatrices",
                                    "ZYRStatCrossCorrelation",
                                    "ZYRStatFactorAnalysis",
                                    "ZYRStatLinearRegression",
                                    "ZYRStatPrinComAnalysis",
                                    "ZYRStatUnivariateCurve",
                                    "ZYRResultSet",
                                    "ZYRResult"};
constexpr int cvNumberOfClassNames = sizeof(cvClassNames) / sizeof(cvClassNames[0]);
} // namespace

ZYRMiningClass::ZYRMiningClass()
    : ivRc(-2), ivImported(0), ivClassType(0), pivMiningBase(nullptr) {}

ZYRMiningClass::~ZYRMiningClass() = default;

short ZYRMiningClass::deleteObject() {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvUnusableObject);
    delete this;
    return 0;
}

std::string ZYRMiningClass::getName() const {
    return ivName;
}

std::string ZYRMiningClass::keyName() const {
    if (ivClassType == cvTaxonomyRelationClass)
        return zyrKeyTaxRelName(this);
    return ivName;
}

short ZYRMiningClass::get(ZYR_MiningClass& cls, std::string& name, std::string& comment,
                          std::string& created, std::string& modified) const {
    cls = ivClassType;
    name = ivName;
    comment = ivComment.getText();
    created = ivCreated.asString();
    modified = ivModified.asString();
    return 0;
}

short ZYRMiningClass::get(ZYR_MiningClass& cls, std::string& name, std::string& comment,
                          ZYRTimeStamp& created, ZYRTimeStamp& modified) const {
    cls = ivClassType;
    name = ivName;
    comment = ivComment.getText();
    created = ivCreated;
    modified = ivModified;
    return 0;
}

short ZYRMiningClass::setComment(const std::string& comment) {
    ivModified.refresh();
    ZYRSetChangeBit(pivMiningBase);
    ivComment.set(comment);
    return 0;
}

// Renaming keeps the object registered: it leaves its class's collection in
// the mining base under the old name and enters it again under the new one.
// A failed rename leaves it under the old name. The new name is used as
// given (blanks are kept); only a line break is refused, since the name is
// one line of the mining-base file and of parameter-file headers.
short ZYRMiningClass::setName(const std::string& name) {
    short rc = checkRc();
    if (rc < 0)
        return rc;
    if (ivClassType == cvTaxonomyRelationClass)
        return assignException(pcvException, 1, cvRelationKeepsName);
    if (name.empty())
        return assignException(pcvException, -2, cvEmptyName);
    if (name.find_first_of("\r\n") != std::string::npos)
        return assignException(pcvException, -1, cvNameWithLineBreak);
    if (name == ivName)
        return 0;

    ZYRMiningClass* current = nullptr;
    rc = ZYRGetElement(pivMiningBase, ivName, ivClassType, current);
    if (rc < 0)
        return rc;
    ZYRMiningClass* taken = nullptr;
    rc = ZYRGetElement(pivMiningBase, name, ivClassType, taken);
    if (rc < 0)
        return rc;
    if (taken != nullptr)
        return assignException(pcvException, -1, cvNameTaken, name);

    const bool registered = current == this;
    if (registered) {
        rc = deleteElement(pivMiningBase, this);
        if (rc < 0)
            return rc;
    }
    const std::string oldName = ivName;
    ivName = name;
    rc = createElement(pivMiningBase, this);
    if (rc < 0) {
        // createElement left its failure in the session's exception; putting
        // the object back must not replace it.
        ZYRException* failure = pcvException;
        pcvException = nullptr;
        ivName = oldName;
        if (registered)
            createElement(pivMiningBase, this);
        ZYRException::move(failure, pcvException);
        return rc;
    }
    ivModified.refresh();
    ZYRSetChangeBit(pivMiningBase);
    return 0;
}

short ZYRMiningClass::setUpdateMarks() {
    ivModified.refresh();
    return ZYRSetChangeBit(pivMiningBase);
}

short ZYRMiningClass::saveBasic(std::ostream& out) const {
    out << ivName << '\n';
    ivComment.save(out);
    out << ivImported << '\n';
    out << ivImportName << '\n';
    ivCreated.save(out);
    ivModified.save(out);
    ivText.save(out);
    return 0;
}

short ZYRMiningClass::loadBasic(std::istream& in) {
    std::getline(in, ivName);
    ivComment.load(in);
    std::string line;
    std::getline(in, line);
    ivImported = std::strtol(line.c_str(), nullptr, 10);
    std::getline(in, ivImportName);
    ivCreated.load(in);
    ivModified.load(in);
    ivText.load(in);
    return 0;
}

std::string ZYRMiningClass::classTypeAsString(ZYR_MiningClass cls) {
    return ZYRMessageCatalogue::lookupInSet(ZYRApiException::getMessageCatalogue(),
                                            ZYRMessageCatalogue::cvObjectModelSet, cls);
}

std::string ZYRMiningClass::classNameAsString(ZYR_MiningClass cls) {
    if (cls < 1 || cls > cvNumberOfClassNames)
        return "unknown type";
    return cvClassNames[cls - 1];
}
