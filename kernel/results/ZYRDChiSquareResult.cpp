// ZYRDChiSquareResult: contingency table, chi-square statistic, and the
// distribution functions behind its probability.
#include "kernel/results/ZYRDChiSquareResult.h"

#include "kernel/base/ZYRMsg.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Exponentials at or below this exponent (the logarithm of the smallest
// normalised double) count as 0.
constexpr double LogSmallest = -708.3964185322641;

// Logarithms are added first and exponentiated once, so this one cut-off covers a whole product.
// Callers in chipcum test the result against 0 and then skip the term.
double expOrZero(double exponent) {
    return exponent <= LogSmallest ? 0.0 : std::exp(exponent);
}

// The caller owns the copy and frees it with delete[]. A null text stays null, which is how
// setFieldName clears a name.
char* newCopy(const char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    std::size_t n = std::strlen(text);
    char* p = new char[n + 1];
    std::memcpy(p, text, n + 1);
    return p;
}

std::string asInt(long value) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%li", value);
    return buf;
}

// Frees the texts and empties the array but leaves the array object itself alive, so reinit can
// reuse it while the destructor deletes it afterwards. The texts must come from new[].
void freeTexts(ZYRArray<char*>* texts) {
    if (texts == nullptr) {
        return;
    }
    for (long k = 0; k < texts->numberOfElements(); ++k) {
        delete[] texts->get(k);
    }
    texts->removeAll();
}

// The chi-square density with j degrees of freedom at x.
double density(double x, long j, int& error) {
    double lg = ZYRDChiSquareResult::loggamma(0.5 * static_cast<double>(j), error);
    if (error != 0) {
        return 0.0;
    }
    double half = 0.5 * static_cast<double>(j);
    // The density is built as a logarithm so that large powers and gamma values cannot overflow
    // before they cancel. It needs x above 0, which chipcum ensures by returning early for small
    // x. For j = 2 the exponent is -x/2 - log 2, giving half of exp(-x/2).
    return expOrZero((half - 1.0) * std::log(x) - 0.5 * x - half * std::log(2.0) - lg);
}

} // namespace

ZYRDChiSquareResult::ZYRDChiSquareResult() = default;

ZYRDChiSquareResult::~ZYRDChiSquareResult() {
    delete[] pivFieldName;
    freeTexts(pivPartitionNames);
    delete pivPartitionNames;
    freeTexts(pivOccuringValues);
    delete pivOccuringValues;
    delete pivContingencyTable;
    delete pivRowSums;
    delete pivColumnSums;
    delete pivKeptColumns;
}

void ZYRDChiSquareResult::setFieldName(const char* name) {
    delete[] pivFieldName;
    pivFieldName = newCopy(name);
}

void ZYRDChiSquareResult::setOccuringValues(ZYRArray<char*>* values) {
    // Handing back the array already held must change nothing; without this test it would be freed
    // and then stored again.
    if (values == pivOccuringValues) {
        return;
    }
    freeTexts(pivOccuringValues);
    delete pivOccuringValues;
    pivOccuringValues = values;
}

void ZYRDChiSquareResult::setOccuringValue(long j, char* text, long size) {
    if (pivOccuringValues == nullptr) {
        pivOccuringValues = new ZYRArray<char*>(nullptr, size);
    }
    // The text that held column j before is freed here, so a column may be set again with a new
    // text. The size matters only on the call that creates the array.
    delete[] pivOccuringValues->replaceAtPosition(j, text);
}

void ZYRDChiSquareResult::setRowOfContingencyTable(long i, const ZYRArray<long>* counts,
                                                   char* partitionName, long size) {
    if (pivContingencyTable == nullptr) {
        pivContingencyTable = new ZYRArray<const ZYRArray<long>*>(nullptr, size);
    }
    if (pivPartitionNames == nullptr) {
        pivPartitionNames = new ZYRArray<char*>(nullptr, size);
    }
    // Only the pointer is stored, so the caller's row must outlive the computation and any later
    // access or printing, up to reinit.
    pivContingencyTable->replaceAtPosition(i, counts);
    delete[] pivPartitionNames->replaceAtPosition(i, partitionName);
}

const ZYRArray<long>* ZYRDChiSquareResult::row(long i) const {
    return pivContingencyTable != nullptr ? pivContingencyTable->get(i) : nullptr;
}

