// ZYRClusteringSettings: the class's part of the mining-base text, written
// by save and read by the stream constructor, and the reader of the older
// format, which turns per-field lists into field parameters.
#include "api/models/ZYRClusteringSettings.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRException.h"
#include "api/core/ZYRIFStream.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRDataField.h"
#include "api/data/ZYRValueMapping.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/models/ZYRClusSettingsInternal.h"
#include "api/rpc/ZYRRemoteJob.h"

#include <exception>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>

using namespace zyrclus;

namespace {
// The older format's per-field lists.
std::vector<double> readReals(std::istream& in) {
    // An empty list gives an empty vector, for which loadV1 falls back to its default for each
    // field.
    std::vector<double> values;
    for (const std::string& line : readList(in))
        values.push_back(toDouble(line));
    return values;
}
std::vector<long> readLongs(std::istream& in) {
    std::vector<long> values;
    for (const std::string& line : readList(in))
        values.push_back(toLong(line));
    return values;
}
} // namespace

// The order of the lines is the format: there are no keys, and the stream constructor reads them
// back by position. A value added, dropped or moved here needs the same change there.
short ZYRClusteringSettings::save(std::ostream& out) {
    short rc = saveCommon(out);
    if (rc != 0)
        return rc;
    try {
        writeList(out, ivActiveFields);
        writeList(out, ivSupplementaryFields);
        writeList(out, ivOutputFields);
        out << ivFieldParams.size() << '\n';
        // A group is the field name, a line with weight, weighting type, distance unit and width
        // unit, a 0 or 1 for the mapping, the mapping's name after a 1, and the similarity
        // function. The function's line is written even when it is empty, since the reader expects
        // it.
        for (const auto& [name, params] : ivFieldParams) {
            out << params->keyFieldName() << '\n';
            out << zyrParameterDouble(params->getWeight()) << ' ' << params->getWeightingType()
                << ' ' << zyrParameterDouble(params->getDistanceUnit()) << ' '
                << params->getWidthUnit() << '\n';
            // The name alone is stored, not the mapping's content, so the mapping has to be in the
            // mining base when the text is read.
            if (const ZYRValueMapping* vm = params->getValueMapping())
                out << "1\n" << vm->getName() << '\n';
            else
                out << "0\n";
            out << params->getSimilarityFunction() << '\n';
        }
        // Twenty lines, one value each. Names may be empty and still take their line; enumerations
        // are written as integers.
        out << ivClusterOutputField << '\n'
            << ivScoreField << '\n'
            << ivConfidenceField << '\n'
            << ivSecondClusterField << '\n'
            << ivSecondScoreField << '\n'
            << static_cast<int>(ivUseMode) << '\n'
            << ivMaxNbOfPasses << '\n'
            << ivMaxNbOfClusters << '\n'
            << ivInputResultName << '\n'
            << ivClusType << '\n'
            << zyrParameterDouble(ivAccuracy) << '\n'
            << static_cast<int>(ivOutlierTreatment) << '\n'
            << zyrParameterDouble(ivSimilarityThreshold) << '\n'
            << ivNPara << '\n'
            << ivNStripe << '\n'
            << ivNSpan << '\n'
            << static_cast<int>(ivNetworkModel) << '\n'
            << ivNormalizeData << '\n'
            << ivNbOfNetworkRows << '\n'
            << ivNbOfNetworkColumns << '\n';
        return 0;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

// Reads what save wrote, then checks and registers. Each failure sets both rc and ivRc and
// returns, so the caller must look at rc before using the object.
ZYRClusteringSettings::ZYRClusteringSettings(short& rc, ZYRMiningBase* miningBase,
                                             std::istream& in) {
    ivClassType = cvMiningClass;
    ZYRData* input = nullptr;
    ZYRData* output = nullptr;
    short warning = loadCommon(in, miningBase, input, output);
    if (warning < 0) {
        rc = ivRc = warning;
        return;
    }
    // Remembers that some step gave a warning, so a later 0 does not hide it; negative codes are
    // handled where they occur.
    auto note = [&warning](short code) {
        if (code == 1)
            warning = 1;
    };
    ivActiveFields = readList(in);
    ivSupplementaryFields = readList(in);
    ivOutputFields = readList(in);
    const long groups = toLong(readLine(in));
    for (long g = 0; g < groups; ++g) {
        const std::string field = readLine(in);
        std::istringstream values(readLine(in));
        std::string weight, type, distance, width;
        // Three words are split off and the rest of the line goes to width: "2 1 0.5 3" gives
        // weight 2, type 1, distance 0.5 and a width text of 3 with its leading blank.
        values >> weight >> type >> distance;
        std::getline(values, width);
        ZYRValueMapping* vm = nullptr;
        if (toLong(readLine(in)) != 0) {
            std::string name;
            short read = ZYRValueMapping::load(in, miningBase, name, vm);
            // A name the mining base does not hold leaves the field
            // without its similarity: the object fails instead.
            if (read >= 0 && vm == nullptr)
                read = assignException(pcvException, -2, ZYRValueMapping::cvNotFoundMsg, name);
            if (read < 0) {
                rc = ivRc = read;
                return;
            }
            note(read);
        }
        const std::string function = readLine(in);
        short made = 0;
        auto* params = new (std::nothrow)
            ZYRClusFieldParams(made, field, toDouble(weight), static_cast<int>(toLong(type)),
                               toDouble(distance), static_cast<int>(toLong(width)), vm, function);
        if (params == nullptr) {
            rc = ivRc = assignException(pcvException, -3, cvNoMemoryMsg);
            return;
        }
        // For a new field the subscript creates a null entry, and deleting null does nothing. If a
        // field occurs twice, the earlier parameters are freed and the later ones stay.
        delete ivFieldParams[field];
        // Stored before the code is checked, so that parameters that were refused are still held
        // by the set and not lost on the return.
        ivFieldParams[field] = params;
        if (made < 0) {
            rc = ivRc = made;
            return;
        }
    }
    // From here on the order is that of the last block in save.
    ivClusterOutputField = readLine(in);
    ivScoreField = readLine(in);
    ivConfidenceField = readLine(in);
    ivSecondClusterField = readLine(in);
    ivSecondScoreField = readLine(in);
    ivUseMode = static_cast<ZYR_UseMode>(toLong(readLine(in)));
    ivMaxNbOfPasses = toLong(readLine(in));
    ivMaxNbOfClusters = toLong(readLine(in));
    ivInputResultName = readLine(in);
    ivClusType = static_cast<ZYR_ClusteringType>(toLong(readLine(in)));
    ivAccuracy = toDouble(readLine(in));
    ivOutlierTreatment = static_cast<ZYR_OutlierTreatment>(toLong(readLine(in)));
    ivSimilarityThreshold = toDouble(readLine(in));
    ivNPara = toLong(readLine(in));
    ivNStripe = toLong(readLine(in));
    ivNSpan = toLong(readLine(in));
    ivNetworkModel = static_cast<ZYR_NetworkModel>(toLong(readLine(in)));
    ivNormalizeData = static_cast<int>(toLong(readLine(in)));
    ivNbOfNetworkRows = toLong(readLine(in));
    ivNbOfNetworkColumns = toLong(readLine(in));

    ZYRData* registeredInput = nullptr;
    ZYRData* registeredOutput = nullptr;
    // The weight list is passed empty because the weights are part of the field parameters, which
    // go in as the last argument. The check also gives back the two data objects to be used for
    // the registration.
    short checked = clusCheckParameters(ivClusType, ivName, miningBase, input, ivSelections,
                                        ivUseMode, ivActiveFields, ivSupplementaryFields, output,
                                        ivOutputFields, ivClusterOutputField, ivScoreField, {},
                                        ivMaxNbOfPasses, ivMaxNbOfClusters, ivInputResultName,
                                        ivConfidenceField, ivSecondClusterField, ivSecondScoreField,
                                        registeredInput, registeredOutput, &ivFieldParams);
    if (checked < 0) {
        rc = ivRc = checked;
        return;
    }
    note(checked);
    pivMiningBase = miningBase;
    ivResult.setMiningBase(miningBase);
    // Registration comes last, so that an object refused by the reading or the checks above does
    // not get this far.
    const short inserted = relateAndRegister(miningBase, registeredInput, registeredOutput);
    // A registration code other than 0 takes precedence; otherwise the result is 0, or 1 if any
    // step before gave a warning.
    rc = ivRc = inserted != 0 ? inserted : warning;
}

short ZYRClusteringSettings::load(std::istream& in, ZYRMiningBase* miningBase) {
    return loadObject(in, miningBase);
}

// Null until a maker is registered. Until then loadV1 fails with -2 on an older object of use mode
// ZYR_USE_TEST; the other objects do not need it.
ZYRClusteringSettings::OldDescStatMaker ZYRClusteringSettings::pcvOldDescStatMaker = nullptr;

void ZYRClusteringSettings::registerOldDescStatMaker(OldDescStatMaker maker) {
    pcvOldDescStatMaker = maker;
}

// Copies the result, so the caller keeps its own, but takes over the job. The mining base is set
// again after the assignment because the copied value comes from another result. The job held
// before is disposed of before the pointer is overwritten. A null result leaves the present one as
// it is.
void ZYRClusteringSettings::adoptOldRun(int outputDataUpdated, ZYRResult* result,
                                        ZYRRemoteJob* job) {
    ivOutputDataUpdated = outputDataUpdated;
    if (result != nullptr) {
        ivResult = *result;
        ivResult.setMiningBase(pivMiningBase);
    }
    disposeJob();
    pivJob = job;
}

// Reads a count and then that many older objects. The first negative code ends the reading, and
// objects made before it are not taken back; otherwise the code of the last object is returned, so
// an earlier warning shows only in pcvException.
short ZYRClusteringSettings::loadV1(ZYRIFStream& in, ZYRMiningBase* miningBase) {
    const long count = toLong(readLine(in));
    short last = 0;
    for (long n = 0; n < count; ++n) {
        const std::string name = readLine(in);
        ZYRData* input = nullptr;
        ZYRData* output = nullptr;
        Selections selection;
        int integer = 0;
        ZYRResult* oldResult = nullptr;
        ZYRRemoteJob* oldJob = nullptr;
        std::string line;
        ZYRException* holder = nullptr;
        ZYROldCommonReader reader;
        short rc = reader.loadCommonV1(in, miningBase, input, selection, output, integer, oldResult,
                                       oldJob, line, holder);
        // The common part's result is temporary: its copy goes to the new
        // object, and it is dropped without touching files or the base.
        OldResult result(oldResult);
        // Owned from here on, so each early return frees the job.
        std::unique_ptr<ZYRRemoteJob> job(oldJob);
        // Moved before the code is checked, because a warning can come with a code that is not
        // negative.
        if (holder != nullptr)
            ZYRException::move(holder, pcvException);
        if (rc < 0)
            return rc;
        std::vector<std::string> active;
        // The common reader has already consumed the line with the count of active fields and
        // hands it over in line. readList would take the first field name for the count, so the
        // names are read one by one.
        for (long i = 0, k = toLong(line); i < k; ++i)
            active.push_back(readLine(in));
        const Strings supplementary = readList(in);
        const Strings outputFields = readList(in);
        const std::string clusterField = readLine(in);
        const std::string scoreField = readLine(in);
        const std::vector<double> weights = readReals(in);
        const auto useMode = static_cast<ZYR_UseMode>(toLong(readLine(in)));
        const long passes = toLong(readLine(in));
        const long clusters = toLong(readLine(in));
        const std::string inputResult = readLine(in);
        const double accuracy = toDouble(readLine(in));
        const std::vector<long> first = readLongs(in);
        const std::vector<long> second = readLongs(in);
        const std::vector<double> distances = readReals(in);
        const auto model = static_cast<ZYR_NetworkModel>(toLong(readLine(in)));
        const int normalize = static_cast<int>(toLong(readLine(in)));
        const auto type = static_cast<ZYR_ClusteringType>(toLong(readLine(in)));

        // All values of the object have been read by now, so the stream stands at the next object
        // whichever way this one is made.
        if (useMode == ZYR_USE_TEST) {
            if (pcvOldDescStatMaker == nullptr) {
                const std::runtime_error missing(
                    "descriptive-statistics settings cannot be made from " + name);
                return assignException(pcvException, -2, &missing);
            }
            rc = pcvOldDescStatMaker(name, miningBase, input, selection, active, output,
                                     outputFields, integer, result.get(), job);
            if (rc < 0)
                return rc;
            last = rc;
            continue;
        }
        ZYRClusFieldParamsSet params;
        // The older lists go by position and may be shorter than the active fields. Positions past
        // their end get weight 1.0, weighting type 0 and distance unit -1.0, the same values the
        // parameter file uses for a field without parameters.
        for (size_t i = 0; i < active.size(); ++i) {
            const double weight = i < weights.size() ? weights[i] : 1.0;
            int weighting = 0;
            // The first list outranks the second: with first 1, 0, 0 and second 1, 1, 0 the
            // weighting types are 2, 1 and 0.
            if (i < first.size() && first[i] != 0)
                weighting = 2;
            else if (i < second.size() && second[i] != 0)
                weighting = 1;
            const double distance = i < distances.size() ? distances[i] : -1.0;
            short ignored = 0;
            auto* p = new (std::nothrow)
                ZYRClusFieldParams(ignored, active[i], weight, weighting, distance, 0, nullptr, "");
            if (p == nullptr) {
                zyrDeleteFieldParams(params);
                return assignException(pcvException, -3, cvNoMemoryMsg);
            }
            // A field listed twice keeps the parameters of its last position, and the earlier ones
            // are freed.
            delete params[active[i]];
            params[active[i]] = p;
        }
        // The confidence and second-best names and the outlier treatment are not read from the
        // older text, so they are given as empty and ZYR_AS_VALID_VALUES. The parameter set is
        // freed right after this call, whatever its outcome, so the object must hold copies.
        auto* object = new (std::nothrow) ZYRClusteringSettings(
            rc, type, name, miningBase, input, selection, useMode, active, supplementary, output,
            outputFields, clusterField, scoreField, "", "", "", params, passes, clusters,
            ZYR_AS_VALID_VALUES, inputResult);
        zyrDeleteFieldParams(params);
        if (object == nullptr)
            return assignException(pcvException, -3, cvNoMemoryMsg);
        if (rc < 0) {
            delete object;
            return rc;
        }
        // Accuracy, normalization and network model are not among the constructor's arguments and
        // are set afterwards. The job is released to the object at this point and not earlier, so
        // that a refused object leaves it with the local owner.
        object->ivAccuracy = accuracy;
        object->adoptOldRun(integer, result.get(), job.release());
        object->ivNormalizeData = normalize;
        object->ivNetworkModel = model;
        last = rc;
    }
    return last;
}
