// Benchmarks of the regression method: the fitting pass (the indicator
// pass, the model fed with every record, the term selection) and whole
// training runs with output records, on flat files of 10^4, 10^5 and 10^6
// records of 10 numeric fields and 2 categorical fields of 10 members, at
// degree 1 and 3, for the full model and the stepwise selection. The files
// are written once from a fixed seed into zyrstats_bench_data/ below the
// working directory, where tests/stats/peer/time-regression.R finds them.
#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/input/ZYRDataCursorAux.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "stats/engine/ZYRCAVarList.h"
#include "stats/engine/ZYRSPAlgorithmn.h"
#include "stats/engine/ZYRSPRegression.h"
#include "stats/engine/ZYRStLinearRegression.h"
#include "stats/engine/ZYRStatNumberOfVariables.h"
#include "stats/engine/ZYRStatsProgram.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace {

// The record layout, the field descriptions and the name counts all derive from this number.
const long Numeric = 10;
const char* const Directory = "zyrstats_bench_data";

// y, x1 .. x10 in 12 characters each, then c1 and c2 in 4 each.
std::string dataFile(long records) {
    // Creates the file once and reuses it afterwards; a change to the layout or the random draws
    // takes effect only when the existing file is removed.
    std::filesystem::create_directories(Directory);
    std::string path = std::string(Directory) + "/regression_" + std::to_string(records) + ".dat";
    if (std::filesystem::exists(path)) {
        return path;
    }
    // One generator feeds every draw, so the data depend on the order of the draws: ten fields,
    // the two members, then the noise of y.
    std::mt19937_64 random(57 + static_cast<unsigned long>(records));
    std::normal_distribution<double> normal;
    std::uniform_int_distribution<int> member(0, 9);
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp);
        char field[32];
        for (long r = 0; r < records; ++r) {
            double x[Numeric];
            double y = 5.0;
            for (long j = 0; j < Numeric; ++j) {
                x[j] = 2.0 + normal(random);
                // The coefficients by j are 0, 0.5, 1, 0, 2, 2.5, 0, 3.5, 4 and 0. X1, X4, X7 and
                // X10 therefore have no influence on Y, which gives a stepwise selection terms to
                // leave out.
                y += (j % 3 == 0 ? 0.0 : 0.5 * static_cast<double>(j)) * x[j];
            }
            int c1 = member(random);
            int c2 = member(random);
            // C1 moves Y by 0.3 per member, from 0 for 'a' to 2.7 for 'j'; C2 does not enter Y at
            // all.
            y += 0.3 * c1 + normal(random);
            std::snprintf(field, sizeof field, "%12.6f", y);
            out << field;
            for (double v : x) {
                std::snprintf(field, sizeof field, "%12.6f", v);
                out << field;
            }
            // Three blanks and one letter make up the 4 characters of each categorical field.
            out << "   " << static_cast<char>('a' + c1) << "   " << static_cast<char>('a' + c2)
                << '\n';
        }
    }
    // The final name appears only once the file is complete, because its mere existence makes
    // later runs skip the writing.
    std::filesystem::rename(tmp, path);
    return path;
}

// Describes the record layout of dataFile() in the text form that the input reader parses. The
// text begins after the data-source keyword: fittingPass parses it as it stands, while trainingRun
// writes the keyword in front of it.
std::string dataSource(const std::string& path) {
    // With 10 numeric fields the record length is 12 * 11 + 8 = 140 and the field count 13: Y, ten
    // X and two C.
    std::string part = "Bench\ndatatype UVXFILE\ndatafiles 1\n" + path + "\nrecllen " +
                       std::to_string(12 * (Numeric + 1) + 8) + "\ndatafields " +
                       std::to_string(Numeric + 3) + "\nY\nnum single 1 1 12\n";
    for (long j = 0; j < Numeric; ++j) {
        // Columns count from 1 and include both ends, so X1 lies in 13 to 24 and X10 in 121 to
        // 132.
        part += "X" + std::to_string(j + 1) + "\nnum single 1 " + std::to_string(12 * (j + 1) + 1) +
                " " + std::to_string(12 * (j + 2)) + "\n";
    }
    // The numeric part ends at column 132, so the letters stand in columns 136 and 140; the blanks
    // before them belong to no field.
    long at = 12 * (Numeric + 1);
    part += "C1\ncat single 1 " + std::to_string(at + 4) + " " + std::to_string(at + 4) + "\n";
    part += "C2\ncat single 1 " + std::to_string(at + 8) + " " + std::to_string(at + 8) + "\n";
    return part + "computed-fields 0\nrecord-filter-disjunctions 0\n";
}

// The names must be spelled as in dataSource(); both benchmarks use this list to say which fields
// enter the model.
std::vector<std::string> fieldNames() {
    std::vector<std::string> names = {"Y"};
    for (long j = 0; j < Numeric; ++j) {
        names.push_back("X" + std::to_string(j + 1));
    }
    names.push_back("C1");
    names.push_back("C2");
    return names;
}

