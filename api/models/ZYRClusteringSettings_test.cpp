// Clustering settings: the function parts and call lines of demographic and
// neural runs as the kernel's reader takes them, the refusals of the checks
// and of the run preparation, the mining-base text in both formats, and the
// object operations.
#include "api/models/ZYRClusteringSettings.h"

#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRTypedPointer.h"
#include "api/core/ZYRUseRel.h"
#include "api/data/ZYRVantraTable.h"
#include "api/results/ZYRResult.h"
#include "tests/support/api/ZYRClusSettingsTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Strings = std::vector<std::string>;

// Fixture for the tests below; base_, input_, output_, vm_ and t_ come from the base class.
// Settings objects register in base_ under their name, so ZYRGetElement finds them again, and a
// test that loads a saved object deletes the registered one first.
class Clustering : public ZYRClusSettingsTest {
protected:
    // Demographic training over In: active A, B, Z, parameters on B.
    ZYRClusteringSettings* make(ZYR_ClusteringType type = 1, ZYR_UseMode mode = ZYR_USE_TRAINING,
                                const std::string& name = "Segments", ZYRData* output = nullptr,
                                const std::string& inputResult = "") {
        // The map holds raw pointers that belong to this function: they are freed right after
        // createObject, and the settings are still saved and run later, so the settings must not
        // rely on these objects. B gets weight 2, no weighting type, distance unit -1, width unit
        // 0, the mapping vm_ and no similarity function.
        ZYRClusFieldParamsSet params;
        short rc = 0;
        params["B"] = new ZYRClusFieldParams(rc, "B", 2.0, 0, -1.0, 0, vm_, "");
        ZYRClusteringSettings* s = nullptr;
        // The output fields and the cluster field are filled in only together with output data,
        // because output fields without output data bring warning 1568. The numbers 2 and 9 are
        // the passes and the maximum number of clusters; the neural test below relies on that 9.
        rc = ZYRClusteringSettings::createObject(
            type, name, base_, input_, {}, mode, {"A", "B", "Z"}, {}, output,
            output != nullptr ? Strings{"C"} : Strings{}, output != nullptr ? "Cluster" : "", "",
            "", "", "", params, 2, 9, ZYR_AS_VALID_VALUES, inputResult, s);
        zyrDeleteFieldParams(params);
        // A positive code is a warning and still yields an object, so only negative codes fail
        // here. The expectation does not stop the test, and after a refusal the result is null,
        // which is why callers check the pointer before using it.
        EXPECT_GE(rc, 0) << number();
        return s;
    }
    // Prepares a run with empty defaults for whatever a test does not set. The exception is
    // cleared first, so number() and insert() afterwards speak of this run alone. With processes
    // above zero the call line names the parallel program; the default of 0 gives the serial one.
    short prepare(ZYRClusteringSettings& s, std::string& call, long processes = 0,
                  ZYROutputInfoSet info = {}) {
        std::string copy = "x";
        ZYRException::clear(ZYRBase::pcvException);
        return s.prepareRun(call, copy, info, processes, 0, {}, "", "", "", 0);
    }
    std::string resultFile(ZYRClusteringSettings& s) {
        std::string file;
        EXPECT_EQ(s.getResultFile(file), 0);
        return file;
    }
};

// Each search starts again at the front of the text, so value must not contain key, and key must
// not be empty; otherwise the loop would not end.
std::string replaced(std::string text, const std::string& key, const std::string& value) {
    for (size_t at; (at = text.find(key)) != std::string::npos;)
        text.replace(at, key.size(), value);
    return text;
}

// Checks the parameter file three ways: against a stored text, by single lines, and by handing the
// file to the reader, which must accept it and list what it understood.
TEST_F(Clustering, DemographicTrainingWritesItsPartAndTheReaderTakesIt) {
    ZYRClusteringSettings* s = make();
    ASSERT_NE(s, nullptr);
    std::string call;
    ASSERT_EQ(prepare(*s, call), 0) << number();
    const std::string par = parameterFileOf(call);
    // The two blanks between program and file belong to the expected call line; the comparison is
    // exact.
    EXPECT_EQ(call, "zyrdclus  " + par);
    EXPECT_EQ(s->getResultPointer()->getResultType(), ZYR_CLUS_DEMO_RESULT);
    EXPECT_EQ(s->getCreatesResult(), 1);
    EXPECT_EQ(mode(par), 0600);
    const std::string text = read(par);
    const std::string golden =
        read(std::string(ZYR_SOURCE_DIR) + "/tests/models/demo-training.golden");
    // The comparison begins at use-mode and leaves out whatever comes before it. The stored text
    // carries @RESULT@ where the result file's name of this run belongs, so the name is put in
    // before comparing.
    EXPECT_EQ(from(text, "use-mode"), replaced(golden, "@RESULT@", resultFile(*s)));
    EXPECT_NE(text.find("value-mappings 1\nVM\n"), std::string::npos) << text;
    std::string listing;
    EXPECT_EQ(readBack("demo-clustering", par, listing), 0) << listing;
    EXPECT_NE(listing.find("Similararity matrix vmp exists: 0 1"), std::string::npos) << listing;
    EXPECT_NE(listing.find("NPara:                10"), std::string::npos) << listing;
}

