// Join completeness: the window matches of every in-memory join equal a
// brute-force reference, and, on the committed random walks, the pairs that
// SciPy's k-d tree finds (tests/simseq/peer/scipy_join.py).
#include "mining/simseq/Index.h"
#include "mining/simseq/WinMatchBag.h"

#include "mining/parallel/UniformDist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using namespace zyr::simseq;

namespace {

using Key = std::tuple<int, int, int, int>;

// Checks that the joins of Index find exactly the window pairs that lie within epsilon. Windows
// are cut and scaled here without the help of Index and compared pair by pair, and the resulting
// keys are set against what the joins put in their bags, over several norms, stripe widths, page
// sizes and index modes. The reference has to follow Index in scaling, window length and random
// draws, or the sets differ. Data files are looked up under ZYR_SOURCE_DIR, or under the current
// directory when that is unset.
std::string peerDir() {
    const char* src = std::getenv("ZYR_SOURCE_DIR");
    return std::string(src != nullptr ? src : ".") + "/tests/simseq/peer";
}

std::vector<Sequence> readWalks() {
    std::ifstream in(peerDir() + "/walks.dat");
    std::vector<Sequence> out;
    std::map<std::string, std::size_t> ids;
    std::string name;
    long t = 0;
    double v = 0;
    while (in >> name >> t >> v) {
        // The size of out is offered as the new id, and emplace keeps the old id when the name is
        // known. Rows named A, B, A give ids 0 and 1, and the third row goes to sequence 0, so the
        // rows of a series need not be adjacent.
        auto [it, fresh] = ids.emplace(name, out.size());
        if (fresh) {
            out.emplace_back();
            out.back().seqId = static_cast<long>(it->second);
        }
        out[it->second].values.push_back(v);
        out[it->second].times.push_back(t);
    }
    return out;
}

std::set<Key> readPairs(const std::string& file) {
    std::ifstream in(peerDir() + "/" + file);
    std::set<Key> out;
    int a, b, c, d;
    while (in >> a >> b >> c >> d) {
        out.emplace(a, b, c, d);
    }
    return out;
}

std::set<Key> bagSet(WinMatchBag& bag, long& count) {
    std::set<Key> out;
    count = 0;
    WinMatchBagSeqPairIter it(bag);
    std::vector<WinMatch> g;
    for (bool have = it.current(g); have; have = it.next(g)) {
        for (const WinMatch& m : g) {
            // Keys go in as the join reports them, so comparing them with canonical keys also
            // demands that the join puts the lower window first. count includes repeats that the
            // set swallows.
            out.emplace(m.seqId1, m.start1, m.seqId2, m.start2);
            ++count;
        }
    }
    return out;
}

struct Window {
    std::vector<double> x;
    int seq;
    int pos;
};

std::vector<Window> windowsOf(const std::vector<Sequence>& series, long w) {
    std::vector<Window> out;
    for (const Sequence& s : series) {
        // A window starts wherever w values are left: length 10 and w 8 give positions 0, 1 and 2,
        // and a shorter series gives none.
        for (long p = 0; p + w <= s.length(); ++p) {
            const double* v = s.values.data() + p;
            double lo = *std::min_element(v, v + w);
            double hi = *std::max_element(v, v + w);
            Window win{{}, static_cast<int>(s.seqId), static_cast<int>(p)};
            for (long i = 0; i < w; ++i) {
                double d = v[i] - lo;
                // Scales the window to -1 at its minimum and 1 at its maximum: with lo 2 and hi 6,
                // the value 3 gives 2 / 4 - 1 = -0.5. A flat window has no range to divide by and
                // becomes all zeros.
                win.x.push_back(hi == lo ? 0.0 : (d + d) / (hi - lo) + (-1.0));
            }
            out.push_back(win);
        }
    }
    return out;
}

bool within(const std::vector<double>& a, const std::vector<double>& b, double eps, long norm) {
    double s = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        double d = std::fabs(a[i] - b[i]);
        // Norm 0 keeps the largest difference, 1 sums them, and 2 sums squares to be held against
        // eps squared, which spares the root. Differences of 0.3 and 0.4 give 0.4, 0.7 and 0.25;
        // for norm 2 and eps 0.65 the limit is 0.4225. A distance equal to the limit is a match.
        s = norm == 0 ? std::max(s, d) : s + (norm == 1 ? d : d * d);
    }
    return s <= (norm == 2 ? eps * eps : eps);
}

