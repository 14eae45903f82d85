// The driver of a tree run: reading a stored tree, pruning it, and writing
// the tree, distribution and rules sections of the result file.
#include "mining/tree/model/TreeClassifier.h"

#include "mining/tree/apply/TreeApply.h"
#include "mining/tree/data/AttArray.h"
#include "mining/tree/data/CategFtr.h"
#include "mining/tree/data/Matrix.h"
#include "mining/tree/data/Set.h"
#include "mining/tree/program/TreeMemory.h"
#include "mining/tree/program/TreeProgram.h"
#include "mining/tree/program/TreeRun.h"

#include "kernel/fields/ZYRField.h"
#include "kernel/input/ZYRDValueMapping.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/params/ZYRClassificationParameters.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/base/ZYRUFile.h"
#include "mining/parallel/ParAlg.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <vector>

namespace zyr::tree {

namespace {

constexpr ZYR_Component kComponent = 2;

// Cuts a line at blanks, tabs, carriage returns and the characters [ ] and ), and drops empty
// pieces. An opening round bracket is kept as text. The line "points 12 error 3 children 0 " gives
// six tokens, and "<= 2.5)" gives "<=" and "2.5", so a number is left free of what surrounds it.
std::vector<std::string> tokens(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '[' || c == ']' || c == ')' || c == '\r') {
            if (!cur.empty()) {
                out.push_back(cur);
                cur.clear();
            }
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) {
        out.push_back(cur);
    }
    return out;
}

// Strips trailing spaces and no other blanks. A text of spaces alone finds no last character, so
// the erase starts at 0 and the result is empty.
std::string rtrim(std::string s) {
    size_t e = s.find_last_not_of(' ');
    s.erase(e == std::string::npos ? 0 : e + 1);
    return s;
}

// A whole count within 0..kMaxReadCount, else -1.
long countOf(const std::string& text) {
    // strtol reports overflow through errno alone, so errno is cleared first. The text must be
    // used up to its end: "12" gives 12, while "", "12x" and "1.5" give -1. Callers cast the
    // result to int, so kMaxReadCount has to stay within the int range.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || errno != 0 || v < 0 || v > kMaxReadCount) {
        return -1;
    }
    return v;
}

// Refuses the stored tree. The place tells the user what failed: "1" to "5" are steps of reading a
// node, "6" is a missing part of the header or attribute list, "7" a failed readNodes, "8" a count
// or type that does not fit, "9" too great a depth. As the function is declared noreturn,
// ZYRLAbort must not return.
[[noreturn]] void badTree(const char* place) {
    treeMessage(-2, 8404, place);
    ZYRLAbort(-2);
}

// A real of the stored tree, from the line just read from in: a finite
// decimal number, within the float range where a float keeps it (single: a
// threshold).
// Anything else would classify every record by nan or inf: the tree is
// refused, naming its file and the line.
double realOf(std::istream& in, const std::string& text, bool single) {
    double v = 0.0;
    std::string t = text;
    t.erase(0, t.find_first_not_of(" \t\r"));
    t.erase(t.find_last_not_of(" \t\r") + 1);
    // With single set, 1e39 is refused although a double holds it: the caller casts a threshold to
    // float, where it would no longer be finite.
    if (!zyrParseReal(t, v) || (single && std::fabs(v) > FLT_MAX)) {
        long line = ZYRBuffer::lineNumber(in) - 1;
        std::string where = "\"" + t + "\" in line " + std::to_string(line > 0 ? line : 1);
        treeMessage(-2, 8458, InFileName.c_str(), where.c_str());
        ZYRLAbort(-2);
    }
    return v;
}

CategFtr* categOf(Feature* f) {
    return dynamic_cast<CategFtr*>(f);
}

// The label as the result file shows it. For a class tree the label is a code into the values of
// the last feature, which is the class attribute; a code without a value gives an empty text.
std::string labelText(const TreeNode& node, Array<Feature*>* features) {
    std::ostringstream s;
    if (Regression != 0) {
        // The shortest text that reads back to the same double, so that a
        // stored tree predicts what the training run did also at an offset;
        // the label lies on a grid of the frame that hides the rounding of
        // sums taken in another order (on MPI).
        char text[32];
        // to_chars writes no terminating zero, so the string is built up to the returned end. The
        // shortest form of a double needs at most 24 characters, which fits the buffer.
        auto end = std::to_chars(text, text + sizeof text, heldFigure(node.label)).ptr;
        return std::string(text, end);
    }
    CategFtr* cls = categOf((*features)[features->count() - 1]);
    const char* v = cls != nullptr ? cls->values.lookup(static_cast<int>(node.label)) : nullptr;
    return v != nullptr ? v : "";
}

} // namespace

void treeMessage(short severity, long number, const char* i1, const char* i2) {
    // Not a failure of the system: a stale error number would be shown.
    errno = 0;
    ZYRMsg::exception(severity, kComponent, number, i1, i2);
}

// A last line without a newline still counts as read, and an empty line is a success. False means
// that nothing was left or that the stream had failed.
bool readWholeLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) {
        return false;
    }
    return true;
}

