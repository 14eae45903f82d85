// The parallel runtime under MPI with any number of tasks: the turn token,
// gathering, the buffer list, and the record exchange with its flow control
// and closing counts. Every task runs every test; a test's collective steps
// are reached by all tasks whatever its checks find, and the program's exit
// status is the worst over the tasks.
#include "mining/parallel/Buf.h"
#include "mining/parallel/BufIter.h"
#include "mining/parallel/BufList.h"
#include "mining/parallel/Exchange.h"
#include "mining/parallel/ParAlg.h"
#include "tests/support/par_test_main.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks the parallel runtime by reading its counters, token and buffer fields directly after each
// call, as well as the data that arrives. The exchange tests follow one path: write or _alloc
// fills buffers, close ends the writing, and getReady is polled until finished, each buffer going
// back through recyc. Where a send must stay in flight or messages must arrive in a chosen order,
// task 0 runs a real Exchange and the other tasks imitate its peers with sendRaw and recvHeader.
// ParAlg's statics are shared by all tests, so a test that changes the message length restores it.
int rank() {
    return ParAlg::_myrank;
}
int tasks() {
    return ParAlg::_gsize;
}

// Collective: a task that skips a call leaves the others waiting, so both branches of a test have
// to lead to it.
void barrier() {
    ZYRDMPI::barrier(ParAlg::_group);
}

// Keeps a changed message size for one test.
struct MsgLen {
    // The destructor restores the length even when a failed ASSERT leaves the test early. Declared
    // before the Exchange, the guard is destroyed after it, so the length holds for the exchange's
    // whole life.
    explicit MsgLen(int n) : saved(ParAlg::_msgLen) { ParAlg::_msgLen = n; }
    ~MsgLen() { ParAlg::_msgLen = saved; }
    int saved;
};

// One record of the all-to-all exchange: sender, destination (-1 for every
// other task), sequence number, and a tail whose length varies.
std::string makeRecord(int src, int dest, int seq) {
    // For src 0, dest 2, seq 19 the text is "0:2:19:**", since 19 % 17 is 2. The terminator counts
    // in size(), so callers write 10 bytes and strip it again before comparing.
    std::ostringstream s;
    s << src << ":" << dest << ":" << seq << ":" << std::string(static_cast<size_t>(seq % 17), '*');
    std::string r = s.str();
    r.push_back('\0');
    return r;
}

// Reads the terminated records of a buffer handed out by the exchange into
// got, by sender, and gives the buffer back.
void take(Exchange& ex, Buf* b, std::map<int, std::vector<std::string>>& got) {
    EXPECT_NE(b->src, rank());
    EXPECT_EQ(b->type, ex.type);
    EXPECT_EQ(b->start, 4);
    BufIter it(*b);
    // it(1) consumes the first byte of a record and yields its address; skipping rec.size() more
    // bytes covers the remaining characters and the terminator. For "ab" that is 1 byte, then 2.
    while (char* p = it(1)) {
        std::string rec(p);
        it(static_cast<int>(rec.size()));
        got[b->src].push_back(rec);
    }
    // The records were copied into got, so the buffer can be reused from here on.
    ex.recyc.append(*b);
}

// Drains a closed exchange.
void drain(Exchange& ex, std::map<int, std::vector<std::string>>& got) {
    while (!ex.finished()) {
        // Null means only that nothing is ready yet; the loop ends on finished() alone.
        if (Buf* b = ex.getReady()) {
            take(ex, b, got);
        }
    }
}

// A message sent straight to the exchange of another task: a header and
// one terminated text.
void sendRaw(int dest, int tag, int header, const std::string& text) {
    // The 4 reserved bytes take the header, which leaves 60 for the text and its terminator. An
    // empty text sends the header alone.
    Buf b(64, 4);
    b.writeLock(&header);
    if (!text.empty()) {
        b.append(text.c_str(), static_cast<int>(text.size()) + 1);
    }
    // A failed ASSERT leaves only this function; the calling test carries on.
    ASSERT_EQ(b.send(dest, tag, -1), 1);
    // b is local, so its memory has to outlive the send: leaving before completion would pull it
    // from under MPI.
    while (!b.complete()) {
    }
}

