// The classification result: its file byte for byte, the first format with
// its embedded clustering body, labels, prediction counts, sensitivities,
// the numeric locale of the reader and saves that are refused.
#include "kernel/results/ZYRDClassificationResult.h"

#include "tests/results/models_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <string>
#include <vector>

using zyrtest::arrayOf;
using zyrtest::MessageLog;
using zyrtest::ModelFields;
using zyrtest::modelsFixture;
using zyrtest::readFile;
using zyrtest::ScratchDir;
using zyrtest::writeFile;

namespace {

// The array holds the given pointers themselves, with const cast away, so the strings must outlive
// it. Passing literals works because the result takes copies of labels and field names.
ZYRArray<char*> texts(std::initializer_list<const char*> values) {
    ZYRArray<char*> a(nullptr, 4);
    for (const char* v : values) {
        a.addAsLast(const_cast<char*>(v));
    }
    return a;
}

// A result filled with the content that the golden file holds. The order of the members matters:
// rc is set to -1 before the constructor of result writes to it, and result goes before fields, to
// which it was bound.
struct GoldenClassification {
    ModelFields fields;
    short rc = -1;
    ZYRDClassificationResult result;

    explicit GoldenClassification(const std::string& file) : result(rc, "Seg", file.c_str()) {
        EXPECT_EQ(rc, 0);
        result.setResultType(ZYR_CLF_TREE_RESULT);
        fields.bind(result);
        result.setClassFieldName("Color");
        ZYRArray<char*> labels = texts({"red", "blue"});
        EXPECT_EQ(result.setLabels(&labels), 0);
        // Three tests with actual label red: two predicted red, one predicted blue. The row of red
        // becomes 2 1, and blue, never an actual label here, gets no row.
        EXPECT_EQ(result.updatePrediction(0, 0), 0);
        EXPECT_EQ(result.updatePrediction(0, 0), 0);
        EXPECT_EQ(result.updatePrediction(0, 1), 0);
        ZYRArray<char*> names = texts({"Age"});
        ZYRArray<double> values = arrayOf<double>({0.75});
        EXPECT_EQ(result.setSensitivity(&names, &values), 0);
    }
};

} // namespace

TEST(results_io, ClassificationByteForByteAndBack) {
    MessageLog log;
    ScratchDir dir;
    std::string file = dir.file("clf");
    std::string golden = readFile(modelsFixture("models_classification.golden"));
    {
        GoldenClassification g(file);
        ASSERT_EQ(g.result.save(1), 0);
    }
    // Comparing whole files also pins number formatting, blanks and line ends, which a mere
    // read-back would not notice.
    EXPECT_EQ(readFile(file), golden);
    short rc = -1;
    ZYRDClassificationResult back(rc, file.c_str());
    ASSERT_EQ(rc, 0) << log.text();
    EXPECT_STREQ(back.getClassFieldName(), "Color");
    ASSERT_EQ(back.numberOfLabels(), 2);
    EXPECT_STREQ(back.getLabels()->get(1), "blue");
    ASSERT_NE(back.getPredictions("red"), nullptr);
    EXPECT_EQ(back.getPredictions("red")->get(1), 1);
    // A label without counts reads back as a null row, not as a row of zeros.
    EXPECT_EQ(back.getPredictions("blue"), nullptr);
    EXPECT_STREQ(back.getSensitivityFields()->get(0), "Age");
    EXPECT_DOUBLE_EQ(back.getSensitivityValues()->get(0), 0.75);
    std::string again = dir.file("again");
    // The loaded result is pointed at another file and saved again, so anything lost or changed in
    // reading shows up as a difference from the golden bytes.
    ASSERT_EQ(back.updateResultFile(again.c_str()), 0);
    ASSERT_EQ(back.save(1), 0);
    EXPECT_EQ(readFile(again), golden);

    // The in-place form leaves the stream behind the body for the caller.
    std::string appended = dir.file("appended");
    ASSERT_EQ(back.updateResultFile(appended.c_str()), 0);
    {
        // The inner block closes the stream, and so flushes it, before the file is read back.
        std::fstream fs;
        ASSERT_EQ(back.save(fs), 0);
        fs << "TREE 1\n";
    }
    // The in-place save writes no rest and no embedded data, yet its bytes equal the golden file
    // of the complete save. For this result those two sections therefore add nothing.
    EXPECT_EQ(readFile(appended), golden + "TREE 1\n");
    std::ifstream in;
    ZYRDClassificationResult streamed(rc, appended.c_str(), in);
    ASSERT_EQ(rc, 0);
    std::string rest;
    // The body may leave its last line end unread, so white space is skipped before the caller's
    // own line is taken.
    std::getline(in >> std::ws, rest);
    EXPECT_EQ(rest, "TREE 1");
    EXPECT_TRUE(log.numbers().empty()) << log.text();
}

