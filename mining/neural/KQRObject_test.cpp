// The neural model stream: records of every attribute kind, the golden
// stream of a back-propagation network, the C number format under a
// decimal-comma locale, records read in any order, and damaged or foreign
// streams that must be refused without a crash.
#include "mining/neural/BackPropNetwork.h"
#include "mining/neural/KQRFactory.h"
#include "mining/neural/KQRObject.h"
#include "mining/neural/ZYRRAgent.h"
#include "mining/neural/ZYRRFilter.h"
#include "mining/neural/ZYRRImport.h"
#include "tests/neural/core/neural_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

using zyrtest::MessageLog;

namespace {

// The network of the golden file, its weights and thresholds cycling
// through numbers that show each side of the general format.
void fillGoldenNetwork(BackPropNetwork& net) {
    // An ASSERT in a helper leaves only the helper, and needs it to return void.
    ASSERT_EQ(net.setNetArchitecture(2, 1, 0, 0, 1, 0), 0);
    // At six digits 0.0001 stays fixed, 1e-05 takes an exponent and 1234567 is rounded to
    // 1.23457e+06.
    const double pattern[] = {0.5, -0.25, 1e-05, 0.0001, 1234567};
    int k = 0;
    for (KQRFloatBuffer* b : {&net.Weights1, &net.Weights4, &net.Threshold}) {
        for (long i = 0; i < b->size; ++i) {
            // The counter k runs on across the buffers: Weights1 takes 0.5 and -0.25, Weights4
            // takes 1e-05, and Threshold starts with 0.0001 and 1234567.
            b->values[i] = pattern[k++ % 5];
        }
    }
}

std::string saved(KQRObject& o) {
    std::ostringstream out;
    o.save(out);
    return out.str();
}

std::string golden() {
    return zyrtest::readFile(zyrtest::neuralFixture("bp-2-1-0-0-1-0.golden"));
}

// An object that holds one float buffer and one string parameter.
class Holder : public KQRFilter {
public:
    Holder()
        : KQRFilter("H", 1020), Buf(KQR_SAVED, "Buf", KQR_READ_WRITE, 1300),
          Text("Text", "", KQR_READ_WRITE, 1301, KQR_SAVED) {
        addAttribute(&Buf);
        addAttribute(&Text);
    }
    // KQRFilter::save writes nothing, so the record form of the root class is called instead.
    long save(std::ostream& out) override { return KQRObject::save(out); }
    KQRFloatBuffer Buf;
    KQRStringParameter Text;
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    // A final newline adds no empty last line, so line counts can be compared exactly.
    while (std::getline(in, line)) {
        out.push_back(line);
    }
    return out;
}

} // namespace

TEST(neural_stream, ImportRecord) {
    ZYRRImport import("Import");
    ZYRArray<ZYRField*> fields(nullptr, 2);
    std::unique_ptr<ZYRNumericField> a(zyrtest::numeric("a")), b(zyrtest::numeric("b")),
        c(zyrtest::numeric("c")), y(zyrtest::numeric("y"));
    for (ZYRField* f : {a.get(), b.get(), c.get()}) {
        fields.addAsLast(f);
    }
    import.setSourceFields(&fields, 1, y.get());
    // The stored 4 agrees with the sizes checked next, three inputs and one output.
    EXPECT_EQ(saved(import), "1120 Import KQRV4R0M00 1\n1211 1 0 2147483647 4\n");
    EXPECT_EQ(import.getInputSize(), 3);
    EXPECT_EQ(import.getOutputSize(), 1);
    EXPECT_EQ(import.OutputBuffer.size, 4);
    import.setSourceFields(&fields, 1, nullptr);
    // Without a target field there is no output left.
    EXPECT_EQ(import.getOutputSize(), 0);
}