Key canonical(const Window& a, const Window& b) {
    // Lower series first, then lower position: windows (5, 2) and (3, 7) give the key 3, 7, 5, 2
    // whichever way round they come.
    if (b.seq < a.seq || (b.seq == a.seq && b.pos < a.pos)) {
        return {b.seq, b.pos, a.seq, a.pos};
    }
    return {a.seq, a.pos, b.seq, b.pos};
}

std::set<Key> bruteForce(const std::vector<Window>& a, const std::vector<Window>& b, double eps,
                         long norm, bool sameSet, bool dropSameSeries) {
    std::set<Key> out;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Within one set, starting at i + 1 visits each unordered pair once and does not pair a
        // window with itself.
        for (std::size_t j = sameSet ? i + 1 : 0; j < b.size(); ++j) {
            if (dropSameSeries && a[i].seq == b[j].seq) {
                continue;
            }
            if (within(a[i].x, b[j].x, eps, norm)) {
                out.insert(canonical(a[i], b[j]));
            }
        }
    }
    return out;
}

// An index of the given series, empty at first (no synthetic vector).
std::unique_ptr<Index> indexOf(PatternPar& par, AlgStat& stat,
                               const std::vector<Sequence>& series) {
    par.useSyntheticData = true;
    par.syntheticCount = 0;
    auto index = std::make_unique<Index>(par, stat, static_cast<unsigned char>(1));
    // Switched back before the series go in, so par no longer says synthetic during the inserts
    // and the join.
    par.useSyntheticData = false;
    for (const Sequence& s : series) {
        index->InsertWindowsofSequence(s);
    }
    return index;
}

// Indexed by norm: 0.4 for the infinity norm, 1.2 for the 1-norm, 0.65 for the 2-norm.
const double kEps[3] = {0.4, 1.2, 0.65};

} // namespace

TEST(Join, SelfJoinEqualsBruteForceAndSciPyInEveryNormAndTreeShape) {
    std::vector<Sequence> series = readWalks();
    ASSERT_EQ(series.size(), 10u);
    // The test leaves par.windowSize at its default, so this 8 has to agree with it.
    std::vector<Window> wins = windowsOf(series, 8);
    struct Shape {
        double bep;
        long pageSize;
        long reach;
    };
    // Default stripes; narrow stripes (reach above 1); small pages (deep
    // trees); one stripe of width 2.
    const Shape shapes[] = {{0.0, 4096, 1}, {0.05, 4096, 0}, {0.0, 400, 1}, {2.5, 400, 1}};
    for (long norm = 0; norm < 3; ++norm) {
        std::set<Key> brute = bruteForce(wins, wins, kEps[norm], norm, true, true);
        std::set<Key> peer = readPairs("pairs_" + std::to_string(norm) + ".txt");
        // Guards against an empty pass: two sets without pairs would compare equal and prove
        // nothing.
        ASSERT_GT(brute.size(), 2000u);
        EXPECT_EQ(brute, peer) << "norm " << norm;
        for (const Shape& shape : shapes) {
            PatternPar par;
            par.epsilon = kEps[norm];
            par.distanceNorm = norm;
            par.buildEpsilon = shape.bep;
            par.pageSize = shape.pageSize;
            AlgStat stat;
            auto index = indexOf(par, stat, series);
            auto bag = index->SelfEpsilonJoin();
            if (shape.reach == 0) {
                // The reach is the number of stripes that epsilon spans, rounded up: 0.4 / 0.05
                // gives 8. A reach of 0 in the table only selects this check.
                EXPECT_EQ(par.stripeReach, static_cast<long>(std::ceil(kEps[norm] / 0.05)));
            }
            long count = 0;
            std::set<Key> got = bagSet(*bag, count);
            EXPECT_EQ(count, static_cast<long>(got.size())) << "a pair reported twice";
            EXPECT_EQ(stat.joinResultCount, count);
            EXPECT_EQ(got, brute) << "norm " << norm << " bep " << shape.bep << " page "
                                  << shape.pageSize;
        }
    }
}

TEST(Join, OneSequenceJoinGivesThePairsOfThatSequence) {
    std::vector<Sequence> series = readWalks();
    std::vector<Window> wins = windowsOf(series, 8);
    for (long norm = 0; norm < 3; ++norm) {
        std::set<Key> expected;
        for (const Key& k : bruteForce(wins, wins, kEps[norm], norm, true, true)) {
            // The chosen series can stand on either side of a key, depending on the other series'
            // number.
            if (std::get<0>(k) == 3 || std::get<2>(k) == 3) {
                expected.insert(k);
            }
        }
        PatternPar par;
        par.epsilon = kEps[norm];
        par.distanceNorm = norm;
        par.pageSize = 600;
        AlgStat stat;
        auto index = indexOf(par, stat, series);
        index->setInputSequence(series[3]);
        auto bag = index->EpsilonJoinOneSequence();
        long count = 0;
        EXPECT_EQ(bagSet(*bag, count), expected) << "norm " << norm;
    }
}

