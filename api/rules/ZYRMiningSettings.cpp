// ZYRMiningSettings: the shared members and checks, the rule-mining part of
// the mining-base text (current and old format), the run's settings text,
// and the run preparation of association and sequential-pattern settings
// with the "assoc-seqpat" function part of the kernel parameter file.
#include "api/rules/ZYRMiningSettings.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRException.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYROFStream.h"
#include "api/core/ZYRPathNames.h"
#include "api/core/ZYRUseRel.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRDataField.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/rpc/ZYRRemoteJob.h"
#include "api/rules/ZYRNameMapping.h"
#include "api/rules/ZYRRuleSettingsInternal.h"
#include "api/rules/ZYRTaxonomy.h"
#include "api/rules/ZYRTaxonomyRelation.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <sstream>
#include <vector>

using namespace zyrruleset;
using zyrrules::readLine;
using zyrrules::readNumber;

// --- shared helpers of the three classes ---

short zyrruleset::registeredData(ZYRData* data, ZYRData*& registered) {
    // Cleared first, so a caller that passes no data gets 0 together with a null registered
    // pointer: absent data is not an error at this point.
    registered = nullptr;
    if (data == nullptr)
        return 0;
    return data->originalPtr(registered, ZYRBase::pcvException);
}

// Works like registeredData: a null taxonomy gives 0 and a null registered pointer, so callers can
// pass an optional taxonomy straight through.
short zyrruleset::registeredTaxonomy(ZYRTaxonomy* taxonomy, ZYRTaxonomy*& registered) {
    registered = nullptr;
    if (taxonomy == nullptr)
        return 0;
    return taxonomy->originalPtr(registered, ZYRBase::pcvException, 1);
}

// Returns 0 for a null exception, so callers can compare the result with a message number without
// testing the holder first.
long zyrruleset::messageOf(const ZYRException* exception) {
    if (exception == nullptr)
        return 0;
    ZYR_ExceptionType type;
    long number = 0;
    exception->get(type, number);
    return number;
}

std::string ZYRMiningSettings::textReal(double value) {
    return zyrParameterDouble(value, 15);
}

// std::from_chars ignores the locale, but it accepts neither leading blanks nor a plus sign, so
// both are skipped here. " +12.5" reads as 12.5. A blank line, a lone "+" or a value out of
// double's range gives 0.0. Text behind the number is ignored.
double ZYRMiningSettings::readReal(const std::string& line) {
    const size_t begin = line.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return 0.0;
    const char* first = line.data() + begin;
    if (*first == '+')
        ++first;
    double value = 0.0;
    const auto parsed = std::from_chars(first, line.data() + line.size(), value);
    return parsed.ec == std::errc() ? value : 0.0;
}

// --- members ---

ZYRMiningSettings::ZYRMiningSettings() = default;

// Releases just the taxonomy relation. The input data's relation is not touched here;
// deleteUseRelations is the call that drops both.
ZYRMiningSettings::~ZYRMiningSettings() {
    deleteMisUseRelations();
}

void ZYRMiningSettings::deleteUseRelations() {
    setInputData(nullptr);
    deleteMisUseRelations();
}

// Resetting the pointer makes repeated calls harmless. The destructor calls this again after
// deleteUseRelations and then deletes null.
void ZYRMiningSettings::deleteMisUseRelations() {
    delete pivTaxonomy;
    pivTaxonomy = nullptr;
}

// A relation that exists is pointed at the new taxonomy instead of being replaced. It is also
// kept, or even created, for a null taxonomy, so a non-null pivTaxonomy does not mean that there
// is a taxonomy; ask getTaxonomy.
short ZYRMiningSettings::setTaxonomy(ZYRTaxonomy* taxonomy) {
    if (pivTaxonomy != nullptr) {
        pivTaxonomy->update(static_cast<void*>(taxonomy));
        return 0;
    }
    // The nothrow form is what makes the null test below work; a plain new would throw instead of
    // giving the -3 result. typedSelf is virtual, so a call during a base class constructor would
    // not reach the concrete class's version.
    pivTaxonomy = new (std::nothrow) ZYRUseRel(typedSelf(), static_cast<void*>(taxonomy));
    return pivTaxonomy == nullptr ? assignException(pcvException, -3, cvNoMemory) : 0;
}

ZYRTaxonomy* ZYRMiningSettings::getTaxonomy() const {
    // setTaxonomy handed the pointer over as void*, so the cast has to name exactly the type that
    // was stored. The compiler cannot check this.
    return pivTaxonomy == nullptr ? nullptr : static_cast<ZYRTaxonomy*>(pivTaxonomy->getObject());
}

