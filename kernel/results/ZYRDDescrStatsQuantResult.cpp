// ZYRDDescrStatsQuantResult: the descriptive-statistics body of result
// files with its partitions, bivariate field and quantile results.
#include "kernel/results/ZYRDDescrStatsQuantResult.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/results/ZYRDBodyParts.h"
#include "kernel/results/ZYRDNumericLocale.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <locale>
#include <string>

namespace {

// Shared by writeBodyTo and loadResults, so the two cannot drift apart.
const char* const Keyword = "ZYR-DESCR-STATS-QUANT-RESULTS";

// Keeps null pointers away from the message calls, which get an empty text instead.
const char* text(const char* s) {
    return s != nullptr ? s : "";
}

std::string asInt(long value) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%i", static_cast<int>(value));
    return buf;
}

// A null equals nothing, not even another null, so quantile results without a field name are never
// found and never count as duplicates.
bool sameText(const char* a, const char* b) {
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

} // namespace

ZYRDDescrStatsQuantResult::ZYRDDescrStatsQuantResult() {
    ivVersion = 2.0;
}

ZYRDDescrStatsQuantResult::ZYRDDescrStatsQuantResult(short& rc, const char* name,
                                                     const char* resultFile)
    : ZYRDBasicDescrStatsResult(rc, name, resultFile) {
    ivVersion = 2.0;
}

// The base constructor runs first, and its failure ends the work before the file is opened. A file
// that cannot be opened is reported by loadResults, which tests the stream. The caller must look
// at rc, since a failed load can leave the object partly filled.
ZYRDDescrStatsQuantResult::ZYRDDescrStatsQuantResult(short& rc, const char* resultFile)
    : ZYRDBasicDescrStatsResult(rc, resultFile) {
    ivVersion = 2.0;
    if (rc < 0) {
        return;
    }
    std::ifstream in(resultFile, std::ios_base::in);
    rc = loadResults(in);
    if (rc >= 0) {
        // loadResults stops behind its last item, so the remainder of that line is skipped to let
        // loadResultRest begin on a new line.
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        loadResultRest(in);
        loadEmbeddedData(in);
    }
}

ZYRDDescrStatsQuantResult::~ZYRDDescrStatsQuantResult() {
    clearMembers();
}

// Deletes the quantile results themselves, not just the list. The pointers go back to null because
// the destructor and loadResults both call this, and a second call must find nothing to free.
void ZYRDDescrStatsQuantResult::clearMembers() {
    if (pivQuantileResults != nullptr) {
        for (long k = 0; k < pivQuantileResults->numberOfElements(); ++k) {
            delete pivQuantileResults->get(k);
        }
        delete pivQuantileResults;
        pivQuantileResults = nullptr;
    }
    delete[] pivBivarStatsField;
    pivBivarStatsField = nullptr;
}

// --- Partitions, bivariate field, quantile results --------------------------

short ZYRDDescrStatsQuantResult::updateStatsWithCreate(const char* name, long k) {
    long p = numberOfPartitions();
    if (k > p) {
        return ZYRMsg::exception(-2, 0, 2162, text(pivName), text(name), asInt(p).c_str(),
                                 asInt(k).c_str());
    }
    if (k == p) {
        short rc = 0;
        auto* partition = new ZYRDPartition(rc, name, this);
        if (rc < 0) {
            delete partition;
            return rc;
        }
    }
    return updateStatistics(k);
}

// The name must be among the continuous or discrete fields, so those have to be in place before
// this call; loadResults keeps to that order.
short ZYRDDescrStatsQuantResult::setBivarStatsField(const char* name) {
    if (findFirstIndexOfField(pivContFields, name) < 0 &&
        findFirstIndexOfField(pivDiscrFields, name) < 0) {
        return ZYRMsg::exception(-2, 0, 2161, text(name), text(pivName));
    }
    // If the caller passes the stored pointer itself, deleting it first would destroy the text
    // about to be copied.
    if (name != pivBivarStatsField) {
        delete[] pivBivarStatsField;
        pivBivarStatsField = zyrNewStr(name);
    }
    return 0;
}

// Once added, q is owned by this object and deleted in clearMembers. When a result for the same
// field is already present, 2160 is returned and q stays with the caller. A null q is accepted and
// changes nothing.
short ZYRDDescrStatsQuantResult::addQuantileResult(ZYRDQuantileResult* q) {
    if (q == nullptr) {
        return 0;
    }
    if (getQuantileResult(q->getFieldName()) != nullptr) {
        return ZYRMsg::exception(-2, 0, 2160, text(pivName), text(q->getFieldName()));
    }
    if (pivQuantileResults == nullptr) {
        pivQuantileResults = new ZYRArray<ZYRDQuantileResult*>(nullptr, 2);
    }
    pivQuantileResults->addAsLast(q);
    return 0;
}

// Takes q out of the list without deleting it, so from then on it is the caller's to delete.
void ZYRDDescrStatsQuantResult::removeQuantileResult(ZYRDQuantileResult* q) {
    if (q == nullptr || pivQuantileResults == nullptr) {
        return;
    }
    long i = pivQuantileResults->find(q);
    if (i >= 0) {
        pivQuantileResults->removeAtPosition(i);
    }
}

