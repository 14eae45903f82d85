// ZYRClusteringParameters: reader of the clustering layer.
#include "kernel/params/ZYRClusteringParameters.h"

#include "kernel/params/zyrParamWords.h"
#include "kernel/results/ZYRDClusteringResult.h"

#include <iostream>

char* ZYRClusteringParameters::pcvClusterOutputField = nullptr;
char* ZYRClusteringParameters::pcvScoreField = nullptr;
char* ZYRClusteringParameters::pcvConfidenceField = nullptr;
char* ZYRClusteringParameters::pcvSecondClusterField = nullptr;
char* ZYRClusteringParameters::pcvSecondScoreField = nullptr;
long ZYRClusteringParameters::cvOutlierTreatment = 0;
ZYRArray<double>* ZYRClusteringParameters::pcvFieldWeights = nullptr;
char* ZYRClusteringParameters::pcvResultFile = nullptr;
ZYRDClusteringResult* ZYRClusteringParameters::pcvResult = nullptr;
long ZYRClusteringParameters::cvMaxNumberOfClusters = 0;
long ZYRClusteringParameters::cvMaxNumberOfPasses = 0;
char* ZYRClusteringParameters::pcvInputResultFile = nullptr;

void ZYRClusteringParameters::createResult() {
    delete pcvResult;
    pcvResult = nullptr;
    short rc = 0;
    pcvResult = new ZYRDClusteringResult(rc, pcvSettingsName, pcvResultFile);
    if (rc < 0) {
        throw ParamError(1);
    }
    pcvResult->setResultType(static_cast<ZYR_ResultType>(cvResultType));
}

void ZYRClusteringParameters::readParameterFile(std::istream& in, const char* algorithm) {
    ZYRClusPredParameters::readParameterFile(in, algorithm);
    assign(pcvClusterOutputField, readOptionalString("cluster-output-field", in, 1));
    assign(pcvScoreField, readOptionalString("score-output-field", in, 1));
    assign(pcvConfidenceField, readOptionalString("confidence-field", in, 1));
    assign(pcvSecondClusterField, readOptionalString("second-cluster-field", in, 1));
    assign(pcvSecondScoreField, readOptionalString("second-score-field", in, 1));
    reinit(pcvFieldWeights);
    pcvFieldWeights = readOptionalArrayOfReals("field-weights", in, cvNotNegative);
    cvMaxNumberOfClusters = readInteger("max-number-of-clusters", in, 0);
    cvMaxNumberOfPasses = readInteger("max-number-of-passes", in, 0);
    cvOutlierTreatment = readChoice("outlier-treatment", in, 4, ZYRParamWords::outlierTreatments,
                                    ZYRParamWords::outlierTreatmentValues);
    assign(pcvResultFile, readString("result-file", in, 1));
    createResult();
    assign(pcvInputResultFile, readOptionalString("input-result-file", in, 1));
}

void ZYRClusteringParameters::show() {
    ZYRClusPredParameters::show();
    std::cout << "Clustering parameters:\n";
    std::cout << "Cluster output field:            " << text(pcvClusterOutputField) << "\n";
    std::cout << "Score field:                     " << text(pcvScoreField) << "\n";
    std::cout << "Confidence field:                " << text(pcvConfidenceField) << "\n";
    std::cout << "Second cluster field:            " << text(pcvSecondClusterField) << "\n";
    std::cout << "Second score field:              " << text(pcvSecondScoreField) << "\n";
    std::cout << "Outlier treatment:    " << cvOutlierTreatment << "\n";
    showParam("Field weights: ", pcvFieldWeights);
    std::cout << "Maximum number of clusters:      " << cvMaxNumberOfClusters << "\n";
    std::cout << "Maximum number of passes   : " << cvMaxNumberOfPasses << "\n";
    std::cout << "Result File:        " << text(pcvResultFile) << "\n";
    std::cout << "Input Result File:  " << text(pcvInputResultFile) << "\n";
}

void ZYRClusteringParameters::reinitStaticVars() {
    ZYRClusPredParameters::reinitStaticVars();
    reinit(pcvClusterOutputField);
    reinit(pcvScoreField);
    reinit(pcvConfidenceField);
    reinit(pcvSecondClusterField);
    reinit(pcvSecondScoreField);
    cvOutlierTreatment = 0;
    reinit(pcvFieldWeights);
    reinit(pcvResultFile);
    delete pcvResult;
    pcvResult = nullptr;
    cvMaxNumberOfClusters = 0;
    cvMaxNumberOfPasses = 0;
    reinit(pcvInputResultFile);
}
