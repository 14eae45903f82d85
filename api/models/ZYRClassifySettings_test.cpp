// Classification settings: the call lines and function parts of tree and
// neural runs as the kernel's reader takes them, the attribute weights and
// the error-weight table, the refusals of the checks and of the run, the
// mining-base texts of both versions and the old form, and deletion.
#include "api/models/ZYRClassifySettings.h"

#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRUseRel.h"
#include "api/models/ZYRModelSettingsTestSupport.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

using Strings = std::vector<std::string>;

// Fixture over the shared base_ and data_ members. Tests make settings with create(), turn them
// into a call line and parameter file with prepare(), and compare that file's text or what the
// reader lists from it.
class ClassifySettings : public ZYRModelSettingsTest {
protected:
    // Settings over D; null with the failure in the session's exception.
    ZYRClassifySettings* create(ZYR_ClassificationType type, ZYR_UseMode mode,
                                Strings inputs = {"A", "B"}, std::string classField = "K",
                                std::string inputResult = "", ZYRData* output = nullptr,
                                Strings outputs = {}, std::string classOutput = "",
                                std::string name = "S", short* rc = nullptr) {
        // Starts null, so a refused creation returns null and the tests can tell success by the
        // pointer alone; the return code is only needed to tell a warning from a clean success.
        ZYRClassifySettings* s = nullptr;
        const short made = ZYRClassifySettings::createObject(type, name, base_, data_, {}, inputs,
                                                             outputs, classField, mode, inputResult,
                                                             output, classOutput, s);
        if (rc != nullptr)
            *rc = made;
        return s;
    }
    // The tree and neural parameters as the getters give them back; the
    // starting values are none that they give.
    struct Tree {
        ZYR_TreeType type = static_cast<ZYR_TreeType>(-1);
        int unpruned = -1, distributions = -1;
        ZYRValueMapping* table = nullptr;
        long depth = -1, minimum = -1;
        double purity = -1;
        std::vector<double> weights{-1};
        // Passes the getter's return code on, so a test can first assert 0 and then compare the
        // values; an object left invalid by a refused setter gives a negative code here.
        short of(const ZYRClassifySettings& s) {
            return s.getTreeClfParameters(type, unpruned, distributions, table, depth, purity,
                                          minimum, weights);
        }
        // The order is tree type, unpruned tree, distributions, depth, minimum records: {0, 1, 1,
        // 0, 5} is a pruned tree with both products on, depth 0 and minimum 5. Purity, weights and
        // table are not in it and need their own comparisons.
        std::vector<long> numbers() const {
            return {type, unpruned, distributions, depth, minimum};
        }
    };
    struct Neural {
        ZYR_NetworkModel model = ZYR_DEFAULT_MODEL;
        double avg = -1, worst = -1, rate = -1, momentum = -1;
        int sensitivity = -1, normalize = -1;
        long in = -1, out = -1, passes = -1, h1 = -1, h2 = -1, h3 = -1;
        short of(const ZYRClassifySettings& s) {
            return s.getNeuralClfParameters(model, avg, worst, sensitivity, normalize, in, out,
                                            passes, h1, h2, h3, rate, momentum);
        }
        // The order is model, sensitivity, normalize, in-fraction, out-fraction, passes and the
        // three hidden layers. It differs from the getter's, where the two error limits come
        // between model and sensitivity.
        std::vector<long> numbers() const {
            return {model, sensitivity, normalize, in, out, passes, h1, h2, h3};
        }
        // Average error, worst error, learning rate, momentum. They are compared exactly, so a
        // value that lost digits in a saved text would show.
        std::vector<double> reals() const { return {avg, worst, rate, momentum}; }
    };
};

