// zyrt_resdump: prints everything a result file holds, read through the
// result access library only:
//   zyrt_resdump FILE [seq]
// The result is opened with ZYROpenAssocResult (with "seq",
// ZYROpenSeqPatResult). Prints the statistics, one line a name and value,
// then every itemset, rule and pattern that the three cursors give, each
// cursor closed by the code that ended it. Figures are printed as the
// shortest text that reads back to the library's single-precision value.
// Exits 0, or 2 when the result does not open.
#include "resaccess/ZYRAssocResAccess.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Opens one result, hands its handle to four printers in turn and closes it at the end. The three
// list printers share one pattern: the code of the open call decides whether the loop starts, the
// code of the "next" call ends it, and that last code goes on the "end" line, so a cursor that
// fails to open shows there too. Figures are narrowed to float before they are converted: a
// single-precision 0.1 held in a double prints as 0.1, not as 0.10000000149011612.
std::string figure(double value) {
    char text[32];
    // to_chars writes no closing zero, so the string is built from the two pointers.
    auto r = std::to_chars(text, text + sizeof text, static_cast<float>(value));
    return std::string(text, r.ptr);
}

// "[a][b]", with the item count from the item array in front.
std::string items(void* itemset) {
    void* array = nullptr;
    char* text = nullptr;
    // If either call fails, "?" takes the place of both the count and the text, and the line is
    // still printed.
    if (ZYRGetItemsetItems(itemset, &array) != 0 || ZYRGetItemsetString(itemset, &text) != 0) {
        return "?";
    }
    // The text is copied into out before it is released on the next line.
    std::string out = std::to_string(ZYRGetNumberOfItemsInArray(array)) + " " + text;
    ZYRReleaseItemsetString(&text);
    return out;
}

void statistics(void* result) {
    // The getters below all read from s, so this call has to come first; its own code is printed
    // on the opening line.
    void* s = nullptr;
    std::printf("statistics %d\n", ZYRGetAssocStatistics(result, &s));
    std::printf("transactions %ld\n", ZYRGetNumberOfTransactions(s));
    std::printf("items %ld\n", ZYRGetNumberOfItems(s));
    std::printf("frequent items %ld\n", ZYRGetNumberOfFrequentItems(s));
    std::printf("maximum transaction size %ld\n", ZYRGetMaxTransactionSize(s));
    std::printf("average transaction size %s\n", figure(ZYRGetAvgTransactionSize(s)).c_str());
    std::printf("customers %ld\n", ZYRGetNumberOfCustomers(s));
    std::printf("maximum transactions per customer %ld\n", ZYRGetMaxTranPerCustomer(s));
    std::printf("average transactions per customer %s\n",
                figure(ZYRGetAvgTranPerCustomer(s)).c_str());
    std::printf("minimum support %s\n", figure(ZYRGetMinimumSupport(s)).c_str());
    std::printf("minimum confidence %s\n", figure(ZYRGetMinimumConfidence(s)).c_str());
    std::printf("itemsets %ld\n", ZYRGetNumberOfItemsets(s));
    std::printf("rules %ld\n", ZYRGetNumberOfRules(s));
    std::printf("sequences %ld\n", ZYRGetNumberOfSequences(s));
    std::printf("passes %ld\n", ZYRGetNumberOfPasses(s));
}

void itemsets(void* result) {
    void* cursor = nullptr;
    short rc = ZYROpenAssocItemsetCursor(result, &cursor);
    void* itemset = nullptr;
    // rc == 0 is tested first, so a cursor that did not open is never read. With two itemsets the
    // call returns 0 twice, and the code of the third call ends the loop and is printed below.
    while (rc == 0 && (rc = ZYRGetNextItemset(cursor, &itemset)) == 0) {
        std::printf("itemset %s %s %s %s\n", figure(ZYRGetItemsetSupport(itemset)).c_str(),
                    figure(ZYRGetItemsetSubLift(itemset)).c_str(),
                    figure(ZYRGetItemsetLift(itemset)).c_str(), items(itemset).c_str());
        // Freed in each turn, after its line is printed, so one itemset is held at a time.
        ZYRFreeItemset(&itemset);
    }
    std::printf("itemsets end %d\n", rc);
    ZYRCloseItemsetCursor(&cursor);
}

