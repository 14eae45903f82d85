// What the clustering, descriptive-statistics and generic settings classes
// share inside the library: message numbers of the object model and small
// helpers for their mining-base texts and parameter files. The check of an
// input that the run already writes serves the classification and
// prediction settings too.
#ifndef ZYR_API_MODELS_ZYRCLUSSETTINGSINTERNAL_H
#define ZYR_API_MODELS_ZYRCLUSSETTINGSINTERNAL_H

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYROFStream.h"
#include "api/core/ZYROutputInfo.h"
#include "api/core/ZYRSettings.h"
#include "api/data/ZYRData.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/results/ZYRResult.h"

#include <cstdlib>
#include <exception>
#include <istream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace zyrclus {

constexpr long cvEmptyNameMsg = 1001;
constexpr long cvNoMemoryMsg = 1003;
constexpr long cvNoMiningBaseMsg = 1102;
constexpr long cvRunningMsg = 1574;
constexpr long cvLocalWriteFailed = 1004;
constexpr long cvServerWriteFailed = 219;

// One whole line without its end (and without a carriage return before
// it); empty at the end of the stream.
inline std::string readLine(std::istream& in) {
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// The C library's decimal conversions: an empty or non-numeric text gives 0.
inline long toLong(const std::string& text) {
    return std::strtol(text.c_str(), nullptr, 10);
}
inline double toDouble(const std::string& text) {
    // strtod follows the C locale, which the library never changes.
    return std::strtod(text.c_str(), nullptr);
}

// A count line followed by that many lines; a count of 0 or less gives an
// empty list.
inline std::vector<std::string> readList(std::istream& in) {
    std::vector<std::string> list;
    const long count = toLong(readLine(in));
    for (long i = 0; i < count && in; ++i)
        list.push_back(readLine(in));
    return list;
}

inline void writeList(std::ostream& out, const std::vector<std::string>& list) {
    out << list.size() << '\n';
    for (const std::string& entry : list)
        out << entry << '\n';
}

// The port state of a mining base, 0 when it cannot be asked.
inline ZYR_PortState portStateOf(ZYRMiningBase* base) {
    ZYR_PortState port = ZYR_PortNormal;
    if (base != nullptr)
        ZYRQueryPortState(base, port);
    return port;
}

// The objects that a settings text carries, each in its mining class's
// slot of the mining base.
class SettingsTextObjects {
public:
    explicit SettingsTextObjects(ZYRMiningBase* base)
        : pivBase(base), ivSets(ZYRMiningBase::cvNumberOfSlots) {}
    void add(ZYRMiningClass* object) {
        const int slot = ZYRGetMclIndex(pivBase, object->getClassType());
        if (slot >= 0 && slot < ZYRMiningBase::cvNumberOfSlots)
            ivSets[slot][object->getName()] = object;
    }
    // The input data (null: none) with its value mappings, discretizations
    // and name mappings; the result of their collection.
    short addInput(ZYRData* input) {
        if (input == nullptr)
            return 0;
        const short kept = input->getVmpDisNmpObjs(ivSets.data());
        add(input);
        return kept;
    }
    // The input data as addInput does, then the output data (null: none).
    short addData(ZYRData* input, ZYRData* output) {
        const short kept = addInput(input);
        if (output != nullptr)
            add(output);
        return kept;
    }
    short save(std::string& text) const {
        return ZYRSaveInString(pivBase, ivSets.data(), {}, text);
    }

private:
    ZYRMiningBase* pivBase;
    std::vector<ZYRObjectSet> ivSets;
};

// The settings text of an object with only its input and output data (and
// their objects): the first failure, else the warning of collecting them.
inline short saveDataSettingsText(ZYRMiningBase* base, ZYRData* input, ZYRData* output,
                                  ZYRMiningClass* object, std::string& text) {
    SettingsTextObjects objects(base);
    const short kept = objects.addData(input, output);
    objects.add(object);
    if (kept < 0)
        return kept;
    const short rc = objects.save(text);
    return rc < 0 ? rc : kept;
}

// The names of fields that the input table holds, in their order; none
// without input.
inline std::vector<std::string> inInputTable(ZYRData* input,
                                             const std::vector<std::string>& fields) {
    std::vector<std::string> kept;
    if (input == nullptr)
        return kept;
    std::set<std::string> names;
    input->getDataTable().getFieldNames(names);
    for (const std::string& field : fields)
        if (names.count(field) != 0)
            kept.push_back(field);
    return kept;
}

// The close of a run's parameter file: an exception of 1004 or 219 gives
// -3, any other -2.
short closeParameterFile(ZYROFStream* stream);

// Writes and closes the opened parameter file stream (taken over): the
// header, the output data's lines (noted in outputInfo as written to out),
// then the function's own parts. Nothing half-written reaches the program:
// every failure discards the file. A warning of the preparation stays when
// the close succeeds.
template <class Header, class Body>
short writeParameterFile(ZYROFStream* stream, ZYRData* output, const std::string& out,
                         ZYROutputInfoSet& outputInfo, Header header, Body body) {
    auto fail = [stream](short code) {
        stream->discard();
        delete stream;
        return code;
    };
    try {
        short rc = header(*stream);
        if (rc < 0)
            return fail(rc);
        if (output != nullptr) {
            ZYROutputInfo entry("I" + output->getName(), out);
            outputInfo.erase(entry);
            outputInfo.insert(entry);
            rc = output->writeOutputParameters(*stream, out, ZYRBase::pcvException);
            if (rc < 0)
                return fail(rc);
        }
        rc = body(*stream);
        if (rc < 0)
            return fail(rc);
    } catch (const std::exception& e) {
        return fail(assignException(ZYRBase::pcvException, -2, &e));
    }
    const short rc = closeParameterFile(stream);
    delete stream;
    return rc;
}

// A settings object of no class that reads the older common part, whose
// result and job the caller hands on.
class ZYROldCommonReader : public ZYRSettings {
public:
    short checkRc() override { return 0; }
    short save(std::ostream&) override { return 0; }
    short prepareRun(std::string&, std::string&, ZYROutputInfoSet&, long, long,
                     const std::vector<std::string>&, const std::string&, const std::string&,
                     const std::string&, ZYR_MiningClass) override {
        return -2;
    }

protected:
    ZYRTypedPointer typedSelf() override { return {}; }
};

// The older common part's result: dropped as a detached copy, so its files
// and the mining base stay as they are.
class OldResult {
public:
    explicit OldResult(ZYRResult* result) : pivResult(result) {}
    OldResult(const OldResult&) = delete;
    OldResult& operator=(const OldResult&) = delete;
    ~OldResult() {
        if (pivResult == nullptr)
            return;
        ZYRResult sink;
        sink = *pivResult;
        delete pivResult;
    }
    ZYRResult* get() const { return pivResult; }

private:
    ZYRResult* pivResult;
};

} // namespace zyrclus

#endif
