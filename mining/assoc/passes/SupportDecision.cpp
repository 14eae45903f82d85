// The minimum support decision.
#include "mining/assoc/passes/SupportDecision.h"

#include "mining/assoc/input/Db.h"
#include "mining/assoc/input/DbStat.h"
#include "mining/assoc/itemsets/BitMap.h"
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/String.h"
#include "mining/assoc/passes/Apriori.h"
#include "mining/assoc/passes/AprioriSeq.h"
#include "mining/assoc/passes/AprioriStat.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <streambuf>
#include <vector>

Count baseCount(const PatternPar& pp, const DbStat& stat) {
    return pp.custSupport ? stat.ncust : stat.ntrans;
}

namespace {

// Counts sorted largest first, the count at position pos, clamped to the
// last one collected (0 when there is none).
Count countAt(std::vector<Count>& counts, std::size_t pos) {
    std::sort(counts.begin(), counts.end(), std::greater<Count>());
    if (counts.empty()) {
        return 0;
    }
    return counts[std::min(pos, counts.size() - 1)];
}

void finalCheck(const PatternPar& pp) {
    if (pp.minSupCount <= 0) {
        assocFatal(-1, 8036);
    }
    if (pp.minSupCount < 10) {
        std::setlocale(LC_NUMERIC, "C");
    }
}

// The first guess: with an item selection, the count after the item at
// which selected times unselected items reach 200; otherwise the 21st
// largest count.
Count firstGuess(const PatternPar& pp, const DbStat& s) {
    std::vector<std::pair<Count, ItemNo>> items;
    for (ItemNo x = 0; x < s.nitem_slots; ++x) {
        Count c = s.item_count[static_cast<std::size_t>(x)];
        if (c != 0) {
            items.emplace_back(c, x);
        }
    }
    if (items.empty()) {
        return 0;
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::size_t pos = 20;
    if ((pp.constraintMode == 1 || pp.constraintMode == 3) && pp.itemSelection) {
        long in = 0;
        long out = 0;
        pos = items.size();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (pp.itemSelection->isSet(items[i].second)) {
                ++in;
            } else {
                ++out;
            }
            if (in * out >= 200) {
                pos = i + 1;
                break;
            }
        }
    }
    return items[std::min(pos, items.size() - 1)].first;
}

// Text written to it goes nowhere, and the stream never fails.
class DiscardBuf : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// While it lives, the result stream discards what it is given. The report
// lines of the sequence pruning belong after the thresholds of the real
// run; those of the search's sample runs would land above the statistics.
class QuietResultStream {
public:
    QuietResultStream() : kept_(output_stream), quiet_(&buf_) {
        // A fatal end inside flushes only the quiet stream.
        if (kept_ != nullptr) {
            kept_->flush();
        }
        output_stream = &quiet_;
    }
    ~QuietResultStream() { output_stream = kept_; }
    QuietResultStream(const QuietResultStream&) = delete;
    QuietResultStream& operator=(const QuietResultStream&) = delete;

private:
    std::ostream* kept_;
    DiscardBuf buf_;
    std::ostream quiet_;
};

// The number of patterns that one mining run on the sample finds at the
// current minSupCount: sequential patterns in sequence mode, else large
// itemsets; traces the support and the number.
long sampleRun(Db& sample, DbStat& sstat, PatternPar& pp, ControlPar& cp) {
    sstat.calc_nlarge(pp.minSupCount);
    AprioriStat astat(cp.taxonomy || pp.filter != 0.0 ? 1 : 0);
    if (!cp.trace) {
        astat.silent = 1;
    }
    long result = 0;
    Count base = cp.seq ? sstat.ncust : sstat.ntrans;
    if (cp.seq) {
        HashTree* sets = nullptr;
        long count = 0;
        std::unique_ptr<HashTree> seqs;
        {
            QuietResultStream quiet;
            seqs.reset(
                AprioriSeq::compute_seq(sample, pp, cp, &sstat, &astat, nullptr, &sets, count));
        }
        std::unique_ptr<HashTree> itemsets(sets);
        // The search aims at a number of sequential patterns: those of the
        // sequences section, as the run on the whole data would list them.
        result = seqs->size();
    } else {
        long count = 0;
        std::unique_ptr<HashTree> tree(
            Apriori::compute_lits(sample, pp, cp, &sstat, &astat, nullptr, count));
        result = tree->size();
    }
    double b = base > 0 ? static_cast<double>(base) : 1.0;
    assocTracef("Minimum Support = %ld, (%f%%)", static_cast<long>(pp.minSupCount),
                100.0 * static_cast<double>(pp.minSupCount) / b);
    assocTracef(cp.seq ? "Number of Sequences = %ld" : "Number of Itemsets = %ld", result);
    return result;
}

} // namespace

