// ZYRRAgent: the neural agents' shared base: the stacked input, the field
// statistics of a run merged over its tasks, the "-outliers" option, and the
// model stream of the agent and its objects.
#include "mining/neural/ZYRRAgent.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/filters/ZYRInSampleFilter.h"
#include "kernel/filters/ZYRInStatisticsFilter.h"
#include "kernel/filters/ZYRLookasideBuffer.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "kernel/results/ZYRDBasicDescrStatsResult.h"
#include "mining/neural/KQRFactory.h"
#include "mining/neural/KQRTaskExchange.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Builds a chain of input filters over the data source, reads and writes the agent's stream, and
// gathers field statistics in step with the other tasks. The field setters and the option parser
// only store values; openDataInput reads them while it builds the chain, so they must run first.
// Each filter takes the current pivTopInput as its source and then replaces it, which leaves the
// last one stacked as the input to read from. The statistics functions stand apart from the agent
// and work on the input they are given. Stream operations report failure as 0, the others mostly
// as a negative code.
constexpr ZYR_Component kKernel = 2;

// The type codes that checkNormTypes limits to two values when the inputs are not normalized; a
// field of another code passes whatever its number of values.
bool isCategoricalType(ZYR_FieldType t) {
    return t == 0 || t == 5;
}

// The outcome every task agrees on (the worst code); a task's own code in
// the serial build.
short agreed(short rc) {
    return KQRTaskExchange::parallelBuild() ? ZYRDMPI::agreeStatus(rc) : rc;
}

// Merges the statistics filter's statistics of one pass with those of the
// other tasks and puts them into the fields; every task gets the same
// outcome: 0, or -1 when the merge failed on any task.
short mergePass(ZYRInStatisticsFilter& filter, int pass) {
    // The merged statistics belong to this function, which deletes them once the fields are
    // updated. Null stands for a failed merge.
    ZYRFieldsStatistics* merged =
        filter.allgatherMergeStats(ZYRDMPI::myTaskId(), ZYRDMPI::numberOfTasks(), pass);
    short rc = merged != nullptr ? 0 : -1;
    if (rc == 0 && filter.updateStatsFields(merged) < 0) {
        rc = -1;
    }
    if (rc == 0) {
        filter.cleanupChangesToCont();
    }
    delete merged;
    // A failure above must not return early: each task has to reach this call, or the others would
    // wait for a status that never comes.
    return ZYRDMPI::agreeStatus(rc) < 0 ? -1 : 0;
}

} // namespace

// The top input starts as the bare data source, so getTopInput gives an input even before
// openDataInput has stacked a filter. pivTopInput is copied from pivDataSourceInput, which
// therefore has to stay declared ahead of it in the class.
ZYRRAgent::ZYRRAgent(const char* name)
    : KQRAgent(name, 1122), pivDataSourceInput(ZYRMiningParameters::pcvDataSourceInput),
      pivTopInput(pivDataSourceInput) {
    KQRObject::setErrHandler(ZYRR_errorHandler);
}

// Deletes the objects that restore put into the list. The filters go afterwards as members, in
// reverse order of declaration: sample filter, look-aside buffer, normalize filter, so each goes
// before the one it was stacked on.
ZYRRAgent::~ZYRRAgent() {
    for (KQRObject* o : ivObjects.release()) {
        delete o;
    }
}

// Reads the agent's own record first, then object records until the stream ends. Objects read
// before a damaged record stay in the list, so after a 0 the agent may be partly filled.
long ZYRRAgent::restore(std::istream& in) {
    if (in.fail()) {
        return 0;
    }
    if (KQRObject::restore(in) == 0) {
        return 0;
    }
    while (true) {
        in >> std::ws;
        // Skipping white space first lets trailing blanks or a final newline count as the end. The
        // end is tested before good(), which is also false at the end and would turn a complete
        // stream into a failure.
        if (in.eof()) {
            break;
        }
        if (!in.good()) {
            return 0;
        }
        long rc = 0;
        KQRObject* object = CreateZYRRObject(in, rc);
        if (rc < 0) {
            return 0;
        }
        // From here the list owns the object, and the destructor deletes it.
        ivObjects.add(object);
    }
    return 1;
}

