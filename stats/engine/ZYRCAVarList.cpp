// ZYRCAVarList: categorical fields as indicator columns, and the dependent
// variable's statistics that the training pass gathers on the way.
#include "stats/engine/ZYRCAVarList.h"

#include "kernel/fields/ZYRField.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "stats/engine/ZYRStInput.h"
#include "stats/engine/ZYRStatTrace.h"

#include <cmath>
#include <cstring>

namespace {

// Turns categorical fields into blocks of 0/1 columns and gathers statistics of the first selected
// field in the same pass over the data. In training, init reorders the selection, collects the
// member texts record by record, closes the input, and then calls finishDependent and
// initArrayOffsets. A list can also be filled by hand through appendVariable and updateVariable.
// Either way initArrayOffsets must run after the last member is added, because mapValues,
// getMapping and getNextMappingName work from the offsets it stores.
const char* const Source = "zyrsscva";

enum : long { TooFewValues = 7279, NoVariation = 7280 };

} // namespace

int ZYRCAVarList::isCategorical(const ZYRField* field) {
    if (field == nullptr) {
        return 0;
    }
    ZYR_FieldType type = field->getFieldType();
    return type == ZYR_FT_CATEGORICAL || type == ZYR_FT_BINARY;
}

ZYRCAVariable* ZYRCAVarList::find(const char* name) const {
    for (const auto& variable : ivVariables) {
        // The null test comes first because comparing a std::string with a null pointer is
        // undefined; a null name therefore matches nothing.
        if (name != nullptr && variable->getName() == name) {
            return variable.get();
        }
    }
    return nullptr;
}

short ZYRCAVarList::appendVariable(const char* name) {
    if (name == nullptr) {
        return -2;
    }
    // Duplicates are not looked for here: a second variable of the same name would be stored, but
    // find would keep returning the first.
    ivVariables.push_back(std::make_unique<ZYRCAVariable>(name));
    return 0;
}

short ZYRCAVarList::updateVariable(const char* name, const char* member) {
    ZYRCAVariable* variable = find(name);
    if (variable == nullptr) {
        if (appendVariable(name) != 0) {
            return -2;
        }
        variable = ivVariables.back().get();
    }
    // A known pair returns 0 unchanged, so repeated rows do no harm. A null member or one beyond
    // the limit passes on the -2 of append, and the variable itself stays in the list.
    if (variable->find(member) < 0) {
        return variable->append(member);
    }
    return 0;
}

void ZYRCAVarList::initArrayOffsets() {
    long offset = 0;
    for (const auto& variable : ivVariables) {
        // Blocks lie back to back in list order: member counts 4 and 2 give offsets 0 and 4 and an
        // indicator count of 6. Members added later do not move the offsets until this runs again.
        variable->setOffset(offset);
        offset += variable->getMemberCount();
    }
    ivIndicatorCount = offset;
}

long ZYRCAVarList::getNextNbOfMembers(long& index) const {
    if (index < 0 || index >= getVariableCount()) {
        return -1;
    }
    return ivVariables[static_cast<size_t>(index++)]->getMemberCount();
}

void ZYRCAVarList::mapValues(ZYRArray<ZYRField*>* fields, long firstCategorical, double* row,
                             long firstIndicator) const {
    if (ivIndicatorCount == 0) {
        return;
    }
    for (long i = 0; i < ivIndicatorCount; ++i) {
        row[firstIndicator + i] = 0.0;
    }
    for (long v = 0; v < getVariableCount(); ++v) {
        // Variable v is matched to its field by position alone, so the categorical fields must
        // stand in the order in which the variables were appended.
        const ZYRField* field = (*fields)[firstCategorical + v];
        const char* text = nullptr;
        if (field == nullptr || !field->getStringValue(text) || text == nullptr) {
            continue;
        }
        const ZYRCAVariable& variable = *ivVariables[static_cast<size_t>(v)];
        long m = variable.find(text);
        // A text that is not among the stored members sets nothing, so its record looks the same
        // as one with a missing value. With offset 4, member 1 and firstIndicator 3, the 1 goes to
        // row[8].
        if (m >= 0) {
            row[firstIndicator + variable.getOffset() + m] = 1.0;
        }
    }
}