// Translates a kept column position into the column index of the caller's rows. With column sums
// 5, 0, 7 the kept list is 0, 2, so position 1 gives column 2. Until a computation has created the
// list, positions and columns are the same.
long ZYRDChiSquareResult::keptColumn(long j) const {
    if (pivKeptColumns == nullptr) {
        return j;
    }
    return pivKeptColumns->get(j);
}

long ZYRDChiSquareResult::numberOfColumns() const {
    if (pivKeptColumns != nullptr && pivKeptColumns->numberOfElements() > 0) {
        return pivKeptColumns->numberOfElements();
    }
    return pivOccuringValues != nullptr ? pivOccuringValues->numberOfElements() : 0;
}

long ZYRDChiSquareResult::numberOfPartitions() const {
    return pivContingencyTable != nullptr ? pivContingencyTable->numberOfElements() : 0;
}

int ZYRDChiSquareResult::hasRow(long i) const {
    if (row(i) == nullptr) {
        return 0;
    }
    // Before the first computation there are no row sums, and a stored row is enough; afterwards
    // the row must also have a positive sum.
    return (pivRowSums == nullptr || pivRowSums->get(i) > 0) ? 1 : 0;
}

// Works in stages that depend on each other: row sums decide which partitions take part, column
// sums over those partitions decide which columns stay, and only then are expected values formed.
// The text list shrinks to the kept columns while the count rows keep their layout, so the object
// has to be emptied and refilled before it computes again.
short ZYRDChiSquareResult::computeChiSquareTest(const char* callerText) {
    const char* field = pivFieldName != nullptr ? pivFieldName : "";
    const char* caller = callerText != nullptr ? callerText : "";
    ivReliable = 0;
    long columns = pivOccuringValues != nullptr ? pivOccuringValues->numberOfElements() : 0;
    long slots = numberOfPartitions();

    if (pivRowSums == nullptr) {
        pivRowSums = new ZYRArray<long>(0, slots);
    }
    pivRowSums->removeAll();
    // A partition takes part when it has a row with counts: rows are stored
    // at the partition index, so partitions without counts leave gaps.
    long rows = 0;
    for (long i = 0; i < slots; ++i) {
        const ZYRArray<long>* r = row(i);
        long sum = 0;
        if (r != nullptr) {
            for (long j = 0; j < columns; ++j) {
                sum += r->get(j);
            }
        }
        // An absent row also gets a sum, 0, so the row sums stay indexed by partition slot.
        pivRowSums->replaceAtPosition(i, sum);
        // Without columns every sum is 0. Counting the stored rows anyway lets the missing columns
        // be reported as 2175 instead of as too few partitions.
        if (r != nullptr && (sum > 0 || columns == 0)) {
            ++rows;
        }
    }
    if (rows < 2) {
        if (ZYRMsg::cvTraceLevel > 0) {
            ZYRMsg::exception(-2, 8, 2174, field, caller, asInt(rows).c_str());
        }
        return -2;
    }
    if (columns == 0) {
        if (ZYRMsg::cvTraceLevel > 0) {
            ZYRMsg::exception(-2, 8, 2175, field, caller, "0");
        }
        return -2;
    }

    ivTotalCount = 0;
    if (pivColumnSums == nullptr) {
        pivColumnSums = new ZYRArray<long>(0, columns);
    }
    pivColumnSums->removeAll();
    if (pivKeptColumns == nullptr) {
        pivKeptColumns = new ZYRArray<long>(-1, columns);
    }
    pivKeptColumns->removeAll();
    // Index into the text list as it shrinks, whereas j keeps running over the original columns.
    long position = 0;
    for (long j = 0; j < columns; ++j) {
        long sum = 0;
        for (long i = 0; i < slots; ++i) {
            // A positive sum implies that the row exists, so the row pointer needs no null test
            // here.
            if (pivRowSums->get(i) > 0) {
                sum += row(i)->get(j);
            }
        }
        ivTotalCount += sum;
        pivColumnSums->replaceAtPosition(j, sum);
        if (sum != 0) {
            pivKeptColumns->addAsLast(j);
            ++position;
        } else {
            // With sums 5, 0, 7, column 1 is dropped at position 1, the text of column 2 moves
            // down to that position, and position does not advance. The texts then line up with
            // the kept list 0, 2. The text must be freed before its slot is removed.
            delete[] pivOccuringValues->get(position);
            pivOccuringValues->removeAtPosition(position);
        }
    }
    long kept = pivKeptColumns->numberOfElements();
    // Only partitions and columns with counts enter: 3 such partitions and 4 kept columns give 3 *
    // 2 = 6.
    ivDegreesOfFreedom = static_cast<int>((kept - 1) * (rows - 1));
    if (kept < 2) {
        if (ZYRMsg::cvTraceLevel > 0) {
            ZYRMsg::exception(-2, 8, 2175, field, caller, asInt(kept).c_str());
        }
        return -2;
    }

    ivChiSquareStat = 0.0;
    ivExpectedBelow1 = 0;
    ivExpectedBelow5 = 0;
    double total = static_cast<double>(ivTotalCount);
    for (long i = 0; i < slots; ++i) {
        long rowSum = pivRowSums->get(i);
        if (rowSum <= 0) {
            continue;
        }
        for (long k = 0; k < kept; ++k) {
            long j = pivKeptColumns->get(k);
            // The sums are converted before multiplying, so the product cannot overflow a long.
            // For rows 10, 20 and 20, 10 each expected value is 30 * 30 / 60 = 15, each cell adds
            // 25 / 15, and the statistic is about 6.67. Kept columns and used rows have positive
            // sums, so the division by expected below never meets 0.
            double expected =
                static_cast<double>(pivColumnSums->get(j)) * static_cast<double>(rowSum) / total;
            // A cell below 1 is counted here and again in the test against 5.
            if (expected < 1.0) {
                ++ivExpectedBelow1;
            }
            double diff = static_cast<double>(row(i)->get(j)) - expected;
            ivChiSquareStat += diff * diff / expected;
            if (expected < 5.0) {
                ++ivExpectedBelow5;
            }
        }
    }

    int error = 0;
    double p = chipcum(ivChiSquareStat, ivDegreesOfFreedom, error);
    // The upper tail: the chance of a statistic larger than the one found if field and partitions
    // are independent. After an error chipcum returns 0, so this holds 1 when the method fails.
    ivProbability = 1.0 - p;
    if (error != 0) {
        return ZYRMsg::exception(-2, 8, 2176, field, caller);
    }
    // Only cells below 1 decide reliability; cells below 5 are counted for information.
    ivReliable = ivExpectedBelow1 == 0 ? 1 : 0;
    ivValid = 1;
    return 0;
}

