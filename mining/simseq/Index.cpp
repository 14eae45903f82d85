// Index: derived tree parameters, the epsilon K-D-B tree, the windows of the
// input's series and the synthetic vector sets.
#include "mining/simseq/Index.h"

#include "mining/simseq/Db.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRField.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace zyr::simseq {

// Prepares the stripe layout and feeds records into the tree or the external build. The
// constructors call deriveParameters first, because it sets the stripe count, the leaf capacity
// and this shared order, in which a node at depth d cuts dimension dimensionOrder[d]. Windows of
// series, vectors from a file and generated vectors then all pass through Index::InsertData, which
// hands them to extSink_ when one is set and otherwise to the root node. A change of the order
// while a tree exists would send records down the wrong branches.
std::vector<long> dimensionOrder;
long Index::bagCapacity = 1000000;

// Gives a permutation of 0 to w - 1 that depends on w alone. For w = 2 the first draw is 908, and
// 908 % 2 = 0, so 0 comes first; draws that give 0 again are repeated until 1 appears.
std::vector<long> makeDimensionOrder(long w) {
    // The example generator of the C standard, so that the order, and with it
    // every stored index, is the same whatever C library the program uses.
    std::uint32_t next = static_cast<std::uint32_t>(w);
    auto rand15 = [&next]() {
        next = next * 1103515245u + 12345u;
        return static_cast<long>((next / 65536u) % 32768u);
    };
    std::vector<long> order;
    for (long i = 0; i < w; ++i) {
        long c = 0;
        bool taken = true;
        while (taken) {
            c = rand15() % w;
            taken = false;
            for (long d : order) {
                taken = taken || d == c;
            }
        }
        order.push_back(c);
    }
    return order;
}

void deriveParameters(PatternPar& par) {
    // Written as a negation so that NaN gets the default too, as zero and negative widths do. An
    // epsilon of 0.01 gives 0.05, one of 0.2 stays.
    if (!(par.buildEpsilon > 0)) {
        par.buildEpsilon = par.epsilon >= 0.05 ? par.epsilon : 0.05;
    }
    if (par.indexMode >= 1 && par.indexMode <= 4 && par.buildEpsilon < par.epsilon) {
        // The external joins look one stripe ahead only: narrower stripes
        // would lose pairs.
        par.buildEpsilon = par.epsilon;
        std::cout << "Stripe width raised to epsilon: " << par.buildEpsilon << "\n";
        std::cout.flush();
    }
    // Whole records that fit a page: a page size of 4096 and windows of 10 values give 4084 / 108
    // = 37.
    par.leafCapacity = (par.pageSize - 12) / (8 * par.windowSize + 28);
    double q = 2.0 / par.buildEpsilon;
    long s = static_cast<long>(q);
    // Rounds up so that the stripes cover the whole range of length 2: a width of 0.3 gives 6.67
    // and thus 7 stripes, a width of 0.5 exactly 4.
    par.numStripes = static_cast<double>(s) < q ? s + 1 : s;
    if (par.numStripes < 1) {
        par.numStripes = 1;
    }
    dimensionOrder = makeDimensionOrder(par.windowSize);
}

// With b = 0.5 and S = 4, x = 0.2 gives 2.4 and stripe 2, while x = 1 gives 4 and is put into the
// last stripe, 3. Values at most b apart end up in the same or in adjacent stripes, which the
// joins depend on.
long stripeOf(double x, double b, long S) {
    double q = (x + 1.0) / b;
    // A component outside [-1, 1] (an external vector file) still has a
    // stripe: the nearest one. That never increases a stripe distance.
    if (!(q > 0)) {
        return 0;
    }
    if (q >= static_cast<double>(S)) {
        return S - 1;
    }
    long s = static_cast<long>(q);
    return s >= S ? S - 1 : s;
}

// --- Node -------------------------------------------------------------------

Node::Node(long cap) : capacity(cap) {
    records.reserve(static_cast<std::size_t>(cap > 0 ? cap : 1));
}

Node::~Node() {
    Free();
}

// A node owns its records and children; deleting a child frees its subtree through the destructor.
void Node::Free() {
    for (Data* d : records) {
        delete d;
    }
    records.clear();
    for (Node* c : children) {
        delete c;
    }
    children.clear();
}

