// Registration of the readers of the six statistics settings classes.
#include "api/statistics/ZYRStatisticsLoaders.h"

#include "api/statistics/ZYRStatCorrMatrices.h"
#include "api/statistics/ZYRStatCrossCorrelation.h"
#include "api/statistics/ZYRStatFactorAnalysis.h"
#include "api/statistics/ZYRStatLinearRegression.h"
#include "api/statistics/ZYRStatPrinComAnalysis.h"
#include "api/statistics/ZYRStatUnivariateCurve.h"

// Hands over to the static registerLoaders of the six classes in turn, one line for each; another
// settings class would need its own line here, or this call would leave its readers as they are.
void zyrRegisterStatisticsLoaders() {
    ZYRStatCorrMatrices::registerLoaders();
    ZYRStatCrossCorrelation::registerLoaders();
    ZYRStatFactorAnalysis::registerLoaders();
    ZYRStatLinearRegression::registerLoaders();
    ZYRStatPrinComAnalysis::registerLoaders();
    ZYRStatUnivariateCurve::registerLoaders();
}
