// The tree-to-C converter: reads the pruned tree of a tree result file and
// writes a C source that applies it (input structure, entry function, an
// optional sample main). It stands alone: no kernel service, no part of the
// tree program's library.
#ifndef ZYR_MINING_TREE_TREE2C_TREE2C_H
#define ZYR_MINING_TREE_TREE2C_TREE2C_H

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace zyr::tree2c {

enum FEATURETYPE { CategAttr = 1, ContAttr = 2, CategClass = 3, ContClass = 4 };

// Nodes live in the tree's node vector and name their children by index, so
// neither reading nor releasing a deep tree recurses.
struct TREENODE {
    std::string label;
    std::string splitAttr;
    int testType = 0; // 1 categorical, 2 continuous
    double threshold = 0.0;
    std::vector<std::string> values;
    long points = 0;
    int children = 0;
    long left = -1;
    long right = -1;
    int depth = 1;
    std::vector<long> distribution;
};

struct TREE {
    int kind = 0; // 1 classification, 2 regression
    int classes = 0;
    std::vector<std::string> classLabels;
    int features = 0;
    std::vector<std::string> featureNames;
    std::vector<FEATURETYPE> featureTypes;
    std::vector<TREENODE> nodes; // nodes[0] is the root
};

struct attr {
    std::string cName;
    std::string fieldName;
    int type; // 1 categorical, 2 continuous
};

// Deepest tree the converter takes; deeper files are damaged.
constexpr int MaxTreeDepth = 10000;
// Largest count of classes, features or values a file may state.
constexpr long MaxCount = 10000000;

class Converter {
public:
    // Loads the section with the label into tree; false when it cannot.
    bool LoadTree(FILE* in, const char* label, TREE& tree);
    bool LoadPrunedTree(FILE* in, TREE& tree);
    int work(FILE* in, std::ofstream& out);
    long lineCount() const { return line_count_; }

    static std::string hashFtrName(const std::string& name);
    static std::string stripString(const std::string& text);
    static std::string literalText(const std::string& text);
    static std::string commentText(const std::string& text);
    static int findDepth(const TREE& tree);

private:
    bool readLine(FILE* in, std::string& line);
    bool findKeywordLine(FILE* in, const char* keyword);
    bool readTreeNodes(FILE* in, TREE& tree);
    bool readNode(FILE* in, TREE& tree, TREENODE& node);
    void tuneIndentation(int depth);
    bool mergeAttrList(const std::string& name, FEATURETYPE type, std::vector<attr>& list,
                       std::ofstream& out);
    std::string ind(int level) const;
    bool testFits(const TREENODE& node) const;
    const std::string& cNameOf(const std::string& field) const;
    std::string prediction(const TREENODE& node, int level, bool breakLines) const;
    void writeNode(const TREE& tree, long index, int level, std::ofstream& out) const;
    void writeProgram(const TREE& tree, std::ofstream& out) const;

    std::vector<char> buffer_;
    long line_count_ = 0;
    int indent_level_ = 3;
    int indent_offset_ = 4;
    int is_regression_tree_ = 0;
    int classes_ = 0;
    std::vector<attr> attrs_;
};

// The program: arguments, files, conversion; returns the exit status.
int runTree2C(int argc, char** argv);

} // namespace zyr::tree2c

#endif
