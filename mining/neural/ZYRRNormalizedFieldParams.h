// ZYRRNormalizedFieldParams: the three anchors (minimum, mean, maximum) of
// one normalized numeric field, and the field's value and presence before
// the current record was scaled.
#ifndef ZYR_MINING_NEURAL_ZYRRNORMALIZEDFIELDPARAMS_H
#define ZYR_MINING_NEURAL_ZYRRNORMALIZEDFIELDPARAMS_H

class ZYRNumericField;

class ZYRRNormalizedFieldParams {
public:
    explicit ZYRRNormalizedFieldParams(ZYRNumericField* f) : field(f) {}

    ZYRNumericField* field;
    double minimum = 0.0;
    double mean = 0.0;
    double maximum = 0.0;
    double savedValue = 0.0;
    long savedPresence = 0;
};

#endif
