// ZYRDClusteringResult: the clustering body of result files, written and
// read in every version.
#include "kernel/results/ZYRDClusteringResult.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/results/ZYRDBodyParts.h"
#include "kernel/results/ZYRDNumericLocale.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale>
#include <string>

namespace {

// The word that starts the clustering body. Its place tells the formats apart in loadResults: at
// the very start of the file it means the first format, behind the common header a later one.
const char* const Keyword = "ZYR-CLUSTERING-RESULTS";

// Turns a null name or file name into an empty text, so that it can be handed on as a message
// argument.
const char* text(const char* s) {
    return s != nullptr ? s : "";
}

// Formats a number as a message argument; the value is narrowed to int first.
std::string asInt(long value) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%i", static_cast<int>(value));
    return buf;
}

// Shared by the array setters: the old array goes and a copy of the given one takes its place.
// Null and an empty array both leave the member null, so "not set" has one form only.
template <class T> void replaceArray(ZYRArray<T>*& member, const ZYRArray<T>* given) {
    delete member;
    member =
        (given != nullptr && given->numberOfElements() > 0) ? new ZYRArray<T>(*given) : nullptr;
}

} // namespace

// An enum has no stream extraction of its own, so the number is read as an int and cast. When
// reading fails, type keeps its old value and the stream carries the failure.
std::istream& operator>>(std::istream& is, ZYR_WeightingType& type) {
    int value = 0;
    if (is >> value) {
        type = static_cast<ZYR_WeightingType>(value);
    }
    return is;
}

ZYRDClusteringResult::ZYRDClusteringResult(short& rc, const char* name, const char* resultFile)
    : ZYRDBasicDescrStatsResult(rc, name, resultFile) {
    // A new result is written in the current layout; only loadResults can lower the version.
    ivVersion = std::atof("6.1");
}

ZYRDClusteringResult::ZYRDClusteringResult(short& rc, const char* resultFile)
    : ZYRDBasicDescrStatsResult(rc, resultFile) {
    ivVersion = std::atof("6.1");
    if (rc < 0) {
        return;
    }
    // A file that cannot be opened leaves the stream in a failed state, which loadResults reports
    // as 2038.
    std::ifstream in(resultFile, std::ios_base::in);
    rc = loadResults(in);
    if (rc >= 0) {
        // One character, left behind the body, is skipped before the rest is read. Rest and
        // embedded data follow only a body that loaded without error.
        in.ignore(1);
        loadResultRest(in);
        loadEmbeddedData(in);
    }
}

ZYRDClusteringResult::ZYRDClusteringResult(short& rc, const char* resultFile, std::ifstream& in)
    : ZYRDBasicDescrStatsResult(rc, resultFile, in) {
    ivVersion = std::atof("6.1");
    if (rc < 0) {
        return;
    }
    // The base constructor was given the same stream, so reading goes on where it left it. The
    // rest and the embedded data are left to the caller.
    rc = loadResults(in);
}

ZYRDClusteringResult::~ZYRDClusteringResult() {
    clearMembers();
}

// Run by the destructor and at the start of each load. Every pointer is set to null again, so a
// second run does no harm. Deleting the two cluster lists leaves the clusters alone, because the
// partitions own them. The version is not reset here.
void ZYRDClusteringResult::clearMembers() {
    for (ZYRArray<double>** a :
         {&pivContFieldDistanceUnits, &pivDiscrFieldDistanceUnits, &pivDiscrFieldCondorcetValues,
          &pivContFieldCondorcetValues, &pivDiscrFieldWeights, &pivContFieldWeights}) {
        delete *a;
        *a = nullptr;
    }
    delete pivDiscrValueWeightingTypes;
    pivDiscrValueWeightingTypes = nullptr;
    delete pivContValueWeightingTypes;
    pivContValueWeightingTypes = nullptr;
    delete pivClustersForApplication;
    pivClustersForApplication = nullptr;
    delete pivClustersForVisualization;
    pivClustersForVisualization = nullptr;
    // Clusters taken out of the partitions are no longer reached through them, so they are deleted
    // here, each with its statistics.
    if (pivRemovedClusters != nullptr) {
        for (long k = 0; k < pivRemovedClusters->numberOfElements(); ++k) {
            delete pivRemovedClusters->get(k);
        }
        delete pivRemovedClusters;
        pivRemovedClusters = nullptr;
    }
    ivClusterSimilarities = ZYRMatrix<double>();
    ivNbOfPasses = 0;
    ivAccuracy = 0.0;
    ivGlobalCondorcetValue = 0.0;
}

