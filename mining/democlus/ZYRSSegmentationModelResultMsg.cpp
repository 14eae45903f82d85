// An input result on several MPI tasks: task 0 alone reads the file and
// hands the other tasks what they take from it, so that the file needs to
// exist only where task 0 runs. In order: the field statistics (the
// kernel's merged-statistics broadcast), in application mode the distance
// units, field weights and value weightings, and at the end of the model's
// set-up the segments built from the result's clusters. Every step is
// collective; a failure that one side meets before a step is agreed, so
// that all tasks end in order instead of waiting for a message.
#include "mining/democlus/ZYRSSegmentationModel.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/input/ZYRDataInput.h"
#include "kernel/stats/ZYRFieldsStatistics.h"
#include "mining/democlus/ZYRPClusMsg.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// At most `n` values of a list, filled up with `fill`.
template <class T, class U> std::vector<U> firstOf(const ZYRArray<T>& list, long n, U fill) {
    std::vector<U> out(static_cast<size_t>(n), fill);
    for (long i = 0; i < n && i < list.numberOfElements(); ++i) {
        out[static_cast<size_t>(i)] = static_cast<U>(list.get(i));
    }
    return out;
}

template <class T, class U> void setList(ZYRArray<T>& to, const std::vector<U>& from, T init) {
    to = ZYRArray<T>(init, 4);
    for (U v : from) {
        to.addAsLast(static_cast<T>(v));
    }
}

template <class T> void addFields(ZYRArray<ZYRField*>& to, const ZYRArray<T*>& from) {
    for (long i = 0; i < from.numberOfElements(); ++i) {
        to.addAsLast(from.get(i));
    }
}

// The values of the discrete fields are those of the result, as on task 0:
// a value that the result does not know stays unknown here too.
short takeValueRanges(const ZYRFieldsStatistics& stats, const ZYRArray<ZYRField*>& fields) {
    const ZYRArray<ZYRField*>* held = stats.getDiscreteFields();
    for (long k = 0; held != nullptr && k < held->numberOfElements(); ++k) {
        const ZYRField* d = held->get(k);
        ZYRField* live = nullptr;
        for (long i = 0; d != nullptr && live == nullptr && i < fields.numberOfElements(); ++i) {
            if (std::string(fields.get(i)->getName()) == d->getName()) {
                live = fields.get(i);
            }
        }
        if (live == nullptr) {
            continue;
        }
        const ZYR_FieldType kind = d->getFieldType();
        if (live->getFieldType() == ZYR_FT_NUMERIC && kind == ZYR_FT_DISCRETE_NUMERIC) {
            live->setFieldType(ZYR_FT_DISCRETE_NUMERIC);
        }
        if (live->getFieldType() != kind) {
            return ZYRMsg::exception(-2, 2, 2117, live->getName());
        }
        if (kind == ZYR_FT_CATEGORICAL || kind == ZYR_FT_BINARY) {
            std::unique_ptr<ZYRArray<char*>> values(d->getAllStringValues());
            live->castCategorical()->setValueRange(values.get());
            for (long i = 0; values != nullptr && i < values->numberOfElements(); ++i) {
                delete[] values->get(i);
            }
        } else if (kind == ZYR_FT_DISCRETE_NUMERIC) {
            std::unique_ptr<ZYRArray<double>> values(d->getAllRealValues());
            live->castNumeric()->setValueRange(values.get());
        }
    }
    return 0;
}

} // namespace

short ZYRSSegmentationModel::sendResultStatistics(short readStatus) {
    short rc = ZYRDMPI::agreeStatus(readStatus);
    if (rc < 0) {
        ivInputAgreed = -1;
        return readStatus < 0 ? readStatus : rc;
    }
    // The fields the result gave statistics to: the active ones, in
    // training also the supplementary ones.
    const bool training = ivUseMode != 2;
    ZYRArray<ZYRField*> disc(nullptr, 4);
    addFields(disc, ivActDiscNumFields);
    addFields(disc, ivActDiscNonFields);
    ZYRArray<ZYRNumericField*> cont(nullptr, 4);
    cont.append(&ivActContFields);
    if (training) {
        addFields(disc, ivSupplDiscNumFields);
        addFields(disc, ivSupplDiscNonFields);
        cont.append(&ivSupplContFields);
    }
    short brc = 0;
    ZYRFieldsStatistics stats(brc, &cont, &disc);
    rc = stats.broadcastMergedStats(0);
    // The other tasks' copy of the statistics into their fields.
    if (rc >= 0) {
        rc = ZYRDMPI::agreeStatus(0);
    }
    if (rc < 0) {
        ivInputAgreed = -1;
        return rc;
    }
    if (training) {
        return 0;
    }
    const long nNum = ivActDiscNumFields.numberOfElements();
    const long nCat = ivActDiscNonFields.numberOfElements();
    const long nCont = ivActContFields.numberOfElements();
    ZYRPSendBcastDistUnitMsg units(firstOf(ivDiscNumDistUnits, nNum, -1.0),
                                   firstOf(ivContDistUnits, nCont, -1.0));
    if (checkPMsg(&units, "Mdl::readResult - bad segment send") < 0 || units.Send() < 0) {
        return -2;
    }
    ZYRPSendBcastFldWeightMsg weights(
        ivResultVersion, ivFieldWeighting, firstOf(ivDiscNumFieldWeights, nNum, 1.0),
        firstOf(ivDiscNonFieldWeights, nCat, 1.0), firstOf(ivContFieldWeights, nCont, 1.0));
    if (checkPMsg(&weights, "Mdl::readResult - bad sendFldWeightMsg") < 0 || weights.Send() < 0) {
        return -2;
    }
    ZYRPSendBcastValWeightMsg types(ivValueWeighting, firstOf(ivDiscNumWeightingTypes, nNum, 0),
                                    firstOf(ivDiscNonWeightingTypes, nCat, 0),
                                    firstOf(ivContWeightingTypes, nCont, 0));
    if (checkPMsg(&types, "Mdl::readResult - bad sendValWeightMsg") < 0) {
        return -2;
    }
    rc = types.Send();
    std::printf("Mdl::sendValWeight - sent status=%d\n", rc);
    return rc < 0 ? -2 : 0;
}

