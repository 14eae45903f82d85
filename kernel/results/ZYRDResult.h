// ZYRDResult: the base of every result file of the kernel.
//
// Every result file starts with a common header of three text lines: the
// result type, the offset base and the list of the lines on which embedded
// data samples begin (each relative to the offset base). Data samples are
// appended behind the body of a result; when a result is loaded, changed and
// saved again with a body of another length, the embedded data is copied
// verbatim behind the new body and only the offset base changes, so every
// stored offset (also those that the samples keep inside themselves) stays
// valid. Text between a body and the embedded data (the "rest") is kept
// verbatim too.
//
// Line numbers are zero-based: line 0 is the first line of a file.
//
// The header is written at fixed widths so that the data-sample writer can
// patch it in place:
//   "ZYR-RESULT-TYPE" 7 blanks <type>
//   "ZYR-DATA-SAMPLE-OFFSET-BASE" 1 blank <base left-justified in 31 chars>
//   "ZYR-DATA-SAMPLE-OFFSETS" {" " <offset>} " 0" blanks to 225 characters
#ifndef ZYR_KERNEL_RESULTS_ZYRDRESULT_H
#define ZYR_KERNEL_RESULTS_ZYRDRESULT_H

#include "kernel/base/ZYRArray.h"

#include <fstream>
#include <functional>
#include <iosfwd>
#include <string>

// The result type written into the first header line. The mining programs
// set it on the results they write.
enum ZYR_ResultType {
    ZYR_NO_RESULT_TYPE = 0,
    ZYR_SIMSEQ_RESULT = 3,
    ZYR_CLF_TREE_RESULT = 4,
    ZYR_CLF_TREE_TEST_RESULT = 5,
    ZYR_CLF_TREE_APPL_RESULT = 6,
    ZYR_CLF_NEURAL_RESULT = 7,
    ZYR_CLF_NEURAL_TEST_RESULT = 8,
    ZYR_CLF_NEURAL_APPL_RESULT = 9,
    ZYR_CLUS_DEMO_RESULT = 10,
    ZYR_CLUS_DEMO_TEST_RESULT = 11,
    ZYR_CLUS_DEMO_APPL_RESULT = 12,
    ZYR_CLUS_NEURAL_RESULT = 13,
    ZYR_CLUS_NEURAL_TEST_RESULT = 14,
    ZYR_CLUS_NEURAL_APPL_RESULT = 15,
    ZYR_PRE_RESULT = 16,
    ZYR_PRE_TEST_RESULT = 17,
    ZYR_PRE_NEURAL_RESULT = 18,
    ZYR_PRE_NEURAL_TEST_RESULT = 19,
    ZYR_DESC_STAT_QUANT_RESULT = 20,
    ZYR_DATA_SAMPLE_RESULT = 27,
    ZYR_DESC_STAT_QUANT_SAMPLE_RESULT = 29
};

class ZYRDResult {
public:
    // Width of the offset field of line 2 and length of line 3.
    static constexpr int OffsetBaseFieldWidth = 31;
    static constexpr int OffsetsLineLength = 225;

    ZYRDResult();
    explicit ZYRDResult(ZYR_ResultType type);
    virtual ~ZYRDResult();
    ZYRDResult(const ZYRDResult&) = delete;
    ZYRDResult& operator=(const ZYRDResult&) = delete;

    // The three lines of a new file with the object's type: offset base 0 and
    // no offsets, whatever the object holds (the real values reach the file
    // through saveEmbeddedData or the data-sample writer).
    void writeCommonHeader(std::ostream& os) const;
    // One offset-base line with the given base.
    static void writeOffsetBase(std::ostream& os, long base);
    // The offsets line with the given offsets (null: none) and the
    // terminating 0, blank-padded to 225 characters, without line end; false
    // when the offsets do not fit.
    static bool formatOffsetsLine(const ZYRArray<long>* offsets, std::string& line);

    // Reads a header from the current position; offsets is created when null
    // (else emptied). 0, or -2 after 2001 when a keyword is missing, or after
    // 2055 (naming file) for a type that is no result type.
    static short readCommonHeader(std::istream& is, ZYR_ResultType& type, long& base, int& hasBase,
                                  ZYRArray<long>*& offsets, const char* file = nullptr);
    // Reads the header into this object and keeps its lines verbatim; the
    // stream (seekable) is left at the start of the body.
    short readCommonHeader(std::istream& is);
    // Checks and skips a header, storing nothing. 0 or -2.
    static short checkCommonHeader(std::istream& is);
    // The type of a file that starts with "ZYR-RESULT-TYPE", else 0 (silently).
    static long getResultType(std::istream& is);

    // The text between body and embedded data.
    void saveResultRest(std::ostream& os) const;
    void loadResultRest(std::istream& is);
    // Writes the embedded data behind the body and rewrites the header with
    // the new offset base. The put position must be at the end of the body
    // and rest. 0, or -2 after 2023 when the offsets do not fit their line.
    short saveEmbeddedData(std::fstream& fs) const;
    // Reads the embedded data from the line of the first offset to the end.
    void loadEmbeddedData(std::istream& is);