// --- Setters -----------------------------------------------------------------

short ZYRDClusteringResult::setContFieldWeights(const ZYRArray<double>* weights) {
    replaceArray(pivContFieldWeights, weights);
    return 0;
}

short ZYRDClusteringResult::setDiscrFieldWeights(const ZYRArray<double>* weights) {
    replaceArray(pivDiscrFieldWeights, weights);
    return 0;
}

short ZYRDClusteringResult::setContFieldDistanceUnits(const ZYRArray<double>* units) {
    replaceArray(pivContFieldDistanceUnits, units);
    return 0;
}

short ZYRDClusteringResult::setDiscrFieldDistanceUnits(const ZYRArray<double>* units) {
    replaceArray(pivDiscrFieldDistanceUnits, units);
    return 0;
}

short ZYRDClusteringResult::setContFieldCondorcetValues(const ZYRArray<double>* values) {
    replaceArray(pivContFieldCondorcetValues, values);
    return 0;
}

short ZYRDClusteringResult::setDiscrFieldCondorcetValues(const ZYRArray<double>* values) {
    replaceArray(pivDiscrFieldCondorcetValues, values);
    return 0;
}

short ZYRDClusteringResult::setContValueWeightingTypes(const ZYRArray<ZYR_WeightingType>* types) {
    replaceArray(pivContValueWeightingTypes, types);
    return 0;
}

short ZYRDClusteringResult::setDiscrValueWeightingTypes(const ZYRArray<ZYR_WeightingType>* types) {
    replaceArray(pivDiscrValueWeightingTypes, types);
    return 0;
}

short ZYRDClusteringResult::setAccuracy(double accuracy) {
    ivAccuracy = accuracy;
    return 0;
}

short ZYRDClusteringResult::setNbOfPasses(long n) {
    // Zero and negative counts give 2079 with return value -2, and the stored number stays.
    if (n <= 0) {
        return ZYRMsg::exception(-2, 0, 2079, asInt(n).c_str(), text(pivName));
    }
    ivNbOfPasses = n;
    return 0;
}

short ZYRDClusteringResult::setClusterSimilarities(const ZYRMatrix<double>& similarities) {
    if (!similarities.isSymmetrical()) {
        return ZYRMsg::exception(-2, 0, 2080, text(pivName));
    }
    // The size is checked against the visualization clusters present at this moment, so add the
    // clusters first. With four of them a matrix of three rows gives 2081, while one of five rows
    // passes. Without a list the count is 0 and the size cannot fail.
    long clusters = pivClustersForVisualization != nullptr
                        ? pivClustersForVisualization->numberOfElements()
                        : 0;
    if (similarities.getNbRows() < clusters) {
        return ZYRMsg::exception(-2, 0, 2081, asInt(similarities.getNbRows()).c_str(),
                                 text(pivName), asInt(clusters).c_str());
    }
    ivClusterSimilarities = similarities;
    return 0;
}

// The list is made on the first call, even for a null cluster, which is then not added. Duplicates
// are not looked for.
void ZYRDClusteringResult::addToClustersForApplication(ZYRDCluster* cluster) {
    if (pivClustersForApplication == nullptr) {
        pivClustersForApplication = new ZYRArray<ZYRDCluster*>(nullptr, 2);
    }
    if (cluster != nullptr) {
        pivClustersForApplication->addAsLast(cluster);
    }
}

