// Look-aside buffer: later passes read the buffer file instead of the input,
// updatable values are rewritten in place, and the record counts of the
// passes are checked; the files go at close and on an end signal.
#include "kernel/filters/ZYRLookasideBuffer.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/input/ZYRDataCursorAux.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "tests/kernel/fields_messages.h"
#include "tests/kernel/filters_test_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A working directory of the run for the buffer files.
class WorkDir {
public:
    WorkDir() {
        char name[] = "/tmp/zyrlookasideXXXXXX";
        ivPath = mkdtemp(name);
        ZYRMiningParameters::pcvWorkingDirectory = new char[ivPath.size() + 1];
        std::strcpy(ZYRMiningParameters::pcvWorkingDirectory, ivPath.c_str());
    }
    ~WorkDir() {
        delete[] ZYRMiningParameters::pcvWorkingDirectory;
        ZYRMiningParameters::pcvWorkingDirectory = nullptr;
        std::error_code ec;
        fs::remove_all(ivPath, ec);
    }
    const std::string& path() const { return ivPath; }
    long bufferFiles() const {
        long n = 0;
        for (const auto& e : fs::directory_iterator(ivPath)) {
            if (e.path().filename().string().rfind("LB", 0) == 0) {
                ++n;
            }
        }
        return n;
    }
    // Files of the directory without a name that this process holds open.
    long heldUnnamed() const {
        long n = 0;
        for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            const std::string target = fs::read_symlink(e.path(), ec).string();
            if (!ec && target.rfind(ivPath + "/LB", 0) == 0 && target.size() > 10 &&
                target.compare(target.size() - 10, 10, " (deleted)") == 0) {
                ++n;
            }
        }
        return n;
    }

private:
    std::string ivPath;
};

std::vector<std::string> pass(ZYRDataInput& in, long limit = -1) {
    std::unique_ptr<ZYRArray<ZYRField*>> fields(in.getFields());
    std::vector<std::string> out;
    while ((limit < 0 || static_cast<long>(out.size()) < limit) && in.getNextRecord()) {
        std::string line;
        for (long i = 0; i < fields->numberOfElements(); ++i) {
            ZYRField* f = fields->get(i);
            std::string v = "?";
            if (f->hasValidValue()) {
                const char* t = f->getStringValue();
                v = t != nullptr ? t : "";
            }
            line += (i > 0 ? "," : "") + v;
        }
        out.push_back(line);
    }
    return out;
}

// Buffers every field of the input.
short bufferAll(ZYRLookasideBuffer& lab, ZYRDataInput& in) {
    return lab.setInputBufferFields(in.numericFieldList(), in.categoricalFieldList());
}

// A look-aside buffer of every field of an input and of one updatable
// number, the segment of each record.
struct WithSegment {
    explicit WithSegment(ZYRTestInput& in) : lab(&in) { updatable.addAsLast(&segment); }
    short open(ZYRTestInput& in) {
        if (bufferAll(lab, in) != 0 || lab.setUpdatableBufferFields(&updatable, nullptr) != 0) {
            return -1;
        }
        return lab.open();
    }
    ZYRNumericField segment{"segment", ZYR_FT_CONTINUOUS, new ZYRFieldDescr(8)};
    ZYRArray<ZYRNumericField*> updatable{nullptr, 2};
    ZYRLookasideBuffer lab;
};

ZYRDataSourceInput* flatFile(const std::string& data) {
    std::istringstream par("TEN\ndatatype UVXFILE\ndatafiles 1\n" + data +
                           "\nrecllen 20\ndatafields 2\nK\nnum single 1 1 4 \n"
                           "T\ncat single 1 6 10 \n\ncomputed-fields 0\n"
                           "record-filter-disjunctions 0\n");
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    ZYRDataSourceInput* input = nullptr;
    EXPECT_EQ(ZYRDataCursorAux::createDataSourceInput(par, input, ZYR_CT_MAIN), 0);
    return input;
}

