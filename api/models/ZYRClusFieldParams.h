// ZYRClusFieldParams: the clustering parameters of one active field (weight,
// weighting type, distance unit, width unit, the value mapping that gives
// the similarity of its values, a similarity function). The clustering
// settings keep them in a set keyed by field name and own them; the value
// mapping is used through a use relation of the field parameters (typed
// pointer type 13).
#ifndef ZYR_API_MODELS_ZYRCLUSFIELDPARAMS_H
#define ZYR_API_MODELS_ZYRCLUSFIELDPARAMS_H

#include "api/core/ZYRBase.h"
#include "api/data/ZYRFieldType.h"

#include <map>
#include <string>

class ZYRUseRel;
class ZYRValueMapping;

typedef int ZYR_WeightingType;

class ZYRClusFieldParams : public ZYRBase {
public:
    ZYRClusFieldParams();
    // With a value mapping, rc receives the code of its registered-object
    // look-up, and only a look-up of 0 or more relates the parameters to it;
    // without one rc stays as passed.
    ZYRClusFieldParams(short& rc, std::string fieldName, double weight,
                       ZYR_WeightingType weightingType, double distanceUnit,
                       ZYR_WidthUnit widthUnit, ZYRValueMapping* valueMapping,
                       std::string similarityFunction);
    // Copies relate to the registered value mapping of the source's; a
    // failing look-up leaves them without one.
    ZYRClusFieldParams(const ZYRClusFieldParams& other);
    ZYRClusFieldParams& operator=(const ZYRClusFieldParams& other);
    ~ZYRClusFieldParams() override;

    ZYRException* getStaticException() override;

    // Stores the values; a negative look-up of the value mapping is
    // returned with the relation unchanged.
    short update(double weight, ZYR_WeightingType weightingType, double distanceUnit,
                 ZYR_WidthUnit widthUnit, ZYRValueMapping* valueMapping,
                 std::string similarityFunction);
    short get(double& weight, ZYR_WeightingType& weightingType, double& distanceUnit,
              ZYR_WidthUnit& widthUnit, ZYRValueMapping*& valueMapping,
              std::string& similarityFunction) const;
    std::string keyFieldName() const { return ivFieldName; }
    // 1 with a value mapping or a similarity function, else 0.
    int checkParams() const;

    double getWeight() const { return ivWeight; }
    ZYR_WeightingType getWeightingType() const { return ivWeightingType; }
    double getDistanceUnit() const { return ivDistanceUnit; }
    ZYR_WidthUnit getWidthUnit() const { return ivWidthUnit; }
    const std::string& getSimilarityFunction() const { return ivSimilarityFunction; }
    // The related value mapping, null when none.
    ZYRValueMapping* getValueMapping() const;

private:
    // Relates to the registered value mapping of vm (none for null or a
    // failing look-up); the look-up's code.
    short relateTo(ZYRValueMapping* vm, bool keepOnFailure);

    std::string ivFieldName;
    double ivWeight = 1.0;
    ZYR_WeightingType ivWeightingType = 0;
    double ivDistanceUnit = -1.0;
    ZYR_WidthUnit ivWidthUnit = 0;
    ZYRUseRel* pivValueMapping = nullptr;
    std::string ivSimilarityFunction;
};

// The per-field parameters of clustering settings by field name.
using ZYRClusFieldParamsSet = std::map<std::string, ZYRClusFieldParams*>;

// Deletes the elements and empties the set.
void zyrDeleteFieldParams(ZYRClusFieldParamsSet& set);

#endif
