// Test support of the neural framework tests: fixture paths, a record
// input that serves rows from memory into fields of its own, and the
// message service on files of its own.
#ifndef ZYR_TESTS_NEURAL_CORE_NEURAL_TEST_SUPPORT_H
#define ZYR_TESTS_NEURAL_CORE_NEURAL_TEST_SUPPORT_H

#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDataInput.h"
#include "tests/results/results_support.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace zyrtest {

// The source directory comes from the environment; an empty variable counts as unset. Otherwise it
// is cut from this header's own path: "/src/tests/neural/core/neural_test_support.h" gives "/src".
inline std::string neuralFixture(const std::string& name) {
    const char* dir = std::getenv("ZYR_SOURCE_DIR");
    std::string top = dir != nullptr && *dir != '\0' ? dir : "";
    if (top.empty()) {
        std::string here = __FILE__;
        top = here.substr(0, here.rfind("/tests/neural/core/"));
    }
    return top + "/tests/neural/core/" + name;
}

// One cell of a memory row: a number, a text, or missing.
struct Cell {
    enum Kind { Number, Text, Missing } kind;
    double number;
    std::string text;
    // The constructors are not explicit, so a row can be written as {1.5, "a", Cell::missing()}.
    // Write 0.0 and not 0 for zero: a literal 0 fits the number and the pointer constructor
    // equally well and does not compile.
    Cell(double v) : kind(Number), number(v) {}
    Cell(const char* t) : kind(Text), number(0), text(t) {}
    static Cell missing() {
        Cell c(0.0);
        c.kind = Missing;
        return c;
    }
};

// Serves its rows, in order, into the fields it was given (it owns them).
class MemoryInput : public ZYRDataInput {
public:
    // Each field goes into the common list and into exactly one of the two typed lists, in the
    // order given. That order also ties cell k of a row to field k.
    explicit MemoryInput(std::vector<ZYRField*> fields) : ivFields(std::move(fields)) {
        for (ZYRField* f : ivFields) {
            pivFields->addAsLast(f);
            if (f->isNumeric()) {
                pivNumericFields->addAsLast(f->castNumeric());
            } else {
                pivCategoricalFields->addAsLast(f->castCategorical());
            }
        }
    }
    // The fields die with the input, so a caller must not delete them, pass the same one twice or
    // use them afterwards.
    ~MemoryInput() override {
        for (ZYRField* f : ivFields) {
            delete f;
        }
    }
    void addRow(std::vector<Cell> row) { ivRows.push_back(std::move(row)); }

    long getBaseTableType() const override { return 0; }
    ZYRDataInput* getLowerLevelInput() const override { return nullptr; }
    // Starts again at the first row, also after the end or a close. In ivState 0 means open, 1
    // that the rows ran out and 3 not open.
    short open() override {
        ivState = 0;
        ivNext = 0;
        return 0;
    }
    long getInputSize() override { return static_cast<long>(ivRows.size()); }
    int getNextRecord() override {
        // With two rows the calls give 1, 1, 0, and then 0 until the next open or rewind. Reading
        // before open also gives 0.
        if (ivState != 0 || ivNext >= ivRows.size()) {
            ivState = 1;
            return 0;
        }
        const std::vector<Cell>& row = ivRows[ivNext++];
        // Stops at the shorter of the two: in a short row the remaining fields keep the values of
        // the row before.
        for (std::size_t k = 0; k < ivFields.size() && k < row.size(); ++k) {
            ZYRField* f = ivFields[k];
            const Cell& c = row[k];
            if (f->isNumeric()) {
                // A text cell in a numeric field counts as missing, with value 0 and flag 0. A
                // number in a categorical field is likewise marked not valid below.
                f->castNumeric()->setValue(c.number, c.kind == Cell::Number ? 1 : 0);
            } else if (c.kind == Cell::Text) {
                f->castCategorical()->setValue(c.text.c_str());
                f->setValid(1);
            } else {
                f->castCategorical()->setValue("");
                f->setValid(0);
            }
        }
        return 1;
    }
    // Skips by reading, so the fields hold the last row passed over. Skipping 0 rows succeeds;
    // skipping 5 of 3 returns 0 with the input at its end.
    int skipRecord(long n) override {
        for (long k = 0; k < n; ++k) {
            if (!getNextRecord()) {
                return 0;
            }
        }
        return 1;
    }
    long getState() const override { return ivState; }
    short rewind() override { return open(); }
    void close() override { ivState = 3; }
    long getRecordNumber() const override { return static_cast<long>(ivNext); }

private:
    std::vector<ZYRField*> ivFields;
    std::vector<std::vector<Cell>> ivRows;
    std::size_t ivNext = 0;
    long ivState = 3;
};

// A categorical field whose dictionary is closed to the given values.
inline ZYRCategoricalField* categorical(const char* name, std::vector<const char*> values) {
    // The new field belongs to the caller until it is handed to a MemoryInput, which deletes it.
    auto* f = new ZYRCategoricalField(name, 10, ZYR_FieldType(0));
    ZYRArray<char*> range(nullptr, 2);
    for (const char* v : values) {
        range.addAsLast(const_cast<char*>(v));
    }
    f->setValueRange(&range);
    f->setAlwaysValid(0);
    return f;
}

inline ZYRNumericField* numeric(const char* name, ZYR_FieldType type = ZYR_FieldType(1)) {
    auto* f = new ZYRNumericField(name, 12, type);
    f->setAlwaysValid(0);
    return f;
}

} // namespace zyrtest

#endif