namespace {

// Takes ownership of rec. The level must be the depth of n, since it picks the dimension to follow
// on the way down.
void insertOwned(Node& n, Data* rec, long level, const PatternPar& par) {
    Node* node = &n;
    while (!node->isLeaf) {
        long k = dimensionOrder[static_cast<std::size_t>(level)];
        long s = stripeOf((*rec)[k], par.buildEpsilon, par.numStripes);
        node = node->children[static_cast<std::size_t>(s)];
        ++level;
    }
    long count = static_cast<long>(node->records.size());
    if (level >= par.windowSize || count < node->capacity) {
        // At depth w every dimension is cut: the leaf grows instead.
        node->records.push_back(rec);
        return;
    }
    // Split: the leaf becomes an inner node on the dimension of its depth.
    std::vector<Data*> old;
    // The records are moved out before the node turns into an inner one, then put into the new
    // children together with rec. With a capacity of 3, the fourth record splits the leaf; if all
    // four fall into one stripe, that child splits again one level deeper, on the next dimension.
    old.swap(node->records);
    node->isLeaf = false;
    node->dimension = dimensionOrder[static_cast<std::size_t>(level)];
    node->capacity = par.numStripes;
    node->children.reserve(static_cast<std::size_t>(par.numStripes));
    for (long i = 0; i < par.numStripes; ++i) {
        node->children.push_back(new Node(par.leafCapacity));
    }
    old.push_back(rec);
    for (Data* d : old) {
        long s = stripeOf((*d)[node->dimension], par.buildEpsilon, par.numStripes);
        insertOwned(*node->children[static_cast<std::size_t>(s)], d, level + 1, par);
    }
}

} // namespace

void Node::InsertData(const Data& record, long level, const PatternPar& par) {
    insertOwned(*this, new Data(record), level, par);
}

void Node::splitDataNode(const Data& record, long level, const PatternPar& par) {
    // Only a full leaf splits; inserting into it does exactly that.
    insertOwned(*this, new Data(record), level, par);
}

// --- Index ------------------------------------------------------------------

Index::Index(PatternPar& par, AlgStat& stat, Db& db) : par_(par), stat_(stat) {
    deriveParameters(par_);
    const long w = par_.windowSize;
    long minLength = LONG_MAX;
    std::string shortestName;
    bool tooShort = false;
    DbIter iter(db);
    while (par_.maxSequences == -1 || numSequences_ < par_.maxSequences) {
        Sequence* seq = iter();
        if (seq == nullptr) {
            break;
        }
        long n = seq->length();
        if (n < minLength) {
            minLength = n;
            const char* d = db.seqIdField != nullptr
                                ? db.seqIdField->getDescriptionOfIndex(seq->seqId)
                                : nullptr;
            shortestName = d != nullptr ? d : "";
            // Once a series is shorter than the window, no more windows are inserted, but reading
            // goes on to find the shortest one for the message. With w = 50 and lengths 60, 40 and
            // 30, the report names 30.
            if (!tooShort) {
                tooShort = w > minLength;
            }
        }
        if (seq->seqId == par_.inputSequenceIndex) {
            // Copied, because the iterator reuses its Sequence for the next series.
            inputSequence_ = std::make_unique<Sequence>(*seq);
        }
        if (static_cast<long>(seqLengths_.size()) <= seq->seqId) {
            seqLengths_.resize(static_cast<std::size_t>(seq->seqId + 1), 0);
            met_.resize(static_cast<std::size_t>(seq->seqId + 1), 0);
        }
        seqLengths_[static_cast<std::size_t>(seq->seqId)] = n;
        met_[static_cast<std::size_t>(seq->seqId)] = 1;
        if (!tooShort) {
            const char* name = db.seqIdField != nullptr
                                   ? db.seqIdField->getDescriptionOfIndex(seq->seqId)
                                   : nullptr;
            InsertWindowsofSequence(*seq, name);
        }
        ++numSequences_;
    }
    if (tooShort) {
        std::cerr << "Window size [" << w << "] exceeds length [" << minLength
                  << "] of minimal input sequence [" << shortestName << "].\n";
        std::cerr.flush();
        std::string ws = std::to_string(w);
        std::string ls = std::to_string(minLength);
        ZYRMsg::exception(-2, 2, 8230, ws.c_str(), ls.c_str(), shortestName.c_str());
        std::exit(-1);
    }
}

Index::Index(PatternPar& par, AlgStat& stat, unsigned char firstSet) : par_(par), stat_(stat) {
    deriveParameters(par_);
    if (!par_.syntheticFile.empty()) {
        readVectorFile();
    } else if (firstSet != 0) {
        generateVectors(par_.syntheticCount, par_.seed);
    } else {
        generateVectors(par_.syntheticCount2, par_.seed2);
    }
}

Index::~Index() {
    delete root_;
}