// Receives one message of the tag from the task and returns its header.
int recvHeader(int from, int tag, int capacity) {
    // With start 0 the whole message, header included, lands at data. The capacity must cover the
    // largest message expected, so callers pass the full message length.
    Buf b(capacity, 0);
    EXPECT_EQ(b.recv(from, tag), 1);
    while (!b.complete()) {
    }
    // Stays -1 when fewer than 4 bytes arrive, a value none of the callers expects.
    int header = -1;
    if (b.size >= 4) {
        std::memcpy(&header, b.data, 4);
    }
    return header;
}

} // namespace

TEST(TurnToken, PassesInRankOrder) {
    const std::string file = "turn_order." + std::to_string(tasks()) + ".txt";
    if (rank() == 0) {
        std::ofstream(file, std::ios::trunc).close();
    }
    // Keeps any task from appending before task 0 has emptied the file.
    barrier();
    ParAlg::setTurn(0);
    EXPECT_EQ(ParAlg::_token, rank() == 0 ? 1 : 0);
    ParAlg::waitTurn();
    EXPECT_EQ(ParAlg::_token, 1);
    // A second wait while holding the token has to return at once; if it waited for another pass,
    // the test would hang here.
    ParAlg::waitTurn();
    { std::ofstream(file, std::ios::app) << rank() << "\n"; }
    // The inner block has already closed the stream, so this task's line is written out before the
    // next task may append.
    ParAlg::endTurn();
    EXPECT_EQ(ParAlg::_token, 0);
    // Task 0 reads the file only after every task has appended its line.
    barrier();
    if (rank() == 0) {
        std::ifstream in(file);
        std::string expected;
        for (int r = 0; r < tasks(); ++r) {
            expected += std::to_string(r) + "\n";
        }
        std::ostringstream seen;
        seen << in.rdbuf();
        EXPECT_EQ(seen.str(), expected);
        std::remove(file.c_str());
    }
    ParAlg::setTurn(0);
}

TEST(Buf, CapacityGrowthAndReadingInTheMpiBuild) {
    Buf b(8192, 4);
    std::vector<char> bytes(8188, 'r');
    // 8192 bytes less the start of 4 leave 8188. One byte more is refused with 0 and not stored.
    EXPECT_EQ(b.append(bytes.data(), 8188), 8188);
    EXPECT_EQ(b.append("x", 1), 0);
    // A start beyond the capacity, 32 against 16, is expected to fall back to 0.
    Buf odd(16, 32);
    EXPECT_EQ(odd.bufsize, 16);
    EXPECT_EQ(odd.start, 0);
    EXPECT_EQ(odd.size, 0);
    Buf grow(8192, 0);
    grow.append(bytes.data(), 100);
    // An argument of -1 doubles the capacity here, and the 100 bytes already stored must survive
    // the move.
    EXPECT_EQ(grow.enlarge(-1), 16384);
    EXPECT_EQ(grow.size, 100);
    EXPECT_EQ(std::string(grow.data, 100), std::string(100, 'r'));
    Buf header(16, 4);
    BufIter it(header);
    // A buffer holding nothing past its 4-byte start gives no record, not even an empty one.
    EXPECT_EQ(it(1), nullptr);
}

TEST(Buf, CollectConcatenatesInRankOrder) {
    // Sizes 3, 0, 5, then k bytes on task k.
    const int sizes[] = {3, 0, 5};
    auto sizeOf = [&](int r) { return r < 3 ? sizes[r] : r; };
    Buf b(16, 0);
    for (int i = 0; i < sizeOf(rank()); ++i) {
        // Letters start 8 apart per task, so a misplaced block shows up: task 0 adds "ABC", task 2
        // adds "QRSTU".
        char c = static_cast<char>('A' + rank() * 8 + i);
        b.append(&c, 1);
    }
    std::string expected;
    for (int r = 0; r < tasks(); ++r) {
        for (int i = 0; i < sizeOf(r); ++i) {
            expected.push_back(static_cast<char>('A' + r * 8 + i));
        }
    }
    // Every task must call this, including one with nothing to add, and each ends up with the full
    // concatenation. Three tasks all hold "ABCQRSTU", 8 bytes.
    EXPECT_EQ(b.collect(), 1);
    EXPECT_EQ(b.size, static_cast<int>(expected.size()));
    EXPECT_EQ(b.bufsize, b.size);
    EXPECT_EQ(std::string(b.data, static_cast<size_t>(b.size)), expected);
    if (tasks() == 3) {
        EXPECT_EQ(b.size, 8);
    }
}