long ZYRCAVarList::getMapping(const char* name, const char* member) const {
    const ZYRCAVariable* variable = find(name);
    if (variable == nullptr || variable->getMemberCount() == 0) {
        return -1;
    }
    long m = variable->find(member);
    return m < 0 ? -1 : variable->getOffset() + m;
}

void ZYRCAVarList::getNextMappingName(long& index, const char*& name, const char*& member) const {
    name = nullptr;
    member = nullptr;
    if (index >= 0) {
        const ZYRCAVariable* found = nullptr;
        for (const auto& variable : ivVariables) {
            // Offsets never decrease along the list, so the last one not above index belongs to
            // the right variable. One without members shares its offset with its successor, and
            // the successor wins. Index 5 with offsets 0 and 4 gives the second variable, member
            // 1.
            if (variable->getOffset() <= index) {
                found = variable.get();
            }
        }
        if (found != nullptr) {
            // The pointers refer to strings held by this list, so they are valid no longer than
            // those strings.
            name = found->getName().c_str();
            long m = index - found->getOffset();
            member = m < found->getMemberCount() ? found->getMember(m) : nullptr;
        }
    }
    ++index;
}

void ZYRCAVarList::addDependent(double y) {
    ++ivValid;
    // The sums are started by the first value itself, so the caller needs no separate start call.
    if (ivValid == 1) {
        ivDependent.reset(1);
    }
    ivDependent.add(&y);
    // The first value is both extremes and counts once for each; without the return the
    // comparisons below would count it again.
    if (ivValid == 1) {
        rvSmallest = y;
        rvLargest = y;
        ivSmallestCount = 1;
        ivLargestCount = 1;
        rvBoundedRange = 1.0;
        return;
    }
    if (y == rvLargest) {
        ++ivLargestCount;
    } else if (y > rvLargest) {
        // The range counts as bounded while neither extreme moves once two distinct values are
        // known. 0, 10, 5 keeps 1.0; 0, 10, 20 drops to 0.0 because 20 moves a largest value that
        // already differed from the smallest.
        if (rvSmallest != rvLargest) {
            rvBoundedRange = 0.0;
        }
        rvLargest = y;
        ivLargestCount = 1;
    }
    if (y == rvSmallest) {
        ++ivSmallestCount;
    } else if (y < rvSmallest) {
        if (rvSmallest != rvLargest) {
            rvBoundedRange = 0.0;
        }
        rvSmallest = y;
        ivSmallestCount = 1;
    }
}

short ZYRCAVarList::finishDependent(long selectedCount) {
    if (ivValid < selectedCount) {
        return ZYRStatTrace::message(-2, TooFewValues);
    }
    // Mean of squares minus squared mean cancels to nothing for values such
    // as 1e8 + 0.1 i; sums about the first value do not, and their unit
    // keeps values near 1e200 or 1e-200 in range.
    // Judged against the values' own size: data around 1e-10 vary although
    // their variance is far below any fixed threshold, and a spread of a few
    // units in the last place of the mean is rounding, not variation.
    double n = static_cast<double>(ivValid);
    double sum = ivDependent.sum(0);
    // Rounding can push the difference slightly below zero; fmax stops that from reaching the
    // square root.
    double variance = std::fmax(ivDependent.cross(0, 0) - sum * sum / n, 0.0) / n;
    int e = ivDependent.exponent(0);
    // The first value is brought into the unit of the sums before the mean offset is added, so
    // variance and mean are compared in one unit.
    double mean = std::ldexp(ivDependent.shift(0), -e) + sum / n;
    // Written as a negation so that a NaN also ends as no variation. All-zero data fail too, since
    // 0 > 0 is false.
    if (!(variance > 1e-30 * mean * mean)) {
        return ZYRStatTrace::message(-2, NoVariation);
    }
    rvMean = ivDependent.mean(0);
    rvStdDev = std::ldexp(std::sqrt(variance), e);
    double pMin = static_cast<double>(ivSmallestCount) / static_cast<double>(ivValid);
    double pMax = static_cast<double>(ivLargestCount) / static_cast<double>(ivValid);
    ZYRStatTrace::trace(Source, " percent mincount=" + ZYRStatTrace::number(pMin));
    ZYRStatTrace::trace(Source, " percent maxcount=" + ZYRStatTrace::number(pMax));
    // Shares 0.4 and 0.6 pass the first test; 0.02 and 0.6 pass through their sum; 1 to 100, with
    // 0.01 at each end, pass neither.
    if ((pMin > 0.1 && pMax > 0.1) || pMin + pMax > 0.5) {
        rvFrequentExtremes = 1.0;
    }
    return 0;
}

