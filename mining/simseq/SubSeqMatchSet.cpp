// SubSeqMatchSet: the two stitching steps, the matched fraction and the text
// forms.
#include "mining/simseq/SubSeqMatchSet.h"

#include <algorithm>
#include <ostream>

namespace zyr::simseq {

namespace {

// Turns the window matches of one pair of series into longer subsequence matches, then measures
// and prints them. FirstStitch and SecondStitch both work backwards from the last entry: when
// entry i is scored, the chains of the later entries are final, so i only has to pick its
// successor. Children records that choice as indices into the input, next for the successor and
// last for the end of the chain, with -1 where nothing follows. Both steps look only at later
// entries, so the input has to be ordered by start1; FirstStitch passes that order on to its
// result.
struct Children {
    long next = -1;
    long last = -1;
};

// Ends are inclusive, so a match ending at 7 can be followed by one starting at 8 but not at 7.
// The order must hold in both series: a match later in the first but earlier in the second is
// refused.
bool canFollow(const SubSeqMatch& i, const SubSeqMatch& j) {
    bool before1 = i.start1 < j.start1 || (i.start1 == j.start1 && i.end1 < j.end1);
    bool before2 = i.start2 < j.start2 || (i.start2 == j.start2 && i.end2 < j.end2);
    bool apart1 = i.end1 < j.start1 || j.end1 < i.start1;
    bool apart2 = i.end2 < j.start2 || j.end2 < i.start2;
    return before1 && before2 && apart1 && apart2;
}

} // namespace

SubSeqMatchSet FirstStitch(const std::vector<WinMatch>& a, const PatternPar& par) {
    SubSeqMatchSet result;
    const long n = static_cast<long>(a.size());
    if (n <= 0) {
        return result;
    }
    const long w = par.windowSize;
    const long g = par.gap;
    // A lone window scores w, a chain the sum of its spans in both series, gaps included. With
    // sorted input and positive w, any admissible successor therefore beats having none.
    std::vector<long> score(static_cast<std::size_t>(n), w);
    std::vector<Children> chain(static_cast<std::size_t>(n));
    for (long i = n - 2; i >= 0; --i) {
        const long fi = a[static_cast<std::size_t>(i)].start1;
        const long si = a[static_cast<std::size_t>(i)].start2;
        // Stopping at the first start1 out of reach relies on ascending start1.
        for (long j = i + 1; j < n && a[static_cast<std::size_t>(j)].start1 <= fi + w + g; ++j) {
            const long fj = a[static_cast<std::size_t>(j)].start1;
            const long sj = a[static_cast<std::size_t>(j)].start2;
            if (sj <= si) {
                continue;
            }
            bool admissible = false;
            // Windows that overlap in either series must lie on one diagonal; otherwise up to g
            // elements may lie between them in each series. With w = 8, g = 4 and window i at (0,
            // 0), (3, 3) is admitted and (3, 5) is not, while (10, 12) is admitted although its
            // offsets differ.
            if (fj < fi + w || sj < si + w) {
                admissible = fj - fi == sj - si;
            } else {
                admissible = fj <= fi + w + g && sj <= si + w + g;
            }
            if (!admissible) {
                continue;
            }
            const Children& cj = chain[static_cast<std::size_t>(j)];
            long k = cj.next == -1 ? j : cj.last;
            long fk = a[static_cast<std::size_t>(k)].start1;
            long sk = a[static_cast<std::size_t>(k)].start2;
            // The spans run from the start of i to the end of the chain's last window: (0, 0)
            // followed by (3, 3) with w = 8 gives 11 + 11 = 22.
            long candidate = (fk + w - fi) + (sk + w - si);
            if (candidate > score[static_cast<std::size_t>(i)]) {
                score[static_cast<std::size_t>(i)] = candidate;
                chain[static_cast<std::size_t>(i)] = Children{j, k};
            }
        }
    }
    result.seqId1 = a[0].seqId1;
    result.seqId2 = a[0].seqId2;
    std::vector<char> marked(static_cast<std::size_t>(n), 0);
    for (long i = 0; i < n; ++i) {
        if (marked[static_cast<std::size_t>(i)]) {
            continue;
        }
        const WinMatch& m = a[static_cast<std::size_t>(i)];
        const Children& c = chain[static_cast<std::size_t>(i)];
        if (c.next >= 0) {
            const WinMatch& k = a[static_cast<std::size_t>(c.last)];
            result.matches.push_back(
                SubSeqMatch{m.start1, static_cast<std::int32_t>(k.start1 + w - 1), m.start2,
                            static_cast<std::int32_t>(k.start2 + w - 1)});
            // A chain can run into one marked from an earlier head; everything behind that point
            // is marked too, so the walk may stop there. Marked windows start no match of their
            // own.
            for (long e = c.next; e >= 0 && !marked[static_cast<std::size_t>(e)];
                 e = chain[static_cast<std::size_t>(e)].next) {
                marked[static_cast<std::size_t>(e)] = 1;
            }
        } else {
            result.matches.push_back(
                SubSeqMatch{m.start1, static_cast<std::int32_t>(m.start1 + w - 1), m.start2,
                            static_cast<std::int32_t>(m.start2 + w - 1)});
        }
        marked[static_cast<std::size_t>(i)] = 1;
    }
    return result;
}

SubSeqMatchSet SubSeqMatchSet::SecondStitch(double) const {
    SubSeqMatchSet result;
    const long m = static_cast<long>(matches.size());
    if (m <= 0) {
        return result;
    }
    struct Score {
        long first = 0;
        long second = 0;
        // A chain is rated by the series it covers less, so a long stretch in one cannot make up
        // for a short one in the other.
        long low() const { return std::min(first, second); }
    };
    std::vector<Score> score(static_cast<std::size_t>(m));
    std::vector<Children> chain(static_cast<std::size_t>(m));
    const SubSeqMatch& last = matches[static_cast<std::size_t>(m - 1)];
    score[static_cast<std::size_t>(m - 1)] = Score{last.len1(), last.len2()};
    Score best = score[static_cast<std::size_t>(m - 1)];
    long bestIndex = m - 1;
    for (long i = m - 2; i >= 0; --i) {
        const SubSeqMatch& mi = matches[static_cast<std::size_t>(i)];
        Score& si = score[static_cast<std::size_t>(i)];
        si = Score{mi.len1(), mi.len2()};
        for (long j = i + 1; j < m; ++j) {
            if (!canFollow(mi, matches[static_cast<std::size_t>(j)])) {
                continue;
            }
            const Score& sj = score[static_cast<std::size_t>(j)];
            // Gaps do not count here, unlike in FirstStitch: 0..7 / 0..7 before 10..19 / 12..19
            // gives 18 and 16, rated 16.
            Score candidate{mi.len1() + sj.first, mi.len2() + sj.second};
            if (candidate.low() > si.low()) {
                si = candidate;
                const Children& cj = chain[static_cast<std::size_t>(j)];
                chain[static_cast<std::size_t>(i)] = Children{j, cj.next == -1 ? j : cj.last};
            }
        }
        if (si.low() > best.low()) {
            best = si;
            bestIndex = i;
        }
    }
    result.seqId1 = seqId1;
    result.seqId2 = seqId2;
    for (long e = bestIndex; e >= 0; e = chain[static_cast<std::size_t>(e)].next) {
        result.matches.push_back(matches[static_cast<std::size_t>(e)]);
    }
    return result;
}

// Expects matches that do not overlap, as SecondStitch leaves them; shared elements would count
// twice. Sums of 16 over lengths 20 and 40 give 0.8 and 0.4, so the result is 0.8. An id outside
// lengths, or a length of zero, contributes 0 instead of a division by zero.
double SubSeqMatchSet::match_fraction(const std::vector<long>& lengths) const {
    double sum1 = 0.0;
    double sum2 = 0.0;
    for (const SubSeqMatch& m : matches) {
        sum1 += static_cast<double>(m.len1());
        sum2 += static_cast<double>(m.len2());
    }
    auto length = [&](std::int32_t id) {
        return id >= 0 && static_cast<std::size_t>(id) < lengths.size()
                   ? static_cast<double>(lengths[static_cast<std::size_t>(id)])
                   : 0.0;
    };
    double l1 = length(seqId1);
    double l2 = length(seqId2);
    double f1 = l1 > 0 ? sum1 / l1 : 0.0;
    double f2 = l2 > 0 ? sum2 / l2 : 0.0;
    return std::max(f1, f2);
}

SubSeqMatch SubSeqMatchSet::sumall(long& total) const {
    total = 0;
    SubSeqMatch b{};
    for (std::size_t i = 0; i < matches.size(); ++i) {
        const SubSeqMatch& m = matches[i];
        // The first match seeds the box, since the zeros of b would pull both starts down to 0.
        // For an empty set b stays zero, which still has length 1, so total == 0 is the sign of
        // emptiness.
        if (i == 0) {
            b = m;
        } else {
            b.start1 = std::min(b.start1, m.start1);
            b.end1 = std::max(b.end1, m.end1);
            b.start2 = std::min(b.start2, m.start2);
            b.end2 = std::max(b.end2, m.end2);
        }
        total += std::max(m.len1(), m.len2());
    }
    return b;
}

void writePlain(std::ostream& out, const TimeInterval& t) {
    out << t.start << " " << t.end;
}

void writePlain(std::ostream& out, const SubSeqMatchSet& s) {
    for (std::size_t i = 0; i < s.matches.size(); ++i) {
        // Newlines go between matches only; the last line is left without one.
        if (i > 0) {
            out << "\n";
        }
        const SubSeqMatch& m = s.matches[i];
        writePlain(out, TimeInterval{m.start1, m.end1});
        out << " ";
        writePlain(out, TimeInterval{m.start2, m.end2});
    }
}

std::ostream& operator<<(std::ostream& out, const TimeInterval& t) {
    return out << "{" << t.start << ", " << t.end << "}";
}

std::ostream& operator<<(std::ostream& out, const SubSeqMatch& m) {
    return out << " @ " << TimeInterval{m.start1, m.end1} << " @ " << TimeInterval{m.start2, m.end2}
               << "  length : " << std::max(m.len1(), m.len2());
}

std::ostream& operator<<(std::ostream& out, const SubSeqMatchSet& s) {
    out << "{";
    for (const SubSeqMatch& m : s.matches) {
        out << m << ",\n";
    }
    return out << "}";
}

} // namespace zyr::simseq
