// Prediction settings: the call lines and function parts of value and
// neural prediction as the kernel's reader takes them, the quantile limits,
// the refusals of the checks and of the run, the "-orderby" option, and the
// mining-base texts of both versions and of version 1.
#include "api/models/ZYRPredictionSettings.h"

#include "api/core/ZYRIFStream.h"
#include "api/data/ZYRDataField.h"
#include "api/data/ZYRVantraTable.h"
#include "api/models/ZYRModelSettingsTestSupport.h"

#include <functional>
#include <limits>

namespace {

using Strings = std::vector<std::string>;

// Adds a maker of prediction settings to the shared fixture. The tests describe an object through
// Args, create it in base_ over data_, and then look at the call line, the parameter file or the
// saved text.
class PredictionSettings : public ZYRModelSettingsTest {
protected:
    // The defaults form a valid training of a value prediction, so a test states only what differs
    // from it. A refusal can then be traced to the one member the test changed.
    struct Args {
        ZYR_PredictionType type = ZYR_VALUE_PREDICTION;
        ZYR_UseMode mode = ZYR_USE_TRAINING;
        Strings active{"A", "B"};
        Strings supplementary;
        std::string predicted = "C";
        ZYRData* output = nullptr;
        Strings outputs;
        std::string value;
        long maxPasses = 0, in = 0, out = 0;
        std::string inputResult;
        std::string lower, upper;
        std::string name = "P";
    };
    // Returns null when createObject refuses, and the code is then available through rc. Args
    // comes by value, so a test can change its own copy and use it again.
    ZYRPredictionSettings* create(Args a, short* rc = nullptr) {
        ZYRPredictionSettings* s = nullptr;
        const short made = ZYRPredictionSettings::createObject(
            a.type, a.name, base_, data_, {}, a.mode, a.active, a.supplementary, a.predicted,
            a.output, a.outputs, a.value, a.maxPasses, a.in, a.out, a.inputResult, 0, 0, a.lower,
            a.upper, s);
        if (rc != nullptr)
            *rc = made;
        return s;
    }
};

// Compares the whole function part of a training as one text. A line added, moved or reformatted
// in writeParameters or writeValuePredParameters shows up here.
TEST_F(PredictionSettings, ValuePredictionTrainsSeriallyAndWritesQuantilesAndValues) {
    ZYRPredictionSettings* s = create({});
    ASSERT_NE(s, nullptr) << number();
    EXPECT_EQ(s->getQuantileLimits(), std::vector<double>({2, 10, 25, 50, 75, 90, 98}));
    // The setter adds the missing ends, so these three limits reach the file as five: 0 10 50 90
    // 100.
    ASSERT_EQ(s->setQuantileLimits({10, 50, 90}), 0);
    // The values are given out of order on purpose: the file must list them as a, b, c.
    ASSERT_EQ(s->setValuePredParameters("", 2, 10, 15, 0.01, {"c", "a", "b"}), 0) << number();
    std::string call;
    // Four processes are requested, but prepareRun sets the request to 0 for a value prediction in
    // training, hence the serial program and 0 actual processes below.
    ASSERT_EQ(prepare(*s, call, 4), 0) << number();
    const std::string par = parameterFileOf(call);
    EXPECT_EQ(call, "zyrrbf  " + par);
    EXPECT_EQ(s->getActualNbProcesses(), 0);
    EXPECT_EQ(s->getResultPointer()->getResultType(), ZYR_PRE_RESULT);
    // Octal 0600: the owner may read and write the file, others have no access.
    EXPECT_EQ(mode(par), 0600);
    std::string resultFile;
    ASSERT_EQ(s->getResultFile(resultFile), 0);
    EXPECT_EQ(functionPart(par), "use-mode training\nactive-fields 2\nA\nB\n"
                                 "supplementary-fields 0\noutput-fields 0\n"
                                 "max-number-of-passes 0\nresult-file " +
                                     resultFile +
                                     "\npredicted-field C\nin-fraction 0\nout-fraction 0\n"
                                     "produce-gain-chart 0\ncompute-quantiles 0\n"
                                     "quantiles 5 0 10 50 90 100\nmax-number-of-centers 10\n"
                                     "min-number-of-passes 2\nmin-region-size 15\n"
                                     "accuracy 0.01\npredicted-values 3\na\nb\nc\n");
    // Goes beyond the text comparison: the file is also given to the reader, whose listing must
    // show the limits that were set.
    const std::string listing = readBack("value-prediction", par);
    EXPECT_NE(listing.find("Quantiles:  0 10 50 90 100"), std::string::npos) << listing;

    // Application with output data may run in parallel; it sets no result
    // type and writes no predicted field.
    ZYRTestResult* trained = result("R", ZYR_PRE_RESULT);
    ZYRData* out = dataObject("O", root_ + "/o.dat");
    Strings active{"A"}, none, outputs{"A"};
    // The same object is turned into an application under the name Q, so the second half also
    // shows that nothing of the training lines is left over.
    ASSERT_EQ(s->update(ZYR_VALUE_PREDICTION, "Q", data_, {}, ZYR_USE_APPLICATION, active, none, "",
                        out, outputs, "Value", 0, 0, 0, "R", 0, 0, "", ""),
              0)
        << number();
    ASSERT_EQ(s->setValuePredParameters("Region", 0, 0, 0, 0, {}), 0) << number();
    // The earlier training left ZYR_PRE_RESULT in the result. Without this reset the check below
    // could not tell an untouched type from a newly set one.
    s->getResultPointer()->setResultType(ZYR_NO_RESULT);
    ASSERT_EQ(prepare(*s, call, 4), 0) << number();
    EXPECT_EQ(call, "zyrrbfp  " + parameterFileOf(call));
    EXPECT_EQ(s->getResultPointer()->getResultType(), ZYR_NO_RESULT);
    const std::string part = functionPart(parameterFileOf(call));
    EXPECT_EQ(part.find("predicted-field"), std::string::npos) << part;
    // R's file must be named as input, which shows that the input result is resolved from its name
    // to its file name at run time.
    EXPECT_NE(part.find("input-result-file " + trained->getFileName() + "\n"), std::string::npos)
        << part;
    EXPECT_NE(part.find("value-field Value\n"), std::string::npos) << part;
    EXPECT_NE(part.find("region-nb-field Region\n"), std::string::npos) << part;
    readBack("value-prediction", parameterFileOf(call));
}

TEST_F(PredictionSettings, NeuralPredictionTestWritesTheNeuralPart) {
    ZYRTestResult* trained = result("R", ZYR_PRE_NEURAL_RESULT);
    Args a;
    a.type = ZYR_NEURAL_PREDICTION;
    a.mode = ZYR_USE_TEST;
    a.inputResult = "R";
    ZYRPredictionSettings* s = create(a);
    ASSERT_NE(s, nullptr) << number();
    std::string call;
    ASSERT_EQ(prepare(*s, call), 0) << number();
    const std::string par = parameterFileOf(call);
    EXPECT_EQ(call, "zyrnpred  " + par);
    EXPECT_EQ(s->getResultPointer()->getResultType(), ZYR_PRE_NEURAL_TEST_RESULT);
    const std::string part = functionPart(par);
    // The two lines are searched as one text to fix their order as well: a test writes the input
    // result first and then the predicted field.
    EXPECT_NE(part.find("input-result-file " + trained->getFileName() + "\npredicted-field C\n"),
              std::string::npos)
        << part;
    // The neural parameters were never set, so this shows their defaults. The quantile defaults
    // also appear as they are, 7 limits from 2 to 98, because only setQuantileLimits adds 0 and
    // 100.
    EXPECT_NE(part.find("quantiles 7 2 10 25 50 75 90 98\nnetwork-model default-model\n"
                        "nb-hidden-units 0 0 1\nnormalize-data 1\nlearn-rate 0\nmomentum 0\n"
                        "max-error-rate 0.2\navg-error-rate 0.1\nwindows-size 1\n"
                        "forecast-horizon 0\ndecay-factor 0\nfeedback-type no-feedback\n"
                        "outlier-treatment as-valid-values\n"),
              std::string::npos)
        << part;
    const std::string listing = readBack("neural-prediction", par);
    EXPECT_NE(listing.find("Number of hidden units:   0 0 1"), std::string::npos) << listing;

    ASSERT_EQ(s->setNeuralPredParameters(ZYR_BACK_PROPAGATION, 5, 0, 0, 1, 100, 0.5, 0.05, 0.01, 3,
                                         1, ZYR_FROM_OUTPUT_LAYER, 0.9),
              0)
        << number();
    // This is still test mode, yet the request for four processes takes effect: the serial rule in
    // prepareRun covers value prediction only.
    ASSERT_EQ(prepare(*s, call, 4), 0) << number();
    EXPECT_EQ(call, "zyrnpredp  " + parameterFileOf(call));
    const std::string again = readBack("neural-prediction", parameterFileOf(call));
    // The file carries the word "from-output-layer" and the listing shows 2, so the word leads
    // back to the code it was made from.
    EXPECT_NE(again.find("Feedback type:            2"), std::string::npos) << again;
}

TEST_F(PredictionSettings, QuantileLimitsAreBracketedOrResetToTheDefaults) {
    ZYRPredictionSettings* s = create({});
    ASSERT_NE(s, nullptr);
    const std::vector<double> defaults{2, 10, 25, 50, 75, 90, 98};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One call of setQuantileLimits: the limits given, the return code and message number, and the
    // limits the object must hold afterwards.
    struct Case {
        std::vector<double> limits;
        short rc;
        long number;
        std::vector<double> expected;
    };
    // An end that is given already is not doubled: 0 25 100 stays three limits. Equal neighbours
    // are refused with 1863, a value outside 0 to 100 or a NaN with 1853. After a refusal the
    // object holds the defaults and not the limits of the case before.
    const std::vector<Case> cases = {
        {{}, 0, 0, {0, 100}},
        {{10, 50, 90}, 0, 0, {0, 10, 50, 90, 100}},
        {{0, 25, 100}, 0, 0, {0, 25, 100}},
        {{0, 100}, 0, 0, {0, 100}},
        {{5, 150}, -1, 1853, defaults},
        {{50, 50}, -1, 1863, defaults},
        {{nan}, -1, 1853, defaults},
        {{-1}, -1, 1853, defaults},
    };
    for (const Case& c : cases) {
        // The exception outlasts a call, so without clearing it an accepted case could still show
        // the number of an earlier refusal.
        ZYRException::clear(ZYRBase::pcvException);
        EXPECT_EQ(s->setQuantileLimits(c.limits), c.rc) << c.limits.size();
        EXPECT_EQ(number(), c.number);
        EXPECT_EQ(s->getQuantileLimits(), c.expected);
    }
    // The first insert is the limit out of range, not the first limit of the list; the second is
    // the object's name.
    s->setQuantileLimits({5, 150});
    EXPECT_EQ(insert(1), "150");
    EXPECT_EQ(insert(2), "P");
    // For a wrong order the inserts are the two neighbours, in the order they were given.
    s->setQuantileLimits({50, 25});
    EXPECT_EQ(insert(1), "50");
    EXPECT_EQ(insert(2), "25");
    // Moves the limits away from the defaults first, because the last refusal had already restored
    // them and the next call would otherwise show nothing.
    s->setQuantileLimits({1});
    s->setQuantileLimitDefaults();
    EXPECT_EQ(s->getQuantileLimits(), defaults);
    // Two limits that six digits cannot tell apart reach the program apart.
    ASSERT_EQ(s->setQuantileLimits({10.0000001, 10.0000002}), 0);
    std::string call;
    ASSERT_EQ(prepare(*s, call), 0) << number();
    const std::string part = functionPart(parameterFileOf(call));
    // Four limits are expected for the two given, again because of the added ends.
    EXPECT_NE(part.find("quantiles 4 0 10.0000001 10.0000002 100\n"), std::string::npos) << part;
    // The reader takes the longer texts.
    readBack("value-prediction", parameterFileOf(call));
}

// What a refused call must leave behind: the message number, the severity, which is also the
// return code, and the first insert. The text in what only labels a failing case.
struct Refusal {
    const char* what;
    long number;
    short severity;
    std::string insert1;
};

// Goes through the refusals in the order of an object's life: creation, setting parameters, then
// the run. It also covers neighbouring cases that must be accepted.
TEST_F(PredictionSettings, ChecksAndRunRefuseWithTheirMessages) {
    ZYRData* out = dataObject("O", root_ + "/o.dat");
    result("R", ZYR_PRE_RESULT);
    // A result of the other kind, needed for the case in which a value prediction names a neural
    // result.
    result("N", ZYR_PRE_NEURAL_RESULT);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Starts from the valid defaults and applies one change, so each table entry shows just the
    // cause of its refusal.
    auto with = [](std::function<void(Args&)> change) {
        Args a;
        change(a);
        return a;
    };
    // All cases but the first are refused with -1; type 0 gives -2. The severity is part of each
    // entry because the return code is compared with it.
    const std::vector<std::pair<Refusal, Args>> creations = {
        {{"type 0", 1978, -2, "P"},
         with([](Args& a) { a.type = static_cast<ZYR_PredictionType>(0); })},
        {{"empty name", 1001, -1, ""}, with([](Args& a) { a.name = ""; })},
        {{"training passes", 1959, -1, "-1"}, with([](Args& a) { a.maxPasses = -1; })},
        {{"training in-fraction", 1964, -1, "-2"}, with([](Args& a) { a.in = -2; })},
        {{"training out-fraction", 1965, -1, "-3"}, with([](Args& a) { a.out = -3; })},
        {{"application without output", 1969, -1, ""}, with([](Args& a) {
             a.mode = ZYR_USE_APPLICATION;
             a.inputResult = "R";
         })},
        {{"output without value field", 1966, -1, ""}, with([out](Args& a) { a.output = out; })},
        {{"value field among outputs", 1968, -1, "A"}, with([out](Args& a) {
             a.output = out;
             a.value = "A";
             a.outputs = {"A"};
         })},
        {{"test without predicted field", 1967, -1, ""}, with([](Args& a) {
             a.mode = ZYR_USE_TEST;
             a.predicted = "";
             a.inputResult = "R";
         })},
        {{"missing input result", 1970, -1, "X"}, with([](Args& a) {
             a.mode = ZYR_USE_TEST;
             a.inputResult = "X";
         })},
        {{"value prediction naming a neural result", 1980, -1, "N"}, with([](Args& a) {
             a.mode = ZYR_USE_TEST;
             a.inputResult = "N";
         })},
        {{"field with a line feed", 1017, -1, "A\nB"}, with([](Args& a) { a.active = {"A\nB"}; })},
    };
    // A refused creation must hand back no object at all, besides leaving its number and insert.
    for (const auto& [r, args] : creations) {
        short rc = 0;
        ZYRException::clear(ZYRBase::pcvException);
        EXPECT_EQ(create(args, &rc), nullptr) << r.what;
        EXPECT_EQ(rc, r.severity) << r.what;
        EXPECT_EQ(number(), r.number) << r.what;
        EXPECT_EQ(insert(1), r.insert1) << r.what;
    }
    // Test mode skips the passes check.
    EXPECT_NE(create(with([](Args& a) {
                  a.mode = ZYR_USE_TEST;
                  a.inputResult = "R";
                  a.maxPasses = -1;
                  a.name = "T";
              })),
              nullptr);

    // Parameter sets; each refusal leaves the object invalid until update.
    ZYRPredictionSettings* s = create({});
    ASSERT_NE(s, nullptr);
    // Passes on only the values the cases vary. The count h goes to the second hidden layer, and
    // zeros in all other places are accepted, so the one odd value in a case is what causes its
    // refusal.
    auto neural = [](ZYRPredictionSettings& p, long h, double rate, double momentum, double maxE,
                     double avgE, long window, long horizon, double decay) {
        return p.setNeuralPredParameters(ZYR_DEFAULT_MODEL, 0, h, 0, 1, rate, momentum, maxE, avgE,
                                         window, horizon, ZYR_NO_FEEDBACK, decay);
    };
    // The same idea for the value parameters; the region field may stay empty because s has no
    // output data.
    auto value = [](ZYRPredictionSettings& p, long minPasses, long centers, long size,
                    double accuracy) {
        return p.setValuePredParameters("", minPasses, centers, size, accuracy, {});
    };
    // Each NaN case matters on its own: comparisons with NaN are false, so a test such as rate < 0
    // alone would let it through.
    const std::vector<std::pair<Refusal, std::function<short(ZYRPredictionSettings&)>>> sets = {
        {{"hidden units", 1821, -1, "-1"},
         [&](ZYRPredictionSettings& p) { return neural(p, -1, 0, 0, 0, 0, 0, 0, 0); }},
        {{"learning rate", 1822, -1, "100.5"},
         [&](ZYRPredictionSettings& p) { return neural(p, 0, 100.5, 0, 0, 0, 0, 0, 0); }},
        {{"momentum", 1823, -1, "nan"},
         [&](ZYRPredictionSettings& p) { return neural(p, 0, 0, nan, 0, 0, 0, 0, 0); }},
        {{"maximum error rate", 1973, -1, "nan"},
         [&](ZYRPredictionSettings& p) { return neural(p, 0, 0, 0, nan, 0, 0, 0, 0); }},
        {{"average error rate", 1974, -1, "101"},
         [&](ZYRPredictionSettings& p) { return neural(p, 0, 0, 0, 0, 101, 0, 0, 0); }},
        {{"window size", 1975, -1, "-1"},
         [&](ZYRPredictionSettings& p) { return neural(p, 0, 0, 0, 0, 0, -1, 0, 0); }},
        {{"forecast horizon", 1976, -1, "-1"},
         [&](ZYRPredictionSettings& p) { return neural(p, 0, 0, 0, 0, 0, 0, -1, 0); }},
        {{"decay factor", 1977, -1, "-0.5"},
         [&](ZYRPredictionSettings& p) { return neural(p, 0, 0, 0, 0, 0, 0, 0, -0.5); }},
        {{"minimum passes", 1960, -1, "-1"},
         [&](ZYRPredictionSettings& p) { return value(p, -1, 0, 0, 0); }},
        {{"centers", 1961, -1, "-1"},
         [&](ZYRPredictionSettings& p) { return value(p, 0, -1, 0, 0); }},
        {{"region size", 1962, -1, "-1"},
         [&](ZYRPredictionSettings& p) { return value(p, 0, 0, -1, 0); }},
        {{"accuracy", 1963, -1, "nan"},
         [&](ZYRPredictionSettings& p) { return value(p, 0, 0, 0, nan); }},
        {{"predicted value with a line feed", 1017, -1, "a\nb"},
         [&](ZYRPredictionSettings& p) {
             return p.setValuePredParameters("", 0, 0, 0, 0, {"a\nb"});
         }},
    };
    Strings active{"A", "B"}, none;
    for (const auto& [r, set] : sets) {
        ZYRException::clear(ZYRBase::pcvException);
        EXPECT_EQ(set(*s), r.severity) << r.what;
        EXPECT_EQ(number(), r.number) << r.what;
        EXPECT_EQ(insert(1), r.insert1) << r.what;
        // The number and insert of the refusal have to be read before this call, because checkRc
        // puts its own exception 1950 in their place.
        EXPECT_EQ(s->checkRc(), -2) << r.what;
        EXPECT_EQ(number(), 1950) << r.what;
        // A full update with valid values lifts the invalid state, so the next case starts from a
        // usable object.
        ASSERT_EQ(s->update(ZYR_VALUE_PREDICTION, "P", data_, {}, ZYR_USE_TRAINING, active, none,
                            "C", nullptr, none, "", 0, 0, 0, "", 0, 0, "", ""),
                  0)
            << r.what;
    }
    // The upper bound belongs to the range: a learning rate of 100 is accepted, where 100.5 was
    // refused above.
    EXPECT_EQ(neural(*s, 0, 100, 0, 0.2, 0.1, 0, 0, 0), 0);

    // Test mode takes a negative accuracy; output data need a region field.
    Args a;
    a.mode = ZYR_USE_TEST;
    a.inputResult = "R";
    a.output = out;
    a.value = "V";
    a.name = "U";
    ZYRPredictionSettings* t = create(a);
    ASSERT_NE(t, nullptr) << number();
    EXPECT_EQ(t->setValuePredParameters("Region", 0, 0, 0, -1, {}), 0) << number();
    // The same call that passed with "Region" fails with an empty name, so the missing region
    // field is the only cause.
    EXPECT_EQ(t->setValuePredParameters("", 0, 0, 0, 0, {}), -1);
    EXPECT_EQ(number(), 1971);
    Strings outputs{"A"};
    // Lifts the invalid state left by the refusal and adds A to the output fields, which the next
    // check needs.
    ASSERT_EQ(t->update(ZYR_VALUE_PREDICTION, "U", data_, {}, ZYR_USE_TEST, active, none, "C", out,
                        outputs, "V", 0, 0, 0, "R", 0, 0, "", ""),
              0)
        << number();
    // A is an output field now, so it cannot also name the region field; the insert is the name in
    // conflict.
    EXPECT_EQ(t->setValuePredParameters("A", 0, 0, 0, 0, {}), -1);
    EXPECT_EQ(number(), 1972);
    EXPECT_EQ(insert(1), "A");
    // Both objects go before the cases below, which create objects named P again.
    delete t;
    delete s;

    // Refusals at run time.
    struct Run {
        // Holds a function and not a finished object, so each object is made only when its turn
        // comes. They share the name P, and the loop deletes one before it makes the next.
        Refusal r;
        std::function<ZYRPredictionSettings*()> make;
    };
    const std::vector<Run> runs = {
        {{"no active field in the table", 1953, -2, ""},
         [&] { return create(with([](Args& x) { x.active = {"X"}; })); }},
        {{"predicted field not in the table", 1957, -2, ""},
         [&] { return create(with([](Args& x) { x.predicted = "Z"; })); }},
        {{"output data without output field", 1955, -2, ""},
         [&] {
             // Output data and a value field are given but no output field. Creation accepts that;
             // the run finds the list empty and refuses with 1955.
             ZYRPredictionSettings* p = create(with([out](Args& x) {
                 x.output = out;
                 x.value = "V";
             }));
             if (p != nullptr) {
                 // With output data a region field is required, as the check for 1971 above shows,
                 // so one is set here to keep 1955 the only refusal.
                 EXPECT_EQ(p->setValuePredParameters("G", 0, 0, 0, 0, {}), 0);
             }
             return p;
         }},
        {{"type 3", 1979, -2, "P"},
         [&] {
             // Created with a valid type and changed afterwards, so that it is prepareRun that
             // meets the unknown type 3.
             ZYRPredictionSettings* p = create({});
             if (p != nullptr)
                 p->setPredictionType(static_cast<ZYR_PredictionType>(3));
             return p;
         }},
    };
    for (const Run& r : runs) {
        ZYRPredictionSettings* p = r.make();
        ASSERT_NE(p, nullptr) << r.r.what << " " << number();
        std::string call;
        EXPECT_EQ(prepare(*p, call), r.r.severity) << r.r.what;
        EXPECT_EQ(number(), r.r.number) << r.r.what;
        EXPECT_EQ(insert(1), r.r.insert1) << r.r.what;
        // These refusals come before writeRunFiles, so no parameter file may exist. The count is
        // absolute: no earlier step of this test has had a successful run.
        EXPECT_EQ(parFiles(), 0) << r.r.what;
        delete p;
    }

    // Supplementary fields none of which exists: a warning, and the run
    // goes on. A deleted input result stops the writing without a file.
    ZYRPredictionSettings* w = create(with([](Args& x) { x.supplementary = {"X"}; }));
    ASSERT_NE(w, nullptr);
    std::string call;
    EXPECT_EQ(prepare(*w, call), 0);
    // The return code is 0 and the exception is still set: prepareRun moves the held warning to
    // pcvException after writing the files.
    EXPECT_EQ(number(), 1954);
    EXPECT_EQ(severity(), 1);
    EXPECT_NE(functionPart(parameterFileOf(call)).find("supplementary-fields 0\n"),
              std::string::npos);
    readBack("value-prediction", parameterFileOf(call));
    delete w;
    // G exists while v is created, which needs its input result, and is deleted before the run.
    // That way the lookup in writeParameters fails and not the one at creation.
    ZYRTestResult* gone = result("G", ZYR_PRE_RESULT);
    ZYRPredictionSettings* v = create(with([](Args& x) {
        x.mode = ZYR_USE_TEST;
        x.inputResult = "G";
    }));
    ASSERT_NE(v, nullptr);
    delete gone;
    // The run of w has left its file, so the number is compared with the state before instead of
    // with 0.
    const int before = parFiles();
    // The same number 1970 has severity -2 from the run, while creation gave -1 for it.
    EXPECT_EQ(prepare(*v, call), -2);
    EXPECT_EQ(number(), 1970);
    // The program name was set before the files were written, and the file name is added only
    // after success, hence the single blank at the end.
    EXPECT_EQ(call, "zyrrbf ");
    EXPECT_EQ(parFiles(), before);
}

// Builds a database table as input, since sortOrder gives a sort for no other kind, and looks at
// both its result and the clause in the parameter file.
TEST_F(PredictionSettings, OrderByOverARelationalTableSortsByAQuotedIdentifier) {
    ZYRDataFieldSet set;
    short rc = 0;
    // The last name holds a semicolon and is valid in SQL only as a quoted identifier, so a
    // missing pair of quotes would show in the clause.
    for (const char* name : {"A", "B", "C", "x;drop"})
        set[name] = new ZYRDataField(rc, name, 4);
    ZYRVantraTable table(rc, "ZYRDB", "ZYRTEST", "T1", set);
    for (auto& [name, field] : set)
        delete field;
    ASSERT_EQ(rc, 0);
    ZYRDataTable described(rc, &table, {});
    ASSERT_EQ(rc, 0);
    ZYRData* relational = nullptr;
    ASSERT_EQ(ZYRData::createObject("DB", base_, described, 0, relational), 0);
    Strings active{"A", "B"}, none;
    ZYRPredictionSettings* s = nullptr;
    ASSERT_EQ(ZYRPredictionSettings::createObject(ZYR_VALUE_PREDICTION, "P", base_, relational, {},
                                                  ZYR_USE_TRAINING, active, none, "C", nullptr,
                                                  none, "", 0, 0, 0, "", 0, 0, "", "", s),
              0)
        << number();
    // The three options cover a field given, "-orderby" as the last word, and a longer word that
    // only begins with "-orderby".
    for (const auto& [options, order] : std::vector<std::pair<std::string, std::string>>{
             {"-orderby x;drop", "orderClause 1\nORDER BY \"x;drop\" ASC\n"},
             {"-x -orderby", "orderClause 0\n"},
             {"-orderbyA", "orderClause 0\n"}}) {
        ASSERT_EQ(s->setOptions(options), 0);
        // The expected size follows from the expected text. The search is case-sensitive, so
        // "ORDER" is found in "ORDER BY" but not in "orderClause".
        EXPECT_EQ(s->sortOrder().size(),
                  order.find("ORDER") != std::string::npos ? 1u : 0u);
        std::string call;
        ASSERT_EQ(prepare(*s, call), 0) << options << " " << number();
        const std::string text = read(parameterFileOf(call));
        EXPECT_NE(text.find(order), std::string::npos) << options << "\n" << text;
    }
    // Neural prediction over the same table gives none.
    ASSERT_EQ(s->setOptions("-orderby x;drop"), 0);
    // The loop ended with options that give no sort, so a working option was set again first. The
    // empty result can then come only from the changed type.
    ASSERT_EQ(s->setPredictionType(ZYR_NEURAL_PREDICTION), 0);
    EXPECT_TRUE(s->sortOrder().empty());
}

// The option is well formed and names an existing field, so the first empty result comes from the
// flat file.
TEST_F(PredictionSettings, OrderByGivesNoSortOverFlatFilesOrForNeuralPrediction) {
    ZYRPredictionSettings* s = create({});
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->setOptions("-orderby A"), 0);
    EXPECT_TRUE(s->sortOrder().empty());
    ASSERT_EQ(s->setPredictionType(ZYR_NEURAL_PREDICTION), 0);
    EXPECT_TRUE(s->sortOrder().empty());
}