void ZYRDClusteringResult::addToClustersForVisualization(ZYRDCluster* cluster) {
    if (pivClustersForVisualization == nullptr) {
        pivClustersForVisualization = new ZYRArray<ZYRDCluster*>(nullptr, 2);
    }
    if (cluster != nullptr) {
        pivClustersForVisualization->addAsLast(cluster);
    }
}

// Moves partitions with a frequency below 1 to the removed list, which keeps them alive for the
// two use lists. The use lists and the similarity matrix stay as they are.
void ZYRDClusteringResult::removeEmptyClusters() {
    if (pivPartitions == nullptr) {
        return;
    }
    // Going from the end keeps the loop index right: when position 2 of 0 to 3 is removed, the old
    // 3 moves to 2, and it was already visited. Null entries stay in place.
    for (long i = pivPartitions->numberOfElements() - 1; i >= 0; --i) {
        ZYRDBasicPartition* p = pivPartitions->get(i);
        if (p != nullptr && p->getFrequency() < 1) {
            pivPartitions->removeAtPosition(i);
            if (pivRemovedClusters == nullptr) {
                pivRemovedClusters = new ZYRArray<ZYRDBasicPartition*>(nullptr, 2);
            }
            pivRemovedClusters->addAsLast(p);
        }
    }
}

// --- Writing -----------------------------------------------------------------

short ZYRDClusteringResult::writeBodyTo(std::ostream& os) const {
    // A result read from a 2.0 file is written as 2.0, so that the file reads
    // back with the layout it was written in.
    bool current = ivVersion >= 6.0;
    // The version word and the weighting block below depend on the same flag, because the reader
    // expects the block only behind a version above 2.0.
    os << Keyword << " " << (current ? "6.1" : "2.0") << "\n";
    if (!os) {
        return -2;
    }
    // The base class writes the global Condorcet value and the statistics. A non-negative code is
    // kept and returned at the end if the stream is still good.
    short rc = ZYRDBasicDescrStatsResult::saveResults(os, ivGlobalCondorcetValue);
    if (rc < 0) {
        return rc;
    }
    if (current) {
        // The reader skips this line unread, but it must be there. The four arrays follow in the
        // order in which loadResults takes them: continuous before discrete, weights before types.
        os << "weighting-flags\n";
        ZYRArrayIO<double>::saveNumeric(os, pivContFieldWeights);
        ZYRArrayIO<double>::saveNumeric(os, pivDiscrFieldWeights);
        ZYRArrayIO<ZYR_WeightingType>::saveNumeric(os, pivContValueWeightingTypes);
        ZYRArrayIO<ZYR_WeightingType>::saveNumeric(os, pivDiscrValueWeightingTypes);
    }
    ivClusterSimilarities.save(os);
    ZYRArrayIO<double>::saveNumeric(os, pivContFieldDistanceUnits);
    ZYRArrayIO<double>::saveNumeric(os, pivDiscrFieldDistanceUnits);
    ZYRArrayIO<double>::saveNumeric(os, pivContFieldCondorcetValues);
    ZYRArrayIO<double>::saveNumeric(os, pivDiscrFieldCondorcetValues);
    os << ivAccuracy << "\n";
    os << ivNbOfPasses << "\n";
    for (long i = 0; i < numberOfPartitions(); ++i) {
        const ZYRDCluster* c = dynamic_cast<const ZYRDCluster*>(pivPartitions->get(i));
        // The reader expects one record per partition. An entry that is not a cluster therefore
        // gets a filler with value 0, mode 0 and two -1 lines in place of its arrays; leaving it
        // out would shift all later records.
        if (c == nullptr) {
            os << " " << 0.0 << " " << 0 << "\n-1\n-1\n";
            continue;
        }
        // Value and mode must share a line, since the reader takes a line end right behind the
        // value to mean that no mode is given.
        os << " " << c->ivCondorcetValue << " " << static_cast<long>(c->ivUseMode) << "\n";
        ZYRArrayIO<double>::saveNumeric(os, c->pivContFieldCondorcetValues);
        ZYRArrayIO<double>::saveNumeric(os, c->pivDiscrFieldCondorcetValues);
    }
    return os ? rc : static_cast<short>(-2);
}