TEST(BufList, GetReadyKeepsAReceivingBuffer) {
    // Nobody sends with this tag: the second buffer stays receiving.
    const int unusedTag = 32000;
    BufList list;
    for (int i = 1; i <= 3; ++i) {
        auto* b = new Buf(16, 0);
        b->id = i;
        list.append(*b);
    }
    auto* receiving = static_cast<Buf*>(list.next->next);
    ASSERT_EQ(receiving->recv(ParAlg::_anyTask, unusedTag), 1);
    EXPECT_EQ(receiving->state, Buf::Receiving);
    // While a receive is posted, each operation that would touch the buffer is refused, with its
    // own failure value: 0, -1 or null.
    EXPECT_EQ(receiving->send(0, 1, -1), 0);
    EXPECT_EQ(receiving->append("x", 1), -1);
    EXPECT_EQ(receiving->alloc(1), nullptr);
    EXPECT_EQ(receiving->enlarge(-1), -1);
    EXPECT_EQ(receiving->collect(), 0);

    BufList ready;
    // Buffers 1 and 3 move over in their order; only the receiving one stays behind.
    EXPECT_EQ(list.getReady(ready), 2);
    EXPECT_EQ(list.num(), 1);
    EXPECT_EQ(list.first(), receiving);
    ASSERT_EQ(ready.num(), 2);
    EXPECT_EQ(ready.first()->id, 1);
    EXPECT_EQ(static_cast<Buf*>(ready.first()->next)->id, 3);
    // No message will ever complete this receive, so it has to be withdrawn before the buffer's
    // memory goes.
    EXPECT_EQ(receiving->cancel(), 1);
    EXPECT_EQ(receiving->state, Buf::Idle);
}

TEST(Buf, SendAndReceiveBetweenTwoTasks) {
    const int tag = 32001;
    // Returning early is harmless to the others here, because no step of this test is collective.
    if (tasks() < 2 || rank() > 1) {
        return;
    }
    if (rank() == 0) {
        Buf b(32, 4);
        int header = 0;
        b.writeLock(&header);
        b.append("hello", 6);
        ASSERT_EQ(b.send(1, tag, -1), 1);
        EXPECT_EQ(b.state, Buf::Sending);
        EXPECT_EQ(b.src, 0);
        EXPECT_EQ(b.type, tag);
        EXPECT_EQ(b.writeLock(&header), -1);
        while (!b.complete()) {
        }
        EXPECT_EQ(b.state, Buf::Idle);
    } else {
        Buf b(32, 4);
        ASSERT_EQ(b.recv(0, tag), 1);
        // The sender is filled in on completion, even though recv named task 0. The start of 4 is
        // dropped at once, since the header arrives as part of the data.
        EXPECT_EQ(b.src, -1);
        EXPECT_EQ(b.start, 0);
        while (!b.complete()) {
        }
        EXPECT_EQ(b.src, 0);
        EXPECT_EQ(b.type, tag);
        // 4 header bytes plus "hello" with its terminator.
        EXPECT_EQ(b.size, 10);
        EXPECT_EQ(std::string(b.data + 4), "hello");
    }
}