// getItemConstraints returns a reference to the member, so a caller may pass the object's own list
// back. It is then left as it is.
short ZYRMiningSettings::setItemConstraints(const ZYRItemConstraints& constraints) {
    if (&constraints != &ivItemConstraints)
        ivItemConstraints = constraints;
    return 0;
}

short ZYRMiningSettings::setMaxRuleSize(long size) {
    ivMaxRuleSize = size;
    return 0;
}

std::ostream& operator<<(std::ostream& os, ZYRMiningSettings& settings) {
    return os << settings.getName();
}

// --- checks ---

namespace {
// A percentage in [0, 100]; NaN is outside.
bool percentage(double value) {
    return value >= 0.0 && value <= 100.0;
}
} // namespace

// The first failure ends the checks, so their order decides which message a caller sees when
// several values are wrong. Data is required, while a null taxonomy is accepted. The last
// argument, the rule size, is not examined. The function is static and changes no settings, so it
// can run before any value is stored.
short ZYRMiningSettings::checkParameters(const std::string& name, ZYRData* data,
                                         ZYRTaxonomy* taxonomy, const Selections& selections,
                                         const ZYRItemConstraints& constraints,
                                         const std::string& itemField,
                                         const std::string& customerField,
                                         const std::string& transactionField,
                                         double firstPercentage, double secondPercentage, long) {
    if (name.empty())
        return assignException(pcvException, -1, cvEmptyName);
    if (data == nullptr || data->getRc() < 0)
        return assignException(pcvException, -1, cvDataInvalid);
    if (taxonomy != nullptr && taxonomy->getRc() < 0)
        return assignException(pcvException, -1, cvTaxInvalid);
    for (const auto& conjunction : selections)
        for (const ZYRAtomicSelection& selection : conjunction)
            if (selection.getRc() < 0)
                return assignException(pcvException, -1, cvSelectionInvalid);
    for (const auto& conjunction : constraints)
        for (const ZYRAtomicConstraint& constraint : conjunction)
            if (constraint.getRc() < 0)
                return assignException(pcvException, -1, cvConstraintInvalid, name);
    // All conditions in all conjunctions must have the same kind, because positiveConstraints
    // later looks at the very first condition alone to choose the sign for the whole list.
    // Comparing each condition with the one before it is enough: kinds 1, 1, 0 fail at the third.
    bool first = true;
    int previous = 0;
    for (const auto& conjunction : constraints)
        for (const ZYRAtomicConstraint& constraint : conjunction) {
            int kind = 0;
            ZYR_ConstraintOperator op;
            std::string value;
            constraint.get(kind, op, value);
            if (!first && kind != previous)
                return assignException(pcvException, -1, cvConstraintKinds, name);
            first = false;
            previous = kind;
        }
    // Each of these goes into one line of the parameter file and of the
    // mining-base text.
    for (const std::string* text : {&itemField, &customerField, &transactionField})
        if (zyrrules::hasLineBreak(*text))
            return assignException(pcvException, -1, cvLineBreak);
    // The first percentage is reported as confidence and the second as support, so callers must
    // pass them in that order. The members' initial value of -1.0 lies outside the range, so
    // percentages that were never set are refused here.
    if (!percentage(firstPercentage))
        return assignException(pcvException, -1, cvConfidenceRange, zyrTextDouble(firstPercentage));
    if (!percentage(secondPercentage))
        return assignException(pcvException, -1, cvSupportRange, zyrTextDouble(secondPercentage));
    return 0;
}

// An empty customer field is skipped, while the transaction and item fields must exist in the
// table. Each field is tested for presence and then for type, and the first failure is put into
// the caller's holder with the caller's severity.
short ZYRMiningSettings::checkArgFields(ZYRDataTable& table, const std::string& customerField,
                                        const std::string& transactionField,
                                        const std::string& itemField,
                                        const std::string& settingsName, short severity,
                                        ZYRException*& holder) {
    std::set<std::string> names;
    short rc = table.getFieldNames(names);
    if (rc < 0)
        return rc;
    // Ties a field to its two messages, so that one loop serves all three. The pointer refers to
    // the caller's string, which outlives the vector.
    struct Check {
        const std::string* field;
        long missing;
        long notCategorical;
    };
    std::vector<Check> checks;
    if (!customerField.empty())
        checks.push_back({&customerField, cvNoCustomerField, cvCustomerNotCategorical});
    checks.push_back({&transactionField, cvNoTransactionField, cvTransactionNotCategorical});
    checks.push_back({&itemField, cvNoItemField, cvItemNotCategorical});
    for (const Check& check : checks) {
        if (names.count(*check.field) == 0)
            return assignException(holder, severity, check.missing);
        // The name is known to be in the table by now, so a null field is reported with the type
        // message and not as a missing field. Type 0 is the one that passes as categorical.
        const ZYRDataField* field = table.getField(*check.field);
        if (field == nullptr || field->getFieldType() != 0)
            return assignException(holder, severity, check.notCategorical, *check.field,
                                   settingsName);
    }
    return 0;
}