void Index::readVectorFile() {
    std::ifstream in(par_.syntheticFile);
    if (!in) {
        std::cerr << "Error opening data file " << par_.syntheticFile << "\n";
        std::cerr.flush();
        ZYRMsg::exception(-2, 2, 8222);
        return;
    }
    const long w = par_.windowSize;
    Vector v(w);
    Data rec(0, w);
    long k = 0;
    long filled = 0;
    std::string word;
    while (in >> word) {
        char* end = nullptr;
        double x = std::strtod(word.c_str(), &end);
        // Refuses words that are not numbers to their last character, such as "1.5x", and also
        // "nan" or "inf", which strtod accepts.
        if (end == word.c_str() || *end != '\0' || !std::isfinite(x)) {
            // A vector that is no point in space would be matched with
            // everything or with nothing.
            std::cerr << "Invalid component " << word << " in data file " << par_.syntheticFile
                      << "\n";
            std::cerr.flush();
            ZYRMsg::exception(-2, 2, 8222);
            std::exit(-2);
        }
        // Line breaks in the file carry no meaning: w words in a row make one vector. Its running
        // number serves as both series id and position. Words left over at the end never reach
        // InsertData.
        v[filled++] = x;
        if (filled == w) {
            rec.setDataWOnormalize(
                SEQIDEntry{static_cast<std::int32_t>(k), static_cast<std::int32_t>(k)}, v);
            InsertData(rec);
            ++k;
            filled = 0;
        }
    }
    if (filled > 0 && extSink_) {
        std::cerr << "met EOF in the middle of reading one vector.\n";
        std::cerr.flush();
        ZYRMsg::exception(-2, 2, 8222);
    }
}

void Index::generateVectors(long count, long seed) {
    const long w = par_.windowSize;
    Vector v(w);
    Data rec(0, w);
    zyr::UniformDist uniform(static_cast<std::int32_t>(seed), 0);
    NormalDist normal(0.0f, 0.25f, seed);
    for (long k = 0; k < count; ++k) {
        for (long i = 0; i < w; ++i) {
            float x = 0.0f;
            // Draws outside the range are repeated rather than cut to -1 or 1, so no values pile
            // up at the limits.
            do {
                if (par_.uniformData) {
                    float u = static_cast<float>(uniform.ran1());
                    x = 2.0f * u - 1.0f;
                } else {
                    x = normal.mean + normal.stdDev * static_cast<float>(normal.gasdev());
                }
            } while (x < -1.0f || x > 1.0f);
            v[i] = x;
        }
        rec.setDataWOnormalize(
            SEQIDEntry{static_cast<std::int32_t>(k), static_cast<std::int32_t>(k)}, v);
        InsertData(rec);
    }
}

void Index::InsertData(const Data& record) {
    if (extSink_) {
        extSink_(record);
        return;
    }
    if (root_ == nullptr) {
        root_ = new Node(par_.leafCapacity);
        root_->records.push_back(new Data(record));
        return;
    }
    root_->InsertData(record, 0, par_);
}

// Slides by one position: 5 values and a window of 3 give positions 0, 1 and 2, and a series
// shorter than w gives none. Reusing rec is possible because the tree and the run buffer store
// copies.
void Index::InsertWindowsofSequence(const Sequence& seq, const char* name) {
    const long w = par_.windowSize;
    const long n = seq.length();
    Data rec(seq.seqId, w);
    long leftOut = 0;
    long firstLeftOut = 0;
    for (long pos = 0; pos + w <= n; ++pos) {
        const double* x = seq.values.data() + pos;
        double mn = x[0];
        double mx = x[0];
        for (long i = 1; i < w; ++i) {
            mn = std::min(mn, x[i]);
            mx = std::max(mx, x[i]);
        }
        if (!rec.setData(pos, x, w, mn, mx)) {
            if (leftOut++ == 0) {
                firstLeftOut = pos;
            }
            continue;
        }
        InsertData(rec);
    }
    // One warning for the whole series, with the time of the first window left out and their
    // number, instead of one for each window.
    if (leftOut > 0) {
        std::string id = name != nullptr ? cleanName(name) : std::to_string(seq.seqId);
        std::size_t at = static_cast<std::size_t>(firstLeftOut);
        std::string time =
            at < seq.times.size() ? std::to_string(seq.times[at]) : std::to_string(firstLeftOut);
        std::string count = std::to_string(leftOut);
        ZYRMsg::exception(1, 2, 8233, id.c_str(), time.c_str(), count.c_str());
    }
}

// Ids 0 and 3 leave met_ as 1, 0, 0, 1 and give {0, 3} in ascending order. The lengths could not
// tell this as directly, since they hold mere fillers for ids in between.
std::vector<long> Index::idsMet() const {
    std::vector<long> ids;
    for (std::size_t i = 0; i < met_.size(); ++i) {
        if (met_[i]) {
            ids.push_back(static_cast<long>(i));
        }
    }
    return ids;
}

} // namespace zyr::simseq
