// The interface on the committed results of the five-basket association run
// and of a sequential-pattern run: statistics, cursors, ownership, and what
// every function answers for null and mixed-up handles.
#include "resaccess/ZYRAssocResAccess.h"
#include "resaccess/resaccess_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace resaccess_test;

namespace {

// Drives the exported functions the way a user program does, on two committed results and on files
// written for single tests. Result keeps an open result for the length of a test, and Handles adds
// one element of each kind to it. The table in handleCases reduces each call to a short text of
// code and output state, which HandleTable compares with the expected one. The last tests alter
// the file behind an open result to see how reading ends.
std::string baskets() {
    return fixture("baskets5.res");
}

std::string sequences5() {
    return fixture("seq5.res");
}

// An open result, closed at the end of the test.
class Result {
public:
    // Opening takes a char*, so the name is kept as a member whose buffer can be passed. EXPECT is
    // used because the ASSERT macros return from the function and cannot be used in a constructor;
    // after a failure the handle stays null.
    explicit Result(std::string file) : ivFile(std::move(file)) {
        EXPECT_EQ(ZYROpenAssocResult(ivFile.data(), &ivHandle), 0) << ivFile;
    }
    ~Result() { ZYRCloseAssocResult(&ivHandle); }
    void* handle() const { return ivHandle; }
    // Starts from a null pointer, so a failed call hands the getters a null record. The record
    // belongs to the result and must not be used after this object is gone.
    void* statistics() const {
        void* s = nullptr;
        EXPECT_EQ(ZYRGetAssocStatistics(ivHandle, &s), 0);
        return s;
    }

private:
    std::string ivFile;
    void* ivHandle = nullptr;
};

// The figures fit together: 18 items in 5 baskets give the average 3.6, and the fields that only a
// sequential-pattern result carries read 0.
TEST(ResAccess, FiveBasketsStatistics) {
    Result result(baskets());
    ASSERT_NE(result.handle(), nullptr);
    void* s = result.statistics();
    EXPECT_EQ(ZYRGetNumberOfTransactions(s), 5);
    EXPECT_EQ(ZYRGetNumberOfItems(s), 6);
    EXPECT_EQ(ZYRGetNumberOfFrequentItems(s), 4);
    EXPECT_EQ(ZYRGetMaxTransactionSize(s), 4);
    // 3.6 has no exact binary form, so it is compared with float tolerance; counts and zeros can
    // be compared exactly.
    EXPECT_FLOAT_EQ(ZYRGetAvgTransactionSize(s), 3.6f);
    EXPECT_FLOAT_EQ(ZYRGetMinimumSupport(s), 60.0f);
    EXPECT_FLOAT_EQ(ZYRGetMinimumConfidence(s), 70.0f);
    EXPECT_EQ(ZYRGetNumberOfItemsets(s), 8);
    EXPECT_EQ(ZYRGetNumberOfRules(s), 8);
    EXPECT_EQ(ZYRGetNumberOfCustomers(s), 0);
    EXPECT_EQ(ZYRGetMaxTranPerCustomer(s), 0);
    EXPECT_EQ(ZYRGetAvgTranPerCustomer(s), 0.0);
    EXPECT_EQ(ZYRGetNumberOfSequences(s), 0);
    EXPECT_EQ(ZYRGetNumberOfPasses(s), 0);
}

TEST(ResAccess, FiveBasketsItemsets) {
    Result result(baskets());
    void* cursor = nullptr;
    ASSERT_EQ(ZYROpenAssocItemsetCursor(result.handle(), &cursor), 0);
    // The cursor is the result under another name, not an object of its own.
    EXPECT_EQ(cursor, result.handle());
    // A multiset makes the comparison independent of the order in the file and still notices an
    // itemset that is delivered twice.
    std::multiset<std::pair<std::string, double>> got;
    void* itemset = nullptr;
    // The loop frees each itemset before asking for the next, since every successful call returns
    // a new object and overwrites the variable.
    while (ZYRGetNextItemset(cursor, &itemset) == 0) {
        got.insert({itemsText(itemset), ZYRGetItemsetSupport(itemset)});
        ZYRFreeItemset(&itemset);
        EXPECT_EQ(itemset, nullptr);
    }
    // Asking again after the end gives 1 again, not an error.
    EXPECT_EQ(ZYRGetNextItemset(cursor, &itemset), 1);
    EXPECT_EQ(itemset, nullptr);
    // With 5 baskets a support of 80 means 4 baskets and 60 means 3. Both numbers are exact in
    // binary, so the pairs can be compared with ==.
    std::multiset<std::pair<std::string, double>> expected = {
        {"[bread]", 80},         {"[milk]", 80},         {"[diapers]", 80},
        {"[beer]", 60},          {"[bread][milk]", 60},  {"[bread][diapers]", 60},
        {"[milk][diapers]", 60}, {"[diapers][beer]", 60}};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(ZYRCloseItemsetCursor(&cursor), 0);
    EXPECT_EQ(cursor, nullptr);
}

// Four pairs of items, each read in both directions, give the 8 rules. With pair support 60, a
// body of support 80 gives confidence 60/80, or 75, and the body [beer] of support 60 gives 100.
TEST(ResAccess, FiveBasketsRules) {
    Result result(baskets());
    void* cursor = nullptr;
    ASSERT_EQ(ZYROpenRuleCursor(result.handle(), &cursor), 0);
    int at75 = 0;
    int rules = 0;
    void* rule = nullptr;
    while (ZYRGetNextRule(cursor, &rule) == 0) {
        ++rules;
        EXPECT_FLOAT_EQ(ZYRGetRuleSupport(rule), 60.0f);
        EXPECT_EQ(ZYRGetRuleType(rule), 2); // written "."
        void* body = nullptr;
        void* head = nullptr;
        // Body and head belong to the rule, so the loop does not free them; they end with
        // ZYRFreeRule below.
        ASSERT_EQ(ZYRGetRuleBody(rule, &body), 0);
        ASSERT_EQ(ZYRGetRuleHead(rule, &head), 0);
        // Exactly one rule takes this branch, which the counts 8 and 7 after the loop confirm.
        if (ZYRGetRuleConfidence(rule) == 100.0) {
            char* text = nullptr;
            ASSERT_EQ(ZYRGetItemsetString(body, &text), 0);
            EXPECT_STREQ(text, "[beer]");
            EXPECT_EQ(ZYRReleaseItemsetString(&text), 0);
            EXPECT_EQ(text, nullptr);
            EXPECT_EQ(itemsText(head), "[diapers]");
            // The head [diapers] has support 80, so confidence 100 agrees with a lift of 100/80 =
            // 1.25 and a sub-lift of 100 - 80 = 20.
            EXPECT_FLOAT_EQ(ZYRGetRuleLift(rule), 1.25f);
            EXPECT_FLOAT_EQ(ZYRGetRuleSubLift(rule), 20.0f);
        } else {
            EXPECT_FLOAT_EQ(ZYRGetRuleConfidence(rule), 75.0f);
            ++at75;
        }
        EXPECT_EQ(ZYRFreeRule(&rule), 0);
        EXPECT_EQ(rule, nullptr);
    }
    EXPECT_EQ(rules, 8);
    EXPECT_EQ(at75, 7);
    // The end leaves the caller's handle as it was.
    int mark = 0;
    // The address of a local stands for a handle the caller already had. It is only compared,
    // never used as a rule.
    rule = &mark;
    EXPECT_EQ(ZYRGetNextRule(cursor, &rule), -2);
    EXPECT_EQ(rule, &mark);
    EXPECT_EQ(ZYRCloseRuleCursor(&cursor), 0);
    EXPECT_EQ(cursor, nullptr);
}

// The average 2.8 is 14 transactions over 5 customers. The minimum confidence reads 0.0 because
// the record exists but this kind of result has no such threshold; a null record would give -1.0.
TEST(ResAccess, SequentialPatterns) {
    Result result(sequences5());
    void* s = result.statistics();
    EXPECT_EQ(ZYRGetNumberOfCustomers(s), 5);
    EXPECT_EQ(ZYRGetNumberOfTransactions(s), 14);
    EXPECT_EQ(ZYRGetMaxTranPerCustomer(s), 3);
    EXPECT_FLOAT_EQ(ZYRGetAvgTranPerCustomer(s), 2.8f);
    EXPECT_FLOAT_EQ(ZYRGetMinimumSupport(s), 40.0f);
    EXPECT_EQ(ZYRGetMinimumConfidence(s), 0.0);
    EXPECT_EQ(ZYRGetNumberOfRules(s), 0);
    EXPECT_EQ(ZYRGetNumberOfItemsets(s), 10);
    EXPECT_EQ(ZYRGetNumberOfSequences(s), 27);
    // One more than the 27 sequences is requested, so that the last entry shows the code which
    // ends the reading.
    std::vector<std::string> patterns = readPatterns(result.handle(), 28);
    ASSERT_EQ(patterns.size(), 28u);
    EXPECT_EQ(patterns.back(), "-2");
    // In these texts "|" separates the itemsets of a pattern, so [a][d]|[e][c] is two itemsets of
    // two items each.
    EXPECT_NE(std::find(patterns.begin(), patterns.end(), "[a]|[b]|[c]"), patterns.end());
    EXPECT_NE(std::find(patterns.begin(), patterns.end(), "[a][d]|[e][c]"), patterns.end());
    // A single -2, already known to be in last place, shows that no earlier read failed.
    EXPECT_EQ(std::count(patterns.begin(), patterns.end(), "-2"), 1);
}

// The kind comes from the file, whichever open function is called.
TEST(ResAccess, EitherOpenFunctionTakesTheKindFromTheFile) {
    void* result = nullptr;
    std::string file = baskets();
    ASSERT_EQ(ZYROpenSeqPatResult(file.data(), &result), 0);
    // The ninth read of an association result with 8 rules is the end, reported as -2.
    EXPECT_EQ(readRules(result, 9).back(), "-2");
    EXPECT_EQ(readRules(result, 8).size(), 8u);
    // An association file has no patterns to give, even though it was opened by the function for
    // sequential patterns.
    EXPECT_EQ(readPatterns(result, 1), std::vector<std::string>{"-2"});
    ZYRCloseSeqPatResult(&result);
    EXPECT_EQ(result, nullptr);

    file = sequences5();
    ASSERT_EQ(ZYROpenAssocResult(file.data(), &result), 0);
    // Here all 27 requested patterns exist, so the last entry is a pattern and not a code.
    EXPECT_EQ(readPatterns(result, 27).back(), "[d]|[c]");
    EXPECT_EQ(readRules(result, 1), std::vector<std::string>{"-2"});
    // The file has 10 itemsets; the eleventh read gives 1, the end code of the itemset cursor,
    // where rules and patterns give -2.
    EXPECT_EQ(readItemsets(result, 11).back(), "1");
    ZYRCloseAssocResult(&result);
}

// One read position a result: a cursor opened closes the others and starts
// at the first element.
TEST(ResAccess, OneCursorAtATime) {
    Result result(baskets());
    void* cursor = nullptr;
    void* itemset = nullptr;
    ASSERT_EQ(ZYROpenAssocItemsetCursor(result.handle(), &cursor), 0);
    ASSERT_EQ(ZYRGetNextItemset(cursor, &itemset), 0);
    std::string first = itemsText(itemset);
    ZYRFreeItemset(&itemset);
    // A second itemset is read so that the position is past the start; otherwise the later
    // comparison with first could not show that reopening begins again.
    ASSERT_EQ(ZYRGetNextItemset(cursor, &itemset), 0);
    ZYRFreeItemset(&itemset);

    void* rules = nullptr;
    ASSERT_EQ(ZYROpenRuleCursor(result.handle(), &rules), 0);
    // The cursor variable still holds a usable handle, as it equals the result handle, but the
    // result is now reading rules. The answer is -2 and not 1, so a closed cursor is not mistaken
    // for the end.
    EXPECT_EQ(ZYRGetNextItemset(cursor, &itemset), -2);
    EXPECT_EQ(itemset, nullptr);
    void* rule = nullptr;
    ASSERT_EQ(ZYRGetNextRule(rules, &rule), 0);
    ZYRFreeRule(&rule);

    ASSERT_EQ(ZYROpenAssocItemsetCursor(result.handle(), &cursor), 0);
    // The same in the other direction: opening the itemset cursor has ended the reading of rules.
    EXPECT_EQ(ZYRGetNextRule(rules, &rule), -2);
    ASSERT_EQ(ZYRGetNextItemset(cursor, &itemset), 0);
    EXPECT_EQ(itemsText(itemset), first);
    ZYRFreeItemset(&itemset);
}

// Rules, patterns and cursor itemsets are the caller's: they outlive their
// cursor and their result.
TEST(ResAccess, ElementsOutliveTheirResult) {
    void* rule = nullptr;
    void* itemset = nullptr;
    void* pattern = nullptr;
    {
        // Both results live only inside this block, so at its closing brace they are closed while
        // the three elements are still held.
        Result result(baskets());
        void* cursor = nullptr;
        ASSERT_EQ(ZYROpenRuleCursor(result.handle(), &cursor), 0);
        ASSERT_EQ(ZYRGetNextRule(cursor, &rule), 0);
        // Opening the itemset cursor closes the rule cursor, yet the rule read before it stays
        // usable.
        ASSERT_EQ(ZYROpenAssocItemsetCursor(result.handle(), &cursor), 0);
        ASSERT_EQ(ZYRGetNextItemset(cursor, &itemset), 0);
        ZYRCloseItemsetCursor(&cursor);
        Result patterns(sequences5());
        ASSERT_EQ(ZYROpenSeqPatCursor(patterns.handle(), &cursor), 0);
        ASSERT_EQ(ZYRGetNextPattern(cursor, &pattern), 0);
    }
    void* body = nullptr;
    // Taking the body after the result is closed shows that the rule carries its parts itself and
    // does not go back to the file.
    ASSERT_EQ(ZYRGetRuleBody(rule, &body), 0);
    EXPECT_EQ(itemsText(body), "[milk]");
    EXPECT_FLOAT_EQ(ZYRGetRuleConfidence(rule), 75.0f);
    EXPECT_EQ(itemsText(itemset), "[bread][milk]");
    // The pair has support 60 and each item 80: 60 against the 64 expected of independent items is
    // 0.9375, written as 0.94, and the difference is -4.
    EXPECT_FLOAT_EQ(ZYRGetItemsetLift(itemset), 0.94f);
    EXPECT_FLOAT_EQ(ZYRGetItemsetSubLift(itemset), -4.0f);
    EXPECT_FLOAT_EQ(ZYRGetPatternSupport(pattern), 40.0f);
    EXPECT_FLOAT_EQ(ZYRGetPatternLift(pattern), 1.2f);
    // The three pattern figures agree with each other: 40 / 1.2 is about 33.33, and 40 - 33.33 is
    // 6.67.
    EXPECT_FLOAT_EQ(ZYRGetPatternSubLift(pattern), 6.67f);
    EXPECT_EQ(ZYRFreeRule(&rule), 0);
    EXPECT_EQ(ZYRFreeItemset(&itemset), 0);
    EXPECT_EQ(ZYRFreePattern(&pattern), 0);
    EXPECT_EQ(pattern, nullptr);
}

// Handles for the table below: a real result and its elements, and a mark
// that shows whether an output was left alone.
struct Handles {
    // The two results are declared first and are therefore destroyed last, after the destructor
    // body has freed the elements.
    Result result{baskets()};
    Result patterns{sequences5()};
    void* statistics = nullptr;
    void* rule = nullptr;
    void* body = nullptr;
    void* itemset = nullptr;
    void* pattern = nullptr;
    int mark = 0;

