// Copy records to file on the stand-in: the run preparation through the
// temporary descriptive-statistics settings (the parameter file it leaves,
// the inputs it takes, the temporaries it removes), the data-preparation
// parameter file of the class, and a run that copies a table in order into
// a flat file.
#include "api/core/ZYRUseRel.h"
#include "api/data/ZYRDataTable.h"
#include "api/data/ZYRFlatFileTable.h"
#include "api/data/ZYRVantraTable.h"
#include "api/models/ZYRDescQuantSampleSettings.h"
#include "api/prep/ZYRCopyRecordsToFile.h"
#include "tests/prep/PrepSettingsFixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <sstream>

namespace {

using namespace prepsettings;
using CRF = ZYRCopyRecordsToFile;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class PrepSettingsCopy : public PrepSettings {
protected:
    void registerLoaders() override { CRF::registerLoaders(); }
    ZYRData* flatOutput(const std::string& name, ZYR_DataUseMode mode = 0) {
        std::ofstream(t_ + "/" + name + ".dat") << "";
        std::vector<std::string> files{t_ + "/" + name + ".dat"};
        short rc = 0;
        ZYRFlatFileTable ft(rc, files);
        ZYRDataTable dt(rc, &ft, {});
        ZYRData* data = nullptr;
        EXPECT_EQ(ZYRData::createObject(name, base_, dt, mode, data), 0) << number();
        return data;
    }
    CRF* copy(const std::string& input, ZYRData* output, const CRF::Own& pairs) {
        CRF* s = nullptr;
        EXPECT_EQ(
            CRF::createObject("COPY", base_, "ZYRDB", "", "", "ZYRTEST", input, output, pairs, s),
            0)
            << number();
        return s;
    }
    // Names of the mining base's objects of class cls.
    std::vector<std::string> names(ZYR_MiningClass cls) {
        std::vector<std::string> all;
        for (const auto& [name, object] : base_->getExtend(cls))
            all.push_back(name);
        return all;
    }
    bool temporariesGone() {
        for (ZYR_MiningClass cls : {1, 6})
            for (const std::string& n : names(cls))
                if (n.find(" - Temp Input Data - ") != std::string::npos ||
                    n.find(" - Temp DQS proxy - ") != std::string::npos)
                    return false;
        return true;
    }
};

TEST_F(PrepSettingsCopy, RunPreparation) {
    uses({"S2_BAC"});
    sql("CREATE TABLE \"ZYRTEST\".\"S2_BAC\" (\"B\" INTEGER, \"A\" INTEGER, \"C\" INTEGER)");
    ZYRData* out = flatOutput("OUT");
    CRF* s = copy("S2_BAC", out, {{"C", 0}, {"A", 1}});
    ASSERT_NE(s, nullptr);
    const auto prepare = [&](ZYROutputInfoSet infos, long processes, short expect) {
        std::string call, copyCall;
        EXPECT_EQ(s->prepareRun(call, copyCall, infos, processes, 0, {}, "", "", "", 0), expect)
            << number();
        EXPECT_TRUE(temporariesGone());
        return call;
    };
    const std::string call = prepare({}, 0, 0);
    ASSERT_EQ(call.rfind("zyrdesc ", 0), 0u) << call;
    const std::string par = call.substr(8);
    const std::string text = readFile(par);
    EXPECT_NE(text.find("settings-name\nCOPY\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nmining-class-type 15\n"), std::string::npos);
    EXPECT_NE(text.find("\norderClause 1\nORDER BY \"C\" DESC, \"A\" ASC\n"), std::string::npos);
    EXPECT_NE(text.find("\noutput-fields 3\nA\nB\nC\n"), std::string::npos);
    EXPECT_EQ(text.find("allcolumns"), std::string::npos);
    EXPECT_EQ(text.find("working-directory "), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(par.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The run's files are this object's, in a result that is no copy.
    EXPECT_EQ(s->getResult()->getIsCopy(), 0);
    EXPECT_EQ(s->getLastMsgFileName(), par.substr(0, par.size() - 4) + ".lst");
    EXPECT_EQ(s->getStatusFileName(), par.substr(0, par.size() - 4) + ".sts");

    // A table an earlier element writes: no catalog (it does not exist
    // yet), all columns.
    CRF* later = nullptr;
    ASSERT_EQ(
        CRF::createObject("LATER", base_, "ZYRDB", "", "", "ZYRTEST", "S2_NEW", out, {}, later), 0);
    {
        std::string c, cc;
        ZYROutputInfoSet infos{ZYROutputInfo("D\"ZYRDB\"+\"ZYRTEST\"+\"S2_NEW\"")};
        ASSERT_EQ(later->prepareRun(c, cc, infos, 0, 0, {}, "", "", "", 0), 0) << number();
        const std::string t = readFile(c.substr(8));
        EXPECT_NE(t.find("\noutput-fields 0\n"), std::string::npos) << t;
        EXPECT_NE(t.find("allcolumns"), std::string::npos) << t;
        EXPECT_TRUE(temporariesGone());
    }

    // An earlier element's data object over the same table is the input.
    short rc = 0;
    ZYRVantraTable vt(rc, "ZYRDB", "ZYRTEST", "S2_BAC", ZYRDataFieldSet{});
    ZYRDataTable dt(rc, &vt, {});
    ZYRData* previous = nullptr;
    ASSERT_EQ(ZYRData::createObject("PREV", base_, dt, 0, previous), 0);
    const std::size_t before = names(1).size();
    const std::string viaI = prepare({ZYROutputInfo("IPREV", "op.par")}, 0, 0);
    EXPECT_NE(readFile(viaI.substr(8)).find("output-parameter-file op.par"), std::string::npos)
        << readFile(viaI.substr(8));
    EXPECT_EQ(names(1).size(), before);

    // The stored number of processes, and the time option in the header.
    EXPECT_EQ(prepare({}, -2, 0).rfind("zyrdesc ", 0), 0u);
    EXPECT_EQ(s->optimizeForTime(1), 0);
    EXPECT_NE(readFile(prepare({}, 0, 0).substr(8)).find("\nworking-directory "),
              std::string::npos);

    // An output for input only: the preparation fails, the temporaries go.
    ZYRData* inputOnly = flatOutput("OUT1", 1);
    ASSERT_EQ(s->setOutputData(*inputOnly), 0) << number();
    std::string c, cc;
    ZYROutputInfoSet infos;
    EXPECT_LT(s->prepareRun(c, cc, infos, 0, 0, {}, "", "", "", 0), 0);
    EXPECT_EQ(number(), 1555);
    EXPECT_TRUE(temporariesGone());
}

// The (cyl, mpg) keys of the flat file's records, in file order: the
// numeric fields come first in name order (am, carb, cyl, disp, drat, gear,
// hp, mpg), the car's name after them.
std::vector<std::pair<long, double>> keys(const std::string& text) {
    std::vector<std::pair<long, double>> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string t; f.size() < 8 && fields >> t;)
            f.push_back(t);
        if (f.size() == 8)
            all.emplace_back(std::stol(f[2]), std::stod(f[7]));
    }
    return all;
}

TEST_F(PrepSettingsCopy, ParameterFileAndRun) {
    mtcars("S2_CARS");
    ZYRData* out = flatOutput("OUT");
    CRF* s = copy("S2_CARS", out, {{"cyl", 0}, {"mpg", 1}});
    ASSERT_NE(s, nullptr);
    std::string file;
    ZYROutputInfoSet infos;
    ASSERT_EQ(s->createParameterFile(file, 0, {}, "", 0, infos), 0) << number();
    std::string par;
    s->getParameterFile(par);
    const std::string text = readFile(par);
    // The header, the data-source part, the output part, then the common part
    // of the executor, whose closing empty line ends the file.
    const auto source = text.find("\ndata-source\nCOPY - Temp Input Data - ");
    const auto order = text.find("\norderClause 1\nORDER BY \"cyl\" DESC, \"mpg\" ASC\n");
    const auto output = text.find("\noutput\nOUT\ndatatype UVXFILE\n");
    const auto partB = text.find("\nCopyRecordsToFile\nZYRTEST\nS2_CARS\n");
    ASSERT_NE(source, std::string::npos) << text;
    EXPECT_EQ(text.find("algorithm CopyRecordsToFile\n") < source, true);
    EXPECT_NE(text.find("\nmining-class-type 15\n"), std::string::npos);
    EXPECT_LT(source, order);
    EXPECT_LT(order, output);
    ASSERT_LT(output, partB);
    EXPECT_EQ(text.substr(text.size() - 3), "\n\n\n");
    EXPECT_EQ(text.find("output-fields"), std::string::npos);
    ASSERT_EQ(infos.size(), 1u);
    std::string op = par.substr(0, par.size() - 4) + ".out";
    EXPECT_EQ(infos.begin()->ivKey, "IOUT");
    EXPECT_EQ(infos.begin()->ivName, op);
    EXPECT_TRUE(temporariesGone());

    // R: mtcars[order(-mtcars$cyl, mtcars$mpg), c("cyl", "mpg")]
    const std::vector<std::pair<long, double>> expected = {
        {8, 10.4}, {8, 10.4}, {8, 13.3}, {8, 14.3}, {8, 14.7}, {8, 15},   {8, 15.2}, {8, 15.2},
        {8, 15.5}, {8, 15.8}, {8, 16.4}, {8, 17.3}, {8, 18.7}, {8, 19.2}, {6, 17.8}, {6, 18.1},
        {6, 19.2}, {6, 19.7}, {6, 21},   {6, 21},   {6, 21.4}, {4, 21.4}, {4, 21.5}, {4, 22.8},
        {4, 22.8}, {4, 24.4}, {4, 26},   {4, 27.3}, {4, 30.4}, {4, 30.4}, {4, 32.4}, {4, 33.9}};
    // The executor's copy from this file.
    commandOutput(std::string(std::getenv("ZYR_BIN_DIR")) + "/zyrprepfn -f CRF -p " + par +
                  " 2>&1");
    EXPECT_EQ(keys(readFile(t_ + "/OUT.dat")), expected);

    // A waiting start runs the descriptive-statistics program.
    std::ofstream(t_ + "/OUT.dat", std::ios::trunc) << "";
    ASSERT_EQ(s->start(1, 0, 0), 0) << number();
    EXPECT_EQ(keys(readFile(t_ + "/OUT.dat")), expected);
    EXPECT_TRUE(temporariesGone());
}

// Values that are missing leave their columns blank, numeric and
// categorical alike: each line holds the words that SQL's concat_ws (which
// passes over NULLs) gives for the same row, and every line keeps the record
// length.
TEST_F(PrepSettingsCopy, MissingValuesComeOutBlank) {
    uses({"S2_NULLS"});
    sql("CREATE TABLE \"ZYRTEST\".\"S2_NULLS\" (\"k\" INTEGER, \"n\" DOUBLE PRECISION, \"r\" "
        "REAL, \"c\" VARCHAR(4))");
    sql("INSERT INTO \"ZYRTEST\".\"S2_NULLS\" VALUES (1, 1.5, 0.25, 'ab'), (2, NULL, NULL, "
        "'cd'), (3, 2.5, 4, NULL), (4, NULL, NULL, NULL), (5, 0, 0, '')");
    ZYRData* out = flatOutput("OUT");
    CRF* s = copy("S2_NULLS", out, {{"k", 1}});
    ASSERT_NE(s, nullptr);
    std::string file;
    ZYROutputInfoSet infos;
    ASSERT_EQ(s->createParameterFile(file, 0, {}, "", 0, infos), 0) << number();
    std::string par;
    s->getParameterFile(par);
    const std::string log = commandOutput(std::string(std::getenv("ZYR_BIN_DIR")) +
                                          "/zyrprepfn -f CRF -p " + par + " 2>&1");
    std::vector<std::string> expected;
    for (const auto& row :
         rows("S2_NULLS", "concat_ws(' ', NULLIF(\"c\", ''), \"k\", \"n\", \"r\")"))
        expected.push_back(row.at(0));
    std::sort(expected.begin(), expected.end());
    std::istringstream lines(readFile(t_ + "/OUT.dat"));
    std::vector<std::string> words;
    size_t length = 0;
    for (std::string line; std::getline(lines, line);) {
        if (length == 0)
            length = line.size();
        EXPECT_EQ(line.size(), length) << "[" << line << "]";
        std::istringstream in(line);
        std::string all;
        for (std::string w; in >> w;)
            all += (all.empty() ? "" : " ") + w;
        words.push_back(all);
    }
    std::sort(words.begin(), words.end());
    EXPECT_EQ(words, expected) << log << readFile(t_ + "/OUT.dat");
}

} // namespace
