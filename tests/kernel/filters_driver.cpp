// zyrk_filters: the driver of the input-filter tests.
//
// Usage: zyrk_filters [options] PARAMETER-FILE
// It reads the common part and the data-source part of a "data-definition"
// parameter file, stacks the filters named by the options on the input, in
// the order given, and runs the passes. Each pass is listed as a line
// "pass N size S" (S the input size the top filter reports), one line per
// delivered record (the fields separated by tabs, numbers as "%.15g",
// missing values as "?", and with a sampling filter in the chain "#" and
// the mark recordIsInSample of the topmost one), and "end state X".
//
// Options:
//   --sample RULE   a sampling filter; RULE is one of all, first:N, last:N,
//                   firstlast:M:N, range:A:B, alternate:I:O, nth:N,
//                   percent:P, randnth:N, randsize:N
//   --complement, --deliver-all, --seed S: for the latest --sample
//   --lookaside     a look-aside buffer over every field of the input
//   --sort F[:desc] a sorting filter keyed by field F
//   --sort2 F[:desc], --values F,F..: second key and sort-value fields of
//                   the latest --sort
//   --quantiles Q,Q..: after the last pass, the quantiles of the value
//                   fields of every sorting filter (before close)
//   --passes N      passes to run (default 1)
//   --stop N        end the first pass after N records
//   --out FILE      the listing (tasks other than 0 of an MPI run write
//                   FILE.I<task>); default standard output
// The exit code is 0, 1 for a warning, 2 for an error.
#include "tests/kernel/filters_driver.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRUFile.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/filters/ZYRInSampleFilter.h"
#include "kernel/filters/ZYRInSortFilter.h"
#include "kernel/filters/ZYRLookasideBuffer.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/params/ZYRMiningParameters.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Step {
    std::string kind; // sample, lookaside, sort
    std::string rule;
    bool complement = false;
    bool deliverAll = false;
    bool seeded = false;
    long seed = 0;
    std::string key2;
    std::string values;
};

struct Options {
    std::vector<Step> steps;
    std::string parameterFile;
    std::string out;
    std::string quantiles;
    long passes = 1;
    long stop = -1;
};

std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) {
        parts.push_back(part);
    }
    return parts;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool more = i + 1 < argc;
        auto latest = [&](const char* kind) -> Step* {
            for (auto it = o.steps.rbegin(); it != o.steps.rend(); ++it) {
                if (it->kind == kind) {
                    return &*it;
                }
            }
            return nullptr;
        };
        if ((a == "--sample" || a == "--sort") && more) {
            Step s;
            s.kind = a.substr(2);
            s.rule = argv[++i];
            o.steps.push_back(s);
        } else if (a == "--lookaside") {
            Step s;
            s.kind = "lookaside";
            o.steps.push_back(s);
        } else if (a == "--complement" && latest("sample")) {
            latest("sample")->complement = true;
        } else if (a == "--deliver-all" && latest("sample")) {
            latest("sample")->deliverAll = true;
        } else if (a == "--seed" && more && latest("sample")) {
            latest("sample")->seeded = true;
            latest("sample")->seed = std::atol(argv[++i]);
        } else if (a == "--sort2" && more && latest("sort")) {
            latest("sort")->key2 = argv[++i];
        } else if (a == "--values" && more && latest("sort")) {
            latest("sort")->values = argv[++i];
        } else if (a == "--quantiles" && more) {
            o.quantiles = argv[++i];
        } else if (a == "--passes" && more) {
            o.passes = std::atol(argv[++i]);
        } else if (a == "--stop" && more) {
            o.stop = std::atol(argv[++i]);
        } else if (a == "--out" && more) {
            o.out = argv[++i];
        } else if (!a.empty() && a[0] != '-' && o.parameterFile.empty()) {
            o.parameterFile = a;
        } else {
            return false;
        }
    }
    return !o.parameterFile.empty();
}

