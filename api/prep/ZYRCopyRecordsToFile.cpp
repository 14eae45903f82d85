// ZYRCopyRecordsToFile: the object of the function "CopyRecordsToFile": its
// constructors with the use relation to the flat-file output, its checks,
// get, update, the output setters, its lines in the mining-base text (current
// and old format), deletion and the printed form.
#include "api/prep/ZYRCopyRecordsToFile.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRObjectPatternT.h"
#include "api/core/ZYRUseRelT.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRDataTable.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/prep/ZYRProcessingLines.h"
#include "api/prep/ZYRProcessingMember.h"

#include <istream>
#include <new>
#include <ostream>
#include <utility>

const char* const ZYRCopyRecordsToFile::cvFunctionName = "CopyRecordsToFile";
const char* const ZYRCopyRecordsToFile::cvKeyPrefix = "CRF";
ZYRCopyRecordsToFile* ZYRCopyRecordsToFile::pcvOriginalPtr = nullptr;

namespace {
using CRF = ZYRCopyRecordsToFile;
using Pattern = ZYRObjectPatternT<CRF>;
constexpr long cvEmptySortField = 4671;
constexpr long cvNoOutput = 4672;
constexpr long cvInvalidForOutput = 4701;
constexpr long cvNotFlatFile = 4712;
constexpr long cvNotAvailable = 4719;
constexpr long cvNoMemory = 1003;
constexpr long cvWriteFailed = 1004;
constexpr long cvReadFailed = 1007;
constexpr long cvInSequenceRun = 1554;
constexpr long cvHoldsJob = 1574;
constexpr int cvFlatFileTable = 0;
constexpr ZYRTypedPointer::Type cvTypedPointerType = 17;

void deletePointer(void* object) {
    ZYRDelete(static_cast<CRF*>(object));
}

const ZYRProcessingLoaderRegistration<CRF> cvRegistration;
[[maybe_unused]] const bool cvDeleterRegistered =
    (ZYRTypedPointer::registerDeleter(cvTypedPointerType, deletePointer), true);

// The type of a data object's static table, or the negative result of its
// look-up.
short staticTableType(const ZYRData& data, int& type) {
    std::string name;
    ZYRMiningBase* base = nullptr;
    ZYRDataTable table;
    ZYR_DataUseMode mode = 0;
    const short rc = const_cast<ZYRData&>(data).get(name, base, table, mode);
    if (rc < 0)
        return rc;
    const ZYRStaticTable* staticTable = table.getStaticTable();
    type = staticTable != nullptr ? staticTable->getTableType() : -1;
    return 0;
}
} // namespace

void CRF::registerLoaders() {
    zyrRegisterProcessingLoader<CRF>();
    ZYRTypedPointer::registerDeleter(cvTypedPointerType, deletePointer);
}

void ZYRDelete(ZYRCopyRecordsToFile* object) {
    delete object;
}

CRF::ZYRCopyRecordsToFile(short& rc, const std::string& name, ZYRMiningBase* base, ZYRData& input,
                          const std::string& database, const std::string& tableSpace,
                          const ZYRData* output, const Own& sortPairs)
    : ZYRProcessingSettings(rc, name, base, cvPlaceholderServer, database, tableSpace,
                            cvPlaceholderName, cvPlaceholderName, 1, "", "", 0, "", cvFunctionName),
      ivSortPairs(sortPairs) {
    ivClassType = cvMiningClass;
    if (rc != 0) {
        ivRc = rc;
        return;
    }
    rc = setInput(&input);
    if (rc != 0) {
        ivRc = rc;
        return;
    }
    finishConstruction(rc, output);
}

CRF::ZYRCopyRecordsToFile(short& rc, const std::string& name, ZYRMiningBase* base,
                          const std::string& server, const std::string& database,
                          const std::string& tableSpace, const std::string& inputSchema,
                          const std::string& inputName, const ZYRData* output, const Own& sortPairs)
    : ZYRProcessingSettings(rc, name, base, server, database, tableSpace, inputSchema, inputName, 1,
                            "", "", 0, "", cvFunctionName),
      ivSortPairs(sortPairs) {
    ivClassType = cvMiningClass;
    if (rc != 0) {
        ivRc = rc;
        return;
    }
    finishConstruction(rc, output);
}

