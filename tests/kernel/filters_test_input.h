// Test support for the input-filter tests: a small input over records held
// in memory, with one numeric or categorical field a column. It counts the
// records it delivers and can report a size other than its record count,
// so that a test sees what a filter asks of the input below it.
#ifndef ZYR_TESTS_KERNEL_FILTERS_TEST_INPUT_H
#define ZYR_TESTS_KERNEL_FILTERS_TEST_INPUT_H

#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDataInput.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

class ZYRTestInput : public ZYRDataInput {
public:
    // columns: "N:name" a numeric field of type 1, "C:name" a categorical
    // field of type 0. A value "?" is missing.
    explicit ZYRTestInput(const std::vector<std::string>& columns) {
        for (const std::string& c : columns) {
            std::string name = c.substr(2);
            if (c[0] == 'N') {
                auto* f =
                    new ZYRNumericField(name.c_str(), ZYR_FT_CONTINUOUS, new ZYRFieldDescr(12));
                f->setAlwaysValid(0);
                pivNumericFields->addAsLast(f);
                ivColumns.push_back(f);
            } else {
                auto* f = new ZYRCategoricalField(name.c_str(), 16, ZYR_FT_CATEGORICAL);
                f->setAlwaysValid(0);
                pivCategoricalFields->addAsLast(f);
                ivColumns.push_back(f);
            }
        }
    }
    ~ZYRTestInput() override {
        for (ZYRField* f : ivColumns) {
            delete f;
        }
    }

    void addRecord(const std::vector<std::string>& values) { ivRows.push_back(values); }
    // Records 1 .. n with the number k in every numeric column and "c<k>"
    // in every categorical one.
    void addNumbered(long n) {
        for (long k = 1; k <= n; ++k) {
            std::vector<std::string> row;
            for (ZYRField* f : ivColumns) {
                row.push_back(f->isNumeric() ? std::to_string(k) : "c" + std::to_string(k));
            }
            addRecord(row);
        }
    }
    // Records 1 .. n as addNumbered makes them, computed as they are read
    // instead of held.
    void generateNumbered(long n) { ivGenerated = n; }
    void clearRecords() {
        ivRows.clear();
        ivGenerated = -1;
    }
    // The size getInputSize reports; by default the record count.
    void reportSize(long size) {
        ivReportedSize = size;
        ivSizeGiven = true;
    }
    // Delivers only the first n records (a truncated source).
    void deliverOnly(long n) { ivDeliverLimit = n; }

    long getBaseTableType() const override { return 0; }
    ZYRDataInput* getLowerLevelInput() const override { return nullptr; }
    short open() override {
        ivState = 0;
        ivPosition = 0;
        ivRecordNumber = 0;
        ++ivOpens;
        return 0;
    }
    long getInputSize() override { return ivSizeGiven ? ivReportedSize : recordCount(); }
    int getNextRecord() override {
        if (ivState != 0) {
            return 0;
        }
        long limit = recordCount();
        if (ivDeliverLimit >= 0 && ivDeliverLimit < limit) {
            limit = ivDeliverLimit;
        }
        if (ivPosition >= limit) {
            ivState = 1;
            return 0;
        }
        ++ivPosition;
        if (ivGenerated >= 0) {
            for (ZYRField* f : ivColumns) {
                if (f->isNumeric()) {
                    static_cast<ZYRNumericField*>(f)->setValue(static_cast<double>(ivPosition));
                } else {
                    std::string text = "c" + std::to_string(ivPosition);
                    static_cast<ZYRCategoricalField*>(f)->setValue(text.c_str());
                }
            }
            ++ivRecordNumber;
            ++ivDelivered;
            return 1;
        }
        const std::vector<std::string>& row = ivRows[static_cast<std::size_t>(ivPosition - 1)];
        for (std::size_t i = 0; i < ivColumns.size(); ++i) {
            const std::string& v = i < row.size() ? row[i] : std::string("?");
            ZYRField* f = ivColumns[i];
            if (f->isNumeric()) {
                auto* n = static_cast<ZYRNumericField*>(f);
                if (v == "?") {
                    n->setValue(0.0, 0);
                } else {
                    n->setValue(std::strtod(v.c_str(), nullptr));
                }
            } else {
                auto* c = static_cast<ZYRCategoricalField*>(f);
                c->setValue(v == "?" ? "" : v.c_str());
            }
        }
        ++ivRecordNumber;
        ++ivDelivered;
        return 1;
    }
    int skipRecord(long n) override {
        for (long i = 0; i < n; ++i) {
            if (!getNextRecord()) {
                return 0;
            }
        }
        return 1;
    }
    long getState() const override { return ivState; }
    short rewind() override {
        if (ivState == 3) {
            return -2;
        }
        ivState = 0;
        ivPosition = 0;
        ivRecordNumber = 0;
        ++ivRewinds;
        return 0;
    }
    void close() override { ivState = 3; }
    long getRecordNumber() const override { return ivRecordNumber; }

    ZYRField* column(std::size_t i) const { return ivColumns[i]; }
    ZYRNumericField* numeric(std::size_t i) const {
        return static_cast<ZYRNumericField*>(ivColumns[i]);
    }
    ZYRCategoricalField* categorical(std::size_t i) const {
        return static_cast<ZYRCategoricalField*>(ivColumns[i]);
    }
    // Records delivered since construction, over every pass.
    long delivered() const { return ivDelivered; }
    long opens() const { return ivOpens; }
    long rewinds() const { return ivRewinds; }

private:
    long recordCount() const {
        return ivGenerated >= 0 ? ivGenerated : static_cast<long>(ivRows.size());
    }

    std::vector<ZYRField*> ivColumns;
    std::vector<std::vector<std::string>> ivRows;
    long ivReportedSize = 0;
    bool ivSizeGiven = false;
    long ivDeliverLimit = -1;
    long ivGenerated = -1;
    long ivState = 3;
    long ivPosition = 0;
    long ivRecordNumber = 0;
    long ivDelivered = 0;
    long ivOpens = 0;
    long ivRewinds = 0;
};

#endif