short worse(short a, short b) {
    if (a < 0 || b < 0) {
        return a < b ? a : b;
    }
    return a > b ? a : b;
}

std::string number(double v) {
    std::ostringstream os;
    os.imbue(std::locale::classic());
    os.precision(15);
    os << v;
    return os.str();
}

// Applies a sampling rule; the setter's result.
short setRule(ZYRInSampleFilter& f, const std::string& rule, std::string& error) {
    std::vector<std::string> p = split(rule, ':');
    auto arg = [&](std::size_t i) { return i < p.size() ? std::atol(p[i].c_str()) : 0L; };
    const std::string& r = p.empty() ? rule : p[0];
    if (r == "all") {
        return 0;
    }
    if (r == "first") {
        return f.setSampleFirstN(arg(1));
    }
    if (r == "last") {
        return f.setSampleLastN(arg(1));
    }
    if (r == "firstlast") {
        return f.setSampleFirstMLastN(arg(1), arg(2));
    }
    if (r == "range") {
        return f.setSampleRange(arg(1), arg(2));
    }
    if (r == "alternate") {
        return f.setSampleAlternate(arg(1), arg(2));
    }
    if (r == "nth") {
        return f.setSampleEveryNth(arg(1));
    }
    if (r == "percent") {
        return f.setSamplePercent(p.size() > 1 ? std::strtof(p[1].c_str(), nullptr) : 0.0f);
    }
    if (r == "randnth") {
        return f.setSampleRandomNth(arg(1));
    }
    if (r == "randsize") {
        return f.setSampleRandomSize(arg(1));
    }
    error = "unknown sampling rule " + rule;
    return -2;
}

ZYRField* fieldOf(ZYRDataInput* in, const std::string& spec, bool& descending) {
    std::vector<std::string> p = split(spec, ':');
    descending = p.size() > 1 && p[1] == "desc";
    return p.empty() ? nullptr : in->findField(p[0].c_str());
}

} // namespace