const char* ZYRDChiSquareResult::getOccuringValue(long j) const {
    // The texts were already compacted by the computation, so j is used directly, unlike in the
    // count accessors, which go through the kept list.
    return pivOccuringValues != nullptr ? pivOccuringValues->get(j) : nullptr;
}

const char* ZYRDChiSquareResult::getPartitionName(long i) const {
    return pivPartitionNames != nullptr ? pivPartitionNames->get(i) : nullptr;
}

long ZYRDChiSquareResult::getColumnSum(long j) const {
    if (pivColumnSums == nullptr || pivKeptColumns == nullptr) {
        return 0;
    }
    // Column sums stay indexed by the original column, hence the translation. A negative entry
    // means there is no such kept column.
    long column = pivKeptColumns->get(j);
    return column < 0 ? 0 : pivColumnSums->get(column);
}

long ZYRDChiSquareResult::getRowSum(long i) const {
    return pivRowSums != nullptr ? pivRowSums->get(i) : 0;
}

long ZYRDChiSquareResult::getContingencyTable(long i, long j) const {
    const ZYRArray<long>* r = row(i);
    long column = keptColumn(j);
    if (r == nullptr || column < 0) {
        return 0;
    }
    return r->get(column);
}

double ZYRDChiSquareResult::getExpectedValue(long i, long j) const {
    // Expected values are not stored but formed again from the sums; an empty total would
    // otherwise divide by 0.
    if (pivRowSums == nullptr || pivColumnSums == nullptr || ivTotalCount == 0) {
        return 0.0;
    }
    return static_cast<double>(getRowSum(i)) * static_cast<double>(getColumnSum(j)) /
           static_cast<double>(ivTotalCount);
}

// The arrays themselves stay allocated and are only emptied, so the next field can fill them
// again.
void ZYRDChiSquareResult::reinit() {
    delete[] pivFieldName;
    pivFieldName = nullptr;
    freeTexts(pivPartitionNames);
    freeTexts(pivOccuringValues);
    if (pivContingencyTable != nullptr) {
        pivContingencyTable->removeAll();
    }
    if (pivRowSums != nullptr) {
        pivRowSums->removeAll();
    }
    if (pivColumnSums != nullptr) {
        pivColumnSums->removeAll();
    }
    if (pivKeptColumns != nullptr) {
        pivKeptColumns->removeAll();
    }
    ivChiSquareStat = 0.0;
    ivProbability = 0.0;
    ivExpectedBelow1 = 0;
    ivExpectedBelow5 = 0;
    ivDegreesOfFreedom = 0;
    ivTotalCount = 0;
    ivReliable = 0;
    ivValid = 0;
}