// Writes the header that readTree steps over by counting lines: command line, program version,
// file version, blank line. Adding or removing a line here breaks that count. With argc 0, as
// ReportCurrentState passes it, the command line is empty but its line is still there.
void printHeader(int argc, char** argv, std::ostream& out) {
    out << "Command Line: ";
    for (int i = 0; i < argc; ++i) {
        // The argument at index 5 is replaced by a fixed mask, so its text does not reach the
        // result file.
        out << (i == 5 ? "XXXXXXXX" : argv[i]) << ' ';
    }
    out << '\n'
        << "Program Version: March 1, 1998" << '\n'
        << "Output File Version: 2.0" << '\n'
        << '\n';
}

// Opening truncates an existing file. The stream pointer handed back points at the caller's file
// object, which therefore has to outlive its use.
int openOutFile(const std::string& name, std::fstream& file, std::ostream*& out) {
    file.open(name, std::ios::out | std::ios::trunc);
    if (!file) {
        treeMessage(-2, 8402, name.c_str(), "2");
        ZYRLAbort(-2);
    }
    // Nine significant digits are enough for a float to read back as the same float, which the
    // thresholds of a stored tree depend on.
    file.precision(9);
    out = &file;
    return 0;
}

// Makes sure the temporary result file was written in full. With keepOpen it is only flushed, so
// that further sections can follow; without it the file is also closed, which prune needs before
// ConcatFiles reads it by name. A file that is not open is left alone.
void closeTemporary(bool keepOpen) {
    if (!TmpOutFile.is_open()) {
        return;
    }
    errno = 0;
    TmpOutFile.flush();
    bool good = static_cast<bool>(TmpOutFile);
    // The error number is taken at once, because the close below may change it.
    int error = errno;
    if (!keepOpen) {
        TmpOutFile.close();
        if (good && TmpOutFile.fail()) {
            good = false;
            error = errno;
        }
    }
    if (!good) {
        // The result would lack what the temporary lost: the run ends, and
        // the earlier result stays. A write that failed long before this
        // flush has left no error number.
        if (error == 0) {
            error = ZYRUFile::reasonOfFailedWrite(TmpOutFileName.c_str());
        }
        ZYRMsg::failedWrite(TmpOutFileName.c_str(), error, 8527, 8528);
        ZYRLAbort(-2);
    }
}

int openInFile(const std::string& name, std::ifstream& file) {
    file.open(name);
    if (!file) {
        treeMessage(-2, 8402, name.c_str(), "1");
        ZYRLAbort(-2);
    }
    return 0;
}

// Searches from the start of the file for a line equal to the label and returns 1 with the stream
// just behind it, so the caller reads on from there. The comparison is exact: the two spaces in
// "ZYRSLIQLABEL___  pruned.tree" are part of the label. Returns 0 when no line matches.
int findFilePosition(std::ifstream& in, const std::string& label) {
    bool bad = in.bad();
    // An earlier search may have run to the end of the file, and with that state left set the seek
    // and the reads would fail. A bad stream is a real read error, so that bit is put back and the
    // search gives up.
    in.clear();
    if (bad) {
        in.setstate(std::ios::badbit);
        return 0;
    }
    in.seekg(0);
    std::string line;
    while (readWholeLine(in, line)) {
        if (line == label) {
            return 1;
        }
    }
    return 0;
}

// Returns 0 and the position of the first feature with this name, or 2 and index -1 when there is
// none. Empty slots are skipped.
int findFeature(Array<Feature*>* features, const std::string& name, int& index) {
    for (long i = 0; i < features->count(); ++i) {
        if ((*features)[i] != nullptr && (*features)[i]->name == name) {
            index = static_cast<int>(i);
            return 0;
        }
    }
    index = -1;
    return 2;
}

// Sizes the run from its input before any data is read. A run that only prunes a stored tree skips
// all of this; there readTree supplies numAtts and the features.
TreeClassifier::TreeClassifier() {
    if (PruneTree == 0) {
        if (ParamFileName.empty()) {
            ZYRLAbort(-1);
        }
        if (parseParamFile() == 2) {
            ZYRLAbort(-2);
        }
        // Training sizes its lists and memory from the records; a test or
        // application run needs to know only that a task has some (an
        // estimate of 0 may be a file of lines shorter than the record).
        long size = DataCursor->getInputSize();
        if (GenerateTree != 0 || size == 0) {
            size = countInputRecords();
        }
        if (size < 0) {
            // A negative size means the number of records is unknown: the run goes to disk and
            // works with an assumed 50000 points.
            DiskBased = 1;
            NumPoints = 50000;
        } else {
            NumPoints = size > INT32_MAX ? INT32_MAX : static_cast<int>(size);
        }
        long records = NumPoints;
        if (ZYRDMPI::isParallelBuild()) {
            // A task without records takes part in every step with empty
            // lists, as the other MPI programs' tasks do.
            int32_t mine = NumPoints;
            int32_t all = 0;
            if (ZYRDMPI::allreduce(&mine, &all, 1, ZYRReduceOp::Sum) != 0) {
                ZYRLAbort(-2);
            }
            GlobalNumPoints = all;
            records = all;
        }
        // The lists need an entry a record and attribute, plus two.
        double needed =
            static_cast<double>(records) * static_cast<double>(kSprintAttBytes) * (numAtts + 2);
        // The estimate is formed in double, where the product cannot overflow as an integer would.
        // With 1000 records and 8 attributes it stands for 10000 entries. When it exceeds the
        // remaining budget, the breadth-first and new depth-first methods switch to disk; any
        // other method reports the shortage.
        if (needed > static_cast<double>(BufSize - MemUsed)) {
            if (BreadthFirst != 0 || NewDepthFirst != 0) {
                DiskBased = 1;
            } else {
                ReportMemoryError();
            }
        }
    }
}