// The check, the use relation and a plain registration (a duplicate name is
// refused, also while an import runs).
void CRF::finishConstruction(short& rc, const ZYRData* output) {
    ZYRData* registered = nullptr;
    rc = ivRc = checkParameters(output, registered, ivSortPairs);
    if (rc != 0)
        return;
    pivOutputData = ZYRUseRelT<CRF>::create(this, registered);
    if (pivOutputData == nullptr) {
        rc = ivRc = assignException(pcvException, -3, cvNoMemory);
        return;
    }
    rc = ivRc = ::createElement(pivMiningBase, this);
    if (rc >= 0)
        rc = ivRc = ZYRSetChangeBit(pivMiningBase);
}

CRF::ZYRCopyRecordsToFile(short& rc, ZYRMiningBase* base, std::istream& in)
    : ZYRProcessingSettings(rc, "x", base, "x", "x", "x", "x", "x", 0, "x", "x", 0, "",
                            cvFunctionName) {
    ivClassType = cvMiningClass;
    if (rc < 0) {
        ivRc = rc;
        return;
    }
    std::string functionName;
    rc = loadBase(in, base, functionName);
    if (rc < 0) {
        ivRc = rc;
        return;
    }
    const bool warned = rc == 1;
    ZYRData* output = nullptr;
    int updated = 0;
    const short read = readOwn(in, base, false, output, updated, ivSortPairs);
    if (read < 0) {
        ivRc = rc = read;
        return;
    }
    ivOutputDataUpdated = updated;
    ZYRData* registered = nullptr;
    // An output that was not found is refused by the check (4672).
    rc = ivRc = checkParameters(output, registered, ivSortPairs);
    if (rc != 0)
        return;
    pivOutputData = ZYRUseRelT<CRF>::create(this, registered);
    if (pivOutputData == nullptr) {
        rc = ivRc = assignException(pcvException, -3, cvNoMemory);
        return;
    }
    ZYR_PortState port = ZYR_PortNormal;
    ZYRQueryPortState(base, port);
    if (port == ZYR_PortImport) {
        ivImported = 1;
        ivImportName = ivName;
    }
    short state = ZYRCreateElementWithName(base, *this, port);
    if (state >= 0)
        state = ZYRSetChangeBit(base);
    if (state == 0 && (warned || read == 1))
        state = 1;
    rc = ivRc = state;
}

// The member lines after the common part: the additional-parameter line,
// the output flag and name, the output-updated flag and the sort pairs. The
// result is the output look-up's (1 a warning); a missing output leaves
// output null.
short CRF::readOwn(std::istream& in, ZYRMiningBase* base, bool old, ZYRData*& output,
                   int& outputUpdated, Own& sortPairs) {
    output = nullptr;
    std::string line;
    zyrReadLine(in, line);
    short found = 0;
    if (zyrReadNumber(in) == 1) {
        if (old)
            found = ZYRData::loadV1(static_cast<ZYRIFStream&>(in), base, output);
        else
            found = ZYRData::load(in, base, output);
        if (found < 0) {
            output = nullptr;
            if (old)
                return found;
        }
    }
    outputUpdated = static_cast<int>(zyrReadNumber(in));
    sortPairs.clear();
    const long count = zyrReadNumber(in);
    for (long i = 0; i < count; ++i) {
        SortPairStruct pair;
        const bool read = zyrReadLine(in, pair.fieldName) && zyrReadLine(in, line);
        pair.sortFlag = static_cast<int32_t>(zyrLeadingNumber(line));
        sortPairs.push_back(pair);
        if (!read)
            break;
    }
    return found;
}

CRF::~ZYRCopyRecordsToFile() {
    // The relation goes whatever the state: a failed registration must not
    // leave the output "used" by a destroyed object.
    delete pivOutputData;
    pivOutputData = nullptr;
    ZYRMiningBase* base = pivMiningBase;
    if (base == nullptr || ivRc < 0)
        return;
    ZYRException* own = nullptr;
    std::swap(own, pcvException);
    CRF* registered = nullptr;
    Pattern::getElement(base, ivName, registered);
    if (registered == this) {
        ::deleteElement(base, this);
        ZYRSetChangeBit(base);
    }
    std::swap(own, pcvException);
    ZYRException::clear(own);
    if (registered == this && ivRc != cvDeletedMark)
        ZYRUseRel::removeReferences(static_cast<void*>(this));
}

