/*
 * Similarity library of demographic clustering: the similarity of two
 * numeric values and the integrated similarity between a value and an
 * interval, both governed by a field's distance unit. C linkage, so that the
 * clustering programs and any other caller bind to the plain names.
 */
#ifndef ZYRSIMCALC_H
#define ZYRSIMCALC_H

#ifdef __cplusplus
extern "C" {
#endif

/* Standard normal distribution function on the grid z = -7 + 0.02 k,
 * k = 0 ... 700; filled by createGaussIntegralTable. */
extern float gaussIntegralTable[701];

/* Fills gaussIntegralTable; returns 0. */
int createGaussIntegralTable(void);

/* Integral over [lo, hi] of the similarity between x and a point of the
 * interval. table holds 703 floats: entries 0 ... 700 the global table scaled
 * by u * 2.12893403886, entry 701 that scale, entry 702 1.1774100225 / u. */
double calcSimIntFast(double x, double lo, double hi, float* table);

/* exp(-0.5 ((a - b) 1.1774100225 / u)^2): 1 for equal values, 0.5 at one
 * distance unit u. */
double calcSimilarity(double a, double b, double u);

#ifdef __cplusplus
}
#endif

#endif
