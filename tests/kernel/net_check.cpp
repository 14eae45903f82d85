// The task network under any number of tasks, in both builds: every task
// runs every test with the same inputs, knows what each task contributes,
// and checks the network's result against a fold of those inputs in rank
// order. The serial build is the run of one task. Every test reaches its
// collective steps on all tasks whatever its checks find; the exit status is
// the worst over the tasks.
#include "kernel/base/ZYRDMPI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Every expected value below is built from this rank and the task count, so main initializes the
// network before any test runs.
int rank() {
    return ZYRDMPI::myTaskId();
}
int tasks() {
    return ZYRDMPI::numberOfTasks();
}

// What task t contributes at position i: varied signs and sizes, with values
// whose sums are exact also as doubles.
int64_t value(int t, long i) {
    // The remainder lies in 0 to 22, so v lies in -11 to 11. For example, value(1, 0) is 37 % 23 -
    // 11 = 3.
    int64_t v = (t * 37 + i * 11) % 23 - 11;
    // Some positions get large values, so that small and large ones meet in the same sum: value(0,
    // 0) becomes -11 * 100003 = -1100033.
    if ((i + t) % 5 == 0) {
        v *= 100003;
    }
    return v;
}

// The reference for the network's typed reductions: one step of the fold, applied to the tasks'
// inputs in rank order.
template <class T> T fold(ZYRReduceOp op, T a, T b) {
    switch (op) {
    case ZYRReduceOp::Sum:
        return a + b;
    case ZYRReduceOp::Max:
        return std::max(a, b);
    case ZYRReduceOp::Min:
        return std::min(a, b);
    }
    // Follows the switch so that the function returns a value on every path; the three operations
    // used here return above.
    return a;
}

template <class T> T input(int t, long i, T scale) {
    // The value is converted to T before scaling, so the product is formed in T, as the reduction
    // itself computes.
    return static_cast<T>(value(t, i)) * scale;
}

// Tries each operation with each length, once into a separate array and once in place. The calls
// are collective, so all tasks must run these loops in the same order with the same lengths.
template <class T> void checkTypedReductions(T scale, const char* type) {
    const ZYRReduceOp ops[] = {ZYRReduceOp::Sum, ZYRReduceOp::Max, ZYRReduceOp::Min};
    for (ZYRReduceOp op : ops) {
        for (long n : {0L, 1L, 2L, 7L, 1000L}) {
            for (bool inPlace : {false, true}) {
                // One slot more than n holds the guard, and it also gives the zero-length case a
                // real address to pass.
                std::vector<T> mine(static_cast<size_t>(n) + 1);
                std::vector<T> expected(static_cast<size_t>(n) + 1);
                for (long i = 0; i < n; ++i) {
                    mine[static_cast<size_t>(i)] = input(rank(), i, scale);
                    // The fold starts from task 0's input instead of a neutral element, which for
                    // Max and Min would depend on T.
                    T acc = input(0, i, scale);
                    for (int t = 1; t < tasks(); ++t) {
                        acc = fold(op, acc, input(t, i, scale));
                    }
                    expected[static_cast<size_t>(i)] = acc;
                }
                // The slot after the array must stay as it is.
                const T guard = static_cast<T>(-77);
                mine[static_cast<size_t>(n)] = guard;
                std::vector<T> out(static_cast<size_t>(n) + 1, guard);
                // In place means that the same pointer is passed as source and as result; the
                // contributions are then overwritten, which is why mine is rebuilt in every round.
                int rc = inPlace ? ZYRDMPI::allreduce(mine.data(), mine.data(), n, op)
                                 : ZYRDMPI::allreduce(mine.data(), out.data(), n, op);
                const std::vector<T>& got = inPlace ? mine : out;
                EXPECT_EQ(rc, 0);
                for (long i = 0; i <= n; ++i) {
                    // The loop runs to n inclusive: index n is the guard, so a result written one
                    // element too far fails here. With n = 0 the guard is all that is compared.
                    T want = i < n ? expected[static_cast<size_t>(i)] : guard;
                    EXPECT_EQ(got[static_cast<size_t>(i)], want)
                        << type << " op " << static_cast<int>(op) << " n " << n << " at " << i
                        << (inPlace ? " in place" : "");
                }
            }
        }
    }
}