short CRF::createObject(const std::string& name, ZYRMiningBase* base, ZYRData& input,
                        const std::string& database, const std::string& tableSpace,
                        const ZYRData* output, const Own& sortPairs, CRF*& out) {
    return Pattern::createObject(out, name, base, input, database, tableSpace, output, sortPairs);
}

short CRF::createObject(const std::string& name, ZYRMiningBase* base, const std::string& server,
                        const std::string& database, const std::string& tableSpace,
                        const std::string& inputSchema, const std::string& inputName,
                        const ZYRData* output, const Own& sortPairs, CRF*& out) {
    return Pattern::createObject(out, name, base, server, database, tableSpace, inputSchema,
                                 inputName, output, sortPairs);
}

ZYRTypedPointer CRF::typedSelf() {
    return ZYRTypedPointer(this);
}

ZYRData* CRF::outputData() const {
    return pivOutputData != nullptr ? static_cast<ZYRData*>(pivOutputData->getObject()) : nullptr;
}

short CRF::checkParameters(const ZYRData* output, ZYRData*& registered, const Own& sortPairs) {
    registered = nullptr;
    if (output == nullptr)
        return assignException(pcvException, -1, cvNoOutput);
    ZYRException* slot = nullptr;
    short rc = output->originalPtr(registered, slot);
    if (rc < 0) {
        ZYRException::move(slot, pcvException);
        registered = nullptr;
        return rc;
    }
    ZYRException::clear(slot);
    if (registered == nullptr)
        return assignException(pcvException, -1, cvNoOutput);
    int type = -1;
    if ((rc = staticTableType(*output, type)) < 0)
        return rc;
    if (type != cvFlatFileTable)
        return assignException(pcvException, -2, cvNotFlatFile);
    for (const SortPairStruct& pair : sortPairs)
        if (pair.fieldName.empty())
            return assignException(pcvException, -1, cvEmptySortField);
    for (const SortPairStruct& pair : sortPairs)
        if (refuseLineBreaks({&pair.fieldName}) < 0)
            return -1;
    return 0;
}

short CRF::get(std::string& name, ZYRMiningBase*& base, std::string& server, std::string& database,
               std::string& tableSpace, std::string& inputSchema, std::string& inputName,
               Own& sortPairs) const {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidObjectMsg);
    ZYR_OutputType type = 0;
    std::string outputSchema, outputName, comment;
    ZYR_OutputOption option = 0;
    const short rc =
        ZYRProcessingSettings::get(name, base, server, database, tableSpace, inputSchema, inputName,
                                   type, outputSchema, outputName, option, comment);
    if (rc >= 0 && &sortPairs != &ivSortPairs)
        sortPairs = ivSortPairs;
    return rc;
}

short CRF::update(const std::string& name, const std::string& server, const std::string& database,
                  const std::string& tableSpace, const std::string& inputSchema,
                  const std::string& inputName, const ZYRData* output, const Own& sortPairs) {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidObjectMsg);
    ZYRData* registered = nullptr;
    short rc = checkParameters(output, registered, sortPairs);
    if (rc != 0)
        return rc;
    std::string stored;
    rc =
        checkCommon(name, server, inputSchema, inputName, 1, "", "", ivFunctionName, "", 0, stored);
    if (rc < 0)
        return rc;
    if ((rc = checkLineBreaks(database, tableSpace)) < 0)
        return rc;
    if (name != ivName) {
        rc = Pattern::deleteElement(pivMiningBase, this);
        if (rc < 0)
            return rc;
        const std::string oldName = ivName;
        ivName = name;
        rc = Pattern::createElement(pivMiningBase, this);
        if (rc < 0) {
            ivName = oldName;
            ZYRException* first = pcvException;
            pcvException = nullptr;
            const short again = Pattern::createElement(pivMiningBase, this);
            ZYRException::clear(pcvException);
            pcvException = first;
            return again < 0 ? -3 : rc;
        }
    }
    const short common = ZYRProcessingSettings::update(name, server, database, tableSpace,
                                                       inputSchema, inputName, 1, "", "", 0, "");
    if (common < 0)
        return common;
    ivSortPairs = sortPairs;
    if (pivOutputData != nullptr)
        pivOutputData->update(registered);
    rc = ZYRSetChangeBit(pivMiningBase);
    ivModified.refresh();
    return common == 1 && rc == 0 ? 1 : rc;
}

