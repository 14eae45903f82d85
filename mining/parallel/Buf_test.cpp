// Message buffers of a single task: capacity and header, filling, growth,
// reading within the size, the list of completed buffers, and the gathering
// and exchanges that a run of one task reduces to.
#include "mining/parallel/Buf.h"
#include "mining/parallel/BufIter.h"
#include "mining/parallel/BufList.h"
#include "mining/parallel/Exchange.h"
#include "mining/parallel/ParAlg.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Checks the message buffer, its iterator, its list and the exchange within one process, so no
// message ever travels. The buffer tests go from filling and growing to reading back; the transfer
// tests pin down the refusals of a single task. The exchange tests depend on the shared tag
// counter in ParAlg and on a group of one task, where closing the own side is enough to finish.
TEST(Buf, CapacityHeaderAndFilling) {
    Buf b(8192, 4);
    EXPECT_EQ(b.bufsize, 8192);
    EXPECT_EQ(b.start, 4);
    EXPECT_EQ(b.size, 4);
    std::vector<char> bytes(8188, 'r');
    EXPECT_EQ(b.append(bytes.data(), 8188), 8188);
    char one = 'x';
    EXPECT_EQ(b.append(&one, 1), 0);
    EXPECT_EQ(b.size, 8192);
    EXPECT_EQ(b.alloc(1), nullptr);

    // A header of 32 bytes cannot lie in 16, so the buffer starts without one.
    Buf odd(16, 32);
    EXPECT_EQ(odd.bufsize, 16);
    EXPECT_EQ(odd.start, 0);
    EXPECT_EQ(odd.size, 0);

    Buf none;
    EXPECT_EQ(none.bufsize, 0);
    EXPECT_EQ(none.src, -1);
    EXPECT_EQ(none.type, -1);
    // Having no room gives 0; the value -1 is kept for bad arguments and busy buffers.
    EXPECT_EQ(none.append(&one, 1), 0);

    Buf c(32, 4);
    // Reserving nothing yields the address right after the header, and the next reservation starts
    // at the same place.
    char* at = c.alloc(0);
    EXPECT_EQ(at, c.data + 4);
    EXPECT_EQ(c.size, 4);
    char* rec = c.alloc(6);
    ASSERT_EQ(rec, c.data + 4);
    std::memcpy(rec, "abcdef", 6);
    EXPECT_EQ(c.size, 10);
    EXPECT_EQ(c.append(nullptr, 3), -1);
    EXPECT_EQ(c.append(&one, -1), -1);
    c.clear(4);
    EXPECT_EQ(c.size, 4);
    EXPECT_EQ(c.start, 4);
}

TEST(Buf, HeaderLockAndEnlarge) {
    Buf b(8192, 4);
    int header = 7;
    EXPECT_EQ(b.writeLock(&header), 4);
    std::vector<char> bytes(96, 'q');
    b.append(bytes.data(), 96);
    // The 4 header bytes and 96 record bytes must survive the move to the doubled area, 2 * 8192 =
    // 16384; the later 16 are added to that.
    EXPECT_EQ(b.enlarge(-1), 16384);
    EXPECT_EQ(b.bufsize, 16384);
    EXPECT_EQ(b.size, 100);
    int back = 0;
    EXPECT_EQ(b.readLock(&back), 4);
    EXPECT_EQ(back, 7);
    EXPECT_EQ(std::string(b.data + 4, 96), std::string(96, 'q'));
    EXPECT_EQ(b.enlarge(0), -1);
    EXPECT_EQ(b.enlarge(16), 16400);

    Buf bare(8, 0);
    // Without a header there is nothing to copy, so a null pointer is accepted.
    EXPECT_EQ(bare.writeLock(nullptr), 0);
}