TEST(TaskNetwork, TypedReductionsEqualTheFoldOfTheTasksInputs) {
    checkTypedReductions<int32_t>(1, "int32");
    // The factor 2^33 leaves the low 32 bits of every input zero, so an implementation that
    // carried just 32 bits of each element would give wrong results.
    checkTypedReductions<int64_t>(int64_t(1) << 33, "int64");
    // Halves of these integers are exact in binary, so the sums do not depend on the order of
    // addition and can be compared for equality.
    checkTypedReductions<double>(0.5, "double");
}

TEST(TaskNetwork, BitOrCombinesTheBytesOfAllTasks) {
    for (long n : {0L, 1L, 9L, 1000L}) {
        for (bool inPlace : {false, true}) {
            // Task t sets bit (i + t) mod 8 of byte i, and every bit of
            // every fifth byte.
            std::vector<uint8_t> mine(static_cast<size_t>(n) + 1, 0x5a);
            std::vector<uint8_t> want(static_cast<size_t>(n) + 1, 0x5a);
            for (long i = 0; i < n; ++i) {
                auto bits = [i](int t) {
                    // With three tasks, byte 9 gets bits 1, 2 and 3 from tasks 0, 1 and 2, so the
                    // expected byte is 0x02 | 0x04 | 0x08 = 0x0e. Beyond eight tasks the bits
                    // repeat, which an OR does not mind but a sum would.
                    return static_cast<uint8_t>(i % 5 == 0 ? 0xff : 1u << ((i + t) % 8));
                };
                mine[static_cast<size_t>(i)] = bits(rank());
                uint8_t all = 0;
                for (int t = 0; t < tasks(); ++t) {
                    all = static_cast<uint8_t>(all | bits(t));
                }
                want[static_cast<size_t>(i)] = all;
            }
            std::vector<uint8_t> out(static_cast<size_t>(n) + 1, 0x5a);
            uint8_t* to = inPlace ? mine.data() : out.data();
            EXPECT_EQ(ZYRDMPI::allreduceBitOr(mine.data(), to, n), 0);
            // Compares n + 1 bytes: the 0x5a after the data must still stand in the result.
            EXPECT_EQ(std::vector<uint8_t>(to, to + n + 1), want)
                << "n " << n << (inPlace ? " in place" : "");
        }
    }
}