    // The save sequence of every result class: header, body, rest and
    // embedded data go into a new file beside the result, which replaces the
    // result only when every step succeeded (a failure leaves the old file
    // as it was). The replaced file's mode is kept; a result path that is a
    // symbolic link keeps the link. writeBody writes the body (the stream
    // has 16 significant digits and the classic locale) and returns 0 or a
    // negative code, which the save returns. Messages: 2024 no file name,
    // 2023 the file cannot be written.
    short saveResultFile(const std::function<short(std::fstream&)>& writeBody);

    // A result that data samples follow is replaced once, whole: after
    // holdSave(path) the next save of that path leaves its complete
    // temporary uncommitted (holdEmptySave begins an empty one, for samples
    // alone; 0, or -2 after 2024 or 2023), the samples' close writes into
    // heldTemporary(path) (null while none is held for path), and
    // commitHeldSave puts it in place of the result (0, or -2 after 2245 or
    // 2023). A run that ends otherwise (dropHeldSave, or its exit) leaves the
    // earlier result as it was.
    static void holdSave(const char* path);
    static short holdEmptySave(const char* path);
    static const char* heldTemporary(const char* path);
    static short commitHeldSave();
    static void dropHeldSave();
    // The in-place form: check (0 or a negative code) runs before the named
    // file is emptied; then header and body go straight into it through fs.
    // 0, check's or writeBody's code, 2024 no file name, 2023 the file
    // cannot be written.
    // A path given is the file written instead (a temporary that its caller
    // puts in place of the result); messages name the result all the same.
    short saveInPlace(std::fstream& fs, const std::function<short()>& check,
                      const std::function<short(std::fstream&)>& writeBody,
                      const char* path = nullptr) const;

    // 1 when the text holds a line break (it cannot stand on a line of its
    // own in a result file), else 0.
    static int holdsLineBreak(const char* text);

    // Numbers written to os in the "C" form; a save refuses a result whose
    // body wrote a figure that is not a finite number through such a stream.
    static void useResultNumbers(std::ostream& os);
    // 1 when such a stream was given a figure that is not a finite number.
    static int heldNonFinite(const std::ios_base& os);

    ZYR_ResultType resultType() const { return ivResultType; }
    void setResultType(ZYR_ResultType type) { ivResultType = type; }
    const char* getResultFile() const { return pivResultFile; }
    long getOffsetBase() const { return ivOffsetBase; }
    int hasOffsetBase() const { return ivHasOffsetBase; }
    const ZYRArray<long>* getDataSampleOffsets() const { return pivDataSampleOffsets; }
    // Header line 0, 1 or 2 as read (without its line end); null when absent.
    const char* getHeaderLine(int i) const;
    const char* getEmbeddedData() const { return pivEmbeddedData; }
    const char* getResultRest() const { return pivResultRest; }

    // Counts and codes read back from a stored result or an exchange
    // buffer. A count of items that each take at least bytesEach bytes of
    // the text is checked against what the rest of the stream can still
    // hold before anything is made for it: one it cannot hold is refused
    // with 2054, naming the file and the line. A value that selects or
    // indexes (a width unit, a code) outside lowest..highest is refused with
    // 2055. A refusal sets the stream failed and gives -2, else 0.
    short readCount(std::istream& is, long& count, long bytesEach) const;
    short checkCount(std::istream& is, long count, long bytesEach) const;
    short checkCode(std::istream& is, long value, long lowest, long highest) const;
    // 2056 for counts of one record that add up past the largest count.
    short refuseCountSum(std::istream& is) const;
    // A numeric array in its text form ("count init e1 e2 ..."; -1 for none)
    // whose count is checked as above; null for none, after a refusal, or
    // when the text is cut (the stream is then failed).
    template <class T> ZYRArray<T>* readArray(std::istream& is) const;
    template <class T> void readInto(std::istream& is, ZYRArray<T>*& member) const {
        delete member;
        member = readArray<T>(is);
    }
    // The dimensions of a matrix in its text form ("rows columns ...") at the
    // read position, checked as a count of elements; the position stays.
    short checkMatrixSize(std::istream& is) const;
    // The file line of the first embedded data sample (offset and base
    // added), -1 when there is none or the sum is no line of any file.
    long firstSampleLine() const;
    // The name that messages of a reader give: the file, or the exchange
    // buffer when the result has no file.
    const char* readerName() const;

protected:
    // Replaces the result-file path (null clears it).
    void setResultFile(const char* path);

    ZYRArray<long>* pivDataSampleOffsets = nullptr;
    char* pivHeaderLines[3] = {nullptr, nullptr, nullptr};
    long ivOffsetBase = 0;
    mutable int ivHasOffsetBase = 0;
    char* pivEmbeddedData = nullptr;
    char* pivResultRest = nullptr;
    ZYR_ResultType ivResultType = ZYR_NO_RESULT_TYPE;
    char* pivResultFile = nullptr;
};

template <class T> ZYRArray<T>* ZYRDResult::readArray(std::istream& is) const {
    long count = 0;
    if (!(is >> count) || count < 0) {
        return nullptr;
    }
    if (checkCount(is, count, 2) < 0) {
        return nullptr;
    }
    T init{};
    if (!ZYRArrayIO<T>::take(is, init)) {
        return nullptr;
    }
    auto* a = new ZYRArray<T>(init, count);
    for (long k = 0; k < count; ++k) {
        T v{};
        if (!ZYRArrayIO<T>::take(is, v)) {
            delete a;
            return nullptr;
        }
        a->addAsLast(v);
    }
    return a;
}

#endif