std::string writeTen(const WorkDir& dir) {
    std::string data = dir.path() + "/ten.dat";
    std::ofstream out(data);
    for (int k = 1; k <= 10; ++k) {
        // Lines of exactly the record length: the cursor's estimate is exact.
        std::string line = std::to_string(k) + (k < 10 ? "    " : "   ") + "v" + std::to_string(k);
        out << line << std::string(19 - line.size(), ' ') << "\n";
    }
    return data;
}

} // namespace

TEST(ZYRLookasideBuffer, LaterPassesReadTheBufferFile) {
    ZYRTestMessages messages;
    WorkDir dir;
    std::string data = writeTen(dir);
    std::unique_ptr<ZYRDataSourceInput> cursor(flatFile(data));
    ASSERT_NE(cursor, nullptr);
    ZYRLookasideBuffer lab(cursor.get());
    EXPECT_EQ(bufferAll(lab, *cursor), 1); // the cursor knows its size once open
    ASSERT_EQ(lab.open(), 0);
    // The buffer file is held open without a name: nothing of it stays
    // however the run ends.
    EXPECT_EQ(dir.bufferFiles(), 0);
    EXPECT_EQ(dir.heldUnnamed(), 1);
    std::vector<std::string> first = pass(lab);
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(first[0], "1,v1");
    EXPECT_EQ(first[9], "10,v10");
    // The data file is gone: the later passes do not need it.
    std::ofstream(data, std::ios::trunc).close();
    for (int p = 2; p <= 3; ++p) {
        ASSERT_EQ(lab.rewind(), 0);
        EXPECT_EQ(pass(lab), first) << "pass " << p;
        EXPECT_EQ(lab.getState(), 1);
        EXPECT_EQ(lab.getRecordNumber(), 10);
    }
    lab.close();
    EXPECT_EQ(dir.bufferFiles(), 0);
    EXPECT_EQ(lab.getErrorWord() & 0xff, 0);
    EXPECT_EQ(messages.numbers(), (std::vector<long>{2336}));
}

TEST(ZYRLookasideBuffer, RewindCompletesAnEarlyEndedFirstPass) {
    WorkDir dir;
    ZYRTestInput in({"N:k", "C:c"});
    in.addNumbered(10);
    ZYRLookasideBuffer lab(&in);
    ASSERT_EQ(bufferAll(lab, in), 0);
    ASSERT_EQ(lab.open(), 0);
    EXPECT_EQ(pass(lab, 3).size(), 3u);
    ASSERT_EQ(lab.rewind(), 0);
    std::vector<std::string> second = pass(lab);
    EXPECT_EQ(second.size(), 10u);
    EXPECT_EQ(second.back(), "10,c10");
    EXPECT_EQ(in.delivered(), 10);   // read once
    EXPECT_EQ(lab.skipRecord(5), 0); // at the end
    ASSERT_EQ(lab.rewind(), 0);
    EXPECT_EQ(lab.skipRecord(4), 1);
    EXPECT_EQ(pass(lab, 1), (std::vector<std::string>{"5,c5"}));
    EXPECT_EQ(lab.skipRecord(10), 0);
    EXPECT_EQ(lab.getRecordNumber(), 10);
}

TEST(ZYRLookasideBuffer, UpdatableValuesAreRewrittenInPlace) {
    ZYRTestMessages messages;
    WorkDir dir;
    ZYRTestInput in({"N:k"});
    in.addNumbered(6);
    WithSegment w(in);
    ASSERT_EQ(w.open(in), 0);
    ZYRLookasideBuffer& lab = w.lab;
    ZYRNumericField& segment = w.segment;
    while (lab.getNextRecord()) {
        segment.setValue(in.numeric(0)->getRealValue());
        ASSERT_EQ(lab.writeRecordToUpdatableBuffer(), 0);
    }
    ASSERT_EQ(lab.rewind(), 0);
    while (lab.getNextRecord()) {
        double k = in.numeric(0)->getRealValue();
        EXPECT_EQ(segment.getRealValue(), k);
        segment.setValue(k + 100);
        ASSERT_EQ(lab.writeRecordToUpdatableBuffer(), 0);
    }
    ASSERT_EQ(lab.rewind(), 0);
    long n = 0;
    while (lab.getNextRecord()) {
        EXPECT_EQ(segment.getRealValue(), in.numeric(0)->getRealValue() + 100);
        ++n;
    }
    EXPECT_EQ(n, 6);
    EXPECT_TRUE(messages.numbers().empty());
    EXPECT_EQ(lab.closeUpdatableBuffer(), 0);
    EXPECT_EQ(lab.getBufferState(ZYRLookasideBuffer::ZYR_LAB_UPDATABLE), 0);
}

