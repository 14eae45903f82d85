// ZYRStatPrinComAnalysisResult: the figures of a principal component
// analysis and the items of its result file.
#include "stats/result/ZYRStatPrinComAnalysisResult.h"

#include "stats/result/ZYRStatParts.h"

using namespace ZYRStatParts;

namespace {
// Keeps the figures in five separately owned aggregates plus a type code and moves them to and
// from a file of named items. A caller either sizes the object with setSize, fills it through the
// setters and calls save, or calls load and reads the getters. These names join the two
// directions: save writes each aggregate under its name and load compares incoming names with the
// same constants. Changing one would stop that item from being recognised in files already stored.
const char* const Module = "zyrsrpri";
const char* const EndMarker = "End of principal component analysis result";
const char* const TypeItem = "PRIN type from (correlation/covariance)";
const char* const VariableNamesItem = "PRIN variable names";
const char* const PrincipalNamesItem = "PRIN principal names";
const char* const MatrixItem = "PRIN variable correlations/covariance";
const char* const AttributesItem = "PRIN principal attributes";
const char* const EigenVectorsItem = "PRIN eigen vector";
} // namespace

ZYRStatPrinComAnalysisResult::ZYRStatPrinComAnalysisResult(short& rc, const char* fileName,
                                                           ZYR_UseMode useMode)
    : ZYRStatisticsResult(rc, fileName, useMode) {}

ZYRStatPrinComAnalysisResult::~ZYRStatPrinComAnalysisResult() = default;

// Replaces all five aggregates, so names and values set earlier are lost. The type goes back to
// correlation as well, which is why setType has to follow this call and not precede it. With n = 3
// and m = 2 the matrix is 3 x 3, the attributes 2 x 4 and the eigenvectors 3 x 2.
void ZYRStatPrinComAnalysisResult::setSize(long n, long m) {
    ivType = ZYR_ST_PRINCOM_CORRELATION;
    pivVariableNames = newNames(n);
    pivPrincipalNames = newNames(m);
    pivMatrix = newMatrix<double>(n, n);
    pivAttributes = newMatrix<double>(m, 4);
    pivEigenVectors = newMatrix<double>(n, m);
}

void ZYRStatPrinComAnalysisResult::setVariableName(long i, const char* name) {
    setName(pivVariableNames, i, name);
}
void ZYRStatPrinComAnalysisResult::setPrincipalName(long j, const char* name) {
    setName(pivPrincipalNames, j, name);
}
void ZYRStatPrinComAnalysisResult::setMatrixOfVariables(long row, long column, double value) {
    setCell(pivMatrix, row, column, value);
}
void ZYRStatPrinComAnalysisResult::setPrincipalAttributes(long j, double eigenvalue,
                                                          double difference, double proportion,
                                                          double cumulative) {
    // Column numbers 0 to 3 are a convention shared with getPrincipalAttributes. The matrix is
    // also saved as one item, so a new order here would exchange the meaning of figures in stored
    // files.
    setCell(pivAttributes, j, 0, eigenvalue);
    setCell(pivAttributes, j, 1, difference);
    setCell(pivAttributes, j, 2, proportion);
    setCell(pivAttributes, j, 3, cumulative);
}
void ZYRStatPrinComAnalysisResult::setEigenVector(long i, long j, double value) {
    setCell(pivEigenVectors, i, j, value);
}

const char* ZYRStatPrinComAnalysisResult::getVariableName(long i) const {
    return nameAt(pivVariableNames, i);
}
const char* ZYRStatPrinComAnalysisResult::getPrincipalName(long j) const {
    return nameAt(pivPrincipalNames, j);
}
double ZYRStatPrinComAnalysisResult::getMatrixOfVariables(long row, long column) const {
    return cellAt(pivMatrix, row, column);
}
void ZYRStatPrinComAnalysisResult::getPrincipalAttributes(long j, double& eigenvalue,
                                                          double& difference, double& proportion,
                                                          double& cumulative) const {
    eigenvalue = cellAt(pivAttributes, j, 0);
    difference = cellAt(pivAttributes, j, 1);
    proportion = cellAt(pivAttributes, j, 2);
    cumulative = cellAt(pivAttributes, j, 3);
}
double ZYRStatPrinComAnalysisResult::getEigenVector(long i, long j) const {
    return cellAt(pivEigenVectors, i, j);
}
// No n or m is stored: both counts come from the name arrays. After a load these have the lengths
// the file gave them, whatever the dimensions of the matrices.
void ZYRStatPrinComAnalysisResult::getSize(long& n, long& m) const {
    n = countOf(pivVariableNames);
    m = countOf(pivPrincipalNames);
}

short ZYRStatPrinComAnalysisResult::save() {
    return saveFile(
        ZYR_SR_PRIN_COM_ANALYSIS, Module, EndMarker,
        [this](TextCheck& check) {
            // Only the two name arrays hold text supplied by the caller; the other aggregates are
            // numeric and need no text check.
            check.add(pivVariableNames.get());
            check.add(pivPrincipalNames.get());
        },
        [this](ZYRCfOutFile& out) {
            // The type has no absent state, so it is written on every save, as an integer. The
            // numeric values of the enumerators are therefore part of the file format.
            out.writeToken(TypeItem, static_cast<long>(ivType));
            writeIf(out, VariableNamesItem, pivVariableNames);
            writeIf(out, PrincipalNamesItem, pivPrincipalNames);
            writeIf(out, MatrixItem, pivMatrix);
            writeIf(out, AttributesItem, pivAttributes);
            writeIf(out, EigenVectorsItem, pivEigenVectors);
        });
}

short ZYRStatPrinComAnalysisResult::load() {
    return loadFile(
        ZYR_SR_PRIN_COM_ANALYSIS, Module, EndMarker,
        [this]() {
            // Dropping the old aggregates lets an item that the file lacks end up absent, instead
            // of keeping figures from an earlier load or setSize.
            pivVariableNames.reset();
            pivPrincipalNames.reset();
            pivMatrix.reset();
            pivAttributes.reset();
            pivEigenVectors.reset();
        },
        [this](const std::string& name, ZYRCfInFile& in) {
            // Items are recognised by name and not by position, so this callback does not depend
            // on the order in which save writes them.
            if (name == TypeItem) {
                long type = 0;
                in.readTokenValue(type);
                ivType = static_cast<ZYR_StPrinComFrom>(type);
            } else if (name == VariableNamesItem) {
                readInto(in, pivVariableNames);
            } else if (name == PrincipalNamesItem) {
                readInto(in, pivPrincipalNames);
            } else if (name == MatrixItem) {
                readInto(in, pivMatrix);
            } else if (name == AttributesItem) {
                readInto(in, pivAttributes);
            } else if (name == EigenVectorsItem) {
                readInto(in, pivEigenVectors);
            } else {
                // Tells the caller that the name belongs to no item of this result; the 1 below
                // reports that the value was read.
                return 0;
            }
            return 1;
        },
        []() {});
}