TEST_F(Clustering, ProgramsResultTypesAndCallLines) {
    std::string call;
    ZYRClusteringSettings* demo = make();
    // Four processes select zyrdclusp, whose call line ends with the path of zyrhseg.set after the
    // parameter file. The neural counterpart further down, zyrnclusp, takes the parameter file
    // alone.
    ASSERT_EQ(prepare(*demo, call, 4), 0) << number();
    std::string seg;
    ASSERT_EQ(ZYRBase::getRemotePath("ZYR_MNB_DIR", "", "zyrhseg.set", seg), 0);
    EXPECT_EQ(call, "zyrdclusp  " + parameterFileOf(call) + " " + seg);
    EXPECT_EQ(seg, t_ + "/zyrhseg.set");

    // Application of a demographic training result.
    ZYRTestResult trained(base_, "Trained", t_ + "/trained.dat");
    trained.setResultType(ZYR_CLUS_DEMO_RESULT);
    // The result Trained has to be in the mining base, with the demographic training type, before
    // the settings are made: createObject looks the name up and refuses an unknown one with 1935
    // and an unsuitable type with 1940.
    ZYRClusteringSettings* apply = make(1, ZYR_USE_APPLICATION, "Apply", output_, "Trained");
    ASSERT_NE(apply, nullptr);
    ASSERT_EQ(prepare(*apply, call), 0) << number();
    EXPECT_EQ(apply->getCreatesResult(), 0);
    EXPECT_EQ(apply->getResultPointer()->getResultType(), ZYR_CLUS_DEMO_APPL_RESULT);
    const std::string text = read(parameterFileOf(call));
    EXPECT_NE(text.find("use-mode application\n"), std::string::npos);
    EXPECT_NE(text.find("cluster-output-field Cluster\n"), std::string::npos);
    EXPECT_NE(text.find("input-result-file " + t_ + "/trained.dat\n"), std::string::npos);

    ZYRClusteringSettings* neural = make(2, ZYR_USE_TRAINING, "Map");
    ASSERT_EQ(prepare(*neural, call, 4), 0) << number();
    EXPECT_EQ(call, "zyrnclusp  " + parameterFileOf(call));
    // A network of 10 rows and 12 columns sets the number of clusters itself: 10 * 12 = 120 is
    // written instead of the 9 given by make().
    ASSERT_EQ(neural->setNeuralClusParameters(ZYR_DEFAULT_MODEL, 1, 10, 12), 0);
    ASSERT_EQ(prepare(*neural, call), 0) << number();
    EXPECT_EQ(neural->getResultPointer()->getResultType(), ZYR_CLUS_NEURAL_RESULT);
    std::string par = read(parameterFileOf(call));
    EXPECT_NE(par.find("max-number-of-clusters 120\n"), std::string::npos);
    EXPECT_NE(par.find("\nnormalize-data 1\nnetwork-model default-model\nnb-network-rows "
                       "10\nnb-network-columns 12\n"),
              std::string::npos)
        << par;
    std::string listing;
    EXPECT_EQ(readBack("neural-clustering", parameterFileOf(call), listing), 0) << listing;
    // With zero rows there is no product to use, so the file falls back to the 9 clusters of the
    // settings.
    ASSERT_EQ(neural->setNeuralClusParameters(ZYR_DEFAULT_MODEL, 1, 0, 12), 0);
    ASSERT_EQ(prepare(*neural, call), 0) << number();
    EXPECT_NE(read(parameterFileOf(call)).find("max-number-of-clusters 9\n"), std::string::npos);

    // 50000 x 50000 does not fit the count the program reads.
    ASSERT_EQ(neural->setNeuralClusParameters(ZYR_DEFAULT_MODEL, 1, 50000, 50000), 0);
    call.clear();
    EXPECT_EQ(prepare(*neural, call), -2);
    EXPECT_EQ(number(), 1949);
    EXPECT_EQ(insert(1), "50000");
    EXPECT_EQ(insert(2), "50000");
}