// Rewrites of a pass are read back by the next one, whether the file fits
// the stream's buffer, holds more records than are kept back before they
// go to the file, or records were skipped; a record rewritten twice keeps
// the last value.
TEST(ZYRLookasideBuffer, RewritesOfAPassReachTheNextPass) {
    struct Case {
        long records;
        long every;  // rewrite records k with k % every == 0
        long skipAt; // after records k with k % skipAt == 0 skip 3 (0: none)
        bool twice;  // write every rewritten record twice
    };
    const Case cases[] = {
        {6, 1, 0, false},       {6, 2, 0, true},         {50000, 1, 0, false},
        {50000, 7, 1000, true}, {40000, 1, 4999, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.records) + " records, every " + std::to_string(c.every));
        ZYRTestMessages messages;
        WorkDir dir;
        ZYRTestInput in({"N:k"});
        in.generateNumbered(c.records);
        WithSegment w(in);
        ASSERT_EQ(w.open(in), 0);
        ZYRLookasideBuffer& lab = w.lab;
        ZYRNumericField& segment = w.segment;
        while (lab.getNextRecord()) {
            segment.setValue(-in.numeric(0)->getRealValue());
            ASSERT_EQ(lab.writeRecordToUpdatableBuffer(), 0);
        }
        // What each record holds after the rewriting pass.
        std::vector<double> want(static_cast<size_t>(c.records) + 1);
        for (long k = 1; k <= c.records; ++k) {
            want[static_cast<size_t>(k)] = -static_cast<double>(k);
        }
        ASSERT_EQ(lab.rewind(), 0);
        while (lab.getNextRecord()) {
            const long k = static_cast<long>(in.numeric(0)->getRealValue());
            if (k % c.every == 0) {
                if (c.twice) {
                    segment.setValue(0.5);
                    ASSERT_EQ(lab.writeRecordToUpdatableBuffer(), 0);
                }
                segment.setValue(static_cast<double>(k + 1000000));
                ASSERT_EQ(lab.writeRecordToUpdatableBuffer(), 0);
                want[static_cast<size_t>(k)] = static_cast<double>(k + 1000000);
            }
            if (c.skipAt > 0 && k % c.skipAt == 0) {
                lab.skipRecord(3);
            }
        }
        ASSERT_EQ(lab.rewind(), 0);
        long n = 0, wrong = 0;
        while (lab.getNextRecord()) {
            const long k = static_cast<long>(in.numeric(0)->getRealValue());
            wrong +=
                k < 1 || k > c.records || segment.getRealValue() != want[static_cast<size_t>(k)];
            ++n;
        }
        EXPECT_EQ(n, c.records);
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(lab.getErrorWord() & 0xff, 0);
        EXPECT_TRUE(messages.numbers().empty());
    }
}

// The rewrites of a later pass that cannot reach the buffer file: the rewind
// that writes them fails with 2349 and the error word says so.
TEST(ZYRLookasideBuffer, RewritesThatCannotBeWrittenAreReportedAtTheRewind) {
    ZYRTestMessages messages;
    WorkDir dir;
    ZYRTestInput in({"N:k"});
    in.generateNumbered(100);
    WithSegment w(in);
    ASSERT_EQ(w.open(in), 0);
    ZYRLookasideBuffer& lab = w.lab;
    while (lab.getNextRecord()) {
        w.segment.setValue(1.0);
        ASSERT_EQ(lab.writeRecordToUpdatableBuffer(), 0);
    }
    ASSERT_EQ(lab.rewind(), 0);
    while (lab.getNextRecord()) {
        w.segment.setValue(2.0);
        ASSERT_EQ(lab.writeRecordToUpdatableBuffer(), 0);
    }
    // The buffer files' descriptors now lead to a file open for reading only.
    int readOnly = open("/dev/null", O_RDONLY);
    ASSERT_GE(readOnly, 0);
    long replaced = 0;
    for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        fs::path target = fs::read_symlink(e.path(), ec);
        if (!ec && target.string().rfind(dir.path() + "/", 0) == 0) {
            ASSERT_GE(dup2(readOnly, std::stoi(e.path().filename().string())), 0);
            ++replaced;
        }
    }
    close(readOnly);
    ASSERT_GT(replaced, 0);
    EXPECT_EQ(lab.rewind(), -2);
    EXPECT_NE(lab.getErrorWord() & 0xff, 0);
    const std::vector<long> numbers = messages.numbers();
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), 2349L), numbers.end());
}

