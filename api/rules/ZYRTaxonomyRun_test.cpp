// A taxonomy's parameter lines as the kernel reads them: the parameter file
// of an association run over a flat-file data object and the taxonomy (the
// run header, the data-source part with the taxonomy's name-mapping section,
// the "assoc-seqpat" function part with its level list and paths), read by
// the parameter reader and run by the association program.
#include "api/rules/ZYRTaxonomy.h"

#include "api/data/ZYRData.h"
#include "api/rules/ZYRAssocSettings.h"

#include "tests/support/api/ZYRTaxonomyTestFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs program with args in dir, standard output and error into out.txt;
// the exit status (-1 when it did not end normally).
int run(const std::string& dir, std::vector<std::string> all) {
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = dir + "/out.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = 0;
    const int started = posix_spawn(&pid, all[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string binDir() {
    const char* dir = std::getenv("ZYR_BIN_DIR");
    return dir == nullptr ? std::string() : dir;
}

class TaxonomyRun : public ZYRTaxonomyTest {
protected:
    // The whole file over the baskets data object and the taxonomy, as an
    // association run writes it: the run control's header, the data-source
    // part with the taxonomy's name-mapping section, and the function part.
    std::string parameterFile(ZYRData& baskets, ZYRTaxonomy& t, std::string& par) {
        ZYRAssocSettings* settings = nullptr;
        EXPECT_EQ(ZYRAssocSettings::createObject("Baskets", base_, &baskets, &t, {}, {}, "I", "T",
                                                 50, 100, 0, settings),
                  0);
        if (settings == nullptr)
            return "";
        std::string call, copy;
        ZYROutputInfoSet info;
        EXPECT_EQ(settings->prepareRun(call, copy, info, 0, 0, {}, "", "", "", 0), 0);
        const size_t at = call.find(" -par ");
        par = at == std::string::npos ? "" : call.substr(at + 6);
        return read(par);
    }
    ZYRTaxonomyRelation* relOver(const std::string& child, const std::string& parent,
                                 const std::string& pairs) {
        ZYRDataTable table = zyrTestFlatTable(root_ + "/" + child + parent + ".dat", pairs,
                                              {{"item", 0, 1, 2}, {"group", 0, 4, 5}});
        ZYRTaxonomyRelation* r = nullptr;
        EXPECT_EQ(ZYRTaxonomyRelation::createObject(cats_.at(child), cats_.at(parent), base_, table,
                                                    "item", "group", r),
                  0);
        return r;
    }
};

TEST_F(TaxonomyRun, TheKernelReadsTheLinesAndRunsOverTheBottomCategory) {
    ASSERT_FALSE(binDir().empty());
    // Numbers c 1, a 2, b 3, d 4; the chain a->b->c->d.
    for (const char* n : {"c", "a", "b", "d"})
        cat(n, n == std::string("b") ? zyrTestNameMapping(base_, "Groups", root_) : nullptr);
    ZYRTaxonomy* t = nullptr;
    ASSERT_EQ(ZYRTaxonomy::createObject(
                  "T", base_,
                  list({relOver("a", "b", "x  B1\ny  B1\n"), relOver("b", "c", "B1 C1\n"),
                        relOver("c", "d", "C1 D1\n")}),
                  t),
              0);
    ZYRDataTable table = zyrTestFlatTable(root_ + "/baskets.dat", "t1 x\nt2 y\nt3 x\nt3 y\n",
                                          {{"T", 0, 1, 2}, {"I", 0, 4, 4}});
    ZYRData* baskets = nullptr;
    ASSERT_EQ(ZYRData::createObject("Baskets", base_, table, 0, baskets), 0);
    std::string par;
    const std::string text = parameterFile(*baskets, *t, par);
    EXPECT_NE(text.find("taxonomy-paths 3\na->b\n"), std::string::npos) << text;

    ASSERT_EQ(run(root_, {std::string(ZYRK_PARAMS), "assoc-seqpat", par}), 0)
        << read(root_ + "/out.txt") << text;
    const std::string listing = read(root_ + "/out.txt");
    EXPECT_NE(listing.find("Name mappings present:"), std::string::npos) << listing;
    std::istringstream lines(listing);
    int seen = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("Name mappings present:") || line.starts_with("Taxonomy present:")) {
            EXPECT_TRUE(line.ends_with(" 1")) << line;
            ++seen;
        }
    EXPECT_EQ(seen, 2) << listing;

    ASSERT_EQ(
        run(root_, {binDir() + "/zyrassoc", "-par", par, "-sup", "100", "-conf", "50", "-stdout"}),
        0)
        << read(root_ + "/out.txt") << text;
    const std::string result = read(root_ + "/out.txt");
    EXPECT_NE(result.find("3 itemsets:"), std::string::npos) << result;
    for (const char* item : {"[B1]", "[C1]", "[D1]"}) {
        const size_t at = result.find(item);
        ASSERT_NE(at, std::string::npos) << item << "\n" << result;
        const size_t line = result.rfind('\n', at);
        EXPECT_NE(result.substr(line, at - line).find("100.0000"), std::string::npos)
            << item << "\n"
            << result;
    }
}

} // namespace