TreeClassifier::~TreeClassifier() {
    // The tree goes first, since its tests were built on pointers to the features deleted below.
    root.reset();
    if (features != nullptr) {
        for (long i = 0; i < features->count(); ++i) {
            delete (*features)[i];
        }
        delete features;
    }
    delete Cost;
    // Cost is shared by the whole program; adjustCostMatrix and normalizeCostMatrix take null as
    // "no matrix" and return.
    Cost = nullptr;
}

// The instance that ReportCurrentState works on. While it is null, that function does nothing.
TreeClassifier* classifier = nullptr;

// Brings a partly grown tree into a printable state. A node with both a test and children is kept
// and its children are visited; a node that has only one of the two was caught in the middle of a
// split and is turned back into a leaf. The working data in core is released at each node visited.
void TreeClassifier::cleanupNodes(TreeNode* node) {
    if (node == nullptr) {
        return;
    }
    node->core.reset();
    if (node->test != nullptr && !node->children.empty()) {
        for (auto& c : node->children) {
            if (c) {
                cleanupNodes(c.get());
            }
        }
    } else {
        node->deleteChildren();
        node->deleteSolution();
    }
}

// After the nodes are cleaned, this repeats the closing steps of build, which an interrupted build
// has not reached.
void TreeClassifier::cleanup() {
    if (root != nullptr) {
        cleanupNodes(root.get());
        root->removeSame();
        root->restoreCategVals(features);
    }
}

// Writes the tree as far as the run has come, choosing by CurrentState. In states 1 to 3 the tree
// may be half grown and in state 5 half pruned, so it is cleaned first. In state 4 build has
// finished it. In state 6 nothing is written here, as prune is then writing the result itself.
void ReportCurrentState() {
    if (classifier == nullptr || classifier->root == nullptr || output_stream == nullptr) {
        return;
    }
    const char* label = nullptr;
    switch (CurrentState) {
    case 1:
    case 2:
    case 3:
        classifier->cleanup();
        label = "ZYRSLIQLABEL___ unpruned.tree";
        break;
    case 4:
        // With UnprunedTree set, build has already sent this section to the temporary file.
        if (UnprunedTree == 0) {
            label = "ZYRSLIQLABEL___ unpruned.tree";
        }
        break;
    case 5:
        classifier->cleanup();
        label = "ZYRSLIQLABEL___  pruned.tree";
        break;
    default:
        break;
    }
    if (label != nullptr) {
        classifier->printClassificationTree(0, nullptr, label, *output_stream);
    }
}

void TreeClassifier::initializeRoot() {
    for (auto& p : root->classPresent) {
        p = 1;
    }
}

void TreeClassifier::initialize() {
    if (ApplyTree != 0 || PruneTree != 0) {
        return;
    }
    ZYRMsg::updateStatusPhase(8630, 0, 0.0);
    // The data must be read before the classes are counted, since the count is the number of
    // values held by the class attribute at index numAtts. The cost matrix in turn needs
    // numClasses for its size.
    readData(FeatureSelection != 0 ? SampleFrac : 1.0f);
    DataCursor->close();
    if (Regression == 0) {
        auto* cls = dynamic_cast<CategFtr*>((*features)[numAtts]);
        numClasses = cls != nullptr ? cls->size() : 0;
        NumClasses = numClasses;
    } else {
        numClasses = 1;
    }
    readCostMatrix();
}

// Grows the tree from the data that initialize has read. The root is labelled before growing, so
// with no attributes the result is a single labelled leaf.
int TreeClassifier::build(int argc, char** argv) {
    CurrentState = 1;
    ZYRMsg::updateStatusPhase(8631, 0, 0.0);
    root = std::make_unique<TreeNode>(numClasses, numAtts);
    initializeRoot();
    root->relabel();
    if (numAtts > 0) {
        growDecisionTree();
    }
    AttArray::deleteList();
    root->removeSame();
    root->restoreCategVals(features);
    if (ZYRDMPI::isParallelBuild()) {
        unifyStats(1, 0);
    }
    if (UnprunedTree != 0 && TmpOutFile.is_open()) {
        printClassificationTree(argc, argv, "ZYRSLIQLABEL___ unpruned.tree", TmpOutFile);
        // The temporary stays open for the sections that follow; prune closes it.
        closeTemporary(true);
    }
    CurrentState = 4;
    return 0;
}