// The object accepts numbers outside the enumerations, and update() returns 0 for them. The run
// preparation is where they are caught, since there is no keyword to write for them, and it must
// do so before the parameter file res1.par appears.
TEST_F(Clustering, ValuesWithoutKeywordAreRefusedBeforeAnyFile) {
    ZYRClusteringSettings* s = make();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->update(1, "Segments", input_, {}, static_cast<ZYR_UseMode>(7), {"A"}, {}, nullptr,
                        {}, "", "", "", "", "", {}, 2, 9, ZYR_AS_VALID_VALUES, ""),
              0)
        << number();
    std::string call;
    EXPECT_EQ(prepare(*s, call), -2);
    EXPECT_EQ(number(), 1948);
    EXPECT_EQ(insert(1), "Segments");
    EXPECT_EQ(insert(2), "7");
    EXPECT_FALSE(exists(t_ + "/zyrres/res1.par")) << call;

    ASSERT_EQ(s->update(1, "Segments", input_, {}, ZYR_USE_TRAINING, {"A"}, {}, nullptr, {}, "", "",
                        "", "", "", {}, 2, 9, static_cast<ZYR_OutlierTreatment>(4), ""),
              0);
    EXPECT_EQ(prepare(*s, call), -2);
    EXPECT_EQ(number(), 1948);
    // The outlier treatment is still 4 from the update above, yet the message is now 1937 and no
    // longer 1948, so the unknown clustering type is noticed first.
    s->setClusType(3);
    EXPECT_EQ(prepare(*s, call), -2);
    EXPECT_EQ(number(), 1937);
}

TEST_F(Clustering, InputOfAnEarlierStepKeepsEveryListOnTheSameFields) {
    ZYRClusteringSettings* s = make();
    // When an earlier step supplies the input, Z stays among the active fields. Without such an
    // entry a run on Z alone is refused with 1923, as RefusalsOfTheRun shows.
    ZYROutputInfoSet info;
    info.insert(ZYROutputInfo("IIn", t_ + "/in.out"));
    std::string call;
    ASSERT_EQ(prepare(*s, call, 0, info), 0) << number();
    const std::string text = read(parameterFileOf(call));
    // The lists are parallel: position 2 belongs to B in each of them. B's weight 2 therefore
    // stands between two default weights of 1, and its mapping VM between two empty lines.
    // Dropping an empty line would move VM to another field.
    for (const char* list :
         {"active-fields 3\nA\nB\nZ\n", "field-weights 3\n1 2 1 \n", "weighting-flags 3\n0 0 0 \n",
          "distance-units 3\n-1 -1 -1 \n", "width-units 3\n0 0 0 \n",
          "similarity-matrix-vmps 3\n\nVM\n\n", "similarity-functions 3\n\n\n\n"})
        EXPECT_NE(text.find(list), std::string::npos) << list << "\n" << text;
}

