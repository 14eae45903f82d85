// The run variables of the tree program: one run per process, so the
// settings that the options, the parameter file and the driver decide are
// process-wide values, here with their initial values. The program's end
// on a failure (ZYRLAbort) lives here too: every part of the program stops
// a run through it.
#ifndef ZYR_MINING_TREE_TREERUN_H
#define ZYR_MINING_TREE_TREERUN_H

#include "mining/tree/data/Array.h"
#include "mining/tree/data/HashTable.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zyr::tree {

class Matrix;

// Letters of the algorithm options and the settings made from them.
extern char pruningAlgName;
extern char splitIndexName;
extern char subsettingAlgName;
extern int PruningAlg;
extern int SplitIndex;
extern int SubsetStrat;
extern int TreePruning;

// The memory budget in bytes; 64-bit, so budgets of 2 GiB and more work.
extern std::int64_t BufSize;
extern float MemCheckRelaxation;

extern int GrowthMinNodeSize;
extern int PruneMinNodeSize;
extern int GrowthMaxDepth;
extern int PruneMaxDepth;
extern float GrowthMinPurity;
extern float MaxNodeAccuracy;
extern double PruneFactor;
// The unit of a regression's squared errors in the pruning's code lengths:
// the variance of the root's targets, so that the pruned tree does not
// depend on the scale of the target; 1 where the root has no spread.
extern double PruneErrorUnit;
// The frame of a regression's target sums: every sum and sum of squares of
// targets is taken of (y - TargetShift) * TargetScale, a shift inside the
// targets' range and a power of two that brings their spread near 1, so that
// an offset of the target changes no split and loses no digit of a squared
// error, and no square of a large or small target leaves the double range.
extern double TargetShift;
extern double TargetScale;
// Sets the frame for targets between lo and hi that spread by about
// spread about their mean; no finite range leaves the identity frame.
void setTargetFrame(double lo, double hi, double spread = 0.0);
// A target in the frame, and a mean, a difference and a squared sum of the
// frame back in the target's own units.
inline double framedTarget(double y) {
    return y * TargetScale - TargetShift * TargetScale;
}
inline double unframedMean(double m) {
    return TargetShift + m / TargetScale;
}
inline double unframedDiff(double d) {
    return d / TargetScale;
}
inline double unframedSquares(double q) {
    return q / TargetScale / TargetScale;
}
// The residuals of n framed targets of sum s and squared sum q about a
// framed label l. A figure within the rounding of its terms, or within the
// label's grid (TreeNode::framedMean), is no figure and gives 0: a leaf's
// mean is its label, whatever order its sum was taken in.
inline double framedResidual(double s, double l, double n) {
    double d = s - l * n;
    return std::fabs(d) <= 8.0 * DBL_EPSILON * std::fabs(s) + n * 0x1p-40 ? 0.0 : d;
}
inline double framedSquares(double s, double q, double l, double n) {
    // In double: the terms are far larger than their difference where the
    // mean lies away from the shift.
    double e = q + l * l * n - 2.0 * l * s;
    return e <= 8.0 * DBL_EPSILON * (q + l * l * n) + n * 0x1p-80 ? 0.0 : e;
}
// 1 once a figure that leaves the program is not a finite number: the run
// then keeps the earlier result and fails.
extern int NonFiniteFigures;
inline double heldFigure(double v) {
    if (!std::isfinite(v)) {
        NonFiniteFigures = 1;
    }
    return v;
}
// 1 once a squared sum of the frame that is not 0 leaves the program as 0 or
// a subnormal number: the target's squares are too small for a double.
extern int VanishedFigures;
inline double heldSquares(double framed, double v) {
    if (framed > 0.0 && std::fabs(v) < DBL_MIN) {
        VanishedFigures = 1;
    }
    return heldFigure(v);
}
extern double PruningWeighting;
extern int Scaling;
extern int FeatureSelection;
extern float SampleFrac;
extern int DiskBased;
extern int MultipleFiles;
extern int UnifiedPass;
extern int DepthFirst;
extern int MaxNumGainCharts;
extern int DistrSizeThreshold;
extern int MinListSize;
extern std::string ConfidenceOnlyforClass;
extern int ConfidenceOnlyforClassSpecified;

// Attribute weights by attribute name: the name's index in FeatureNames is
// the weight's index in FeatureWeights.
extern HashTable FeatureNames;
extern Array<float> FeatureWeights;

extern std::string WorkSpace;
extern std::string InFileName;
extern std::string OutFileName;
extern std::string RulesFileName;
extern std::string OptionsFileName;
extern std::string TreeName;
extern std::string DistrName;
extern int GenerateTree;
extern int PruneTree;
extern int ApplyTree;
extern int UnprunedTree;

// Fixed tuning values.
extern const int MaxNodeSize;
extern const float MinNodeFrac;
extern const int SampleSize;
extern const int MaxCategSize;
extern const int BreadthFirst;
extern const int NewDepthFirst;
extern const float ParCost;

// The kind of the run's class field and the shape of its records.
extern int Classification;
extern int Regression;
extern int NumFields;
extern int NumClasses;
// Misclassification costs, NumClasses x NumClasses: row = actual class,
// column = assigned class. None until the driver makes it.
extern Matrix* Cost;
// Per-column divisors of the scaling switch (-scale); empty unless filled.
extern std::vector<double> ScaleVector;
// Records of this task and of all tasks; -1 until the input is sized.
extern int NumPoints;
extern int GlobalNumPoints;

// Ends the run at once with code -1 (parameter file) or -2 (any other
// failure): in the MPI build every task of the job ends. A code of 0 is
// taken as -2, so that a failed run never ends as a success.
[[noreturn]] void ZYRLAbort(int code);

// Takes a step that every task takes alike, such as reading the stored
// tree that all of them read: a refusal inside it ends no task at once.
// The tasks agree on the worst code, and after a refusal on any task every
// task ends together with it, each with its own message written, where an
// end at once could cut off a task before it has said why.
void ZYRLAgreedStep(const std::function<void()>& step);

} // namespace zyr::tree

#endif