TEST(neural_stream, FloatBufferLines) {
    struct Case {
        long size;
        std::vector<std::string> expected;
    } cases[] = {
        {0, {"1300 1 0 "}},
        {1, {"1300 1 1 1"}},
        {9, {"1300 1 9 1", " 2 3 4 5 6 7 8 9"}},
        {10, {"1300 1 10 1", " 2 3 4 5 6 7 8 9", " 10"}},
    };
    for (const Case& c : cases) {
        Holder h;
        h.Buf.setSize(c.size);
        for (long i = 0; i < c.size; ++i) {
            h.Buf.values[i] = static_cast<double>(i + 1);
        }
        std::vector<std::string> all = lines(saved(h));
        // The two extra lines are the header and the record of the empty Text.
        ASSERT_EQ(all.size(), c.expected.size() + 2) << c.size;
        EXPECT_EQ(all[0], "1020 H KQRV4R0M00 2");
        for (std::size_t k = 0; k < c.expected.size(); ++k) {
            EXPECT_EQ(all[k + 1], c.expected[k]) << c.size;
        }
        // An empty text still writes its length and the blank behind it.
        EXPECT_EQ(all.back(), "1301 1 0 ");

        Holder back;
        // Starting with three values shows that restore replaces the old size, also by zero.
        back.Buf.setSize(3);
        std::istringstream in(saved(h));
        ASSERT_EQ(back.restore(in), 1);
        ASSERT_EQ(back.Buf.size, c.size);
        // The pointer has to be null exactly when the buffer is empty.
        EXPECT_EQ(back.Buf.values == nullptr, c.size == 0);
        for (long i = 0; i < c.size; ++i) {
            EXPECT_EQ(back.Buf.values[i], static_cast<double>(i + 1));
        }
    }
}

TEST(neural_stream, StringWithBlanksAndOwnName) {
    Holder h;
    // The double and the trailing blank would be lost in a reading by words; the record carries
    // length 11 instead.
    h.Text.value = "two  words ";
    // The stream now names another object, and the check below shows that the reader keeps its own
    // name, H.
    h.setName("Other");
    Holder back;
    std::istringstream in(saved(h));
    ASSERT_EQ(back.restore(in), 1);
    EXPECT_EQ(back.Text.value, "two  words ");
    EXPECT_EQ(back.getName(), "H");
}

TEST(neural_stream, BackPropGolden) {
    BackPropNetwork net("N");
    fillGoldenNetwork(net);
    EXPECT_EQ(saved(net), golden());
}

TEST(neural_stream, SameBytesUnderDecimalCommaLocale) {
    const std::locale before;
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string cBefore = std::setlocale(LC_ALL, nullptr);
    std::locale german;
    try {
        german = std::locale("de_DE.UTF-8");
    } catch (const std::runtime_error&) {
        // The skip comes before any global locale is changed, so there is nothing to put back.
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    }
    std::locale::global(german);
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    {
        // Proves that new streams really write a decimal comma; without it the byte comparison
        // below could pass for the wrong reason.
        std::ostringstream probe;
        probe << 0.5;
        EXPECT_EQ(probe.str(), "0,5");
    }
    BackPropNetwork net("N");
    fillGoldenNetwork(net);
    std::ostringstream out;
    // An unusual precision shows two things: the record is still written with six digits, and the
    // 12 is back afterwards.
    out.precision(12);
    net.save(out);
    EXPECT_EQ(out.str(), golden());
    EXPECT_EQ(out.getloc().name(), german.name());
    EXPECT_EQ(out.precision(), 12);

    BackPropNetwork back("N");
    std::istringstream in(golden());
    ASSERT_EQ(back.restore(in), 1);
    // What was set as 1234567 comes back as 1234570, the value that six digits can hold.
    EXPECT_EQ(back.Threshold.values[1], 1.23457e+06);
    EXPECT_EQ(back.Weights4.values[0], 1e-05);
    EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)).find("de_DE"), 0u);
    EXPECT_EQ(std::locale().name(), german.name());

    // Both locales belong to the whole process, so later tests would otherwise run with the comma.
    std::setlocale(LC_ALL, cBefore.c_str());
    std::locale::global(before);
}

