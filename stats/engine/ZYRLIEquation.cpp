// ZYRLIEquation: seven vectors of n zeros, one entry per term.
#include "stats/engine/ZYRLIEquation.h"

ZYRLIEquation::ZYRLIEquation(long n)
    : ivCoefficient(n), ivStdError(n), ivBeta(n), ivTValue(n), ivTProbability(n), ivFValue(n),
      ivFProbability(n) {}