long ZYRRAgent::appendToFile(const char* fileName) {
    if (fileName == nullptr) {
        return 0;
    }
    std::ofstream out(fileName, std::ios::out | std::ios::app);
    if (!out) {
        return 0;
    }
    save(out);
    out.flush();
    // The state is taken after the flush, so that a write error held back by buffering shows up.
    // close() can fail as well, hence the second test in the return.
    const bool ok = static_cast<bool>(out);
    out.close();
    return ok && !out.fail() ? 1 : 0;
}

// Without normalization a categorical field may have at most two values: one with 2 passes, one
// with 3 raises 4442. The loop goes on after a hit, so each offending field gets its own message;
// the code returned is that of the last one.
short ZYRRAgent::checkNormTypes() {
    if (ivNormalizeInputs != 0) {
        return 0;
    }
    short rc = 0;
    for (long i = 0; pivInputFields != nullptr && i < pivInputFields->numberOfElements(); ++i) {
        ZYRField* f = pivInputFields->get(i);
        if (f != nullptr && isCategoricalType(f->getFieldType()) && f->getNbValues() > 2) {
            const std::string count = std::to_string(f->getNbValues());
            rc = ZYRMsg::exception(-2, kKernel, 4442, f->getName(), count.c_str());
        }
    }
    return rc;
}

// Splits the inputs, then the output, into the two typed lists the buffer takes. Null entries and
// fields that are neither numeric nor categorical are left out, and a null input list counts as
// empty.
short ZYRRAgent::setLABInputFields(ZYRLookasideBuffer* buffer, ZYRArray<ZYRField*>* inputs,
                                   ZYRField* output) {
    ZYRArray<ZYRNumericField*> numeric(nullptr, 2);
    ZYRArray<ZYRCategoricalField*> categorical(nullptr, 2);
    auto sort = [&](ZYRField* f) {
        if (f == nullptr) {
            return;
        }
        if (f->isNumeric()) {
            numeric.addAsLast(f->castNumeric());
        } else if (f->isCategorical()) {
            categorical.addAsLast(f->castCategorical());
        }
    };
    for (long i = 0; inputs != nullptr && i < inputs->numberOfElements(); ++i) {
        sort(inputs->get(i));
    }
    sort(output);
    return buffer->setInputBufferFields(&numeric, &categorical);
}

short ZYRRAgent::openDataInput() {
    if (pivDataSourceInput == nullptr) {
        return -2;
    }
    // Checked before the resets, so a refused field leaves the filters of an earlier call in
    // place.
    if (ivNormalizeInputs == 0 && checkNormTypes() < 0) {
        return -2;
    }
    // An earlier stack is taken down from the top, because each filter was built on the one below
    // it. The top input then returns to the source, or it would still point to a deleted filter.
    pivSampleFilter.reset();
    pivLookasideBuffer.reset();
    pivNormalizeFilter.reset();
    pivTopInput = pivDataSourceInput;
    if (ivNormalizeInputs != 0) {
        pivNormalizeFilter = std::make_unique<ZYRRNormalizeDataFilter>(pivTopInput);
        pivNormalizeFilter->treatOutliers(ivOutlierTreatment);
        pivNormalizeFilter->setInputOutputFields(pivInputFields, ivNormalizeInputs, pivOutputField,
                                                 ivNormalizeOutput);
        // The filters above are built on pivTopInput, so they get normalized records when this
        // filter is present and the source's own records when it is not.
        pivTopInput = pivNormalizeFilter.get();
    }
    if (!ivWorkDirectory.empty()) {
        pivLookasideBuffer = std::make_unique<ZYRLookasideBuffer>(pivTopInput);
        short rc = setLABInputFields(pivLookasideBuffer.get(), pivInputFields, pivOutputField);
        if (rc < 0) {
            return rc;
        }
        pivTopInput = pivLookasideBuffer.get();
    }
    // Sampling sits on top of the buffer. With an ivOutFraction of 0 there is no sample filter,
    // whatever ivInFraction holds.
    if (ivOutFraction > 0) {
        pivSampleFilter = std::make_unique<ZYRInSampleFilter>(pivTopInput);
        pivSampleFilter->setSampleAlternate(ivInFraction, ivOutFraction);
        pivTopInput = pivSampleFilter.get();
    }
    return pivTopInput->open();
}

