// Record buffers: slot layout and round trips, the FIFO discipline and its
// cursor, pages spilled to files under a memory limit, growth, and failures
// of the spill files.
#include "kernel/filters/ZYRRecordBuffer.h"

#include "kernel/filters/ZYRRecBufCursor.h"
#include "kernel/filters/ZYRRecordBufferFIFO.h"
#include "tests/kernel/fields_messages.h"
#include "tests/kernel/filters_test_input.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A numeric and a categorical field, as the fields of a buffered record.
struct Record {
    // Declared before fields, which is initialised from it. The two columns give a record of 8 + 4
    // = 12 bytes, the figure the page counts below rest on.
    ZYRTestInput input{{"N:x", "C:c"}};
    std::unique_ptr<ZYRArray<ZYRField*>> fields{input.getFields()};

    void set(double x, const char* c) {
        input.numeric(0)->setValue(x);
        input.categorical(1)->setValue(c);
    }
    double x() const { return input.numeric(0)->getRealValue(); }
    std::string c() const {
        const char* t = input.categorical(1)->getStringValue();
        return t != nullptr ? t : "";
    }
};

class TempDir {
public:
    TempDir() {
        char name[] = "/tmp/zyrrecbufXXXXXX";
        ivPath = mkdtemp(name);
    }
    ~TempDir() {
        // With this overload a failed removal is reported in ec instead of being thrown out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(ivPath, ec);
    }
    const char* path() const { return ivPath.c_str(); }
    long spillFiles() const {
        long n = 0;
        for (const auto& e : fs::directory_iterator(ivPath)) {
            if (e.path().filename().string().rfind("zyrdr", 0) == 0) {
                ++n;
            }
        }
        return n;
    }
    // Spill files of the directory without a name that this process holds.
    long heldUnnamed() const {
        long n = 0;
        for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            const std::string target = fs::read_symlink(e.path(), ec).string();
            // On Linux the link of an open but unlinked file shows its former path followed by "
            // (deleted)", which is 10 characters long; the length test comes first so that the
            // subtraction cannot wrap around.
            if (!ec && target.rfind(ivPath + "/zyrdr", 0) == 0 && target.size() > 10 &&
                target.compare(target.size() - 10, 10, " (deleted)") == 0) {
                ++n;
            }
        }
        return n;
    }

private:
    std::string ivPath;
};

// Reads on from where the cursor stands, so a FIFO cursor needs setToFirst before the call. Each
// record is loaded into r, whose earlier values are lost.
std::vector<double> drain(ZYRRecBufCursor* cursor, Record& r) {
    std::vector<double> out;
    while (cursor->getNextAvailableRecord(r.fields.get())) {
        out.push_back(r.x());
    }
    return out;
}

} // namespace

TEST(ZYRRecordBuffer, FifoKeepsTheNewestRecordsAndDeliversThemOldestFirst) {
    Record r;
    ZYRRecordBufferFIFO fifo(r.fields.get(), 3);
    ASSERT_EQ(fifo.open(), 0);
    EXPECT_EQ(fifo.getNextFIFOIndex(), 0);
    std::vector<long> slots;
    for (int k = 1; k <= 5; ++k) {
        r.set(k, "v");
        slots.push_back(fifo.putRecord(r.fields.get()));
    }
    // Puts 4 and 5 find the buffer full and go over the oldest slots, 0 and then 1; the value 3 in
    // slot 2 is then the oldest.
    EXPECT_EQ(slots, (std::vector<long>{0, 1, 2, 0, 1}));
    EXPECT_EQ(fifo.getNextFIFOIndex(), 2); // full: the oldest slot
    const double inSlot[3] = {4, 5, 3};
    for (long s = 0; s < 3; ++s) {
        ASSERT_EQ(fifo.retrieveRecord(s, r.fields.get()), 0);
        EXPECT_EQ(r.x(), inSlot[s]) << "slot " << s;
    }
    std::unique_ptr<ZYRRecBufCursor> cursor(fifo.newCursor());
    cursor->setToFirst();
    EXPECT_EQ(drain(cursor.get(), r), (std::vector<double>{3, 4, 5}));

    fifo.clearData();
    EXPECT_EQ(fifo.getNextFIFOIndex(), 0);
    std::unique_ptr<ZYRRecBufCursor> empty(fifo.newCursor());
    empty->setToFirst();
    EXPECT_TRUE(drain(empty.get(), r).empty());
}

