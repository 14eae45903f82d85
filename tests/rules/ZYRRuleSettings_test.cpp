// Association, sequential-pattern and similar-sequence settings: the
// function parts of their parameter files as the kernel's reader lists
// them, the call lines, the refusals, the mining-base texts, deletion, and
// real runs of the association program over small baskets.
#include "tests/rules/ZYRRuleSettingsFixture.h"

#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRUseRel.h"
#include "api/data/ZYRFieldSet.h"
#include "api/data/ZYRVantraTable.h"
#include "api/rules/ZYRItemCategory.h"
#include "api/rules/ZYRTaxonomy.h"
#include "api/rules/ZYRTaxonomyRelation.h"

#include <cstdio>
#include <functional>
#include <limits>
#include <numeric>

namespace {
using namespace zyrtestrules;

TEST_F(RuleSettings, AssociationFunctionPartCallLineAndTheReadersListing) {
    ZYRAssocSettings* s = assoc(baskets());
    std::string call;
    ASSERT_EQ(prepare(*s, call), 0) << number();
    const std::string par = parOf(call);
    ASSERT_EQ(call, "zyrassoc -par " + par);
    EXPECT_TRUE(fs::path(par).filename().string().starts_with("res")) << par;
    EXPECT_EQ(fs::path(par).extension(), ".par");
    EXPECT_EQ(mode(par), 0600);
    EXPECT_EQ(s->getResult()->getResultType(), ZYR_ASS_RESULT);
    std::string result;
    ASSERT_EQ(s->getResultFile(result), 0);
    EXPECT_EQ(fs::path(result).extension(), ".dat");
    const std::string text = read(par);
    EXPECT_EQ(functionPart(text), "sequential-patterns 0\nname-mappings 0\ntaxonomy-paths 0\n"
                                  "transaction-id-field TID\nitem-id-field ITEM\n"
                                  "item-constraints + 0\nmin-support 5\nmin-confidence 62.5\n"
                                  "max-rule-size 0\nresult-file " +
                                      result + "\n")
        << text;
    EXPECT_EQ(s->getOptions().getText(), " -rulekind ");
    ASSERT_EQ(prepare(*s, call), 0);
    EXPECT_EQ(s->getOptions().getText(), " -rulekind ");

    int rc = 0;
    const std::string list = listing("assoc-seqpat", par, rc);
    ASSERT_EQ(rc, 0) << list;
    const std::string options = optionsLine(list);
    EXPECT_TRUE(options.starts_with("-lit -sup 5 -conf 62.5 -out " + result)) << list;
    EXPECT_NE(options.find("-rulekind"), std::string::npos) << list;
    EXPECT_NE(list.find("Mining settings:     A"), std::string::npos) << list;
}

TEST_F(RuleSettings, SequentialAndSimilarSequenceFunctionParts) {
    ZYRSeqPatternSettings* s = seqpat(sequences("Seq", "c1 01 a\n"), "yymmdd", 5);
    std::string call;
    ASSERT_EQ(prepare(*s, call), 0) << number();
    std::string par = parOf(call);
    EXPECT_EQ(call, "zyrassoc -par " + par);
    EXPECT_EQ(s->getResult()->getResultType(), ZYR_SPS_RESULT);
    std::string text = functionPart(read(par));
    EXPECT_TRUE(text.starts_with("sequential-patterns 1\nname-mappings 0\ntaxonomy-paths 0\n"
                                 "customer-id-field CUST\ntransaction-id-field T\n"
                                 "item-id-field ITEM\ntime-format yymmdd\nitem-constraints + 0\n"
                                 "min-support 5\nmin-confidence 0\nmax-rule-size 0\n"))
        << text;
    EXPECT_EQ(s->getOptions().getText(), "");
    int rc = 0;
    std::string list = listing("assoc-seqpat", par, rc);
    ASSERT_EQ(rc, 0) << list;
    EXPECT_NE(list.find("Sequential Patterns requested."), std::string::npos) << list;
    EXPECT_NE(optionsLine(list).find("-seq"), std::string::npos) << list;
    EXPECT_EQ(optionsLine(list).find("-conf"), std::string::npos) << list;

    ZYRData* series =
        data("Series", "s1 01 0.50\n", {{"SEQ", 0, 1, 2}, {"T", 4, 4, 5}, {"V", 4, 7, 10}});
    ZYRSimSeqSettings* sim = nullptr;
    ASSERT_EQ(ZYRSimSeqSettings::createObject("Sim", base_, series, {}, "SEQ", "T", "V",
                                              "simpleInteger", 0.1, 0, 5, 0.5, sim),
              0)
        << number();
    ASSERT_EQ(prepare(*sim, call, 4), 0) << number();
    par = parOf(call);
    EXPECT_EQ(call, "zyrsimseq -par " + par);
    EXPECT_EQ(mode(par), 0600);
    EXPECT_EQ(series->getDataTable().getField("T")->getFieldType(), 2);
    EXPECT_EQ(series->getDataTable().getField("V")->getFieldType(), 1);
    std::string result;
    ASSERT_EQ(sim->getResultFile(result), 0);
    text = functionPart(read(par), "sequence-id-field");
    EXPECT_EQ(text, "sequence-id-field\nSEQ\ntime-field\nT\nvalue-field\nV\n"
                    "time-format simpleInteger\nepsilon 0.1\ngap 0\nwindow-size 5\n"
                    "matching-fraction 0.5\nresult-file " +
                        result + "\n\n");
    list = listing("time-series", par, rc);
    ASSERT_EQ(rc, 0) << list;
    EXPECT_EQ(optionsLine(list), "") << list;
    EXPECT_NE(list.find("Window size:           5"), std::string::npos) << list;
}

TEST_F(RuleSettings, NameMappingOfTheItemFieldAndInputWrittenEarlier) {
    ZYRNameMapping* texts = zyrTestNameMapping(base_, "Texts", t_);
    ASSERT_NE(texts, nullptr);
    std::ofstream(t_ + "/Mapped.dat") << "t1 01     \nt1 02     \n";
    ZYRFlatFileFieldSet fields;
    short rc = 0;
    fields["TID"] = new ZYRFlatFileField(rc, "TID", 0, {1, 2}, 0);
    fields["ITEM"] = new ZYRFlatFileField(rc, "ITEM", 0, {4, 10}, 0);
    ASSERT_EQ(fields["ITEM"]->setNameMapping(texts), 0);
    std::vector<std::string> files{t_ + "/Mapped.dat"};
    ZYRFlatFileTable flat(rc, files, 0, fields);
    zyrDeleteFields(fields);
    ZYRDataTable table(rc, &flat, {});
    ZYRData* d = nullptr;
    ASSERT_EQ(ZYRData::createObject("Mapped", base_, table, 0, d), 0) << number();
    ZYRAssocSettings* s = assoc(d);
    std::string call;
    ASSERT_EQ(prepare(*s, call), 0) << number();
    std::string text = read(parOf(call));
    EXPECT_NE(functionPart(text).find("name-mappings 1\n0 Texts : cat\ntaxonomy-paths 0\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nTexts : cat\n"), std::string::npos) << text;
    int exit = 0;
    const std::string list = listing("assoc-seqpat", parOf(call), exit);
    EXPECT_EQ(exit, 0) << list;
    EXPECT_NE(list.find("Name mappings present: 1"), std::string::npos) << list;

    // An input that an earlier run writes: no field check, no look-up of the
    // mapping, the parameter fields as they were.
    ASSERT_EQ(s->update("A", d, nullptr, {}, {}, "LATER", "TID", 62.5, 5, 0), 0);
    const std::set<std::string> before = s->getParamFields();
    ASSERT_EQ(prepare(*s, call, 0, {ZYROutputInfo("IMapped", t_ + "/out.par")}), 0) << number();
    EXPECT_EQ(s->getParamFields(), before);
    text = functionPart(read(parOf(call)));
    EXPECT_TRUE(text.starts_with("sequential-patterns 0\nname-mappings 0\ntaxonomy-paths 0\n"))
        << text;
    EXPECT_EQ(prepare(*s, call), -2);
    EXPECT_EQ(number(), 1503);
}

TEST_F(RuleSettings, ItemConstraintBlocks) {
    ZYRData* d = baskets();
    struct Case {
        const char* what;
        Constraints constraints;
        const char* block;
    } cases[] = {
        {"expansion",
         {{constraint(0, "a"), constraint(0, "b")}, {constraint(0, "c")}},
         "item-constraints - 2\nconjunctions 2\nequal a\nequal c\nconjunctions 2\nequal b\nequal "
         "c\n"},
        {"none", {}, "item-constraints + 0\n"},
        {"empty second", {{constraint(0, "a")}, {}}, "item-constraints - 0\n"},
        {"positive",
         {{constraint(1, "x y")}, {constraint(1, "z")}},
         "item-constraints + 2\nconjunctions 1\nequal x y\nconjunctions 1\nequal z\n"},
    };
    for (const Case& c : cases) {
        ZYRAssocSettings* s = assoc(d, 62.5, 5, c.constraints);
        ASSERT_NE(s, nullptr) << c.what;
        std::string call;
        ASSERT_EQ(prepare(*s, call), 0) << c.what << " " << number();
        const std::string text = read(parOf(call));
        const size_t from = text.find("item-constraints");
        const size_t to = text.find("min-support");
        EXPECT_EQ(text.substr(from, to - from), c.block) << c.what;
        int rc = 0;
        EXPECT_EQ((listing("assoc-seqpat", parOf(call), rc), rc), 0) << c.what;
        EXPECT_EQ(s->deleteObject(), 0);
    }
    ZYRAssocSettings* s = nullptr;
    EXPECT_EQ(ZYRAssocSettings::createObject("A", base_, d, nullptr, {},
                                             {{constraint(1, "a"), constraint(0, "b")}}, "ITEM",
                                             "TID", 50, 5, 0, s),
              -1);
    EXPECT_EQ(number(), 1519);
    EXPECT_EQ(insert(), "A");
    EXPECT_EQ(s, nullptr);
}

TEST_F(RuleSettings, ProcessesAndTheSortStep) {
    ZYRAssocSettings* a = assoc(baskets());
    std::string call;
    ASSERT_EQ(prepare(*a, call, 4), 0) << number();
    EXPECT_EQ(call, "zyrassocp -par " + parOf(call) + " -paraQuiet");
    int rc = 0;
    std::string list = listing("assoc-seqpat", parOf(call), rc);
    EXPECT_EQ(rc, 0) << list;

    ZYRSeqPatternSettings* s =
        withSortFlag(seqpat(sequences("Seq", "c1 01 a\n"), "yyddd", 5), "yyddd");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getSortInput(), 1);
    ASSERT_EQ(prepare(*s, call), 0) << number();
    const std::string par = parOf(call);
    std::istringstream words(call);
    std::string first, srt;
    words >> first >> srt;
    EXPECT_EQ(first, "zyrsort");
    EXPECT_EQ(call, "zyrsort " + srt + " zyrassoc -par " + par);
    EXPECT_EQ(fs::path(srt).parent_path(), fs::path(par).parent_path());
    EXPECT_EQ(fs::path(srt).stem(), fs::path(par).stem());
    EXPECT_EQ(fs::path(srt).extension(), ".srt");
    EXPECT_TRUE(fs::exists(srt)) << srt;
    list = listing("assoc-seqpat", par, rc);
    EXPECT_EQ(rc, 0) << list;
    EXPECT_NE(list.find("Time format field:     yyddd"), std::string::npos) << list;