// Saves an object with its parameters set, compares its own lines exactly, loads them back, and
// then reads a text of the older form.
TEST_F(PredictionSettings, TheTextKeepsEveryMemberAndReadsTheOlderForms) {
    Args a;
    a.supplementary = {"K"};
    a.lower = "Low";
    a.maxPasses = 3;
    ZYRPredictionSettings* s = create(a);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->setQuantileLimits({10, 90}), 0);
    // The values differ from one another as far as possible, so two lines in the wrong order would
    // change the text. 0.1234567 has seven digits, one more than a stream writes by default.
    ASSERT_EQ(s->setValuePredParameters("", 1, 2, 3, 0.1234567, {"y", "x"}), 0);
    // Neural parameters are set although the object is a value prediction, because saveValues
    // writes both groups whatever the type is.
    ASSERT_EQ(s->setNeuralPredParameters(ZYR_KOHONEN_MAP, 4, 5, 6, 0, 0.5, 0.25, 0.3, 0.2, 7, 8,
                                         ZYR_FROM_1ST_HIDDEN_LAYER, 0.75),
              0);
    std::ostringstream saved;
    ASSERT_EQ(s->save(saved), 0);
    const std::string text = saved.str();
    // The object's own lines start with the three field lists, each with its count: A and B, then
    // K, then none, followed by the predicted field. Searching for them skips the common lines
    // before.
    const std::string ownStart = "2\nA\nB\n1\nK\n0\nC\n";
    const size_t own = text.find(ownStart);
    ASSERT_NE(own, std::string::npos) << text;
    // The two empty lines after C are the value field and the input result name. Further on, 4
    // counts the limits 10 and 90 with their added ends, and the last 0 is the outlier treatment.
    EXPECT_EQ(text.substr(own), "2\nA\nB\n1\nK\n0\nC\n\n\n0\n3\n0\n0\n1\n0\n\n1\n2\n3\n"
                                "0.1234567\n2\nx\ny\n0\nLow\n\n4\n0\n10\n90\n100\n1\n4\n5\n6\n"
                                "0\n0.5\n0.25\n0.3\n0.2\n7\n8\n1\n0.75\n0\n");
    // The text is loaded into the same base under the same name P, so the first object has to go.
    delete s;

    std::istringstream in(text);
    ASSERT_EQ(ZYRPredictionSettings::load(in, base_, "Version6.1.00"), 0) << number();
    ZYRPredictionSettings* back = nullptr;
    ASSERT_EQ(ZYRGetElement(base_, "P", back), 0);
    ASSERT_NE(back, nullptr);
    std::ostringstream again;
    ASSERT_EQ(back->save(again), 0);
    // Saving the loaded object must give the same lines again, which covers members that have no
    // check of their own below. Only the part from ownStart on is compared.
    EXPECT_EQ(again.str().substr(again.str().find(ownStart)), text.substr(own));
    std::string region;
    long minPasses = 0, centers = 0, size = 0;
    double accuracy = 0;
    std::set<std::string> values;
    ASSERT_EQ(back->getValuePredParameters(region, minPasses, centers, size, accuracy, values), 0);
    // Exact equality is intended: with six digits the text would hold 0.123457 and this would
    // fail.
    EXPECT_EQ(accuracy, 0.1234567);
    EXPECT_EQ(values, std::set<std::string>({"x", "y"}));
    // Frees the name P for the object in the older text.
    ASSERT_EQ(back->deleteObject(), 0);

    // "Version6": no quantile limits and no outlier treatment; the neural
    // values follow the quantile fields directly.
    // Fixture: a neural object P over D.
    std::ifstream older(fixture("predict-version6.txt"));
    ASSERT_EQ(ZYRPredictionSettings::load(older, base_, "Version6"), 0) << number();
    ASSERT_EQ(ZYRGetElement(base_, "P", back), 0);
    ASSERT_NE(back, nullptr);
    // The older text has no lines for these two members, so they must hold the defaults set before
    // reading.
    EXPECT_EQ(back->getQuantileLimits(), std::vector<double>({2, 10, 25, 50, 75, 90, 98}));
    EXPECT_EQ(back->getOutlierTreatment(), 0);
    EXPECT_EQ(back->getPredictionType(), ZYR_NEURAL_PREDICTION);
    ZYR_NetworkModel model;
    long h1 = 0, h2 = 0, h3 = 0, window = 0, horizon = 0;
    int normalize = 0;
    double rate = 0, momentum = 0, maxE = 0, avgE = 0, decay = 0;
    ZYR_FeedbackType feedback;
    ASSERT_EQ(back->getNeuralPredParameters(model, h1, h2, h3, normalize, rate, momentum, maxE,
                                            avgE, window, horizon, feedback, decay),
              0);
    // Codes and counts are compared as one list: model 2, hidden units 5 0 0, normalize 1, window
    // 3, horizon 1, feedback 2. Had the reader looked for the missing quantile lines, these values
    // would be shifted.
    EXPECT_EQ(std::vector<long>({model, h1, h2, h3, normalize, window, horizon, feedback}),
              std::vector<long>({2, 5, 0, 0, 1, 3, 1, 2}));
    EXPECT_EQ(std::vector<double>({rate, momentum, maxE, avgE, decay}),
              std::vector<double>({0.2, 0.5, 0.05, 0.01, 0.9}));
}