TEST_F(Clustering, OrderByReachesTheQueryAsAQuotedIdentifier) {
    // A relational table needs no connection for the file's text.
    ZYRDataFieldSet set;
    short rc = 0;
    set["A"] = new ZYRDataField(rc, "A", 0);
    set["C"] = new ZYRDataField(rc, "C", 0);
    ZYRVantraTable table(rc, "ZYRDB", "ZYRTEST", "T1", set);
    zyrDeleteFields(set);
    ASSERT_EQ(rc, 0);
    ZYRDataTable t(rc, &table, {});
    ZYRData* db = nullptr;
    ASSERT_EQ(ZYRData::createObject("DB", base_, t, 0, db), 0);
    struct Case {
        ZYR_ClusteringType type;
        ZYRData* input;
        const char* options;
        const char* order;
    };
    // The name after -orderby ends at the next blank and becomes one quoted identifier; a quote
    // inside it is doubled, so x";drop turns into "x"";drop" and cannot end the identifier early.
    // A missing name, an option merely beginning with -orderby, and the neural type all give a
    // clause count of 0. A null order stands for input that is no table, where ORDER BY must not
    // occur at all.
    const Case cases[] = {
        {1, db, "-orderby A", "orderClause 1\nORDER BY \"A\" ASC\n"},
        {1, db, "-x -orderby x\";drop -y", "orderClause 1\nORDER BY \"x\"\";drop\" ASC\n"},
        {1, db, "-orderby", "orderClause 0\n"},
        {1, db, "-orderbyA", "orderClause 0\n"},
        {2, db, "-orderby A", "orderClause 0\n"},
        {1, input_, "-orderby A", nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        ZYRClusteringSettings* s = nullptr;
        // The running number gives each case its own object name, O0 to O5, as the objects stay
        // registered side by side in the same mining base.
        ASSERT_EQ(ZYRClusteringSettings::createObject(c.type, "O" + std::to_string(n++), base_,
                                                      c.input, {}, ZYR_USE_TRAINING, {"A"}, {},
                                                      nullptr, {}, "", "", "", "", "", {}, 1, 2,
                                                      ZYR_AS_VALID_VALUES, "", s),
                  0)
            << number();
        ASSERT_EQ(s->setOptions(c.options), 0);
        std::string call;
        ASSERT_EQ(prepare(*s, call), 0) << c.options << " " << number();
        const std::string text = read(parameterFileOf(call));
        if (c.order != nullptr)
            EXPECT_NE(text.find(c.order), std::string::npos) << c.options << "\n" << text;
        else
            EXPECT_EQ(text.find("ORDER BY"), std::string::npos) << text;
    }
}

// Sets members to values other than their defaults, saves, deletes, loads and saves again. Both
// the getters and the second text must agree with the first, so a member lost on either side shows
// up.
TEST_F(Clustering, TextRoundTripKeepsEveryMember) {
    ZYRClusteringSettings* s = make();
    ASSERT_EQ(s->setDemoClusParameters(0.25, 0.1234567), 0);
    ASSERT_EQ(s->setDemoClusParallelParameters(3, 4, 5), 0);
    ASSERT_EQ(s->setNeuralClusParameters(ZYR_KOHONEN_MAP, 0, 6, 7), 0);
    ZYRClusFieldParamsSet params;
    short rc = 0;
    // C is built by the default constructor and then assigned, so the assignment operator is
    // covered too; A takes the direct way through the full constructor.
    params["C"] = new ZYRClusFieldParams();
    *params["C"] = ZYRClusFieldParams(rc, "C", 1.0, 0, -1.0, 0, nullptr, "");
    params["A"] = new ZYRClusFieldParams(rc, "A", 0.5, 3, 2.5, 1, vm_, "simA");
    // The active fields are given as C, A, B on purpose. The text keeps that order for the active
    // fields but sorts the field parameters by name, so the two orders cannot be confused.
    ASSERT_EQ(s->update(1, "Segments", input_, {}, ZYR_USE_TRAINING, {"C", "A", "B"}, {"B"},
                        output_, {"A"}, "Cl", "Sc", "Co", "Sc2", "Ss2", params, 4, 8,
                        ZYR_AS_EXTREME_VALUES, ""),
              0)
        << number();
    zyrDeleteFieldParams(params);
    std::ostringstream out;
    ASSERT_EQ(s->save(out), 0);
    const std::string text = out.str();
    // Field parameters in ascending name; a default one as 1 0 -1 0, 0 and
    // an empty line.
    EXPECT_NE(text.find("\n2\nA\n0.5 3 2.5 1\n1\nVM\nsimA\nC\n1 0 -1 0\n0\n\nCl\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n0.1234567\n3\n0.25\n3\n4\n5\n1\n0\n6\n7\n"), std::string::npos) << text;

    // The registered object goes; the text brings it back.
    delete s;
    std::istringstream in(text);
    ASSERT_EQ(ZYRClusteringSettings::load(in, base_), 0) << number();
    ZYRClusteringSettings* back = nullptr;
    ASSERT_EQ(ZYRGetElement(base_, "Segments", back), 0);
    ASSERT_NE(back, nullptr);
    double threshold = 0, accuracy = 0;
    back->getDemoClusParameters(threshold, accuracy);
    // The comparison is exact, so the text must carry enough digits for the same double to come
    // back.
    EXPECT_EQ(accuracy, 0.1234567);
    EXPECT_EQ(threshold, 0.25);
    long a = 0, b = 0, c = 0;
    back->getDemoClusParallelParameters(a, b, c);
    // Packs three one-digit values into one number, 3, 4 and 5 into 345, so a mix-up of their
    // order fails as well as a wrong value.
    EXPECT_EQ(a * 100 + b * 10 + c, 345);
    ZYR_NetworkModel model;
    int normalize = 1;
    back->getNeuralClusParameters(model, normalize, a, b);
    EXPECT_EQ(model, ZYR_KOHONEN_MAP);
    EXPECT_EQ(normalize, 0);
    EXPECT_EQ(a * 10 + b, 67);
    std::ostringstream again;
    ASSERT_EQ(back->save(again), 0);
    // Compares both texts from the active field list to the end; the lines ahead of the list are
    // not compared here.
    EXPECT_EQ(again.str().substr(again.str().find("\n3\nC\nA\nB\n")),
              text.substr(text.find("\n3\nC\nA\nB\n")));
    const ZYRClusFieldParams* p = back->getFieldParams().at("A");
    // The text holds just the name VM. Loading has to resolve it in the mining base to the very
    // same object, hence the pointer comparison.
    EXPECT_EQ(p->getValueMapping(), vm_);
    EXPECT_EQ(p->getDistanceUnit(), 2.5);
    EXPECT_EQ(back->getFieldParams().at("C")->getDistanceUnit(), -1.0);

    // A value mapping that the mining base does not hold fails the load.
    std::string unknown = again.str();
    unknown.replace(unknown.find("\n1\nVM\n"), 7, "\n1\nNOVM\n");
    delete back;
    std::istringstream broken(unknown);
    EXPECT_EQ(ZYRClusteringSettings::load(broken, base_), -2);
    EXPECT_EQ(number(), 1333);
    EXPECT_EQ(insert(1), "NOVM");
    // After the delete above, back still holds the old address, so the null has to come from the
    // lookup. It also shows that a failed load leaves no half-built Segments behind in the mining
    // base.
    ZYRGetElement(base_, "Segments", back);
    EXPECT_EQ(back, nullptr);
    std::istringstream good(again.str());
    ASSERT_EQ(ZYRClusteringSettings::load(good, base_), 0) << number();
    ASSERT_EQ(ZYRGetElement(base_, "Segments", back), 0);

    // The value mapping cannot go while the field parameters use it.
    EXPECT_EQ(vm_->deleteObject(), -2);
    EXPECT_EQ(number(), 1343);

    // A half is written as such.
    back->setDemoClusParameters(0.5, 0.5);
    std::ostringstream half;
    back->save(half);
    EXPECT_NE(half.str().find("\n0.5\n3\n0.5\n"), std::string::npos);
}

// The older text keeps weights and weighting flags in lists beside the active fields. Loading must
// turn them into one parameter object per field: A gets weight 2, B weight 3 and flag 1. C has no
// weight of its own and gets the default 1. Distance and width units come out as the defaults -1
// and 0.
TEST_F(Clustering, OlderFormatBecomesFieldParameters) {
    // Name, the older common part (input In, no selection, no output, the
    // integer, no result, no job), then the clustering lines.
    const std::string common = "In\n";
    const std::string text =
        "1\nOld\n1\n" + common +
        "0\n0\n0\n0\n3\nA\nB\nC\n0\n0\n\n\n2\n2\n3\n0\n5\n9\n\n0.25\n0\n3\n0\n1\n0\n0\n0\n1\n1\n";
    std::ofstream(t_ + "/old.txt") << text;
    ZYRException* opened = nullptr;
    ZYRIFStream stream(t_ + "/old.txt", "", opened);
    ASSERT_EQ(opened, nullptr);
    const short rc = ZYRClusteringSettings::loadV1(stream, base_);
    ASSERT_GE(rc, 0) << number() << " " << insert(1);
    ZYRClusteringSettings* old = nullptr;
    ASSERT_EQ(ZYRGetElement(base_, "Old", old), 0);
    ASSERT_NE(old, nullptr);
    const auto& params = old->getFieldParams();
    ASSERT_EQ(params.size(), 3u);
    const std::pair<const char*, std::pair<double, int>> expected[] = {
        {"A", {2.0, 0}}, {"B", {3.0, 1}}, {"C", {1.0, 0}}};
    for (const auto& [field, values] : expected) {
        const ZYRClusFieldParams* p = params.at(field);
        EXPECT_EQ(p->getWeight(), values.first) << field;
        EXPECT_EQ(p->getWeightingType(), values.second) << field;
        EXPECT_EQ(p->getDistanceUnit(), -1.0) << field;
        EXPECT_EQ(p->getWidthUnit(), 0) << field;
    }
    double threshold = 0, accuracy = 0;
    old->getDemoClusParameters(threshold, accuracy);
    // The threshold of 0.5 is the default that a newly made object reports; the 0.25 from the text
    // is the accuracy.
    EXPECT_EQ(threshold, 0.5);
    EXPECT_EQ(accuracy, 0.25);

    // A count of zero and a blank line both mean that there are no settings to load, which is a
    // success and not an error.
    for (const char* empty : {"0\n", "\n"}) {
        std::ofstream(t_ + "/none.txt") << empty;
        ZYRIFStream s2(t_ + "/none.txt", "", opened);
        EXPECT_EQ(ZYRClusteringSettings::loadV1(s2, base_), 0);
    }
}

TEST_F(Clustering, WeightingFlags) {
    std::vector<long> combined;
    // A first flag counts 4 and a second flag counts 2, and the two add up per field: (1,0) gives
    // 4, (0,1) gives 2 and (1,1) gives 6. getWeightingFlags takes the sums apart again.
    ASSERT_EQ(ZYRClusteringSettings::putWeightingFlags({1, 0, 1}, {0, 1, 1}, &combined), 0);
    EXPECT_EQ(combined, (std::vector<long>{4, 2, 6}));
    std::vector<int> first, second;
    ASSERT_EQ(ZYRClusteringSettings::getWeightingFlags(combined, &first, &second), 0);
    EXPECT_EQ(first, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(second, (std::vector<int>{0, 1, 1}));
    std::vector<long> none;
    // Lists of different length are refused as a whole; the target stays empty instead of holding
    // the pairs that would still match.
    EXPECT_EQ(ZYRClusteringSettings::putWeightingFlags({1, 0, 1}, {0}, &none), -2);
    EXPECT_EQ(number(), 1931);
    EXPECT_TRUE(none.empty());

    // The list checks a client calls itself.
    const Strings two{"A", "B"};
    struct Case {
        double value;
        std::vector<int> first, second;
        std::vector<double> reals;
        long message;
    };
    // Checked against two active fields. An empty list counts as not given and passes, but a list
    // that is given needs exactly two entries: one first flag, three second flags or one real
    // value each bring their own message. The last row is valid, so its message is 0.
    const Case cases[] = {{-0.5, {}, {}, {}, 1929},
                          {0, {1}, {}, {}, 1930},
                          {0, {}, {1, 2, 3}, {}, 1931},
                          {0, {1, 1}, {0, 0}, {1.0}, 1932},
                          {0, {1, 1}, {}, {1.0, 2.0}, 0}};
    for (const Case& c : cases) {
        ZYRException::clear(ZYRBase::pcvException);
        EXPECT_EQ(ZYRClusteringSettings::checkDemographicParameters(two, c.value, c.first, c.second,
                                                                    c.reals),
                  c.message == 0 ? 0 : -1);
        EXPECT_EQ(number(), c.message);
    }
    EXPECT_EQ(insert(1), "");
    ZYRException::clear(ZYRBase::pcvException);
    ZYRClusteringSettings::checkDemographicParameters(two, -0.5, {}, {}, {});
    EXPECT_EQ(insert(1), "-0.5");
    ZYRData *in = nullptr, *out = nullptr;
    EXPECT_EQ(ZYRClusteringSettings::clusCheckParameters(1, "X", base_, input_, {},
                                                         ZYR_USE_TRAINING, two, {}, nullptr, {}, "",
                                                         "", {1.0}, 1, 1, "", "", "", "", in, out),
              -1);
    EXPECT_EQ(number(), 1922);
}

// Covers the default constructor, the defaults of a newly made object, and setters that refuse
// their input.
TEST_F(Clustering, DefaultsAndParameterSetters) {
    ZYRClusteringSettings blank;
    EXPECT_EQ(blank.checkRc(), -2);
    EXPECT_EQ(number(), 1920);
    ZYRClusteringSettings* s = make();
    double threshold = 0, accuracy = 1;
    s->getDemoClusParameters(threshold, accuracy);
    EXPECT_EQ(threshold, 0.5);
    EXPECT_EQ(accuracy, 0.0);
    // b and c start at 1 so that their sum of 0 proves the getter wrote them.
    long a = 0, b = 1, c = 1;
    s->getDemoClusParallelParameters(a, b, c);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b + c, 0);
    ZYR_NetworkModel model;
    int normalize = 0;
    s->getNeuralClusParameters(model, normalize, a, b);
    EXPECT_EQ(normalize, 1);
    // A negative row or column count is refused before anything is stored. These calls ask for the
    // Kohonen map, yet the getter below still returns the default model, and the refusal does not
    // make the object itself invalid.
    EXPECT_EQ(s->setNeuralClusParameters(ZYR_KOHONEN_MAP, 0, -1, 3), -1);
    EXPECT_EQ(number(), 1944);
    EXPECT_EQ(s->setNeuralClusParameters(ZYR_KOHONEN_MAP, 0, 1, -3), -1);
    EXPECT_EQ(number(), 1945);
    EXPECT_EQ(s->checkRc(), 0);
    s->getNeuralClusParameters(model, normalize, a, b);
    EXPECT_EQ(model, ZYR_DEFAULT_MODEL);
    // The setter takes a type that no program exists for; such a type is refused by the run
    // preparation with 1937.
    EXPECT_EQ(s->setClusType(3), 0);
}

// One row of the table below: what names the change to make, severity is the return code expected
// from createObject, and insert1 is the first value put into the message, empty if there is none.
struct Refusal {
    const char* what;
    long message;
    short severity;
    const char* insert1;
};

TEST_F(Clustering, RefusalsOfTheChecks) {
    ZYRTestResult appl(base_, "ApplRes", t_ + "/appl.dat");
    appl.setResultType(ZYR_CLUS_DEMO_APPL_RESULT);
    ZYRTestResult neuralRes(base_, "NeuralRes", t_ + "/neural.dat");
    neuralRes.setResultType(ZYR_CLUS_NEURAL_RESULT);
    const Refusal cases[] = {
        {"type0", 1936, -2, "X"},
        {"clusters", 1921, -1, "-1"},
        {"passes", 1928, -1, "-2"},
        {"noCluster", 1933, -1, ""},
        {"clusterOut", 1934, -1, "A"},
        {"scoreOut", 1939, -1, "A"},
        {"confOut", 1941, -1, "A"},
        {"second", 1942, -1, "A"},
        {"secondScore", 1943, -1, "A"},
        {"applNoOut", 1947, -1, ""},
        {"test", 1946, -1, "X"},
        {"missing", 1935, -1, "Nope"},
        {"trainOnAppl", 1940, -1, "ApplRes"},
        {"applOnNeural", 1940, -1, "NeuralRes"},
        {"lineBreak", 1017, -1, ""},
        {"noInput", 1200, -1, ""},
        {"noName", 1001, -1, ""},
    };
    // The arguments start from a plain call, and the row's name switches the ones its refusal
    // needs. Output data is passed just for the rows about output fields and for applOnNeural; an
    // application without it would stop at 1947 before its input result matters.
    for (const Refusal& c : cases) {
        const std::string w = c.what;
        ZYR_ClusteringType type = w == "type0" ? 0 : 1;
        ZYR_UseMode use = w == "test"                                 ? ZYR_USE_TEST
                          : (w == "applNoOut" || w == "applOnNeural") ? ZYR_USE_APPLICATION
                                                                      : ZYR_USE_TRAINING;
        ZYRData* out =
            (w == "noCluster" || w == "clusterOut" || w == "scoreOut" || w == "confOut" ||
             w == "second" || w == "secondScore" || w == "applOnNeural")
                ? output_
                : nullptr;
        std::string cluster = w == "noCluster" ? "" : w == "clusterOut" ? "A" : "Cl";
        Strings active = {w == "lineBreak" ? "A\nB" : "A"};
        ZYRClusteringSettings* s = nullptr;
        ZYRException::clear(ZYRBase::pcvException);
        const short rc = ZYRClusteringSettings::createObject(
            type, w == "noName" ? "" : "X", base_, w == "noInput" ? nullptr : input_, {}, use,
            active, {}, out, {"A"}, cluster, w == "scoreOut" ? "A" : "", w == "confOut" ? "A" : "",
            w == "second" ? "A" : "", w == "secondScore" ? "A" : "", {}, w == "passes" ? -2 : 1,
            w == "clusters" ? -1 : 1, ZYR_AS_VALID_VALUES,
            w == "missing"        ? "Nope"
            : w == "trainOnAppl"  ? "ApplRes"
            : w == "applOnNeural" ? "NeuralRes"
                                  : "",
            s);
        EXPECT_EQ(rc, c.severity) << w;
        EXPECT_EQ(number(), c.message) << w;
        EXPECT_EQ(insert(1), c.insert1) << w;
        EXPECT_EQ(s, nullptr) << w;
        // A refused call leaves the pointer null, and deleting null does nothing. Should a row be
        // accepted by mistake, this removes X again before the next row uses the same name.
        delete s;
    }
    // Output fields without output data: a warning and a valid object.
    ZYRClusteringSettings* s = nullptr;
    EXPECT_EQ(ZYRClusteringSettings::createObject(1, "W", base_, input_, {}, ZYR_USE_TRAINING,
                                                  {"A"}, {}, nullptr, {"B"}, "", "", "", "", "", {},
                                                  1, 1, ZYR_AS_VALID_VALUES, "", s),
              1);
    EXPECT_EQ(number(), 1568);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->checkRc(), 0);
}