    // A parallel run would sort once per task: refused after the file.
    fs::remove(par);
    call = "unchanged";
    EXPECT_EQ(prepare(*s, call, 4), -2);
    EXPECT_EQ(number(), 1513);
    EXPECT_EQ(call, "unchanged");
    EXPECT_TRUE(fs::exists(par));
    ASSERT_EQ(s->set("", "", "", 0, 0, 4), 0) << number();
    EXPECT_EQ(prepare(*s, call, -2), -2);
    EXPECT_EQ(number(), 1513);
}

TEST_F(RuleSettings, NoSortStepOnADatabaseTable) {
    ZYRDataFieldSet fields;
    short rc = 0;
    for (const char* name : {"CUST", "T", "ITEM"})
        fields[name] = new ZYRDataField(rc, name, 0);
    ZYRVantraTable table(rc, "ZYRDB", "ZYRTEST", "SEQ", fields);
    zyrDeleteFields(fields);
    ASSERT_EQ(rc, 0);
    ZYRDataTable t(rc, &table, {});
    ZYRData* d = nullptr;
    ASSERT_EQ(ZYRData::createObject("Seq", base_, t, 0, d), 0);
    ZYRSeqPatternSettings* s = withSortFlag(seqpat(d, "yymmdd", 5), "yymmdd");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getSortInput(), 1);
    for (long requested : {0L, -2L}) {
        std::string call;
        ASSERT_EQ(prepare(*s, call, requested), 0) << requested << " " << number();
        EXPECT_EQ(call, "zyrassoc -par " + parOf(call)) << requested;
        for (const auto& entry : fs::recursive_directory_iterator(t_))
            EXPECT_NE(entry.path().extension(), ".srt") << entry.path();
    }
}