TEST(Exchange, AllToAllDeliversEveryRecordOnce) {
    // Small messages, so that every stream spans many buffers and the
    // queues of maxOut 1 fill.
    MsgLen len(64);
    const int perDest = 200;
    const int broadcast = 50;
    Exchange ex(1);
    std::map<int, std::vector<std::string>> got;
    EXPECT_EQ(ex.procs, tasks());
    EXPECT_EQ(ex.inc.num(), tasks() - 1);
    EXPECT_EQ(ex.outBuf[static_cast<size_t>(rank())], nullptr);
    for (int seq = 0; seq < perDest; ++seq) {
        for (int d = 0; d < tasks(); ++d) {
            std::string rec = makeRecord(rank(), d, seq);
            int n = static_cast<int>(rec.size());
            // Even numbers go through write and odd ones through _alloc, so both ways of filling
            // alternate within one stream and must keep a common order. A record addressed to the
            // task itself is refused by both, with 0 or null.
            if (seq % 2 == 0) {
                EXPECT_EQ(ex.write(rec.data(), n, d), d == rank() ? 0 : n);
            } else if (d != rank()) {
                char* p = ex._alloc(d, n);
                ASSERT_NE(p, nullptr);
                std::memcpy(p, rec.data(), static_cast<size_t>(n));
            } else {
                EXPECT_EQ(ex._alloc(d, n), nullptr);
            }
        }
        if (seq < broadcast) {
            std::string rec = makeRecord(rank(), -1, seq);
            int n = static_cast<int>(rec.size());
            EXPECT_EQ(ex.write(rec.data(), n, -1), tasks() > 1 ? n : 0);
        }
        for (int d = 0; d < tasks(); ++d) {
            EXPECT_LE(ex.nout[static_cast<size_t>(d)], 1);
        }
        // Taking at most one buffer per round lets incoming messages interleave with the writing.
        if (Buf* b = ex.getReady()) {
            take(ex, b, got);
        }
    }
    ex.close();
    EXPECT_EQ(ex.write("x", 2, -1), 0);
    EXPECT_EQ(ex._alloc(0, 2), nullptr);
    drain(ex, got);
    // The count includes the task itself, which is why it reaches tasks() and not tasks() - 1.
    EXPECT_EQ(ex.done, tasks());
    for (int s = 0; s < tasks(); ++s) {
        if (s == rank()) {
            EXPECT_EQ(got.count(s), 0u);
            continue;
        }
        // Order matters: for the first 50 numbers the direct record is followed by the broadcast
        // one, giving 250 records from each sender.
        std::vector<std::string> expected;
        for (int seq = 0; seq < perDest; ++seq) {
            expected.push_back(makeRecord(s, rank(), seq));
            expected.back().pop_back();
            if (seq < broadcast) {
                expected.push_back(makeRecord(s, -1, seq));
                expected.back().pop_back();
            }
        }
        EXPECT_EQ(got[s], expected) << "from task " << s;
    }
    // finished() does not show that this task's own sends have completed, so they are polled
    // separately before the delay count is checked.
    while (ex.npending() != 0) {
    }
    EXPECT_EQ(ex.delay, 0);
}

TEST(Exchange, LargeMessagesFromEveryTaskAtOnce) {
    // Messages too large to be buffered by the library: a send completes
    // only while its receiver is in the library, and every task writes
    // before it reads.
    MsgLen len(1 << 20);
    const int records = 20;
    const int recLen = 200000;
    Exchange ex(1);
    std::map<int, std::vector<std::string>> got;
    for (int seq = 0; seq < records; ++seq) {
        std::string rec = makeRecord(rank(), -1, seq);
        // Pads the record to exactly 200000 bytes with the terminator last. At most five such
        // records fit beside the header in 1048576 bytes, so 20 of them need several messages per
        // destination.
        rec.pop_back();
        rec.resize(static_cast<size_t>(recLen), '#');
        rec.back() = '\0';
        EXPECT_EQ(ex.write(rec.data(), recLen, -1), tasks() > 1 ? recLen : 0);
    }
    ex.close();
    drain(ex, got);
    for (int s = 0; s < tasks(); ++s) {
        if (s == rank()) {
            continue;
        }
        const std::vector<std::string>& from = got[s];
        // An ASSERT, because the loop below indexes from up to records - 1.
        ASSERT_EQ(static_cast<int>(from.size()), records) << "from task " << s;
        for (int seq = 0; seq < records; ++seq) {
            std::string expected = makeRecord(s, -1, seq);
            expected.pop_back();
            expected.resize(static_cast<size_t>(recLen) - 1, '#');
            EXPECT_EQ(from[static_cast<size_t>(seq)], expected);
        }
    }
}

