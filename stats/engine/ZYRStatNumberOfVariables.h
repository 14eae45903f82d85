// ZYRStatNumberOfVariables: the term counts of one regression run, which
// the fitting, prediction and table steps of the polynomial regression hand
// on to each other.
#ifndef ZYR_STATS_ENGINE_ZYRSTATNUMBEROFVARIABLES_H
#define ZYR_STATS_ENGINE_ZYRSTATNUMBEROFVARIABLES_H

class ZYRStatNumberOfVariables {
public:
    // Training: the selected fields; application: the term fields.
    long ivFieldCount = 0;
    // Training: numeric selected fields with the dependent variable;
    // application: numeric term fields.
    long ivNumericCount = 0;
    long ivCategoricalCount = 0;
    // Columns of a value row (nbVar).
    long ivColumnCount = 0;
    long ivFirstIndicator = 0;
    long ivIndicatorCount = 0;
};

#endif