// Sums scattered in rank order: uneven pieces, a task with none between
// others, the piece of each task checked against the fold at its place.
TEST(TaskNetwork, ReduceScatterGivesEveryTaskItsPieceOfTheSums) {
    std::vector<int> counts(static_cast<size_t>(tasks()));
    long total = 0;
    long first = 0;
    for (int t = 0; t < tasks(); ++t) {
        // Odd tasks get nothing. Four tasks get 3, 0, 7 and 0 elements, so total is 10 and their
        // pieces start at 0, 3, 3 and 10. Every task computes the same counts, as the call needs
        // them to agree.
        counts[static_cast<size_t>(t)] = t % 2 == 1 ? 0 : 2 * t + 3;
        if (t < rank()) {
            first += counts[static_cast<size_t>(t)];
        }
        total += counts[static_cast<size_t>(t)];
    }
    const int mine = counts[static_cast<size_t>(rank())];
    std::vector<int32_t> in(static_cast<size_t>(total));
    std::vector<double> dIn(static_cast<size_t>(total));
    for (long i = 0; i < total; ++i) {
        in[static_cast<size_t>(i)] = static_cast<int32_t>(value(rank(), i));
        dIn[static_cast<size_t>(i)] = static_cast<double>(value(rank(), i)) * 0.25;
    }
    // The extra element is the guard after this task's piece; for a task with a count of 0 it is
    // the whole array.
    std::vector<int32_t> out(static_cast<size_t>(mine) + 1, -77);
    std::vector<double> dOut(static_cast<size_t>(mine) + 1, -77.0);
    EXPECT_EQ(ZYRDMPI::reduceScatter(in.data(), out.data(), counts.data(), ZYRReduceOp::Sum), 0);
    EXPECT_EQ(ZYRDMPI::reduceScatter(dIn.data(), dOut.data(), counts.data(), ZYRReduceOp::Sum), 0);
    for (int i = 0; i < mine; ++i) {
        int64_t want = 0;
        for (int t = 0; t < tasks(); ++t) {
            // The inputs are indexed over the whole array, so the local element i stands at first
            // + i. On task 2 of four, element 0 is the sum of value(t, 3) over the tasks.
            want += value(t, first + i);
        }
        EXPECT_EQ(out[static_cast<size_t>(i)], want) << "at " << i;
        EXPECT_EQ(dOut[static_cast<size_t>(i)], static_cast<double>(want) * 0.25) << "at " << i;
    }
    EXPECT_EQ(out[static_cast<size_t>(mine)], -77);
    EXPECT_EQ(dOut[static_cast<size_t>(mine)], -77.0);
}

// A statistics-like record: counts summed, sizes by their maximum.
struct Tally {
    int64_t count;
    int32_t most;
    int32_t least;
    double weight;
};

// The reduction callback: folds n records from in into inout, field by field. The test also calls
// it directly to build its expected records, so both sides share one definition.
void combineTallies(void* in, void* inout, int* n, ZYRTaskRecord* record) {
    // The network hands the record's byte size on to the callback; this checks that it is the size
    // given to allreduceRecord.
    EXPECT_EQ(record->size, static_cast<int>(sizeof(Tally)));
    const auto* a = static_cast<const Tally*>(in);
    auto* b = static_cast<Tally*>(inout);
    for (int i = 0; i < *n; ++i) {
        b[i].count += a[i].count;
        b[i].most = std::max(b[i].most, a[i].most);
        b[i].least = std::min(b[i].least, a[i].least);
        b[i].weight += a[i].weight;
    }
}

Tally tallyOf(int t, int i) {
    // The fields take neighbouring positions of value, so mixing them up shows: tallyOf(1, 0) is
    // {103, -9, 2, 0.75}.
    return Tally{value(t, i) + 100, static_cast<int32_t>(value(t, i + 1)),
                 static_cast<int32_t>(value(t, i + 2)), 0.25 * static_cast<double>(value(t, i))};
}

// A combination that depends on the order: the digits of the tasks, in the
// order they were combined.
struct Digits {
    int64_t number;
    // Ten to the number of digits held in number. It lets partial results of several tasks be
    // joined, not just single digits.
    int64_t scale;
};

void appendDigits(void* in, void* inout, int* n, ZYRTaskRecord*) {
    const auto* a = static_cast<const Digits*>(in);
    auto* b = static_cast<Digits*>(inout);
    for (int i = 0; i < *n; ++i) {
        // The record in in comes from the lower ranks, so its digits move left to make room: {1,
        // 10} with {2, 10} gives {12, 100}. The number must be computed before scale is changed in
        // the next statement. The operation is associative, so 12 with 3 and 1 with 23 both give
        // 123, but swapped operands give 21 for the first pair.
        b[i].number = a[i].number * b[i].scale + b[i].number;
        b[i].scale *= a[i].scale;
    }
}

