// ZYRUNModelFitting: the curve-fitting table handed to a curve fit's result.
#include "stats/engine/ZYRUNModelFitting.h"

#include "stats/result/ZYRStatUnivariateCurveResult.h"

// Builds a five-column table that thins a long series. set() fixes the columns and the two steps;
// add() must then get the periods in ascending order from 1 and keeps those that match ivNext, so
// a missed one stops the rows; addToResult() hands the table over.
void ZYRUNModelFitting::set(const char* dependent, const char* periodField, const char* fittedField,
                            long p, long n, long f) {
    setSize(5);
    setColumnHeading(0, periodField != nullptr ? periodField : "");
    setColumnHeading(1, "Forecast");
    setColumnHeading(2, "Season");
    setColumnHeading(3, dependent != nullptr ? dependent : "");
    setColumnHeading(4, fittedField != nullptr ? fittedField : "");
    for (long c = 0; c < 5; ++c) {
        setDecimalColumn(c);
    }
    ivN = n;
    // add() divides by the season length, so 0 becomes 1 and each period counts as its own season.
    ivSeasonLength = p != 0 ? p : 1;
    ivObservationStep = static_cast<long>(static_cast<double>(n) / 120.0);
    if (ivObservationStep < 1) {
        ivObservationStep = 1;
    }
    ivNext = 1;
    ivForecastStep = 1;
    if (f > 0) {
        ivForecastStep = static_cast<long>(static_cast<double>(f) / 30.0);
        if (ivForecastStep < 1) {
            ivForecastStep = 1;
        }
    }
}

void ZYRUNModelFitting::add(long t, double observed, double fitted) {
    if (t != ivNext) {
        return;
    }
    append(0, static_cast<double>(t));
    if (t <= ivN) {
        append(1, 0.0);
        append(2, static_cast<double>((t - 1) / ivSeasonLength + 1));
        append(3, observed);
        append(4, fitted);
        ivNext += ivObservationStep;
        // Makes the first forecast period the next row even when the step jumps past it: with n =
        // 490 and a step of 4, 489 leads to 493, set back to 491.
        if (ivNext > ivN) {
            ivNext = ivN + 1;
        }
    } else {
        append(1, 1.0);
        append(2, static_cast<double>((t - ivN - 1) / ivSeasonLength + 1));
        append(3, 0.0);
        append(4, fitted);
        ivNext += ivForecastStep;
    }
}

void ZYRUNModelFitting::addToResult(ZYRStatUnivariateCurveResult& result) const {
    result.set(this);
}