TEST_F(RuleSettings, AssociationRunsEndToEnd) {
    ZYRData* d = baskets(cvBaskets);
    ZYRAssocSettings* s = assoc(d, 70, 60);
    ASSERT_EQ(s->setResultName("Rules", 1), 0);
    ASSERT_EQ(s->start(1, 0, 0), 0) << number() << " " << insert();
    ZYRResult* named = nullptr;
    ASSERT_EQ(ZYRGetElement(base_, "Rules", named), 0);
    ASSERT_NE(named, nullptr);
    const std::string result = read(named->getFileName());
    for (const char* line :
         {"ZYR-RESULT-TYPE 1", "Number of Transactions = 5", "Number of Items = 6 (4 large)",
          "Support:  Minimum = 3 = 60%,  Maximum = 5 = 100%",
          "Confidence:  Minimum = 70%,  Maximum = 100%", "8 itemsets:", "8 rules:", "Kind"})
        EXPECT_NE(result.find(line), std::string::npos) << line << "\n" << result;
    struct Rule {
        const char* body;
        const char* head;
        const char* confidence;
    } rules[] = {{"bread", "milk", "75.00"},    {"milk", "bread", "75.00"},
                 {"bread", "diapers", "75.00"}, {"diapers", "bread", "75.00"},
                 {"milk", "diapers", "75.00"},  {"diapers", "milk", "75.00"},
                 {"diapers", "beer", "75.00"},  {"beer", "diapers", "100.00"}};
    std::istringstream lines(result);
    int found = 0;
    for (std::string line; std::getline(lines, line);)
        for (const Rule& r : rules) {
            const size_t body = line.find(std::string("[") + r.body + "]");
            const size_t head = line.find(std::string("[") + r.head + "]");
            if (body != std::string::npos && head != std::string::npos && body < head &&
                line.find("==>") != std::string::npos) {
                EXPECT_NE(line.find("60.0000"), std::string::npos) << line;
                EXPECT_NE(line.find(r.confidence), std::string::npos) << line;
                ++found;
            }
        }
    EXPECT_EQ(found, 8) << result;

    // Support 100: no item is in every basket, but the dairy group is.
    ASSERT_EQ(s->update("A", d, nullptr, {}, {}, "ITEM", "TID", 70, 100, 0), 0);
    ASSERT_EQ(s->start(1, 0, 0), 0) << number();
    EXPECT_NE(read(named->getFileName()).find("0 itemsets:"), std::string::npos)
        << read(named->getFileName());

    ZYRItemCategory *article = nullptr, *group = nullptr;
    ASSERT_EQ(ZYRItemCategory::createObject("Article", base_, nullptr, article), 0);
    ASSERT_EQ(ZYRItemCategory::createObject("Group", base_, nullptr, group), 0);
    ZYRDataTable pairs = zyrTestFlatTable(t_ + "/groups.dat",
                                          fixed("bread   bakery\nmilk    dairy\neggs    dairy\n"
                                                "diapers baby\nbeer    drinks\ncola    drinks\n",
                                                14),
                                          {{"item", 0, 1, 7}, {"group", 0, 9, 14}});
    ZYRTaxonomyRelation* relation = nullptr;
    ASSERT_EQ(
        ZYRTaxonomyRelation::createObject(article, group, base_, pairs, "item", "group", relation),
        0);
    ZYRTaxonomy* tax = nullptr;
    ASSERT_EQ(ZYRTaxonomy::createObject("Tax", base_, {{relation->keyTaxRelName(), relation}}, tax),
              0)
        << number();
    ASSERT_EQ(s->update("A", d, tax, {}, {}, "ITEM", "TID", 70, 100, 0), 0) << number();
    ASSERT_EQ(s->start(1, 0, 0), 0) << number() << " " << insert();
    const std::string grouped = read(named->getFileName());
    EXPECT_NE(grouped.find("1 itemsets:"), std::string::npos) << grouped;
    const size_t dairy = grouped.find("[dairy]");
    ASSERT_NE(dairy, std::string::npos) << grouped;
    EXPECT_NE(grouped.substr(grouped.rfind('\n', dairy), dairy - grouped.rfind('\n', dairy))
                  .find("100.0000"),
              std::string::npos)
        << grouped;
}