    // One result serves for a rule and an itemset: the second cursor ends the first, but the rule
    // already read remains. The codes are not checked here; an element that could not be read
    // stays null and shows up in the cases that use it.
    Handles() {
        statistics = result.statistics();
        void* cursor = nullptr;
        ZYROpenRuleCursor(result.handle(), &cursor);
        ZYRGetNextRule(cursor, &rule);
        ZYRGetRuleBody(rule, &body);
        ZYROpenAssocItemsetCursor(result.handle(), &cursor);
        ZYRGetNextItemset(cursor, &itemset);
        ZYROpenSeqPatCursor(patterns.handle(), &cursor);
        ZYRGetNextPattern(cursor, &pattern);
    }
    // A case may have freed the rule already. ZYRFreeRule set the handle to null then, and a
    // second call on it only returns 1.
    ~Handles() {
        ZYRFreeRule(&rule);
        ZYRFreeItemset(&itemset);
        ZYRFreePattern(&pattern);
    }
    // "null", "kept" (still the mark) or "set".
    std::string out(const void* p) const {
        return p == nullptr ? "null" : p == &mark ? "kept" : "set";
    }
    // Takes the code as a value already computed. The cases store it in rc first because the order
    // in which arguments are evaluated is unspecified: with the library call written inside the
    // argument list, p could be read before the call changed it.
    template <class T> std::string call(T rc, const void* p) const {
        return std::to_string(rc) + " " + out(p);
    }
};

// One row of the table: the label printed on a mismatch, the call to make, and the text expected
// from it.
struct HandleCase {
    const char* call;
    std::function<std::string(Handles&)> run;
    std::string expected;
};

// Brings long, short and double answers to one form: %g writes 0.0 as 0 and -1.0 as -1, so the
// expected texts need no decimals. The longest %g text fits well into 32 characters.
std::string num(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Each row calls the library with one unusual argument and returns the code and what became of the
// output. The expected texts fix the differences between similar functions, so a change in a
// shared helper that alters one of them shows here.
std::vector<HandleCase> handleCases() {
    using H = Handles;
    return {
        // Null handles.
        {"ZYROpenAssocResult null file",
         [](H& h) {
             void* r = &h.mark;
             short rc = ZYROpenAssocResult(nullptr, &r);
             return h.call(rc, r);
         },
         "-2 null"},
        {"ZYROpenSeqPatResult missing file",
         [](H& h) {
             void* r = &h.mark;
             // An array and not a literal, because the parameter is a char* and a string literal
             // does not convert to one.
             char name[] = "/nonexistent/result";
             short rc = ZYROpenSeqPatResult(name, &r);
             return h.call(rc, r);
         },
         "-2 null"},
        {"ZYRCloseAssocResult null",
         [](H& h) {
             void* r = nullptr;
             // Both forms of null are tried: a pointer to a null handle, and no pointer at all.
             ZYRCloseAssocResult(&r);
             ZYRCloseAssocResult(nullptr);
             return h.out(r);
         },
         "null"},
        {"ZYRCloseSeqPatResult null",
         [](H& h) {
             void* r = nullptr;
             ZYRCloseSeqPatResult(&r);
             ZYRCloseSeqPatResult(nullptr);
             return h.out(r);
         },
         "null"},
        {"ZYRGetAssocStatistics null",
         [](H& h) {
             // The preset is replaced by null, so a caller that ignores the code 1 still passes a
             // null record to the getters.
             void* s = &h.mark;
             short rc = ZYRGetAssocStatistics(nullptr, &s);
             return h.call(rc, s);
         },
         "1 null"},
        {"ZYRGetSeqPatStatistics null",
         [](H& h) {
             void* s = &h.mark;
             short rc = ZYRGetSeqPatStatistics(nullptr, &s);
             return h.call(rc, s);
         },
         "1 null"},
        {"ZYRGetNumberOfTransactions null",
         [](H&) { return num(ZYRGetNumberOfTransactions(nullptr)); }, "0"},
        {"ZYRGetNumberOfItems null", [](H&) { return num(ZYRGetNumberOfItems(nullptr)); }, "0"},
        {"ZYRGetNumberOfFrequentItems null",
         [](H&) { return num(ZYRGetNumberOfFrequentItems(nullptr)); }, "0"},
        {"ZYRGetMaxTransactionSize null", [](H&) { return num(ZYRGetMaxTransactionSize(nullptr)); },
         "0"},
        {"ZYRGetAvgTransactionSize null", [](H&) { return num(ZYRGetAvgTransactionSize(nullptr)); },
         "0"},
        {"ZYRGetNumberOfCustomers null", [](H&) { return num(ZYRGetNumberOfCustomers(nullptr)); },
         "0"},
        {"ZYRGetMaxTranPerCustomer null", [](H&) { return num(ZYRGetMaxTranPerCustomer(nullptr)); },
         "0"},
        {"ZYRGetAvgTranPerCustomer null", [](H&) { return num(ZYRGetAvgTranPerCustomer(nullptr)); },
         "0"},
        {"ZYRGetMinimumSupport null", [](H&) { return num(ZYRGetMinimumSupport(nullptr)); }, "-1"},
        {"ZYRGetMinimumConfidence null", [](H&) { return num(ZYRGetMinimumConfidence(nullptr)); },
         "-1"},
        {"ZYRGetNumberOfItemsets null", [](H&) { return num(ZYRGetNumberOfItemsets(nullptr)); },
         "0"},
        {"ZYRGetNumberOfRules null", [](H&) { return num(ZYRGetNumberOfRules(nullptr)); }, "0"},
        {"ZYRGetNumberOfSequences null", [](H&) { return num(ZYRGetNumberOfSequences(nullptr)); },
         "0"},
        {"ZYRGetNumberOfPasses null", [](H&) { return num(ZYRGetNumberOfPasses(nullptr)); }, "0"},
        {"ZYRGetNumberOfPasses", [](H& h) { return num(ZYRGetNumberOfPasses(h.statistics)); }, "0"},
        {"ZYROpenRuleCursor null",
         [](H& h) {
             // Opening a rule cursor leaves the output alone on failure, while the itemset open
             // functions further down clear it and answer 1.
             void* c = &h.mark;
             short rc = ZYROpenRuleCursor(nullptr, &c);
             return h.call(rc, c);
         },
         "-2 kept"},
        {"ZYRGetNextRule null",
         [](H& h) {
             void* r = &h.mark;
             short rc = ZYRGetNextRule(nullptr, &r);
             return h.call(rc, r);
         },
         "-2 kept"},
        {"ZYRCloseRuleCursor null",
         [](H& h) {
             // Closing a null rule cursor counts as success; the same call on the itemset cursor
             // gives 1.
             void* c = nullptr;
             short rc = ZYRCloseRuleCursor(&c);
             return h.call(rc, c);
         },
         "0 null"},
        {"ZYRFreeRule null",
         [](H& h) {
             void* r = nullptr;
             short rc = ZYRFreeRule(&r);
             return h.call(rc, r);
         },
         "1 null"},
        {"ZYRGetRuleSupport null", [](H&) { return num(ZYRGetRuleSupport(nullptr)); }, "0"},
        {"ZYRGetRuleConfidence null", [](H&) { return num(ZYRGetRuleConfidence(nullptr)); }, "0"},
        {"ZYRGetRuleLift null", [](H&) { return num(ZYRGetRuleLift(nullptr)); }, "0"},
        {"ZYRGetRuleSubLift null", [](H&) { return num(ZYRGetRuleSubLift(nullptr)); }, "0"},
        {"ZYRGetRuleType null", [](H&) { return num(ZYRGetRuleType(nullptr)); }, "3"},
        {"ZYRGetRuleBody null",
         [](H& h) {
             void* i = &h.mark;
             short rc = ZYRGetRuleBody(nullptr, &i);
             return h.call(rc, i);
         },
         "-2 kept"},
        {"ZYRGetRuleHead null",
         [](H& h) {
             void* i = &h.mark;
             short rc = ZYRGetRuleHead(nullptr, &i);
             return h.call(rc, i);
         },
         "-2 kept"},
        {"ZYROpenAssocItemsetCursor null",
         [](H& h) {
             void* c = &h.mark;
             short rc = ZYROpenAssocItemsetCursor(nullptr, &c);
             return h.call(rc, c);
         },
         "1 null"},
        {"ZYROpenSeqPatItemsetCursor null",
         [](H& h) {
             void* c = &h.mark;
             short rc = ZYROpenSeqPatItemsetCursor(nullptr, &c);
             return h.call(rc, c);
         },
         "1 null"},
        {"ZYRGetNextItemset null",
         [](H& h) {
             // Gives the same code as the end of the data, and the output is cleared.
             void* i = &h.mark;
             short rc = ZYRGetNextItemset(nullptr, &i);
             return h.call(rc, i);
         },
         "1 null"},
        {"ZYRCloseItemsetCursor null",
         [](H& h) {
             void* c = nullptr;
             short rc = ZYRCloseItemsetCursor(&c);
             return h.call(rc, c);
         },
         "1 null"},
        {"ZYRFreeItemset null",
         [](H& h) {
             // Freeing a null itemset is a success, in contrast to 1 for a null rule and -2 for a
             // null pattern.
             void* i = nullptr;
             short rc = ZYRFreeItemset(&i);
             return h.call(rc, i);
         },
         "0 null"},
        {"ZYRGetItemsetSupport null", [](H&) { return num(ZYRGetItemsetSupport(nullptr)); }, "0"},
        {"ZYRGetItemsetLift null", [](H&) { return num(ZYRGetItemsetLift(nullptr)); }, "0"},
        {"ZYRGetItemsetSubLift null", [](H&) { return num(ZYRGetItemsetSubLift(nullptr)); }, "0"},
        {"ZYRGetItemsetItems null",
         [](H& h) {
             void* a = &h.mark;
             short rc = ZYRGetItemsetItems(nullptr, &a);
             return h.call(rc, a);
         },
         "-2 null"},
        {"ZYRGetItemsetString null",
         [](H& h) {
             // The cast only gives the text pointer the address of mark for the comparison;
             // nothing is read through it.
             char* t = reinterpret_cast<char*>(&h.mark);
             short rc = ZYRGetItemsetString(nullptr, &t);
             return h.call(rc, t);
         },
         "-2 null"},
        {"ZYRReleaseItemsetString null",
         [](H& h) {
             char* t = nullptr;
             short rc = ZYRReleaseItemsetString(&t);
             return h.call(rc, t);
         },
         "-2 null"},
        {"ZYRGetNumberOfItemsInArray null",
         [](H&) { return num(ZYRGetNumberOfItemsInArray(nullptr)); }, "0"},
        {"ZYRGetItemFromArray null",
         [](H& h) {
             // A null array leaves the item pointer unchanged. The index cases below expect null
             // instead, because there the itemset exists and its own range check answers.
             char* t = reinterpret_cast<char*>(&h.mark);
             short rc = ZYRGetItemFromArray(nullptr, 0, &t);
             return h.call(rc, t);
         },
         "-2 kept"},
        {"ZYROpenSeqPatCursor null",
         [](H& h) {
             void* c = &h.mark;
             short rc = ZYROpenSeqPatCursor(nullptr, &c);
             return h.call(rc, c);
         },
         "-2 kept"},
        {"ZYRGetNextPattern null",
         [](H& h) {
             void* p = &h.mark;
             short rc = ZYRGetNextPattern(nullptr, &p);
             return h.call(rc, p);
         },
         "-2 kept"},
        {"ZYRCloseSeqPatCursor null",
         [](H& h) {
             void* c = nullptr;
             short rc = ZYRCloseSeqPatCursor(&c);
             return h.call(rc, c);
         },
         "0 null"},
        {"ZYRFreePattern null",
         [](H& h) {
             void* p = nullptr;
             short rc = ZYRFreePattern(&p);
             return h.call(rc, p);
         },
         "-2 null"},
        {"ZYRGetPatternSupport null", [](H&) { return num(ZYRGetPatternSupport(nullptr)); }, "0"},
        {"ZYRGetPatternLift null", [](H&) { return num(ZYRGetPatternLift(nullptr)); }, "0"},
        {"ZYRGetPatternSubLift null", [](H&) { return num(ZYRGetPatternSubLift(nullptr)); }, "0"},
        {"ZYRGetItemsets null",
         [](H& h) {
             void* a = &h.mark;
             short rc = ZYRGetItemsets(nullptr, &a);
             return h.call(rc, a);
         },
         "-2 kept"},
        {"ZYRGetNumberOfItemsetsInArray null",
         [](H&) { return num(ZYRGetNumberOfItemsetsInArray(nullptr)); }, "0"},
        {"ZYRGetItemsetFromArray null",
         [](H& h) {
             // Cleared, unlike the output of ZYRGetItemsets, since this function sets it to null
             // before it looks at the handle.
             void* i = &h.mark;
             short rc = ZYRGetItemsetFromArray(nullptr, 0, &i);
             return h.call(rc, i);
         },
         "-2 null"},
        // Indexes of item and itemset arrays.
        {"ZYRGetItemFromArray -1",
         [](H& h) {
             char* t = reinterpret_cast<char*>(&h.mark);
             short rc = ZYRGetItemFromArray(h.itemset, -1, &t);
             return h.call(rc, t);
         },
         "-2 null"},
        {"ZYRGetItemFromArray count",
         [](H& h) {
             char* t = reinterpret_cast<char*>(&h.mark);
             // The count is the first index past the end: the itemset is [bread][milk], so index 2
             // is refused and index 1 is the last item.
             short rc = ZYRGetItemFromArray(h.itemset, ZYRGetNumberOfItemsInArray(h.itemset), &t);
             return h.call(rc, t);
         },
         "-2 null"},
        {"ZYRGetItemFromArray last",
         [](H& h) {
             void* items = nullptr;
             // Goes through the item array handle as a user program would, though it is the
             // itemset itself. The item is not freed, as it belongs to the itemset.
             ZYRGetItemsetItems(h.itemset, &items);
             char* t = nullptr;
             short rc = ZYRGetItemFromArray(items, ZYRGetNumberOfItemsInArray(items) - 1, &t);
             return std::to_string(rc) + " " + (t ? t : "null");
         },
         "0 milk"},
        {"ZYRGetItemsetFromArray -1",
         [](H& h) {
             void* i = &h.mark;
             short rc = ZYRGetItemsetFromArray(h.pattern, -1, &i);
             return h.call(rc, i);
         },
         "-2 null"},
        {"ZYRGetItemsetFromArray count",
         [](H& h) {
             void* i = &h.mark;
             short rc =
                 ZYRGetItemsetFromArray(h.pattern, ZYRGetNumberOfItemsetsInArray(h.pattern), &i);
             return h.call(rc, i);
         },
         "-2 null"},
        // Handles of the wrong kind answer as null ones.
        {"ZYRGetNumberOfTransactions of a rule",
         [](H& h) { return num(ZYRGetNumberOfTransactions(h.rule)); }, "0"},
        {"ZYRGetNumberOfTransactions of a result",
         [](H& h) { return num(ZYRGetNumberOfTransactions(h.result.handle())); }, "0"},
        {"ZYRGetMinimumSupport of an itemset",
         [](H& h) { return num(ZYRGetMinimumSupport(h.itemset)); }, "-1"},
        {"ZYRGetItemsetItems of a rule",
         [](H& h) {
             void* a = &h.mark;
             short rc = ZYRGetItemsetItems(h.rule, &a);
             return h.call(rc, a);
         },
         "-2 null"},
        {"ZYRGetNextRule of the statistics",
         [](H& h) {
             // The record is a real object of another kind, so this shows that the kind is checked
             // and not only null.
             void* r = &h.mark;
             short rc = ZYRGetNextRule(h.statistics, &r);
             return h.call(rc, r);
         },
         "-2 kept"},
        {"ZYRGetNextItemset of a pattern",
         [](H& h) {
             void* i = &h.mark;
             short rc = ZYRGetNextItemset(h.pattern, &i);
             return h.call(rc, i);
         },
         "1 null"},
        {"ZYRFreeRule of an itemset",
         [](H& h) {
             // Works on a copy, so that h.itemset stays valid for the destructor of Handles
             // whatever the call does to the variable.
             void* i = h.itemset;
             short rc = ZYRFreeRule(&i);
             // The output started as a real handle and not as mark, so an unchanged value is
             // mapped to mark and reported as "kept".
             return h.call(rc, i == h.itemset ? &h.mark : i);
         },
         "1 kept"},
        {"ZYRFreePattern of a rule",
         [](H& h) {
             void* r = h.rule;
             short rc = ZYRFreePattern(&r);
             return h.call(rc, r == h.rule ? &h.mark : r);
         },
         "-2 kept"},
        {"ZYRCloseAssocResult of a rule",
         [](H& h) {
             // Closing returns no code; the unchanged handle is the only sign that the rule was
             // not deleted as a result.
             void* r = h.rule;
             ZYRCloseAssocResult(&r);
             return h.out(r == h.rule ? &h.mark : r);
         },
         "kept"},
        {"ZYRGetRuleType of a pattern", [](H& h) { return num(ZYRGetRuleType(h.pattern)); }, "3"},
        {"ZYRGetNumberOfItemsInArray of a pattern",
         [](H& h) { return num(ZYRGetNumberOfItemsInArray(h.pattern)); }, "0"},
        {"ZYRGetNumberOfItemsetsInArray of an itemset",
         [](H& h) { return num(ZYRGetNumberOfItemsetsInArray(h.itemset)); }, "0"},
        {"ZYRGetItemsetSupport of a rule body",
         [](H& h) { return num(ZYRGetItemsetSupport(h.body)); }, "0"},
        {"ZYRFreeItemset of a rule body, then the rule",
         [](H& h) {
             void* body = h.body;
             // Must only set the copy to null. The body is then fetched again and its text read,
             // which would fail if the itemset had been deleted, and the rule is freed last.
             short rc = ZYRFreeItemset(&body);
             void* again = nullptr;
             ZYRGetRuleBody(h.rule, &again);
             std::string text = itemsText(again);
             // Passes h.rule itself and not a copy, so that the destructor later finds null and
             // does not free the rule a second time.
             short freed = ZYRFreeRule(&h.rule);
             return h.call(rc, body) + " " + text + " " + std::to_string(freed) + " " +
                    h.out(h.rule);
         },
         "0 null [milk] 0 null"},
        {"ZYRGetItemsetString of a and b",
         [](H&) {
             TempDir dir;
             // The items are separated by a space in the file, but the text joins them directly:
             // [a][b] has 6 characters.
             std::string file = dir.write("ab", assocFile(1, itemsetLine("[a] [b]"), 0, ""));
             void* r = nullptr;
             ZYROpenAssocResult(file.data(), &r);
             std::vector<std::string> got = readItemsets(r, 1);
             ZYRCloseAssocResult(&r);
             return got.front() + " " + std::to_string(got.front().size());
         },
         "[a][b] 6"},
    };
}

TEST(ResAccess, HandleTable) {
    for (const HandleCase& c : handleCases()) {
        // A new set of handles for each row, because some calls free an element or move a cursor
        // and must not influence the next row.
        Handles h;
        EXPECT_EQ(c.run(h), c.expected) << c.call;
    }
}

TEST(ResAccess, CloseTwiceThroughOnePointer) {
    void* result = nullptr;
    std::string file = baskets();
    ASSERT_EQ(ZYROpenAssocResult(file.data(), &result), 0);
    ZYRCloseAssocResult(&result);
    EXPECT_EQ(result, nullptr);
    // The first close set the variable to null, so repeating it, through either close function,
    // finds nothing to delete.
    ZYRCloseAssocResult(&result);
    ZYRCloseSeqPatResult(&result);
    EXPECT_EQ(result, nullptr);
}

// A result of many itemsets, more than one read buffer holds.
std::string manyItemsets(long n) {
    std::string lines;
    for (long i = 0; i < n; ++i) {
        // Numbers the items from 0, so that each line is different and the last one can be
        // recognised: n = 2000 ends with item1999.
        lines += itemsetLine("[item" + std::to_string(i) + "] [other]");
    }
    return assocFile(n, lines, 0, "");
}

TEST(ResAccess, FileTruncatedAfterOpen) {
    TempDir dir;
    std::string text = manyItemsets(2000);
    std::string file = dir.write("big", text);
    void* result = nullptr;
    ASSERT_EQ(ZYROpenAssocResult(file.data(), &result), 0);
    // Cut to half only after the open has succeeded, so the statistics still promise 2000 itemsets
    // while the file no longer holds them.
    std::filesystem::resize_file(file, text.size() / 2);
    void* cursor = nullptr;
    ASSERT_EQ(ZYROpenAssocItemsetCursor(result, &cursor), 0);
    long read = 0;
    short rc = 0;
    void* itemset = nullptr;
    // The code is kept from the loop condition because its value matters afterwards: 1 would mean
    // that the shortened file was taken for a complete one.
    while ((rc = ZYRGetNextItemset(cursor, &itemset)) == 0) {
        ++read;
        ZYRFreeItemset(&itemset);
    }
    EXPECT_EQ(rc, -2);
    EXPECT_LT(read, 2000);
    // The cursor is closed by the failure.
    EXPECT_EQ(ZYRGetNextItemset(cursor, &itemset), -2);
    ZYRCloseAssocResult(&result);
}

// The open file keeps its data when its name is removed: nothing is lost.
TEST(ResAccess, FileRemovedAfterOpen) {
    TempDir dir;
    std::string file = dir.write("gone", manyItemsets(2000));
    void* result = nullptr;
    ASSERT_EQ(ZYROpenAssocResult(file.data(), &result), 0);
    // On POSIX systems removing the name does not remove the data while a descriptor is open, so
    // reading goes on to the end.
    ASSERT_EQ(::unlink(file.c_str()), 0);
    // 2000 itemsets and one more read: entry 1999 is the last itemset and entry 2000 the end code.
    std::vector<std::string> got = readItemsets(result, 2001);
    EXPECT_EQ(got[1999], "[item1999][other]");
    EXPECT_EQ(got[2000], "1");
    ZYRCloseAssocResult(&result);
}

} // namespace
