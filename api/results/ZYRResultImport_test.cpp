// Import of outside result files without a server host: the type that the
// first line names, the copy onto the data file, and what a failed import
// leaves as it was.
#include "api/results/ZYRResultExportTestSupport.h"

using namespace zyrexporttest;

namespace {

class ResultImport : public ResultExportTest {};

TEST_F(ResultImport, TheFirstLineNamesTheType) {
    struct Case {
        std::string firstLine;
        int type;
    };
    // The type set before each import, expected back when the first line names none.
    const int unchanged = ZYR_SIM_RESULT;
    // The keyword line decides alone: with 0 or no number the type stays, even if the program name
    // follows. A leading "+" is skipped before the number is read. Otherwise the program name
    // counts, then the trimmed text after the last comma, which is why a trailing ",x" hides the
    // statistics kind.
    const Case cases[] = {
        {"ZYR-RESULT-TYPE       7", 7},
        {"ZYR-RESULT-TYPE       +12 more", 12},
        {"ZYR-RESULT-TYPE       0", unchanged},
        {"ZYR-RESULT-TYPE       x", unchanged},
        {"ZYR-RESULT-TYPE       0 vornex.exe", unchanged},
        {"ZYR-RESULT-TYPE       x vornex.exe", unchanged},
        {"zyr-result-type       7", unchanged},
        {"zyr-result-type       7 vornex.exe", 1},
        {"started as /opt/vornex.exe -i data", 1},
        {"STAT Statistic result,string,STAT Factor analysis result", 26},
        {"STAT Statistic result,string,  STAT Factor analysis result  \r", 26},
        {"STAT Statistic result,string,STAT Linear regression result", 24},
        {"STAT Statistic result,string,STAT Factor analysis result,x", unchanged},
        {",STAT Cross correlation result", 21},
        {"plain text", unchanged},
    };
    const std::string outside = root_ + "/outside.txt";
    for (const Case& c : cases) {
        result_->setResultType(ZYR_SIM_RESULT);
        // Set again for each case, because a successful import clears it.
        result_->setFileMissing(1);
        write(outside, c.firstLine + "\nrest of the file\n");
        EXPECT_EQ(result_->import(outside), 0) << c.firstLine;
        EXPECT_EQ(result_->getResultType(), c.type) << c.firstLine;
        EXPECT_EQ(result_->getFileMissing(), 0);
        EXPECT_EQ(read(data()), c.firstLine + "\nrest of the file\n");
    }
    // There is no first line to read, so the type stays, but the empty file is still copied over
    // the data file.
    write(outside, "");
    result_->setResultType(ZYR_SIM_RESULT);
    EXPECT_EQ(result_->import(outside), 0);
    EXPECT_EQ(result_->getResultType(), ZYR_SIM_RESULT);
    EXPECT_TRUE(exists(data()));
    EXPECT_EQ(read(data()), "");
}

TEST_F(ResultImport, AFailedImportLeavesTypeAndMark) {
    EXPECT_EQ(result_->import(""), -1);
    EXPECT_EQ(number(), 1703);

    result_->setFileMissing(1);
    // A source that cannot be opened is not reported while looking for the type; the copy that
    // follows fails and gives the code.
    EXPECT_EQ(result_->import(root_ + "/missing"), -3);
    EXPECT_EQ(number(), 1007);
    EXPECT_EQ(result_->getResultType(), ZYR_ASS_RESULT);
    EXPECT_EQ(result_->getFileMissing(), 1);
    EXPECT_EQ(read(data()), cvData);

    // The data arrives nowhere: the type it names is not taken.
    write(root_ + "/outside.txt", "ZYR-RESULT-TYPE       7\n");
    result_->setFileName(root_ + "/no such directory/res1.dat");
    // Type 7 is recognised here, but import holds it in a local variable and returns on the failed
    // copy before storing it.
    EXPECT_LT(result_->import(root_ + "/outside.txt"), 0);
    EXPECT_EQ(number(), 1004);
    EXPECT_EQ(result_->getResultType(), ZYR_ASS_RESULT);
    EXPECT_EQ(result_->getFileMissing(), 1);
}

TEST_F(ResultImport, AReadOnlyBaseKeepsItsSavedDataFiles) {
    ASSERT_EQ(base_->save(), 0);
    ZYRMiningBase* second = nullptr;
    // Loading the saved base a second time gives 1 and permission 0, the state in which import
    // guards saved data files.
    ASSERT_EQ(ZYRMiningBase::load("A", second), 1);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->queryPermission(), 0);
    // Cleared so that the number and insert checked below come from import and not from the load.
    ZYRException::clear(ZYRBase::pcvException);
    ZYRResult* saved = nullptr;
    ZYRResult::getElement(second, "R", saved);
    ASSERT_NE(saved, nullptr);
    write(root_ + "/outside.txt", "ZYR-RESULT-TYPE       7\nnew\n");
    // Refused before the outside file is opened, so type and data both stay; the message names the
    // data file, not the source.
    EXPECT_EQ(saved->import(root_ + "/outside.txt"), -2);
    EXPECT_EQ(number(), 1714);
    EXPECT_EQ(insert(), data());
    EXPECT_EQ(saved->getResultType(), ZYR_ASS_RESULT);
    EXPECT_EQ(read(data()), cvData);

    // A data file allocated after the last save is the process's own.
    ZYRResult* fresh = nullptr;
    ASSERT_EQ(ZYRResult::createObject("N", second, fresh, ""), 0);
    // The permission is still 0, but the result's new-file mark lets the import through.
    EXPECT_EQ(fresh->import(root_ + "/outside.txt"), 0);
    EXPECT_EQ(fresh->getResultType(), 7);
    EXPECT_EQ(read(fresh->getFileName()), "ZYR-RESULT-TYPE       7\nnew\n");
    delete second;
}

} // namespace
