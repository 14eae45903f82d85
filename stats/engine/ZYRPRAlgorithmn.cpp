// ZYRPRAlgorithmn: component scores. Each standardised value is divided by
// sqrt(count - 1) as well, so that the scores of the training data have a
// sum of squares equal to the component's eigenvalue.
#include "stats/engine/ZYRPRAlgorithmn.h"

#include "stats/engine/ZYRStInput.h"
#include "stats/engine/ZYRStScores.h"

#include <cmath>
#include <vector>

void ZYRPRAlgorithmn::getComponentName(int number, char* prefix, std::string& name) {
    name = ZYRStScores::scoreName(number, prefix);
}

short ZYRPRAlgorithmn::writeScores(ZYRDataSourceInput* input, ZYRArray<char*>* variables,
                                   ZYRArray<char*>* additional, char* prefix,
                                   ZYR_StPrinComFrom from, ZYRStMatrix& vectors, ZYRStMatrix& c,
                                   ZYRStMatrix& w, ZYRStRVector& means, long n, long m,
                                   long /*records*/, ZYROutputCursor* output) {
    if (output == nullptr) {
        return 0;
    }
    // The pass's deviations are held also where c is too large or too
    // small to hold the variances.
    const std::vector<double>& deviations = ZYRStInput::deviations();
    ZYRStRVector scale(n);
    for (long i = 0; i < n; ++i) {
        scale[i] = std::sqrt(w(i, i) - 1.0);
        if (from == ZYR_ST_PRINCOM_CORRELATION) {
            scale[i] *= static_cast<long>(deviations.size()) > i
                            ? deviations[static_cast<size_t>(i)]
                            : std::sqrt(c(i, i));
        }
    }
    std::vector<std::string> names(static_cast<size_t>(m));
    ZYRArray<char*> scoreNames(nullptr, m);
    for (long j = 0; j < m; ++j) {
        getComponentName(static_cast<int>(j + 1), prefix, names[j]);
        scoreNames.addAsLast(names[j].data());
    }
    return ZYRStScores::write("zyrsspra", input, variables, additional, scoreNames, vectors, scale,
                              means, n, m, output, &ZYRStInput::references(),
                              &ZYRStInput::centredMeans());
}
