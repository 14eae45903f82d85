// Test driver of the agent base over a real input: reads a neural
// prediction parameter file, gathers the field statistics, stacks the
// filters with openDataInput and prints, per record, the sample flag and the
// import's units.
//
// Usage: zyrr_agent <parameter file> [-usemode N] [-out FILE]
// With -out each task writes FILE.<task>; otherwise task 0 writes to the
// standard output. Exit 0, or 2 when a step fails.
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/filters/ZYRInSampleFilter.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/params/ZYRNeuralPredictionParameters.h"
#include "mining/neural/ZYRRAgent.h"
#include "mining/neural/ZYRRImport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

namespace {

// Exits after initialize go through here, so that MPI is shut down before the process ends.
int finish(int code) {
    ZYRDMPI::finalize();
    return code;
}

} // namespace

int main(int argc, char** argv) {
    ZYRDMPI::initialize(&argc, &argv);
    ZYRMsg::setNewHandler();
    // -1 means no override, and any negative number on the command line has the same effect.
    long useModeOverride = -1;
    const char* outName = nullptr;
    // Options are read in pairs after the parameter file. An unknown option is skipped with its
    // value, a last word without a partner is ignored, and a repeated option takes its last value.
    for (int k = 2; k + 1 < argc; k += 2) {
        if (std::strcmp(argv[k], "-usemode") == 0) {
            useModeOverride = std::atol(argv[k + 1]);
        } else if (std::strcmp(argv[k], "-out") == 0) {
            outName = argv[k + 1];
        }
    }
    // The count of 2 hides this driver's own options from the reader. The reader leaves its
    // results in static members, which the rest of main reads. Only a negative result stops the
    // run.
    if (ZYRNeuralPredictionParameters::readParameterFile(2, argv, "") < 0) {
        std::cerr << "parameter file refused\n";
        return finish(2);
    }
    std::ofstream file;
    std::ostream* out = &std::cout;
    if (outName != nullptr) {
        file.open(std::string(outName) + "." + std::to_string(ZYRDMPI::myTaskId()));
        out = &file;
    } else if (ZYRDMPI::myTaskId() != 0) {
        // Without -out, tasks other than 0 do the same work but write to the null device, so their
        // lines do not mix with those of task 0. With "-out r", task 1 writes r.1.
        file.open("/dev/null");
        out = &file;
    }
    // 17 significant digits are enough to bring back the exact double, so listings can be compared
    // without rounding loss.
    out->precision(17);

    ZYRRAgent agent("ValuePredictionAgent");
    agent.ivUseMode = useModeOverride >= 0 ? useModeOverride
                                           : static_cast<long>(ZYRClusPredParameters::cvUseMode);
    if (agent.checkUseMode() < 0) {
        *out << "use mode refused\n";
        return finish(2);
    }
    // The value from the parameter file goes in first, and the options are applied after it. The
    // line printed next shows what holds after both.
    agent.ivOutlierTreatment = ZYRNeuralPredictionParameters::cvOutlierTreatment;
    agent.optionalOutlierTreatment(ZYRMiningParameters::pcvOptions);
    *out << "treatment " << agent.ivOutlierTreatment << "\n";

    ZYRDataInput* input = ZYRMiningParameters::pcvDataSourceInput;
    // This pass comes before the agent opens its filters. Its result is printed before it is
    // tested, so a failed run still shows the negative count.
    const long records = ZYRRAgent__computeStatistics(input, nullptr);
    long phase = 0, iteration = 0, quality = 0, info = 0;
    double progress = 0, qualityValue = 0;
    ZYRMsg::getStatus(phase, iteration, progress, quality, qualityValue, info);
    *out << "records " << records << " progress " << progress << "\n";
    if (records < 0) {
        return finish(2);
    }

    std::unique_ptr<ZYRArray<ZYRField*>> inputs(
        input->getFields(*ZYRClusPredParameters::pcvActiveFields));
    ZYRField* predicted = nullptr;
    input->getField(ZYRPredictionParameters::pcvPredictedField, predicted);
    const long normalize = ZYRNeuralPredictionParameters::cvNormalizeData;
    // The same flag governs the inputs and the predicted field, and the import further down gets
    // it too, so agent and import agree on which values are normalized.
    agent.setInputOutputFields(inputs.get(), normalize, predicted, normalize);
    agent.ivInFraction = ZYRPredictionParameters::cvInFraction;
    agent.ivOutFraction = ZYRPredictionParameters::cvOutFraction;
    // Without a working directory in the parameters the agent keeps the one it already has.
    if (ZYRMiningParameters::pcvWorkingDirectory != nullptr) {
        agent.ivWorkDirectory = ZYRMiningParameters::pcvWorkingDirectory;
    }
    // Fields, fractions, use mode and directory must be set by now, since this call stacks the
    // filters.
    const short open = agent.openDataInput();
    *out << "open " << open << "\n";
    if (open < 0) {
        return finish(2);
    }
    // There may be no sample filter; the record loop allows for that too and then prints 1 for
    // each record.
    if (agent.getSampleFilter() != nullptr) {
        agent.getSampleFilter()->getAll(1);
    }

    for (long i = 0; i < inputs->numberOfElements(); ++i) {
        ZYRField* f = inputs->get(i);
        if (!f->isCategorical()) {
            continue;
        }
        *out << "dictionary " << f->getName();
        // The list and its strings belong to the caller: each string goes with delete[] once
        // printed, then the list itself. A null list prints just the field's name.
        ZYRArray<char*>* values = f->getAllStringValues();
        for (long v = 0; values != nullptr && v < values->numberOfElements(); ++v) {
            *out << " " << values->get(v);
            delete[] values->get(v);
        }
        delete values;
        *out << "\n";
    }
    // The limits appear only when a normalize filter was stacked, and the line for the predicted
    // field only when the filter has output parameters.
    if (ZYRRNormalizeDataFilter* nf = agent.getNormalizeFilter()) {
        for (const auto& p : nf->inputParameters()) {
            *out << "limits " << p->field->getName() << " " << p->minimum << " " << p->mean << " "
                 << p->maximum << "\n";
        }
        if (const ZYRRNormalizedFieldParams* p = nf->outputParameters()) {
            *out << "limits " << p->field->getName() << " " << p->minimum << " " << p->mean << " "
                 << p->maximum << "\n";
        }
    }

    ZYRRImport import("Import");
    import.setSourceFields(inputs.get(), normalize, predicted);
    // Records must be drawn from the top of the stack; reading from input directly would go past
    // the filters.
    ZYRDataInput* top = agent.getTopInput();
    // Each read puts a new record into the shared fields, and process then turns them into the
    // units of OutputBuffer. The units printed are therefore those of the current record.
    while (top->getNextRecord()) {
        import.process();
        const int inSample =
            agent.getSampleFilter() != nullptr ? agent.getSampleFilter()->recordIsInSample() : 1;
        *out << "record " << inSample;
        for (long u = 0; u < import.OutputBuffer.size; ++u) {
            *out << " " << import.OutputBuffer.values[u];
        }
        *out << "\n";
    }
    out->flush();
    // The code is worked out before finish shuts MPI down. Severest codes 0 and 1 give exit 0; a
    // negative code or one from 2 up gives exit 2, even though all records were printed.
    return finish(ZYRMsg::cvSeverestReturnCode <= 1 && ZYRMsg::cvSeverestReturnCode >= 0 ? 0 : 2);
}
