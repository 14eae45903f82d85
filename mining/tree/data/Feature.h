// Feature: the description of one attribute of a tree run: its name, kind,
// weight in split evaluation, position among the input fields and in the
// attribute list, and the statistics of the values seen. Categorical
// attributes are CategFtr, which adds the value dictionary.
#ifndef ZYR_MINING_TREE_FEATURE_H
#define ZYR_MINING_TREE_FEATURE_H

#include <iosfwd>
#include <string>
#include <vector>

namespace zyr::tree {

// Kind of an attribute.
enum FtrType : int {
    FtrContinuous = 0,
    FtrCategorical = 1,
    FtrClassification = 2,
    FtrRegression = 3
};

class Feature {
public:
    Feature(std::string name, FtrType type);
    Feature(const Feature&) = delete;
    Feature& operator=(const Feature&) = delete;
    virtual ~Feature();

    // The name, a line end, the type and one blank.
    virtual void print(std::ostream& out) const;

    // "Continuous", "Categorical", "Classification", "Regression"; "0" for
    // any other value.
    static std::string typeString(int type);

    void updateStats(double value);
    // 1 when the value may be used, 0 when it counts as missing.
    int valid(const std::string& value) const;
    // valid() of the text "%g" makes of a numeric field's value, without
    // making the text where the value is surely valid.
    int validNumber(double value) const;
    // The invalid values of the attribute: the blank-separated words of the
    // text, at most 256.
    void readInvalidValues(const std::string& text);

    int fieldIndex = -1;
    // Lower numbers win ties between equally good splits.
    int attIndex = -1;
    float weight = 1.0f;
    FtrType type;
    std::string name;
    int numInvalid = 0;
    std::vector<std::string> invalidValues;
    double maxValue = -1.7976931348623157e308;
    double minValue = 1.7976931348623157e308;
    double sum = 0.0;
    int count = 0;
};

} // namespace zyr::tree

#endif
