// Index: the window index of a run, an in-memory epsilon K-D-B tree. Every
// inner node cuts one dimension into stripes of equal width; all inner
// nodes of one depth cut the same dimension, taken from the run's dimension
// order, so two windows within epsilon lie in the same or in close stripes
// at every level. The joins find all window pairs within epsilon.
#ifndef ZYR_MINING_SIMSEQ_INDEX_H
#define ZYR_MINING_SIMSEQ_INDEX_H

#include "mining/simseq/Data.h"
#include "mining/simseq/SimSeqParams.h"
#include "mining/simseq/SimSeqRun.h"
#include "mining/simseq/WinMatchBag.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zyr::simseq {

class Db;

// The process-wide permutation of the window's components: order[d] is the
// split dimension of depth d, order[w - 3] the leaf sort dimension.
extern std::vector<long> dimensionOrder;
// The permutation for window size w, from the ISO C example generator
// seeded with w.
std::vector<long> makeDimensionOrder(long w);

// Derives the stripe width, leaf capacity, stripe count and the dimension
// order into par.
void deriveParameters(PatternPar& par);

// Stripe number of component x for stripe width b and S stripes, kept in
// 0 .. S - 1.
long stripeOf(double x, double b, long S);

struct Node {
    bool isLeaf = true;
    long capacity = 0;
    long dimension = -1;
    std::vector<Data*> records;  // leaf
    std::vector<Node*> children; // inner node

    explicit Node(long cap);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    void InsertData(const Data& record, long level, const PatternPar& par);
    void splitDataNode(const Data& record, long level, const PatternPar& par);
    void Free();
};

class Index {
public:
    // In-memory index of the windows of the input's series.
    Index(PatternPar& par, AlgStat& stat, Db& db);
    // In-memory index of synthetic vectors (first or second set) or of an
    // external vector file.
    Index(PatternPar& par, AlgStat& stat, unsigned char firstSet);
    // External index files of the input's windows (modes 1 and 2), or the
    // names of the files of an earlier run (modes 3 and 4).
    Index(PatternPar& par, AlgStat& stat, Db& db, long runSize);
    // External index of synthetic vectors or of a vector file.
    Index(PatternPar& par, AlgStat& stat, long runSize, unsigned char firstSet);
    ~Index();
    Index(const Index&) = delete;
    Index& operator=(const Index&) = delete;

    void InsertData(const Data& record);
    // Every window of the sequence; a window whose scaled values are not all
    // finite numbers is left out (it would match everything or nothing), and
    // warning 8233 names the sequence (name, when given) and the first such
    // window's time.
    void InsertWindowsofSequence(const Sequence& seq, const char* name = nullptr);

    std::unique_ptr<WinMatchBag> SelfEpsilonJoin();
    std::unique_ptr<WinMatchBag> EpsilonJoin(Index& other);
    std::unique_ptr<WinMatchBag> EpsilonJoinOneSequence();
    // Self joins over the external index file: stripe by stripe into a tree,
    // or into sorted buffers (naive).
    std::unique_ptr<WinMatchBag> ExtSelfEpsilonJoin();
    std::unique_ptr<WinMatchBag> ExtSelfEpsilonJoinNaive();
    // The length and name files of an external index, read back and checked.
    void readSeqLengths();
    void readSeqIds();
    const std::vector<std::string>& seqNames() const { return seqNames_; }
    const std::string& indexFileName() const { return indexFileName_; }

    Node* root() const { return root_; }
    // Number of values by sequence id (0 for an id never met).
    const std::vector<long>& seqLengths() const { return seqLengths_; }
    // Sequence ids met, ascending.
    std::vector<long> idsMet() const;
    long numSequences() const { return numSequences_; }
    // The series joined by EpsilonJoinOneSequence (the input's constructor
    // takes it from the input).
    void setInputSequence(const Sequence& seq) { inputSequence_ = std::make_unique<Sequence>(seq); }

    // Capacity of the bags the joins create (tests lower it).
    static long bagCapacity;
    // Records of one run of the external build (tests lower it).
    static long runSizeOverride;

private:
    void candidate(WinMatchBag& bag, const Data& a, const Data& b);
    void sortLeaf(Node& leaf);
    void bandJoin(WinMatchBag& bag, Node& outer, Node& inner);
    void bandSelfJoin(WinMatchBag& bag, Node& leaf);
    void selfJoin(WinMatchBag& bag, Node& n, std::vector<long>& path, long level);
    void selfJoinInnerNonLeaf(WinMatchBag& bag, Node& m, long d, Node& leaf,
                              std::vector<long>& path, long leafLevel, bool sameBranch);
    void join(WinMatchBag& bag, Node& a, Node& b);
    void joinQuery(WinMatchBag& bag, Node& m, long d, const Data& query, const ZYRRectangle& box);
    void setStripeReach();
    std::unique_ptr<WinMatchBag> newBag() const;
    void readVectorFile();
    void generateVectors(long count, long seed);

    void setUpFiles();
    void buildExternal(Db* db);
    std::unique_ptr<WinMatchBag> extPrologue(FILE*& in, const char* who);
    void extEpilogue();
    // The next stored record of the index file, checked; false at its end.
    bool readStored(FILE* in, Data& rec);

    PatternPar& par_;
    // Where the windows go during an external build.
    std::function<void(const Data&)> extSink_;
    std::string indexFileName_;
    std::string seqLenFileName_;
    std::string seqIdFileName_;
    std::vector<std::string> seqNames_;
    long extRecords_ = 0;
    long extRead_ = 0;
    AlgStat& stat_;
    Node* root_ = nullptr;
    std::vector<long> seqLengths_;
    std::vector<char> met_;
    long numSequences_ = 0;
    std::unique_ptr<Sequence> inputSequence_;
};

} // namespace zyr::simseq

#endif