// Clears the output as well, so that a field set earlier through setInputOutputFields does not
// reach the next openDataInput. The agent keeps the array's pointer without owning it; the array
// must outlive its use here.
void ZYRRAgent::setInputFields(ZYRArray<ZYRField*>* inputs, long normalizeInputs) {
    pivInputFields = inputs;
    ivNormalizeInputs = normalizeInputs;
    pivOutputField = nullptr;
    ivNormalizeOutput = 0;
}

void ZYRRAgent::setInputOutputFields(ZYRArray<ZYRField*>* inputs, long normalizeInputs,
                                     ZYRField* output, long normalizeOutput) {
    pivInputFields = inputs;
    ivNormalizeInputs = normalizeInputs;
    pivOutputField = output;
    ivNormalizeOutput = normalizeOutput;
}

// The new array holds the same field pointers as the two lists, not copies of the fields. A null
// list adds nothing.
ZYRArray<ZYRField*>* ZYRRAgent::concatContDiscr(ZYRArray<ZYRNumericField*>* continuous,
                                                ZYRArray<ZYRField*>* discrete) {
    auto* all = new ZYRArray<ZYRField*>(nullptr, 2);
    for (long i = 0; continuous != nullptr && i < continuous->numberOfElements(); ++i) {
        all->addAsLast(continuous->get(i));
    }
    for (long i = 0; discrete != nullptr && i < discrete->numberOfElements(); ++i) {
        all->addAsLast(discrete->get(i));
    }
    return all;
}

// Needs a data source and a non-null name list, as both are dereferenced unchecked. The two output
// arrays are replaced even when the check fails, so the caller should look at the code before
// using them.
short ZYRRAgent::takeApplicationFields(ZYRDBasicDescrStatsResult& result, ZYRArray<char*>* names,
                                       std::unique_ptr<ZYRArray<ZYRNumericField*>>& continuous,
                                       std::unique_ptr<ZYRArray<ZYRField*>>& discrete) {
    std::unique_ptr<ZYRArray<ZYRField*>> fetched(pivDataSourceInput->getFields(*names));
    ZYRArray<ZYRField*>* checkedDiscrete = nullptr;
    ZYRArray<ZYRNumericField*>* checkedContinuous = nullptr;
    const short rc =
        result.checkFieldsForApplication(fetched.get(), checkedDiscrete, checkedContinuous, 1, 0);
    discrete.reset(checkedDiscrete);
    continuous.reset(checkedContinuous);
    return rc;
}

