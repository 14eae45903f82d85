// ZYRRImport: turns the current mining record into the numbers a network
// reads: one unit per input field, or one unit per value for categorical
// inputs with more than two values when expansion is on, followed by the
// teach value (prediction) or the one-of-N class units (classification) of
// the output field. Its stream record carries only the number of fields;
// the layout is rebuilt whenever the source fields are set.
//
// The static operations answer questions about a class field (number of
// classes, labels, class index of the current value) for the
// classification agent.
#ifndef ZYR_MINING_NEURAL_ZYRRIMPORT_H
#define ZYR_MINING_NEURAL_ZYRRIMPORT_H

#include "kernel/base/ZYRArray.h"
#include "mining/neural/KQRObject.h"

#include <vector>

class ZYRField;

class ZYRRImport : public KQRObject {
public:
    explicit ZYRRImport(const char* name);

    // Stores the fields (not owned) and lays out the output buffer. 1.
    long setSourceFields(ZYRArray<ZYRField*>* sourceFields, long expand, ZYRField* classField);
    void setInClassifier() { ivClassifier = 1; }

    long save(std::ostream& out) override;
    long restore(std::istream& in) override;
    long beginEpoch() override;
    // Fills the output buffer from the fields' current values. 0.
    long process() override;
    long endEpoch() override { return 0; }
    long reset() override;

    long getInputSize() const { return ivInputSize; }
    long getOutputSize() const { return ivOutputSize; }
    const std::vector<long>& getUnitCounts() const { return ivUnitCounts; }

    static long nbOfClasses(ZYRField* field);
    // New labels, owned by the caller (texts with new[]).
    static ZYRArray<char*>* classLabels(ZYRField* field);
    static long classValue(ZYRField* field, const char* text);
    static long classValue(ZYRField* field);
    static void setClassValue(ZYRField* field, long present, long classIndex);
    // A new field of the same kind, owned by the caller.
    static ZYRField* cloneClassField(ZYRField* field, const char* name);

    KQRStringParameter SourceFileName;
    KQRDiscreteParameter NumFieldsPerRecord;
    KQRStringParameter Delimiters;
    // The input units followed by the output units; neither saved nor
    // restored.
    KQRFloatBuffer OutputBuffer;

private:
    ZYRArray<ZYRField*>* pivSourceFields = nullptr;
    ZYRField* pivClassField = nullptr;
    long ivExpand = 0;
    long ivInputSize = 0;
    long ivOutputSize = 0;
    std::vector<long> ivUnitCounts;
    long ivClassifier = 0;
};

#endif