TEST(neural_stream, ShuffledRecordsRestoreTheSameValues) {
    std::vector<std::string> all = lines(golden());
    // Keep the header, reverse the order of the records (a buffer record
    // spans its lines).
    std::vector<std::string> records;
    for (std::size_t k = 1; k < all.size(); ++k) {
        // A line that starts with a blank continues a buffer, so it is glued to the record before
        // it; reversing single lines would tear buffers apart.
        if (all[k][0] == ' ') {
            records.back() += "\n" + all[k];
        } else {
            records.push_back(all[k]);
        }
    }
    std::reverse(records.begin(), records.end());
    // The count 38 must match the records that follow, as restore reads exactly that many.
    std::string shuffled = "1101 Other KQRV4R0M00 38\n";
    for (const std::string& r : records) {
        shuffled += r + "\n";
    }
    BackPropNetwork back("N");
    std::istringstream in(shuffled);
    ASSERT_EQ(back.restore(in), 1);
    EXPECT_EQ(back.getName(), "N");
    // Reading matches records by id while saving follows the registration order, so the shuffled
    // input comes out in the golden order again.
    EXPECT_EQ(saved(back), golden());
    // Restored working state: derivatives and deltas zero, the factors as
    // they were.
    for (double d : back.WgtDeriv1) {
        EXPECT_EQ(d, 0.0);
    }
    EXPECT_EQ(back.WgtDeltas4.size(), 1u);
    EXPECT_TRUE(back.ErrorFactors.empty());
}

TEST(neural_stream, AgentStreamDropsConnections) {
    MessageLog log;
    BackPropNetwork net("Net");
    fillGoldenNetwork(net);
    ZYRRImport import("Import");
    std::ostringstream out;
    // The agent's header is written by hand with count 0, so the next record follows directly.
    out << "1122 ValuePredictionAgent KQRV4R0M00 0\n";
    net.save(out);
    // Type id, the name C and four words: a whole connection record, which yields no object.
    out << "1005 C a b c d\n";
    import.save(out);
    ZYRRFilter filter("F");
    filter.save(out);

    ZYRRAgent agent("ValuePredictionAgent");
    std::istringstream in(out.str());
    ASSERT_EQ(agent.restore(in), 1);
    // Three objects and a connection were sent to the stream, yet only the network and the import
    // are expected back.
    ASSERT_EQ(agent.objectList().count(), 2);
    // The cast checks that the type id led to the right class, not merely that the name was found.
    EXPECT_NE(dynamic_cast<BackPropNetwork*>(agent.getKQRObject("Net")), nullptr);
    EXPECT_NE(dynamic_cast<ZYRRImport*>(agent.getKQRObject("Import")), nullptr);
    EXPECT_EQ(agent.getKQRObject("Nothing"), nullptr);

    std::ostringstream again;
    agent.save(again);
    // The agent's header line is 39 characters long, newline included.
    EXPECT_EQ(again.str().substr(0, 39), "1122 ValuePredictionAgent KQRV4R0M00 0\n");
    // The leading newline in the pattern shows that the network's record starts on a line of its
    // own.
    EXPECT_NE(again.str().find("\n1101 Net KQRV4R0M00 38\n1210 1 15 BackPropNetwork\n"),
              std::string::npos);
    EXPECT_TRUE(log.numbers().empty());
}

TEST(neural_stream, FilesAndAppend) {
    zyrtest::ScratchDir dir;
    BackPropNetwork net("N");
    fillGoldenNetwork(net);
    ASSERT_EQ(net.saveToFile(dir.file("net").c_str()), 1);
    EXPECT_EQ(zyrtest::readFile(dir.file("net")), golden());
    BackPropNetwork back("N");
    ASSERT_EQ(back.restoreFromFile(dir.file("net").c_str()), 1);
    EXPECT_EQ(back.Weights1.values[1], -0.25);

    zyrtest::writeFile(dir.file("result"), "head\n");
    ZYRRAgent agent("A");
    ASSERT_EQ(agent.appendToFile(dir.file("result").c_str()), 1);
    // The old content must stay in front of the new record, unlike saveToFile, which truncates.
    EXPECT_EQ(zyrtest::readFile(dir.file("result")), "head\n1122 A KQRV4R0M00 0\n");
}