// --- mining-base text ---

short ZYRMiningSettings::saveCommonMis(std::ostream& out) {
    // A non-zero result, a warning included, ends the save before this part is written.
    const short rc = saveCommon(out);
    if (rc != 0)
        return rc;
    // The taxonomy is written as a flag and, after "1", its name. The lines carry no keys, so
    // their order is the format: a change here needs the same change in loadCommonMis, or every
    // later value is read from the wrong line.
    if (ZYRTaxonomy* taxonomy = getTaxonomy())
        out << "1\n" << taxonomy->getName() << '\n';
    else
        out << "0\n";
    out << ivItemIdField << '\n'
        << ivCustomerIdField << '\n'
        << ivTransactionIdField << '\n'
        << ivTimeFormat << '\n'
        << ivSortInput << '\n'
        << textReal(ivMinConfidence) << '\n'
        << textReal(ivMinSupport) << '\n'
        << ivMaxRuleSize << '\n'
        << ivItemConstraints.size() << '\n';
    // Counts come before the contents at both levels, since the reader has no end mark to look
    // for. Two conjunctions with three and one conditions give 2, then 3 and its conditions, then
    // 1 and its condition.
    for (const auto& conjunction : ivItemConstraints) {
        out << conjunction.size() << '\n';
        for (const ZYRAtomicConstraint& constraint : conjunction)
            constraint.save(out);
    }
    return 0;
}

// Reads the lines in the order in which saveCommonMis writes them. Data and taxonomy are handed
// back and not attached to this object; registerRead does that later. A warning from either part
// is remembered and becomes the result, while a negative result ends the read at once.
short ZYRMiningSettings::loadCommonMis(std::istream& in, ZYRMiningBase* base, ZYRData*& data,
                                       ZYRTaxonomy*& taxonomy) {
    data = nullptr;
    taxonomy = nullptr;
    ZYRData* output = nullptr;
    short rc = loadCommon(in, base, data, output);
    if (rc < 0)
        return rc;
    short warning = rc == 1 ? 1 : 0;
    if (readLine(in) == "1") {
        rc = ZYRTaxonomy::load(in, base, taxonomy);
        if (rc < 0)
            return rc;
        if (rc == 1)
            warning = 1;
    }
    ivItemIdField = readLine(in);
    ivCustomerIdField = readLine(in);
    ivTransactionIdField = readLine(in);
    ivTimeFormat = readLine(in);
    ivSortInput = static_cast<int>(readNumber(in));
    ivMinConfidence = readReal(readLine(in));
    ivMinSupport = readReal(readLine(in));
    ivMaxRuleSize = readNumber(in);
    ivItemConstraints.clear();
    const long conjunctions = readNumber(in);
    // The stream is tested along with the count, so a text that ends early stops the loops even if
    // a large count was read. A count of zero or less leaves the list empty.
    for (long c = 0; c < conjunctions && in; ++c) {
        const long count = readNumber(in);
        std::vector<ZYRAtomicConstraint> conjunction;
        for (long a = 0; a < count && in; ++a)
            conjunction.emplace_back(in);
        ivItemConstraints.push_back(std::move(conjunction));
    }
    return warning;
}

