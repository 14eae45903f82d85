// Deciding, costing and writing split tests.
#include "mining/tree/model/Test.h"

#include "mining/tree/data/CategFtr.h"
#include "mining/tree/data/DataVector.h"
#include "mining/tree/program/TreeMemory.h"
#include "mining/tree/program/TreeRun.h"

#include <cmath>
#include <ostream>

namespace zyr::tree {

namespace {

// A category code from a value: truncation, and no code at all for values
// that no int can hold.
bool toCode(float value, int& code) {
    // The range test must come before the cast, since converting a float that does not fit an int
    // is undefined. NaN fails both comparisons and is refused through the negation. On refusal the
    // caller's code stays untouched.
    if (!(value > -2147483648.0f && value < 2147483648.0f)) {
        return false;
    }
    code = static_cast<int>(value);
    return true;
}

// Falls back to an empty text when the feature is not a CategFtr or the code has no name, so the
// print methods never stream a null pointer.
const char* valueText(const Feature* f, int code) {
    const auto* c = dynamic_cast<const CategFtr*>(f);
    const char* text = c != nullptr ? c->values.lookup(code) : nullptr;
    return text != nullptr ? text : "";
}

} // namespace

Test::Test(Feature* feature, float threshold, double cost)
    : feature_(feature), threshold_(threshold), cost_(cost) {
    MemUsed += static_cast<std::int64_t>(sizeof(Test));
}

// A null set becomes an empty one, so the test then holds for no category.
Test::Test(Feature* feature, const Set* values, double cost)
    : feature_(feature), set_(values != nullptr ? values->copy() : new Set(0)), cost_(cost) {
    MemUsed += static_cast<std::int64_t>(sizeof(Test));
}

Test::~Test() {
    // Takes back what either constructor added. Only the object itself is counted, not its set,
    // and the deleted copy operations keep the two sides in balance.
    MemUsed -= static_cast<std::int64_t>(sizeof(Test));
}

bool Test::categorical() const {
    return feature_ != nullptr && feature_->type == FtrCategorical;
}

// A value equal to the threshold fails, and so does NaN, since every comparison with it is false.
// Features of other types always fail.
int Test::apply(float value) const {
    if (feature_ == nullptr) {
        return 0;
    }
    if (feature_->type == FtrContinuous) {
        return value < threshold_ ? 1 : 0;
    }
    if (categorical()) {
        int code = 0;
        // The order matters: contains() may only see a code that toCode() has filled in, and
        // setSet() can leave the set null.
        return set_ != nullptr && toCode(value, code) && set_->contains(code) ? 1 : 0;
    }
    return 0;
}

int Test::apply(const DataVector* record) const {
    if (record == nullptr || record->values == nullptr || feature_ == nullptr ||
        feature_->fieldIndex < 0) {
        return 0;
    }
    // Narrowing to float gives the value the precision of the threshold. A recorded 0.1 against
    // the threshold 0.1f compares equal and fails, whereas as a double it would be slightly
    // smaller and hold.
    return apply(static_cast<float>(record->values[feature_->fieldIndex]));
}

// 0 is returned both for category 0 and when there is no usable value, so the caller cannot tell
// the two apart.
int Test::index(const DataVector* record) const {
    int code = 0;
    if (record == nullptr || record->values == nullptr || feature_ == nullptr ||
        feature_->fieldIndex < 0 ||
        !toCode(static_cast<float>(record->values[feature_->fieldIndex]), code)) {
        return 0;
    }
    return code;
}

double Test::cost(const int* subsetCounts) const {
    if (feature_ == nullptr) {
        return 0.0;
    }
    if (feature_->type == FtrContinuous) {
        return ParCost;
    }
    if (categorical()) {
        int n = subsetCounts != nullptr && feature_->fieldIndex >= 0
                    ? subsetCounts[feature_->fieldIndex]
                    : 0;
        double l = std::log(static_cast<double>(n));
        // The floor also covers a count of 0, whose logarithm is minus infinity. Counts of 1 and 2
        // cost 1, and from 3 on the logarithm itself counts, rounded to float: about 2.9957 for
        // 20.
        return l < 1.0 ? 1.0 : static_cast<double>(static_cast<float>(l));
    }
    return 0.0;
}

void Test::print(std::ostream& out) const {
    if (feature_ == nullptr) {
        return;
    }
    out << '\n' << feature_->name << '\n';
    if (feature_->type == FtrContinuous) {
        out << " < " << threshold_ << '\n';
    } else if (categorical() && set_ != nullptr) {
        // The number of values goes before them, so a reader knows how many lines belong to the
        // set.
        out << " in " << static_cast<long>(set_->count()) << '\n';
        for (long i = 0; i < set_->count(); ++i) {
            out << valueText(feature_, (*set_)[i]) << '\n';
        }
    }
}

void Test::print2(std::ostream& out, int holds) const {
    if (feature_ == nullptr) {
        return;
    }
    out << "( " << feature_->name << ":";
    if (feature_->type == FtrContinuous) {
        // The two signs are exact complements, so the rules of both children together cover every
        // ordinary value, the threshold included.
        out << (holds != 0 ? " < " : " >= ") << threshold_;
    } else if (categorical() && set_ != nullptr) {
        out << (holds != 0 ? " in" : " not in") << " [";
        for (long i = 0; i < set_->count(); ++i) {
            out << " " << valueText(feature_, (*set_)[i]);
        }
        out << " ]";
    }
    out << " )" << '\n';
}

} // namespace zyr::tree