short ZYRCAVarList::init(ZYRDataSourceInput* input, ZYRArray<char*>* selected,
                         long& categoricalCount, long first) {
    ZYRArray<ZYRField*>* raw = nullptr;
    short rc = ZYRStInput::lookupFields(input, selected, raw, Source);
    if (rc != 0) {
        return rc;
    }
    std::unique_ptr<ZYRArray<ZYRField*>> fields(raw);
    long n = selected->numberOfElements();
    long count = 0;
    // Names and fields are swapped together, so position i means the same field in both arrays.
    auto exchange = [&](long i, long j) {
        ZYRField* f = (*fields)[i];
        fields->putAtPosition(i, (*fields)[j]);
        fields->putAtPosition(j, f);
        char* name = (*selected)[i];
        selected->putAtPosition(i, (*selected)[j]);
        selected->putAtPosition(j, name);
    };
    long i = n - 1;
    // Filled from the back: with first = 1, Y C1 A C2 B becomes Y C1 A B C2 and then Y B A C1 C2.
    // Positions before first are never touched.
    while (i >= first) {
        if (isCategorical((*fields)[i])) {
            ++count;
            --i;
            continue;
        }
        long j = i - 1;
        while (j >= first && !isCategorical((*fields)[j])) {
            --j;
        }
        if (j >= first) {
            exchange(i, j);
            ++count;
        } else if (count == 0) {
            break;
        }
        --i;
    }
    categoricalCount = count;

    rc = input->open();
    if (rc < 0) {
        ZYRStatTrace::trace(Source, "Error loading input data ");
        return rc;
    }
    // Appended before the pass so that variable v belongs to field n - count + v, even if it never
    // gets a member. This indexing needs a list that is empty when init starts.
    for (long k = n - count; k < n; ++k) {
        if (appendVariable((*selected)[k]) != 0) {
            input->close();
            return -2;
        }
    }
    while (input->getNextRecord()) {
        for (long v = 0; v < count; ++v) {
            const char* text = nullptr;
            if (!(*fields)[n - count + v]->getStringValue(text) || text == nullptr) {
                continue;
            }
            ZYRCAVariable& variable = *ivVariables[static_cast<size_t>(v)];
            if (variable.find(text) < 0) {
                // The result is ignored on purpose of the limit: after 32 members a new text is
                // left out and the record still counts.
                variable.append(text);
            }
        }
        double y = 0.0;
        // A record without a dependent value adds nothing to the statistics, though its
        // categorical texts have already been collected.
        if ((*fields)[0]->getRealValue(y)) {
            addDependent(y);
        }
    }
    input->close();
    // The number of selected fields is the minimum: five fields need at least five records with a
    // dependent value.
    rc = finishDependent(n);
    if (rc != 0) {
        return rc;
    }
    initArrayOffsets();
    if (ZYRMsg::cvTraceLevel >= 9) {
        for (const auto& variable : ivVariables) {
            variable->show();
        }
    }
    return 0;
}