TEST(ZYRLookasideBuffer, CountsThatDoNotMatchAreReported) {
    ZYRTestMessages messages;
    WorkDir dir;
    // Updatable values for only some records.
    ZYRTestInput in({"N:k"});
    in.addNumbered(5);
    ZYRNumericField u("u", ZYR_FT_CONTINUOUS, new ZYRFieldDescr(8));
    ZYRArray<ZYRNumericField*> updatable(nullptr, 2);
    updatable.addAsLast(&u);
    ZYRLookasideBuffer partial(&in);
    ASSERT_EQ(partial.setUpdatableBufferFields(&updatable, nullptr), 0);
    ASSERT_EQ(partial.open(), 0);
    for (int i = 0; i < 5 && partial.getNextRecord(); ++i) {
        if (i % 2 == 0) {
            partial.writeRecordToUpdatableBuffer();
        }
    }
    EXPECT_EQ(partial.rewind(), -2);
    EXPECT_EQ(messages.lastNumber(), 2352);
    EXPECT_EQ(partial.getState(), 2);
}

TEST(ZYRLookasideBuffer, FewerRecordsThanPromisedAreNoError) {
    ZYRTestMessages messages;
    WorkDir dir;
    // A lower input that promises 100 records and has 90.
    ZYRTestInput ninety({"N:k"});
    ninety.addNumbered(90);
    ninety.reportSize(100);
    ZYRLookasideBuffer lab(&ninety);
    ASSERT_EQ(bufferAll(lab, ninety), 0);
    ASSERT_EQ(lab.open(), 0);
    EXPECT_EQ(pass(lab).size(), 90u);
    ASSERT_EQ(lab.rewind(), 0);
    EXPECT_EQ(messages.lastNumber(), 2354);
    EXPECT_EQ(messages.lastInserts().at(0), "90");
    EXPECT_EQ(messages.lastInserts().at(1), "100");
    EXPECT_EQ(pass(lab).size(), 90u);
    EXPECT_EQ(lab.getInputSize(), 90);
    EXPECT_EQ(lab.getState(), 1);

    // Fields given twice.
    EXPECT_EQ(bufferAll(lab, ninety), -2);
    EXPECT_EQ(messages.lastNumber(), 2333);
    EXPECT_EQ(lab.getState(), 2);
}

TEST(ZYRLookasideBuffer, MissingValuesStayMissing) {
    WorkDir dir;
    ZYRTestInput in({"N:x", "N:y", "C:c"});
    in.addRecord({"1.5", "7", "a"});
    in.addRecord({"?", "8", "?"});
    in.addRecord({"2.2250738585072014e-308", "9", "b"}); // the smallest normal double
    // The numeric fields come in two lists, as the statistics programs give them.
    ZYRArray<ZYRNumericField*> first(nullptr, 2);
    ZYRArray<ZYRNumericField*> second(nullptr, 2);
    first.addAsLast(in.numeric(0));
    second.addAsLast(in.numeric(1));
    ZYRLookasideBuffer lab(&in);
    ASSERT_EQ(lab.setInputBufferFields(&first, &second, in.categoricalFieldList()), 0);
    ASSERT_EQ(lab.open(), 0);
    std::vector<std::string> firstPass = pass(lab);
    in.numeric(1)->setValue(0.0);
    ASSERT_EQ(lab.rewind(), 0);
    std::vector<std::string> secondPass = pass(lab);
    ASSERT_EQ(secondPass.size(), 3u);
    EXPECT_EQ(secondPass[0], firstPass[0]);
    EXPECT_EQ(secondPass[1], "?,8,?");
    // A value equal to the missing pattern reads back as missing.
    EXPECT_EQ(secondPass[2], "?,9,b");
    EXPECT_EQ(in.delivered(), 3);
}