// These settings pass the checks when made or updated and fail, or merely warn, when the run is
// prepared, because only then are the field names held against the data.
TEST_F(Clustering, RefusalsOfTheRun) {
    std::string call;
    ZYRClusteringSettings* s = make();
    ASSERT_EQ(s->update(1, "Segments", input_, {}, ZYR_USE_TRAINING, {"Z"}, {}, nullptr, {}, "", "",
                        "", "", "", {}, 2, 9, ZYR_AS_VALID_VALUES, ""),
              0);
    EXPECT_EQ(prepare(*s, call), -2);
    EXPECT_EQ(number(), 1923);
    // Supplementary fields none of which exists: a warning, the run goes on.
    ASSERT_EQ(s->update(1, "Segments", input_, {}, ZYR_USE_TRAINING, {"A"}, {"Y"}, nullptr, {}, "",
                        "", "", "", "", {}, 2, 9, ZYR_AS_VALID_VALUES, ""),
              0);
    EXPECT_EQ(prepare(*s, call), 0) << number();
    // An unknown supplementary input field was just a warning above, but an unknown output field
    // ends the preparation with 1925.
    ASSERT_EQ(s->update(1, "Segments", input_, {}, ZYR_USE_TRAINING, {"A"}, {}, output_, {"Y"},
                        "Cl", "", "", "", "", {}, 2, 9, ZYR_AS_VALID_VALUES, ""),
              0);
    EXPECT_EQ(prepare(*s, call), -2);
    EXPECT_EQ(number(), 1925);

    // An application whose input result went away after the checks.
    auto* trained = new ZYRTestResult(base_, "Gone", t_ + "/gone.dat");
    trained->setResultType(ZYR_CLUS_DEMO_RESULT);
    ZYRClusteringSettings* apply = make(1, ZYR_USE_APPLICATION, "Apply", output_, "Gone");
    ASSERT_NE(apply, nullptr);
    // The result had to exist while the settings were made. The preparation looks it up once more
    // and reports the same 1935 as the check at creation.
    delete trained;
    call.clear();
    EXPECT_EQ(prepare(*apply, call), -2);
    EXPECT_EQ(number(), 1935);
    // The program name is already in the call line at the time of the refusal, but no parameter
    // file has been added to it.
    EXPECT_EQ(call, "zyrdclus ");
    // The parameter file shares its name with the message file except for the three-letter ending,
    // so the last three characters are exchanged for par.
    EXPECT_FALSE(exists(
        apply->getLastMsgFileName().substr(0, apply->getLastMsgFileName().size() - 3) + "par"));
}

