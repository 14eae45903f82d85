// ZYRDDataSample: a small table of records that a mining program keeps in a
// result file so that a browser can chart it (the points of a gain chart,
// the values behind the charts of a model, samples of the data).
//
// Writing: the program hands the fields to initialize, puts records one by
// one, and closes the sample; closing appends a block to the end of the
// result file and lists the block's line in the header's offsets line. A file
// may hold several samples; a file that holds nothing but samples has result
// type 27. The records first go to a temporary file of the kernel's own
// (created exclusively, removed at process exit), which this task alone
// writes, also in an MPI run.
//
// A block in a result file:
//   "ZYR-DATA-SAMPLE-RESULT 2.0"
//   the sample name
//   the title message number
//   the number of title inserts, then one line per insert
//   the charting type
//   the number of charting texts, then one line per text
//   the record description of the flat output cursor (records embedded in
//   this file, their line counted from the header's offset base)
//   the records
//
// Reading: loadDataSamples reads every sample of a file back, each with a
// flat-file cursor over its records.
#ifndef ZYR_KERNEL_RESULTS_ZYRDDATASAMPLE_H
#define ZYR_KERNEL_RESULTS_ZYRDDATASAMPLE_H

#include "kernel/base/ZYRArray.h"
#include "kernel/base/ZYRMatrix.h"
#include "kernel/results/ZYRDResult.h"

#include <fstream>

class ZYRField;
class ZYRNumericField;
class ZYRCategoricalField;
class ZYRDataInput;
class ZYRFlatFileOutputCursor;

// The kind of chart a sample feeds, as the programs set it.
enum ZYR_ChartingType {
    ZYR_NO_CHART = 0,
    ZYR_GAIN_CHART = 1,
    ZYR_RBF_CHART_1 = 2,
    ZYR_RBF_CHART_2 = 3
};

class ZYRDDataSample : public ZYRDResult {
public:
    // A sample to be written into resultFile; a null or empty name: 2024.
    ZYRDDataSample(short& rc, const char* name, const char* resultFile);
    // The sample that begins on line base + offset of the open result file.
    ZYRDDataSample(short& rc, std::ifstream& in, long offset, long base, const char* resultFile);
    ~ZYRDDataSample() override;
    ZYRDDataSample(const ZYRDDataSample&) = delete;
    ZYRDDataSample& operator=(const ZYRDDataSample&) = delete;

    // Every sample of the file, in header order, appended to samples (which
    // is emptied first; the samples are the caller's). The first sample that
    // fails ends the reading with its code; those read stay. Messages: 2024
    // no file name, 2038 the file cannot be read, 2001 a damaged header.
    static short loadDataSamples(const char* resultFile, ZYRArray<ZYRDDataSample*>& samples);

    // --- Writing -----------------------------------------------------------
    // Opens the output cursor over a new temporary file; the fields stay the
    // caller's. 0 or the code of the failing step.
    short initialize(ZYRArray<ZYRField*>* fields);
    // The fields' current values as one record: 1 written, 0 not (no cursor,
    // or the cursor failed).
    int putRecord();
    // Appends the sample to the result file and lists it in the header. The
    // room in the offsets line is checked before anything is written (2181),
    // and a failure later takes the file back to its old length, so the file
    // is either unchanged or holds the whole sample. Messages: 2180 not
    // initialized, 2213 a text with a line break, 2023 the result file cannot
    // be written (or does not exist), 2000 the records cannot be read back.
    short close();

    void setTitle(long message, const ZYRArray<const char*>* inserts);
    // The title message with its inserts, as a new text (the caller's).
    char* getTitle() const;
    void setChartingInfo(ZYR_ChartingType type, const ZYRArray<const char*>* info);
    // Pointers into the sample.
    void getChartingInfo(ZYR_ChartingType& type, const ZYRArray<char*>*& info) const;
    long getTitleMessage() const { return ivTitleMessage; }
    const ZYRArray<char*>* getTitleInserts() const { return pivTitleInserts; }
    const char* getSampleName() const { return pivSampleName; }

    // --- Reading -----------------------------------------------------------
    // New lists of the input cursor's fields (the lists are the caller's, the
    // fields the cursor's); null without input cursor.
    ZYRArray<ZYRNumericField*>* getNumericFields() const;
    ZYRArray<ZYRCategoricalField*>* getCategoricalFields() const;
    // Every record into two new matrices (the caller's, like the texts of
    // the string matrix): one row a record, one column a categorical or
    // numeric field. A kind of field that the sample lacks gives a null
    // matrix. Messages: 2123 no input cursor, 2124 no records.
    short getTableAsMatrix(ZYRMatrix0<char*>*& categorical, ZYRMatrix0<double>*& numeric);
    ZYRDataInput* getInputCursor() const { return pivInputCursor; }

private:
    static ZYRArray<char*>* copyTexts(const ZYRArray<const char*>* texts);
    static void deleteTexts(ZYRArray<char*>*& texts);
    // 2213 for the first text of the block that holds a line break, else 0.
    short checkTexts() const;
    // Items 1 to 7 of the block and the records, at the end of fs.
    short appendBlock(std::fstream& fs, bool newlineFirst, bool headerFirst);

    long ivTitleMessage = 0;
    ZYRArray<char*>* pivTitleInserts = nullptr;
    ZYR_ChartingType ivChartingType = ZYR_NO_CHART;
    ZYRArray<char*>* pivChartingInfo = nullptr;
    char* pivSampleName = nullptr;
    ZYRDataInput* pivInputCursor = nullptr;
    ZYRFlatFileOutputCursor* pivOutputCursor = nullptr;
};

#endif