// Takes one settings object through test mode on four processes, test mode on one, and application
// mode, and compares the call line and function part of the runs.
TEST_F(ClassifySettings, TreeTestRunOnFourProcessesWritesThePartTheReaderTakes) {
    // The input result must exist before create(): test mode looks T up by name and refuses a
    // missing one with 1811. The pointer is kept because the parameter file holds T's file name,
    // not its object name.
    ZYRTestResult* t = result("T", ZYR_CLF_TREE_RESULT);
    ZYRClassifySettings* s = create(ZYR_TREE_CLASSIFICATION, ZYR_USE_TEST, {"A", "B"}, "K", "T");
    ASSERT_NE(s, nullptr) << number();
    // A fresh object's tree and neural defaults.
    Tree fresh;
    ASSERT_EQ(fresh.of(*s), 0);
    EXPECT_EQ(fresh.numbers(), std::vector<long>({0, 1, 1, 0, 5}));
    EXPECT_EQ(fresh.purity, 100.0);
    EXPECT_TRUE(fresh.weights.empty());
    EXPECT_EQ(fresh.table, nullptr);

    std::string call;
    // Four processes choose the program zyrtreep and add " -paraQuiet"; the run on one process
    // further down gives plain zyrtree.
    ASSERT_EQ(prepare(*s, call, 4), 0) << number();
    const std::string par = parameterFileOf(call);
    EXPECT_EQ(call, "zyrtreep -par " + par + " -paraQuiet");
    // The result type follows from algorithm and use mode together: a tree in test mode gives the
    // test type, and the same object gives the application type after the update below.
    EXPECT_EQ(s->getResultPointer()->getResultType(), ZYR_CLF_TREE_TEST_RESULT);
    // Octal 0600: the owner may read and write the parameter file, and nobody else has access.
    EXPECT_EQ(mode(par), 0600);
    std::string resultFile;
    ASSERT_EQ(s->getResultFile(resultFile), 0);
    // Compares the whole part, so line order counts too. The distribution line comes before the
    // unpruned-tree line, the reverse of the getter's order, and an empty weight list is just the
    // count 0 with no line of values after it.
    EXPECT_EQ(functionPart(par), "use-mode test\ninput-fields 2\nA\nB\nclass-field\nK\n"
                                 "output-fields 0\ninput-result-file " +
                                     t->getFileName() + "\nresult-file " + resultFile +
                                     "\ntreetype pruned-tree\nproduce-distribution 1\n"
                                     "produce-unpruned-tree 1\nmax-tree-depths 0\npurity 100\n"
                                     "min-nb-records-per-node 5\nattribute-weights 0\n");
    // Hands the same file to the reader, so the test covers not only the text written but also
    // that it is understood: purity 100 and minimum 5 must come back in the listing.
    const std::string listing = readBack("tree-classification", par);
    EXPECT_NE(listing.find("Purity:                  100\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("Min Nb Records Per Node: 5\n"), std::string::npos) << listing;

    // One process: no " -paraQuiet". Application: no class field.
    ASSERT_EQ(prepare(*s, call, 1), 0) << number();
    EXPECT_EQ(call, "zyrtree -par " + parameterFileOf(call));
    ZYRData* out = dataObject("O", root_ + "/o.dat");
    Strings inputs{"A"};
    Strings outputs{"A"};
    // Changes the existing object to application mode in place. This mode needs output data and a
    // class output field, but accepts an empty class field, which test mode refuses with 1805.
    ASSERT_EQ(s->update(ZYR_TREE_CLASSIFICATION, "S", data_, {}, inputs, outputs, "",
                        ZYR_USE_APPLICATION, "T", out, "PredictedClass"),
              0)
        << number();
    ASSERT_EQ(prepare(*s, call), 0) << number();
    const std::string application = functionPart(parameterFileOf(call));
    EXPECT_EQ(application.find("class-field\n"), std::string::npos) << application;
    // The class output field stands on the same line as its keyword, whereas class-field has its
    // value on the next line. The text stops at the input-result-file keyword because the path
    // after it varies.
    EXPECT_NE(application.find("output-fields 1\nA\nclass-output-field PredictedClass\n"
                               "input-result-file "),
              std::string::npos)
        << application;
    EXPECT_EQ(s->getResultPointer()->getResultType(), ZYR_CLF_TREE_APPL_RESULT);
    readBack("tree-classification", parameterFileOf(call));
}

// Checks the neural call line and defaults, then changed parameters and how their reals are
// written.
TEST_F(ClassifySettings, NeuralTrainingRunsSeriallyWithOneBlankBeforeTheFile) {
    ZYRClassifySettings* s = create(ZYR_NEURAL_CLASSIFICATION, ZYR_USE_TRAINING);
    ASSERT_NE(s, nullptr) << number();
    std::string call;
    ASSERT_EQ(prepare(*s, call), 0) << number();
    const std::string par = parameterFileOf(call);
    // The neural program takes the file name directly, without the "-par" that the tree programs
    // need.
    EXPECT_EQ(call, "zyrnclass " + par);
    EXPECT_EQ(s->getResultPointer()->getResultType(), ZYR_CLF_NEURAL_RESULT);
    const std::string part = functionPart(par);
    // Training was created without an input result, so the keyword must be missing altogether
    // rather than stand with an empty value.
    EXPECT_EQ(part.find("input-result-file"), std::string::npos) << part;
    // The two error limits share one line, as do the three hidden layers. The defaults show as 0 0
    // 1 for the layers and 1 for normalize-data; the other numbers are 0.
    EXPECT_NE(part.find("network-model default-model\nclassif-errors\n0 0\n"
                        "compute-sensitivity 0\nnormalize-data 1\nin-fraction 0\n"
                        "out-fraction 0\nmax-number-of-passes 0\nnb-hidden-units 0 0 1\n"
                        "learn-rate 0\nmomentum 0\noutlier-treatment as-valid-values\n"),
              std::string::npos)
        << part;
    const std::string listing = readBack("neural-classification", par);
    EXPECT_NE(listing.find("Number of hidden units: 0 0 1"), std::string::npos) << listing;

    // Reals keep their value: six digits where they suffice, more where not.
    ASSERT_EQ(s->setNeuralClfParameters(ZYR_BACK_PROPAGATION, 0.5, 1.25, 1, 0, 70, 30, 20, 4, 3, 0,
                                        0.1234567, 0.2),
              0);
    ASSERT_EQ(prepare(*s, call), 0) << number();
    const std::string changed = functionPart(parameterFileOf(call));
    // 0.1234567 has seven significant digits; at six it would become 0.123457. 0.2 must stay short
    // and not grow a tail of binary rounding digits.
    EXPECT_NE(changed.find("learn-rate 0.1234567\nmomentum 0.2\n"), std::string::npos) << changed;
    // The reader must see the layers in the order they were set, 4 3 0, with the trailing 0 kept.
    const std::string again = readBack("neural-classification", parameterFileOf(call));
    EXPECT_NE(again.find("Number of hidden units: 4 3 0"), std::string::npos) << again;
}

// Follows the attribute weights and the error-weight table into the parameter file, then checks
// the table's use relation and what a refused table leaves behind.
TEST_F(ClassifySettings, AttributeWeightsFollowTheirFieldsAndTheErrorWeightTableIsNamed) {
    ZYRClassifySettings* s = create(ZYR_TREE_CLASSIFICATION, ZYR_USE_TRAINING);
    ASSERT_NE(s, nullptr);
    std::string call;
    ASSERT_EQ(
        s->setTreeClfParameters(ZYR_UNPRUNED_TREE, 0, 1, nullptr, 7, 90, 3, {1, 0.5, 2, 3, 4}), 0);
    ASSERT_EQ(prepare(*s, call), 0) << number();
    std::string part = functionPart(parameterFileOf(call));
    // There are five weights for two input fields, and all five are written: the number of weights
    // is not forced to match the fields. Each weight is followed by a blank, the last one too, so
    // the line ends in "4 " before the line feed.
    EXPECT_NE(part.find("treetype unpruned-tree\nproduce-distribution 1\n"
                        "produce-unpruned-tree 0\nmax-tree-depths 7\npurity 90\n"
                        "min-nb-records-per-node 3\nattribute-weights 5\n1 0.5 2 3 4 \n"),
              std::string::npos)
        << part;
    readBack("tree-classification", parameterFileOf(call));

    // Z is not in the table: its weight leaves with it.
    Strings fields{"A", "Z", "C"}, none;
    ASSERT_EQ(s->update(ZYR_TREE_CLASSIFICATION, "S", data_, {}, fields, none, "K",
                        ZYR_USE_TRAINING, "", nullptr, ""),
              0);
    // Weights belong to fields by position: A has 1, Z has 2, C has 3. When the run drops Z, its
    // position goes from both lists, leaving the fields A C with the weights 1 3. Dropping only
    // the field would give C the weight 2.
    s->setAttributeWeights({1, 2, 3});
    // The second argument is the number of argument fields; an error-weight table is accepted with
    // two and refused with three.
    ZYRValueMapping* ew = valueMapping("EW", 2);
    ASSERT_EQ(s->setErrorWeightTable(ew), 0) << number();
    ASSERT_EQ(prepare(*s, call), 0) << number();
    part = functionPart(parameterFileOf(call));
    EXPECT_NE(part.find("input-fields 2\nA\nC\n"), std::string::npos) << part;
    EXPECT_NE(part.find("error-weight-vmp EW\n"), std::string::npos) << part;
    EXPECT_NE(part.find("attribute-weights 2\n1 3 \n"), std::string::npos) << part;
    // The mapping itself is counted outside the function part, so the whole file is searched. The
    // function part only names it, and the reader needs both to find the table.
    const std::string whole = read(parameterFileOf(call));
    EXPECT_NE(whole.find("value-mappings 1\n"), std::string::npos) << whole;
    const std::string listing = readBack("tree-classification", parameterFileOf(call));
    EXPECT_NE(listing.find("Error Weights Value Map: yes"), std::string::npos) << listing;

    // The table is in use: the value mapping refuses its deletion.
    EXPECT_EQ(ew->deleteObject(), -2);
    EXPECT_EQ(number(), 1342);

    // Three argument fields: refused, and the object is invalid until an
    // update succeeds.
    ZYRValueMapping* three = valueMapping("EW3", 3);
    // The refusal gives 1818 with the field count 3 as its insert. The earlier table EW stays
    // attached, as the next checks show.
    EXPECT_EQ(s->setTreeClfParameters(ZYR_PRUNED_TREE, 1, 1, three, 0, 100, 5, {}), -1);
    EXPECT_EQ(number(), 1818);
    EXPECT_EQ(insert(1), "3");
    EXPECT_EQ(s->getErrorWeightTable(), ew);
    // checkRc() leaves its own message 1800, so the number 1818 has to be read before this call.
    EXPECT_EQ(s->checkRc(), -2);
    EXPECT_EQ(number(), 1800);
    // The neural getter refuses as well, though a tree setter failed: validity belongs to the
    // whole object, not to one group of parameters.
    EXPECT_EQ(Neural().of(*s), -2);
    // The arguments are the same as before. A successful update alone makes the object valid
    // again, with no need to repeat the refused setter.
    EXPECT_EQ(s->update(ZYR_TREE_CLASSIFICATION, "S", data_, {}, fields, none, "K",
                        ZYR_USE_TRAINING, "", nullptr, ""),
              0);
    EXPECT_EQ(s->checkRc(), 0);
    // Giving up the table ends the use relation, which is what lets the deletion below return 0
    // where it gave -2 before.
    EXPECT_EQ(s->setErrorWeightTable(nullptr), 0);
    EXPECT_EQ(ew->deleteObject(), 0) << number();
}

// One row a refusal: what the settings get, and the message expected.
struct Refusal {
    // Only labels the row in the output of a failed expectation.
    const char* what;
    long number;
    // The return code expected: -1 or -2, depending on where the refusal happens.
    short severity;
    std::string insert1;
};

// Works through three tables in turn: refusals at creation, neural values out of range, and
// settings that are accepted when made but refused by the run.
TEST_F(ClassifySettings, ChecksAndRunRefuseWithTheirMessages) {
    ZYRData* out = dataObject("O", root_ + "/o.dat");
    result("T", ZYR_CLF_TREE_RESULT);
    result("N", ZYR_CLF_NEURAL_RESULT);
    // Comparisons with NaN are false, so a range check written as "below 0 or above 100" would let
    // it through; the NaN row below makes sure that it is refused.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Leaves just the range-checked values open and fixes the rest. The hidden-unit argument goes
    // to the second layer; the first is 0 and the third 1.
    auto neural = [](ZYRClassifySettings& s, double avg, double worst, long in, long outF,
                     long passes, long h, double rate, double momentum) {
        return s.setNeuralClfParameters(ZYR_DEFAULT_MODEL, avg, worst, 0, 1, in, outF, passes, 0, h,
                                        1, rate, momentum);
    };
    // Creation refusals: the arguments of create() and what they give.
    struct Args {
        ZYR_ClassificationType type;
        ZYR_UseMode mode;
        Strings inputs;
        std::string classField, inputResult;
        ZYRData* output = nullptr;
        Strings outputs = {};
        std::string classOutput = "", name = "S";
    };
    const auto tree = ZYR_TREE_CLASSIFICATION;
    const auto type0 = static_cast<ZYR_ClassificationType>(0);
    const auto train = ZYR_USE_TRAINING, test = ZYR_USE_TEST, apply = ZYR_USE_APPLICATION;
    // Some rows break two rules and so pin the order of the checks. "no class field" also lacks an
    // input result, yet 1805 comes before 1806; "application without output" also lacks a class
    // output field, yet 1812 comes before 1813.
    const std::vector<std::pair<Refusal, Args>> creations = {
        {{"type 0", 1815, -1, "S"}, {type0, train, {"A"}, "K", ""}},
        {{"no class field", 1805, -1, ""}, {tree, test, {"A"}, "", ""}},
        {{"test without input result", 1806, -1, ""}, {tree, test, {"A"}, "K", ""}},
        {{"missing input result", 1811, -1, "X"}, {tree, test, {"A"}, "K", "X"}},
        {{"tree naming a neural result", 1817, -1, "N"}, {tree, test, {"A"}, "K", "N"}},
        {{"application without output", 1812, -1, ""}, {tree, apply, {"A"}, "", "T"}},
        {{"no class output field", 1813, -1, ""},
         {tree, apply, {"A"}, "", "T", out, {"A"}, "", "S"}},
        {{"class output field among outputs", 1814, -1, "A"},
         {tree, apply, {"A"}, "", "T", out, {"A"}, "A", "S"}},
        {{"empty name", 1001, -1, ""}, {tree, train, {"A"}, "K", "", nullptr, {}, "", ""}},
        {{"field with a line feed", 1017, -1, "A\nB"}, {tree, train, {"A\nB"}, "K", ""}},
    };
    for (const auto& [r, c] : creations) {
        short rc = 0;
        // The exception is shared by the whole session. Clearing it first means the number read
        // below comes from this row and not from the one before.
        ZYRException::clear(ZYRBase::pcvException);
        EXPECT_EQ(create(c.type, c.mode, c.inputs, c.classField, c.inputResult, c.output, c.outputs,
                         c.classOutput, c.name, &rc),
                  nullptr)
            << r.what;
        EXPECT_EQ(rc, r.severity) << r.what;
        EXPECT_EQ(number(), r.number) << r.what;
        EXPECT_EQ(insert(1), r.insert1) << r.what;
    }
    // Output fields without output data: a warning and a valid object.
    short rc = 0;
    // A positive code is a warning: 1 with message 1568, while the pointer is still set and the
    // object passes its checks. This object then serves the range table.
    ZYRClassifySettings* warned = create(ZYR_NEURAL_CLASSIFICATION, ZYR_USE_TRAINING, {"A"}, "K",
                                         "", nullptr, {"B"}, "", "W", &rc);
    ASSERT_NE(warned, nullptr);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(number(), 1568);
    EXPECT_EQ(warned->checkRc(), 0);

    // Neural ranges; each refusal leaves the object invalid until update.
    struct Range {
        Refusal r;
        // The columns stand in the order of the neural lambda's parameters, so a row can be passed
        // straight through.
        double avg, worst;
        long in, outF, passes, hidden;
        double rate, momentum;
    };
    // Each row puts a single value out of range and leaves the others at 0, which is accepted, so
    // the message can only come from that value. 100.5 lies just above the upper bound of 100.
    const std::vector<Range> ranges = {
        {{"average error 100.5", 1803, -1, "100.5"}, 100.5, 0, 0, 0, 0, 0, 0, 0},
        {{"average error NaN", 1803, -1, "nan"}, nan, 0, 0, 0, 0, 0, 0, 0},
        {{"worst error 100.5", 1804, -1, "100.5"}, 0, 100.5, 0, 0, 0, 0, 0, 0},
        {{"in-fraction", 1819, -1, "-1"}, 0, 0, -1, 0, 0, 0, 0, 0},
        {{"out-fraction", 1820, -1, "-2"}, 0, 0, 0, -2, 0, 0, 0, 0},
        {{"passes", 1928, -1, "-3"}, 0, 0, 0, 0, -3, 0, 0, 0},
        {{"hidden units", 1821, -1, "-4"}, 0, 0, 0, 0, 0, -4, 0, 0},
        {{"learning rate 100.5", 1822, -1, "100.5"}, 0, 0, 0, 0, 0, 0, 100.5, 0},
        {{"momentum below 0", 1823, -1, "-0.5"}, 0, 0, 0, 0, 0, 0, 0, -0.5},
        {{"momentum infinite", 1823, -1, "inf"}, 0, 0, 0, 0, 0, 0, 0, inf},
    };
    Strings inputs{"A"}, none;
    for (const Range& g : ranges) {
        const Refusal& r = g.r;
        ZYRException::clear(ZYRBase::pcvException);
        EXPECT_EQ(
            neural(*warned, g.avg, g.worst, g.in, g.outF, g.passes, g.hidden, g.rate, g.momentum),
            r.severity)
            << r.what;
        // Number and insert must be read before checkRc(), which replaces the message with 1800.
        EXPECT_EQ(number(), r.number) << r.what;
        EXPECT_EQ(insert(1), r.insert1) << r.what;
        EXPECT_EQ(warned->checkRc(), -2) << r.what;
        EXPECT_EQ(number(), 1800) << r.what;
        // Makes the object valid for the next row. Without it, the -2 from checkRc() there could
        // still stem from this row's refusal.
        ASSERT_EQ(warned->update(ZYR_NEURAL_CLASSIFICATION, "W", data_, {}, inputs, none, "K",
                                 ZYR_USE_TRAINING, "", nullptr, ""),
                  0)
            << r.what;
    }
    // The bounds themselves are accepted.
    EXPECT_EQ(neural(*warned, 100, 100, 0, 0, 0, 0, 100, 0), 0);

    // Refusals at run time, before any parameter file is written.
    struct Run {
        Refusal r;
        // Makes the settings through the reference, because some rows need a setter call after
        // creation. The lambdas capture the test's locals by reference and so must not outlive it.
        std::function<void(ZYRClassifySettings*&)> make;
    };
    const std::vector<Run> runs = {
        {{"no input field in the table", 1808, -1, ""},
         [&](ZYRClassifySettings*& s) {
             // Creation does not compare field names with the table; the run does. A missing field
             // is just dropped while others remain, so it takes two unknown names, leaving none,
             // to reach 1808.
             s = create(ZYR_TREE_CLASSIFICATION, ZYR_USE_TRAINING, {"X", "Y"}, "K");
         }},
        {{"no output field in the table", 1809, -1, ""},
         [&](ZYRClassifySettings*& s) {
             // The input field A and the class output field P are acceptable, which leaves the
             // output field X as the only cause.
             s = create(ZYR_TREE_CLASSIFICATION, ZYR_USE_APPLICATION, {"A"}, "", "T", out, {"X"},
                        "P");
         }},
        {{"class field not in the table", 1810, -1, ""},
         [&](ZYRClassifySettings*& s) {
             s = create(ZYR_TREE_CLASSIFICATION, ZYR_USE_TRAINING, {"A"}, "Z");
         }},
        {{"type 3", 1816, -2, "S"},
         [&](ZYRClassifySettings*& s) {
             s = create(ZYR_TREE_CLASSIFICATION, ZYR_USE_TRAINING);
             // The setter takes 3 and returns 0; the value is refused only when the run has to
             // choose a program for it.
             EXPECT_EQ(s->setClassifyAlg(static_cast<ZYR_ClassificationType>(3)), 0);
         }},
        {{"class strength field with a line feed", 1017, -1, "x\ny"},
         [&](ZYRClassifySettings*& s) {
             s = create(ZYR_TREE_CLASSIFICATION, ZYR_USE_TRAINING);
             // The parameter file is read by lines, so a line feed inside a name would split it in
             // two. The run refuses it with 1017, the number creation gives for such an input
             // field.
             s->setClassStrengthField("x\ny");
         }},
    };
    for (const Run& r : runs) {
        ZYRClassifySettings* s = nullptr;
        r.make(s);
        ASSERT_NE(s, nullptr) << r.r.what << " " << number();
        std::string call;
        EXPECT_EQ(prepare(*s, call), r.r.severity) << r.r.what;
        EXPECT_EQ(number(), r.r.number) << r.r.what;
        EXPECT_EQ(insert(1), r.r.insert1) << r.r.what;
        // Shows that the refusal came before the parameter file was written, so nothing is left on
        // disk.
        EXPECT_EQ(parFiles(), 0) << r.r.what;
        // Every row creates its settings under the name S, so this one goes before the next is
        // made.
        delete s;
    }
}

TEST_F(ClassifySettings, AnInputResultGoneAfterTheChecksLeavesNoParameterFile) {
    ZYRTestResult* t = result("T", ZYR_CLF_TREE_RESULT);
    ZYRClassifySettings* s = create(ZYR_TREE_CLASSIFICATION, ZYR_USE_TEST, {"A"}, "K", "T");
    ASSERT_NE(s, nullptr);
    // The input result passed the check at creation and disappears only now, so the run has to
    // look it up again rather than rely on the earlier check.
    delete t;
    std::string call;
    // The message is 1811 as at creation, but the severity is -2 here and -1 there.
    EXPECT_EQ(prepare(*s, call, 4), -2);
    EXPECT_EQ(number(), 1811);
    EXPECT_EQ(insert(1), "T");
    // The program name is already in the call line when the lookup fails, but no "-par" follows,
    // because there is no file to name.
    EXPECT_EQ(call, "zyrtreep ");
    std::string result, par, out, err, lst, trc, sts;
    // Asks the result object for the names the run would have used; of the seven, only the
    // parameter file matters here.
    ASSERT_EQ(s->getResultPointer()->buildFileNames(result, par, out, err, lst, trc, sts), 0);
    EXPECT_FALSE(std::filesystem::exists(par)) << par;
}

TEST_F(ClassifySettings, InputWrittenByAnEarlierStepSkipsTheFieldChecks) {
    // Normally a field outside the table is dropped and such a class field is refused with 1810.
    // Data an earlier step has yet to write cannot be compared that way, so New and Later must
    // reach the file as given.
    ZYRClassifySettings* s =
        create(ZYR_TREE_CLASSIFICATION, ZYR_USE_TRAINING, {"A", "New"}, "Later");
    ASSERT_NE(s, nullptr);
    std::string call, copy;
    ZYROutputInfoSet info{ZYROutputInfo("ID", root_ + "/d.out")};
    // Calls prepareRun() directly, because the set of earlier outputs has to be handed in.
    ASSERT_EQ(s->prepareRun(call, copy, info, 0, 0, {}, "", "", "", 0), 0) << number();
    const std::string part = functionPart(parameterFileOf(call));
    EXPECT_NE(part.find("input-fields 2\nA\nNew\nclass-field\nLater\n"), std::string::npos) << part;
}

// Saves an object with few defaults, reads the text back member by member, then does the same from
// the older text form.
TEST_F(ClassifySettings, TheTextKeepsEveryMemberAndReadsTheOlderForms) {
    ZYRValueMapping* ew = valueMapping("EW", 2);
    ZYRClassifySettings* s = create(ZYR_NEURAL_CLASSIFICATION, ZYR_USE_TRAINING, {"A", "B"}, "K");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->setNeuralClfParameters(ZYR_KOHONEN_MAP, 1.5, 2.5, 1, 0, 70, 30, 20, 4, 3, 2,
                                        0.1234567, 0.2),
              0);
    // The tree parameters are set on a neural object on purpose: both groups are kept and saved
    // whatever the algorithm is. Purity 0 and minimum 0 are accepted here and change only on
    // loading.
    ASSERT_EQ(s->setTreeClfParameters(ZYR_UNPRUNED_TREE, 0, 0, ew, 7, 0.0, 0, {0.5, 2}), 0);
    s->setClassStrengthField("Strength");
    std::ostringstream saved;
    ASSERT_EQ(s->save(saved), 0);
    const std::string text = saved.str();
    // Finds where the object's own lines begin, at the input-field count; the text before them is
    // not compared.
    const size_t fields = text.find("2\nA\nB\n0\n0\nK\n\n\nStrength\n");
    ASSERT_NE(fields, std::string::npos) << text;
    const std::string own = text.substr(fields);
    // After Strength come the errors, sensitivity, normalize, the model as 1, and the other neural
    // values. Then follow outlier treatment 0, tree type 1 and its two flags, "7 0 0" for depth,
    // minimum and purity, two weights, 1 and the table's name, and last the algorithm, 2 for
    // neural.
    EXPECT_EQ(own, "2\nA\nB\n0\n0\nK\n\n\nStrength\n1.5\n2.5\n1\n0\n1\n70\n30\n20\n4\n3\n2\n"
                   "0.1234567\n0.2\n0\n1\n0\n0\n7 0 0\n2\n0.5\n2\n1\nEW\n2\n");

    // Read back: minimum 0 and purity 0 become 5 and 100, everything else
    // as saved.
    delete s;
    std::istringstream in(text);
    // The version tells the loader which lines to expect: with this one the outlier-treatment line
    // is read, with "Version6" it is not. A wrong version would shift every value after that line.
    ASSERT_EQ(ZYRClassifySettings::load(in, base_, "Version6.1.00"), 0) << number();
    ZYRClassifySettings* back = nullptr;
    ASSERT_EQ(ZYRGetElement(base_, "S", back), 0);
    ASSERT_NE(back, nullptr);
    Neural neural;
    ASSERT_EQ(neural.of(*back), 0);
    EXPECT_EQ(neural.numbers(), std::vector<long>({1, 1, 0, 70, 30, 20, 4, 3, 2}));
    EXPECT_EQ(neural.reals(), std::vector<double>({1.5, 2.5, 0.1234567, 0.2}));
    Tree tree;
    ASSERT_EQ(tree.of(*back), 0);
    EXPECT_EQ(tree.numbers(), std::vector<long>({1, 0, 0, 7, 5}));
    EXPECT_EQ(tree.purity, 100.0);
    EXPECT_EQ(tree.weights, std::vector<double>({0.5, 2}));
    // The text holds only the name EW; loading must turn it back into the mapping registered in
    // the mining base.
    EXPECT_EQ(tree.table, ew);
    EXPECT_EQ(back->getClassStrengthField(), "Strength");
    EXPECT_EQ(back->getClassifyAlg(), ZYR_NEURAL_CLASSIFICATION);

    // Defaults write line 28 as "0 5 100"; a "Version6" text (the fixture: a
    // tree object S over D in training mode) has no outlier-treatment line
    // and saves back with it.
    ASSERT_EQ(back->deleteObject(), 0);
    std::ifstream older(fixture("classify-version6.txt"));
    ASSERT_EQ(ZYRClassifySettings::load(older, base_, "Version6"), 0) << number();
    ASSERT_EQ(ZYRGetElement(base_, "S", back), 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getOutlierTreatment(), 0);
    EXPECT_EQ(back->getClassifyAlg(), ZYR_TREE_CLASSIFICATION);
    std::ostringstream resaved;
    ASSERT_EQ(back->save(resaved), 0);
    EXPECT_EQ(resaved.str().substr(resaved.str().find("1\nA\n0\n0\nK\n")),
              "1\nA\n0\n0\nK\n\n\n\n0\n0\n0\n1\n0\n0\n0\n0\n0\n0\n1\n0\n0\n0\n0\n1\n1\n"
              "0 5 100\n0\n0\n1\n");
}

// Saves a whole mining base, deletes it, loads it again and then runs the reloaded settings.
TEST_F(ClassifySettings, TheMiningBaseSavesAndReloadsTheSettingsBeforeTheirResult) {
    result("T", ZYR_CLF_TREE_RESULT);
    ZYRValueMapping* ew = valueMapping("EW", 2);
    ZYRClassifySettings* s = create(ZYR_TREE_CLASSIFICATION, ZYR_USE_TEST, {"A", "B"}, "K", "T");
    ASSERT_NE(s, nullptr) << number();
    ASSERT_EQ(s->setTreeClfParameters(ZYR_UNPRUNED_TREE, 1, 0, ew, 3, 0.1234567, 7, {1, 2}), 0);
    ASSERT_EQ(base_->save(), 0) << number();
    delete base_;
    // Deleting the base took its objects along, so s and ew must not be used from here on. The
    // null keeps no stale base pointer if loading fails.
    base_ = nullptr;
    // The settings come before the results in the file: loading does not
    // look their input result up.
    ASSERT_EQ(ZYRMiningBase::load("M", base_), 0) << number();
    ZYRClassifySettings* back = nullptr;
    ASSERT_EQ(ZYRGetElement(base_, "S", back), 0);
    ASSERT_NE(back, nullptr);
    // The input result is held by name, so the settings can load before T exists. The prepare() at
    // the end shows that the name is resolved by then.
    EXPECT_EQ(back->getInputResultName(), "T");
    Tree tree;
    ASSERT_EQ(tree.of(*back), 0);
    EXPECT_EQ(tree.numbers(), std::vector<long>({1, 1, 0, 3, 7}));
    EXPECT_EQ(tree.purity, 0.1234567);
    EXPECT_EQ(tree.weights, std::vector<double>({1, 2}));
    ZYRValueMapping* stored = nullptr;
    ASSERT_EQ(ZYRGetElement(base_, "EW", stored), 0);
    ASSERT_NE(stored, nullptr);
    // The table must be the mapping of the reloaded base, found by name.
    EXPECT_EQ(tree.table, stored);
    std::string call;
    ASSERT_EQ(prepare(*back, call), 0) << number();
    readBack("tree-classification", parameterFileOf(call));
}

TEST_F(ClassifySettings, AnImportRelatesTheSettingsToTheImportedCopies) {
    ZYRValueMapping* ew = valueMapping("EW", 2);
    ZYRClassifySettings* s = create(ZYR_TREE_CLASSIFICATION, ZYR_USE_TRAINING, {"A"}, "K");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->setErrorWeightTable(ew), 0);
    const std::string dir = root_ + "/export";
    std::filesystem::create_directories(dir);
    ASSERT_EQ(base_->exportBase(dir, "E"), 0) << number();

    // The target already holds a D, an EW and an S: the imported ones take
    // new names, and the settings use the imported copies.
    ZYRMiningBase* target = nullptr;
    ASSERT_EQ(ZYRMiningBase::createObject("N", "", target), 0);
    // The helpers create their objects in base_, so it points to the target for a while to fill
    // that one, and is set back before the import.
    ZYRMiningBase* kept = base_;
    base_ = target;
    ZYRData* ownData = dataObject("D", root_ + "/n.dat");
    ZYRValueMapping* ownTable = valueMapping("EW", 2);
    ASSERT_NE(create(ZYR_TREE_CLASSIFICATION, ZYR_USE_TRAINING, {"A"}, "K"), nullptr);
    base_ = kept;
    // Greater or equal, because a positive code is only a warning.
    ASSERT_GE(target->import(dir, "E"), 0) << number();
    ZYRClassifySettings* imported = nullptr;
    ASSERT_EQ(ZYRGetElement(target, "S_1", imported), 0);
    ASSERT_NE(imported, nullptr);
    ZYRData* input = imported->getInputData();
    ASSERT_NE(input, nullptr);
    // Both bases have a D, so a lookup by the old name would give the target's own data. The
    // settings must follow the renaming to D_1.
    EXPECT_NE(input, ownData);
    EXPECT_EQ(input->getName(), "D_1");
    ZYRValueMapping* table = imported->getErrorWeightTable();
    ASSERT_NE(table, nullptr);
    EXPECT_NE(table, ownTable);
    EXPECT_EQ(table->getName(), "EW_1");
    // The test made this base itself, apart from base_, and so deletes it too.
    delete target;
}

