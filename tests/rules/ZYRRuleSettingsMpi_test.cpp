// Association settings run on two MPI tasks through the run control: the
// call line of the MPI build, each task on its own partition file, and
// the same counts, itemsets and rules as the serial run.
#include "tests/rules/ZYRRuleSettingsFixture.h"

#include <algorithm>
#include <set>

namespace {
using namespace zyrtestrules;

// The counts, itemsets and rules of a result, whatever order and group
// numbers the tasks gave them: the group column dropped, the items of an
// itemset sorted.
std::multiset<std::string> resultContent(const std::string& text) {
    std::multiset<std::string> content;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.find('[') == std::string::npos) {
            if (line.starts_with("Number of") || line.ends_with("itemsets:") ||
                line.ends_with("rules:"))
                content.insert(line);
            continue;
        }
        std::istringstream in(line);
        std::vector<std::string> words, items;
        for (std::string w; in >> w;)
            (w.front() == '[' ? items : words).push_back(w);
        if (line.find("==>") == std::string::npos)
            std::sort(items.begin(), items.end());
        std::string normal;
        for (size_t i = 1; i < words.size(); ++i)
            normal += words[i] + " ";
        for (const std::string& item : items)
            normal += item + " ";
        content.insert(normal);
    }
    return content;
}

TEST_F(RuleSettings, AssociationRunOnTwoTasksGivesTheSerialResult) {
    ZYRAssocSettings* s = assoc(baskets(cvBaskets), 70, 60);
    ASSERT_EQ(s->start(1, 0, 0), 0) << number();
    const std::string serial = read(s->getResult()->getFileName());
    // Each task reads its own partition file; a transaction stays in one.
    const std::string all = read(t_ + "/Baskets.dat");
    const size_t cut = all.find("t4");
    std::ofstream(t_ + "/Baskets.dat.I0") << all.substr(0, cut);
    std::ofstream(t_ + "/Baskets.dat.I1") << all.substr(cut);
    std::string call;
    ASSERT_EQ(prepare(*s, call, 2), 0) << number();
    EXPECT_EQ(call, "zyrassocp -par " + parOf(call) + " -paraQuiet");
    ASSERT_EQ(s->start(1, 2, 0), 0) << number() << " " << insert();
    EXPECT_EQ(s->getActualNbProcesses(), 2);
    const std::string parallel = read(s->getResult()->getFileName());
    EXPECT_EQ(resultContent(parallel), resultContent(serial)) << parallel << serial;
    // 8 itemsets, 8 rules, their two count lines, transactions and items.
    EXPECT_EQ(resultContent(serial).size(), 20u) << serial;
}

} // namespace
