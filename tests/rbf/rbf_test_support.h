// Test support of the RBF model's unit tests: a scratch run over a small flat
// file of chosen records, read through the kernel's value-prediction reader
// and the real cursor, with the run's message file at hand.
#ifndef ZYR_TESTS_RBF_RBF_TEST_SUPPORT_H
#define ZYR_TESTS_RBF_RBF_TEST_SUPPORT_H

#include "kernel/input/ZYRDataInput.h"
#include "kernel/params/ZYRValuePredictionParameters.h"
#include "mining/rbf/ZYRRRBFModel.h"
#include "tests/results/results_support.h"

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace zyrtest {

struct RbfSetup {
    std::string data;   // records, one a line
    long reclen = 0;    // record length with the line end
    std::string fields; // the "datafields" block
    std::vector<std::string> active;
    std::vector<std::string> supplementary;
    std::vector<std::string> output;
    std::string predicted;
    std::string useMode = "training";
    std::string options;
    std::string inputResult; // the stored result of a test or application run
    long in = 2;
    long out = 1;
};

class RbfRun {
public:
    ~RbfRun() {
        pRBFModel = nullptr;
        if (model != nullptr && model->pivInputChain != nullptr) {
            model->pivInputChain->close();
        }
        model.reset();
    }

    // Reads the parameters and runs initialize and openDataCursor; the
    // worst code of the steps that ran.
    short start(const RbfSetup& s) {
        writeFile(dir.file("data.dat"), s.data);
        std::ostringstream p;
        p << "Version   6.0\nTB-Version  6.1.0\nsettings-name\nunit\n"
          << "algorithm value-prediction\nmessage-file " << dir.file("run.err") << "\n"
          << "last-message-file " << dir.file("run.lst") << "\ntrace-file " << dir.file("run.trc")
          << "\ntrace-level 0\nstatus-file " << dir.file("run.sts") << "\nmining-class-type 13\n";
        if (!s.options.empty()) {
            p << "options 0\n" << s.options << "\n";
        }
        p << "value-mappings 0\ndiscretizations 0\nname-mappings 0\ndata-source\nD\n"
          << "datatype UVXFILE\ndatafiles 1\n"
          << dir.file("data.dat") << "\nrecllen " << s.reclen << "\n"
          << s.fields << "\ncomputed-fields 0\nrecord-filter-disjunctions 0\n"
          << "use-mode " << s.useMode << "\n";
        list(p, "active-fields", s.active);
        list(p, "supplementary-fields", s.supplementary);
        list(p, "output-fields", s.output);
        p << "max-number-of-passes 0\nresult-file " << dir.file("run.res") << "\n";
        if (!s.inputResult.empty()) {
            p << "input-result-file " << s.inputResult << "\n";
        }
        if (s.useMode != "application") {
            p << "predicted-field " << s.predicted << "\n";
        }
        p << "in-fraction " << s.in << "\nout-fraction " << s.out << "\n"
          << "produce-gain-chart 0\ncompute-quantiles 0\nquantiles 0\n"
          << "max-number-of-centers 0\nmin-number-of-passes 0\nmin-region-size 0\n"
          << "accuracy 0\npredicted-values 0\n";
        writeFile(dir.file("run.par"), p.str());
        std::string parName = dir.file("run.par");
        char* argv[] = {const_cast<char*>("unit"), parName.data(), nullptr};
        model = std::make_unique<ZYRRRBFModel>();
        pRBFModel = model.get();
        if (ZYRValuePredictionParameters::readParameterFile(2, argv, "") < 0) {
            return -2;
        }
        short rc = model->initialize();
        if (rc < 0) {
            return rc;
        }
        return model->openDataCursor();
    }

    // Numbers of the messages of the run, in order; the line of the last
    // one with a given number.
    std::vector<long> numbers() const {
        std::vector<long> out;
        std::istringstream in(readFile(dir.file("run.err")));
        std::string line;
        while (std::getline(in, line)) {
            char* end = nullptr;
            const long n = std::strtol(line.c_str(), &end, 10);
            if (end != line.c_str() && end[0] == ' ' && end[1] == '(') {
                out.push_back(n);
            }
        }
        return out;
    }
    std::string lineOf(long number) const {
        std::istringstream in(readFile(dir.file("run.err")));
        std::string line;
        std::string found;
        const std::string prefix = std::to_string(number) + " ";
        while (std::getline(in, line)) {
            if (line.compare(0, prefix.size(), prefix) == 0) {
                found = line;
            }
        }
        return found;
    }
    bool has(long number) const {
        for (long n : numbers()) {
            if (n == number) {
                return true;
            }
        }
        return false;
    }

    ScratchDir dir;
    std::unique_ptr<ZYRRRBFModel> model;

private:
    static void list(std::ostream& p, const char* key, const std::vector<std::string>& names) {
        p << key << " " << names.size() << "\n";
        for (const std::string& n : names) {
            p << n << "\n";
        }
    }
};

} // namespace zyrtest

#endif