void rules(void* result) {
    void* cursor = nullptr;
    short rc = ZYROpenRuleCursor(result, &cursor);
    void* rule = nullptr;
    while (rc == 0 && (rc = ZYRGetNextRule(cursor, &rule)) == 0) {
        void* body = nullptr;
        void* head = nullptr;
        // Body and head are taken from the rule and turned into text while the rule is still held;
        // only the rule is freed here.
        ZYRGetRuleBody(rule, &body);
        ZYRGetRuleHead(rule, &head);
        std::printf("rule %s %s %s %s %d %s => %s\n", figure(ZYRGetRuleSupport(rule)).c_str(),
                    figure(ZYRGetRuleConfidence(rule)).c_str(),
                    figure(ZYRGetRuleSubLift(rule)).c_str(), figure(ZYRGetRuleLift(rule)).c_str(),
                    ZYRGetRuleType(rule), items(body).c_str(), items(head).c_str());
        ZYRFreeRule(&rule);
    }
    std::printf("rules end %d\n", rc);
    ZYRCloseRuleCursor(&cursor);
}

void patterns(void* result) {
    void* cursor = nullptr;
    short rc = ZYROpenSeqPatCursor(result, &cursor);
    void* pattern = nullptr;
    while (rc == 0 && (rc = ZYRGetNextPattern(cursor, &pattern)) == 0) {
        void* array = nullptr;
        ZYRGetItemsets(pattern, &array);
        long n = ZYRGetNumberOfItemsetsInArray(array);
        std::string parts;
        for (long i = 0; i < n; ++i) {
            // Handle and text start as null in each turn, so nothing is carried over from the
            // itemset before, and a text that stays null shows as "?".
            void* itemset = nullptr;
            ZYRGetItemsetFromArray(array, i, &itemset);
            char* text = nullptr;
            ZYRGetItemsetString(itemset, &text);
            // The space goes in front of each part, which is why the format below has none between
            // the count and the parts: itemsets [a] and [b] print as "2 [a] [b]".
            parts += " ";
            parts += text != nullptr ? text : "?";
            ZYRReleaseItemsetString(&text);
        }
        std::printf("pattern %s %s %s %ld%s\n", figure(ZYRGetPatternSupport(pattern)).c_str(),
                    figure(ZYRGetPatternSubLift(pattern)).c_str(),
                    figure(ZYRGetPatternLift(pattern)).c_str(), n, parts.c_str());
        // Comes after the print, since the figures are read from the pattern in that call.
        ZYRFreePattern(&pattern);
    }
    std::printf("patterns end %d\n", rc);
    ZYRCloseSeqPatCursor(&cursor);
}

} // namespace

int main(int argc, char** argv) {
    // A second argument other than "seq" is refused, not ignored; it is compared only when argc is
    // 3.
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "seq") != 0)) {
        std::fprintf(stderr, "usage: zyrt_resdump FILE [seq]\n");
        return 2;
    }
    void* result = nullptr;
    // Both calls fill the same handle, and the printers and the one close call below serve either
    // kind.
    short rc =
        argc == 3 ? ZYROpenSeqPatResult(argv[1], &result) : ZYROpenAssocResult(argv[1], &result);
    // Positive codes also count as a failure to open. The code goes to standard output, as part of
    // the dump.
    if (rc != 0) {
        std::printf("open %d\n", rc);
        return 2;
    }
    statistics(result);
    // All three lists are tried for either kind of result; one whose cursor does not open leaves
    // just its "end" line and does not stop the next.
    itemsets(result);
    rules(result);
    patterns(result);
    ZYRCloseAssocResult(&result);
    return 0;
}