TEST_F(RuleSettings, SequentialRunEndToEnd) {
    ZYRSeqPatternSettings* s =
        seqpat(sequences("Seq", "c1 1  a\nc1 1  b\nc1 2  a\nc2 2  c\n"), "simpleInteger", 50);
    ASSERT_EQ(s->start(1, 0, 0), 0) << number() << " " << insert();
    const std::string result = read(s->getResult()->getFileName());
    for (const char* line :
         {"ZYR-RESULT-TYPE 2", "Number of Customers = 2", "Number of Transactions = 3"})
        EXPECT_NE(result.find(line), std::string::npos) << line << "\n" << result;
}

// The time-constraint sequences of the association program's tests as
// (customer, time, item) records: customer in columns 1-5, time in 6-10,
// item in 11.
std::vector<std::string> timeSequenceRecords() {
    std::ifstream in(std::string(std::getenv("ZYR_SOURCE_DIR")) + "/tests/assoc/seq-time.txt");
    std::vector<std::string> records;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        long customer = 0, time = 0, item = 0;
        words >> customer >> time;
        while (words >> item) {
            char record[32];
            std::snprintf(record, sizeof record, "c%-4ld%-5ld%c", customer, time,
                          static_cast<char>(96 + item));
            records.push_back(record);
        }
    }
    return records;
}

TEST_F(RuleSettings, SortDriverInFrontOfTheRun) {
    const std::vector<std::string> records = timeSequenceRecords();
    ASSERT_GT(records.size(), 20u);
    std::string sorted, shuffled;
    for (const std::string& r : records)
        sorted += r + "\n";
    // A fixed permutation (the multiplier is prime to the count), so that
    // the customers interleave.
    const size_t n = records.size();
    size_t step = 7;
    while (std::gcd(step, n) != 1)
        ++step;
    for (size_t i = 0; i < n; ++i)
        shuffled += records[(i * step) % n] + "\n";
    const std::vector<ZYRTestColumn> columns{
        {"CUST", 0, 1, 5}, {"T", 0, 6, 10}, {"ITEM", 0, 11, 11}};
    ZYRData* inOrder = data("Sorted", sorted, columns);
    ZYRData* mixed = data("Shuffled", shuffled, columns);

    ZYRSeqPatternSettings* s = seqpat(inOrder, "simpleInteger", 40);
    ASSERT_EQ(s->start(1, 0, 0), 0) << number() << " " << insert();
    const std::string expected = read(s->getResult()->getFileName());
    EXPECT_NE(expected.find("ZYR-RESULT-TYPE 2"), std::string::npos) << expected;
    ASSERT_EQ(s->deleteObject(), 0);

    s = seqpat(mixed, "simpleInteger", 40);
    EXPECT_NE(s->start(1, 0, 0), 0);
    EXPECT_EQ(number(), 8047) << insert();

    s = withSortFlag(s, "simpleInteger");
    ASSERT_NE(s, nullptr);
    std::string call;
    ASSERT_EQ(prepare(*s, call), 0);
    EXPECT_TRUE(call.starts_with("zyrsort ")) << call;
    ASSERT_EQ(s->start(1, 0, 0), 0) << number() << " " << insert();
    EXPECT_EQ(read(s->getResult()->getFileName()), expected);
}

