// ZYRDescQuantSampleParameters: reader of the "desc-quant-sample" part.
#include "kernel/params/ZYRDescQuantSampleParameters.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/results/ZYRDDescrStatsQuantResult.h"

#include <iostream>

ZYRArray<char*>* ZYRDescQuantSampleParameters::pcvStatsFields = nullptr;
char* ZYRDescQuantSampleParameters::pcvBivarStatField = nullptr;
long ZYRDescQuantSampleParameters::cvComputeFTest = 0;
ZYRArray<char*>* ZYRDescQuantSampleParameters::pcvQuantileFields = nullptr;
ZYRArray<double>* ZYRDescQuantSampleParameters::pcvQuantileLimits = nullptr;
long ZYRDescQuantSampleParameters::cvNbExtremeValues = 0;
ZYRArray<char*>* ZYRDescQuantSampleParameters::pcvOutputFields = nullptr;
ZYRArray<char*>* ZYRDescQuantSampleParameters::pcvSampleFields = nullptr;
long ZYRDescQuantSampleParameters::cvSampleSize = 0;
long ZYRDescQuantSampleParameters::cvSampleType = 0;
long ZYRDescQuantSampleParameters::cvComplementOfSample = 0;
char* ZYRDescQuantSampleParameters::pcvResultFile = nullptr;
ZYRDDescrStatsQuantResult* ZYRDescQuantSampleParameters::pcvResult = nullptr;

namespace {

const char* const cvSampleWords[] = {"no-sampling",
                                     "first-records",
                                     "last-records",
                                     "first-last-records",
                                     "every-nth-record",
                                     "random-percent-rep",
                                     "random-percent-nonrep",
                                     "random-nth-rep",
                                     "random-nth-nonrep",
                                     "random-fixed-size-rep",
                                     "random-fixed-size-nonrep",
                                     "browse-sample",
                                     "explore-sample"};
const long cvSampleValues[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

} // namespace

void ZYRDescQuantSampleParameters::readFunctionPart(std::istream& in) {
    reinit(pcvStatsFields);
    pcvStatsFields = readArrayOfStrings("statistics-fields", in);
    setStatisticsFields(pcvStatsFields, nullptr);
    assign(pcvBivarStatField, readOptionalString("bivar-stat-field", in, 1));
    if (pcvBivarStatField != nullptr) {
        pcvStatisticsFields->addAsLast(pcvBivarStatField);
    }
    removeDublicateStrings(pcvStatisticsFields);
    cvComputeFTest = readOptionalBoolean("compute-ftest", in, 0);
    reinit(pcvQuantileFields);
    pcvQuantileFields = readArrayOfStrings("quantile-fields", in);
    reinit(pcvQuantileLimits);
    pcvQuantileLimits = readArrayOfReals("quantiles", in);
    cvNbExtremeValues = readInteger("nb-extreme-values", in);
    reinit(pcvOutputFields);
    pcvOutputFields = readArrayOfStrings("output-fields", in);
    if (ZYRBuffer::checkOptionalToken(in, "allcolumns")) {
        reinit(pcvOutputFields);
        pcvOutputFields = new ZYRArray<char*>(nullptr, 2);
        ZYRArray<ZYRField*>* fields =
            pcvDataSourceInput != nullptr ? pcvDataSourceInput->getFields() : nullptr;
        if (fields != nullptr) {
            for (long i = 0; i < fields->numberOfElements(); ++i) {
                pcvOutputFields->addAsLast(zyrNewStr(fields->get(i)->getName()));
            }
        }
        delete fields;
    } else {
        completeOutputFields(pcvOutputFields);
    }
    reinit(pcvSampleFields);
    pcvSampleFields = readArrayOfStrings("sample-fields", in);
    cvSampleSize = readInteger("sample-size", in, 0);
    cvSampleType = readChoice("sample-type", in, 13, cvSampleWords, cvSampleValues);
    cvComplementOfSample = readOptionalBoolean("sample-complement", in, 0);
    assign(pcvResultFile, readString("result-file", in, 1));
    createResult();
}

void ZYRDescQuantSampleParameters::createResult() {
    delete pcvResult;
    pcvResult = nullptr;
    short rc = 0;
    pcvResult = new ZYRDDescrStatsQuantResult(rc, pcvSettingsName, pcvResultFile);
    if (rc < 0) {
        throw ParamError(1);
    }
    pcvResult->setResultType(static_cast<ZYR_ResultType>(cvResultType));
}

short ZYRDescQuantSampleParameters::readParameterFile(long argc, char** argv, const char*) {
    std::istream* in = openEntryStream(argc, argv);
    if (argc < 2 || argv == nullptr || argv[1] == nullptr) {
        return -2;
    }
    short rc = -2;
    if (in != nullptr) {
        rc = ZYRMiningParameters::readParameterFile(*in, "desc-quant-sample", 0);
        if (rc >= 0) {
            try {
                readFunctionPart(*in);
                // The common part's warning is not passed on here.
                rc = 0;
            } catch (const ParamError&) {
                reinitStaticVars();
                rc = -2;
            }
        }
    }
    return finishEntry(in, rc);
}

void ZYRDescQuantSampleParameters::show() {
    ZYRMiningParameters::show();
    showParam("Stats fields:        ", pcvStatsFields);
    std::cout << "Bivar stat field:      " << text(pcvBivarStatField) << "\n";
    std::cout << "Compute FTest:         " << cvComputeFTest << "\n";
    showParam("Quantile fields: ", pcvQuantileFields);
    showParam("QuantileLimits: ", pcvQuantileLimits);
    std::cout << "Nb extreme values:     " << cvNbExtremeValues << "\n";
    showParam("Output fields: ", pcvOutputFields);
    showParam("Sample fields: ", pcvSampleFields);
    std::cout << "Sample size:            " << cvSampleSize << "\n";
    std::cout << "Sample type:            " << cvSampleType << "\n";
    std::cout << "Complement of sample:   " << cvComplementOfSample << "\n";
    std::cout << "result file:            " << text(pcvResultFile) << "\n";
    std::cout.flush();
}

void ZYRDescQuantSampleParameters::reinitStaticVars() {
    ZYRMiningParameters::reinitStaticVars();
    reinit(pcvStatsFields);
    reinit(pcvBivarStatField);
    cvComputeFTest = 0;
    reinit(pcvQuantileFields);
    reinit(pcvQuantileLimits);
    cvNbExtremeValues = 0;
    reinit(pcvOutputFields);
    reinit(pcvSampleFields);
    cvSampleSize = 0;
    cvSampleType = 0;
    cvComplementOfSample = 0;
    reinit(pcvResultFile);
    delete pcvResult;
    pcvResult = nullptr;
}