short ZYRDClusteringResult::save() const {
    // The base class saves through a non-const method, hence the cast. It calls back with its open
    // stream to have the body written.
    return const_cast<ZYRDClusteringResult*>(this)->saveResultFile(
        [this](std::fstream& fs) { return writeBodyTo(fs); });
}

short ZYRDClusteringResult::saveResults(std::ostream& os) const {
    writeCommonHeader(os);
    return writeBodyTo(os);
}

// --- Reading -----------------------------------------------------------------

short ZYRDClusteringResult::loadResults(std::istream& is) {
    const char* file = text(pivResultFile);
    // Checked before anything is cleared, so a stream that is already bad leaves the old content
    // in place.
    if (!is.good()) {
        return ZYRMsg::exception(-2, 0, 2038, file);
    }
    // This flag is static and shared by every reader, so it is reset before the first token is
    // taken from this stream.
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    // The guard has to live until the function returns, so that it covers every read and every
    // early exit. The next line sets the locale of the stream itself, which is separate from the C
    // locale.
    ZYRDNumericLocale cLocale;
    is.imbue(std::locale::classic());
    clearMembers();
    // The keyword at the start means the first format, whose versions 1.0 and 1.1 are passed on as
    // 0 and 1. Any other version ends the load with -2.
    if (ZYRBuffer::checkOptionalToken(is, Keyword)) {
        static const char* const versions[] = {"1.0", "1.1"};
        static const long indexes[] = {0, 1};
        long index = 0;
        if (!ZYRBuffer::checkTokens(is, 2, versions, indexes, index, -2)) {
            return -2;
        }
        return loadResultsV1(is, index);
    }
    short rc = readCommonHeader(is);
    if (rc != 0) {
        return rc;
    }
    if (!ZYRBuffer::checkToken(is, Keyword, -2)) {
        return -2;
    }
    // The token is copied into a string before it is freed, as the version is needed again further
    // down.
    char* token = nullptr;
    ZYRBuffer::readToken(is, token);
    std::string version = zyrSkipLeadingBlanksF(static_cast<const char*>(token));
    delete[] token;
    // Only the exact text 2.0 keeps the old layout for a later save; any other version is written
    // back as 6.1.
    ivVersion = version == "2.0" ? 2.0 : std::atof("6.1");

    // Collects names and statistics from the base reader, from which the clusters are built
    // further down, once the data of the whole result has been read.
    ZYRDBodyParts parts;
    rc = ZYRDBasicDescrStatsResult::loadResults(is, 2, parts.value, parts.names, parts.continuous,
                                                parts.discrete, parts.numberOfFields);
    if (rc < 0) {
        return rc;
    }
    ivGlobalCondorcetValue = parts.value;
    // The versions are compared as texts: "6.1" sorts behind "2.0", so its weighting block is
    // read, while "2.0" itself gives 0 and skips the block.
    if (std::strcmp(version.c_str(), "2.0") > 0) {
        std::string flags;
        std::getline(is >> std::ws, flags);
        readInto(is, pivContFieldWeights);
        readInto(is, pivDiscrFieldWeights);
        readInto(is, pivContValueWeightingTypes);
        readInto(is, pivDiscrValueWeightingTypes);
    }
    // The matrix size is checked before the matrix is loaded, and a failure of either ends the
    // load with 2038.
    if (checkMatrixSize(is) < 0 || ivClusterSimilarities.load(is) != 0) {
        return ZYRMsg::exception(-2, 0, 2038, file);
    }
    readInto(is, pivContFieldDistanceUnits);
    readInto(is, pivDiscrFieldDistanceUnits);
    readInto(is, pivContFieldCondorcetValues);
    readInto(is, pivDiscrFieldCondorcetValues);
    is >> ivAccuracy >> ivNbOfPasses;
    // A stream stays failed once a read has failed, so this one test also covers the arrays before
    // it.
    if (!is) {
        return ZYRMsg::exception(-2, 0, 2038, file);
    }
    long p = parts.count();
    // Both lists exist after this point even when the body has no clusters.
    pivClustersForApplication = new ZYRArray<ZYRDCluster*>(nullptr, p > 0 ? p : 2);
    pivClustersForVisualization = new ZYRArray<ZYRDCluster*>(nullptr, p > 0 ? p : 2);
    for (long i = 0; i < p && rc >= 0; ++i) {
        double condorcet = 0.0;
        is >> condorcet;
        // The character behind the value decides whether a mode follows. " 0.5 1" gives value 0.5
        // and mode 1, visualization only; " 0.5" with the line end right behind it leaves mode 0,
        // both uses.
        char c = '\n';
        is.get(c);
        long mode = 0;
        if (c != '\n') {
            is >> mode;
        }
        // The mode must lie between 0 and 2 before it is cast to the enum.
        if (!is || checkCode(is, mode, ZYR_CLUSTER_APPL_AND_VISUAL, ZYR_CLUSTER_APPL_ONLY) < 0) {
            return ZYRMsg::exception(-2, 0, 2038, file);
        }
        // The constructor enters the cluster in the lists of this result according to its mode.
        // After an error it is on neither, so deleting it here is enough.
        auto* cluster = new ZYRDCluster(rc, parts.name(i), this, parts.continuousOf(i),
                                        parts.discreteOf(i), static_cast<ZYR_ClusterUseMode>(mode));
        if (rc < 0) {
            delete cluster;
            break;
        }
        cluster->ivCondorcetValue = condorcet;
        // These two arrays come behind the value line of each cluster, continuous fields first, as
        // writeBodyTo puts them.
        readInto(is, cluster->pivContFieldCondorcetValues);
        readInto(is, cluster->pivDiscrFieldCondorcetValues);
    }
    if (rc >= 0 && !is) {
        rc = ZYRMsg::exception(-2, 0, 2038, file);
    }
    return rc;
}