// Arguments: records, degree, model type (4 full, 3 stepwise).
void fittingPass(benchmark::State& state) {
    long records = state.range(0);
    int degree = static_cast<int>(state.range(1));
    int type = static_cast<int>(state.range(2));
    std::string path = dataFile(records);
    ZYRMsg::init(nullptr, "/dev/null", "/dev/null", 0, nullptr);
    std::istringstream in(dataSource(path));
    // This is static state shared by all parsing in the process, so it is set to 0 before each new
    // description is read.
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    ZYRDataSourceInput* raw = nullptr;
    if (ZYRDataCursorAux::createDataSourceInput(in, raw, ZYR_CT_MAIN) < 0) {
        state.SkipWithError("no input");
        return;
    }
    // Takes ownership of the input, which is then released on every way out of the function.
    std::unique_ptr<ZYRDataSourceInput> input(raw);
    input->allValuesAreValid(0);
    for (auto _ : state) {
        // The names, the model and the counts are built anew in each iteration, so no fit starts
        // from the results of the one before; their construction is part of the measured time.
        ZYRArray<char*> names(nullptr, Numeric + 3);
        for (const std::string& name : fieldNames()) {
            names.addAsLast(zyrNewStr(name.c_str()));
        }
        ZYRSPRegression model;
        ZYRCAVarList categorical;
        ZYRStatNumberOfVariables counts;
        long used = 0;
        short rc = ZYRSPAlgorithmn::calculateRegression(input.get(), &names, type, 1, degree, 0.05,
                                                        0.05, model, categorical, counts, used);
        // The strings from zyrNewStr are released here by hand, and before rc is tested, so that a
        // failed fit releases them as well.
        for (long i = 0; i < names.numberOfElements(); ++i) {
            delete[] names[i];
        }
        if (rc != 0) {
            state.SkipWithError("the fit failed");
            // SkipWithError does not leave the loop by itself, so the break is needed.
            break;
        }
        benchmark::DoNotOptimize(model.getCoefficient(1));
    }
    state.SetItemsProcessed(state.iterations() * records);
}

// Arguments: records, option (0 full model, 1 "-stepwise 0.05", 2
// "-polystep 0.05", 3 "-poly 3").
void trainingRun(benchmark::State& state) {
    long records = state.range(0);
    // The second benchmark argument is the index into this table, so its order must agree with the
    // argument list at the registration below.
    const char* const options[] = {nullptr, "-stepwise 0.05", "-polystep 0.05", "-poly 3"};
    const char* option = options[state.range(1)];
    std::string path = dataFile(records);
    // The record count and the option index keep the files of the cases apart, for example
    // lr_10000_2 for the third option at 10000 records.
    std::string base = std::string(Directory) + "/lr_" + std::to_string(records) + "_" +
                       std::to_string(state.range(1));
    std::string par = base + ".par";
    {
        std::ofstream out(par);
        out << "Version   6.0\nsettings-name\nBench\nalgorithm statistics-algo\n"
            << "message-file " << base << ".err\nlast-message-file " << base << ".lst\ntrace-file "
            << base << ".trc\ntrace-level 0\nstatus-file " << base
            << ".sts\nmining-class-type 44\n";
        // The full model has a null option and gets no options lines at all.
        if (option != nullptr) {
            out << "options 0\n" << option << "\n";
        }
        out << "value-mappings 0\ndiscretizations 0\nname-mappings 0\ndata-source\n"
            << dataSource(path) << "output\nScores\ndatatype UVXFILE\noutput-parameter-file "
            << base << ".out.par\n"
            << base << ".out.dat\nLinearRegression\ntraining\n0\n"
            << Numeric + 3 << "\n";
        for (const std::string& name : fieldNames()) {
            out << name << "\n";
        }
        out << "0 0.95 1\n" << base << ".cf\nFIT\nRES\nSTD\nLM\nUM\nLI\nUI\n0\n";
    }
    std::string program = "zyrstats";
    std::string method = "5";
    char* argv[] = {program.data(), par.data(), method.data(), nullptr};
    for (auto _ : state) {
        // One process runs one job: start each from the initial settings.
        ZYRStLinearRegression::reset();
        if (ZYRStatsProgram::main(3, argv) != 0) {
            state.SkipWithError("the run failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * records);
}

} // namespace

// The product of the lists gives 3 * 2 * 2 = 12 cases.
BENCHMARK(fittingPass)
    ->ArgsProduct({{10000, 100000, 1000000}, {1, 3}, {4, 3}})
    ->Unit(benchmark::kMillisecond);
// Three sizes with four options each, again 12 cases; the values 0 to 3 index the option table in
// trainingRun.
BENCHMARK(trainingRun)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);
