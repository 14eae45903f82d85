// Run control of the settings base: the parameter-file header, the
// program's outcome, the checks before a run, the result file and the
// common part, and real local runs of the test kernel, waiting and watched.
#include "tests/api/runctl/ZYRRunControlFixture.h"

namespace {

// The whole list is compared, so a line that is extra, missing or out of order fails. These eleven
// lines are the base that HeaderVariants builds on: ten fixed ones, then the mining class.
TEST_F(RunControl, HeaderOfTheSimplestSettings) {
    const std::vector<std::string> expected = {"Version   6.0",
                                               "TB-Version  6.1.0",
                                               "settings-name",
                                               "Settings A",
                                               "algorithm desc-quant-sample",
                                               "message-file " + res("res1.err"),
                                               "last-message-file " + res("res1.lst"),
                                               "trace-file " + res("res1.trc"),
                                               "trace-level 0",
                                               "status-file " + res("res1.sts"),
                                               "mining-class-type 34"};
    EXPECT_EQ(lines(header()), expected);
    // 0600 gives read and write to the owner and nothing to group or others.
    EXPECT_EQ(mode(par_), 0600);
}

// Each case changes one input of otherwise plain settings and compares what follows the ten fixed
// lines of the header.
TEST_F(RunControl, HeaderVariants) {
    struct Case {
        std::string options;
        int optimize;
        std::vector<std::string> stack;
        std::string settingsText;
        ZYR_MiningClass cls;
        std::vector<std::string> tail;
    };
    // -exec and -resultType are used up by the settings and do not reach the kernel: with
    // -stepwise beside them only -stepwise is written, and with -exec alone there is no options
    // line at all. A call stack is written as its size and then one line per entry, a settings
    // text adds a settings-file line before the class, and class 0 falls back to the settings' own
    // 34.
    const std::vector<Case> cases = {
        {"-exec myprog -stepwise -resultType ZYR_PRE_RESULT",
         0,
         {},
         "",
         34,
         {"mining-class-type 34", "options 0", "-stepwise"}},
        {"-exec myprog", 0, {}, "", 34, {"mining-class-type 34"}},
        {"", 1, {}, "", 34, {"mining-class-type 34", "working-directory "}},
        {"", 0, {"S1", "S2"}, "", 34, {"mining-class-type 34", "callstack 2", "S1", "S2"}},
        {"", 0, {}, "a\nb", 34, {"settings-file " + res("res1.set"), "mining-class-type 34"}},
        {"", 0, {}, "", 0, {"mining-class-type 34"}},
        {"", 0, {}, "", 12, {"mining-class-type 12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options + "|" + std::to_string(c.optimize) + "|" + c.settingsText);
        // New settings for each case, so that no option, text or class of the case before shows up
        // in this header.
        delete settings_;
        settings_ = new ZYRTestSettings(base_, 34, "Settings A");
        ASSERT_EQ(settings_->set("", c.options, "", 0, c.optimize, 0), 0);
        settings_->setSettingsText(c.settingsText);
        callStack_ = c.stack;
        const std::vector<std::string> all = lines(header(c.cls));
        // Stops the case here when the header is short, since begin() + 10 would otherwise run
        // past the end.
        ASSERT_GE(all.size(), 10u);
        const std::vector<std::string> tail(all.begin() + 10, all.end());
        EXPECT_EQ(tail, c.tail);
        if (!c.settingsText.empty()) {
            // The text "a\nb" has no final newline, yet the file ends with one: a line "1" is put
            // in front and each text line is closed.
            EXPECT_EQ(read(res("res1.set")), "1\na\nb\n");
            EXPECT_EQ(mode(res("res1.set")), 0600);
        }
        // The settings-text case expects res1.set although earlier cases have already made their
        // files, so the directory is removed and analyzed again to let the numbering start over.
        fs::remove_all(t_ + "/zyrres");
        ZYRResult::analyzeDir();
    }
}

// getKernelException() weighs three things: the exit code, the last-message file and whether the
// run was parallel. It returns its own result, puts the message in the holder and may also rewrite
// the exit code, so all three are checked.
TEST_F(RunControl, OutcomeOfTheLastMessageFile) {
    struct Case {
        const char* name;
        long processes;
        long exitCode;
        const char* file; // null: no file
        ZYR_MiningClass cls;
        long number;
        short severity;
        long exitAfter;
        short result;
    };
    // A last-message file is one line with the number and severity, followed by nine insert lines,
    // which are there even when empty.
    const std::string info = "2190 0 0\n\n\n\n\n\n\n\n\n\n";
    const std::string warning = "2190 1 0\n\n\n\n\n\n\n\n\n\n";
    const std::string error = "2190 -2 0\nx\n\n\n\n\n\n\n\n\n";
    // A message in the file can raise exit code 0: severity 1 makes it 1 and severity -2 makes it
    // 2, but class 37 ignores the same error. Serial code 1 with an empty file gives warning 1570,
    // while code 3 gives 1511 in place of the warning in the file. With three processes code 1
    // already means 1511 and becomes 2; one process is treated like none.
    const std::vector<Case> cases = {
        {"serial 0 information", 0, 0, info.c_str(), 34, 0, 0, 0, 0},
        {"serial 0 warning", 0, 0, warning.c_str(), 34, 2190, 1, 1, 0},
        {"serial 0 error", 0, 0, error.c_str(), 34, 2190, -2, 2, 0},
        {"serial 0 error statistics", 0, 0, error.c_str(), 37, 0, 0, 0, 0},
        {"serial 1 empty", 0, 1, "", 34, 1570, 1, 1, -2},
        {"serial 3 warning", 0, 3, warning.c_str(), 34, 1511, -2, 3, 0},
        {"parallel 1 none", 3, 1, "", 34, 1511, -2, 2, -2},
        {"parallel 2 error", 3, 2, error.c_str(), 34, 2190, -2, 2, 0},
        {"one task is serial", 1, 1, "", 34, 1570, 1, 1, -2},
        {"exit 0 no file", 0, 0, nullptr, 34, 0, 0, 0, 0},
        {"exit 1 no file", 0, 1, nullptr, 34, 1570, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete settings_;
        settings_ = new ZYRTestSettings(base_, c.cls, "Settings A");
        settings_->setActualProcesses(c.processes);
        settings_->setLastMsgFile(t_ + "/run.lst");
        fs::remove(t_ + "/run.lst");
        if (c.file != nullptr)
            writeLast(c.file);
        // Clears what an earlier case left behind, because the check for a null exception further
        // down would otherwise see it.
        ZYRException::clear(ZYRBase::pcvException);
        ZYRException* holder = nullptr;
        // A copy, because the call changes it; the table's value is still needed for the insert of
        // 1511.
        long exitCode = c.exitCode;
        EXPECT_EQ(settings_->getKernelException(exitCode, holder), c.result);
        EXPECT_EQ(number(holder), c.number);
        if (holder != nullptr) {
            EXPECT_EQ(holder->getSeverity(), c.severity);
        }
        EXPECT_EQ(exitCode, c.exitAfter);
        // 1511 names the code the program really ended with, not the rewritten one: in "parallel 1
        // none" the insert is 1 while exitCode is 2 by now.
        if (c.number == 1511) {
            EXPECT_EQ(insert(1, holder), "Settings A");
            EXPECT_EQ(insert(2, holder), std::to_string(c.exitCode));
        }
        if (c.number == 1570) {
            EXPECT_NE(insert(1, holder).find(".err"), std::string::npos);
        }
        // A missing file after exit code 0 is no failure, so not even the shared exception may be
        // set.
        if (c.file == nullptr && c.exitCode == 0) {
            EXPECT_EQ(ZYRBase::pcvException, nullptr);
        }
        ZYRException::clear(holder);
    }

    // A direct run with a result name: 53 is a warning and nothing is read.
    settings_->setLastMsgFile(t_ + "/run.lst");
    writeLast(error);
    ASSERT_EQ(settings_->setResultName("R", 0), 0);
    ZYRException* holder = nullptr;
    long exitCode = 53;
    EXPECT_EQ(settings_->getKernelException(exitCode, holder), 0);
    EXPECT_EQ(number(holder), 1559);
    EXPECT_EQ(exitCode, 53);
    // With an outermost sequence the run is no longer a direct one, and 53, which exitCode still
    // holds, loses its special meaning: the empty file now leads to 1511.
    settings_->setOutermostSequence("SEQ");
    writeLast("");
    EXPECT_EQ(settings_->getKernelException(exitCode, holder), -2);
    EXPECT_EQ(number(holder), 1511);

    // A missing file after a failure is reported, and the failure too.
    settings_->setOutermostSequence("");
    ASSERT_EQ(settings_->setResultName("", 0), 0);
    fs::remove(t_ + "/run.lst");
    exitCode = 3;
    // Code 1 without a file returned 0 in the table above; after code 3 the call itself fails, but
    // the holder must still carry 1511 for the caller.
    EXPECT_LT(settings_->getKernelException(exitCode, holder), 0);
    EXPECT_EQ(number(holder), 1511);
    ZYRException::clear(holder);
}

// Follows one result through a run: prepareResultFile() creates it or takes the existing one and
// links it to the settings, and reset() cuts that link.
TEST_F(RunControl, ResultFileAndResultTypes) {
    struct Case {
        std::string options;
        ZYR_ResultType type;
        std::string text;
    };
    // An unknown type name such as FOO is accepted: the type becomes the generic one and the text
    // keeps the name as given.
    const std::vector<Case> cases = {
        {"-resultType FOO", ZYR_GENERIC_KERNEL_RESULT, "FOO"},
        {"-resultType ZYR_DESC_STAT_QUANT_SAMPLE_RESULT", ZYR_DESC_STAT_QUANT_SAMPLE_RESULT,
         "ZYR_DESC_STAT_QUANT_SAMPLE_RESULT"},
        {"-resultType ZYR_PRE_RESULT", ZYR_PRE_RESULT, "ZYR_PRE_RESULT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        // From the second case on R is already in the base, so this also shows that an existing
        // result takes over the type of the new options.
        ASSERT_EQ(settings_->set("", c.options, "R", 1, 0, 0), 0);
        std::string file;
        ASSERT_EQ(settings_->prepareResultFile(file), 0);
        ZYRResult* result = nullptr;
        ASSERT_EQ(ZYRResult::getElement(base_, "R", result), 0);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->getResultType(), c.type);
        EXPECT_EQ(result->getResultTypeString(), c.text);
        EXPECT_EQ(result->getUsingSettings(), settings_);
        EXPECT_EQ(file, result->getFileName());
        EXPECT_EQ(settings_->getOutputResult(), result);
        settings_->reset(0, 1);
        EXPECT_EQ(result->getUsingSettings(), nullptr);
        // Asked after the run, the settings name the same file and leave
        // the result alone.
        std::string asked;
        ASSERT_EQ(settings_->getResultFile(asked), 0);
        EXPECT_EQ(asked, file);
        EXPECT_EQ(result->getUsingSettings(), nullptr);
        EXPECT_EQ(settings_->getOutputResult(), nullptr);
    }
    // Settings that create no result take the file name set on their result pointer, unchanged,
    // instead of making one.
    settings_->setCreatesResult(0);
    settings_->getResultPointer()->setFileName("/x/own.dat");
    std::string file;
    ASSERT_EQ(settings_->getResultFile(file), 0);
    EXPECT_EQ(file, "/x/own.dat");
}

TEST_F(RunControl, ChecksBeforeARun) {
    callStack_ = {"A"};
    ZYROutputInfoSet info;
    std::string call, copy;
    ASSERT_EQ(settings_->set("", "-exit 0", "", 0, 0, 0), 0);
    ASSERT_EQ(settings_->prepareRun(call, copy, info, 0, 0, callStack_, "", "", "", 0), 0);
    // prepareRun() has succeeded and nothing has reset it, so the settings count as in use. The
    // refusal names the settings and the caller from the stack, "A"; the reset below frees them
    // for the next checks.
    EXPECT_EQ(settings_->start(1, 0, 0), -2);
    EXPECT_EQ(number(), 1554);
    EXPECT_EQ(insert(1), "Settings A");
    EXPECT_EQ(insert(2), "A");
    settings_->reset(-1, 0);

    ZYRResult* existing = nullptr;
    ASSERT_EQ(ZYRResult::createObject("R", base_, existing, ""), 0);
    // The result's file must count as present, or there would be nothing to protect from
    // overwriting and 1565 would not be tested.
    existing->setFileMissing(0);
    ASSERT_EQ(settings_->set("", "-exit 0", "R", 0, 0, 0), 0);
    EXPECT_EQ(settings_->prepareRunChecks({}), -2);
    EXPECT_EQ(number(), 1565);
    auto* other = new ZYRTestSettings(base_, 34, "B");
    existing->setUsingSettings(other);
    // Replacing is allowed this time, so what stops the run is the link to other settings, whose
    // name is the third insert.
    ASSERT_EQ(settings_->set("", "-exit 0", "R", 1, 0, 0), 0);
    EXPECT_EQ(settings_->prepareRunChecks({}), -2);
    EXPECT_EQ(number(), 1571);
    EXPECT_EQ(insert(3), "B");
    existing->setUsingSettings(nullptr);

    // No parallel runs on platform 6.
    ZYR_KernelType type = 5;
    // The odd start values 5 and 7 make the zeros expected below prove that prepareMiningExec()
    // wrote them. The refused request for 4 must also leave the actual count at 3.
    long processes = 7;
    settings_->setActualProcesses(3);
    EXPECT_EQ(settings_->prepareMiningExec(4, type, processes), -2);
    EXPECT_EQ(number(), 1551);
    EXPECT_EQ(settings_->getActualNbProcesses(), 3);
    // Both 0 and -2 end in a serial run here, even with a stored count of 1.
    for (long requested : {0L, -2L}) {
        settings_->setStoredProcesses(1);
        EXPECT_EQ(settings_->prepareMiningExec(requested, type, processes), 0);
        EXPECT_EQ(type, 0);
        EXPECT_EQ(processes, 0);
        EXPECT_EQ(settings_->getActualNbProcesses(), 0);
    }

    std::string prefix, rest;
    // The prefix keeps its trailing space, so prefix and rest joined give the call back unchanged.
    ZYRSettings::decomposeKernelCall("kmr zyrassocp /p.par", prefix, rest);
    EXPECT_EQ(prefix, "kmr ");
    EXPECT_EQ(rest, "zyrassocp /p.par");
    ZYRSettings::decomposeKernelCall("zyrassoc /p.par", prefix, rest);
    EXPECT_EQ(prefix, "");
    EXPECT_EQ(rest, "zyrassoc /p.par");
}

TEST_F(RunControl, WaitingRuns) {
    ASSERT_EQ(settings_->set("", "-exit 0 -trace x", "", 0, 0, 0), 0);
    EXPECT_EQ(settings_->start(1, 0, 0), 0);
    // The test kernel writes this file from what it parsed, so these checks cover the header as a
    // kernel reads it, not just as it was written.
    const std::string echo = read(res("res1.par.echo"));
    EXPECT_NE(echo.find("settings-name Settings A\n"), std::string::npos);
    EXPECT_NE(echo.find("message-file " + res("res1.err")), std::string::npos);
    EXPECT_NE(echo.find("last-message-file " + res("res1.lst")), std::string::npos);
    EXPECT_NE(echo.find("status-file " + res("res1.sts")), std::string::npos);
    // The option "-trace x" is passed on as plain text and does not change the trace level.
    EXPECT_NE(echo.find("trace-level 0\n"), std::string::npos);
    EXPECT_NE(echo.find("options -exit 0 -trace x\n"), std::string::npos);
    EXPECT_TRUE(ZYRSettings::getRunningSettings().empty());

    // The kernel exits with 0 but leaves a message of severity 1, which start() returns as 1.
    // Either way of waiting must also have let go of the job on return.
    for (int wait : {1, 2}) {
        ASSERT_EQ(settings_->set("", "-msg 2190 -sev 1 -exit 0", "", 0, 0, 0), 0);
        EXPECT_EQ(settings_->start(wait, 0, 0), 1);
        EXPECT_EQ(number(), 2190);
        EXPECT_EQ(settings_->getRemoteJob(), nullptr);
    }

    // A failed run keeps the result R in the base, but marks its file as missing and unlinks it
    // from the settings.
    ASSERT_EQ(settings_->set("", "-exit 3", "R", 0, 0, 0), 0);
    EXPECT_EQ(settings_->start(1, 0, 0), -2);
    EXPECT_EQ(number(), 1511);
    ZYRResult* result = nullptr;
    ASSERT_EQ(ZYRResult::getElement(base_, "R", result), 0);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getFileMissing(), 1);
    EXPECT_EQ(result->getUsingSettings(), nullptr);

    ASSERT_EQ(settings_->set("", "-exec zyrt_other -exit 0", "", 0, 0, 0), 0);
    EXPECT_EQ(settings_->start(1, 0, 0), 0);
    // Cutting "lst" from the last-message file's name and adding "par.echo" gives the echo of this
    // run's parameter file. Its first line holds the program name, which proves that -exec chose
    // the program.
    const std::vector<std::string> other = lines(
        read(settings_->getLastMsgFileName().substr(0, settings_->getLastMsgFileName().size() - 3) +
             "par.echo"));
    ASSERT_FALSE(other.empty());
    EXPECT_NE(other[0].find("zyrt_other"), std::string::npos);

    // A program name with a path in it is refused before anything starts, and the failed start
    // must not leave an outermost sequence behind.
    ASSERT_EQ(settings_->set("", "-exec ../x", "", 0, 0, 0), 0);
    EXPECT_LT(settings_->start(1, 0, 0), 0);
    EXPECT_EQ(number(), 231);
    EXPECT_EQ(settings_->getOutermostSequence(), "");
}

// Covers the life of a job that is not waited for: no job, running, ended, stopped, ended
// unnoticed, and never started.
TEST_F(RunControl, WatchedRuns) {
    ZYR_JobState state = ZYR_JobUndefined;
    long exitCode = 0;
    ZYRException* holder = nullptr;
    EXPECT_EQ(settings_->getState(state, exitCode, holder), -2);
    EXPECT_EQ(number(), 1507);
    EXPECT_EQ(settings_->stop(), 1);
    EXPECT_EQ(number(), 1507);

    const std::string release = t_ + "/release";
    // The kernel stays alive until the file exists, for at most 120 seconds, so the checks on a
    // running job do not depend on timing.
    ASSERT_EQ(settings_->set("", "-hold " + release + " -exit 0", "", 0, 0, 0), 0);
    ASSERT_EQ(settings_->start(0, 1, 0), 0);
    ASSERT_FALSE(ZYRSettings::getRunningSettings().empty());
    EXPECT_EQ(ZYRSettings::getRunningSettings().back(), settings_);
    long d = 0, h = 0, m = 0, s = 0;
    EXPECT_EQ(settings_->elapsedTimeSinceStart(d, h, m, s), 1);
    EXPECT_EQ(settings_->getState(state, exitCode, holder), 0);
    EXPECT_EQ(state, ZYR_JobRunning);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(settings_->start(0, 0, 0), -2);
    EXPECT_EQ(number(), 1510);

    // The kernel reports its status before it waits.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(settings_->getStatusFileName()) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::vector<std::string> stack;
    ZYR_MiningClass cls = 0;
    std::string phase, quality, info;
    long iteration = 0;
    double progress = 0, value = 0;
    std::string statusText;
    // The file may exist before it is fully written. Without stack entries it has 17 lines: the
    // stack size, seven values and nine inserts. The loop gives up after 3000 times 20 ms, one
    // minute.
    for (int i = 0; i < 3000 && lines(read(settings_->getStatusFileName())).size() < 17; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // These values are the ones the test kernel passes to writeStatus(): iteration 1, progress
    // 0.5, quality number 0, hence the empty text, and an info message with the insert "status".
    EXPECT_EQ(
        settings_->getStatusInfo(stack, cls, phase, iteration, progress, quality, value, info), 0);
    EXPECT_EQ(cls, 34);
    EXPECT_FALSE(phase.empty());
    EXPECT_EQ(quality, "");
    EXPECT_EQ(iteration, 1);
    EXPECT_DOUBLE_EQ(progress, 0.5);
    EXPECT_NE(info.find("status"), std::string::npos);

    std::ofstream(release).close();
    EXPECT_EQ(watch(state, exitCode, holder), 0);
    EXPECT_EQ(state, ZYR_JobExited);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(settings_->getRemoteJob(), nullptr);
    EXPECT_TRUE(ZYRSettings::getRunningSettings().empty());
    EXPECT_EQ(settings_->elapsedTimeSinceStart(d, h, m, s), 0);
    ZYRException::clear(holder);

    // Stopping a run ends its process.
    fs::remove(release);
    // The options still hold the kernel and the release file is gone, so the run is sure to be
    // alive when stop() is called.
    ASSERT_EQ(settings_->start(0, 0, 0), 0);
    EXPECT_EQ(settings_->stop(), 0);
    EXPECT_EQ(settings_->getRemoteJob(), nullptr);
    EXPECT_TRUE(ZYRSettings::getRunningSettings().empty());

    // A run that ended unwatched is finished by the next start.
    ASSERT_EQ(settings_->set("", "-exit 0", "", 0, 0, 0), 0);
    ASSERT_EQ(settings_->start(0, 0, 0), 0);
    ASSERT_NE(settings_->getRemoteJob(), nullptr);
    for (int i = 0; i < 3000; ++i) {
        // Asked of the job itself, so the settings are not told.
        ZYR_JobState jobState = ZYR_JobUndefined;
        int code = 0;
        char* text = nullptr;
        if (settings_->getRemoteJob()->getState(jobState, code, &text) != 0 ||
            jobState != ZYR_JobRunning)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Had the old job still been running, this would fail with 1510 as above. Since it has ended,
    // start() clears it away first and then does its own run.
    ASSERT_EQ(settings_->start(1, 0, 0), 0);
    EXPECT_EQ(settings_->getRemoteJob(), nullptr);
    EXPECT_TRUE(ZYRSettings::getRunningSettings().empty());

    // A program that cannot start.
    ASSERT_EQ(settings_->set("", "-exec zyrt_missing", "", 0, 0, 0), 0);
    EXPECT_EQ(settings_->start(0, 0, 0), -2);
    EXPECT_EQ(number(), 1567);
    EXPECT_EQ(insert(1), "zyrt_missing");
    EXPECT_EQ(settings_->getRemoteJob(), nullptr);
    EXPECT_TRUE(ZYRSettings::getRunningSettings().empty());
}

TEST_F(RunControl, StatusFileWithoutPhaseOrInfo) {
    settings_->setStatusFile(t_ + "/run.sts");
    // Numbers 0 give empty texts; the info's nine insert lines are there
    // all the same.
    std::ofstream(t_ + "/run.sts") << "2\nSEQ\nSettings A\n34\n0\n7\n0.25\n0\n-1\n0\n"
                                   << std::string(9, '\n');
    std::vector<std::string> stack;
    ZYR_MiningClass cls = 0;
    // Filled with "x" so that an empty text afterwards shows that the call cleared it.
    std::string phase = "x", quality = "x", info = "x";
    long iteration = 0;
    double progress = 0, value = 0;
    EXPECT_EQ(
        settings_->getStatusInfo(stack, cls, phase, iteration, progress, quality, value, info), 0);
    // The leading 2 says how many stack lines follow. After them come class 34, phase number 0,
    // iteration 7, progress 0.25, quality number 0, value -1 and info number 0.
    EXPECT_EQ(stack, (std::vector<std::string>{"SEQ", "Settings A"}));
    EXPECT_EQ(cls, 34);
    EXPECT_EQ(phase, "");
    EXPECT_EQ(iteration, 7);
    EXPECT_DOUBLE_EQ(progress, 0.25);
    EXPECT_EQ(quality, "");
    EXPECT_DOUBLE_EQ(value, -1);
    EXPECT_EQ(info, "");

    fs::remove(t_ + "/run.sts");
    EXPECT_EQ(
        settings_->getStatusInfo(stack, cls, phase, iteration, progress, quality, value, info), -2);
    EXPECT_EQ(number(), 1562);
}

TEST_F(RunControl, StopOfAJobFromAReadOnlyBase) {
    // The base is open here already: a second copy of it is read-only.
    ZYRMiningBase* readOnly = nullptr;
    ASSERT_GE(ZYRMiningBase::load("B", readOnly), 0) << number();
    ASSERT_NE(readOnly, nullptr);
    // The test means something only if this copy really is read-only, so that is checked first.
    ASSERT_EQ(readOnly->queryPermission(), 0);
    auto* other = new ZYRTestSettings(readOnly, 34, "Reader");
    int rc = -1;
    auto* job = new ZYRRemoteJob(rc, "", "zyrt_runkernel", "p.par", "", "", 1, 0);
    ASSERT_EQ(rc, 0);
    // A job read from a mining base is not this process's own.
    job->setReleaseAtReset(0);
    other->setRemoteJob(job);
    ZYRException::clear(ZYRBase::pcvException);
    // Stopping a job that is not this process's own gives a warning, 1, and not an error; the
    // settings drop the job all the same.
    EXPECT_EQ(other->stop(), 1);
    EXPECT_EQ(number(), 1569);
    EXPECT_EQ(insert(1), "Reader");
    EXPECT_EQ(other->getRemoteJob(), nullptr);
    // A second reset right after changes nothing.
    EXPECT_EQ(other->reset(0, 1), 0);
    EXPECT_EQ(other->getRemoteJob(), nullptr);
    delete readOnly;
}

TEST_F(RunControl, CommonPartRoundTrip) {
    ASSERT_EQ(settings_->set("comment", "-a\n-b", "R", 1, 1, 4), 0);
    EXPECT_EQ(settings_->getNbProcessesToStart(), 4);
    settings_->setResultComment("  the result  ");
    std::ostringstream first;
    ASSERT_EQ(settings_->saveCommon(first), 0);

    // Built without base or name, so both can only come from loadCommon().
    ZYRTestSettings copy(nullptr, 34, "");
    ZYRData* input = nullptr;
    ZYRData* output = nullptr;
    std::istringstream in(first.str());
    EXPECT_EQ(copy.loadCommon(in, base_, input, output), 0);
    EXPECT_EQ(copy.getName(), "Settings A");
    EXPECT_EQ(copy.getOptions().getText(), "-a\n-b");
    EXPECT_EQ(copy.getResultName(), "R");
    EXPECT_EQ(copy.getReplaceResult(), 1);
    // Platform 6 runs no parallel programs.
    EXPECT_EQ(copy.getNbProcessesToStart(), 0);
    std::ostringstream second;
    ASSERT_EQ(copy.saveCommon(second), 0);
    std::string expected = first.str();
    // The process count is the one thing allowed to differ: 4 is saved, but loading turns it into
    // 0. All else must match character for character.
    const auto at = expected.find("1 4 0\n");
    ASSERT_NE(at, std::string::npos);
    expected.replace(at, 6, "1 0 0\n");
    EXPECT_EQ(second.str(), expected);

    // Without the "+" line the next line is the replace flag.
    std::string plain = first.str();
    const auto plus = plain.find("R\n+\n");
    ASSERT_NE(plus, std::string::npos);
    // plus + 4 is the start of the line after "+". Two newlines further on begins the replace
    // flag, so the erase takes out the "+" line and the two lines that belong to it.
    const auto flag = plain.find('\n', plain.find('\n', plus + 4) + 1) + 1;
    plain.erase(plus + 2, flag - plus - 2);
    ZYRTestSettings bare(nullptr, 34, "");
    std::istringstream plainIn(plain);
    EXPECT_EQ(bare.loadCommon(plainIn, base_, input, output), 0);
    EXPECT_EQ(bare.getReplaceResult(), 1);
    EXPECT_EQ(bare.getResultName(), "R");

    // The result name is saved as a line of its own, so one with a newline would break the format;
    // it is refused and the old name stays.
    EXPECT_EQ(settings_->setResultName("a\nb", 0), -1);
    EXPECT_EQ(number(), 1017);
    EXPECT_EQ(settings_->getResultName(), "R");
    EXPECT_EQ(settings_->setSelection({}), -2);
    EXPECT_EQ(number(), 1564);
    settings_->setStoredProcesses(0);
    ASSERT_EQ(settings_->set("", "", "", 0, 0, 1), 0);
    // A request for one process is stored as 0, a serial run.
    EXPECT_EQ(settings_->getNbProcessesToStart(), 0);
}

TEST_F(RunControl, DebugOutputNeverShowsThePassword) {
    const std::string password = "Pw-never-shown-7";
    ZYRBase::setPassword(password);
    ZYRBase::cvDebugMode = 1;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_EQ(settings_->set("", "-msg 2190 -sev 1 -exit 0", "", 0, 0, 0), 0);
    const short waited = settings_->start(1, 0, 0);
    ASSERT_EQ(settings_->set("", "-exit 0", "", 0, 0, 0), 0);
    const short started = settings_->start(0, 0, 0);
    ZYR_JobState state = ZYR_JobUndefined;
    long exitCode = 0;
    ZYRException* holder = nullptr;
    const short watched = watch(state, exitCode, holder);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    // The debug mode and the password are static, so they are put back before the checks. The
    // return codes wait in local variables until then.
    ZYRBase::cvDebugMode = -1;
    ZYRBase::setPassword("");
    ZYRException::clear(holder);
    EXPECT_EQ(waited, 1);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(watched, 0);
    // Proves that debug output was really on; without it, not finding the password would say
    // nothing.
    EXPECT_NE(out.find("API: zyrcset startRun before ZYRRemoteSystemCallWithNodes"),
              std::string::npos);
    EXPECT_EQ(out.find(password), std::string::npos);
    EXPECT_EQ(err.find(password), std::string::npos);
}

} // namespace