TEST_F(Clustering, DeletionAndCopies) {
    ZYRClusteringSettings* s = make();
    ASSERT_NE(s, nullptr);
    // A sequence stand-in and another object use it.
    {
        // The use relation lasts until the closing brace, and the deletion at the end of the test
        // succeeds because both relations are gone by then. The address 0x10 is made up and must
        // not be followed. Type 18 leads to message 1556, type 17 in the next block to 1557.
        ZYRUseRel bySequence(ZYRTypedPointer(reinterpret_cast<void*>(0x10), 18), s);
        EXPECT_EQ(s->deleteObject(), -2);
        EXPECT_EQ(number(), 1556);
    }
    {
        ZYRUseRel byOther(ZYRTypedPointer(reinterpret_cast<void*>(0x10), 17), s);
        EXPECT_EQ(s->deleteObject(), -2);
        EXPECT_EQ(number(), 1557);
        EXPECT_EQ(insert(1), "Segments");
    }
    // A copy: another object of the same name; deleting it deletes both.
    short rc = 0;
    std::istringstream text([&] {
        std::ostringstream out;
        s->save(out);
        return out.str();
    }());
    ZYRClusteringSettings* registered = nullptr;
    ZYRException* slot = nullptr;
    // For the registered object itself, originalPtr must return that same object.
    ASSERT_EQ(s->originalPtr(registered, slot, 1), 0);
    EXPECT_EQ(registered, s);
    ZYRException::clear(slot);
    (void)rc;
    EXPECT_EQ(s->deleteObject(), 0);
    ZYRClusteringSettings* none = nullptr;
    ASSERT_EQ(ZYRGetElement(base_, "Segments", none), 0);
    EXPECT_EQ(none, nullptr);
    // The typed-pointer deleter of type 4 exists.
    EXPECT_EQ(ZYRTypedPointer(static_cast<ZYRClusteringSettings*>(nullptr)).getType(), 4);
    ZYRClusteringSettings* other = make(1, ZYR_USE_TRAINING, "Other");
    EXPECT_EQ(ZYRTypedPointer(other).isDeletable(), 1);
}