void advanced_find_support(PatternPar& pp, ControlPar& cp, const DbStat& stat, Db& db,
                           unsigned char& found) {
    found = 1;
    assocTrace("/*---------------------------- Find Support ---------------------------------");
    std::unique_ptr<Db> sample = db.sample_db();
    if (!sample) {
        assocFatal(-1, 8036);
    }
    DbStat sstat(*sample, pp.custSupport != 0, pp.hashSize);
    String::dbsize = baseCount(pp, sstat);
    pp.minSupCount = std::max<Count>(firstGuess(pp, sstat), 2);
    Count lower = 2;
    Count upper = sstat.ntrans;
    double keptConf = pp.minConf;
    pp.minConf = 1.0;
    for (;;) {
        long result = sampleRun(*sample, sstat, pp, cp);
        Count before = pp.minSupCount;
        bool finished = false;
        if (result < 500) {
            if (pp.minSupCount <= 2) {
                finished = true;
            } else {
                upper = pp.minSupCount;
                pp.minSupCount = std::max<Count>((upper + lower) / 2, 2);
            }
        } else if (result > 1500) {
            if (pp.minSupCount >= sstat.ntrans) {
                finished = true;
            } else {
                lower = pp.minSupCount;
                pp.minSupCount = std::min<Count>((upper + lower) / 2, sstat.ntrans);
            }
        } else {
            finished = true;
        }
        // The bisection ends once its bounds meet: the count no longer moves.
        if (finished || pp.minSupCount == before) {
            pp.minSupCount = before;
            break;
        }
    }
    // Sequences count customers, itemsets transactions.
    Count sampleBase = cp.seq ? sstat.ncust : sstat.ntrans;
    Count wholeBase = cp.seq ? stat.ncust : stat.ntrans;
    double fraction = sampleBase > 0
                          ? static_cast<double>(pp.minSupCount) / static_cast<double>(sampleBase)
                          : 0.0;
    pp.minSup = fraction;
    // Truncated, but with a relative tolerance: a sample that is the whole
    // data gives back the count the search found, not one below it.
    double whole = fraction * static_cast<double>(wholeBase);
    pp.minSupCount = static_cast<Count>(whole + 1e-9 * whole);
    pp.minConf = keptConf;
    assocTrace("--------q---------------------------------------------------------------------*/");
    finalCheck(pp);
}

void decideSupport(PatternPar& pp, ControlPar& cp, const DbStat& stat, Db& db) {
    Count base = baseCount(pp, stat);
    if (pp.minSup == -0.01) {
        unsigned char found = 0;
        advanced_find_support(pp, cp, stat, db, found);
        return;
    }
    if (pp.minSupCount > 0) {
        pp.minSup = static_cast<double>(pp.minSupCount) / static_cast<double>(base);
    } else if (pp.minSup > 0.0) {
        // A relative tolerance keeps products like 1.1 % of 1000 from
        // rounding up to the next count.
        double x = static_cast<double>(base) * pp.minSup;
        pp.minSupCount = static_cast<Count>(std::ceil(x - 1e-9 * x));
    } else {
        std::vector<Count> counts;
        for (int32_t x = 0; x < stat.nitem_slots; ++x) {
            if (stat.item_count[static_cast<std::size_t>(x)] != 0) {
                counts.push_back(stat.item_count[static_cast<std::size_t>(x)]);
            }
        }
        Count taken = countAt(counts, stat.nitem_slots > 2000 ? 500 : counts.size() / 2);
        if (taken < 10) {
            taken = std::min<Count>(base, 10);
        }
        pp.minSupCount = taken;
        pp.minSup = static_cast<double>(pp.minSupCount) / static_cast<double>(base);
    }
    finalCheck(pp);
}
