// Run control with data objects: the number of processes and the kernel
// type that the input data gives, the checks of the output data, the
// records of earlier runs that the header passes on, and the output data
// object that takes the table the program describes after its run.
#include "api/data/ZYRData.h"
#include "api/data/ZYRDataTable.h"
#include "api/data/ZYRFlatFileField.h"
#include "api/data/ZYRFlatFileTable.h"
#include "api/data/ZYRMatrixTable.h"
#include "api/data/ZYRPipeTable.h"
#include "api/data/ZYRVantraTable.h"
#include "tests/api/runctl/ZYRRunControlFixture.h"

namespace {

class RunData : public RunControl {
protected:
    void SetUp() override {
        RunControl::SetUp();
        ZYRData::registerLoaders();
        std::ofstream(t_ + "/d.dat") << "a1\na2\nb1\n";
    }

    static ZYRFlatFileFieldSet fields() {
        ZYRFlatFileFieldSet set;
        short rc = 0;
        set["A"] = new ZYRFlatFileField(rc, "A", 0, {1, 2}, 0);
        return set;
    }
    // A flat-file table over file (records of three bytes, one field A).
    static ZYRFlatFileTable* flatTable(const std::string& file) {
        if (!fs::exists(file))
            std::ofstream(file).close();
        ZYRFlatFileFieldSet set = fields();
        std::vector<std::string> files{file};
        short rc = 0;
        auto* table = new ZYRFlatFileTable(rc, files, 3, set);
        zyrDeleteFields(set);
        EXPECT_EQ(rc, 0) << file;
        return table;
    }
    ZYRData* data(const std::string& name, ZYRStaticTable* staticTable, ZYR_DataUseMode mode = 0) {
        short rc = 0;
        ZYRDataTable table(rc, staticTable, {});
        delete staticTable;
        EXPECT_EQ(rc, 0);
        ZYRData* object = nullptr;
        EXPECT_EQ(ZYRData::createObject(name, base_, table, mode, object), 0) << name;
        return object;
    }
    ZYRData* flatData(const std::string& name, const std::string& file = "d.dat",
                      ZYR_DataUseMode mode = 0) {
        return data(name, flatTable(t_ + "/" + file), mode);
    }
    std::string outParamFile() {
        EXPECT_EQ(settings_->checkResultFile(), 0);
        std::string file;
        EXPECT_EQ(settings_->getResultPointer()->outParamFileName(file), 0);
        return file;
    }
    // The output-parameter file as the program's output cursor writes it:
    // a first line, the new name, the table type and the table's text.
    void writeOutParams(const std::string& name, const std::string& tableText,
                        const std::string& file) {
        std::ofstream(file) << "output-parameters\n" << name << '\n' << tableText;
    }
    void writeOutParams(const std::string& name, const std::string& tableText) {
        writeOutParams(name, tableText, outParamFile());
    }
    static std::string flatText(const std::string& file) {
        ZYRFlatFileTable* table = flatTable(file);
        std::ostringstream text;
        EXPECT_EQ(table->save(text, nullptr), 0);
        delete table;
        return text.str();
    }
    static std::string dataFileOf(ZYRData* object) {
        const auto* flat =
            dynamic_cast<const ZYRFlatFileTable*>(object->getDataTable().getStaticTable());
        if (flat == nullptr)
            return "";
        std::ostringstream text;
        const_cast<ZYRFlatFileTable*>(flat)->save(text, nullptr);
        return lines(text.str()).at(2);
    }
    static ZYR_TableType typeOf(ZYRData* object) {
        ZYR_TableType type = -1;
        object->getDataTable().getTableType(type);
        return type;
    }
};

TEST_F(RunData, ProcessesFromTheInputData) {
    parallelPlatform();
    ASSERT_EQ(settings_->setInputData(flatData("IN")), 0);
    ZYR_KernelType type = 5;
    long processes = 0;

    // Not on the parallel file system: the requested number, and no
    // partition files are looked for (there are none).
    EXPECT_EQ(settings_->prepareMiningExec(8, type, processes), 0) << number();
    EXPECT_EQ(type, 1);
    EXPECT_EQ(processes, 8);
    EXPECT_EQ(settings_->getActualNbProcesses(), 8);

    // As many as the partition files.
    for (int i = 0; i < 3; ++i)
        std::ofstream(t_ + "/d.dat.I" + std::to_string(i)) << "a1\n";
    EXPECT_EQ(settings_->prepareMiningExec(-1, type, processes), 0) << number();
    EXPECT_EQ(type, 1);
    EXPECT_EQ(processes, 3);
    EXPECT_EQ(settings_->getActualNbProcesses(), 3);

    // Serial requests look at nothing.
    for (long requested : {0L, 1L}) {
        EXPECT_EQ(settings_->prepareMiningExec(requested, type, processes), 0);
        EXPECT_EQ(type, 0);
        EXPECT_EQ(processes, 0);
    }

    // A pipe or a matrix has no partitions.
    ZYRFlatFileFieldSet set = fields();
    short rc = 0;
    ZYRData* pipe = data("PIPE", new ZYRPipeTable(rc, "cat " + t_ + "/d.dat", 3, set));
    zyrDeleteFields(set);
    long status = 0;
    ZYRStringMatrix m(status, 2, 1, "", 0);
    m.setValue(1, 1, "a1");
    m.setValue(2, 1, "b1");
    ZYRMatrixFieldSet columns;
    columns["A"] = new ZYRMatrixField(rc, "A", 0, 1, 0);
    ZYRData* matrix = data("MATRIX", new ZYRMatrixTable(rc, m, columns));
    zyrDeleteFields(columns);
    for (ZYRData* input : {pipe, matrix}) {
        SCOPED_TRACE(input->getName());
        ASSERT_EQ(settings_->setInputData(input), 0);
        EXPECT_EQ(settings_->prepareMiningExec(-1, type, processes), 0) << number();
        EXPECT_EQ(type, 0);
        EXPECT_EQ(processes, 0);
        EXPECT_EQ(settings_->checkForVantraTables(), 0);
    }
}

TEST_F(RunData, ChecksOfTheOutputData) {
    ZYRData* input = flatData("IN");
    ASSERT_EQ(settings_->setInputData(input), 0);
    ZYROutputInfoSet info;

    ASSERT_EQ(settings_->setOutputData(flatData("READONLY", "r.dat", 1)), 0);
    EXPECT_EQ(settings_->checkOutputData(info), -1);
    EXPECT_EQ(number(), 1555);
    EXPECT_EQ(insert(1), "READONLY");

    ASSERT_EQ(settings_->setOutputData(input), 0);
    EXPECT_EQ(settings_->checkOutputData(info), -2);
    EXPECT_EQ(number(), 1572);
    EXPECT_EQ(insert(1), "Settings A");
    EXPECT_EQ(insert(2), "IN");

    ASSERT_EQ(settings_->setOutputData(flatData("SAME", "d.dat")), 0);
    EXPECT_EQ(settings_->checkOutputData(info), -2);
    EXPECT_EQ(number(), 1573);
    EXPECT_EQ(insert(2), "IN");
    EXPECT_EQ(insert(3), "SAME");

    // Mode 2 is input only for the run; a record of it is marked.
    ZYRData* output = flatData("OUT", "o.dat", 2);
    ASSERT_EQ(settings_->setOutputData(output), 0);
    info.insert(ZYROutputInfo("IOUT", "OUTPAR", 0));
    EXPECT_EQ(settings_->checkOutputData(info), 0);
    EXPECT_EQ(output->getDataUseMode(), 1);
    ASSERT_EQ(info.count(ZYROutputInfo("IOUT")), 1u);
    EXPECT_EQ(info.find(ZYROutputInfo("IOUT"))->ivFlag, 1);
    EXPECT_EQ(info.find(ZYROutputInfo("IOUT"))->ivName, "OUTPAR");
    settings_->reset(-1, 0);
    EXPECT_EQ(output->getDataUseMode(), 2);
}

TEST_F(RunData, HeaderPassesRecordsOfEarlierRuns) {
    ZYRDataFieldSet none;
    short rc = 0;
    ZYRData* table = data("TABLE", new ZYRVantraTable(rc, "ZYRDB", "ZYRTEST", "T1", none));
    ZYRData* flat = flatData("IN");
    struct Case {
        ZYRData* input;
        ZYROutputInfo record;
        const char* present;
        const char* absent;
    };
    const std::vector<Case> cases = {
        {flat, ZYROutputInfo("IIN", "PASSED", 0), "output-parameter-file PASSED\n", nullptr},
        {table, ZYROutputInfo("D" + table->getVantraInfoString(), "", 0), "allcolumns\n",
         "output-parameter-file"},
        {table, ZYROutputInfo("Dother", "", 0), "numberOfColumns 0\n", "allcolumns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record.ivKey);
        ASSERT_EQ(settings_->setInputData(c.input), 0);
        ASSERT_EQ(settings_->checkResultFile(), 0);
        std::string result, par, out, err, lst, trc, sts;
        ASSERT_EQ(
            settings_->getResultPointer()->buildFileNames(result, par, out, err, lst, trc, sts), 0);
        ZYROFStream* stream = nullptr;
        ASSERT_EQ(settings_->openParameterFile(par, stream), 0);
        ZYROutputInfoSet info{c.record};
        EXPECT_EQ(settings_->writeParameterHeader(*stream, "zyrt-run", result, err, lst, trc, 0,
                                                  sts, {}, "Settings A", 0, info, {}, "", nullptr),
                  0)
            << number();
        stream->close(ZYRBase::pcvException);
        delete stream;
        const std::string text = read(par);
        EXPECT_NE(text.find("data-source\n" + c.input->getName() + "\n"), std::string::npos)
            << text;
        EXPECT_NE(text.find(c.present), std::string::npos) << text;
        if (c.absent != nullptr) {
            EXPECT_EQ(text.find(c.absent), std::string::npos) << text;
        }
    }
}

TEST_F(RunData, OutputDataTakesTheDescribedTable) {
    ASSERT_EQ(settings_->setInputData(flatData("IN")), 0);
    ZYRData* output = flatData("OUT", "o.dat", 2);
    ASSERT_EQ(settings_->setOutputData(output), 0);

    // A watched run: input only while it runs, mode 2 and the new table
    // after it.
    const std::string release = t_ + "/release";
    writeOutParams("OUT2", flatText(t_ + "/new.dat"), t_ + "/flat.out");
    ASSERT_EQ(settings_->set("", "-outparams " + t_ + "/flat.out -hold " + release + " -exit 0", "",
                             0, 0, 0),
              0);
    ASSERT_EQ(settings_->start(0, 0, 0), 0) << number();
    EXPECT_EQ(output->getDataUseMode(), 1);
    std::ofstream(release).close();
    ZYR_JobState state = ZYR_JobUndefined;
    long exitCode = 0;
    ZYRException* holder = nullptr;
    EXPECT_EQ(watch(state, exitCode, holder), 0) << number() << " " << insert(1);
    EXPECT_EQ(state, ZYR_JobExited);
    ZYRException::clear(holder);
    EXPECT_EQ(output->getDataUseMode(), 2);
    EXPECT_EQ(output->getName(), "OUT2");
    EXPECT_EQ(dataFileOf(output), t_ + "/new.dat");
    EXPECT_EQ(settings_->getOutputDataUpdated(), 1);

    // A relational table described after a waiting run.
    fs::remove(release);
    writeOutParams("OUT3", "2\nZYRDB\nZYRTEST\nT9\n0\n\n\n0\n0\n0\n0\n0\n0\n1\n",
                   t_ + "/table.out");
    ASSERT_EQ(settings_->set("", "-outparams " + t_ + "/table.out -exit 0", "", 0, 0, 0), 0);
    EXPECT_EQ(settings_->start(1, 0, 0), 0) << number();
    EXPECT_EQ(output->getName(), "OUT3");
    EXPECT_EQ(typeOf(output), 2);
    EXPECT_EQ(output->getDataUseMode(), 2);
    // A second reset of the finished run changes nothing.
    EXPECT_EQ(settings_->reset(0, 1), 0);
    EXPECT_EQ(output->getName(), "OUT3");
    EXPECT_EQ(output->getDataUseMode(), 2);
    EXPECT_EQ(settings_->getOutputDataUpdated(), 1);

    // A run whose program describes no output fails, and the data object
    // keeps its mode.
    ASSERT_EQ(settings_->set("", "-exit 0", "", 0, 0, 0), 0);
    EXPECT_EQ(settings_->start(1, 0, 0), -2);
    EXPECT_EQ(output->getName(), "OUT3");
    EXPECT_EQ(output->getDataUseMode(), 2);
}

TEST_F(RunData, UnsupportedOutputTypeAndFailuresInASequence) {
    ZYRData* output = flatData("OUT", "o.dat", 2);
    ASSERT_EQ(settings_->setOutputData(output), 0);
    writeOutParams("OTHER", "3\nwhatever\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(settings_->updateOutputDataObject(), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("unsupported output data type 3\n"), std::string::npos) << err;
    EXPECT_EQ(output->getName(), "OUT");
    EXPECT_EQ(typeOf(output), 0);
    EXPECT_EQ(settings_->getOutputDataUpdated(), 0);

    // Without the file a direct run fails, a run inside a sequence does not.
    fs::remove(outParamFile());
    ZYRException::clear(ZYRBase::pcvException);
    EXPECT_EQ(settings_->updateOutputDataObject(), -2);
    settings_->setOutermostSequence("SEQ");
    ZYRException::clear(ZYRBase::pcvException);
    EXPECT_EQ(settings_->updateOutputDataObject(), 0);
    EXPECT_EQ(ZYRBase::pcvException, nullptr);
    EXPECT_EQ(output->getName(), "OUT");
}

// The settings of the common-part test: the last exit code is set as a
// run leaves it.
class CommonSettings : public ZYRTestSettings {
public:
    using ZYRTestSettings::ZYRTestSettings;
    void setLastExitCode(long code) { ivLastExitCode = code; }
};

TEST_F(RunData, CommonPartOfEveryItem) {
    parallelPlatform();
    CommonSettings full(base_, 34, "Common");
    ZYRData* input = flatData("IN");
    ASSERT_EQ(full.setInputData(input), 0);
    ASSERT_EQ(full.setOutputData(flatData("OUT", "o.dat", 2)), 0);
    short s = 0;
    const ZYRAtomicSelection one(s, 1, "=", "A", ZYRAtomicSelection::encode(1.0));
    const ZYRAtomicSelection two(s, 0, "=", "A", ZYRAtomicSelection::encode(2.0));
    ASSERT_EQ(full.setSelection({{one}, {one, two}}), 0) << number();
    ASSERT_EQ(full.set("the comment", "-a\n-b", "R", 1, 0, 2), 0);
    full.setActualProcesses(2);
    ASSERT_EQ(full.checkResultFile(), 0);
    int rc = -1;
    auto* job = new ZYRRemoteJob(rc, "", "zyrt_runkernel", "p.par", "", "", 1, 0);
    ASSERT_EQ(rc, 0);
    full.setRemoteJob(job);
    full.setLastExitCode(3);
    full.setOutermostSequence("SEQ A");
    full.setLastMsgFile(t_ + "/run.lst");
    full.setStatusFile(t_ + "/run.sts");
    std::ostringstream saved;
    ASSERT_EQ(full.saveCommon(saved), 0) << number();
    const std::string text = saved.str();
    for (const std::string& part :
         {std::string("\n1\nIN\n2\n1\n"), std::string("\n1\nOUT\n0\n1\n"),
          std::string("\n1\n\nzyrt_runkernel\np.par\n"), std::string("\n0 2 2\nR\n+\n"),
          "\n1\n3 SEQ A\n" + t_ + "/run.lst\n" + t_ + "/run.sts\n"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
    }

    // Read back on platform 8 and written again: the same text.
    CommonSettings copy(nullptr, 34, "");
    ZYRData* in = nullptr;
    ZYRData* out = nullptr;
    std::istringstream first(text);
    ASSERT_EQ(copy.loadCommon(first, base_, in, out), 0) << number();
    EXPECT_EQ(in, input);
    EXPECT_EQ(out->getName(), "OUT");
    ASSERT_NE(copy.getRemoteJob(), nullptr);
    EXPECT_EQ(copy.getRemoteJob()->getReleaseAtReset(), 0);
    EXPECT_EQ(copy.getOutermostSequence(), "SEQ A");
    ASSERT_EQ(copy.setInputData(in), 0);
    ASSERT_EQ(copy.setOutputData(out), 0);
    std::ostringstream again;
    ASSERT_EQ(copy.saveCommon(again), 0);
    EXPECT_EQ(again.str(), text);

    // An output-data-updated line of 1 is not taken over.
    std::string updated = text;
    updated.replace(updated.find("\n1\nOUT\n0\n"), 9, "\n1\nOUT\n1\n");
    CommonSettings flagged(nullptr, 34, "");
    std::istringstream flaggedIn(updated);
    ASSERT_EQ(flagged.loadCommon(flaggedIn, base_, in, out), 0);
    EXPECT_EQ(flagged.getOutputDataUpdated(), 0);

    // Platform 6 runs no parallel programs: both numbers become 0.
    ZYRBase::cvPlatform = 6;
    CommonSettings serial(nullptr, 34, "");
    std::istringstream serialIn(text);
    ASSERT_EQ(serial.loadCommon(serialIn, base_, in, out), 0);
    EXPECT_EQ(serial.getNbProcessesToStart(), 0);
    EXPECT_EQ(serial.getActualNbProcesses(), 0);
}

} // namespace