TEST_F(ClassifySettings, AnOldSectionGivesOneObjectForEachEntry) {
    // Fixture: two objects over D without selection, output data, result or
    // job; the three ignored integers of the first hold anything.
    const std::string file = fixture("classify-old.txt");
    ZYRException* failure = nullptr;
    ZYRIFStream in(file, "", failure);
    ASSERT_EQ(failure, nullptr);
    // One call reads the whole section, so both entries must be registered after it.
    ASSERT_EQ(ZYRClassifySettings::loadV1(in, base_), 0) << number();
    ZYRClassifySettings* first = nullptr;
    ZYRClassifySettings* second = nullptr;
    ASSERT_EQ(ZYRGetElement(base_, "Old1", first), 0);
    ASSERT_EQ(ZYRGetElement(base_, "Old2", second), 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getClassifyAlg(), ZYR_NEURAL_CLASSIFICATION);
    EXPECT_EQ(second->getClassifyAlg(), ZYR_TREE_CLASSIFICATION);
    Neural neural;
    ASSERT_EQ(neural.of(*first), 0);
    // The model, the flags and the fractions 70 and 30 come from the old text. Passes 0 and the
    // layers 0 0 1 equal a fresh object's defaults, as do the zero learning rate and momentum
    // below.
    EXPECT_EQ(neural.numbers(), std::vector<long>({2, 1, 0, 70, 30, 0, 0, 0, 1}));
    EXPECT_EQ(neural.reals(), std::vector<double>({1.5, 2.5, 0, 0}));
    Tree tree;
    ASSERT_EQ(tree.of(*second), 0);
    // These equal the tree defaults of a fresh object, with purity 100 below.
    EXPECT_EQ(tree.numbers(), std::vector<long>({0, 1, 1, 0, 5}));
    EXPECT_EQ(tree.purity, 100.0);
}