// Puts real costs in place of the unit costs of readCostMatrix. A weight mapping takes precedence;
// the skew adjustment applies only without one. It needs a root, whose class counts the skew
// adjustment uses.
void TreeClassifier::adjustCostMatrix() {
    if (Regression != 0 || Cost == nullptr || root == nullptr) {
        return;
    }
    if (ZYRDValueMapping* weights = ZYRClassificationParameters::pcvErrorWeightVmp) {
        // Each record of the mapping: actual class, assigned class, cost.
        // Names that are no class of the run change nothing.
        ZYRDataSourceInput* table = weights->getTable();
        const ZYRArray<ZYRField*>* args = weights->getArgumentFields();
        ZYRField* value = weights->getValueField();
        auto* cls = dynamic_cast<CategFtr*>((*features)[numAtts]);
        if (table == nullptr || table->open() < 0) {
            ZYRLAbort(-2);
        }
        while (args != nullptr && args->numberOfElements() >= 2 && value != nullptr &&
               cls != nullptr && table->getNextRecord() == 1) {
            const char* actual = nullptr;
            const char* assigned = nullptr;
            double cost = 0.0;
            if (args->get(0)->getStringValue(actual) == 0 ||
                args->get(1)->getStringValue(assigned) == 0 || actual == nullptr ||
                assigned == nullptr || value->getRealValue(cost) == 0) {
                continue;
            }
            int i = cls->values.convert(rtrim(actual).c_str(), 1);
            int j = cls->values.convert(rtrim(assigned).c_str(), 1);
            // The row is the actual class and the column the assigned one. The range check keeps a
            // name without a valid code from writing outside the matrix. When a pair occurs twice,
            // the later record wins.
            if (i >= 0 && i < NumClasses && j >= 0 && j < NumClasses) {
                Cost->val(i, j) = cost;
            }
        }
        table->close();
        return;
    }
    if (std::getenv("ZYR_SKEWED_DATA") != nullptr) {
        for (int i = 0; i < numClasses; ++i) {
            for (int j = i + 1; j < numClasses; ++j) {
                double ni = root->classCounts[static_cast<std::size_t>(i)];
                double nj = root->classCounts[static_cast<std::size_t>(j)];
                if (nj > 0) {
                    // Only the entry with the higher class code as row changes. With 90 records of
                    // class i, 10 of class j and a cost of 1, the entry becomes 1 * 90 / 10 = 9,
                    // while its mirror entry keeps its value. A class without records is skipped,
                    // as it would divide by zero.
                    Cost->val(j, i) = Cost->val(j, i) * ni / nj;
                }
            }
        }
    }
}

// Sets up unit costs: 0 for a right class, 1 for a wrong one. An earlier matrix is replaced, so
// calling this after adjustCostMatrix loses the weights.
void TreeClassifier::readCostMatrix() {
    delete Cost;
    Cost = new Matrix(numClasses, numClasses);
    for (int i = 0; i < numClasses; ++i) {
        for (int j = 0; j < numClasses; ++j) {
            Cost->val(i, j) = i == j ? 0.0 : 1.0;
        }
    }
}

// Scales the costs so that the geometric mean of the positive entries off the diagonal is 1. For
// two classes with costs 1 and 4 the mean is 2, and the entries become 0.5 and 2. Zero costs are
// left out of the mean, since their logarithm is not finite; without a positive cost nothing
// changes.
void TreeClassifier::normalizeCostMatrix() {
    if (Cost == nullptr) {
        return;
    }
    // The geometric mean through the logarithms: the product of many costs
    // would overflow or underflow.
    double logSum = 0.0;
    int k = 0;
    for (int i = 0; i < numClasses; ++i) {
        for (int j = 0; j < numClasses; ++j) {
            if (i != j && Cost->val(i, j) > 0.0) {
                logSum += std::log(Cost->val(i, j));
                ++k;
            }
        }
    }
    if (k < 1) {
        return;
    }
    double g = std::exp(logSum / k);
    if (1.0 / g == 1.0) {
        return;
    }
    for (int i = 0; i < numClasses; ++i) {
        for (int j = 0; j < numClasses; ++j) {
            Cost->val(i, j) = Cost->val(i, j) * (1.0 / g);
        }
    }
}

// Estimates the size of the distribution section and switches it off through genDistr when it
// exceeds the threshold. Leaves are added to the node count on top. With 10 category values, 5
// nodes, 3 leaves and 2 classes the size is 10 * 8 * 3 = 240.
int TreeClassifier::checkDistributionSize(int& genDistr, int threshold) {
    std::int64_t values = 0;
    for (int i = 0; i < numAtts && i < features->count(); ++i) {
        if (CategFtr* c = categOf((*features)[i])) {
            values += c->size();
        }
    }
    std::int64_t size = values * (root->countNodes() + root->countLeaves()) * (numClasses + 1);
    if (size > threshold) {
        genDistr = 0;
        std::string s = std::to_string(size);
        std::string t = std::to_string(threshold);
        treeMessage(1, 8455, s.c_str(), t.c_str());
        return 1;
    }
    return 0;
}