// Sends settings that name an input result through a save and a load of the whole mining base, and
// then prepares a run from what was loaded.
TEST_F(PredictionSettings, TheMiningBaseSavesAndReloadsTheSettingsBeforeTheirResult) {
    result("R", ZYR_PRE_RESULT);
    Args a;
    a.mode = ZYR_USE_TEST;
    a.inputResult = "R";
    ZYRPredictionSettings* s = create(a);
    ASSERT_NE(s, nullptr) << number();
    ASSERT_EQ(s->setQuantileLimits({5, 95}), 0);
    ASSERT_EQ(base_->save(), 0) << number();
    delete base_;
    // Cleared at once, so base_ does not keep a deleted pointer if the load fails.
    base_ = nullptr;
    ASSERT_EQ(ZYRMiningBase::load("M", base_), 0) << number();
    ZYRPredictionSettings* back = nullptr;
    ASSERT_EQ(ZYRGetElement(base_, "P", back), 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getInputResultName(), "R");
    // The ends 0 and 100 were added before saving. The stream constructor takes the limits as they
    // stand, so four come back and not more.
    EXPECT_EQ(back->getQuantileLimits(), std::vector<double>({0, 5, 95, 100}));
    std::string call;
    // Test mode needs the file of R, so this succeeds only if the name leads to the result in the
    // reloaded base.
    ASSERT_EQ(prepare(*back, call), 0) << number();
    EXPECT_EQ(back->getResultPointer()->getResultType(), ZYR_PRE_TEST_RESULT);
    readBack("value-prediction", parameterFileOf(call));
}