short ZYRSSegmentationModel::receiveResultStatistics() {
    const bool training = ivUseMode != 2;
    // Task 0's read of the result.
    short rc = ZYRDMPI::agreeStatus(0);
    if (rc < 0) {
        ivInputAgreed = -1;
        return rc;
    }
    std::unique_ptr<ZYRFieldsStatistics> stats(ZYRFieldsStatistics::receiveMergedStats(0));
    if (stats == nullptr) {
        ivInputAgreed = -1;
        return -2;
    }
    // Which numeric fields are continuous is the statistics' to say: the
    // fields go by name, whatever this task would have made of them.
    ZYRArray<char*> names(nullptr, 4);
    for (const std::string& n : training ? ivAllNames : ivActiveNames) {
        names.addAsLast(const_cast<char*>(n.c_str()));
    }
    std::unique_ptr<ZYRArray<ZYRField*>> all(pivCurrentInput->getFields(names));
    ZYRArray<ZYRField*> fields(nullptr, 4);
    for (long i = 0; all != nullptr && i < all->numberOfElements(); ++i) {
        if (all->get(i) != nullptr) {
            fields.addAsLast(all->get(i));
        }
    }
    rc = takeValueRanges(*stats, fields);
    if (rc >= 0) {
        rc = stats->updateFields(&fields);
    }
    rc = ZYRDMPI::agreeStatus(rc < 0 ? rc : 0);
    if (rc < 0) {
        ivInputAgreed = -1;
        return rc;
    }
    retrieveFields();
    if (training) {
        return 0;
    }
    const long nNum = ivActDiscNumFields.numberOfElements();
    const long nCat = ivActDiscNonFields.numberOfElements();
    const long nCont = ivActContFields.numberOfElements();
    std::vector<double> num, cat, cont;
    ZYRPRecvBcastDistUnitMsg units(0);
    if (checkPMsg(&units, "Mdl::readResultStat - bad segment recv") < 0 ||
        units.Receive(nNum, nCont, num, cont) < 0) {
        return -2;
    }
    setList(ivDiscNumDistUnits, num, -1.0);
    setList(ivContDistUnits, cont, -1.0);
    ZYRPRecvBcastFldWeightMsg weights(0);
    double version = 0.0;
    int fieldWeighting = 0;
    if (checkPMsg(&weights, "Mdl::readResultStat - bad recvFldWeightMsg") < 0 ||
        weights.Receive(nNum, nCat, nCont, version, fieldWeighting, num, cat, cont) < 0) {
        return -2;
    }
    ivResultVersion = version;
    if (fieldWeighting) {
        ivFieldWeighting = fieldWeighting;
        setList(ivDiscNumFieldWeights, num, 1.0);
        setList(ivDiscNonFieldWeights, cat, 1.0);
        setList(ivContFieldWeights, cont, 1.0);
    }
    ZYRPRecvBcastValWeightMsg types(0);
    int valueWeighting = 0;
    std::vector<int> tNum, tCat, tCont;
    if (checkPMsg(&types, "Mdl::readResultStat - bad recvValWeightMsg") < 0 ||
        types.Receive(nNum, nCat, nCont, valueWeighting, tNum, tCat, tCont) < 0) {
        return -2;
    }
    if (valueWeighting) {
        ivValueWeighting = valueWeighting;
        setList(ivDiscNumWeightingTypes, tNum, ZYR_WeightingType(0));
        setList(ivDiscNonWeightingTypes, tCat, ZYR_WeightingType(0));
        setList(ivContWeightingTypes, tCont, ZYR_WeightingType(0));
    }
    std::printf("ReadResult on  Slave - print field weights\n");
    return 0;
}

short ZYRSSegmentationModel::shareResultSegments(ZYRDClusteringResult* result) {
    const bool master = ZYRDMPI::myTaskId() == 0;
    short rc = master ? buildSegments(result) : static_cast<short>(0);
    short agreed = ZYRDMPI::agreeStatus(rc);
    if (agreed < 0) {
        ivInputAgreed = -1;
        return rc < 0 ? rc : agreed;
    }
    return master ? distributeGlobalSegments(0) : acceptGlobalSegments();
}