int zyrkFiltersRun(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::cerr << "usage: zyrk_filters [options] PARAMETER-FILE\n";
        return 2;
    }
    std::vector<char*> args = {argv[0], const_cast<char*>(o.parameterFile.c_str()), nullptr};
    short rc = ZYRMiningParameters::readParameterFile(2, args.data());
    if (rc < 0 || ZYRMiningParameters::pcvDataSourceInput == nullptr) {
        std::cerr << "the parameter file " << o.parameterFile << " cannot be read (" << rc << ")\n";
        return 2;
    }

    std::ofstream file;
    if (!o.out.empty()) {
        std::string name = o.out;
        if (ZYRDMPI::myTaskId() != 0) {
            name += ".I" + std::to_string(ZYRDMPI::myTaskId());
        }
        file.open(name);
    }
    std::ostream& out = o.out.empty() ? std::cout : file;

    // The filters, bottom first; each owns nothing but itself.
    ZYRDataInput* top = ZYRMiningParameters::pcvDataSourceInput;
    std::vector<std::unique_ptr<ZYRDataInput>> chain;
    ZYRInSampleFilter* sampler = nullptr;
    std::vector<ZYRInSortFilter*> sorters;
    std::vector<std::unique_ptr<ZYRArray<ZYRNumericField*>>> valueLists;
    for (const Step& s : o.steps) {
        if (s.kind == "sample") {
            auto* f = new ZYRInSampleFilter(top);
            std::string error;
            short set = setRule(*f, s.rule, error);
            if (!error.empty()) {
                std::cerr << error << "\n";
                delete f;
                return 2;
            }
            out << "sample " << s.rule << " rc " << set << "\n";
            if (s.seeded) {
                f->setRandomReproducible(s.seed);
            }
            f->setComplementBehavior(s.complement ? 1 : 0);
            f->getAll(s.deliverAll ? 1 : 0);
            sampler = f;
            top = f;
        } else if (s.kind == "lookaside") {
            auto* f = new ZYRLookasideBuffer(top);
            short set =
                f->setInputBufferFields(top->numericFieldList(), top->categoricalFieldList());
            out << "lookaside rc " << set << "\n";
            rc = worse(rc, set);
            top = f;
        } else {
            auto* f = new ZYRInSortFilter(top);
            bool descending = false;
            ZYRField* key = fieldOf(top, s.rule, descending);
            if (key == nullptr) {
                std::cerr << "no field " << s.rule << "\n";
                delete f;
                return 2;
            }
            f->setSortKey(key, descending ? ZYRSortFilter::ZYR_DESCENDING
                                          : ZYRSortFilter::ZYR_ASCENDING);
            if (!s.key2.empty()) {
                ZYRField* key2 = fieldOf(top, s.key2, descending);
                f->setSortKey2(key2, descending ? ZYRSortFilter::ZYR_DESCENDING
                                                : ZYRSortFilter::ZYR_ASCENDING);
            }
            auto list = std::make_unique<ZYRArray<ZYRNumericField*>>(nullptr, 2);
            for (const std::string& name : split(s.values, ',')) {
                ZYRNumericField* v = top->findNumField(name.c_str());
                if (v != nullptr) {
                    list->addAsLast(v);
                }
            }
            if (list->numberOfElements() > 0) {
                f->setSortValueFields(list.get());
            }
            valueLists.push_back(std::move(list));
            sorters.push_back(f);
            top = f;
        }
        chain.emplace_back(top);
    }

    std::unique_ptr<ZYRArray<ZYRField*>> fields(top->getFields());
    short opened = top->open();
    rc = worse(rc, opened);
    if (opened < 0) {
        out << "open rc " << opened << " state " << top->getState() << "\n";
    } else {
        for (long p = 1; p <= o.passes; ++p) {
            if (p > 1) {
                short r = top->rewind();
                rc = worse(rc, r);
                if (r < 0) {
                    out << "rewind rc " << r << "\n";
                    break;
                }
            }
            out << "pass " << p << " size " << top->getInputSize() << "\n";
            long n = 0;
            while ((p > 1 || o.stop < 0 || n < o.stop) && top->getNextRecord()) {
                ++n;
                for (long i = 0; i < fields->numberOfElements(); ++i) {
                    ZYRField* f = fields->get(i);
                    out << (i > 0 ? "\t" : "");
                    if (!f->hasValidValue()) {
                        out << "?";
                    } else if (f->isNumeric()) {
                        out << number(f->getRealValue());
                    } else {
                        const char* t = f->getStringValue();
                        out << (t != nullptr ? t : "");
                    }
                }
                if (sampler != nullptr) {
                    out << "\t#" << sampler->recordIsInSample();
                }
                out << "\n";
            }
            out << "end state " << top->getState() << "\n";
        }
        if (!o.quantiles.empty()) {
            ZYRArray<double> percents(0.0, 2);
            for (const std::string& q : split(o.quantiles, ',')) {
                percents.addAsLast(std::strtod(q.c_str(), nullptr));
            }
            for (std::size_t s = 0; s < sorters.size(); ++s) {
                sorters[s]->completeSort();
                for (long i = 0; i < valueLists[s]->numberOfElements(); ++i) {
                    ZYRNumericField* v = valueLists[s]->get(i);
                    std::unique_ptr<ZYRArray<double>> q(sorters[s]->GetQuantiles(v, &percents));
                    out << "quantiles " << v->getName();
                    for (long k = 0; q && k < q->numberOfElements(); ++k) {
                        out << " " << number(q->get(k));
                    }
                    out << "\n";
                }
            }
        }
    }
    top->close();
    // Filters go before the input they wrap.
    while (!chain.empty()) {
        chain.pop_back();
    }
    ZYRMiningParameters::reinitStaticVars();
    short agreed = ZYRDMPI::agreeStatus(rc);
    return agreed < 0 ? 2 : (agreed > 0 ? 1 : 0);
}