TEST(ZYRRecordBuffer, CapacityZeroAndClearedBuffersHoldNothing) {
    ZYRTestMessages messages;
    Record r;
    ZYRRecordBuffer none(r.fields.get(), 0);
    // No page is allocated for capacity 0, and open counts that as success.
    EXPECT_EQ(none.open(), 0);
    EXPECT_EQ(none.isConsistentAndOpen(), 1);
    for (long s : {-1L, 0L, 1L}) {
        EXPECT_EQ(none.isAvailable(s), 0);
    }
    ZYRRecordBufferFIFO noFifo(r.fields.get(), 0);
    ASSERT_EQ(noFifo.open(), 0);
    EXPECT_EQ(noFifo.getNextFIFOIndex(), -1);
    EXPECT_EQ(noFifo.putRecord(r.fields.get()), -1);

    ZYRRecordBuffer some(r.fields.get(), 4);
    ASSERT_EQ(some.open(), 0);
    r.set(1, "a");
    some.storeRecord(2, r.fields.get());
    EXPECT_EQ(some.isAvailable(2), 1);
    EXPECT_EQ(some.isAvailable(4), 0);
    some.clearData();
    std::unique_ptr<ZYRRecBufCursor> cursor(some.newCursor());
    EXPECT_TRUE(drain(cursor.get(), r).empty());
    EXPECT_TRUE(messages.numbers().empty());
}

TEST(ZYRRecordBuffer, FieldsWithoutRoomCannotBeBuffered) {
    ZYRTestMessages messages;
    // An empty list makes the record length 0. The page would have 0 bytes, which allocatePage
    // refuses, so open fails and the message carries 0 KB.
    ZYRArray<ZYRField*> nothing(nullptr, 2);
    ZYRRecordBuffer buffer(&nothing, 3);
    EXPECT_EQ(buffer.open(), -2);
    EXPECT_EQ(buffer.isConsistentAndOpen(), 0);
    EXPECT_EQ(messages.lastNumber(), 2201);
    EXPECT_EQ(messages.lastInserts().at(0), "0");
}

TEST(ZYRRecordBuffer, ValuesAndMissingValuesComeBackAsStored) {
    Record r;
    ZYRRecordBuffer buffer(r.fields.get(), 3);
    ASSERT_EQ(buffer.open(), 0);
    EXPECT_EQ(buffer.getRecordLength(), 12);
    r.set(-2.5, "alpha");
    buffer.storeRecord(0, r.fields.get());
    r.input.numeric(0)->setValue(0.0, 0);
    r.input.categorical(1)->setValue("");
    buffer.storeRecord(1, r.fields.get());
    // Puts other values in the fields, so that the later checks cannot pass on leftovers;
    // saveRecord copies slot 0 from the page and does not look at the fields.
    r.set(7, "beta");
    buffer.saveRecord(0);

    ASSERT_EQ(buffer.retrieveRecord(1, r.fields.get()), 0);
    EXPECT_FALSE(r.input.numeric(0)->hasValidValue());
    EXPECT_FALSE(r.input.categorical(1)->hasValidValue());
    // Slot 1 was loaded in between, so the values must come from the save area.
    ASSERT_EQ(buffer.retrieveSavedRecord(r.fields.get()), 0);
    EXPECT_EQ(r.x(), -2.5);
    EXPECT_TRUE(r.input.numeric(0)->hasValidValue());
    EXPECT_EQ(r.c(), "alpha");
}

