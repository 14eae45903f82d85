// ZYRClusFieldParams: construction, copies and the value-mapping relation of
// the per-field clustering parameters.
#include "api/models/ZYRClusFieldParams.h"

#include "api/core/ZYRException.h"
#include "api/core/ZYRUseRel.h"
#include "api/core/ZYRUseRelT.h"
#include "api/data/ZYRValueMapping.h"

ZYRClusFieldParams::ZYRClusFieldParams() = default;

// rc is written only when a mapping is given, so the caller sets it to 0 beforehand. A failed
// lookup still gives an object, but one without a mapping.
ZYRClusFieldParams::ZYRClusFieldParams(short& rc, std::string fieldName, double weight,
                                       ZYR_WeightingType weightingType, double distanceUnit,
                                       ZYR_WidthUnit widthUnit, ZYRValueMapping* valueMapping,
                                       std::string similarityFunction)
    : ivFieldName(std::move(fieldName)), ivWeight(weight), ivWeightingType(weightingType),
      ivDistanceUnit(distanceUnit), ivWidthUnit(widthUnit),
      ivSimilarityFunction(std::move(similarityFunction)) {
    if (valueMapping != nullptr)
        rc = relateTo(valueMapping, false);
}

// A copy needs its own use relation, because the relation names its user and each object deletes
// its own. If the mapping is no longer registered, the copy simply has none.
ZYRClusFieldParams::ZYRClusFieldParams(const ZYRClusFieldParams& other)
    : ZYRBase(), ivFieldName(other.ivFieldName), ivWeight(other.ivWeight),
      ivWeightingType(other.ivWeightingType), ivDistanceUnit(other.ivDistanceUnit),
      ivWidthUnit(other.ivWidthUnit), ivSimilarityFunction(other.ivSimilarityFunction) {
    // A constructor has no return code, so lookup messages go to a local exception and are
    // cleared, leaving the session's exception untouched.
    ZYRException* local = nullptr;
    ZYRValueMapping* source = other.getValueMapping();
    if (source != nullptr) {
        ZYRValueMapping* registered = nullptr;
        if (ZYROriginalVmpPtr(source, registered, local) >= 0 && registered != nullptr)
            pivValueMapping = ZYRUseRelT<ZYRClusFieldParams>::create(this, registered);
    }
    ZYRException::clear(local);
}

// Looks the source's mapping up first and only then replaces the old relation; a failed lookup
// leaves this object without a mapping.
ZYRClusFieldParams& ZYRClusFieldParams::operator=(const ZYRClusFieldParams& other) {
    if (this == &other)
        return *this;
    ivFieldName = other.ivFieldName;
    ivWeight = other.ivWeight;
    ivWeightingType = other.ivWeightingType;
    ivDistanceUnit = other.ivDistanceUnit;
    ivWidthUnit = other.ivWidthUnit;
    ivSimilarityFunction = other.ivSimilarityFunction;
    ZYRValueMapping* registered = nullptr;
    if (ZYRValueMapping* source = other.getValueMapping()) {
        ZYRException* local = nullptr;
        if (ZYROriginalVmpPtr(source, registered, local) < 0)
            registered = nullptr;
        ZYRException::clear(local);
    }
    delete pivValueMapping;
    pivValueMapping = nullptr;
    if (registered != nullptr)
        pivValueMapping = ZYRUseRelT<ZYRClusFieldParams>::create(this, registered);
    return *this;
}

// Deletes the relation, not the mapping, which is then no longer in use by this object.
ZYRClusFieldParams::~ZYRClusFieldParams() {
    delete pivValueMapping;
}

ZYRException* ZYRClusFieldParams::getStaticException() {
    return pcvException;
}

// Relates to the registered mapping, which may be another object than the one passed. On failure
// the old relation stays for update() and goes for the constructor.
short ZYRClusFieldParams::relateTo(ZYRValueMapping* vm, bool keepOnFailure) {
    ZYRValueMapping* registered = nullptr;
    const short rc = ZYROriginalVmpPtr(vm, registered, pcvException);
    // Only negative codes are failures; a warning goes on to relate and is returned at the end.
    if (rc < 0) {
        if (!keepOnFailure) {
            delete pivValueMapping;
            pivValueMapping = nullptr;
        }
        return rc;
    }
    if (pivValueMapping != nullptr)
        pivValueMapping->update(registered);
    else if (registered != nullptr)
        pivValueMapping = ZYRUseRelT<ZYRClusFieldParams>::create(this, registered);
    return rc;
}

// The plain values are stored before the lookup, so a negative return leaves the new values beside
// the old mapping.
short ZYRClusFieldParams::update(double weight, ZYR_WeightingType weightingType,
                                 double distanceUnit, ZYR_WidthUnit widthUnit,
                                 ZYRValueMapping* valueMapping, std::string similarityFunction) {
    ivWeight = weight;
    ivWeightingType = weightingType;
    ivDistanceUnit = distanceUnit;
    ivWidthUnit = widthUnit;
    ivSimilarityFunction = std::move(similarityFunction);
    if (valueMapping != nullptr)
        return relateTo(valueMapping, true);
    // The relation object is kept but emptied, so a later update can use it again.
    if (pivValueMapping != nullptr)
        pivValueMapping->update(nullptr);
    return 0;
}

short ZYRClusFieldParams::get(double& weight, ZYR_WeightingType& weightingType,
                              double& distanceUnit, ZYR_WidthUnit& widthUnit,
                              ZYRValueMapping*& valueMapping,
                              std::string& similarityFunction) const {
    weight = ivWeight;
    weightingType = ivWeightingType;
    distanceUnit = ivDistanceUnit;
    widthUnit = ivWidthUnit;
    valueMapping = getValueMapping();
    similarityFunction = ivSimilarityFunction;
    return 0;
}

// Gives 1 when a mapping or a similarity function is set, and 0 when both are missing.
int ZYRClusFieldParams::checkParams() const {
    return getValueMapping() != nullptr || !ivSimilarityFunction.empty() ? 1 : 0;
}

// Null both without a relation and with one that update() has emptied.
ZYRValueMapping* ZYRClusFieldParams::getValueMapping() const {
    return pivValueMapping != nullptr ? static_cast<ZYRValueMapping*>(pivValueMapping->getObject())
                                      : nullptr;
}

// The set owns its parameters; clearing it afterwards leaves no deleted pointers behind, so a
// second call does nothing.
void zyrDeleteFieldParams(ZYRClusFieldParamsSet& set) {
    for (auto& [name, params] : set)
        delete params;
    set.clear();
}
