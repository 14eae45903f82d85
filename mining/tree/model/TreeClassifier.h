// TreeClassifier: the driver of a tree run. It holds the attribute
// descriptions and the root of the tree, reads a stored tree, prunes it and
// writes the tree sections, distributions' absence and rules of the result
// file. The growth classifiers derive from it and supply readData and
// growDecisionTree.
#ifndef ZYR_MINING_TREE_TREECLASSIFIER_H
#define ZYR_MINING_TREE_TREECLASSIFIER_H

#include "mining/tree/data/Array.h"
#include "mining/tree/data/Feature.h"
#include "mining/tree/model/TreeNode.h"

#include <fstream>
#include <iosfwd>
#include <memory>
#include <string>

class ZYRDDataSample;
class ZYRField;
template <class T> class ZYRArray;

namespace zyr::tree {

// A leaf of the gain charts with its record count.
struct TreeNodeWeighted {
    TreeNode* node = nullptr;
    long weight = 0;
    void init(TreeNode* n);
};

class TreeClassifier {
public:
    TreeClassifier();
    TreeClassifier(const TreeClassifier&) = delete;
    TreeClassifier& operator=(const TreeClassifier&) = delete;
    virtual ~TreeClassifier();

    virtual void growDecisionTree() = 0;
    virtual void readData(float fraction) = 0;
    virtual void initializeRoot();
    // Drops the growth state of the nodes and tidies the tree for writing.
    virtual void cleanup();
    virtual void cleanupNodes(TreeNode* node);

    void initialize();
    int build(int argc, char** argv);
    int prune(int argc, char** argv, std::ifstream& in);
    int readTree(const std::string& label, std::ifstream& in, int apply);
    int checkDistributionSize(int& genDistr, int threshold);
    int parseParamFile();
    // The distribution blocks of the stored tree, kept as written; 2 when
    // the section ends early.
    int readDistributions(std::ifstream& in);
    void printDistributions(std::ostream& out);
    void readCostMatrix();
    double classifyData(int apply);
    void initializeOutputCursor();
    void createTestResult();
    // The class index of -confidenceOnlyforClass, once the class dictionary
    // exists; a class the tree does not know switches the option off.
    void resolveConfidenceClass();
    long correctClassificationSum() const;
    // The classification result and the statistics section.
    void printApplyResults(int argc, char** argv);
    void normalizeCostMatrix();
    // Training: the costs of ZYR_SKEWED_DATA from the root's class counts.
    void adjustCostMatrix();

    // Sums the statistics of all tasks of an MPI run into every task: the
    // continuous attributes' statistics (fieldsOnly 1), or the prediction
    // table, the distributions and, with withPopulation 1, the node counts.
    void unifyStats(int fieldsOnly, int withPopulation);
    void saveInfo(int fieldsOnly, int* ints, double* sums, double* maxs, double* mins, int& nInts,
                  int& nSums, int& nMaxs, int& nMins) const;
    void loadInfo(int fieldsOnly, const int* ints, const double* sums, const double* maxs,
                  const double* mins, int& nInts, int& nSums, int& nMaxs, int& nMins);

    void printClassificationTree(int argc, char** argv, const char* label, std::ostream& out);
    void printRules(int argc, char** argv, std::ostream& out);

    // Gain charts: 0, 1 in regression runs, 2 after a warning.
    int printGainCharts();
    int initGainCharts(ZYRDDataSample*& sample, ZYRArray<ZYRField*>*& fields);
    int buildGainChart(ZYRDDataSample*& sample, ZYRArray<ZYRField*>*& fields,
                       const std::string& classFieldName, const std::string& classValue,
                       int classIndex, long classTotal, long total, int leafCount,
                       TreeNodeWeighted** leaves);
    void cleanupGainCharts(ZYRDDataSample*& sample, ZYRArray<ZYRField*>*& fields);

    Array<Feature*>* features = nullptr;
    int numClasses = 0;
    int numAtts = 0;
    std::unique_ptr<TreeNode> root;

private:
    int readNodes(std::ifstream& in, int mode, int apply);
    // A stored regression tree's node sums in the frame of its labels, from
    // each node's label and squared error (held in the sums while read).
    void framedSums(TreeNode& top);
};

// The run's classifier, or none.
extern TreeClassifier* classifier;
// Writes the tree as far as it is built (task 0, when a classifier exists).
void ReportCurrentState();

// The result file's helpers.
void printHeader(int argc, char** argv, std::ostream& out);
int openOutFile(const std::string& name, std::fstream& file, std::ostream*& out);
// Flushes (and unless keepOpen closes) the temporary of the run; a failed
// write of it ends the run with its reason.
void closeTemporary(bool keepOpen);
int openInFile(const std::string& name, std::ifstream& file);
int findFilePosition(std::ifstream& in, const std::string& label);
int findFeature(Array<Feature*>* features, const std::string& name, int& index);
// Reads one whole line, however long; false at the end of the file.
bool readWholeLine(std::istream& in, std::string& line);

// Node writers of the tree and rules sections.
void printNode(const TreeNode& node, Array<Feature*>* features, std::ostream& out);
void printNodeRules(const TreeNode& node, Array<Feature*>* features, std::ostream& out);

// Deepest tree a file may hold; largest count a file may state.
inline constexpr int kMaxReadDepth = 10000;
inline constexpr long kMaxReadCount = 10000000;

// Reports a message of the tree program (component 2).
void treeMessage(short severity, long number, const char* i1 = nullptr, const char* i2 = nullptr);

} // namespace zyr::tree

#endif