TEST(results_io, ClassificationFirstFormatWithClusteringBody) {
    MessageLog log;
    short rc = -1;
    ZYRDClassificationResult r(rc, modelsFixture("models_classification_v1.txt").c_str());
    ASSERT_EQ(rc, 0) << log.text();
    EXPECT_STREQ(r.getName(), "Old tree");
    EXPECT_STREQ(r.getClassFieldName(), "Color");
    ASSERT_EQ(r.numberOfLabels(), 2);
    ASSERT_NE(r.getPredictions("red"), nullptr);
    // The row has one cell for each of the two labels; the first says that red was predicted 3
    // times for actual red.
    EXPECT_EQ(r.getPredictions("red")->numberOfElements(), 2);
    EXPECT_EQ(r.getPredictions("red")->get(0), 3);
    EXPECT_EQ(r.getPredictions("blue"), nullptr);
    EXPECT_STREQ(r.getSensitivityFields()->get(0), "Age");
    EXPECT_DOUBLE_EQ(r.getSensitivityValues()->get(0), 0.5);
    // The field statistics come from the clustering body embedded in this format, so they show
    // that this part was read too.
    ASSERT_EQ(r.numberOfDiscreteFields(), 1);
    const ZYRField* color = r.getDiscreteFields()->get(0);
    EXPECT_STREQ(color->getName(), "Color");
    EXPECT_EQ(color->getDiscreteStatistics()->getTotalFrequency(), 4);
    EXPECT_TRUE(log.numbers().empty()) << log.text();

    ScratchDir dir;
    std::string other = dir.file("v2");
    // With version 2.0 behind this keyword the file is refused with -2.
    writeFile(other, "ZYR-CLASSIFCATION-TEST-RESULTS 2.0\nx\n");
    ZYRDClassificationResult wrong(rc, other.c_str());
    EXPECT_EQ(rc, -2);
}

// Each refused or incomplete call below leaves one message, and the list of numbers near the end
// checks them in call order. Adding or moving a call means changing that list too.
TEST(results_classification, LabelsAndCounts) {
    MessageLog log;
    ScratchDir dir;
    ModelFields fields;
    short rc = -1;
    ZYRDClassificationResult r(rc, "Clf", dir.file("l").c_str());
    fields.bind(r);
    // Without labels there are no rows to count in, hence 2046.
    EXPECT_EQ(r.updatePrediction(0, 0), -2);
    ZYRArray<char*> labels = texts({"a", "", "b", "a", "c"});
    // Of five texts the empty one and the second "a" are left out. That gives return value 1 and a
    // single 2042 for the whole call, and a, b and c get the indexes 0, 1 and 2.
    EXPECT_EQ(r.setLabels(&labels), 1);
    EXPECT_EQ(r.numberOfLabels(), 3);
    // Labels can be set once only, so even the same array is refused with 2039.
    EXPECT_EQ(r.setLabels(&labels), -2);
    EXPECT_EQ(r.addLabel("b"), 1);
    EXPECT_EQ(r.numberOfLabels(), 3);
    EXPECT_EQ(r.updatePrediction(1, 2), 0);
    EXPECT_EQ(r.updatePrediction(1, 2), 0);
    // With three labels the valid indexes are 0 to 2. First the actual index 3 is out of range,
    // then the predicted index 7, and both give 2047.
    EXPECT_EQ(r.updatePrediction(3, 0), -2);
    EXPECT_EQ(r.updatePrediction(0, 7), -2);
    ASSERT_NE(r.getPredictions("b"), nullptr);
    // The row is made by the first count, with a cell for each label: 0 0 2 after two counts of
    // predicted index 2.
    EXPECT_EQ(r.getPredictions("b")->numberOfElements(), 3);
    EXPECT_EQ(r.getPredictions("b")->get(2), 2);
    // An empty label gives 2041, an unknown one 2040.
    EXPECT_EQ(r.setPredictions("", nullptr), -2);
    EXPECT_EQ(r.setPredictions("zz", nullptr), -2);
    // A row may be shorter than the label list: two counts are accepted for three labels. Changing
    // the caller's array afterwards must not reach the stored copy.
    ZYRArray<long> row = arrayOf<long>({4, 5});
    EXPECT_EQ(r.setPredictions("c", &row), 0);
    row.replaceAtPosition(0, 9);
    EXPECT_EQ(r.getPredictions("c")->get(0), 4);
    ZYRArray<char*> bad = texts({"Age", ""});
    ZYRArray<double> values = arrayOf<double>({1, 2});
    // One empty name refuses the whole call, the valid "Age" included, and neither array is set.
    EXPECT_EQ(r.setSensitivity(&bad, &values), -2);
    EXPECT_EQ(r.getSensitivityFields(), nullptr);
    EXPECT_EQ(r.getSensitivityValues(), nullptr);
    EXPECT_EQ(log.numbers(),
              (std::vector<long>{2046, 2042, 2039, 2042, 2047, 2047, 2041, 2040, 2065}));
    EXPECT_NE(log.text().find("index 3 "), std::string::npos) << log.text();

    std::string file = dir.file("l");
    ASSERT_EQ(r.save(1), 0);
    std::string text = readFile(file);
    // The expected text is the label count 3, the labels, then a row per label led by its length:
    // 0 for a, "3 0 0 2" for b and "2 4 5" for c. The last two zeros stand for the absent
    // sensitivities.
    EXPECT_NE(text.find("\n3\na\nb\nc\n0\n3 0 0 2 \n2 4 5 \n0\n0\n"), std::string::npos) << text;
}