TEST_F(RuleSettings, Refusals) {
    ZYRData* d = baskets();
    ZYRData* seq = sequences("Seq", "c1 01 a\n");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<short()> call;
        long message;
        short severity;
        const char* first;
    };
    ZYRAssocSettings* a = nullptr;
    ZYRSeqPatternSettings* p = nullptr;
    ZYRSimSeqSettings* m = nullptr;
    auto ass = [&](double conf, double sup, const std::string& item = "ITEM") {
        return ZYRAssocSettings::createObject("A", base_, d, nullptr, {}, {}, item, "TID", conf,
                                              sup, 0, a);
    };
    auto sps = [&](double sup, const std::string& cust, const std::string& format,
                   const std::string& item = "ITEM") {
        return ZYRSeqPatternSettings::createObject("S", base_, seq, nullptr, {}, {}, item, cust,
                                                   "T", format, sup, 0, p);
    };
    auto sim = [&](double eps, long gap, double window, double fraction,
                   const std::string& format = "simpleInteger") {
        return ZYRSimSeqSettings::createObject("M", base_, seq, {}, "CUST", "T", "ITEM", format,
                                               eps, gap, window, fraction, m);
    };
    const Case cases[] = {
        {"confidence 120", [&] { return ass(120, 5); }, 1501, -1, "120"},
        {"support -0.5", [&] { return ass(50, -0.5); }, 1502, -1, "-0.5"},
        {"support NaN", [&] { return ass(50, nan); }, 1502, -1, "nan"},
        {"seq support 100.5", [&] { return sps(100.5, "CUST", "yymmdd"); }, 1501, -1, "100.5"},
        {"seq support NaN", [&] { return sps(nan, "CUST", "yymmdd"); }, 1501, -1, "nan"},
        {"empty customer first", [&] { return sps(5, "", ""); }, 1504, -1, ""},
        {"empty time format", [&] { return sps(5, "CUST", ""); }, 1509, -1, ""},
        {"epsilon 1.5", [&] { return sim(1.5, 0, 5, 0.5); }, 1906, -1, "1.5"},
        {"window 0", [&] { return sim(0.1, 0, 0, 0.5); }, 1907, -1, "0"},
        {"gap -1", [&] { return sim(0.1, -1, 5, 0.5); }, 1908, -1, "-1"},
        {"fraction NaN", [&] { return sim(0.1, 0, 5, nan); }, 1909, -1, "nan"},
        {"item field line feed", [&] { return ass(50, 5, "IT\nEM"); }, 1017, -1, ""},
        {"time format line feed", [&] { return sps(5, "CUST", "yy\nmm"); }, 1017, -1, ""},
        {"sim format line feed", [&] { return sim(0.1, 0, 5, 0.5, "a\rb"); }, 1017, -1, ""},
    };
    for (const Case& c : cases) {
        ZYRException::clear(ZYRBase::pcvException);
        EXPECT_EQ(c.call(), c.severity) << c.what;
        EXPECT_EQ(number(), c.message) << c.what;
        EXPECT_EQ(insert(), c.first) << c.what;
        EXPECT_TRUE(a == nullptr && p == nullptr && m == nullptr) << c.what;
    }

    // An empty customer field is not looked for (association settings).
    ZYRException* holder = nullptr;
    EXPECT_EQ(ZYRMiningSettings::checkArgFields(const_cast<ZYRDataTable&>(d->getDataTable()), "",
                                                "TID", "ITEM", "A", -2, holder),
              0);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(ZYRMiningSettings::checkArgFields(const_cast<ZYRDataTable&>(d->getDataTable()), "TID",
                                                "ITEM", "NOPE", "A", -3, holder),
              -3);
    EXPECT_EQ(holder != nullptr ? holder->getSeverity() : 0, -3);
    ZYRException::clear(holder);

    // At run preparation, against the table.
    std::string call;
    ASSERT_EQ(ass(50, 5, "NOPE"), 0);
    EXPECT_EQ(prepare(*a, call), -2);
    EXPECT_EQ(number(), 1503);
    ASSERT_EQ(a->deleteObject(), 0);
    ZYRData* numeric =
        data("Num", "1  01 a\n", {{"CUST", 1, 1, 2}, {"T", 0, 4, 5}, {"ITEM", 0, 7, 8}});
    ASSERT_EQ(ZYRSeqPatternSettings::createObject("S", base_, numeric, nullptr, {}, {}, "ITEM",
                                                  "CUST", "T", "yymmdd", 5, 0, p),
              0);
    EXPECT_EQ(prepare(*p, call), -2);
    EXPECT_EQ(number(), 1515);
    EXPECT_EQ(insert(1), "CUST");
    EXPECT_EQ(insert(2), "S");
    ZYRData* series =
        data("Series", "s1 01 0.50\n", {{"SEQ", 0, 1, 2}, {"T", 1, 4, 5}, {"V", 0, 7, 10}});
    ASSERT_EQ(ZYRSimSeqSettings::createObject("M", base_, series, {}, "SEQ", "T", "V", "yy dd", 0.1,
                                              0, 5, 0.5, m),
              0);
    const long before = files();
    EXPECT_EQ(prepare(*m, call), -2);
    EXPECT_EQ(number(), 1509);
    EXPECT_EQ(files(), before);
    ASSERT_EQ(m->update("M", series, {}, "SEQ", "T", "V", "yyddd", 0.1, 0, 5, 0.5), 0);
    EXPECT_EQ(prepare(*m, call), -2);
    EXPECT_EQ(number(), 1911);
    EXPECT_EQ(insert(1), "T");
    EXPECT_EQ(insert(2), "M");
    ASSERT_EQ(m->update("M", series, {}, "SEQ", "V", "T", "yyddd", 0.1, 0, 5, 0.5), 0);
    EXPECT_EQ(prepare(*m, call), -2);
    EXPECT_EQ(number(), 1911);

    // A taxonomy that the base does not hold; a rename the base refuses.
    {
        ZYRItemCategory *c = nullptr, *q = nullptr;
        ASSERT_EQ(ZYRItemCategory::createObject("C", base_, nullptr, c), 0);
        ASSERT_EQ(ZYRItemCategory::createObject("Q", base_, nullptr, q), 0);
        ZYRDataTable pairs =
            zyrTestFlatTable(t_ + "/cq.dat", "a x\n", {{"item", 0, 1, 1}, {"group", 0, 3, 3}});
        ZYRTaxonomyRelation* r = nullptr;
        ASSERT_EQ(ZYRTaxonomyRelation::createObject(c, q, base_, pairs, "item", "group", r), 0);
        ZYRTaxonomy* registered = nullptr;
        ASSERT_EQ(ZYRTaxonomy::createObject("Gone", base_, {{r->keyTaxRelName(), r}}, registered),
                  0);
        ZYRTaxonomy copy(*registered);
        ASSERT_EQ(registered->deleteObject(), 0);
        EXPECT_EQ(ZYRAssocSettings::createObject("T", base_, d, &copy, {}, {}, "ITEM", "TID", 50, 5,
                                                 0, a),
                  -2);
        EXPECT_EQ(number(), 1450);
        EXPECT_EQ(a, nullptr);
        ZYRAssocSettings* found = nullptr;
        ZYRGetElement(base_, "T", found);
        EXPECT_EQ(found, nullptr);
    }
    ZYRAssocSettings *first = nullptr, *second = nullptr;
    ASSERT_EQ(ZYRAssocSettings::createObject("First", base_, d, nullptr, {}, {}, "ITEM", "TID", 50,
                                             5, 0, first),
              0);
    ASSERT_EQ(ZYRAssocSettings::createObject("Second", base_, d, nullptr, {}, {}, "ITEM", "TID", 40,
                                             4, 2, second),
              0);
    EXPECT_EQ(
        second->update("First", seq, nullptr, {}, {{constraint(1, "x")}}, "T", "CUST", 10, 1, 0),
        -1);
    EXPECT_EQ(number(), 1000);
    {
        std::string name, item, trans;
        ZYRMiningBase* b = nullptr;
        ZYRData* used = nullptr;
        ZYRTaxonomy* tax = nullptr;
        ZYRSettings::Selections sel;
        Constraints cons;
        double conf = 0, sup = 0;
        long size = 0;
        ASSERT_EQ(second->get(name, b, used, tax, sel, cons, item, trans, conf, sup, size), 0);
        EXPECT_EQ(name, "Second");
        EXPECT_EQ(used, d);
        EXPECT_EQ(item, "ITEM");
        EXPECT_EQ(trans, "TID");
        EXPECT_EQ(conf, 40);
        EXPECT_EQ(sup, 4);
        EXPECT_EQ(size, 2);
        EXPECT_TRUE(cons.empty());
    }

    // 2^16 x 2^16 combinations do not fit a 32-bit count.
    std::vector<ZYRAtomicConstraint> wide(1 << 16, constraint(0, "x"));
    ASSERT_EQ(ZYRAssocSettings::createObject("W", base_, d, nullptr, {}, {wide, wide}, "ITEM",
                                             "TID", 50, 5, 0, a),
              0);
    const long written = files();
    EXPECT_EQ(prepare(*a, call), -2);
    EXPECT_EQ(number(), 1506);
    EXPECT_EQ(insert(), "W");
    EXPECT_EQ(files(), written);
}

