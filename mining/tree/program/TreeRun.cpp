// The initial values of the tree program's run variables, and ZYRLAbort for
// both builds.
#include "mining/tree/program/TreeRun.h"

#include "kernel/base/ZYRDMPI.h"
#include "mining/parallel/ParAlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace zyr::tree {

// Holds the settings' starting values, the computation of the target frame and the way a failed
// run ends. ZYRLAbort normally ends the process; inside ZYRLAgreedStep it throws instead, and the
// step then settles one code with the other tasks. The counter gvAgreedSteps links the two.
char pruningAlgName = 'B';
char splitIndexName = 'g';
char subsettingAlgName = 'g';
int PruningAlg = 2;
int SplitIndex = 0;
int SubsetStrat = 1;
int TreePruning = 1;

std::int64_t BufSize = 67108864;
float MemCheckRelaxation = 1.2f;

int GrowthMinNodeSize = 5;
int PruneMinNodeSize = 5;
int GrowthMaxDepth = 2147483647;
int PruneMaxDepth = 2147483647;
float GrowthMinPurity = 1.0f;
float MaxNodeAccuracy = 1.0f;
double PruneFactor = 1.0;
double PruneErrorUnit = 1.0;
double TargetShift = 0.0;
double TargetScale = 1.0;
int NonFiniteFigures = 0;
int VanishedFigures = 0;

// Centres the targets and scales them by a power of two, which rounds no digits. For 100 to 108
// the shift is 104, half is 4 and the scale 0.25, so 108 becomes 1. Targets that are all 0 keep
// the scale 1.
void setTargetFrame(double lo, double hi, double spread) {
    TargetShift = 0.0;
    TargetScale = 1.0;
    // NaN needs the finite test, as lo > hi is false for it; an empty range has lo above hi.
    if (!std::isfinite(lo) || !std::isfinite(hi) || lo > hi) {
        return;
    }
    // Halves first: the sum and the difference of the ends may overflow.
    TargetShift = lo / 2 + hi / 2;
    double half = std::max(hi / 2 - lo / 2, std::isfinite(spread) ? spread : 0.0);
    if (half == 0.0) {
        // One value: differences from it are taken at its magnitude.
        half = std::fabs(TargetShift);
    }
    if (half > 0.0) {
        // The clamp keeps the scale a normal, finite double even for the largest and the subnormal
        // values of half.
        TargetScale = std::ldexp(1.0, std::clamp(-std::ilogb(half), -1022, 1023));
    }
}
double PruningWeighting = 1.0;
int Scaling = 0;
int FeatureSelection = 0;
float SampleFrac = 0.2f;
int DiskBased = 0;
int MultipleFiles = 0;
int UnifiedPass = 0;
int DepthFirst = 0;
int MaxNumGainCharts = 0;
int DistrSizeThreshold = 500000;
int MinListSize = 50000;
std::string ConfidenceOnlyforClass;
int ConfidenceOnlyforClassSpecified = 0;

HashTable FeatureNames(50, 0.8f);
Array<float> FeatureWeights(1.0f, 16);

std::string WorkSpace = "/tmp";
std::string InFileName;
std::string OutFileName;
std::string RulesFileName;
std::string OptionsFileName;
std::string TreeName = "pruned.tree";
std::string DistrName = "pruned.tree.distr";
int GenerateTree = 1;
int PruneTree = 0;
int ApplyTree = 0;
int UnprunedTree = 1;

const int MaxNodeSize = 1000;
const float MinNodeFrac = 0.00005f;
const int SampleSize = 10;
const int MaxCategSize = 15;
const int BreadthFirst = 1;
const int NewDepthFirst = 0;
const float ParCost = 1.0f;

int Classification = 1;
int Regression = 0;
int NumFields = 0;
int NumClasses = 0;
Matrix* Cost = nullptr;
std::vector<double> ScaleVector;
int NumPoints = -1;
int GlobalNumPoints = -1;

namespace {

// A refusal inside an agreed step, carried to the step's end.
struct StepRefused {
    int code;
};

// A count rather than a flag, so that a step inside another one leaves the outer one marked.
int gvAgreedSteps = 0;

} // namespace

void ZYRLAbort(int code) {
    if (code == 0) {
        code = -2;
    }
    // Leaves the step by an exception, so the task lives on to take part in the agreement.
    if (gvAgreedSteps > 0) {
        throw StepRefused{code};
    }
#ifdef ZYR_MPI
    ParAlg::abort(code);
#else
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::exit(code);
#endif
}

void ZYRLAgreedStep(const std::function<void()>& step) {
    int code = 0;
    ++gvAgreedSteps;
    try {
        step();
    } catch (const StepRefused& refused) {
        code = refused.code;
    }
    // Lowered before the end below, as ZYRLAbort would otherwise throw again instead of ending the
    // run.
    --gvAgreedSteps;
    // Called after a success too: the agreement needs a code from each task.
    const short agreed = ZYRDMPI::agreeStatus(static_cast<short>(code));
    if (agreed == 0) {
        return;
    }
#ifdef ZYR_MPI
    ParAlg::endTogether(agreed);
#else
    ZYRLAbort(agreed);
#endif
}

} // namespace zyr::tree