// Rebuilds the tree from the layout that printClassificationTree writes; a change to one needs the
// same change in the other. In a prune run the file is opened here and the features are created
// from it. With apply set, the stream must already be open and the stored attributes are matched
// by name to the features of the data.
int TreeClassifier::readTree(const std::string& label, std::ifstream& in, int apply) {
    if (PruneTree != 0) {
        openInFile(InFileName, in);
    }
    if (findFilePosition(in, label) == 0) {
        badTree("6");
    }
    std::string line;
    if (!readWholeLine(in, line) || !readWholeLine(in, line) || !readWholeLine(in, line)) {
        badTree("6");
    }
    std::vector<std::string> w = tokens(line);
    // The third line behind the label ends in the file version, the fourth token of "Output File
    // Version: 2.0". Another version may have another layout, so it is refused.
    if (w.size() < 4 || std::strtod(w[3].c_str(), nullptr) != 2.0) {
        treeMessage(-2, 8408);
        ZYRLAbort(-2);
    }
    readWholeLine(in, line);
    if (!readWholeLine(in, line)) {
        badTree("6");
    }
    w = tokens(line);
    // The mode line may be absent, which counts as mode 0. In mode 2 the nodes carry no class
    // distribution.
    int mode = 0;
    long classes = -1;
    long f = -1;
    if (w.size() >= 2 && w[0] == "mode") {
        mode = std::atoi(w[1].c_str());
        if (!readWholeLine(in, line)) {
            badTree("6");
        }
        w = tokens(line);
    }
    if (w.size() >= 4 && w[0] == "classes" && w[2] == "features") {
        classes = countOf(w[1]);
        f = countOf(w[3]);
    }
    if (classes < 0 || f < 1) {
        badTree("8");
    }
    numClasses = static_cast<int>(classes);
    NumClasses = numClasses;
    if (PruneTree != 0) {
        NumFields = static_cast<int>(f);
        // The stored tree names the class attribute among its attributes.
        LabelPresent = 1;
        // The feature count includes the class attribute, so "classes 3 features 5" means four
        // attributes to test and the class at index 4.
        numAtts = static_cast<int>(f) - 1;
        features = new Array<Feature*>(nullptr, f);
    }
    for (long a = 0; a < f; ++a) {
        std::string name;
        if (!readWholeLine(in, name) || !readWholeLine(in, line)) {
            badTree("6");
        }
        w = tokens(line);
        int type = w.empty() ? -1 : std::atoi(w[0].c_str());
        if (type < 0 || type > 3) {
            badTree("8");
        }
        Feature* feature = nullptr;
        if (apply != 0) {
            int index = -1;
            if (findFeature(features, name, index) != 0) {
                if ((type == 2 || type == 3) && LabelPresent == 0) {
                    // No class field in the data: the tree's class attribute.
                    FtrType t = static_cast<FtrType>(type);
                    feature = type == 2 ? new CategFtr(name, t) : new Feature(name, t);
                    feature->fieldIndex = numAtts;
                    feature->attIndex = numAtts;
                    features->insert(feature);
                    Classification = type == 2 ? 1 : 0;
                    Regression = type == 3 ? 1 : 0;
                    index = static_cast<int>(features->count() - 1);
                } else {
                    treeMessage(-2, 8405, name.c_str(), "1");
                    ZYRLAbort(-2);
                }
            }
            feature = (*features)[index];
            // A test on a number cannot be applied to a category or the reverse, so equal names
            // with different types end the run.
            if (feature->type != type) {
                std::string a1 = Feature::typeString(type);
                std::string a2 = Feature::typeString(feature->type);
                treeMessage(-2, 8406, a1.c_str(), a2.c_str());
                ZYRLAbort(-2);
            }
        } else {
            FtrType t = static_cast<FtrType>(type);
            feature = (type == 1 || type == 2) ? new CategFtr(name, t) : new Feature(name, t);
            feature->fieldIndex = static_cast<int>(a);
            feature->attIndex = static_cast<int>(a);
            features->insert(feature);
        }
        if (type == 0 || type == 3) {
            if (w.size() < 4) {
                badTree("6");
            }
            feature->maxValue = realOf(in, w[1], false);
            feature->minValue = realOf(in, w[2], false);
            feature->sum = realOf(in, w[3], false);
            // The third figure is a mean, not a sum. A sum of 30 over 4 records is stored as 7.5;
            // with a count of 1, sum divided by count gives 7.5 again when the tree is printed.
            feature->count = 1;
            if (type == 3) {
                Regression = 1;
                Classification = 0;
            }
        } else {
            long k = w.size() < 2 ? -1 : countOf(w[1]);
            if (k < 0) {
                badTree("8");
            }
            CategFtr* c = categOf(feature);
            for (long v = 0; v < k; ++v) {
                if (!readWholeLine(in, line)) {
                    badTree("6");
                }
                // The values arrive in the order of their codes, as printClassificationTree lists
                // them. The distributions of the nodes list their counts in that same order of
                // class codes.
                c->values.convert(rtrim(line).c_str(), 0);
            }
            if (type == 2) {
                Regression = 0;
                Classification = 1;
            }
        }
    }
    // Skips the blank line between the attributes and the first node.
    readWholeLine(in, line);
    readCostMatrix();
    root = std::make_unique<TreeNode>(numClasses, numAtts);
    root->depth = 0;
    if (readNodes(in, mode, apply) != 0) {
        badTree("7");
    }
    if (Regression != 0) {
        // This has to wait for the last node, because the frame depends on the labels of the whole
        // tree.
        framedSums(*root);
    }
    return 0;
}

