// Helpers of the result access tests: the committed fixtures, small result
// files written into a temporary directory, and the elements of a result
// read through the interface as short texts.
#ifndef ZYR_RESACCESS_RESACCESS_TEST_SUPPORT_H
#define ZYR_RESACCESS_RESACCESS_TEST_SUPPORT_H

#include "resaccess/ZYRAssocResAccess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace resaccess_test {

// A committed fixture of tests/resaccess/data.
inline std::string fixture(const std::string& name) {
    const char* source = std::getenv("ZYR_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/resaccess/data/" + name;
}

// A directory of its own, removed with its files.
class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zyrresaccess.XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data()) != nullptr) {
            ivPath = name.data();
        }
    }
    ~TempDir() {
        std::error_code ec;
        if (!ivPath.empty()) {
            std::filesystem::remove_all(ivPath, ec);
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return ivPath; }

    // Writes text as the file name and gives its path.
    std::string write(const std::string& name, const std::string& text) const {
        std::string file = ivPath + "/" + name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        return file;
    }

private:
    std::string ivPath;
};

// Pieces of a result file in the writer's layout.
inline std::string header(const std::string& type) {
    return "ZYR-RESULT-TYPE " + type +
           "\nProgram Version: March 10, 1999\nOutput File Version: 2.0\n\n";
}

inline std::string assocStatistics(const std::string& transactions = "5",
                                   const std::string& count = "3") {
    return "Number of Transactions = " + transactions +
           "\nNumber of Items = 6 (4 large)\n"
           "Items per Transaction : Maximum = 4, Average = 3.6\n\n"
           "Support:  Minimum = " +
           count + " = 60%,  Maximum = " + transactions + " = 100%\n";
}

inline std::string confidenceLine(const std::string& percent = "70") {
    return "Confidence:  Minimum = " + percent + "%,  Maximum = 100%\n\n";
}

inline std::string seqStatistics(const std::string& customers = "5",
                                 const std::string& count = "2") {
    return "Number of Customers = " + customers +
           "\nNumber of Transactions = 14\nNumber of Items = 6 (6 large)\n"
           "Items per Transaction : Maximum = 2, Average = 2\n"
           "Transactions per Customer : Maximum = 3, Average = 2.8\n\n"
           "Support:  Minimum = " +
           count + " = 40%,  Maximum = " + customers + " = 100%\n\n";
}

// A region with its title, count line, heading (when count is not 0, as
// the writer does) and closing line.
inline std::string region(const std::string& title, const std::string& noun, long count,
                          const std::string& lines) {
    std::string text = "------------------------------- " + title +
                       " -------------------------------\n" + std::to_string(count) + " " + noun +
                       ":\n";
    if (count != 0) {
        text += "Group  Support     P-value     Lift    heading\n";
    }
    return text + lines + "------------------------------------------------------------\n";
}

inline std::string itemsets(long count, const std::string& lines) {
    return region("Itemsets", "itemsets", count, lines);
}

inline std::string rules(long count, const std::string& lines) {
    return region("Rules", "rules", count, lines);
}

inline std::string sequences(long count, const std::string& lines) {
    return region("Sequences", "sequences", count, lines);
}

// Element lines: the figures as the writer puts them, then the rest.
inline std::string itemsetLine(const std::string& items) {
    return "   1   60.0000       -4.00     0.94  " + items + "\n";
}

inline std::string ruleLine(const std::string& parts) {
    return "   1   60.0000   75.00       -5.00     0.94    .   " + parts + "\n";
}

inline std::string sequenceLine(const std::string& parts) {
    return "   1   40.0000        6.67     1.20  " + parts + "\n";
}

// A whole association result with the given itemset and rule lines.
inline std::string assocFile(long itemsetCount, const std::string& itemsetLines, long ruleCount,
                             const std::string& ruleLines) {
    return header("1") + assocStatistics() + confidenceLine() +
           itemsets(itemsetCount, itemsetLines) + rules(ruleCount, ruleLines);
}

inline std::string seqFile(long itemsetCount, const std::string& itemsetLines, long sequenceCount,
                           const std::string& sequenceLines) {
    return header("2") + seqStatistics() + itemsets(itemsetCount, itemsetLines) +
           sequences(sequenceCount, sequenceLines);
}

// The items of an itemset handle as "[a][b]".
inline std::string itemsText(void* itemset) {
    char* text = nullptr;
    if (ZYRGetItemsetString(itemset, &text) != 0) {
        return "?";
    }
    std::string out = text;
    ZYRReleaseItemsetString(&text);
    return out;
}

// Results of `calls` calls of a cursor's next-function: the element as text
// ("[a][b]" for an itemset, "[a]=>[b]" for a rule, "[a]|[b][c]" for a
// pattern) for a 0, else the code. The elements are freed.
inline std::vector<std::string> readItemsets(void* result, int calls) {
    std::vector<std::string> out;
    void* cursor = nullptr;
    if (ZYROpenAssocItemsetCursor(result, &cursor) != 0) {
        return {"open failed"};
    }
    for (int i = 0; i < calls; ++i) {
        void* itemset = nullptr;
        short rc = ZYRGetNextItemset(cursor, &itemset);
        if (rc == 0) {
            out.push_back(itemsText(itemset));
            ZYRFreeItemset(&itemset);
        } else {
            out.push_back(std::to_string(rc));
        }
    }
    ZYRCloseItemsetCursor(&cursor);
    return out;
}

inline std::vector<std::string> readRules(void* result, int calls) {
    std::vector<std::string> out;
    void* cursor = nullptr;
    if (ZYROpenRuleCursor(result, &cursor) != 0) {
        return {"open failed"};
    }
    for (int i = 0; i < calls; ++i) {
        void* rule = nullptr;
        short rc = ZYRGetNextRule(cursor, &rule);
        if (rc == 0) {
            void* body = nullptr;
            void* head = nullptr;
            ZYRGetRuleBody(rule, &body);
            ZYRGetRuleHead(rule, &head);
            out.push_back(itemsText(body) + "=>" + itemsText(head));
            ZYRFreeRule(&rule);
        } else {
            out.push_back(std::to_string(rc));
        }
    }
    ZYRCloseRuleCursor(&cursor);
    return out;
}

inline std::vector<std::string> readPatterns(void* result, int calls) {
    std::vector<std::string> out;
    void* cursor = nullptr;
    if (ZYROpenSeqPatCursor(result, &cursor) != 0) {
        return {"open failed"};
    }
    for (int i = 0; i < calls; ++i) {
        void* pattern = nullptr;
        short rc = ZYRGetNextPattern(cursor, &pattern);
        if (rc == 0) {
            void* array = nullptr;
            ZYRGetItemsets(pattern, &array);
            std::string text;
            for (long j = 0; j < ZYRGetNumberOfItemsetsInArray(array); ++j) {
                void* itemset = nullptr;
                ZYRGetItemsetFromArray(array, j, &itemset);
                text += (j > 0 ? "|" : "") + itemsText(itemset);
            }
            out.push_back(text);
            ZYRFreePattern(&pattern);
        } else {
            out.push_back(std::to_string(rc));
        }
    }
    ZYRCloseSeqPatCursor(&cursor);
    return out;
}

} // namespace resaccess_test

#endif