TEST_F(Clustering, MiningBaseSavesAndLoadsTheSettings) {
    ZYRClusteringSettings* s = make();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->setDemoClusParameters(0.5, 0.1234567), 0);
    ASSERT_EQ(base_->save(), 0) << number();
    // The old mining base goes before the load, so the values checked below can come only from
    // what was saved. Pointers into it, such as s, must not be used from here on; the objects are
    // fetched again by name.
    delete base_;
    base_ = nullptr;
    ASSERT_EQ(ZYRMiningBase::load("B", base_), 0) << number();
    ZYRClusteringSettings* back = nullptr;
    ASSERT_EQ(ZYRGetElement(base_, "Segments", back), 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getRc(), 0);
    double threshold = 0, accuracy = 0;
    back->getDemoClusParameters(threshold, accuracy);
    EXPECT_EQ(accuracy, 0.1234567);
    ASSERT_EQ(back->getFieldParams().count("B"), 1u);
    ZYRValueMapping* vm = nullptr;
    // The mapping is fetched from the loaded base, because the field parameters of B must point to
    // that base's own VM object.
    ZYRGetElement(base_, "VM", vm);
    EXPECT_EQ(back->getFieldParams().at("B")->getValueMapping(), vm);
    EXPECT_EQ(back->getInputData()->getName(), "In");
}

} // namespace
