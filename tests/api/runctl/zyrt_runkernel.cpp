// zyrt_runkernel, zyrt_runkernelp: the kernel that the run-control tests
// start. It reads its parameter file as every kernel does, writes what it
// read into "<parameter file>.echo", counts its records when the file has a
// data-source part, reports a status and the message its options ask for,
// and exits with the code they name.
//
// Options: -msg N (message number), -sev S (its severity), -exit E (exit
// code), -task T (only task T reports the message), -emptyfail (a task
// without records fails), -sleep S (seconds before the end), -hold F
// (ends only once the file F exists, so a test decides when), -outparams F
// (task 0 copies F as the run's output-parameter file, the parameter file's
// name with "out" for "par", as the output cursor of a program leaves it).
#include "kernel/base/ZYRMsg.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/params/ZYRMiningParameters.h"

#ifdef ZYR_MPI
#include <mpi.h>
#endif

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {
using P = ZYRMiningParameters;

std::string text(const char* value) {
    return value != nullptr ? value : "";
}

struct Options {
    long msg = 0;
    short sev = 0;
    int exitCode = 0;
    int task = -1;
    bool emptyFail = false;
    long sleepSeconds = 0;
    std::string hold;
    std::string outParams;
};

Options parse(const std::string& line) {
    Options o;
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        std::string value;
        if (word == "-emptyfail") {
            o.emptyFail = true;
            continue;
        }
        words >> value;
        if (word == "-hold") {
            o.hold = value;
            continue;
        }
        if (word == "-outparams") {
            o.outParams = value;
            continue;
        }
        const long number = std::atol(value.c_str());
        if (word == "-msg")
            o.msg = number;
        else if (word == "-sev")
            o.sev = static_cast<short>(number);
        else if (word == "-exit")
            o.exitCode = static_cast<int>(number);
        else if (word == "-task")
            o.task = static_cast<int>(number);
        else if (word == "-sleep")
            o.sleepSeconds = number;
    }
    return o;
}

int run(const char* program, const char* parameterFile, int task) {
    std::ifstream in(parameterFile);
    if (P::readParameterFile(in, "zyrt-run", 0) < 0)
        return 2;
    const Options options = parse(text(P::pcvOptions));

    long records = -1;
    if (ZYRDataSourceInput* input = P::getDataCursor()) {
        records = 0;
        if (input->open() == 0) {
            while (input->getNextRecord() == 1)
                ++records;
            input->close();
        }
    }

    std::ofstream echo(std::string(parameterFile) + ".echo" +
                       (task > 0 ? "." + std::to_string(task) : std::string()));
    echo << "program " << program << ' ' << parameterFile << '\n'
         << "settings-name " << text(P::pcvSettingsName) << '\n'
         << "message-file " << text(P::pcvMessageFileName) << '\n'
         << "last-message-file " << text(P::pcvLastMessageFileName) << '\n'
         << "trace-file " << text(P::pcvTraceFileName) << '\n'
         << "status-file " << text(P::pcvStatusFileName) << '\n'
         << "trace-level " << P::pcvTraceLevel << '\n'
         << "mining-class-type " << P::cvMclType << '\n'
         << "options " << text(P::pcvOptions) << '\n'
         << "records " << records << '\n';
    echo.close();

    // Phase 2190 with an info message and its inserts.
    P::writeStatus(2190, 1, 0.5, 0, -1.0, 2190, "status", "2");

    if (options.emptyFail && records == 0) {
        ZYRMsg::exception(-2, 0, 2190, "no records", std::to_string(task).c_str());
        return 2;
    }
    if (options.msg > 0 && (options.task < 0 || options.task == task))
        ZYRMsg::exception(options.sev, 0, options.msg, "zyrt", std::to_string(task).c_str());
    if (!options.outParams.empty() && task == 0) {
        std::string target = parameterFile;
        target.replace(target.size() - 3, 3, "out");
        std::ofstream(target) << std::ifstream(options.outParams).rdbuf();
    }
    if (options.sleepSeconds > 0)
        std::this_thread::sleep_for(std::chrono::seconds(options.sleepSeconds));
    if (!options.hold.empty()) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!std::ifstream(options.hold).good() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return options.task < 0 || options.task == task ? options.exitCode : 0;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
#ifdef ZYR_MPI
    MPI_Init(&argc, &argv);
    int task = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &task);
    const int rc = run(argv[0], argv[1], task);
    MPI_Finalize();
    return rc;
#else
    return run(argv[0], argv[1], 0);
#endif
}