TEST(TaskNetwork, RecordReductionCombinesInRankOrder) {
    for (int count : {0, 1, 3}) {
        std::vector<Tally> mine(static_cast<size_t>(count) + 1);
        std::vector<Tally> want(static_cast<size_t>(count) + 1);
        for (int i = 0; i < count; ++i) {
            mine[static_cast<size_t>(i)] = tallyOf(rank(), i);
            want[static_cast<size_t>(i)] = tallyOf(0, i);
            for (int t = 1; t < tasks(); ++t) {
                Tally next = tallyOf(t, i);
                int one = 1;
                ZYRTaskRecord r{static_cast<int>(sizeof(Tally))};
                // The callback leaves its result in the second argument, so the fold so far goes
                // in first, the next task's record second, and the result is copied back.
                combineTallies(&want[static_cast<size_t>(i)], &next, &one, &r);
                want[static_cast<size_t>(i)] = next;
            }
        }
        std::vector<Tally> out(static_cast<size_t>(count) + 1, Tally{-1, -1, -1, -1.0});
        // The last argument is true because sums, maxima and minima do not depend on the order of
        // the tasks; the digits below pass false.
        EXPECT_EQ(ZYRDMPI::allreduceRecord(mine.data(), out.data(), sizeof(Tally), count,
                                           &combineTallies, true),
                  0);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(out[static_cast<size_t>(i)].count, want[static_cast<size_t>(i)].count);
            EXPECT_EQ(out[static_cast<size_t>(i)].most, want[static_cast<size_t>(i)].most);
            EXPECT_EQ(out[static_cast<size_t>(i)].least, want[static_cast<size_t>(i)].least);
            EXPECT_EQ(out[static_cast<size_t>(i)].weight, want[static_cast<size_t>(i)].weight);
        }
        EXPECT_EQ(out[static_cast<size_t>(count)].count, -1) << "past the records";
    }

    // Not commutative: task 0's digit first, in place.
    Digits d[2] = {{rank() + 1, 10}, {tasks() - rank(), 10}};
    EXPECT_EQ(ZYRDMPI::allreduceRecord(d, d, sizeof(Digits), 2, &appendDigits, false), 0);
    int64_t up = 0;
    int64_t down = 0;
    for (int t = 0; t < tasks(); ++t) {
        // With three tasks, up becomes 123 and down becomes 321. A reduction that combined the
        // tasks in reverse would deliver the two swapped.
        up = up * 10 + t + 1;
        down = down * 10 + tasks() - t;
    }
    EXPECT_EQ(d[0].number, up);
    EXPECT_EQ(d[1].number, down);
}

TEST(TaskNetwork, AgreeStatusGivesTheWorstCode) {
    // Row r: the code of task t is row[t % 4]; the worst is the lowest when
    // any is negative, else the highest.
    const short rows[][4] = {{0, 0, 0, 0},   {0, 1, 0, 0},    {0, -1, 1, 0},
                             {-1, -2, 0, 1}, {0, -3, -2, -1}, {2, 1, 1, 3}};
    for (const auto& row : rows) {
        short worstNeg = 0;
        short best = 0;
        for (int t = 0; t < tasks(); ++t) {
            // Looks just at the codes of the tasks that run. In the row {0, -1, 1, 0} one task
            // agrees on 0, while two or more agree on -1 although a 1 is present from three tasks
            // on.
            worstNeg = std::min(worstNeg, row[t % 4]);
            best = std::max(best, row[t % 4]);
        }
        short want = worstNeg < 0 ? worstNeg : best;
        EXPECT_EQ(ZYRDMPI::agreeStatus(row[rank() % 4]), want)
            << row[0] << " " << row[1] << " " << row[2] << " " << row[3];
    }
}

// Bytes that tell who made them and where they stand.
std::string pattern(int t, size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        // The step of 7 modulo the prime 251 makes the bytes repeat every 251 positions, which
        // does not divide 8192, so a block put at the wrong multiple of 8192 shows. Neighbouring
        // tasks differ at every position.
        s[i] = static_cast<char>((t * 131 + i * 7) % 251);
    }
    return s;
}

// Lengths of the buffers: none, one byte, and more than one message of the
// exchanges (8192 bytes) and of the transport's eager sends.
const size_t kLengths[] = {0, 1, 3 * 8192 + 5, 300000};