// Puts unknown numbers into a saved text. Loading accepts them, and the run must refuse them
// before it writes anything.
TEST_F(ClassifySettings, UnknownWordsAreRefusedBeforeTheFileIsOpened) {
    result("T", ZYR_CLF_NEURAL_RESULT);
    ZYRClassifySettings* s = create(ZYR_NEURAL_CLASSIFICATION, ZYR_USE_TRAINING, {"A"}, "K");
    ASSERT_NE(s, nullptr);
    std::ostringstream saved;
    ASSERT_EQ(s->save(saved), 0);
    const std::string text = saved.str();
    const size_t own = text.find("1\nA\n0\n0\nK\n");
    ASSERT_NE(own, std::string::npos);
    // Frees the name S for the objects loaded from the changed texts.
    delete s;
    // The object's own lines from the input-field count on: 3 is the use
    // mode, 5 the input result, 21 the outlier treatment.
    auto changed = [&](int line, const std::string& value, int line2 = -1,
                       const std::string& value2 = "") {
        std::vector<std::string> lines;
        std::istringstream in(text.substr(own));
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        // The index counts from 0 at the input-field count. With "1 A 0 0 K" at the start, index 3
        // is the second 0, the use mode, and index 4 is K.
        lines[line] = value;
        if (line2 >= 0)
            lines[line2] = value2;
        // The lines before the object's own are put back unchanged, so the loader sees a text that
        // differs only in the chosen values.
        std::string all = text.substr(0, own);
        for (const std::string& l : lines)
            all += l + "\n";
        return all;
    };
    // Mode 7 also gets the input result T, because a missing input result has refusals of its own
    // that could come first.
    for (const auto& [version, value] : std::vector<std::pair<std::string, std::string>>{
             {changed(3, "7", 5, "T"), "7"}, {changed(21, "9"), "9"}}) {
        std::istringstream in(version);
        ASSERT_EQ(ZYRClassifySettings::load(in, base_, "Version6.1.00"), 0) << number();
        ZYRClassifySettings* loaded = nullptr;
        ASSERT_EQ(ZYRGetElement(base_, "S", loaded), 0);
        ASSERT_NE(loaded, nullptr);
        std::string call;
        EXPECT_EQ(prepare(*loaded, call), -2) << value;
        EXPECT_EQ(number(), 1824) << value;
        // The second insert carries the value refused; the number 1824 is the same for both rows.
        EXPECT_EQ(insert(2), value);
        EXPECT_EQ(parFiles(), 0);
        delete loaded;
    }
}