TEST(ZYRLookasideBuffer, EmptyAndUndeterminedInputs) {
    ZYRTestMessages messages;
    WorkDir dir;
    ZYRTestInput none({"N:k"});
    ZYRLookasideBuffer empty(&none);
    ASSERT_EQ(bufferAll(empty, none), 0);
    ASSERT_EQ(empty.open(), 0);
    EXPECT_EQ(empty.getNextRecord(), 0);
    ASSERT_EQ(empty.rewind(), 0);
    EXPECT_EQ(empty.getState(), 0);
    EXPECT_EQ(empty.getNextRecord(), 0);
    EXPECT_EQ(empty.getState(), 1);
    ASSERT_EQ(empty.rewind(), 0);
    EXPECT_EQ(empty.getState(), 0);
    empty.close();

    ZYRTestInput unknown({"N:k"});
    unknown.addNumbered(4);
    unknown.reportSize(-1);
    ZYRLookasideBuffer lab(&unknown);
    EXPECT_EQ(bufferAll(lab, unknown), 1);
    EXPECT_EQ(messages.lastNumber(), 2336);
    EXPECT_EQ(dir.bufferFiles(), 0);
    ASSERT_EQ(lab.open(), 0);
    EXPECT_EQ(dir.bufferFiles(), 0);
    EXPECT_EQ(dir.heldUnnamed(), 1);
    EXPECT_EQ(pass(lab).size(), 4u);
    ASSERT_EQ(lab.rewind(), 0);
    EXPECT_EQ(pass(lab).size(), 4u);
    for (long n : messages.numbers()) {
        EXPECT_NE(n, 2353);
        EXPECT_NE(n, 2354);
    }

    // Closed and opened again: no buffers until fields are chosen anew.
    lab.close();
    ASSERT_EQ(lab.open(), 0);
    EXPECT_EQ(lab.getBufferState(ZYRLookasideBuffer::ZYR_LAB_INPUT), 0);
    EXPECT_EQ(lab.getBufferFileName(ZYRLookasideBuffer::ZYR_LAB_INPUT), nullptr);
    long before = unknown.delivered();
    EXPECT_EQ(pass(lab).size(), 4u);
    EXPECT_EQ(unknown.delivered(), before + 4);
}

TEST(ZYRLookasideBuffer, ABufferWithoutFieldsCountsTheRecords) {
    ZYRTestMessages messages;
    WorkDir dir;
    ZYRTestInput in({"N:k"});
    in.addNumbered(7);
    ZYRLookasideBuffer lab(&in);
    EXPECT_EQ(lab.setInputBufferFields(nullptr, nullptr), 0);
    EXPECT_EQ(messages.lastNumber(), 2340);
    ASSERT_EQ(lab.open(), 0);
    EXPECT_EQ(pass(lab).size(), 7u);
    ASSERT_EQ(lab.rewind(), 0);
    EXPECT_EQ(pass(lab).size(), 7u);
    EXPECT_EQ(in.delivered(), 7);
    EXPECT_EQ(lab.getState(), 1);
    EXPECT_EQ(lab.getErrorWord() & 0xff, 0);
}

TEST(ZYRLookasideBuffer, BufferFilesGoWhenAnEndSignalStopsTheRun) {
    // Also a kill that no handler sees leaves nothing behind.
    for (int sig : {SIGTERM, SIGKILL}) {
        WorkDir dir;
        std::string data = writeTen(dir);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ZYRDataSourceInput* cursor = flatFile(data);
            ZYRLookasideBuffer* lab = new ZYRLookasideBuffer(cursor);
            bufferAll(*lab, *cursor);
            if (lab->open() != 0 || pass(*lab).size() != 10 || lab->rewind() != 0 ||
                pass(*lab, 4).size() != 4 || dir.heldUnnamed() != 1) {
                _exit(3);
            }
            std::raise(sig);
            _exit(4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
        EXPECT_EQ(dir.bufferFiles(), 0) << "signal " << sig;
    }
}
