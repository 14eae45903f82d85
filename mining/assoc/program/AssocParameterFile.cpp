// The kernel parameter file of an association run: the kernel reader, the
// view of its data cursor by field role, and its item constraints.
#include "mining/assoc/program/AssocParameterFile.h"

#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/input/ZYRDAtomicConstraint.h"
#include "kernel/input/ZYRDItemConstraints.h"
#include "kernel/input/ZYRDTaxonomyPath.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/params/ZYRAssocSeqPatParameters.h"
#include "mining/assoc/constraints/Condition.h"
#include "mining/assoc/input/AssocDataCursor.h"

#include <cstring>
#include <iostream>
#include <vector>

namespace {

// The data source of the parameter file, its item, transaction-id and
// customer-id fields found by the names the file gives.
class KernelDataCursor : public AssocDataCursor {
public:
    // Each lookup hands its result back through the fields_ slot passed to it. The customer-id
    // lookup runs only when the file names such a field; otherwise the slot keeps its null
    // initializer and hasCustomerField() reports false.
    explicit KernelDataCursor(ZYRDataInput* in) : in_(in) {
        in_->getDiscreteNonNumericField(ZYRAssocSeqPatParameters::pcvItemIdField, fields_[Item]);
        in_->getDiscreteNonNumericField(ZYRAssocSeqPatParameters::pcvTransactionIdField,
                                        fields_[TransactionId]);
        if (ZYRAssocSeqPatParameters::pcvCustomerIdField != nullptr) {
            in_->getDiscreteNonNumericField(ZYRAssocSeqPatParameters::pcvCustomerIdField,
                                            fields_[CustomerId]);
        }
    }

    // The customer-id field is optional and so not tested here; readAssocParameterFile drops a
    // cursor that fails this test.
    bool usable() const { return fields_[Item] != nullptr && fields_[TransactionId] != nullptr; }

    short open() override { return in_->open(); }
    int getNextRecord() override { return in_->getNextRecord(); }
    long getState() override { return in_->getState(); }
    void close() override { in_->close(); }
    void allValuesAreValid(int flag) override { in_->allValuesAreValid(flag); }
    bool hasCustomerField() const override { return fields_[CustomerId] != nullptr; }
    // A pipe (base table type 1) anywhere below the input runs its command
    // again on every pass.
    bool rerunsOnRewind() const override {
        // Starts at the input itself and follows getLowerLevelInput() until it returns null, so a
        // pipe beneath other layers is found as well.
        for (const ZYRDataInput* in = in_; in != nullptr; in = in->getLowerLevelInput()) {
            if (in->getBaseTableType() == 1) {
                return true;
            }
        }
        return false;
    }
    int getStringValue(Field field, const char*& text) override {
        ZYRCategoricalField* f = fields_[field];
        // A field that was not found reads as null text with result 0, so asking for the customer
        // id is allowed on data without one.
        if (f == nullptr) {
            text = nullptr;
            return 0;
        }
        return f->getStringValue(text);
    }

private:
    // Borrowed from the kernel parameters; this class never deletes it.
    ZYRDataInput* in_;
    ZYRCategoricalField* fields_[3] = {nullptr, nullptr, nullptr};
};

// Owns the one cursor of the process. assocDataCursor() lends out the bare pointer, which dangles
// once a later readAssocParameterFile call replaces or resets the cursor.
std::unique_ptr<KernelDataCursor> cursor;

// The comparison is exact and case-sensitive. Unknown text gives DateNone just as a missing format
// does, without a message.
DateFormat dateFormatOf(const char* text) {
    if (text == nullptr) {
        return DateNone;
    }
    if (std::strcmp(text, "simpleInteger") == 0) {
        return DateSimpleInteger;
    }
    if (std::strcmp(text, "yymmdd") == 0) {
        return DateYymmdd;
    }
    if (std::strcmp(text, "yyddd") == 0) {
        return DateYyddd;
    }
    return DateNone;
}

} // namespace