TEST(ZYRRecordBuffer, PagesSpillToFilesUnderAMemoryLimit) {
    ZYRTestMessages messages;
    TempDir dir;
    Record r;
    const long n = 10000;
    {
        ZYRRecordBuffer buffer(r.fields.get(), n);
        buffer.setTempSpaceDirectory(dir.path());
        // 1024 / 12 gives 85 records per page, so 10000 slots need 118 pages.
        buffer.limitMemSizeKB(1);
        ASSERT_EQ(buffer.open(), 0);
        EXPECT_EQ(buffer.getRecordsPerPage(), 1024 / 12);
        for (long k = 0; k < n; ++k) {
            r.set(static_cast<double>(k), ("t" + std::to_string(k % 97)).c_str());
            ASSERT_EQ(buffer.storeRecord(k, r.fields.get()), 0);
        }
        // Every page in one spill file, held without a name.
        EXPECT_EQ(dir.spillFiles(), 0);
        EXPECT_EQ(dir.heldUnnamed(), 1);
        // Backwards, so that every page is read back from its file.
        for (long k = n - 1; k >= 0; --k) {
            ASSERT_EQ(buffer.retrieveRecord(k, r.fields.get()), 0);
            ASSERT_EQ(r.x(), static_cast<double>(k));
            ASSERT_EQ(r.c(), "t" + std::to_string(k % 97));
        }
        // A page read back and changed is written again.
        r.set(-1, "z");
        buffer.storeRecord(5, r.fields.get());
        // The far slot is on another page, so page 0 is written out with the change; the next call
        // then has to read it from the file.
        buffer.retrieveRecord(n - 1, r.fields.get());
        buffer.retrieveRecord(5, r.fields.get());
        EXPECT_EQ(r.x(), -1);
        EXPECT_EQ(buffer.close(), 0);
        EXPECT_EQ(dir.spillFiles(), 0);
    }
    EXPECT_TRUE(messages.numbers().empty());
}

TEST(ZYRRecordBuffer, OneRecordPagesRoundTrip) {
    TempDir dir;
    Record r;
    // 128 numbers make a record of 1 KB: under a 1 KB limit every page holds
    // one slot, and every access to another slot writes and reads a file.
    ZYRArray<ZYRField*> wide(nullptr, 2);
    for (int i = 0; i < 128; ++i) {
        // The same column 128 times: 128 * 8 = 1024 bytes, exactly the limit, so one record still
        // fits. All copies carry the same number, so the last one loaded leaves the expected
        // value.
        wide.addAsLast(r.input.column(0));
    }
    ZYRRecordBuffer buffer(&wide, 5);
    buffer.setTempSpaceDirectory(dir.path());
    buffer.limitMemSizeKB(1);
    ASSERT_EQ(buffer.open(), 0);
    EXPECT_EQ(buffer.getRecordsPerPage(), 1);
    for (long k = 0; k < 5; ++k) {
        r.input.numeric(0)->setValue(k * 0.5);
        ASSERT_EQ(buffer.storeRecord(k, &wide), 0);
    }
    // The file holds pages 0 to 3; page 4 is still in memory only, and goes out at the first
    // retrieve.
    EXPECT_EQ(dir.heldUnnamed(), 1);
    for (long k : {0L, 4L, 2L, 3L, 1L}) {
        ASSERT_EQ(buffer.retrieveRecord(k, &wide), 0);
        EXPECT_EQ(r.x(), k * 0.5);
    }
    EXPECT_EQ(dir.spillFiles(), 0);
    EXPECT_EQ(dir.heldUnnamed(), 1);
}