TEST(Exchange, RecordOfAFullMessageAndOneByteMore) {
    MsgLen len(64);
    Exchange ex(4);
    std::string big(60, 'B');
    // Tasks form a ring, each writing to the next; a single task gets itself.
    int other = (rank() + 1) % tasks();
    if (tasks() > 1) {
        EXPECT_EQ(ex.write(big.data(), 60, other), 60);
        // 4 + 60 bytes fill the buffer exactly, yet it is sent only when the second record needs
        // room.
        EXPECT_EQ(ex.outBuf[static_cast<size_t>(other)]->size, 64);
        EXPECT_EQ(ex.write(big.data(), 60, other), 60);
        EXPECT_EQ(ex.nsent[static_cast<size_t>(other)], 1);
    }
    std::string over(61, 'O');
    // A record that could never fit gives -1, even on a single task where the destination is the
    // task itself.
    EXPECT_EQ(ex.write(over.data(), 61, other), -1);
    EXPECT_EQ(ex._alloc(other, 61), nullptr);
    ex.close();
    std::map<int, std::vector<std::string>> got;
    while (!ex.finished()) {
        if (Buf* b = ex.getReady()) {
            // The second record leaves with the closing message, so both buffers handed out are
            // full ones.
            EXPECT_EQ(b->size, 64);
            got[b->src].push_back(std::string(b->data + 4, static_cast<size_t>(b->size - 4)));
            ex.recyc.append(*b);
        }
    }
    if (tasks() > 1) {
        int from = (rank() + tasks() - 1) % tasks();
        EXPECT_EQ(got[from], (std::vector<std::string>{big, big}));
        EXPECT_EQ(got.size(), 1u);
    }
}

TEST(Exchange, NodeWritingNothingStillCloses) {
    Exchange ex(0);
    ex.close();
    int handedOut = 0;
    while (!ex.finished()) {
        if (Buf* b = ex.getReady()) {
            ++handedOut;
            ex.recyc.append(*b);
        }
    }
    // A closing message without records is counted but never handed out, though one went to each
    // other task.
    EXPECT_EQ(handedOut, 0);
    EXPECT_EQ(ex.done, tasks());
    for (int d = 0; d < tasks(); ++d) {
        EXPECT_EQ(ex.nsent[static_cast<size_t>(d)], d == rank() ? 0 : 1);
    }
}