ZYRDQuantileResult* ZYRDDescrStatsQuantResult::getQuantileResult(const char* fieldName) const {
    if (pivQuantileResults == nullptr) {
        return nullptr;
    }
    for (long k = 0; k < pivQuantileResults->numberOfElements(); ++k) {
        ZYRDQuantileResult* q = pivQuantileResults->get(k);
        if (q != nullptr && sameText(q->getFieldName(), fieldName)) {
            return q;
        }
    }
    return nullptr;
}

// --- Writing -----------------------------------------------------------------

short ZYRDDescrStatsQuantResult::writeBodyTo(std::ostream& os) const {
    // All names are checked before the first byte goes out. The format is read line by line, and a
    // name with a line break would shift everything behind it.
    if (holdsLineBreak(pivBivarStatsField)) {
        return exceptionMessageNL(pivBivarStatsField);
    }
    long q = pivQuantileResults != nullptr ? pivQuantileResults->numberOfElements() : 0;
    for (long k = 0; k < q; ++k) {
        if (holdsLineBreak(pivQuantileResults->get(k)->getFieldName())) {
            return exceptionMessageNL(pivQuantileResults->get(k)->getFieldName());
        }
    }
    os << Keyword << " 2.0\n";
    if (!os) {
        return -2;
    }
    short rc = ZYRDBasicDescrStatsResult::saveResults(os, 0.0);
    if (rc < 0) {
        return rc;
    }
    // A null and an empty name are written alike, as 0, so an empty name is not distinguished
    // after loading.
    if (pivBivarStatsField != nullptr && *pivBivarStatsField != '\0') {
        os << "1 " << pivBivarStatsField << "\n";
    } else {
        os << "0\n";
    }
    os << q << "\n";
    for (long k = 0; k < q; ++k) {
        pivQuantileResults->get(k)->save(os);
    }
    return os ? rc : static_cast<short>(-2);
}

// Hands over a writer for the body alone, while saveResults below puts the common header in front
// itself.
short ZYRDDescrStatsQuantResult::save() const {
    return const_cast<ZYRDDescrStatsQuantResult*>(this)->saveResultFile(
        [this](std::fstream& fs) { return writeBodyTo(fs); });
}

short ZYRDDescrStatsQuantResult::saveResults(std::ostream& os) const {
    writeCommonHeader(os);
    return writeBodyTo(os);
}

// --- Reading -----------------------------------------------------------------

short ZYRDDescrStatsQuantResult::loadResults(std::istream& is) {
    const char* file = text(pivResultFile);
    if (!is.good()) {
        return ZYRMsg::exception(-2, 0, 2038, file);
    }
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    ZYRDNumericLocale cLocale;
    // Numbers are read with a decimal point, whatever global locale the stream was created under.
    is.imbue(std::locale::classic());
    // Loading into a used object replaces its quantile results and bivariate field. A stream that
    // is bad from the start returns earlier and leaves them untouched.
    clearMembers();
    short rc = readCommonHeader(is);
    if (rc < 0) {
        return rc;
    }
    if (!ZYRBuffer::checkToken(is, Keyword, -2) || !ZYRBuffer::checkToken(is, "2.0", -2)) {
        return -2;
    }
    {
        ZYRDBodyParts parts;
        // The partitions arrive as plain parts first and become objects only after the base has
        // loaded its own fields. The block releases the parts before reading goes on.
        rc = ZYRDBasicDescrStatsResult::loadResults(is, 2, parts.value, parts.names,
                                                    parts.continuous, parts.discrete,
                                                    parts.numberOfFields);
        if (rc < 0) {
            return rc;
        }
        for (long i = 0; i < parts.count(); ++i) {
            auto* partition = new ZYRDPartition(rc, parts.name(i), this, parts.continuousOf(i),
                                                parts.discreteOf(i));
            if (rc < 0) {
                delete partition;
                return rc;
            }
        }
    }
    long flag = 0;
    is >> flag;
    if (flag > 0) {
        // Skips just the blank behind the flag, and getline then takes the rest of the line, so
        // names may contain blanks: "1 Net income" gives "Net income". A name that is not among
        // the fields just loaded ends the load with 2161.
        is.ignore(1);
        std::string name;
        std::getline(is, name);
        rc = setBivarStatsField(name.c_str());
        if (rc < 0) {
            return rc;
        }
    }
    // Each quantile result has a name line and four arrays.
    long count = 0;
    if (readCount(is, count, 9) < 0) {
        return -2;
    }
    if (!is) {
        return ZYRMsg::exception(-2, 0, 2038, file);
    }
    for (long k = 0; k < count; ++k) {
        auto* q = new ZYRDQuantileResult(rc, this, is);
        if (rc < 0) {
            // Not in the list: a failed entry never joined.
            delete q;
            // The condition groups as (rc != -2 || is) ? rc : message. Only a -2 together with a
            // failed stream is reported here as 2038; any other code is passed on as it came.
            return rc != -2 || is ? rc : ZYRMsg::exception(-2, 0, 2038, file);
        }
    }
    return rc;
}