TEST_F(RuleSettings, MiningBaseRoundTrip) {
    ZYRData* d = baskets();
    ZYRData* seq = sequences("Seq", "c1 01 a\n");
    ZYRItemCategory *article = nullptr, *group = nullptr;
    ASSERT_EQ(ZYRItemCategory::createObject("Article", base_, nullptr, article), 0);
    ASSERT_EQ(ZYRItemCategory::createObject("Group", base_, nullptr, group), 0);
    ZYRDataTable pairs =
        zyrTestFlatTable(t_ + "/g.dat", "a x\n", {{"item", 0, 1, 1}, {"group", 0, 3, 3}});
    ZYRTaxonomyRelation* relation = nullptr;
    ASSERT_EQ(
        ZYRTaxonomyRelation::createObject(article, group, base_, pairs, "item", "group", relation),
        0);
    ZYRTaxonomy* tax = nullptr;
    ASSERT_EQ(ZYRTaxonomy::createObject("Tax", base_, {{relation->keyTaxRelName(), relation}}, tax),
              0);
    ZYRAssocSettings* a = nullptr;
    ASSERT_EQ(ZYRAssocSettings::createObject("A", base_, d, tax, {}, {{constraint(1, "a b")}},
                                             "ITEM", "TID", 0.1 + 0.2, 5, 3, a),
              0);
    ZYRSeqPatternSettings* s = nullptr;
    ASSERT_EQ(ZYRSeqPatternSettings::createObject("S", base_, seq, nullptr, {},
                                                  {{constraint(0, " inner  blanks ")}}, "ITEM",
                                                  "CUST", "T", "yymmdd", 7.25, 2, s),
              0);
    ZYRSimSeqSettings* m = nullptr;
    ASSERT_EQ(ZYRSimSeqSettings::createObject("M", base_, seq, {}, "CUST", "T", "ITEM",
                                              "simpleInteger", 0.1, 3, 2.5, 0.75, m),
              0);
    std::ostringstream text;
    ASSERT_EQ(a->save(text), 0);
    EXPECT_NE(text.str().find("\n5\n"), std::string::npos);
    EXPECT_NE(text.str().find("\n0.30000000000000004\n"), std::string::npos) << text.str();

    // The extra value comes only from the text: set it there.
    std::ostringstream st;
    ASSERT_EQ(s->save(st), 0);
    std::string stext = st.str();
    ASSERT_TRUE(stext.ends_with("\n0\n"));
    stext.replace(stext.size() - 2, 1, "7");
    ASSERT_EQ(s->deleteObject(), 0);
    std::istringstream sin(stext);
    ASSERT_EQ(ZYRSeqPatternSettings::load(sin, base_), 0) << number();

    ASSERT_EQ(base_->save(), 0) << number();
    delete base_;
    base_ = nullptr;
    ASSERT_EQ(ZYRMiningBase::load("B", base_), 0) << number() << " " << insert();

    ZYRAssocSettings* a2 = nullptr;
    ZYRSeqPatternSettings* s2 = nullptr;
    ZYRSimSeqSettings* m2 = nullptr;
    ZYRGetElement(base_, "A", a2);
    ZYRGetElement(base_, "S", s2);
    ZYRGetElement(base_, "M", m2);
    ASSERT_TRUE(a2 != nullptr && s2 != nullptr && m2 != nullptr);
    {
        std::string name, item, trans;
        ZYRMiningBase* b = nullptr;
        ZYRData* dd = nullptr;
        ZYRTaxonomy* tt = nullptr;
        ZYRSettings::Selections sel;
        Constraints cons;
        double conf = 0, sup = 0;
        long size = 0;
        ASSERT_EQ(a2->get(name, b, dd, tt, sel, cons, item, trans, conf, sup, size), 0);
        EXPECT_EQ(name, "A");
        EXPECT_EQ(dd->getName(), "Baskets");
        ASSERT_NE(tt, nullptr);
        EXPECT_EQ(tt->getName(), "Tax");
        EXPECT_EQ(item, "ITEM");
        EXPECT_EQ(trans, "TID");
        EXPECT_EQ(conf, 0.1 + 0.2);
        EXPECT_EQ(sup, 5);
        EXPECT_EQ(size, 3);
        ASSERT_EQ(cons.size(), 1u);
        int kind = 0;
        ZYR_ConstraintOperator op;
        std::string value;
        cons[0][0].get(kind, op, value);
        EXPECT_EQ(kind, 1);
        EXPECT_EQ(value, "a b");
    }
    {
        std::string name, item, cust, trans, format;
        ZYRMiningBase* b = nullptr;
        ZYRData* dd = nullptr;
        ZYRTaxonomy* tt = nullptr;
        ZYRSettings::Selections sel;
        Constraints cons;
        double sup = 0;
        long size = 0;
        ASSERT_EQ(s2->get(name, b, dd, tt, sel, cons, item, cust, trans, format, sup, size), 0);
        EXPECT_EQ(tt, nullptr);
        EXPECT_EQ(cust, "CUST");
        EXPECT_EQ(trans, "T");
        EXPECT_EQ(format, "yymmdd");
        EXPECT_EQ(sup, 7.25);
        EXPECT_EQ(size, 2);
        EXPECT_EQ(s2->getExtraValue(), 7);
        int kind = 1;
        ZYR_ConstraintOperator op;
        std::string value;
        ASSERT_EQ(cons.size(), 1u);
        cons[0][0].get(kind, op, value);
        EXPECT_EQ(kind, 0);
        EXPECT_EQ(value, " inner  blanks ");
    }
    {
        std::string name, sq, tf, vf, format;
        ZYRMiningBase* b = nullptr;
        ZYRData* dd = nullptr;
        ZYRSettings::Selections sel;
        double eps = 0, window = 0, fraction = 0;
        long gap = 0;
        ASSERT_EQ(m2->get(name, b, dd, sel, sq, tf, vf, format, eps, gap, window, fraction), 0);
        EXPECT_EQ(sq, "CUST");
        EXPECT_EQ(tf, "T");
        EXPECT_EQ(vf, "ITEM");
        EXPECT_EQ(format, "simpleInteger");
        EXPECT_EQ(eps, 0.1);
        EXPECT_EQ(gap, 3);
        EXPECT_EQ(window, 2.5);
        EXPECT_EQ(fraction, 0.75);
    }

    // An import retries a sequential-pattern name past the taken ones.
    ZYRGetElement(base_, "Seq", seq);
    ASSERT_NE(seq, nullptr);
    ZYRSeqPatternSettings* s1 = nullptr;
    ASSERT_EQ(ZYRSeqPatternSettings::createObject("S_1", base_, seq, nullptr, {}, {}, "ITEM",
                                                  "CUST", "T", "yymmdd", 5, 0, s1),
              0);
    ASSERT_EQ(base_->exportBase(t_, "x"), 0) << number();
    ASSERT_EQ(base_->import(t_, "x"), 0) << number();
    ZYRSeqPatternSettings* imported = nullptr;
    ZYRGetElement(base_, "S_2", imported);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->getImportName(), "S");
    ZYRAssocSettings* a1 = nullptr;
    ZYRGetElement(base_, "A_1", a1);
    EXPECT_NE(a1, nullptr);
}