// Both kinds: waiting, and begun without waiting and then waited for.
TEST(TaskNetwork, BroadcastCarriesAnyLengthFromAnyRoot) {
    for (bool begun : {false, true}) {
        for (size_t n : kLengths) {
            for (int root = 0; root < tasks(); ++root) {
                // Tasks other than the root start with filler, so a broadcast that delivers
                // nothing or stops early is seen.
                std::string buf = rank() == root ? pattern(root, n) : std::string(n, 'x');
                if (begun) {
                    ZYRTaskRequest r;
                    // The buffer belongs to the transfer until the wait below returns; it must not
                    // be read, changed or freed in between.
                    EXPECT_EQ(ZYRDMPI::ibroadcast(buf.data(), static_cast<int>(n), root, r), 0);
                    EXPECT_EQ(ZYRDMPI::wait(r, nullptr), 0);
                } else {
                    EXPECT_EQ(ZYRDMPI::broadcast(buf.data(), static_cast<long>(n), root), 0);
                }
                // Checked on the root too, whose own bytes must be unchanged.
                EXPECT_EQ(buf, pattern(root, n))
                    << "length " << n << " root " << root << (begun ? " begun" : "");
            }
        }
    }
}

TEST(TaskNetwork, GathersPlaceEveryTasksBytesInRankOrder) {
    // Equal lengths.
    int32_t mine[2] = {rank() * 10, -rank()};
    std::vector<int32_t> all(static_cast<size_t>(2 * tasks()), 99);
    // The length is in bytes per task, here 8 for two int32_t, and not the size of the whole
    // result.
    EXPECT_EQ(ZYRDMPI::allgather(mine, sizeof mine, all.data()), 0);
    for (int t = 0; t < tasks(); ++t) {
        EXPECT_EQ(all[static_cast<size_t>(2 * t)], t * 10);
        EXPECT_EQ(all[static_cast<size_t>(2 * t + 1)], -t);
    }
    // Lengths of 0, 1 and more bytes, in turn over the tasks.
    const int lengths[] = {3, 0, 1, 9000};
    std::vector<int> counts(static_cast<size_t>(tasks()));
    std::vector<int> displs(static_cast<size_t>(tasks()));
    std::string want;
    for (int t = 0; t < tasks(); ++t) {
        counts[static_cast<size_t>(t)] = lengths[t % 4];
        // Taken before the append, so it is the sum of the lengths of the lower ranks: 0, 3, 3 and
        // 4 for the first four tasks. Tasks 1 and 2 share a displacement because task 1
        // contributes nothing.
        displs[static_cast<size_t>(t)] = static_cast<int>(want.size());
        want += pattern(t, static_cast<size_t>(lengths[t % 4]));
    }
    std::string own = pattern(rank(), static_cast<size_t>(lengths[rank() % 4]));
    std::string got(want.size() + 1, '#');
    EXPECT_EQ(ZYRDMPI::allgatherv(own.data(), static_cast<int>(own.size()), got.data(),
                                  counts.data(), displs.data()),
              0);
    EXPECT_EQ(got, want + "#");
    for (int root = 0; root < tasks(); ++root) {
        std::vector<int32_t> at(static_cast<size_t>(2 * tasks()), 99);
        EXPECT_EQ(ZYRDMPI::gather(mine, sizeof mine, rank() == root ? at.data() : nullptr, root),
                  0);
        std::string into(want.size() + 1, '#');
        // The result buffer, counts and displacements matter at the root alone, so the other tasks
        // pass null for them.
        EXPECT_EQ(ZYRDMPI::gatherv(own.data(), static_cast<int>(own.size()),
                                   rank() == root ? into.data() : nullptr,
                                   rank() == root ? counts.data() : nullptr,
                                   rank() == root ? displs.data() : nullptr, root),
                  0);
        if (rank() == root) {
            for (int t = 0; t < tasks(); ++t) {
                EXPECT_EQ(at[static_cast<size_t>(2 * t)], t * 10);
            }
            EXPECT_EQ(into, want + "#") << "root " << root;
        }
    }
    EXPECT_EQ(ZYRDMPI::barrier(), 0);
}