// In the old format the name and the taxonomy come before the common part, and the item field is
// read inside that part, so only the customer and transaction fields follow as lines here. The
// function is static: the values go to the caller, who builds the object from them afterwards.
short ZYRMiningSettings::loadV1(ZYRIFStream& in, ZYRMiningBase* base, std::string& name,
                                ZYRData*& data, ZYRTaxonomy*& taxonomy, Selections& selections,
                                ZYRResult*& result, std::string& itemField,
                                std::string& customerField, std::string& transactionField,
                                std::string& timeFormat, int& sortInput, double& minConfidence,
                                double& minSupport, long& maxRuleSize, std::string& lastLine,
                                ZYRRemoteJob*& job) {
    data = nullptr;
    taxonomy = nullptr;
    result = nullptr;
    job = nullptr;
    short warning = 0;
    name = readLine(in);
    short rc = 0;
    if (readLine(in) == "1") {
        rc = ZYRTaxonomy::loadV1(in, base, taxonomy);
        if (rc < 0)
            return rc;
        if (rc == 1)
            warning = 1;
    }
    // The old common part belongs to a settings object; a plain one reads it.
    struct Reader : ZYRSettings {
        // These overrides are there so that the local type can be instantiated for its
        // loadCommonV1. It is never meant to run, hence the -2.
        short prepareRun(std::string&, std::string&, ZYROutputInfoSet&, long, long,
                         const std::vector<std::string>&, const std::string&, const std::string&,
                         const std::string&, ZYR_MiningClass) override {
            return -2;
        }
        short checkRc() override { return 0; }
        short save(std::ostream&) override { return 0; }

    protected:
        ZYRTypedPointer typedSelf() override { return ZYRTypedPointer(); }
    } reader;
    ZYRData* output = nullptr;
    int outputUpdated = 0;
    rc = reader.loadCommonV1(in, base, data, selections, output, outputUpdated, result, job,
                             itemField, ZYRBase::pcvException);
    if (rc < 0) {
        // On a failure both objects are freed and nulled here, so the caller must take ownership
        // only of what the pointers still hold on return.
        delete result;
        result = nullptr;
        delete job;
        job = nullptr;
        return rc;
    }
    if (rc == 1)
        warning = 1;
    customerField = readLine(in);
    transactionField = readLine(in);
    timeFormat = readLine(in);
    sortInput = static_cast<int>(readNumber(in));
    minConfidence = readReal(readLine(in));
    minSupport = readReal(readLine(in));
    maxRuleSize = readNumber(in);
    lastLine = readLine(in);
    return warning;
}

// --- the run's settings text ---

short ZYRMiningSettings::saveSettingsInString(int sequentialPatterns) {
    // Only the value 1 selects class 9; any other flag is treated as association, class 8.
    return saveSettingsText(sequentialPatterns == 1 ? 9 : 8);
}

