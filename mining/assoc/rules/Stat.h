// Stat: the normal tail probability, the critical value of a confidence
// level, the Wilson interval of a proportion and the chi-square test of a
// rule's independence.
#ifndef ZYR_MINING_ASSOC_STAT_H
#define ZYR_MINING_ASSOC_STAT_H

class Stat {
public:
    Stat() = delete;

    // P(Z > x) of the standard normal distribution, from a table anchor and
    // a two-panel trapezoidal integral.
    static double NormalTail(double x);
    // 1 when chi exceeds 6.63, the 1 % point with one degree of freedom.
    static unsigned char correlated(double chi);
    // The z with NormalTail(z) = (1 - c) / 2, by bisection on [0, 100].
    static double criticalValue(double c);
    // The Wilson score interval of p over n cases at level c; [0, 0] when
    // c <= 0.
    static void wilson(double p, double n, double c, double& low, double& high);
    // Chi-square contribution of one cell; a cell whose expected count
    // equals its observed count adds nothing.
    static double cell(double observed, double expected);
};

#endif