// What new objects made while an import runs are registered as: a reader
// of class 9 that makes one sequential-pattern and one association object
// of taken names after the first object it reads.
struct ImportProbe {
    static inline ZYRData* data = nullptr;
    static inline bool done = false;
    static inline short sequentialRc = 1;
    static inline std::string sequentialName;
    static inline short assocRc = 1;
    static inline long assocMessage = 0;
    static short load(std::istream& in, ZYRMiningBase* base, const std::string&, long, long) {
        const short rc = ZYRSeqPatternSettings::load(in, base);
        if (done)
            return rc;
        done = true;
        ZYRSeqPatternSettings* p = nullptr;
        sequentialRc = ZYRSeqPatternSettings::createObject("S", base, data, nullptr, {}, {}, "ITEM",
                                                           "CUST", "T", "yymmdd", 5, 0, p);
        sequentialName = p != nullptr ? p->getName() : "";
        ZYRAssocSettings* a = nullptr;
        assocRc = ZYRAssocSettings::createObject("A", base, data, nullptr, {}, {}, "ITEM", "T", 50,
                                                 5, 0, a);
        const ZYRException* e = ZYRBase::pcvException;
        ZYR_ExceptionType type;
        if (e != nullptr)
            e->get(type, assocMessage);
        return rc;
    }
};

TEST_F(RuleSettings, RegistrationDuringAnImport) {
    ZYRData* seq = sequences("Seq", "c1 01 a\n");
    seqpat(seq, "yymmdd", 5, "S");
    ZYRAssocSettings* a = nullptr;
    ASSERT_EQ(
        ZYRAssocSettings::createObject("A", base_, seq, nullptr, {}, {}, "ITEM", "T", 50, 5, 0, a),
        0);
    ASSERT_EQ(base_->exportBase(t_, "x"), 0) << number();
    ImportProbe::data = seq;
    ZYRRegisterSectionLoader(ZYRSeqPatternSettings::cvMiningClass, ImportProbe::load);
    ASSERT_EQ(base_->import(t_, "x"), 0) << number();
    ZYRSeqPatternSettings::registerLoaders();
    // The imported one took S_1; the new one goes on to S_2.
    EXPECT_EQ(ImportProbe::sequentialRc, 0);
    EXPECT_EQ(ImportProbe::sequentialName, "S_2");
    EXPECT_EQ(ImportProbe::assocRc, -1);
    EXPECT_EQ(ImportProbe::assocMessage, 1000);
}

