/*
 * Similarity library of demographic clustering. The similarity of two values
 * at distance d is a Gaussian in d that is 0.5 at one distance unit; the
 * integral of it over an interval is a difference of the normal distribution
 * function, read from a table by linear interpolation so that scoring a record
 * against a histogram bucket costs two look-ups.
 */
#include "mining/simcalc/zyrsimcalc.h"

#include <math.h>

/* sqrt(2 ln 2): the Gaussian exp(-0.5 (d c / u)^2) is 0.5 at d = u. */
#define ZYRSIM_C 1.1774100225

#define ZYRSIM_ZMIN (-7.0)
#define ZYRSIM_ZSTEP 0.02
#define ZYRSIM_LAST 700

float gaussIntegralTable[701];

int createGaussIntegralTable(void) {
    for (int k = 0; k <= ZYRSIM_LAST; ++k) {
        double z = ZYRSIM_ZMIN + ZYRSIM_ZSTEP * k;
        gaussIntegralTable[k] = (float)(0.5 * erfc(-z / sqrt(2.0)));
    }
    return 0;
}

/* The scaled distribution function at z from the first 701 entries; below
 * the grid it is 0, above it the full scale of entry 701. */
static double scaledPhi(double z, const float* table) {
    double pos = (z - ZYRSIM_ZMIN) / ZYRSIM_ZSTEP;
    if (!(pos >= 0.0)) {
        return isnan(z) ? NAN : 0.0;
    }
    if (pos >= ZYRSIM_LAST) {
        return table[701];
    }
    int k = (int)pos;
    double r = pos - k;
    return table[k] + r * ((double)table[k + 1] - table[k]);
}

double calcSimIntFast(double x, double lo, double hi, float* table) {
    if (lo == hi) {
        return 0.0;
    }
    double scale = table[702];
    return scaledPhi((hi - x) * scale, table) - scaledPhi((lo - x) * scale, table);
}

double calcSimilarity(double a, double b, double u) {
    if (!(u > 0.0)) {
        /* No distance unit: only equal values are similar. */
        return a == b ? 1.0 : 0.0;
    }
    double t = (a - b) * ZYRSIM_C / u;
    double e = -0.5 * t * t;
    if (e < -307.0) {
        return 0.0;
    }
    return exp(e);
}
