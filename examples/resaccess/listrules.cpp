// listrules: lists the association rules of a result file with their
// support, confidence and lift, using the installed result access library:
//
//   g++ -std=c++20 listrules.cpp -I<prefix>/include -L<prefix>/lib -lzyrassocres -o listrules
//   LD_LIBRARY_PATH=<prefix>/lib ./listrules RESULT-FILE
//
// The rule cursor reports its end as -2, like its errors; the number of
// rules in the statistics tells the two apart.
#include "ZYRAssocResAccess.h"

#include <cstdio>

namespace {

// Prints the items of an itemset as "[a][b]".
void printItems(void* itemset) {
    char* text = nullptr;
    if (ZYRGetItemsetString(itemset, &text) == 0) {
        std::printf("%s", text);
        ZYRReleaseItemsetString(&text);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: listrules RESULT-FILE\n");
        return 2;
    }
    void* result = nullptr;
    if (ZYROpenAssocResult(argv[1], &result) != 0) {
        std::fprintf(stderr, "listrules: %s is not a readable association result\n", argv[1]);
        return 1;
    }
    void* statistics = nullptr;
    ZYRGetAssocStatistics(result, &statistics);
    long expected = ZYRGetNumberOfRules(statistics);

    void* cursor = nullptr;
    long read = 0;
    if (ZYROpenRuleCursor(result, &cursor) == 0) {
        void* rule = nullptr;
        while (ZYRGetNextRule(cursor, &rule) == 0) {
            void* body = nullptr;
            void* head = nullptr;
            ZYRGetRuleBody(rule, &body);
            ZYRGetRuleHead(rule, &head);
            printItems(body);
            std::printf(" ==> ");
            printItems(head);
            std::printf("  support %.2f%%  confidence %.2f%%  lift %.2f\n", ZYRGetRuleSupport(rule),
                        ZYRGetRuleConfidence(rule), ZYRGetRuleLift(rule));
            ZYRFreeRule(&rule);
            ++read;
        }
        ZYRCloseRuleCursor(&cursor);
    }
    ZYRCloseAssocResult(&result);
    if (read != expected) {
        std::fprintf(stderr, "listrules: %ld of %ld rules read\n", read, expected);
        return 1;
    }
    return 0;
}