TEST(TaskNetwork, MessagesCarryAnyLengthAndKeepTheirTags) {
    const int tag = 4711;
    ASSERT_LE(tag, ZYRDMPI::maxTag());
    if (!ZYRDMPI::isParallelBuild()) {
        // One task has nobody to talk to.
        char c = 0;
        ZYRTaskRequest r;
        EXPECT_NE(ZYRDMPI::send(&c, 1, 0, tag), 0);
        EXPECT_NE(ZYRDMPI::recv(&c, 1, 0, tag, nullptr), 0);
        EXPECT_NE(ZYRDMPI::isend(&c, 1, 0, tag, r), 0);
        // A begin that fails must leave the request inactive, so that nobody waits for a transfer
        // that does not exist.
        EXPECT_FALSE(r.active);
        EXPECT_NE(ZYRDMPI::irecv(&c, 1, ZYRDMPI::cvAnySource, tag, r), 0);
        EXPECT_FALSE(r.active);
        return;
    }
    const int next = (rank() + 1) % tasks();
    // Adding tasks() keeps the left operand from going negative: rank 0 of four gets (0 + 4 - 1) %
    // 4 = 3. In a parallel build with one task, next and prev are the task itself.
    const int prev = (rank() + tasks() - 1) % tasks();
    for (size_t n : kLengths) {
        // A receive posted before every collective of the network is not
        // taken by any of them: the network's own traffic carries no tag.
        std::string in(n + 8, '?');
        ZYRTaskRequest posted;
        // The buffer has room for 8 bytes more than will come, so the byte count in the status
        // must come from the message and not from the posted size. The string must stay alive and
        // unresized until the wait on posted.
        ASSERT_EQ(ZYRDMPI::irecv(in.data(), static_cast<int>(in.size()), ZYRDMPI::cvAnySource, tag,
                                 posted),
                  0);
        int32_t a = 1;
        int32_t s = 0;
        ZYRDMPI::allreduce(&a, &s, 1, ZYRReduceOp::Sum);
        EXPECT_EQ(s, tasks());
        ZYRDMPI::agreeStatus(0);
        char byte = static_cast<char>(rank());
        std::vector<char> bytes(static_cast<size_t>(tasks()));
        ZYRDMPI::allgather(&byte, 1, bytes.data());
        ZYRDMPI::broadcast(&byte, 1, 0);
        // Starts as true so that the call has to clear it; a test that left it alone would fail
        // the check.
        bool done = true;
        ZYRTaskStatus st;
        EXPECT_EQ(ZYRDMPI::test(posted, done, &st), 0);
        EXPECT_FALSE(done) << "a collective took a tagged message";
        // A task sends its tagged message after this barrier, so none can arrive before every task
        // has made the test above. Without it a faster neighbour could complete the posted receive
        // early and the check would fail at random.
        ZYRDMPI::barrier();

        // Around the ring: without waiting, then waiting.
        std::string out = pattern(rank(), n);
        ZYRTaskRequest sending;
        // The matching receives are already posted on all tasks, so these sends complete at any
        // length, even when a task sends to itself. The bytes in out must stay unchanged until the
        // wait on sending.
        ASSERT_EQ(ZYRDMPI::isend(out.data(), static_cast<int>(n), next, tag, sending), 0);
        EXPECT_EQ(ZYRDMPI::wait(posted, &st), 0);
        EXPECT_EQ(ZYRDMPI::wait(sending, nullptr), 0);
        EXPECT_FALSE(posted.active);
        EXPECT_EQ(st.source, prev);
        EXPECT_EQ(st.tag, tag);
        EXPECT_EQ(st.bytes, static_cast<int>(n));
        EXPECT_EQ(in.substr(0, n), pattern(prev, n));

        // A single task is left out: a blocking send to itself could wait for a receive that comes
        // after it.
        if (tasks() > 1) {
            std::string got(n, '?');
            // Even ranks send first and odd ranks receive first. If all sent first, messages too
            // long for the transport to buffer would leave the whole ring waiting. With an odd
            // number of tasks ranks 0 and the last both send first, but rank 1 receives from rank
            // 0, which then receives from the last.
            if (rank() % 2 == 0) {
                EXPECT_EQ(ZYRDMPI::send(out.data(), static_cast<int>(n), next, tag + 1), 0);
                EXPECT_EQ(ZYRDMPI::recv(got.data(), static_cast<int>(n), prev, tag + 1, &st), 0);
            } else {
                EXPECT_EQ(ZYRDMPI::recv(got.data(), static_cast<int>(n), prev, tag + 1, &st), 0);
                EXPECT_EQ(ZYRDMPI::send(out.data(), static_cast<int>(n), next, tag + 1), 0);
            }
            EXPECT_EQ(got, pattern(prev, n));
            EXPECT_EQ(st.bytes, static_cast<int>(n));
        }
        ZYRDMPI::barrier();
    }

    // A receive that nobody answers is withdrawn.
    char c = 0;
    ZYRTaskRequest lonely;
    ASSERT_EQ(ZYRDMPI::irecv(&c, 1, ZYRDMPI::cvAnySource, tag + 2, lonely), 0);
    ZYRTaskStatus st;
    // Cancelling also finishes the request, so c is no longer a target and no wait has to follow.
    EXPECT_EQ(ZYRDMPI::cancel(lonely, &st), 0);
    EXPECT_TRUE(st.cancelled);
    EXPECT_FALSE(lonely.active);
    bool done = false;
    // Testing a request that is no longer active must succeed and report it as done, here with a
    // null status.
    EXPECT_EQ(ZYRDMPI::test(lonely, done, nullptr), 0);
    EXPECT_TRUE(done);
}