// --- Distribution functions --------------------------------------------------

double ZYRDChiSquareResult::erff(double x) {
    // Beyond these limits the exact value is about 1e-75 on one side and rounds to 2 in double
    // precision on the other.
    if (x >= 13.0) {
        return 0.0;
    }
    if (x <= -6.25) {
        return 2.0;
    }
    return std::erfc(x);
}

double ZYRDChiSquareResult::norpcum(double x) {
    // Going through the complementary function keeps small lower-tail values accurate, where 1
    // minus a number near 1 would lose digits. At x = 0 it gives 0.5.
    return 0.5 * erff(-x / std::sqrt(2.0));
}

double ZYRDChiSquareResult::loggamma(double x, int& error) {
    error = 0;
    if (x <= 0.0) {
        error = 1;
        return 0.0;
    }
    // Close to 0, Gamma(x) behaves like 1/x, so its logarithm is -log(x).
    if (x <= 1e-15) {
        return -std::log(x);
    }
    if (x <= 1.28e305) {
        return std::lgamma(x);
    }
    error = 2;
    return 0.0;
}

// Up to 1000 degrees of freedom the value comes from the recurrence P(k) = P(k-2) - 2 *
// density(k), started at k = 2 for even and k = 3 for odd k. Larger k use a normal approximation.
// The cut-offs come first, so the logarithms further down see positive arguments.
double ZYRDChiSquareResult::chipcum(double x, long k, int& error) {
    error = 0;
    if (k < 1) {
        error = 1;
        return 0.0;
    }
    // A statistic that is not a number would pass every cut-off below and
    // come back as a probability.
    if (std::isnan(x)) {
        error = 8;
        return 0.0;
    }
    if (x <= 1e-6) {
        return 0.0;
    }
    if (x > 1e6) {
        return 1.0;
    }
    if (k <= 1000 && x > 2000.0) {
        return 1.0;
    }
    if (k > 1000) {
        double dk = static_cast<double>(k);
        double s = 2.0 / (9.0 * dk);
        // The Wilson-Hilferty approximation: the cube root of x/k is nearly normal with mean 1 - s
        // and variance s. For x = k = 1800, s is 1/8100, z is about 0.011 and the result about
        // 0.504.
        double z = (std::cbrt(x / dk) - 1.0 + s) / std::sqrt(s);
        return norpcum(z);
    }
    double y = 0.5 * x;
    double p = 0.0;
    if (k % 2 == 0) {
        // For 2 degrees of freedom the distribution is exactly 1 - exp(-x/2). With x = 4 and k = 4
        // this gives 0.8647, the loop takes off 0.2707, and 0.594 remains.
        p = 1.0 - expOrZero(-y);
        for (long j = 4; j <= k; j += 2) {
            p -= 2.0 * density(x, j, error);
            if (error != 0) {
                return 0.0;
            }
        }
    } else {
        double lg15 = loggamma(1.5, error);
        double p3 = 0.0;
        if (x <= 10.0) {
            // P(3/2, y) from its power series.
            double sum = 0.0;
            double power = y; // y^m / (m - 1)!
            bool converged = false;
            for (long m = 1; m <= 30; ++m) {
                if (m > 1) {
                    power *= y / static_cast<double>(m - 1);
                }
                // The series runs y/1.5 - y^2/2.5 + y^3/(2 * 3.5) and so on. Since y is at most 5
                // here, the terms fall below the tolerance well within 30 steps.
                double term = (m % 2 == 1 ? power : -power) / (static_cast<double>(m) + 0.5);
                sum += term;
                if (std::fabs(term) < 1e-9) {
                    converged = true;
                    break;
                }
            }
            if (!converged) {
                error = 2;
                return 0.0;
            }
            // The logarithm below needs a positive sum.
            if (sum <= 0.0) {
                error = 4;
                return 0.0;
            }
            // The sum carries one factor y of the leading y^1.5, so the square root of y is
            // supplied here, together with the division by Gamma(1.5).
            p3 = std::exp(0.5 * std::log(y) + std::log(sum) - lg15);
        } else {
            // The upper tail as an integral over s in (0, 26] with t = 13x/s,
            // summed by the trapezoidal rule with an end correction.
            double gamma15 = std::exp(lg15);
            double q = 0.0;
            // s = 0 corresponds to t at infinity and adds nothing, and s = 26 is t = y, the lower
            // limit, which is handled separately below.
            for (long s = 1; s <= 25; ++s) {
                double t = 13.0 * x / static_cast<double>(s);
                double e = expOrZero(-t);
                if (e != 0.0) {
                    q += std::pow(t, 1.5) * e / (gamma15 * static_cast<double>(s));
                }
            }
            // The end point s = 26 has half weight, 1/2 * 1/26 = 1/52; the bracket holds the end
            // correction.
            double factor = (1.0 / 52.0) * (1.01282051 + 0.5 / 156.0 - x / 312.0);
            double e = expOrZero(-y);
            if (e != 0.0 && factor != 0.0) {
                q += std::pow(y, 1.5) * e / gamma15 * factor;
            }
            p3 = 1.0 - q;
        }
        if (k == 1) {
            // The recurrence run backwards, from 3 degrees of freedom down to 1.
            p = p3 + 2.0 * density(x, 3, error);
        } else {
            p = p3;
            for (long j = 5; j <= k; j += 2) {
                p -= 2.0 * density(x, j, error);
                if (error != 0) {
                    return 0.0;
                }
            }
        }
        if (error != 0) {
            return 0.0;
        }
    }
    // Rounding in the subtractions can push p slightly outside 0 to 1. Small excursions are
    // snapped to the limit, larger ones are errors: 1.0000003 becomes 1, while 1.01 gives error 8.
    if (p > 0.999999999) {
        if (p <= 1.005) {
            return 1.0;
        }
        error = 8;
        return 0.0;
    }
    if (p >= -1e-8 && p <= 1e-9) {
        return 0.0;
    }
    if (p < -1e-8) {
        error = 8;
        return 0.0;
    }
    return p;
}