// Covers deletion while others use the object, deletion through a copy that is not registered, and
// deletion through a typed pointer.
TEST_F(ClassifySettings, DeletionRespectsUsersRunsAndCopies) {
    ZYRClassifySettings* s = create(ZYR_TREE_CLASSIFICATION, ZYR_USE_TRAINING);
    ASSERT_NE(s, nullptr);
    // Only its address matters: it serves as the user's identity in the relation, and the type
    // number beside it decides the message.
    int user = 0;
    for (const auto& [type, message] :
         std::vector<std::pair<ZYRTypedPointer::Type, long>>{{18, 1556}, {8, 1557}}) {
        // Constructing the relation is enough to mark s as used. It is deleted at the end of each
        // round so that the next message comes from one user only.
        auto* relation = new ZYRUseRel(ZYRTypedPointer(&user, type), s);
        EXPECT_EQ(s->deleteObject(), -2);
        EXPECT_EQ(number(), message);
        EXPECT_EQ(insert(1), "S");
        delete relation;
    }
    // A copy: same name, same mining base, not the registered object.
    ASSERT_EQ(s->deleteElement(base_), 0);
    // The deleteElement() above took s out of the base without freeing it, so a new S can be
    // registered while s lives on as the copy.
    ZYRClassifySettings* registered = create(ZYR_TREE_CLASSIFICATION, ZYR_USE_TRAINING);
    ASSERT_NE(registered, nullptr);
    ZYRClassifySettings* found = nullptr;
    // The lookup goes by name, finds the registered object and returns 0, but leaves message 1802
    // to say that the caller held a copy.
    EXPECT_EQ(s->originalPtr(found, ZYRBase::pcvException, 1), 0);
    EXPECT_EQ(found, registered);
    EXPECT_EQ(number(), 1802);
    // Called on the copy, this removes the registered object of that name, as the lookup below
    // shows.
    EXPECT_EQ(s->deleteObject(), 0);
    // A name not found is no failure: the call returns 0 and sets the pointer to null, so both
    // have to be checked.
    EXPECT_EQ(ZYRGetElement(base_, "S", found), 0);
    EXPECT_EQ(found, nullptr);

    // Through the typed pointer of type 2.
    ZYRClassifySettings* typed = create(ZYR_TREE_CLASSIFICATION, ZYR_USE_TRAINING);
    ASSERT_NE(typed, nullptr);
    // The temporary only wraps the pointer; deletePointer() deletes the settings and also takes S
    // out of the base.
    ZYRTypedPointer(typed).deletePointer();
    EXPECT_EQ(ZYRGetElement(base_, "S", found), 0);
    EXPECT_EQ(found, nullptr);
}

} // namespace