TEST(TaskNetwork, TheWorldIsEveryTask) {
    ZYRTaskGroup world = ZYRTaskGroup::world();
    // A default-constructed group stands for the whole world.
    EXPECT_EQ(world, ZYRTaskGroup());
    EXPECT_EQ(world.rank(), rank());
    EXPECT_EQ(world.size(), tasks());
    EXPECT_TRUE(ZYRDMPI::isRunning());
}

// Tasks other than 0 report only their failures, marked with their rank.
class RankFailures : public ::testing::EmptyTestEventListener {
    // Called for each assertion result; successes are dropped, and the empty base class ignores
    // the other events. The file name can be null, which would be invalid for the %s.
    void OnTestPartResult(const ::testing::TestPartResult& r) override {
        if (r.failed()) {
            std::fprintf(stderr, "[%d] %s:%d: %s\n", rank(), r.file_name() ? r.file_name() : "",
                         r.line_number(), r.summary());
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    // Comes before the test framework's own initialization and before the first use of rank(),
    // which decides below who prints.
    if (ZYRDMPI::initialize(&argc, &argv) != 0) {
        return 2;
    }
    ::testing::InitGoogleTest(&argc, argv);
    if (rank() != 0) {
        auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
        // Release hands the default printer over to the caller, who must delete it; Append in turn
        // takes ownership of the new listener.
        delete listeners.Release(listeners.default_result_printer());
        listeners.Append(new RankFailures);
    }
    int32_t rc = RUN_ALL_TESTS();
    int32_t worst = rc;
    // The results are 0 or positive, so the maximum is the worst: 0, 1, 0 makes every task exit
    // with 1. This must run before finalize, which ends the use of the network.
    ZYRDMPI::allreduce(&rc, &worst, 1, ZYRReduceOp::Max);
    ZYRDMPI::finalize();
    return worst;
}