// --- Printed form ----------------------------------------------------------

std::ostream& operator<<(std::ostream& os, const ZYRDChiSquareResult& r) {
    os << "Field name:                " << (r.pivFieldName != nullptr ? r.pivFieldName : "")
       << std::endl;
    os << "Is valid result:           " << r.ivValid << std::endl;
    os << "Is reliable result:        " << r.ivReliable << std::endl;
    os << "Degree of freedom:         " << r.ivDegreesOfFreedom << std::endl;
    os << "Chi Square Stat:           " << r.ivChiSquareStat << std::endl;
    os << "Probability > C:           " << r.ivProbability << std::endl;
    os << "Expected values  < 1:      " << r.ivExpectedBelow1 << std::endl;
    os << "Expected values  < 5:      " << r.ivExpectedBelow5 << std::endl;
    // A finished but unreliable test has a cell below 1, which is also counted below 5, so it
    // still prints its table. This return is for objects with no finished test and no low cells.
    if (!r.ivReliable && r.ivExpectedBelow5 == 0) {
        return os;
    }
    long kept = r.pivKeptColumns != nullptr ? r.pivKeptColumns->numberOfElements() : 0;
    os << "Contingency table with expected values: " << std::endl;
    // The precision stays set on the caller's stream after the call; the figures above use
    // whatever precision it had before.
    os.precision(15);
    os << "     ";
    for (long k = 0; k < kept; ++k) {
        const char* value = r.getOccuringValue(k);
        os << (value != nullptr ? value : "") << "  ";
    }
    os << ": " << std::endl;
    for (long i = 0; i < r.numberOfPartitions(); ++i) {
        // i is the caller's partition index, so slots that took no part in the test are skipped
        // rather than printed as zero rows.
        if (!r.hasRow(i)) {
            continue;
        }
        const char* name = r.getPartitionName(i);
        os << (name != nullptr ? name : "") << ": ";
        for (long k = 0; k < kept; ++k) {
            os << r.getContingencyTable(i, k) << "(" << r.getExpectedValue(i, k) << ") ";
        }
        os << ": " << r.getRowSum(i) << std::endl;
    }
    for (long k = 0; k < kept; ++k) {
        os << "--------";
    }
    os << std::endl;
    for (long k = 0; k < kept; ++k) {
        os << "  " << r.getColumnSum(k) << "  ";
    }
    os << ": " << r.ivTotalCount << std::endl;
    return os;
}