short CRF::setOutputData(ZYRData& data) {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidForOutput);
    int type = -1;
    const short rc = staticTableType(data, type);
    if (rc < 0)
        return rc;
    if (type != cvFlatFileTable)
        return assignException(pcvException, -2, cvNotFlatFile);
    return update(ivName, ivServerName, ivDatabaseName, ivTableSpaceName, ivInputSchema,
                  ivInputName, &data, ivSortPairs);
}

short CRF::getOutputData(const std::string&, ZYRData*& data, ZYR_DataUseMode) {
    data = nullptr;
    return assignException(pcvException, -2, cvNotAvailable);
}

short CRF::optimizeForTime(int flag) {
    ivOptimizeForTime = flag;
    return 0;
}

short CRF::checkRc() {
    if (ivRc >= 0)
        return 0;
    return assignException(pcvException, -2, cvInvalidObjectMsg, ivName);
}

short CRF::deleteObject() {
    short rc = checkRc();
    if (rc < 0)
        return rc;
    if (!ivOutermostSequence.empty())
        return assignException(pcvException, -2, cvInSequenceRun, ivName, ivOutermostSequence);
    if (pivJob != nullptr)
        return assignException(pcvException, -2, cvHoldsJob, ivName);
    ZYRTypedPointer::Type user = ZYRTypedPointer::cvNoType;
    if (ZYRUseRel::isReferenced(static_cast<void*>(this), user))
        return assignException(pcvException, -2, Pattern::usedMessage(user), ivName);
    if ((rc = deleteResult()) < 0)
        return rc;
    ivRc = cvDeletedMark;
    delete this;
    return 0;
}

short CRF::save(std::ostream& out) {
    if (ivRc < 0)
        return assignException(pcvException, -2, cvInvalidObjectMsg);
    const short rc = saveBase(out);
    out << '\n';
    const ZYRData* output = outputData();
    if (output != nullptr)
        out << "1\n" << output->getName() << '\n';
    else
        out << "0\n";
    out << ivOutputDataUpdated << '\n' << ivSortPairs.size() << '\n';
    for (const SortPairStruct& pair : ivSortPairs)
        out << pair.fieldName << '\n' << pair.sortFlag << '\n';
    if (out.fail())
        return assignException(pcvException, -3, cvWriteFailed);
    return rc;
}

short CRF::load(std::istream& in, ZYRMiningBase* base) {
    short rc = 0;
    CRF* object = new (std::nothrow) CRF(rc, base, in);
    if (object == nullptr)
        return -3;
    if (rc < 0)
        delete object;
    return rc;
}

short CRF::loadV1(ZYRIFStream& in, ZYRMiningBase* base) {
    ZYRProcessingValues v;
    if (loadBaseV1(in, base, v) < 0)
        return -2;
    ZYRData* output = nullptr;
    int updated = 0;
    Own pairs;
    const short found = readOwn(in, base, true, output, updated, pairs);
    if (found < 0)
        return found;
    if (in.fail() || in.bad())
        return assignException(pcvException, -3, cvReadFailed);
    short rc = 0;
    CRF* object = new (std::nothrow) CRF(rc, v.name, base, v.server, v.database, v.tableSpace,
                                         v.inputSchema, v.inputName, output, pairs);
    if (object == nullptr)
        return assignException(pcvException, -3, cvNoMemory);
    if (rc < 0) {
        delete object;
        return rc;
    }
    object->ivOutputDataUpdated = updated;
    return found == 1 ? 1 : rc;
}

std::ostream& operator<<(std::ostream& out, const ZYRCopyRecordsToFile& s) {
    s.print();
    out << ZYRProcessingSettings::label("additional parameter:") << '\n'
        << ZYRProcessingSettings::label("# of fld name, sort flag pairs:") << s.ivSortPairs.size()
        << '\n';
    for (const SortPairStruct& pair : s.ivSortPairs)
        out << ZYRProcessingSettings::label("field Name:") << pair.fieldName << '\n'
            << ZYRProcessingSettings::label("sorting flag:") << pair.sortFlag << '\n';
    out << '\n';
    return out;
}