// Reads the first format, in which each cluster has a Condorcet value but no use mode, so every
// cluster serves both uses. The two lists are assigned without freeing earlier ones, so the
// members must be cleared beforehand, as loadResults does.
short ZYRDClusteringResult::loadResultsV1(std::istream& is, long version) {
    // A guard of its own, because this method can also be called without going through
    // loadResults.
    ZYRDNumericLocale cLocale;
    ZYRDBodyParts parts;
    short rc = ZYRDBasicDescrStatsResult::loadResultsV1(is, version, parts.value, parts.names,
                                                        parts.continuous, parts.discrete,
                                                        parts.numberOfFields);
    if (rc < 0) {
        return rc;
    }
    ivGlobalCondorcetValue = parts.value;
    long p = parts.count();
    pivClustersForApplication = new ZYRArray<ZYRDCluster*>(nullptr, p > 0 ? p : 2);
    pivClustersForVisualization = new ZYRArray<ZYRDCluster*>(nullptr, p > 0 ? p : 2);
    for (long i = 0; i < p; ++i) {
        auto* cluster = new ZYRDCluster(rc, parts.name(i), this, parts.continuousOf(i),
                                        parts.discreteOf(i), ZYR_CLUSTER_APPL_AND_VISUAL);
        if (rc < 0) {
            delete cluster;
            return rc;
        }
        is >> cluster->ivCondorcetValue;
    }
    // One test behind the loop covers the values of all clusters. Those already built stay with
    // the result when it fails.
    if (!is) {
        return ZYRMsg::exception(-2, 0, 2038, text(pivResultFile));
    }
    return rc;
}