short readAssocParameterFile(const char* parFile, const char* userId, const char* password,
                             ControlPar& cp, std::string& options) {
    // The reader is given writable character buffers, hence the local copies. A null user or
    // password is still passed on as null, not as an empty string, so the two cases stay distinct
    // for the reader.
    std::string name(parFile);
    std::string user(userId != nullptr ? userId : "");
    std::string secret(password != nullptr ? password : "");
    short rc = ZYRAssocSeqPatParameters::readParameterFile(
        name.data(), userId != nullptr ? user.data() : nullptr,
        password != nullptr ? secret.data() : nullptr);
    // Overwrites the local password copy ahead of every return below; the caller's own string is
    // left as it was.
    std::fill(secret.begin(), secret.end(), '\0');
    // Only a negative result counts as failure. Up to this point cp and options are unchanged;
    // zero and positive results both go on and end in 0 or -2.
    if (rc < 0) {
        return rc;
    }
    // The taxonomy tables and name mappings are read by their own cursors
    // once the data's items are numbered.
    cp.taxonomy = ZYRAssocSeqPatParameters::taxonomyPresent() ? 1 : 0;
    cp.names = ZYRAssocSeqPatParameters::nameMappingsPresent() ? 1 : 0;
    // The pointer is shared with the kernel parameters, not copied, and assocParameterConstraints
    // reads through it later. The constraints flag on the next line is derived from it, so the two
    // must change together.
    cp.itemConstraints = ZYRAssocSeqPatParameters::pcvItemConstraints;
    cp.constraints = cp.itemConstraints != nullptr ? 1 : 0;
    cp.dateFormat = dateFormatOf(ZYRAssocSeqPatParameters::pcvTimeFormat);
    options = ZYRMiningParameters::pcvOptions != nullptr ? ZYRMiningParameters::pcvOptions : "";
    ZYRDataInput* in = ZYRMiningParameters::getDataCursor();
    // A file without a data source is no error: the controls and options are still filled and the
    // result is 0.
    if (in != nullptr) {
        cursor = std::make_unique<KernelDataCursor>(in);
        if (!cursor->usable()) {
            std::cerr << "The data source of " << parFile
                      << " has no categorical item or transaction-id field of the names given."
                      << std::endl;
            // Dropping the cursor makes assocDataCursor() return null after this failure. cp and
            // options have already been filled by then, so a caller must go by the negative
            // result.
            cursor.reset();
            return -2;
        }
    }
    return 0;
}

int32_t assocResultType() {
    return static_cast<int32_t>(ZYRMiningParameters::cvResultType);
}

AssocDataCursor* assocDataCursor() {
    return cursor.get();
}

// Element 0 of a path is its child category and element 1 its parent. With the paths (5, 9), (7,
// 9), (3, 5) the result starts at 5, ignores the second path because 9 is not 5, and becomes 3 at
// the last. The list is walked once, so the order of the paths matters.
int32_t assocItemCategory() {
    const ZYRArray<ZYRDTaxonomyPath*>* paths = ZYRAssocSeqPatParameters::pcvTaxPaths;
    int32_t cat = -1;
    bool first = true;
    for (long i = 0; paths != nullptr && i < paths->numberOfElements(); ++i) {
        const ZYRDTaxonomyPath* p = paths->get(i);
        const ZYRArray<long>* cats = p != nullptr ? p->getCategoryNumbers() : nullptr;
        // A path without both a child and a parent is skipped and leaves first set, so the start
        // comes from the first complete path.
        if (cats == nullptr || cats->numberOfElements() < 2) {
            continue;
        }
        if (first) {
            cat = static_cast<int32_t>(cats->get(0));
            first = false;
        } else if (cats->get(1) == cat) {
            cat = static_cast<int32_t>(cats->get(0));
        }
    }
    return cat;
}

// Copies the kernel's nested arrays into plain vectors of strings, one inner vector for each
// conjunction, and builds the condition from them.
std::unique_ptr<Condition> assocParameterConstraints(const ControlPar& cp, const ItemHash* h,
                                                     const Names* names) {
    const ZYRDItemConstraints* ic = cp.itemConstraints;
    if (ic == nullptr || ic->getConjunctions() == nullptr) {
        return nullptr;
    }
    std::vector<std::vector<std::string>> conjunctions;
    const auto* list = ic->getConjunctions();
    for (long i = 0; i < list->numberOfElements(); ++i) {
        std::vector<std::string> values;
        const ZYRArray<ZYRDAtomicConstraint*>* conj = list->get(i);
        // A null conjunction still adds an empty vector, and a null constraint or value an empty
        // string, so positions and counts match the kernel's list.
        for (long j = 0; conj != nullptr && j < conj->numberOfElements(); ++j) {
            const ZYRDAtomicConstraint* a = conj->get(j);
            values.emplace_back(a != nullptr && a->getValue() != nullptr ? a->getValue() : "");
        }
        conjunctions.push_back(std::move(values));
    }
    // The first argument is the negation flag: 0 for a positive sign, 1 for a negative one.
    return std::make_unique<Condition>(ic->isPositive() ? 0 : 1, conjunctions, h, names);
}