// Moves a regression tree just read into the scaled frame of the target. On entry sumSq of each
// node still holds its squared error about the label, not a sum of squares.
void TreeClassifier::framedSums(TreeNode& top) {
    double lo = top.label;
    double hi = top.label;
    std::vector<TreeNode*> all{&top};
    // The vector serves as list and queue at once. It grows inside the loop, which is why it is
    // walked by index: an iterator would be invalidated.
    for (std::size_t i = 0; i < all.size(); ++i) {
        lo = std::min(lo, all[i]->label);
        hi = std::max(hi, all[i]->label);
        for (auto& c : all[i]->children) {
            all.push_back(c.get());
        }
    }
    // The root's squared error per record gives the standard deviation. In an apply run the counts
    // are 0 and so is the spread.
    double spread = top.recordCount > 0 ? std::sqrt(top.sumSq / top.recordCount) : 0.0;
    setTargetFrame(lo, hi, spread);
    for (TreeNode* n : all) {
        n->framedLabel = framedTarget(n->label);
        double s = n->framedLabel * n->recordCount;
        n->sum = s;
        // Adds the part due to the mean back to the scaled error. With framed label 3, 4 records
        // and scaled error 2, sum is 12 and sumSq is 2 + 144 / 4 = 38; taking 144 / 4 off again
        // returns the error of 2.
        n->sumSq = n->sumSq * TargetScale * TargetScale +
                   (n->recordCount > 0 ? s * s / n->recordCount : 0.0);
    }
}

// Fills the tree below root, which readTree has created with depth 0. Each node is a label line
// and a line of counts; an inner node adds the name of the tested attribute and the test. The
// function returns once no announced child is left to read.
int TreeClassifier::readNodes(std::ifstream& in, int mode, int apply) {
    CategFtr* cls = categOf((*features)[features->count() - 1]);
    // Preorder with an explicit stack: a deep file cannot exhaust the stack.
    std::vector<TreeNode*> pending{root.get()};
    std::string line;
    while (!pending.empty()) {
        TreeNode* node = pending.back();
        pending.pop_back();
        if (node->depth >= kMaxReadDepth) {
            badTree("9");
        }
        if (!readWholeLine(in, line)) {
            badTree("1");
        }
        if (Regression != 0) {
            node->label = realOf(in, line, false);
        } else {
            node->label = cls != nullptr ? cls->values.convert(line.c_str(), 0) : 0;
        }
        if (!readWholeLine(in, line)) {
            badTree("2");
        }
        std::vector<std::string> w = tokens(line);
        size_t i = 0;
        // Expects the given word at position i, returns the token after it and moves on by two. On
        // "points 12 error 3" the first call returns "12" and leaves i at "error".
        auto next = [&](const char* word) {
            if (i >= w.size() || w[i] != word || i + 1 >= w.size()) {
                badTree("2");
            }
            i += 2;
            return w[i - 1];
        };
        long points = countOf(next("points"));
        if (points < 0) {
            badTree("8");
        }
        // An apply run starts from zero, since the counts then stand for the records applied; the
        // stored class counts remain in storedClassCounts.
        node->recordCount = apply != 0 ? 0 : static_cast<int>(points);
        std::string error = next("error");
        if (Regression != 0) {
            // The sums are taken again from the label and the squared
            // error about it, once the frame is known (framedSums): the
            // stored sums keep too few digits at an offset.
            double e = realOf(in, error, false);
            // Both sums are read only to refuse a malformed number and to move past them.
            realOf(in, next("sum"), false);
            realOf(in, next("sqSum"), false);
            node->sum = 0.0;
            node->sumSq = apply != 0 ? 0.0 : e;
        } else if (mode != 2) {
            if (i >= w.size() || w[i] != "distribution") {
                badTree("2");
            }
            ++i;
            // One count for each class; afterwards i stands at "children".
            for (int c = 0; c < numClasses; ++c, ++i) {
                long n = i < w.size() ? countOf(w[i]) : -1;
                if (n < 0) {
                    badTree("8");
                }
                node->storedClassCounts[static_cast<std::size_t>(c)] = static_cast<int>(n);
                node->classCounts[static_cast<std::size_t>(c)] =
                    apply != 0 ? 0 : static_cast<int>(n);
                node->classPresent[static_cast<std::size_t>(c)] = 1;
            }
        }
        long children = countOf(next("children"));
        if (children < 0) {
            badTree("8");
        }
        if (children == 0) {
            node->numChildren = 0;
            continue;
        }
        node->numChildren = 2;
        if (!readWholeLine(in, line)) {
            badTree("3");
        }
        int index = -1;
        if (findFeature(features, line, index) != 0) {
            treeMessage(-2, 8405, line.c_str(), "2");
            ZYRLAbort(-2);
        }
        Feature* feature = (*features)[index];
        if (!readWholeLine(in, line)) {
            badTree("4");
        }
        w = tokens(line);
        // A set test starts with "in" and the number of categories, which follow one on a line.
        // Any other line is a threshold test with the number as its second token.
        if (!w.empty() && w[0].compare(0, 2, "in") == 0) {
            long m = w.size() < 2 ? -1 : countOf(w[1]);
            CategFtr* c = categOf(feature);
            if (m < 0 || c == nullptr) {
                badTree("8");
            }
            std::vector<int> codes;
            for (long v = 0; v < m; ++v) {
                if (!readWholeLine(in, line)) {
                    badTree("5");
                }
                codes.push_back(c->values.convert(rtrim(line).c_str(), 0));
            }
            Set set(static_cast<int>(codes.size()), codes.data());
            node->test = std::make_unique<Test>(feature, &set, 0.0);
        } else {
            float t = static_cast<float>(realOf(in, w.size() < 2 ? "" : w[1], true));
            node->test = std::make_unique<Test>(feature, t, 0.0);
        }
        MemUsed += static_cast<std::int64_t>(2 * sizeof(TreeNode*));
        for (int k = 0; k < 2; ++k) {
            auto child = std::make_unique<TreeNode>(numClasses, numAtts);
            child->depth = node->depth + 1;
            child->parent = node;
            node->children.push_back(std::move(child));
        }
        // The second child is pushed first, so the first one is popped next. That is the order in
        // which printNode writes the nodes.
        pending.push_back(node->children[1].get());
        pending.push_back(node->children[0].get());
    }
    return 0;
}