TEST(Exchange, FullBufferWaitsWhileASendIsInFlight) {
    // Task 0 runs a real exchange with maxOut 1; every other task plays its
    // peer by hand. Messages this large are only delivered once task 1
    // posts its receive, so the first send to task 1 stays in flight.
    if (tasks() < 2) {
        return;
    }
    MsgLen len(4 << 20);
    // Read before the Exchange is constructed; the peers step _msgtype by hand below to stay level
    // with task 0.
    const int tag = ParAlg::_msgtype;
    const int payload = ParAlg::_msgLen - 4;
    std::vector<char> rec(static_cast<size_t>(payload), 'F');
    const int go = 32002;
    if (rank() == 0) {
        Exchange ex(1);
        EXPECT_EQ(ex.write(rec.data(), payload, 1), payload);
        EXPECT_EQ(ex.write(rec.data(), payload, 1), payload);
        EXPECT_EQ(ex.nout[1], 1);
        EXPECT_EQ(ex.delay, 0);
        // The second record's buffer is now full while the first is still in flight, so it is
        // queued in delayed[1] and the third record starts a new buffer. Pending is 2: one in
        // flight, one queued.
        EXPECT_EQ(ex.write(rec.data(), payload, 1), payload);
        EXPECT_EQ(ex.nout[1], 1);
        EXPECT_EQ(ex.delay, 1);
        EXPECT_EQ(ex.delayed[1].num(), 1);
        EXPECT_EQ(ex.npending(), 2);
        char token = 1;
        // Releases task 1 to post its receives only after the counts above have been checked.
        ZYRDMPI::send(&token, 1, 1, go, ParAlg::_group);
        // Polling npending moves the queue on: the delayed buffer goes out once the first send
        // completes, never beside it.
        while (ex.npending() != 0) {
            EXPECT_LE(ex.nout[1], 1);
        }
        EXPECT_EQ(ex.nout[1], 0);
        EXPECT_EQ(ex.delay, 0);
        ex.close();
        std::map<int, std::vector<std::string>> got;
        drain(ex, got);
        EXPECT_TRUE(got.empty());
    } else {
        ++ParAlg::_msgtype;
        if (rank() == 1) {
            char token = 0;
            ZYRDMPI::recv(&token, 1, 0, go, nullptr, ParAlg::_group);
            EXPECT_EQ(recvHeader(0, tag, ParAlg::_msgLen), 0);
            EXPECT_EQ(recvHeader(0, tag, ParAlg::_msgLen), 0);
            // The closing header is the number of messages sent to this task, itself included: two
            // ordinary ones plus the closing one. Other peers got only the closing message, hence
            // 1.
            EXPECT_EQ(recvHeader(0, tag, ParAlg::_msgLen), 3);
        } else {
            EXPECT_EQ(recvHeader(0, tag, ParAlg::_msgLen), 1);
        }
        // Task 0's exchange cannot finish without a closing message from each peer.
        sendRaw(0, tag, 1, "");
    }
    barrier();
}

TEST(Exchange, ClosingMessageThatOvertakesTheOthers) {
    // Every task but 0 sends its closing message (header 3) before its two
    // ordinary ones: task 0 counts a sender done only once all three are in.
    if (tasks() < 2) {
        return;
    }
    const int tag = ParAlg::_msgtype;
    if (rank() == 0) {
        Exchange ex(4);
        ex.close();
        std::map<int, std::string> seen;
        int complete = 0;
        while (!ex.finished()) {
            Buf* b = ex.getReady();
            if (b == nullptr) {
                continue;
            }
            std::string& s = seen[b->src];
            s += std::string(b->data + 4);
            if (s.size() == 3) {
                ++complete;
            }
            // Starts at 1 for task 0 itself. After "A" and "AB" a sender is still open; only its
            // third message raises the count.
            EXPECT_EQ(ex.done, 1 + complete) << "after " << s << " from " << b->src;
            ex.recyc.append(*b);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), tasks() - 1);
        for (const auto& [src, s] : seen) {
            // MPI keeps the order of messages with one tag between two tasks, so the texts join as
            // they were sent.
            EXPECT_EQ(s, "ABC") << "from " << src;
        }
    } else {
        ++ParAlg::_msgtype;
        sendRaw(0, tag, 3, "A");
        sendRaw(0, tag, 0, "B");
        sendRaw(0, tag, 0, "C");
        EXPECT_EQ(recvHeader(0, tag, ParAlg::_msgLen), 1);
    }
    barrier();
}

TEST(ParAlg, ParseCommandKeepsOtherArguments) {
    int saved = ParAlg::_msgLen;
    char a0[] = "prog", a1[] = "-paraMsgLen", a2[] = "16384", a3[] = "-x";
    char* argv[] = {a0, a1, a2, a3, nullptr};
    int argc = 4;
    ParAlg::_parseCommand(argc, argv);
    // The option and its value are both removed, and "-x" moves up to index 1.
    EXPECT_EQ(argc, 2);
    EXPECT_STREQ(argv[1], "-x");
    EXPECT_EQ(ParAlg::_msgLen, 16384);
    ParAlg::_msgLen = saved;
}

int main(int argc, char** argv) {
    // Comes before InitGoogleTest because the tests use ParAlg's group and rank.
    if (ParAlg::init(argc, argv) == nullptr) {
        return 2;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return zyr::test::runOnAllTasks();
}