// Two objects in one section test the line count of loadV1: if it read one line too many or too
// few for V1, the values of V2 would be wrong.
TEST_F(PredictionSettings, AVersionOneSectionOfTwoObjectsGivesTwoValuePredictions) {
    // Fixture: two objects over D, no selection, no output data, no result,
    // no job.
    const std::string file = fixture("predict-v1.txt");
    ZYRException* failure = nullptr;
    ZYRIFStream in(file, "", failure);
    // Shows that the file was opened, so a failure further down belongs to the reading.
    ASSERT_EQ(failure, nullptr);
    ASSERT_EQ(ZYRPredictionSettings::loadV1(in, base_), 0) << number();
    for (const char* name : {"V1", "V2"}) {
        ZYRPredictionSettings* s = nullptr;
        ASSERT_EQ(ZYRGetElement(base_, name, s), 0);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->getPredictionType(), ZYR_VALUE_PREDICTION);
        std::string region;
        long minPasses = 0, centers = 0, size = 0;
        double accuracy = 0;
        std::set<std::string> values;
        ASSERT_EQ(s->getValuePredParameters(region, minPasses, centers, size, accuracy, values), 0);
        EXPECT_EQ(region, "Region");
        // Minimum passes 2, centers 10 and region size 15. loadV1 assigns them after construction,
        // so a mix-up in those assignments would appear here.
        EXPECT_EQ(std::vector<long>({minPasses, centers, size}), std::vector<long>({2, 10, 15}));
        EXPECT_EQ(accuracy, 0.01);
        // Version 1 text has no quantile limits, so both objects must hold the defaults.
        EXPECT_EQ(s->getQuantileLimits(), std::vector<double>({2, 10, 25, 50, 75, 90, 98}));
    }
}

} // namespace