TEST(ZYRRecordBuffer, GrowsBeyondItsCapacity) {
    TempDir dir;
    Record r;
    // One page in memory grows; a buffer without memory gets its first page.
    for (long start : {0L, 2L}) {
        ZYRRecordBuffer buffer(r.fields.get(), start);
        ASSERT_EQ(buffer.open(), 0);
        for (long k = 0; k < 50; ++k) {
            // From 0 the capacities are 1, 3, 7, 15, 31 and 63; from 2 they are 5, 11, 23, 47 and
            // 95.
            if (k >= buffer.getCapacity()) {
                ASSERT_EQ(buffer.growCapacity(2 * k + 1), 0);
            }
            r.set(k, "g");
            ASSERT_EQ(buffer.storeRecord(k, r.fields.get()), 0);
        }
        for (long k = 0; k < 50; ++k) {
            ASSERT_EQ(buffer.retrieveRecord(k, r.fields.get()), 0);
            ASSERT_EQ(r.x(), k);
        }
        // The map is made at the first dump, so 0 means that the single page grew and nothing was
        // spilled.
        EXPECT_EQ(buffer.getPageCount(), 0);
    }
    // A memory-limited buffer adds pages.
    ZYRRecordBuffer paged(r.fields.get(), 100);
    paged.setTempSpaceDirectory(dir.path());
    paged.limitMemSizeKB(1);
    ASSERT_EQ(paged.open(), 0);
    for (long k = 0; k < 1000; ++k) {
        if (k >= paged.getCapacity()) {
            // 100 doubles to 200, 400, 800 and 1600. The first growth comes after page 0 was
            // spilled, so entries are appended to an existing map and stored pages keep their
            // places.
            ASSERT_EQ(paged.growCapacity(2 * paged.getCapacity()), 0);
        }
        r.set(k, "p");
        ASSERT_EQ(paged.storeRecord(k, r.fields.get()), 0);
    }
    EXPECT_EQ(paged.getRecordsPerPage(), 1024 / 12);
    // Steps of 7 are shorter than a page, so every page with stored records is visited.
    for (long k = 999; k >= 0; k -= 7) {
        ASSERT_EQ(paged.retrieveRecord(k, r.fields.get()), 0);
        ASSERT_EQ(r.x(), k);
    }
}

TEST(ZYRRecordBuffer, AFailedSpillFailsEveryLaterAccess) {
    ZYRTestMessages messages;
    Record r;
    ZYRRecordBuffer buffer(r.fields.get(), 1000);
    buffer.setTempSpaceDirectory("/nonexistent/zyr/spill");
    buffer.limitMemSizeKB(1);
    // The nonexistent directory does not show here: the spill file is created at the first dump.
    ASSERT_EQ(buffer.open(), 0);
    long k = 0;
    short rc = 0;
    // The loop adds 1 to k also after the failing store, hence k - 1 below: slot 85, the first to
    // need page 1, forces the dump of page 0.
    for (; k < 1000 && rc == 0; ++k) {
        r.set(k, "f");
        rc = buffer.storeRecord(k, r.fields.get());
    }
    EXPECT_EQ(rc, -2);
    EXPECT_EQ(k - 1, buffer.getRecordsPerPage()); // the first store beyond page 0
    EXPECT_EQ(messages.numbers(), (std::vector<long>{2202}));
    EXPECT_EQ(buffer.hasFailed(), 1);
    // Slot 0 is still in the page in memory, yet it is refused: the failed mark is tested before
    // the window.
    EXPECT_EQ(buffer.storeRecord(0, r.fields.get()), -2);
    EXPECT_EQ(buffer.retrieveRecord(0, r.fields.get()), -2);
    EXPECT_EQ(buffer.saveRecord(0), -2);
    EXPECT_EQ(messages.numbers().size(), 1u);
}

TEST(ZYRRecordBuffer, SpillFilesGoWhenAnEndSignalStopsTheRun) {
    // Also a kill that no handler sees leaves nothing behind.
    for (int sig : {SIGTERM, SIGKILL}) {
        TempDir dir;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child leaves by _exit or by the signal, so it does not run the TempDir destructor or
        // go on with the remaining tests.
        if (child == 0) {
            Record r;
            // Not freed: the signal has to strike while the buffer still holds its spill file.
            ZYRRecordBuffer* buffer = new ZYRRecordBuffer(r.fields.get(), 10000);
            buffer->setTempSpaceDirectory(dir.path());
            buffer->limitMemSizeKB(1);
            if (buffer->open() != 0) {
                _exit(3);
            }
            for (long k = 0; k < 10000; ++k) {
                r.set(k, "s");
                buffer->storeRecord(k, r.fields.get());
            }
            // Checked in the child, since /proc/self lists the calling process's own descriptors.
            if (dir.heldUnnamed() != 1) {
                _exit(4);
            }
            std::raise(sig);
            // Reached only when the signal did not end the process; 3, 4 and 5 tell the parent
            // which step went wrong.
            _exit(5);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_EQ(dir.spillFiles(), 0) << "signal " << sig;
    }
}
