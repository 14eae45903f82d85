// ZYRDClassificationResult: the result file of tree and neural
// classification. On top of the per-field statistics it keeps the class
// field's name, the class labels, the prediction counts of a test (per
// actual label, how often each label was predicted) and the sensitivity of
// the input fields. The tree programs append sections of their own behind
// the body (save(fstream&) and the stream constructor leave the stream
// there).
#ifndef ZYR_KERNEL_RESULTS_ZYRDCLASSIFICATIONRESULT_H
#define ZYR_KERNEL_RESULTS_ZYRDCLASSIFICATIONRESULT_H

#include "kernel/base/ZYRArray.h"
#include "kernel/fields/ZYRHashTable.h"
#include "kernel/results/ZYRDBasicDescrStatsResult.h"

#include <fstream>
#include <istream>

class ZYRDClassificationResult : public ZYRDBasicDescrStatsResult {
public:
    // A new result to be filled and saved; no file access. No file name:
    // 2024.
    ZYRDClassificationResult(short& rc, const char* name, const char* resultFile);
    // Loads the whole file: body, rest and embedded data.
    ZYRDClassificationResult(short& rc, const char* resultFile);
    // Opens the file on the caller's stream and reads the body only; the
    // stream is left right behind it for the caller's own sections.
    ZYRDClassificationResult(short& rc, const char* resultFile, std::ifstream& in);
    ~ZYRDClassificationResult() override;

    // Once only (2039); copies of the labels that are non-empty and new,
    // warning 2042 when any was left out.
    short setLabels(const ZYRArray<char*>* labels);
    // A copy of a non-empty new label, else warning 2042.
    short addLabel(const char* label);
    short setClassFieldName(const char* name);
    // Adds 1 to the count of (actual, predicted); 2046 without labels, 2047
    // for an index outside the labels (the actual index checked first).
    short updatePrediction(long actual, long predicted);
    // Replaces the row of the label by a copy of counts (or none); 2041,
    // 2046, 2040.
    short setPredictions(const char* label, const ZYRArray<long>* counts);
    // The row of the label (the result's, not a copy), or null.
    ZYRArray<long>* getPredictions(const char* label) const;
    // Copies of the names and values; a missing or empty name: 2065 and
    // both arrays stay null.
    short setSensitivity(const ZYRArray<char*>* fields, const ZYRArray<double>* values);

    // Opens fs on the result file (emptying it), writes header and body and
    // leaves fs open behind the body; no rest, no embedded data. Texts with
    // a line break are refused (2213) before the file is opened.
    // path: the file written in place of the result file.
    short save(std::fstream& fs, const char* path = nullptr) const;
    // complete non-zero: header, body, rest and embedded data through a file
    // beside the result, which replaces it only when everything was
    // written; else header and body in place.
    short save(int complete) const;
    short loadResults(std::istream& is);
    short loadResultsV1(std::istream& is);

    const char* getClassFieldName() const { return pivClassFieldName; }
    const ZYRArray<char*>* getLabels() const { return pivLabels; }
    long numberOfLabels() const { return pivLabels != nullptr ? pivLabels->numberOfElements() : 0; }
    const ZYRHashTable* getLabelDictionary() const { return pivLabelDictionary; }
    const ZYRArray<ZYRArray<long>*>* getPredictionRows() const { return pivPredictions; }
    const ZYRArray<double>* getSensitivityValues() const { return pivSensitivityValues; }
    const ZYRArray<char*>* getSensitivityFields() const { return pivSensitivityFields; }

private:
    void clearMembers();
    void clearSensitivity();
    void createLabels(long slots, long capacity);
    void insertLabel(const char* label);
    short checkTexts() const;
    short writeBodyTo(std::ostream& os) const;
    // Labels, prediction rows and sensitivity as a body holds them.
    void readLabelsAndRows(std::istream& is, long n);
    void readSensitivity(std::istream& is);

    ZYRHashTable* pivLabelDictionary = nullptr;
    char* pivClassFieldName = nullptr;
    ZYRArray<char*>* pivLabels = nullptr;
    ZYRArray<ZYRArray<long>*>* pivPredictions = nullptr;
    ZYRArray<double>* pivSensitivityValues = nullptr;
    ZYRArray<char*>* pivSensitivityFields = nullptr;
};

#endif