// Keeps two field lists, each with an indicator list that must grow in step with it, as an
// indicator belongs to the field at the same index. Active fields get 0, supplementary ones -1,
// the predicted one the caller's value. With active a and k, supplementary s and predicted p at
// -2, where only k is not numeric, the numeric list is a, s, p with 0, -1, -2 and the other is k
// with 0.
short ZYRRAgent::initializeStatsResult(ZYRDBasicDescrStatsResult* result,
                                       ZYRArray<ZYRNumericField*>* activeContinuous,
                                       ZYRArray<ZYRField*>* activeDiscrete,
                                       ZYRArray<ZYRField*>* supplementary, ZYRField* predicted,
                                       long predictedIndicator) {
    ZYRArray<ZYRNumericField*> numeric(nullptr, 2);
    ZYRArray<ZYRField*> other(nullptr, 2);
    ZYRArray<long> numericIndicators(0, 2), otherIndicators(0, 2);
    auto add = [&](ZYRField* f, long indicator) {
        // Supplementary and predicted fields arrive untyped, so the type code picks the list. The
        // field is dereferenced at once: the supplementary list must not hold null.
        if (f->getFieldType() == 1) {
            numeric.addAsLast(f->castNumeric());
            numericIndicators.addAsLast(indicator);
        } else {
            other.addAsLast(f);
            otherIndicators.addAsLast(indicator);
        }
    };
    for (long i = 0; activeContinuous != nullptr && i < activeContinuous->numberOfElements(); ++i) {
        numeric.addAsLast(activeContinuous->get(i));
        numericIndicators.addAsLast(0);
    }
    for (long i = 0; activeDiscrete != nullptr && i < activeDiscrete->numberOfElements(); ++i) {
        other.addAsLast(activeDiscrete->get(i));
        otherIndicators.addAsLast(0);
    }
    for (long i = 0; supplementary != nullptr && i < supplementary->numberOfElements(); ++i) {
        add(supplementary->get(i), -1);
    }
    if (predicted != nullptr) {
        add(predicted, predictedIndicator);
    }
    return result->initialize(&numeric, &other, &numericIndicators, &otherIndicators);
}

// Looks at the first "-outliers" only and compares the word after it by prefix, so "MinMaxX" also
// counts as MinMax. Without the option the treatment stays as it was.
void ZYRRAgent::optionalOutlierTreatment(const char* options) {
    if (options == nullptr) {
        return;
    }
    const char* at = std::strstr(options, "-outliers");
    if (at == nullptr) {
        return;
    }
    const char* word = at + std::strlen("-outliers");
    while (*word == ' ') {
        ++word;
    }
    auto startsWith = [&](const char* w) { return std::strncmp(word, w, std::strlen(w)) == 0; };
    if (startsWith("MissingValues")) {
        ivOutlierTreatment = 2;
    } else if (startsWith("MinMax")) {
        ivOutlierTreatment = 3;
    } else if (startsWith("ValidValues")) {
        ivOutlierTreatment = 0;
    } else {
        // An unknown word gives a warning and leaves the treatment unchanged. The message shows
        // the text from the option on: "2000 -outliers Foo" is reported as "-outliers Foo".
        ZYRMsg::exception(1, kKernel, 4445, at);
    }
}

short ZYRRAgent::checkUseMode() const {
    if (ivUseMode >= 0 && ivUseMode <= 2) {
        return 0;
    }
    const std::string mode = std::to_string(ivUseMode);
    return ZYRMsg::exception(-2, kKernel, 4453, mode.c_str());
}

void ZYRRAgent::pause(long seconds) {
    if (seconds > 0) {
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
    }
}