TEST(neural_stream_damaged, RefusedWithoutCrash) {
    zyrtest::ScratchDir dir;
    const std::string g = golden();
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = g;
        std::size_t at = s.find(from);
        // A pattern that is no longer in the golden text is reported here by name; replace would
        // then throw for the position npos.
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    // `agent` marks streams that bring their own agent header. Some cases break the text, others
    // keep it well formed: "1248 1 0 " is a valid empty buffer and must be refused by the
    // network's own checks. The cut case keeps " 1.23", which still parses as a number, so the
    // refusal has to come from what is missing behind it.
    struct Case {
        const char* what;
        std::string stream;
        bool agent;
    } cases[] = {
        {"unknown attribute id", replaced("1254 1 0 1 0\n", "1299 1 0 1 0\n"), false},
        {"type id without class", "1122 A KQRV4R0M00 0\n1010 X KQRV4R0M00 0\n", true},
        {"type id 0", "1122 A KQRV4R0M00 0\n0 X KQRV4R0M00 0\n", true},
        {"negative buffer size", replaced("1245 1 2 0.5\n -0.25", "1245 1 -1 0.5\n -0.25"), false},
        {"huge buffer size", replaced("1245 1 2 0.5\n -0.25", "1245 1 2000000000 0.5"), false},
        {"string beyond the file", replaced("1210 1 15 ", "1210 1 99999 "), false},
        {"text for a number", replaced("1231 1 0 100 0.2", "1231 1 0 100 abc"), false},
        {"cut inside a buffer", g.substr(0, g.find(" 1.23457e+06") + 5), false},
        {"Weights4 one short", replaced("1248 1 1 1e-05\n", "1248 1 0 \n"), false},
        {"NumUnits too large", replaced("1225 1 1 2147483647 4", "1225 1 1 2147483647 5"), false},
        {"feedback outside the table", replaced("1253 1 0 2 0", "1253 1 0 2 7"), false},
        {"damaged net in agent", "1122 A KQRV4R0M00 0\n" + g.substr(0, g.size() / 2), true},
    };
    for (const Case& c : cases) {
        const std::string file = dir.file("s");
        zyrtest::writeFile(file, c.stream);
        if (c.agent) {
            ZYRRAgent agent("A");
            std::ifstream in(file);
            EXPECT_EQ(agent.restore(in), 0) << c.what;
        } else {
            BackPropNetwork net("N");
            // Tried alone first, through a file, so that a refusal can be tied to the network's
            // record before the agent adds its own reading.
            EXPECT_EQ(net.restoreFromFile(file.c_str()), 0) << c.what;
            // Inside an agent stream the same record fails the agent.
            ZYRRAgent agent("A");
            std::istringstream in("1122 A KQRV4R0M00 0\n" + c.stream);
            EXPECT_EQ(agent.restore(in), 0) << c.what;
        }
    }
    // A stream in a failed state is refused at once.
    ZYRRAgent agent("A");
    std::istringstream failed("1122 A KQRV4R0M00 0\n");
    // The text itself is a valid agent header; the failbit alone has to cause the refusal.
    failed.setstate(std::ios::failbit);
    EXPECT_EQ(agent.restore(failed), 0);
}

TEST(neural_stream_damaged, OtherVersionReports4010) {
    MessageLog log;
    ZYRRAgent agent("A");
    ZYRRImport import("Import");
    // Only the last two digits of the tag differ, so the K at its start still marks it as a tag
    // and the full comparison must catch it.
    std::istringstream in("1120 Import KQRV4R0M99 1\n1211 1 0 2147483647 4\n");
    EXPECT_EQ(import.restore(in), 0);
    // Compared before the agent stream is read, so exactly one message is expected, that of the
    // import.
    ASSERT_EQ(log.numbers(), std::vector<long>{4010});
    // The message carries the object's own name as its first text.
    EXPECT_NE(log.lineOf(4010).find("Import"), std::string::npos);
    std::istringstream agentStream("1122 A KQRV4R0M01 0\n");
    EXPECT_EQ(agent.restore(agentStream), 0);
}

TEST(neural_stream_damaged, MissingFiles) {
    BackPropNetwork net("N");
    fillGoldenNetwork(net);
    // Opening a file does not create its directory, so the call fails before anything is written.
    EXPECT_EQ(net.saveToFile("/nonexistent-dir/zyr/net"), 0);
    EXPECT_EQ(net.restoreFromFile("/nonexistent-dir/zyr/net"), 0);
    ZYRRAgent agent("A");
    EXPECT_EQ(agent.appendToFile("/nonexistent-dir/zyr/result"), 0);
}
