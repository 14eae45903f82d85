// A training run whose record-id probe fails at the root's split ends with
// 8524 and writes no result, instead of growing a wrong tree.
#include "mining/tree/apply/TreeApply.h"
#include "mining/tree/data/DataArray.h"
#include "mining/tree/growth/SPRINTClassifier.h"
#include "mining/tree/program/TreeProgram.h"
#include "mining/tree/program/TreeRun.h"

#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/params/ZYRTreeClassifParameters.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace zyr::tree;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at)) {
        s.replace(at, from.size(), to);
        at += to.size();
    }
    return s;
}

// One training run of the process: the run's objects are process-wide.
void failedLookup(const std::string& growth) {
    char dir[] = "/tmp/sprintXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string text = readAll(std::string(ZYR_TREE_FIXTURES) + "/iris_train.par.in");
    text = replaceAll(replaceAll(text, "@TREE@", ZYR_TREE_FIXTURES), "@DIR@", dir);
    std::string par = std::string(dir) + "/iris_train.par";
    std::ofstream(par) << text;

    {
        SPRINTClassifier::failProbeLookupAt = 1;
        std::string prog = "zyrtree";
        std::string opt = "-par";
        std::string g = growth;
        char* argv[] = {prog.data(), opt.data(), par.data(), g.data(), nullptr};
        EXPECT_EXIT(runTree(growth.empty() ? 3 : 4, argv), testing::ExitedWithCode(254), "")
            << growth;
        std::string last = readAll(std::string(dir) + "/iris_train.lst");
        EXPECT_EQ(last.substr(0, 4), "8524") << growth << ": " << last;
        EXPECT_EQ(readAll(std::string(dir) + "/iris_train.res"), "") << growth << ": no result";
    }
    SPRINTClassifier::failProbeLookupAt = 0;
    for (const char* ext : {".par", ".res", ".err", ".lst", ".trc", ".sts"}) {
        std::remove((std::string(dir) + "/iris_train" + ext).c_str());
    }
    rmdir(dir);
}

} // namespace

// Writes the iris training parameter file into a new directory.
std::string irisPar(std::string& dirName) {
    char dir[] = "/tmp/sprintXXXXXX";
    if (mkdtemp(dir) == nullptr) {
        return "";
    }
    dirName = dir;
    std::string text = readAll(std::string(ZYR_TREE_FIXTURES) + "/iris_train.par.in");
    text = replaceAll(replaceAll(text, "@TREE@", ZYR_TREE_FIXTURES), "@DIR@", dir);
    std::string par = dirName + "/iris_train.par";
    std::ofstream(par) << text;
    return par;
}

// Level by level and depth first.
TEST(SPRINTClassifier, FailedProbeLookupEndsTheRun) {
    failedLookup("");
}

TEST(SPRINTClassifier, FailedProbeLookupEndsTheRunDepthFirst) {
    failedLookup("-depthFirst");
}

// A chunk of 3 rows over the first 5 iris records: the first fill stops
// after the third record, the next goes on with the fourth and reports the
// end of the input.
TEST(DataArray, FillStopsWhenFullAndGoesOn) {
    std::string dir;
    std::string par = irisPar(dir);
    ASSERT_FALSE(par.empty());
    std::string prog = "sliq";
    char* args[] = {prog.data(), par.data(), nullptr};
    ASSERT_GE(ZYRTreeClassifParameters::readParameterFile(2, args, "test"), 0);
    ParamFileName = par;
    SPRINTClassifier k;
    DataArray chunk(nullptr, 3);
    chunk.allocate(NumFields);
    EXPECT_EQ(chunk.fill(NumFields, 1.0f, k.features, 1), 0);
    ASSERT_EQ(chunk.count(), 3);
    EXPECT_FLOAT_EQ(chunk[0]->values[0], 5.1f);
    EXPECT_FLOAT_EQ(chunk[2]->values[0], 4.7f);
    chunk.reset();
    EXPECT_EQ(chunk.fill(NumFields, 1.0f, k.features, 1), 0);
    EXPECT_FLOAT_EQ(chunk[0]->values[0], 4.6f) << "the fourth record";
    EXPECT_FLOAT_EQ(chunk[1]->values[0], 5.0f);
    chunk.deallocate(NumFields);
    DataCursor->close();
    for (const char* ext : {".par", ".res", ".err", ".lst", ".trc", ".sts"}) {
        std::remove((dir + "/iris_train" + ext).c_str());
    }
    rmdir(dir.c_str());
}