// Collects the settings and what they depend on into one set per class slot, keyed by name, and
// renders the sets into ivSettingsText. The sets hold plain pointers and own nothing. The first
// negative result is remembered and returned before any text is rendered.
short ZYRMiningSettings::saveSettingsText(ZYR_MiningClass cls) {
    try {
        // The callees receive just a pointer to the first set, so the vector needs its full number
        // of slots from the start.
        std::vector<ZYRObjectSet> sets(ZYRMiningBase::cvNumberOfSlots);
        ZYRTaxRelationSet relations;
        short remembered = 0;
        if (ZYRData* data = getInputData()) {
            sets[ZYRGetMclIndex(pivMiningBase, ZYRData::cvMiningClass)][data->getName()] = data;
            const short rc = data->getVmpDisNmpObjs(sets.data());
            if (rc < 0)
                remembered = rc;
        }
        if (ZYRTaxonomy* taxonomy = getTaxonomy()) {
            std::string name;
            ZYRMiningBase* base = nullptr;
            ZYRTaxRelationList list;
            short rc = taxonomy->get(name, base, list);
            if (rc < 0 && remembered >= 0)
                remembered = rc;
            // Relations are still gathered after an error, but the objects behind them are no
            // longer asked for, so the first error is the one that is kept.
            for (auto& [key, relation] : list) {
                relations.emplace(key, relation);
                if (remembered >= 0 && (rc = relation->getNmpItemCatObjs(sets.data())) < 0)
                    remembered = rc;
            }
            sets[ZYRGetMclIndex(pivMiningBase, ZYRTaxonomy::cvMiningClass)][taxonomy->getName()] =
                taxonomy;
        }
        sets[ZYRGetMclIndex(pivMiningBase, cls)][getName()] = this;
        if (remembered < 0)
            return remembered;
        return ZYRSaveInString(pivMiningBase, sets.data(), relations, ivSettingsText);
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

// --- run preparation ---

long long ZYRMiningSettings::constraintCombinations() const {
    // Sizes are multiplied in 64 bits and the product capped once it passes
    // what a stored count can hold, so that it cannot wrap.
    long long product = 1;
    // Sizes 2, 3 and 4 give 24. Sizes 65536 and 65536 give 4294967296, which is above INT32_MAX,
    // so 2147483648 is returned as the sign of "too many" and not as the true product. An empty
    // conjunction makes the product 0, and an empty list gives 1.
    for (const auto& conjunction : ivItemConstraints) {
        product *= static_cast<long long>(conjunction.size());
        if (product > INT32_MAX)
            return static_cast<long long>(INT32_MAX) + 1;
    }
    return product;
}

namespace {
// "+" when the first condition of the first conjunction has kind 1 or
// there is none.
bool positiveConstraints(const ZYRItemConstraints& constraints) {
    // Without a first condition there is no kind to read. The list then counts as positive, so no
    // conditions at all are written as "+ 0" and not as a combination.
    if (constraints.empty() || constraints.front().empty())
        return true;
    int kind = 0;
    ZYR_ConstraintOperator op;
    std::string value;
    constraints.front().front().get(kind, op, value);
    return kind == 1;
}

// Compares whole blank-separated words, so a longer option that merely begins with the word does
// not count as a match.
bool holdsWord(const std::string& text, const std::string& word) {
    std::istringstream in(text);
    for (std::string w; in >> w;)
        if (w == word)
            return true;
    return false;
}
} // namespace

short ZYRMiningSettings::checkInputFields() {
    ZYRData* data = getInputData();
    if (data == nullptr)
        return assignException(pcvException, -2, cvDataInvalid);
    // The cast is needed because checkArgFields takes a table that is not const. A positive result
    // is turned into 0, so the callers see either 0 or a failure.
    const short rc =
        checkArgFields(const_cast<ZYRDataTable&>(data->getDataTable()), ivCustomerIdField,
                       ivTransactionIdField, ivItemIdField, getName(), -2, pcvException);
    return rc < 0 ? rc : 0;
}

short ZYRMiningSettings::collectParamFields() {
    std::set<std::string> fields;
    const short rc = checkSelections(fields);
    if (rc < 0)
        return rc;
    // Cleared only after the selections have passed, so a failed check leaves the earlier list in
    // place. Without the clearing, a second run of the same object would add to the fields of the
    // first.
    ivParamFields.clear();
    addParamFields(fields);
    if (!ivCustomerIdField.empty())
        addParamField(ivCustomerIdField);
    addParamField(ivTransactionIdField);
    addParamField(ivItemIdField);
    return 0;
}

// Each object goes through loadV1, then make, then adoptOldRead. The first failure ends the
// section, and objects built before it are not undone here.
short ZYRMiningSettings::loadOldObjects(
    ZYRIFStream& in, ZYRMiningBase* base,
    const std::function<ZYRMiningSettings*(const OldObject& old, short& rc)>& make) {
    const long count = readNumber(in);
    short last = 0;
    for (long i = 0; i < count; ++i) {
        OldObject old;
        ZYRResult* read = nullptr;
        ZYRRemoteJob* job = nullptr;
        short rc =
            loadV1(in, base, old.name, old.data, old.taxonomy, old.selections, read, old.itemField,
                   old.customerField, old.transactionField, old.timeFormat, old.sortInput,
                   old.minConfidence, old.minSupport, old.maxRuleSize, old.lastLine, job);
        // From here on the result and the job have an owner, so each early return below frees
        // them.
        std::unique_ptr<ZYRResult> result(read);
        std::unique_ptr<ZYRRemoteJob> remoteJob(job);
        if (rc < 0)
            return rc;
        // rc goes in with the read's result, so make can carry a warning on. A null return means
        // that memory ran out, while a returned object with a negative rc was built but is invalid
        // and is deleted here.
        ZYRMiningSettings* settings = make(old, rc);
        if (settings == nullptr)
            return assignException(pcvException, -3, cvNoMemory);
        if (rc < 0) {
            delete settings;
            return rc;
        }
        // The result is passed as a plain pointer because adoptOldRead copies it, and the original
        // is freed at the end of this pass. The job is released because the object keeps that very
        // pointer.
        settings->adoptOldRead(old.sortInput, result.get(), base, remoteJob.release());
        last = rc;
    }
    return last;
}

void ZYRMiningSettings::adoptOldRead(int sortInput, const ZYRResult* result, ZYRMiningBase* base,
                                     ZYRRemoteJob* job) {
    ivSortInput = sortInput;
    if (result != nullptr) {
        ivResult = *result;
        ivResult.setMiningBase(base);
    }
    pivJob = job;
}

short ZYRMiningSettings::prepareRun2(int sequentialPatterns, std::string& kernelCall,
                                     std::string& copyCall, ZYROutputInfoSet& outputInfo,
                                     long requested, long traceLevel,
                                     const std::vector<std::string>& callStack,
                                     const std::string& lastMsgFile, const std::string& statusFile,
                                     const std::string& settingsName, ZYR_MiningClass cls) {
    short rc = prepareRunChecks(callStack);
    if (rc < 0)
        return rc;
    // When the input was already written earlier, its fields are neither checked nor collected
    // again.
    if (!inputWrittenEarlier(outputInfo)) {
        rc = checkInputFields();
        if (rc < 0)
            return rc;
        rc = collectParamFields();
        if (rc < 0)
            return rc;
    }
    rc = checkResultFile();
    if (rc < 0)
        return rc;
    std::string parameterFile, sortFile;
    // An empty settings name stands for this object's own name.
    rc = createParameterFiles(sequentialPatterns, traceLevel, lastMsgFile, statusFile, callStack,
                              settingsName.empty() ? getName() : settingsName, cls, outputInfo,
                              parameterFile, sortFile, pcvException);
    if (rc < 0)
        return rc;
    ZYR_KernelType kernelType = 0;
    long number = 0;
    rc = prepareMiningExec(requested, kernelType, number);
    if (rc < 0)
        return rc;

    std::string call;
    try {
        const char* program = kernelType == 0   ? "zyrassoc"
                              : kernelType == 1 ? "zyrassocp"
                              : kernelType == 2 ? "zyrassoci"
                                                : "";
        // Must stay the same condition as in createParameterFiles, since sortFile is filled there
        // only when it holds. If the two differed, the call could name an empty sort file.
        const bool sortStep = ivSortInput != 0 && checkForVantraTables() == 0;
        // zyrsort runs once per task: a parallel run would sort the same
        // input into the same copies several times over.
        if (sortStep && (requested > 0 || number > 1))
            return assignException(pcvException, -2, cvSortNotParallel);
        if (sortStep)
            call = "zyrsort " + sortFile + " ";
        call += program;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
    try {
        call += " -par " + parameterFile;
        if (number > 1)
            call += " -paraQuiet";
        kernelCall = call;
        copyCall.clear();
    } catch (const std::exception& e) {
        return assignException(pcvException, -3, &e);
    }
    return 0;
}

// Fills parameterFile and sortFile only once the parameter file has been written and closed, so on
// a failure they keep their old values. The settings text is rendered before the file is opened,
// which means that an error in it leaves no open stream behind.
short ZYRMiningSettings::createParameterFiles(
    int sequentialPatterns, long traceLevel, const std::string& lastMsgFile,
    const std::string& statusFile, const std::vector<std::string>& callStack,
    const std::string& settingsName, ZYR_MiningClass cls, ZYROutputInfoSet& outputInfo,
    std::string& parameterFile, std::string& sortFile, ZYRException*& holder) {
    // The expansion's count is 32 bits wherever it is stored.
    if (!positiveConstraints(ivItemConstraints) && constraintCombinations() > INT32_MAX)
        return assignException(holder, -2, cvTooManyCombinations, getName());
    std::string result, par, out, err, lst, trc, sts;
    short rc = ivResult.buildFileNames(result, par, out, err, lst, trc, sts);
    if (rc < 0)
        return rc;
    // File names given by the caller win over those derived from the result. The choice is stored
    // in the members, and the header written below uses the same names.
    ivLastMsgFileName = lastMsgFile.empty() ? lst : lastMsgFile;
    ivStatusFileName = statusFile.empty() ? sts : statusFile;
    rc = saveSettingsInString(sequentialPatterns);
    if (rc < 0)
        return rc;

    const bool sortStep = ivSortInput != 0 && checkForVantraTables() == 0;
    std::string srt;
    if (sortStep)
        ZYRSortFileName(result, srt);
    std::vector<ZYRSortSpec> sorts;
    // Sequential patterns list the customer field ahead of the transaction field; association runs
    // list the transaction field alone.
    if (sequentialPatterns == 1)
        sorts.emplace_back(ivCustomerIdField, 1);
    sorts.emplace_back(ivTransactionIdField, 1);
    // The option is put in front of the user's text and stays in ivOptions. The word test keeps a
    // second preparation of the same object from adding it again.
    if (sequentialPatterns != 1 && !holdsWord(ivOptions.getText(), "-rulekind"))
        ivOptions.set(" -rulekind " + ivOptions.getText());

    ZYROFStream* stream = nullptr;
    rc = openParameterFile(par, stream);
    if (rc < 0)
        return rc;
    rc = writeParameterHeader(*stream, "assoc-seqpat", result, err, ivLastMsgFileName, trc,
                              traceLevel, ivStatusFileName, callStack, settingsName, cls,
                              outputInfo, sorts, srt, getTaxonomy());
    if (rc >= 0)
        rc = writeParameters(*stream, outputInfo, sequentialPatterns);
    // A file that failed halfway is discarded and not closed, so the partial text is not finished
    // as a valid parameter file. The stream belongs to this function and has to be deleted on both
    // paths.
    if (rc < 0) {
        stream->discard();
        delete stream;
        return rc;
    }
    // The holder has to be empty before the close, because a non-null holder afterwards is the
    // only sign that closing failed. An older exception left in it would be taken for a write
    // error.
    ZYRException::clear(holder);
    stream->close(holder);
    delete stream;
    if (holder != nullptr) {
        const long number = messageOf(holder);
        // The two write failures are raised to -3; any other problem on closing counts as -2.
        return number == cvLocalWriteFailed || number == cvServerWriteFailed ? -3 : -2;
    }
    parameterFile = par;
    sortFile = srt;
    return 0;
}

// Writes one keyword per line, with the lists behind their counts. A negative return can leave a
// line half written, so the caller has to drop the stream, as createParameterFiles does.
short ZYRMiningSettings::writeParameters(std::ostream& out, ZYROutputInfoSet& outputInfo,
                                         int sequentialPatterns) {
    out << "sequential-patterns " << sequentialPatterns << '\n';
    if (ZYRTaxonomy* taxonomy = getTaxonomy()) {
        out << "name-mappings ";
        short rc = taxonomy->writeNameMappingNames(out);
        if (rc < 0)
            return rc;
        out << "taxonomy-paths ";
        rc = taxonomy->writeTaxRelations(out);
        if (rc < 0)
            return rc;
    } else {
        // Without a taxonomy, the item field's own name mapping is used if there is one. The
        // pointer stays null when the input was written earlier, when there is no data or when the
        // table lacks the field, and the count is then 0.
        ZYRNameMapping* mapping = nullptr;
        ZYR_FieldType type = 0;
        ZYRData* data = getInputData();
        if (!inputWrittenEarlier(outputInfo) && data != nullptr) {
            if (ZYRDataField* field = data->getDataTable().getField(ivItemIdField)) {
                field->getNameMapping(mapping);
                type = field->getFieldType();
            }
        }
        if (mapping != nullptr)
            out << "name-mappings 1\n0 " << mapping->getExtName(type) << '\n';
        else
            out << "name-mappings 0\n";
        out << "taxonomy-paths 0\n";
    }
    if (sequentialPatterns == 1)
        out << "customer-id-field " << ivCustomerIdField << '\n';
    out << "transaction-id-field " << ivTransactionIdField << '\n';
    out << "item-id-field " << ivItemIdField << '\n';
    if (sequentialPatterns == 1)
        out << "time-format " << ivTimeFormat << '\n';

    // Positive constraints are written as they are stored, one group for each conjunction.
    if (positiveConstraints(ivItemConstraints)) {
        out << "item-constraints + " << ivItemConstraints.size() << '\n';
        for (const auto& conjunction : ivItemConstraints) {
            out << "conjunctions " << conjunction.size() << '\n';
            for (const ZYRAtomicConstraint& constraint : conjunction)
                constraint.writeParameters(out);
        }
    } else {
        // A negative list is written as every choice of one condition from each conjunction. From
        // (a, b) and (c, d) come four groups of two: a c, a d, b c, b d. The capped count is no
        // true product, so lists above INT32_MAX must be refused beforehand, as
        // createParameterFiles does.
        const long long combinations = constraintCombinations();
        out << "item-constraints - " << combinations << '\n';
        // The odometer over the conjunctions, the last one fastest.
        std::vector<size_t> at(ivItemConstraints.size(), 0);
        // If any conjunction is empty the count is 0 and the body never runs, so the index below
        // cannot reach into an empty list.
        for (long long n = 0; n < combinations; ++n) {
            out << "conjunctions " << ivItemConstraints.size() << '\n';
            for (size_t c = 0; c < ivItemConstraints.size(); ++c)
                ivItemConstraints[c][at[c]].writeParameters(out);
            // Advances the last position and carries to the left when it overflows. Sizes 2 and 3
            // give 00, 01, 02, 10, 11, 12. The test with c-- lets the unsigned index visit 0 and
            // stop without wrapping.
            for (size_t c = at.size(); c-- > 0;) {
                if (++at[c] < ivItemConstraints[c].size())
                    break;
                at[c] = 0;
            }
        }
    }
    out << "min-support " << zyrTextDouble(ivMinSupport) << '\n';
    out << "min-confidence " << zyrTextDouble(ivMinConfidence) << '\n';
    out << "max-rule-size " << ivMaxRuleSize << '\n';
    std::string resultFile;
    const short rc = prepareResultFile(resultFile);
    if (rc < 0)
        return rc;
    out << "result-file " << resultFile << '\n';
    return 0;
}

// --- the object operations' shared steps ---

short ZYRMiningSettings::takeOver(const std::string& name, ZYRMiningBase* base, ZYRData* data,
                                  ZYRTaxonomy* taxonomy, const Selections& selections,
                                  const ZYRItemConstraints& constraints) {
    // The values are stored without being checked again, so checkParameters has to have passed. A
    // failure of either use relation returns before the filter and constraints are copied.
    ivName = name;
    pivMiningBase = base;
    ivResult.setMiningBase(base);
    short rc = setInputData(data);
    if (rc >= 0)
        rc = setTaxonomy(taxonomy);
    if (rc < 0)
        return rc;
    ivSelections = selections;
    ivItemConstraints.clear();
    for (const auto& conjunction : constraints)
        ivItemConstraints.push_back(conjunction);
    pivJob = nullptr;
    return 0;
}

short ZYRMiningSettings::updateCommon(const std::string& name, ZYRData* data, ZYRTaxonomy* taxonomy,
                                      const Selections& selections,
                                      const ZYRItemConstraints& constraints) {
    // The object's return code is set to 0 for the renaming and restored whatever the outcome, so
    // an earlier code neither influences setName nor gets lost. If the renaming fails, nothing
    // else is changed.
    const short held = ivRc;
    ivRc = 0;
    const short renamed = setName(name);
    ivRc = held;
    if (renamed < 0)
        return renamed;
    short rc = 0;
    // An existing relation is redirected in place, and only an object without one gets a new
    // relation.
    if (pivInputData != nullptr)
        pivInputData->update(static_cast<void*>(data));
    else
        rc = setInputData(data);
    if (rc >= 0)
        rc = setTaxonomy(taxonomy);
    if (rc < 0)
        return rc;
    // The caller may pass the object's own selections; copying them onto themselves is skipped.
    if (&selections != &ivSelections)
        ivSelections = selections;
    setItemConstraints(constraints);
    return renamed;
}

// Takes what loadCommonMis or loadV1 handed back and attaches it. The relations are set before the
// object is registered, so a failure in them leaves it unregistered.
short ZYRMiningSettings::registerRead(ZYRMiningBase* base, ZYRData* data, ZYRTaxonomy* taxonomy,
                                      short warning) {
    pivMiningBase = base;
    ivResult.setMiningBase(base);
    short rc = setInputData(data);
    if (rc >= 0)
        rc = setTaxonomy(taxonomy);
    if (rc < 0)
        return rc;
    const ZYR_PortState port = zyrrules::portStateOf(base);
    // The import name is recorded before the registration, so it keeps the name as it was read
    // even if ivName changes later.
    if (port == ZYR_PortImport) {
        ivImported = 1;
        ivImportName = ivName;
    }
    ivRc = 0;
    rc = ZYRCreateElementWithName(base, *this, port);
    // The read's warning replaces a plain 0 only; a warning or error from the registration itself
    // takes precedence.
    return rc == 0 ? warning : rc;
}

short ZYRMiningSettings::registerNew(ZYRMiningBase* base, bool retry) {
    if (base == nullptr)
        return assignException(pcvException, -2, 1102);
    short rc = ::createElement(base, this);
    // A second try is made only if the caller asked for it, an import is going on and the failure
    // was a taken name. Any other error goes straight back.
    if (!retry || rc >= 0 || !zyrrules::importing(base) || messageOf(pcvException) != cvNameTaken)
        return rc;
    // Each try is built from the saved name. With "basket" taken, basket_1 and then basket_2 are
    // tried; building on ivName would give basket_1_2. The loop ends with the first success or a
    // different error, and ivName keeps the last name tried.
    const std::string name = ivName;
    for (long n = 1; rc < 0 && messageOf(pcvException) == cvNameTaken; ++n) {
        ivName = name + "_" + std::to_string(n);
        rc = ::createElement(base, this);
    }
    return rc;
}

// An invalid object is refused before the job is looked at. The caller supplies that message
// number, since it differs between the classes. Nothing is deleted here; 0 merely lets the caller
// go on.
short ZYRMiningSettings::deleteRefusal(long invalidMessage) {
    if (ivRc < 0)
        return assignException(pcvException, -2, invalidMessage);
    if (pivJob != nullptr)
        return assignException(pcvException, -2, cvRunning, ivName);
    return 0;
}