TEST(Buf, IteratorReadsWithinTheSize) {
    Buf header(16, 4);
    BufIter at(header);
    // Position and size are both 4 here; at the end of the bytes even an empty read gives null.
    EXPECT_EQ(at(0), nullptr);
    EXPECT_EQ(at(1), nullptr);
    BufIter empty;
    EXPECT_EQ(empty(1), nullptr);

    Buf b(16, 4);
    b.append("abcdef", 6);
    BufIter it(b);
    EXPECT_EQ(it(-1), nullptr);
    char* p = it(4);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p, 4), "abcd");
    // Only 2 of the 6 bytes are left. The refused read must not move the position, which stays at
    // 4 + 4 = 8.
    EXPECT_EQ(it(3), nullptr);
    EXPECT_EQ(it.pos, 8);
    p = it(2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p, 2), "ef");
    EXPECT_EQ(it(0), nullptr);
}

TEST(Buf, SingleTaskTransfersAndLists) {
    // Nobody to send to in a run of one task; collect keeps the own bytes.
    Buf b(16, 0);
    b.append("abc", 3);
    EXPECT_EQ(b.send(0, 5, -1), 0);
    EXPECT_EQ(b.recv(0, 5), 0);
    EXPECT_EQ(b.state, Buf::Idle);
    EXPECT_EQ(b.collect(), 1);
    EXPECT_EQ(b.size, 3);
    // The capacity shrinks from 16 to the 3 gathered bytes.
    EXPECT_EQ(b.bufsize, 3);
    EXPECT_EQ(std::string(b.data, 3), "abc");

    BufList list;
    BufList ready;
    EXPECT_EQ(list.getReady(ready), 0);
    for (int i = 1; i <= 3; ++i) {
        auto* e = new Buf(8, 0);
        e->id = i;
        list.append(*e);
    }
    EXPECT_EQ(list.getReady(ready), 3);
    EXPECT_EQ(list.num(), 0);
    std::vector<int> order;
    // getFirst takes the buffer off the list, so the loop has to delete it.
    while (Buf* e = ready.getFirst()) {
        order.push_back(e->id);
        delete e;
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(Exchange, SingleTaskIsFinishedOnClose) {
    int tag = ParAlg::_msgtype;
    // A limit below 1 is replaced by the default of 4.
    Exchange ex(0);
    EXPECT_EQ(ex.type, tag);
    EXPECT_EQ(ParAlg::_msgtype, tag + 1);
    EXPECT_EQ(ex.maxOut, 4);
    EXPECT_EQ(ex.procs, 1);
    EXPECT_EQ(ex.inc.num(), 0);
    EXPECT_EQ(ex.outBuf[0], nullptr);
    char rec[8] = "record";
    // Writing to all destinations skips the own rank, which leaves none here; the result is 0, not
    // an error.
    EXPECT_EQ(ex.write(rec, 7, -1), 0);
    EXPECT_EQ(ex.write(rec, 7, 0), 0);
    EXPECT_EQ(ex.write(rec, 7, 1), -1);
    EXPECT_EQ(ex.write(nullptr, 7, 0), -1);
    EXPECT_EQ(ex.write(rec, 0, 0), -1);
    EXPECT_EQ(ex._alloc(0, 4), nullptr);
    EXPECT_FALSE(ex.finished());
    ex.close();
    EXPECT_EQ(ex.done, 1);
    EXPECT_TRUE(ex.finished());
    EXPECT_EQ(ex.getReady(), nullptr);
    EXPECT_EQ(ex.npending(), 0);
    // A second close must not count the own side again, or done would pass procs.
    ex.close();
    EXPECT_EQ(ex.done, 1);
}

TEST(Exchange, RunningOutOfTagsEndsTheRun) {
    // The statement runs in a child process, so the exhausted tag counter does not reach the other
    // tests. Exit code 254 is -2 in the low eight bits; a constructor that returned would exit
    // with 0 and fail the test.
    EXPECT_EXIT(
        {
            ParAlg::_msgtype = ParAlg::_highmsgtype;
            Exchange ex(1);
            std::exit(0);
        },
        ::testing::ExitedWithCode(254), "\\[0\\] ERROR: Ran out of message ids.  Cannot continue.");
}

TEST(Exchange, DestroyedBeforeCloseSaysSo) {
    ::testing::internal::CaptureStderr();
    { Exchange ex(1); }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[0] Exchange being destroyed before it was closed!\n");
    ::testing::internal::CaptureStderr();
    {
        // Closing brings done to 1, equal to procs, so the destructor stays silent.
        Exchange ex(1);
        ex.close();
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}