// A text in a numeric field counts as a missing value; the user learns how
// many each field of the run held. The counts of the fields now are taken
// away from those at the call, so that only one read of the data counts.
std::function<void()> ZYRRAgent__invalidTextReport(ZYRDataInput* input,
                                                   const ZYRArray<char*>* active,
                                                   const ZYRArray<ZYRField*>* supplementary) {
    std::vector<std::pair<ZYRNumericField*, long>> fields;
    auto take = [&](ZYRField* f) {
        ZYRNumericField* n = dynamic_cast<ZYRNumericField*>(f);
        if (n == nullptr) {
            return;
        }
        // A field can be both active and supplementary; it is kept once, or its warning would
        // appear twice.
        for (const auto& [known, count] : fields) {
            if (known == n) {
                return;
            }
        }
        fields.emplace_back(n, n->getInvalidTextCount());
    };
    if (input != nullptr && active != nullptr) {
        std::unique_ptr<ZYRArray<ZYRNumericField*>> numeric(input->getNumericFields(*active));
        for (long k = 0; numeric != nullptr && k < numeric->numberOfElements(); ++k) {
            take(numeric->get(k));
        }
    }
    for (long k = 0; supplementary != nullptr && k < supplementary->numberOfElements(); ++k) {
        take(supplementary->get(k));
    }
    // The list is captured by value because the report runs after this function has returned. The
    // fields themselves are only pointed to and must still exist then. With 5 texts at the call
    // and 8 at the report, the warning says 3.
    return [fields]() {
        for (const auto& [field, before] : fields) {
            const long n = field->getInvalidTextCount() - before;
            if (n > 0) {
                ZYRMsg::exception(1, kKernel, 4462, field->getName(), std::to_string(n).c_str());
            }
        }
    };
}

long ZYRRAgent__computeStatistics(ZYRDataInput* input, ZYRArray<ZYRField*>*,
                                  const std::function<void()>& afterFirstRead) {
    ZYRMsg::trace(kKernel, 1, 4403, "Import - computeStatistics()");
    // Each step's outcome is agreed before going on, so all tasks leave together. One that
    // returned alone would be absent from the merges that follow.
    if (agreed(input != nullptr ? 0 : -1) < 0) {
        return -1;
    }
    ZYRInStatisticsFilter filter(input);
    filter.setWithStatistics(ZYRMiningParameters::pcvStatisticsFields);
    if (agreed(filter.open() < 0 ? -1 : 0) < 0) {
        return -1;
    }
    long n = 0;
    while (filter.getNextRecord()) {
        ++n;
    }
    // Must come before the second pass, which reads the records again and would count each invalid
    // text twice.
    if (afterFirstRead) {
        afterFirstRead();
    }
    if (agreed(filter.rewind() < 0 ? -1 : 0) < 0) {
        return -1;
    }
    // One task keeps the statistics it gathered, as the serial build does: a
    // merge over one task would compute them again with other roundings.
    if (KQRTaskExchange::numberOfTasks() > 1 && mergePass(filter, 1) < 0) {
        return -1;
    }
    // Every task makes the second pass when any task needs it, so the
    // merges stay matched.
    if (agreed(filter.isComplete() ? 0 : 1) > 0) {
        // Reports progress about ten times: 25 records give a step of 2, so at 2, 4, up to 24.
        // Below 10 records n / 10 would be 0 and the remainder below a division by zero, hence the
        // step of 1.
        const long step = n < 10 ? 1 : n / 10;
        long read = 0;
        while (filter.getNextRecord()) {
            ++read;
            if (read % step == 0) {
                ZYRMsg::updateStatusProgress(static_cast<double>(read) / static_cast<double>(n));
            }
        }
        if (agreed(filter.rewind() < 0 ? -1 : 0) < 0) {
            return -1;
        }
        if (KQRTaskExchange::numberOfTasks() > 1 && mergePass(filter, 2) < 0) {
            return -1;
        }
    }
    // Counted in the first pass only, so a second pass does not double it.
    return n;
}

// Raises each framework message at severity -2, whatever its number.
void ZYRR_errorHandler(long number, const char* s1, const char* s2, const char* s3, const char* s4,
                       const char* s5) {
    ZYRMsg::exception(-2, kKernel, number, s1, s2, s3, s4, s5);
}

// Counts bytes without the terminating null, so a buffer for the longest text needs one more.
long zyrrGetMaxStrLength(const ZYRArray<char*>* texts) {
    long longest = 0;
    for (long i = 0; texts != nullptr && i < texts->numberOfElements(); ++i) {
        const char* t = texts->get(i);
        if (t != nullptr) {
            longest = std::max(longest, static_cast<long>(std::strlen(t)));
        }
    }
    return longest;
}