// Prunes the tree, classifies the training data again if the tree was grown in this run, and
// writes the result file.
int TreeClassifier::prune(int argc, char** argv, std::ifstream& in) {
    if (PruneTree != 0 && GenDistr != 0) {
        // A file without the section (an unpruned tree of a training run)
        // carries no distributions: go on without them.
        if (findFilePosition(in, DistrName) == 0 || readDistributions(in) != 0) {
            treeMessage(1, 8418, DistrName.c_str(), InFileName.c_str());
            GenDistr = 0;
        }
    }
    CurrentState = 5;
    ZYRMsg::updateStatusPhase(8633, 0, 0.0);
    if (TreePruning != 0) {
        // Both figures are taken before pruning changes the tree.
        RootLeaves = root->countLeaves();
        RootNodes = root->countNodes();
        std::vector<int> counts(static_cast<std::size_t>(numAtts + 1), 0);
        std::vector<int> capacities(counts.size(), 1000);
        std::vector<Set**> tables(counts.size());
        // One table for each attribute and one for the class. They are passed by address together
        // with their capacities, so countSubsets can exchange a full table; the delete below uses
        // whatever pointer is there then. Only the counts go on to the pruning.
        for (auto& t : tables) {
            t = new Set*[1000]();
        }
        root->countSubsets(tables.data(), counts.data(), capacities.data());
        for (auto& t : tables) {
            delete[] t;
        }
        PruneErrorUnit = 1.0;
        if (Regression != 0 && root->recordCount > 0) {
            double mean = root->sum / root->recordCount;
            // The variance of the target at the root. Targets 1 and 5 give sum 6, sumSq 26 and
            // mean 3, so (26 - 18) / 2 = 4. A variance that is zero or not finite leaves the unit
            // at 1.
            double variance = (root->sumSq - mean * root->sum) / root->recordCount;
            if (std::isfinite(variance) && variance > 0.0) {
                PruneErrorUnit = variance;
            }
        }
        if (PruneFactor > 0.0) {
            switch (PruningAlg) {
            case 0:
                root->fullMdlPruning(counts.data());
                break;
            case 1:
                root->partialMdlPruning(counts.data());
                root->restoreChildren();
                break;
            case 2:
                // Two passes, with the shared PruningAlg set to match each of them. It stays at 3
                // afterwards.
                PruningAlg = 0;
                root->fullMdlPruning(counts.data());
                PruningAlg = 3;
                root->partialMdlPruning2(counts.data());
                root->restoreChildren();
                break;
            default:
                break;
            }
        }
    }
    if (PruneFactor > 0.0) {
        root->removeSmallNodes();
        root->removeDeepNodes();
        root->removeOveraccNodes();
    }
    CurrentState = 6;
    // The size is checked after pruning, so only the nodes that remain count towards the limit.
    checkDistributionSize(GenDistr, DistrSizeThreshold);
    if (GenerateTree != 0) {
        if (GenDistr != 0) {
            root->addDistr(features);
        }
        classifyData(0);
    }
    if (output_stream != nullptr && writesResult()) {
        if (GenerateTree != 0) {
            printApplyResults(argc, argv);
            // The temporary must be closed before its content is copied. In the result it comes
            // first, followed by the pruned tree and the distributions.
            closeTemporary(false);
            if (ConcatFiles(*output_stream, TmpOutFileName) != 0) {
                ZYRLAbort(-2);
            }
            // With ZYR_DEBUG set, the temporary is kept for inspection.
            if (std::getenv("ZYR_DEBUG") == nullptr) {
                std::remove(TmpOutFileName.c_str());
            }
        }
        printClassificationTree(argc, argv, "ZYRSLIQLABEL___  pruned.tree", *output_stream);
        if (GenDistr != 0) {
            *output_stream << "\n\n"
                           << "ZYRSLIQLABEL___ pruned.tree.distr" << '\n';
            printDistributions(*output_stream);
        }
    }
    return 0;
}

// On failure the distributions are removed again, so no half-filled ones remain; prune then warns
// and goes on without them.
int TreeClassifier::readDistributions(std::ifstream& in) {
    root->addDistr(features);
    if (!root->readDistr(in)) {
        root->deleteDistr();
        return 2;
    }
    return 0;
}