TEST(results_classification, NoLabelsReadBackWithoutArrays) {
    MessageLog log;
    ScratchDir dir;
    std::string file = dir.file("none");
    {
        ModelFields fields;
        short rc = -1;
        ZYRDClassificationResult r(rc, "Clf", file.c_str());
        fields.bind(r);
        ASSERT_EQ(r.save(1), 0);
    }
    std::string text = readFile(file);
    // The eleven characters are "-1" and four zeros, each with its line end: 3 + 4 * 2.
    EXPECT_EQ(text.substr(text.size() - 11), "-1\n0\n0\n0\n0\n") << text;
    short rc = -1;
    ZYRDClassificationResult back(rc, file.c_str());
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(back.getLabels(), nullptr);
    EXPECT_EQ(back.getLabelDictionary(), nullptr);
    EXPECT_EQ(back.getPredictionRows(), nullptr);
    EXPECT_EQ(back.getClassFieldName(), nullptr);
}

TEST(results_safety, ClassificationReaderKeepsTheLocaleAndRefusesBrokenLabels) {
    MessageLog log;
    ScratchDir dir;
    std::string damaged = dir.file("damaged");
    std::string good = readFile(modelsFixture("models_classification.golden"));
    // Cutting off the last 12 bytes leaves a body that ends too early.
    writeFile(damaged, good.substr(0, good.size() - 12));
    // This locale writes a decimal comma, so a reader that followed it would misread 0.75. Where
    // it is not installed, setlocale returns null and this part is skipped.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) {
        for (const std::string& file : {modelsFixture("models_classification.golden"),
                                        modelsFixture("models_classification_v1.txt"), damaged}) {
            short rc = 0;
            ZYRDClassificationResult r(rc, file.c_str());
            EXPECT_EQ(rc, file == damaged ? -2 : 0) << file;
            // The caller's locale must be back after the failed load as well as after the good
            // ones.
            EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "de_DE.UTF-8") << file;
        }
        // The locale belongs to the whole process and would otherwise leak into later tests.
        std::setlocale(LC_NUMERIC, "C");
    }

    std::string file = dir.file("kept");
    writeFile(file, good);
    // Building the result does not touch the file, so it still holds the good bytes when the saves
    // below are refused.
    GoldenClassification g(file);
    // The line break is accepted here and refused only on saving, because a text in the file ends
    // with its line.
    EXPECT_EQ(g.result.addLabel("two\nlines"), 0);
    EXPECT_EQ(g.result.save(1), -2);
    EXPECT_EQ(readFile(file), good);
    std::fstream fs;
    // All three forms of save must refuse before the file is opened, since opening it for writing
    // in place would already empty it.
    EXPECT_EQ(g.result.save(fs), -2);
    EXPECT_FALSE(fs.is_open());
    EXPECT_EQ(readFile(file), good);
    EXPECT_EQ(g.result.save(0), -2);
    EXPECT_EQ(readFile(file), good);
    std::vector<long> numbers = log.numbers();
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.back(), 2213);
}