namespace {

std::vector<Window> uniformVectors(long count, long seed, long w) {
    zyr::UniformDist u(static_cast<std::int32_t>(seed), 0);
    std::vector<Window> out;
    // One generator runs on through all vectors, so the order of the draws is part of the data.
    // The vector's number serves as both series and position.
    for (long k = 0; k < count; ++k) {
        Window win{{}, static_cast<int>(k), static_cast<int>(k)};
        for (long i = 0; i < w; ++i) {
            float x = 2.0f * static_cast<float>(u.ran1()) - 1.0f;
            win.x.push_back(x);
        }
        out.push_back(win);
    }
    return out;
}

} // namespace

TEST(Join, SyntheticSelfAndTwoSetJoinsEqualBruteForce) {
    const long w = 4;
    std::vector<Window> first = uniformVectors(2000, -2, w);
    std::vector<Window> second = uniformVectors(2000, -3, w);
    for (double bep : {0.0, 0.1}) {
        PatternPar par;
        par.windowSize = w;
        par.epsilon = 0.2;
        par.buildEpsilon = bep;
        par.useSyntheticData = true;
        par.syntheticCount = 2000;
        par.syntheticCount2 = 2000;
        AlgStat stat;
        Index a(par, stat, 1);
        auto self = a.SelfEpsilonJoin();
        long count = 0;
        std::set<Key> got = bagSet(*self, count);
        // Each vector has a series number of its own, so there is no same-series pair to drop.
        std::set<Key> brute = bruteForce(first, first, 0.2, 0, true, false);
        ASSERT_GT(brute.size(), 1000u);
        EXPECT_EQ(got, brute) << "bep " << bep;

        AlgStat stat2;
        Index b(par, stat2, 0);
        auto two = a.EpsilonJoin(b);
        // Pairs of the two sets: both carry ids from 0, so the count is what
        // is compared, and the set of (first, second) vector numbers.
        std::multiset<std::pair<int, int>> expected;
        for (std::size_t i = 0; i < first.size(); ++i) {
            for (std::size_t j = 0; j < second.size(); ++j) {
                if (within(first[i].x, second[j].x, 0.2, 0)) {
                    // Vector 3 of the first set with 5 of the second, and 5 with 3, both become
                    // (3, 5); the multiset keeps the two apart by count.
                    expected.emplace(std::min(first[i].seq, second[j].seq),
                                     std::max(first[i].seq, second[j].seq));
                }
            }
        }
        std::multiset<std::pair<int, int>> joined;
        WinMatchBagSeqPairIter it(*two);
        std::vector<WinMatch> g;
        for (bool have = it.current(g); have; have = it.next(g)) {
            for (const WinMatch& m : g) {
                joined.emplace(m.seqId1, m.seqId2);
            }
        }
        EXPECT_EQ(joined, expected) << "bep " << bep;
    }
}

TEST(Join, ExternalJoinsOverManyRunsEqualTheInMemoryJoin) {
    const long w = 4;
    std::vector<Window> vectors = uniformVectors(2000, -2, w);
    std::set<Key> brute = bruteForce(vectors, vectors, 0.2, 0, true, false);
    // A static member, so it holds for each Index built from here on and is put back to 0 at the
    // end. The checks in between are EXPECT ones, which carry on after a failure, so the reset is
    // reached.
    Index::runSizeOverride = 150; // 14 runs
    for (long mode : {1L, 2L}) {
        for (double bep : {0.0, 0.05, 2.5}) {
            PatternPar par;
            par.windowSize = w;
            par.epsilon = 0.2;
            par.buildEpsilon = bep;
            par.useSyntheticData = true;
            par.syntheticCount = 2000;
            par.indexMode = mode;
            AlgStat stat;
            Index index(par, stat, 1000000L, static_cast<unsigned char>(1));
            // A stripe width below epsilon is raised to it.
            EXPECT_GE(par.buildEpsilon, 0.2);
            auto bag = mode == 1 ? index.ExtSelfEpsilonJoin() : index.ExtSelfEpsilonJoinNaive();
            long count = 0;
            EXPECT_EQ(bagSet(*bag, count), brute) << "mode " << mode << " bep " << bep;
            // Equal sets alone would hide a pair that was reported more than once; the count shows
            // it.
            EXPECT_EQ(count, static_cast<long>(brute.size()));
        }
    }
    Index::runSizeOverride = 0;
}