void TreeClassifier::printDistributions(std::ostream& out) {
    root->printDistr(out);
}

void TreeClassifier::printClassificationTree(int argc, char** argv, const char* label,
                                             std::ostream& out) {
    out << '\n' << label << '\n';
    printHeader(argc, argv, out);
    out << "mode " << UseMode << '\n';
    out << "classes " << numClasses << " features " << numAtts + 1 << '\n';
    for (long i = 0; i < features->count(); ++i) {
        Feature* f = (*features)[i];
        out << f->name << '\n' << static_cast<int>(f->type) << ' ';
        if (f->type == FtrContinuous || f->type == FtrRegression) {
            // The maximum comes before the minimum, the order in which readTree takes them.
            // Without records the mean is written as 0.
            out << f->maxValue << ' ' << f->minValue << ' '
                << heldFigure(f->count > 0 ? f->sum / f->count : 0.0) << '\n';
        } else {
            CategFtr* c = categOf(f);
            int k = c != nullptr ? c->size() : 0;
            out << k << '\n';
            for (int v = 0; v < k; ++v) {
                const char* t = c->values.lookup(v);
                out << (t != nullptr ? t : "") << '\n';
            }
        }
    }
    out << '\n';
    printNode(*root, features, out);
    out.flush();
}

// Writes the nodes in preorder with a stack of its own. A node marked as pruned is left out
// together with everything below it.
void printNode(const TreeNode& root, Array<Feature*>* features, std::ostream& out) {
    std::vector<const TreeNode*> pending{&root};
    while (!pending.empty()) {
        const TreeNode& node = *pending.back();
        pending.pop_back();
        if (node.prunedMark != 0) {
            continue;
        }
        out << labelText(node, features) << '\n';
        double error = 0.0;
        if (Regression != 0) {
            // Rounded to single precision, but kept outside the float range:
            // the squares of a very large or very small target.
            auto single = [](double x) {
                double a = std::fabs(x);
                return a == 0.0 || (a >= FLT_MIN && a <= FLT_MAX) ? static_cast<float>(x) : x;
            };
            double framed = node.nodeMisses();
            error = heldSquares(framed, single(unframedSquares(framed)));
        } else {
            int l = static_cast<int>(node.label);
            int hit =
                l >= 0 && l < node.numClasses ? node.classCounts[static_cast<std::size_t>(l)] : 0;
            // The records that the label gets wrong: 10 records with 7 of the labelled class give
            // an error of 3. A label outside the class codes has no hits.
            error = static_cast<float>(node.recordCount - hit);
        }
        out << "points " << node.recordCount << " error " << error;
        if (Regression != 0) {
            // In the target's own units, as a stored tree has them.
            double n = node.recordCount;
            double s = unframedDiff(node.sum);
            // Expands the squares of shift plus difference. With shift 10 and targets 11 and 13,
            // the differences sum to 4 and their squares to 10: the sum is 2 * 10 + 4 = 24 and the
            // squares are 10 + 80 + 200 = 290.
            double q =
                unframedSquares(node.sumSq) + 2.0 * TargetShift * s + TargetShift * TargetShift * n;
            out << " sum " << heldFigure(n * TargetShift + s) << " sqSum "
                << heldSquares(node.sumSq, q);
        } else if (UseMode != 2) {
            out << " distribution ";
            for (int c : node.classCounts) {
                out << c << ' ';
            }
        }
        out << " children ";
        if (node.children.empty()) {
            out << "0 ";
        } else {
            out << node.children.size();
        }
        if (node.test != nullptr && !node.children.empty()) {
            out << " test";
            // readNodes looks for the attribute name on the next line, so the printed test has to
            // end this line itself.
            node.test->print(out);
        } else {
            out << '\n';
        }
        for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) {
            if (*it) {
                pending.push_back(it->get());
            }
        }
    }
}

// Writes one rule for each leaf, from the first child to the last: the conditions on the way down,
// then the label. A tree that is a single leaf has no conditions and gives just its label.
void printNodeRules(const TreeNode& root, Array<Feature*>* features, std::ostream& out) {
    if (root.children.empty()) {
        out << "\tlabel = " << labelText(root, features) << '\n' << '\n';
        return;
    }
    std::vector<const TreeNode*> pending{&root};
    while (!pending.empty()) {
        const TreeNode& node = *pending.back();
        pending.pop_back();
        if (node.children.empty()) {
            node.printAncestors(out, 1);
            out << "\tthen " << labelText(node, features) << '\n' << '\n';
            continue;
        }
        for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) {
            if (*it) {
                pending.push_back(it->get());
            }
        }
    }
}

// Does nothing in an apply run, without a name for the rules file, or without a tree.
void TreeClassifier::printRules(int argc, char** argv, std::ostream& out) {
    if (ApplyTree != 0 || RulesFileName.empty() || root == nullptr) {
        return;
    }
    printHeader(argc, argv, out);
    out << '\n'
        << "        Classification Rules" << '\n'
        << "        ~~~~~~~~~~~~~~~~~~~~" << '\n'
        << '\n';
    printNodeRules(*root, features, out);
    out.flush();
}

} // namespace zyr::tree