// Old-format parts: two association objects and a similar-sequence one.
// Each is a name, (association) a taxonomy marker, the old common part
// (data object, filter, output data, updated flag, result marker), and the
// function's own lines.
TEST_F(RuleSettings, OldFormatObjects) {
    ZYRData* d = baskets();
    ASSERT_NE(d, nullptr);
    const std::string common = "1\nBaskets\n0\n0\n0\n0\n";
    const std::string assocPart = "2\nOld1\n0\n" + common +
                                  "ITEM\n\nTID\n\n1\n50\n5\n4\nunused\n"
                                  "Old2\n0\n" +
                                  common + "ITEM\n\nTID\n\n0\n60\n10\n9\nunused\n";
    const std::string simPart =
        "1\nOldSim\n" + common + "ITEM\nTID\nTID\nsimpleInteger\n1\n0.25\n2\n3.5\n0.5\n7\nx\n";
    const std::string path = t_ + "/old.txt";
    std::ofstream(path) << assocPart << simPart;
    ZYRException* failure = nullptr;
    ZYRIFStream in(path, "", failure);
    ASSERT_EQ(failure, nullptr);
    ASSERT_EQ(ZYRAssocSettings::loadV1(in, base_), 0) << number() << " " << insert();
    ASSERT_EQ(ZYRSimSeqSettings::loadV1(in, base_), 0) << number() << " " << insert();
    struct Expect {
        const char* name;
        int sort;
        double confidence;
        double support;
    } expected[] = {{"Old1", 1, 50, 5}, {"Old2", 0, 60, 10}};
    for (const Expect& e : expected) {
        ZYRAssocSettings* s = nullptr;
        ZYRGetElement(base_, e.name, s);
        ASSERT_NE(s, nullptr) << e.name;
        EXPECT_EQ(s->getMaxRuleSize(), 0) << e.name;
        EXPECT_EQ(s->getSortInput(), e.sort) << e.name;
        std::string name, item, trans;
        ZYRMiningBase* b = nullptr;
        ZYRData* used = nullptr;
        ZYRTaxonomy* tax = nullptr;
        ZYRSettings::Selections sel;
        Constraints cons;
        double conf = 0, sup = 0;
        long size = 0;
        ASSERT_EQ(s->get(name, b, used, tax, sel, cons, item, trans, conf, sup, size), 0);
        EXPECT_EQ(used, d);
        EXPECT_EQ(tax, nullptr);
        EXPECT_EQ(item, "ITEM");
        EXPECT_EQ(trans, "TID");
        EXPECT_EQ(conf, e.confidence);
        EXPECT_EQ(sup, e.support);
    }
    ZYRSimSeqSettings* m = nullptr;
    ZYRGetElement(base_, "OldSim", m);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getSortInput(), 1);
    std::string name, sq, tf, vf, format;
    ZYRMiningBase* b = nullptr;
    ZYRData* used = nullptr;
    ZYRSettings::Selections sel;
    double eps = 0, window = 0, fraction = 0;
    long gap = 0;
    ASSERT_EQ(m->get(name, b, used, sel, sq, tf, vf, format, eps, gap, window, fraction), 0);
    EXPECT_EQ(vf, "ITEM");
    EXPECT_EQ(sq, "TID");
    EXPECT_EQ(format, "simpleInteger");
    EXPECT_EQ(eps, 0.25);
    EXPECT_EQ(gap, 2);
    EXPECT_EQ(window, 3.5);
    EXPECT_EQ(fraction, 0.5);
}

// An object of the name that the base does not hold: a copy.
class AssocCopy : public ZYRAssocSettings {
public:
    AssocCopy(ZYRMiningBase* base, const std::string& name) {
        ivName = name;
        pivMiningBase = base;
        ivRc = 0;
    }
};

TEST_F(RuleSettings, Deletion) {
    ZYRData* d = baskets();
    ZYRAssocSettings* s = assoc(d);
    ZYRTestObject user(nullptr, 17, "U");
    {
        ZYRUseRel bySequence(ZYRTypedPointer(&user, 18), s);
        EXPECT_EQ(s->deleteObject(), -2);
        EXPECT_EQ(number(), 1556);
        EXPECT_EQ(insert(), "A");
    }
    {
        ZYRUseRel byOther(ZYRTypedPointer(&user, 17), s);
        EXPECT_EQ(s->deleteObject(), -2);
        EXPECT_EQ(number(), 1557);
    }
    ZYRAssocSettings* found = nullptr;
    ZYRGetElement(base_, "A", found);
    EXPECT_EQ(found, s);

    // A started run keeps its job until it is looked at.
    ZYRData* full = data("Full", cvBaskets, {{"TID", 0, 1, 2}, {"ITEM", 0, 4, 10}});
    ASSERT_EQ(s->update("A", full, nullptr, {}, {}, "ITEM", "TID", 70, 60, 0), 0);
    ASSERT_EQ(s->start(0, 0, 0), 0) << number();
    EXPECT_EQ(s->deleteObject(), -2);
    EXPECT_EQ(number(), 1574);
    EXPECT_EQ(insert(), "A");
    ZYR_JobState state = ZYR_JobRunning;
    long exitCode = 0;
    ZYRException* holder = nullptr;
    // Until the run has ended (the state query finishes it).
    while (state == ZYR_JobRunning && s->getState(state, exitCode, holder) >= 0) {
        ZYRException::clear(holder);
    }
    ZYRException::clear(holder);
    EXPECT_NE(state, ZYR_JobRunning);
    EXPECT_EQ(s->getRemoteJob(), nullptr);

    ZYRSimSeqSettings* m = nullptr;
    ASSERT_EQ(ZYRSimSeqSettings::createObject("M", base_, d, {}, "TID", "T", "ITEM", "x", 0.1, 0, 5,
                                              0.5, m),
              0);
    ASSERT_EQ(m->deleteObject(), 0);
    ZYRSimSeqSettings* gone = nullptr;
    ZYRGetElement(base_, "M", gone);
    EXPECT_EQ(gone, nullptr);
    // The data object is free again once its users are gone.
    EXPECT_EQ(s->deleteObject(), 0) << number();
    EXPECT_EQ(d->deleteObject(), 0) << number();
}

} // namespace
