// ZYRNumericField: the number-valued field (types "cont", "discr-num" and
// "num"). Besides the value it carries a cyclic range (hours, weekdays), the
// bucketing of its continuous statistics (explicit limits, a width, or a
// number of buckets between limits, with a unit), an output precision, and
// either discrete statistics over its distinct values or continuous
// statistics. A field of type 4 starts discrete and turns continuous once it
// has seen more distinct values than ZYRField::cvMaxNbOfNumericValues.
//
// The value dictionary holds the distinct values as texts in the C form
// ("%.15g" with "."); a field of type 1 read from a parameter file has none.
#ifndef ZYR_KERNEL_FIELDS_ZYRNUMERICFIELD_H
#define ZYR_KERNEL_FIELDS_ZYRNUMERICFIELD_H

#include "kernel/fields/ZYRField.h"
#include "kernel/stats/ZYRContinuousStatistics.h"

#include <istream>

class ZYRNumericField : public ZYRField {
public:
    // Reads the field's block of a parameter file; the stream stands after
    // the field's header. rc 0 or the failing code (1290 .. 1293 are
    // reported with the field name and the offending values).
    ZYRNumericField(short& rc, std::istream& in, const char* name, ZYR_FieldType type,
                    ZYRFieldDescr* descriptor);
    ZYRNumericField(const char* name, ZYR_FieldType type, ZYRFieldDescr* descriptor);
    // Output field: a length of 1 or more is the precision and the width;
    // otherwise the width is the precision 12.
    ZYRNumericField(const char* name, long length, ZYR_FieldType type);
    // Constant of type 4 without name or dictionary.
    explicit ZYRNumericField(double value);
    ZYRNumericField();
    ~ZYRNumericField() override;

    using ZYRField::mergeWith;
    using ZYRField::setStatistics;

    // Parameter-file keywords of the width units, by unit.
    static const char* const cvWidthUnitKeywords[6];

    void setValue(double value) {
        ivValue = value;
        ivValid = 1;
    }
    void setValue(double value, int valid) {
        ivValue = value;
        ivValid = valid;
    }
    // Texts of the input that were not numbers (the value counts as
    // missing); the readers of text data count them.
    void countInvalidText() { ++ivInvalidTexts; }
    long getInvalidTextCount() const { return ivInvalidTexts; }

    void updateComputedValue(ZYR_ComputationState state) override;
    int putValue(char* buffer, unsigned int size, int cNumeric) const override;
    void writeFieldParFormat(std::ostream& os, int noNameMapping) const override;
    void writeSpecificMnbFormat(std::ostream& os) const override;
    long getIndexValue(ZYRField* other) override;
    int getIndexValue(long& index) const override;
    long getIndexValue() const override;
    // "%g" of the value into a buffer of the field's own, valid until the
    // next call on this field.
    int getStringValue(const char*& text) const override;
    const char* getStringValue() const override;
    // The value mapped into the cycle [begin, begin + length).
    int getRealValue(double& value) const override;
    double getRealValue() const override;
    ZYRArray<char*>* getAllStringValues() const override;
    ZYRArray<double>* getAllRealValues() const override;
    int isOrdered() const override { return 1; }
    long getCycleLength() const override { return static_cast<long>(ivCycleLength); }
    long getCycleBegin() const override { return static_cast<long>(ivCycleBegin); }
    // Types 1, 2 and 4 stay; any other becomes 4.
    void setFieldType(ZYR_FieldType type) override;

    // The value as read or computed, without the cycle.
    int getRealValueOriginal(double& value) const;
    double getRealValueOriginal() const { return ivValue; }

    void setValueByIndex(long i);
    void setValueRange(const ZYRArray<double>* values);
    // New text: the description of v, else its dictionary text, else v in
    // decimal.
    char* getDescriptionOfValue(long v) const;

    // Continuous statistics of the statistics passes; the second-pass
    // completions answer 0 when the pass must be repeated.
    void initStatistics();
    void updateStatistics();
    void updateContStatistics();
    void updateStatistics2();
    void updateContStatistics2();
    short completeStatistics();
    short completeContStatistics();
    short completeStatistics2();
    short completeContStatistics2();
    // Makes the field continuous now, carrying its discrete statistics over.
    void forceContinuous();
    short setStatistics(const ZYRContinuousStatistics& statistics);
    // Builds continuous statistics from stored values (see the statistics'
    // constructor from stored values); returns its code.
    short setStatistics(double minimum, double maximum, double valuesSum,
                        const ZYRArray<double>* bucketValueSums, double squaresSum,
                        const ZYRArray<double>* bucketSquaresSums, double lowest, double highest,
                        const ZYRArray<double>* limits, const ZYRArray<long>* frequencies,
                        long total, long validValues, int complete);
    // Count, mean, variance and extremes; 0 when they cannot be given.
    int numericStats(long& count, double& mean, double& variance, double& minimum,
                     double& maximum) const;
    // Merges another task's continuous statistics of the same field.
    short mergeWith(const ZYRNumericField& other, int secondPass);

    double getPrecision() const { return ivPrecision; }
    void setPrecision(double precision) { ivPrecision = precision; }
    double getCycleLengthValue() const { return ivCycleLength; }
    double getCycleBeginValue() const { return ivCycleBegin; }
    void setCycle(double length, double begin) {
        ivCycleLength = length;
        ivCycleBegin = begin;
    }
    double getBucketWidth() const { return ivBucketWidth; }
    long getNumberOfBuckets() const { return ivNumberOfBuckets; }
    // The most buckets a field may ask for (nb-buckets).
    static constexpr long cvMaxBuckets = 1000000;
    const ZYRArray<double>* getBucketLimits() const { return pivBucketLimits; }
    ZYR_WidthUnit getWidthUnit() const { return ivWidthUnit; }
    double getLowestLimit() const { return ivLowestLimit; }
    double getHighestLimit() const { return ivHighestLimit; }
    ZYRContinuousStatistics* getContinuousStatistics() const { return pivContinuousStatistics; }

private:
    // The type-4 switch: continuous statistics from the discrete ones.
    void becomeContinuous();
    short readBlock(std::istream& in);
    double dictionaryValue(long i, int& valid) const;

    double ivBucketWidth = 0.0;
    long ivNumberOfBuckets = 0;
    double ivValue = 0.0;
    double ivCycleLength = 0.0;
    double ivCycleBegin = 0.0;
    ZYRArray<double>* pivBucketLimits = nullptr;
    ZYR_WidthUnit ivWidthUnit = ZYR_WU_ABSOLUTE;
    double ivLowestLimit = 0.0;
    double ivHighestLimit = 0.0;
    double ivPrecision = 12.0;
    ZYRContinuousStatistics* pivContinuousStatistics = nullptr;
    mutable char ivText[64] = {};
    long ivInvalidTexts = 0;
    long ivDebugStampNF = 438402;
};

#endif
