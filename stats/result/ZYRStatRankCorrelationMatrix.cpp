// ZYRStatRankCorrelationMatrix: members and items of the rank-correlation
// part. The item names are those of the stored files, spelling included.
#include "stats/result/ZYRStatRankCorrelationMatrix.h"

#include "stats/result/ZYRStatParts.h"

using namespace ZYRStatParts;

namespace {
// Stores a table of variable pairs as one name array and six matrices, each tied to one of these
// item names. Data comes in through setSize and the setters, through the copying constructor, or
// item by item through readItem; it leaves through the getters and writeItems. The class opens no
// file itself: its caller supplies the stream and drives the item loop. Writing and reading use
// the same constants, so a corrected spelling would leave existing files unreadable for that item.
const char* const NamesItem = "MATRANK variables names";
const char* const CoefficientsItem = "MATRANK correlation coefficients";
const char* const ObservationsItem = "MATRANK number of observations";
const char* const DegreesItem = "MATRANK degree of freedom";
const char* const StudentsItem = "MATRANK stutdent's statistic";
const char* const OneTailItem = "MATRANK one tail probality";
const char* const TwoTailItem = "MATRANK two tail probality";
} // namespace

ZYRStatRankCorrelationMatrix::ZYRStatRankCorrelationMatrix() = default;

// Makes a deep copy, one aggregate at a time, so later changes to the source do not reach the new
// object. A null source gives the same empty object as the default constructor.
ZYRStatRankCorrelationMatrix::ZYRStatRankCorrelationMatrix(
    const ZYRStatRankCorrelationMatrix* source) {
    if (source == nullptr) {
        return;
    }
    pivNames = copyOf(source->pivNames);
    pivCoefficients = copyOf(source->pivCoefficients);
    pivObservations = copyOf(source->pivObservations);
    pivDegrees = copyOf(source->pivDegrees);
    pivStudents = copyOf(source->pivStudents);
    pivOneTail = copyOf(source->pivOneTail);
    pivTwoTail = copyOf(source->pivTwoTail);
}

ZYRStatRankCorrelationMatrix::~ZYRStatRankCorrelationMatrix() = default;

// Discards all earlier contents, since each pointer receives a new aggregate. Names exist for the
// rows only: setSize(3, 2) gives three names and six 3 x 2 matrices.
void ZYRStatRankCorrelationMatrix::setSize(long rows, long columns) {
    pivNames = newNames(rows);
    pivCoefficients = newMatrix<double>(rows, columns);
    // Observations and degrees of freedom are counts and stay integers, so their matrices have
    // element type long, which readItem also relies on when it reads them back.
    pivObservations = newMatrix<long>(rows, columns);
    pivDegrees = newMatrix<long>(rows, columns);
    pivStudents = newMatrix<double>(rows, columns);
    pivOneTail = newMatrix<double>(rows, columns);
    pivTwoTail = newMatrix<double>(rows, columns);
}

void ZYRStatRankCorrelationMatrix::setVariableName(long i, const char* name) {
    setName(pivNames, i, name);
}
void ZYRStatRankCorrelationMatrix::setRankCoefficient(long row, long column, double value) {
    setCell(pivCoefficients, row, column, value);
}
void ZYRStatRankCorrelationMatrix::setNbOfObservations(long row, long column, long value) {
    setCell(pivObservations, row, column, value);
}
void ZYRStatRankCorrelationMatrix::setDegreeOfFreedom(long row, long column, long value) {
    setCell(pivDegrees, row, column, value);
}
void ZYRStatRankCorrelationMatrix::setStudentsStatistic(long row, long column, double value) {
    setCell(pivStudents, row, column, value);
}
void ZYRStatRankCorrelationMatrix::setOneTailProbability(long row, long column, double value) {
    setCell(pivOneTail, row, column, value);
}
void ZYRStatRankCorrelationMatrix::setTwoTailProbability(long row, long column, double value) {
    setCell(pivTwoTail, row, column, value);
}

const char* ZYRStatRankCorrelationMatrix::getVariableName(long i) const {
    return nameAt(pivNames, i);
}
double ZYRStatRankCorrelationMatrix::getRankCoefficient(long row, long column) const {
    return cellAt(pivCoefficients, row, column);
}
long ZYRStatRankCorrelationMatrix::getNbOfObservations(long row, long column) const {
    return cellAt(pivObservations, row, column);
}
long ZYRStatRankCorrelationMatrix::getDegreeOfFreedom(long row, long column) const {
    return cellAt(pivDegrees, row, column);
}
double ZYRStatRankCorrelationMatrix::getStudentsStatistic(long row, long column) const {
    return cellAt(pivStudents, row, column);
}
double ZYRStatRankCorrelationMatrix::getOneTailProbability(long row, long column) const {
    return cellAt(pivOneTail, row, column);
}
double ZYRStatRankCorrelationMatrix::getTwoTailProbability(long row, long column) const {
    return cellAt(pivTwoTail, row, column);
}
// The coefficient matrix alone defines the size, and without it both results are 0, even if names
// or other matrices are present. The other members can differ from it after a read, because each
// takes its dimensions from its own item.
void ZYRStatRankCorrelationMatrix::getSize(long& rows, long& columns) const {
    rows = pivCoefficients ? pivCoefficients->getNbRows() : 0;
    columns = pivCoefficients ? pivCoefficients->getNbColumns() : 0;
}

// Each aggregate is written independently of the others, so a part that was never sized adds no
// items to the file.
void ZYRStatRankCorrelationMatrix::writeItems(ZYRCfOutFile& out) const {
    writeIf(out, NamesItem, pivNames);
    writeIf(out, CoefficientsItem, pivCoefficients);
    writeIf(out, ObservationsItem, pivObservations);
    writeIf(out, DegreesItem, pivDegrees);
    writeIf(out, StudentsItem, pivStudents);
    writeIf(out, OneTailItem, pivOneTail);
    writeIf(out, TwoTailItem, pivTwoTail);
}

// Offers one item to this part. The name is compared before anything is taken from the stream, so
// with a result of 0 the value is still unread and the caller can try the name elsewhere.
int ZYRStatRankCorrelationMatrix::readItem(const std::string& name, ZYRCfInFile& in) {
    if (name == NamesItem) {
        readInto(in, pivNames);
    } else if (name == CoefficientsItem) {
        readInto(in, pivCoefficients);
    } else if (name == ObservationsItem) {
        readInto(in, pivObservations);
    } else if (name == DegreesItem) {
        readInto(in, pivDegrees);
    } else if (name == StudentsItem) {
        readInto(in, pivStudents);
    } else if (name == OneTailItem) {
        readInto(in, pivOneTail);
    } else if (name == TwoTailItem) {
        readInto(in, pivTwoTail);
    } else {
        // The name is not one of the seven items, and neither the members nor the stream have been
        // touched.
        return 0;
    }
    return 1;
}

// Passes on the variable names, the only text in this part, so that the owning result can check
// them together with its other texts.
void ZYRStatRankCorrelationMatrix::addTexts(ZYRStatisticsResult::TextCheck& check) const {
    check.add(pivNames.get());
}
