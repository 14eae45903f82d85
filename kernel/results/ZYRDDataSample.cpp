// ZYRDDataSample: writing a sample through a temporary file and appending
// it to a result file (room checked first, the header patched last, the old
// length restored on a failure), and reading the samples of a file back.
#include "kernel/results/ZYRDDataSample.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/base/ZYRUError.h"
#include "kernel/base/ZYRUFile.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRFlatFileDataCursor.h"
#include "kernel/input/ZYRFlatFileOutputCursor.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// appendBlock() writes these two words and the reading constructor demands them. Changing either
// one makes blocks already stored unreadable.
const char* const BlockKeyword = "ZYR-DATA-SAMPLE-RESULT";
const char* const BlockVersion = "2.0";

const char* text(const char* s) {
    return s != nullptr ? s : "";
}

// A missing list counts as 0, so the loops over titles and charting texts need no null check of
// their own.
long countOf(const ZYRArray<char*>* list) {
    return list != nullptr ? list->numberOfElements() : 0;
}

// Stops behind the line end or after max characters, whichever comes first.
void skipLine(std::istream& is, std::streamsize max) {
    is.ignore(max, '\n');
}

// Lines counted in the whole stream and whether its last byte is a line end
// (true for an empty stream).
void countLines(std::istream& is, long& lines, bool& endsWithNewline) {
    lines = 0;
    endsWithNewline = true;
    // The stream may stand at its end after earlier reading, and a seek on a failed stream would
    // do nothing.
    is.clear();
    is.seekg(0);
    char buffer[8192];
    while (is) {
        is.read(buffer, sizeof buffer);
        // The last read is usually short and sets the fail bit, yet its bytes count. For "a\nb"
        // this gives one line and endsWithNewline false.
        std::streamsize n = is.gcount();
        for (std::streamsize k = 0; k < n; ++k) {
            if (buffer[k] == '\n') {
                ++lines;
            }
        }
        // When the length is a multiple of 8192 the last read brings nothing; the answer from the
        // block before must then stand.
        if (n > 0) {
            endsWithNewline = buffer[n - 1] == '\n';
        }
    }
    // The end was reached on purpose; the caller goes on to write through the same stream.
    is.clear();
}

} // namespace

// Prepares a sample for writing and touches no file. Records can be put after initialize(), and
// close() then needs the result file to exist.
ZYRDDataSample::ZYRDDataSample(short& rc, const char* name, const char* resultFile)
    : ZYRDResult(ZYR_DATA_SAMPLE_RESULT) {
    rc = 0;
    pivSampleName = name != nullptr ? zyrNewStr(name) : nullptr;
    if (resultFile == nullptr || *resultFile == '\0') {
        rc = ZYRMsg::exception(-2, 0, 2024);
        return;
    }
    setResultFile(resultFile);
}

// Reads one stored block. base + offset is the number of lines ahead of it, the sum that close()
// took apart when it stored the offset.
ZYRDDataSample::ZYRDDataSample(short& rc, std::ifstream& in, long offset, long base,
                               const char* resultFile)
    : ZYRDResult(ZYR_DATA_SAMPLE_RESULT) {
    rc = 0;
    ivOffsetBase = base;
    // Reading the sample before may have left the stream at its end.
    in.clear();
    if (ZYRUFile::seekgLine(in, base + offset) != 0 || !in.good()) {
        rc = ZYRMsg::exception(-2, 0, 2038, text(resultFile));
        return;
    }
    setResultFile(resultFile);
    // A static member shared with other reads, so it is reset before the first token of this block
    // is checked.
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    if (!ZYRBuffer::checkToken(in, BlockKeyword, -2) ||
        !ZYRBuffer::checkToken(in, BlockVersion, -2)) {
        rc = -2;
        return;
    }
    // Samples are stored in the C form; later readers of the same file rely
    // on the locale staying so.
    std::setlocale(LC_NUMERIC, "C");
    skipLine(in, std::numeric_limits<std::streamsize>::max());
    std::string line;
    // The name takes a whole line because it may contain blanks. A sample without a name was
    // written as an empty line.
    std::getline(in, line);
    pivSampleName = zyrNewStr(line.c_str());
    zyrRemoveLeadingTrailingBlanks(pivSampleName);

    long count = 0;
    in >> ivTitleMessage >> count;
    // The number leaves its line end in the stream; without this skip the first insert would be
    // read as an empty line.
    skipLine(in, 100);
    // The test of the stream ends the loop on a cut file, however large the count in it is.
    for (long k = 0; k < count && in; ++k) {
        std::getline(in, line);
        // Created at the first text, so a count of 0 leaves the pointer null, the same form
        // copyTexts() gives for no texts.
        if (pivTitleInserts == nullptr) {
            pivTitleInserts = new ZYRArray<char*>(nullptr, count < 9 ? count : 9);
        }
        pivTitleInserts->addAsLast(zyrNewStr(line.c_str()));
    }
    long type = 0;
    count = 0;
    in >> type >> count;
    ivChartingType = static_cast<ZYR_ChartingType>(type);
    skipLine(in, 100);
    for (long k = 0; k < count && in; ++k) {
        std::getline(in, line);
        if (pivChartingInfo == nullptr) {
            pivChartingInfo = new ZYRArray<char*>(nullptr, 2);
        }
        pivChartingInfo->addAsLast(zyrNewStr(line.c_str()));
    }
    // One check for all reads above: a stream that failed stays failed, so a cut title or charting
    // part shows up here.
    if (!in) {
        rc = ZYRMsg::exception(-2, 0, 2038, text(resultFile));
        return;
    }
    if (!ZYRBuffer::checkToken(in, "datatype", -2) || !ZYRBuffer::checkToken(in, "UVXFILE", -2)) {
        rc = -2;
        return;
    }
    // Takes over the stream behind the two words just checked and reads the rest of the
    // description from there.
    auto* cursor =
        new ZYRFlatFileDataCursor(rc, in, text(pivSampleName), ZYR_CT_STORED, pivResultFile, base);
    // Stored even when rc reports a failure, so that the destructor frees it.
    pivInputCursor = cursor;
    // A blank value is a missing one, not an empty text.
    cursor->allValuesAreValid(0);
}

// A sample destroyed before close() succeeded takes its records with it; up to then they are in
// the output cursor's own file, not in the result file.
ZYRDDataSample::~ZYRDDataSample() {
    delete pivInputCursor;
    delete pivOutputCursor;
    deleteTexts(pivTitleInserts);
    deleteTexts(pivChartingInfo);
    delete[] pivSampleName;
}

// Null and an empty list both give null, and a null entry becomes an empty text. The copies belong
// to the sample and go through deleteTexts().
ZYRArray<char*>* ZYRDDataSample::copyTexts(const ZYRArray<const char*>* texts) {
    if (texts == nullptr || texts->numberOfElements() == 0) {
        return nullptr;
    }
    auto* copy = new ZYRArray<char*>(nullptr, texts->numberOfElements());
    for (long k = 0; k < texts->numberOfElements(); ++k) {
        copy->addAsLast(zyrNewStr(text(texts->get(k))));
    }
    return copy;
}

// Takes the pointer by reference and sets it to null, so the setters can call it before they store
// a new list and a repeated call does nothing.
void ZYRDDataSample::deleteTexts(ZYRArray<char*>*& texts) {
    for (long k = 0; k < countOf(texts); ++k) {
        delete[] texts->get(k);
    }
    delete texts;
    texts = nullptr;
}

// On success the caller owns the samples. The stream ends with this method while they live on, so
// a sample must not hold on to it.
short ZYRDDataSample::loadDataSamples(const char* resultFile, ZYRArray<ZYRDDataSample*>& samples) {
    if (resultFile == nullptr || *resultFile == '\0') {
        return ZYRMsg::exception(-2, 0, 2024);
    }
    std::ifstream in(resultFile, std::ios::binary);
    if (!in) {
        return ZYRMsg::exception(-2, 0, 2038, resultFile);
    }
    ZYR_ResultType type = ZYR_NO_RESULT_TYPE;
    long base = 0;
    int hasBase = 0;
    ZYRArray<long>* offsets = nullptr;
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    short rc = readCommonHeader(in, type, base, hasBase, offsets);
    if (rc < 0) {
        // A header that fails late may already have created the list.
        delete offsets;
        return rc;
    }
    // Emptied only once the header is readable; an earlier failure leaves the array as the caller
    // passed it.
    samples.removeAll();
    for (long k = 0; k < offsets->numberOfElements(); ++k) {
        short src = 0;
        auto* sample = new ZYRDDataSample(src, in, offsets->get(k), base, resultFile);
        // The first bad block ends the loading. The samples read before it stay in the array and
        // are still the caller's to delete.
        if (src < 0) {
            delete sample;
            rc = src;
            break;
        }
        samples.addAsLast(sample);
    }
    delete offsets;
    return rc;
}

// --- Writing -----------------------------------------------------------------

short ZYRDDataSample::initialize(ZYRArray<ZYRField*>* fields) {
    if (pivResultFile == nullptr || *pivResultFile == '\0') {
        return ZYRMsg::exception(-2, 0, 2024);
    }
    // A second initialize() starts over and drops records not yet closed. The null keeps
    // putRecord() and close() from using the old cursor if a step below fails.
    delete pivOutputCursor;
    pivOutputCursor = nullptr;
    // Created exclusively: the cursor writes this very file, never a name
    // derived from it.
    char* temp = ZYRUFile::newTempFileName("ZYRds");
    if (temp == nullptr) {
        return ZYRMsg::exception(-2, 0, ZYRUError::cvErrorId, ZYRUError::cvErrorArg1,
                                 ZYRUError::cvErrorArg2, ZYRUError::cvErrorArg3);
    }
    // Registered before the cursor is built, so the early returns below leave no unregistered file
    // behind.
    ZYRUFile::onTriggerRemove(temp, 1);
    // An empty stream, as there is no description to read: the fields come from initRecord().
    std::istringstream none;
    short rc = 0;
    auto* cursor = new ZYRFlatFileOutputCursor(rc, nullptr, none, text(pivSampleName), temp);
    delete[] temp;
    if (rc < 0) {
        delete cursor;
        return rc;
    }
    // This task alone writes the sample, in the C form of numbers.
    cursor->setNbTasks(1);
    cursor->setTaskNumber(0);
    cursor->setWritesInPlace();
    cursor->setValueFlag(1);
    rc = cursor->initRecord(fields);
    if (rc >= 0) {
        rc = cursor->open(0);
    }
    // A positive code from open() counts as a failure too and is returned as -2, so callers see 0
    // or a negative number.
    if (rc != 0) {
        delete cursor;
        return rc < 0 ? rc : static_cast<short>(-2);
    }
    pivOutputCursor = cursor;
    return 0;
}

// Returns 1 for a written record and 0 otherwise, not the negative codes of the other methods.
// Before initialize() and after a successful close() it gives 0.
int ZYRDDataSample::putRecord() {
    if (pivOutputCursor == nullptr) {
        return 0;
    }
    return pivOutputCursor->putRecord2() >= 0 ? 1 : 0;
}

// The block is read back line by line, so a line break inside a text would shift all that follows.
// One insert "a\nb" would be read as "a", and "b" would land where the charting type is expected.
short ZYRDDataSample::checkTexts() const {
    if (holdsLineBreak(pivSampleName)) {
        return ZYRMsg::exception(-2, 0, 2213, pivSampleName);
    }
    for (const ZYRArray<char*>* list : {pivTitleInserts, pivChartingInfo}) {
        for (long k = 0; k < countOf(list); ++k) {
            if (holdsLineBreak(list->get(k))) {
                return ZYRMsg::exception(-2, 0, 2213, list->get(k));
            }
        }
    }
    return 0;
}

// Returns errors of the cursor and of the data file. A failed write to fs stays in the state of
// the stream, which close() checks. The two flags exclude each other, since an empty file counts
// as ending with a line end.
short ZYRDDataSample::appendBlock(std::fstream& fs, bool newlineFirst, bool headerFirst) {
    fs.clear();
    fs.seekp(0, std::ios::end);
    if (headerFirst) {
        writeCommonHeader(fs);
    }
    if (newlineFirst) {
        fs << "\n";
    }
    fs << BlockKeyword << " " << BlockVersion << "\n";
    fs << text(pivSampleName) << "\n";
    fs << ivTitleMessage << "\n";
    fs << countOf(pivTitleInserts) << "\n";
    for (long k = 0; k < countOf(pivTitleInserts); ++k) {
        fs << pivTitleInserts->get(k) << "\n";
    }
    fs << static_cast<long>(ivChartingType) << "\n";
    fs << countOf(pivChartingInfo) << "\n";
    for (long k = 0; k < countOf(pivChartingInfo); ++k) {
        fs << pivChartingInfo->get(k) << "\n";
    }
    short rc = pivOutputCursor->writeOutParFile2(fs, 1, pivOutputCursor->getNbRecordsWritten(),
                                                 ivOffsetBase, pivOutputCursor->getValueFlag());
    if (rc < 0) {
        return rc;
    }
    // The name is allocated for this call, so both paths below release it.
    char* dataFile = pivOutputCursor->getFirstDataFileName();
    std::ifstream data(text(dataFile), std::ios::binary);
    if (!data) {
        rc = ZYRMsg::exception(-2, 0, 2000, text(dataFile));
        delete[] dataFile;
        return rc;
    }
    delete[] dataFile;
    char buffer[8192];
    // Stops as soon as the target fails, for instance on a full disk, and does not read the rest
    // for nothing.
    while (data && fs) {
        data.read(buffer, sizeof buffer);
        if (data.gcount() > 0) {
            fs.write(buffer, data.gcount());
        }
    }
    // Reaching the end also sets the fail bit, so only the bad bit tells a real read error.
    if (data.bad()) {
        return ZYRMsg::exception(-2, 0, 2023, pivResultFile);
    }
    return 0;
}

// Until the offsets line is patched no offset leads to the new block. A failure before that needs
// nothing but the old length back. The output cursor is kept on failure, so close() can be called
// again.
short ZYRDDataSample::close() {
    if (pivOutputCursor == nullptr) {
        return ZYRMsg::exception(-2, 0, 2180, text(pivSampleName));
    }
    short rc = checkTexts();
    if (rc < 0) {
        return rc;
    }
    // No truncation: the samples already in the file stay. A file that does
    // not exist is not created. A result that waits for its samples takes
    // them in its temporary.
    const char* held = heldTemporary(pivResultFile);
    const char* file = held != nullptr ? held : pivResultFile;
    std::fstream fs(file, std::ios::in | std::ios::out | std::ios::binary);
    if (!fs) {
        return ZYRMsg::exception(-2, 0, 2023, pivResultFile);
    }
    // Keeps the numbers in the header and the block free of grouping marks, whatever the global
    // locale is.
    fs.imbue(std::locale::classic());
    fs.seekg(0, std::ios::end);
    std::streamoff oldLength = fs.tellg();
    fs.seekg(0);
    bool empty = oldLength <= 0;
    std::string typeLine;
    std::string baseLine;
    std::string offsetsLine;
    long lines = 0;
    bool endsWithNewline = true;
    if (empty) {
        // A new file of samples only: its header goes in with the block.
        std::ostringstream header;
        // Written to memory first, so that the room check and the patch position can be worked out
        // before the file is touched.
        writeCommonHeader(header);
        std::istringstream in(header.str());
        std::getline(in, typeLine);
        std::getline(in, baseLine);
        std::getline(in, offsetsLine);
        ivOffsetBase = 0;
        ivHasOffsetBase = 1;
        if (pivDataSampleOffsets == nullptr) {
            pivDataSampleOffsets = new ZYRArray<long>(0, 2);
        }
        pivDataSampleOffsets->removeAll();
        // The three header lines stand ahead of the first block, so with base 0 its offset is 3.
        lines = 3;
    } else {
        ZYRBuffer::cvTokenInAuxBuffer = 0;
        rc = readCommonHeader(fs);
        if (rc < 0) {
            return rc;
        }
        typeLine = text(getHeaderLine(0));
        baseLine = text(getHeaderLine(1));
        offsetsLine = text(getHeaderLine(2));
        countLines(fs, lines, endsWithNewline);
        if (!endsWithNewline) {
            // The block must not start inside the last line.
            ++lines;
        }
    }
    // With 40 lines ahead and a base of 30 the offset is 10. If the last of them lacks its line
    // end, 39 are counted and the step above makes it 40.
    long offset = lines - ivOffsetBase;

    // Room in the offsets line: the offset takes the place of the
    // terminating 0 and a new 0 follows behind a blank.
    std::string::size_type last = offsetsLine.find_last_not_of(' ');
    char digits[32];
    int n = std::snprintf(digits, sizeof digits, "%ld", offset);
    // A 0 ends the list in the offsets line, so 0 cannot serve as an offset.
    if (offset < 1) {
        return ZYRMsg::exception(-2, 0, 2038, pivResultFile);
    }
    // Needs the digits, a blank and the new 0. With "10 0" and six blanks, last is 3 and offset 25
    // has two digits: 10 - 3 = 7 is enough for 4. The result is "10 25 0" and three blanks.
    if (last == std::string::npos || offsetsLine.size() - last < static_cast<std::size_t>(n) + 2) {
        return ZYRMsg::exception(-2, 0, 2181, text(pivSampleName), pivResultFile);
    }
    // Same length as the old line, so writing it in place moves no other byte.
    std::string patched = offsetsLine;
    patched.replace(last, static_cast<std::size_t>(n), digits);
    patched[last + n + 1] = '0';
    // Each + 1 stands for a line end. A type line of 20 characters and a base line of 10 put the
    // offsets at 21 + 11 = 32.
    std::streamoff offsetsPosition = static_cast<std::streamoff>(typeLine.size() + 1);
    if (ivHasOffsetBase) {
        offsetsPosition += static_cast<std::streamoff>(baseLine.size() + 1);
    }

    // The records are complete before the block is written.
    if (pivOutputCursor->getState() != 3) {
        rc = pivOutputCursor->close();
        if (rc < 0) {
            return rc;
        }
    }
    rc = appendBlock(fs, !endsWithNewline, empty);
    // Tells a failure after the patch, where the old offsets must be written back, from one before
    // it.
    bool patchTried = false;
    if (rc >= 0 && fs) {
        patchTried = true;
        fs.seekp(offsetsPosition);
        fs << patched;
        // Pushes the buffered bytes out now, so that a failed write shows in the state checked
        // next.
        fs.flush();
    }
    if (rc >= 0 && !fs) {
        rc = ZYRMsg::failedWrite(pivResultFile, errno, 2245, 2023);
    }
    // Cleared so that a failure of the close below is not reported with the cause of some earlier
    // call.
    errno = 0;
    fs.close();
    if (rc >= 0 && fs.fail()) {
        rc = ZYRMsg::failedWrite(pivResultFile, errno, 2245, 2023);
    }
    if (rc < 0) {
        // Back to the file as it was: its old length and its old offsets.
        if (patchTried && !empty) {
            std::fstream undo(file, std::ios::in | std::ios::out | std::ios::binary);
            undo.seekp(offsetsPosition);
            undo << offsetsLine;
        }
        // The undo stream was closed with its block, so its bytes are written before the cut. If
        // the cut fails, that is reported as well, but the first error is the one returned.
        if (truncate(file, static_cast<off_t>(oldLength)) != 0) {
            ZYRMsg::exception(-2, 0, 2023, pivResultFile);
        }
        return rc;
    }
    // The header data in memory follows only after the file is complete.
    pivDataSampleOffsets->addAsLast(offset);
    delete[] pivHeaderLines[2];
    pivHeaderLines[2] = zyrNewStr(patched.c_str());
    // The sample is in the file; a further close has nothing to append.
    delete pivOutputCursor;
    // From here on close() answers with message 2180, and putRecord() returns 0 until the next
    // initialize().
    pivOutputCursor = nullptr;
    return 0;
}

// The old texts are freed before the new ones are copied, so inserts must not point to texts of
// this sample.
void ZYRDDataSample::setTitle(long message, const ZYRArray<const char*>* inserts) {
    ivTitleMessage = message;
    deleteTexts(pivTitleInserts);
    pivTitleInserts = copyTexts(inserts);
}

// Builds the title by setting it as the current message and fetching it back, so it replaces the
// last message held by ZYRMsg. The caller frees the returned text with delete[].
char* ZYRDDataSample::getTitle() const {
    const char* in[9] = {nullptr};
    // The message takes nine inserts; further ones are ignored and unused places stay null.
    for (long k = 0; k < countOf(pivTitleInserts) && k < 9; ++k) {
        in[k] = pivTitleInserts->get(k);
    }
    ZYRMsg::setMessage("", 0, ivTitleMessage, in[0], in[1], in[2], in[3], in[4], in[5], in[6],
                       in[7], in[8]);
    ZYR_Component component = 0;
    long number = 0;
    const char* title = nullptr;
    ZYRMsg::getLastException(component, number, title);
    return zyrNewStr(text(title));
}

void ZYRDDataSample::setChartingInfo(ZYR_ChartingType type, const ZYRArray<const char*>* info) {
    ivChartingType = type;
    deleteTexts(pivChartingInfo);
    pivChartingInfo = copyTexts(info);
}

// Hands out the sample's own list, null if there is none. It is valid until the next
// setChartingInfo() or the end of the sample.
void ZYRDDataSample::getChartingInfo(ZYR_ChartingType& type, const ZYRArray<char*>*& info) const {
    type = ivChartingType;
    info = pivChartingInfo;
}

// --- Reading -----------------------------------------------------------------

ZYRArray<ZYRNumericField*>* ZYRDDataSample::getNumericFields() const {
    // Null for a sample made for writing, which has no input cursor. The array is the caller's to
    // delete, the fields in it are not.
    return pivInputCursor != nullptr ? pivInputCursor->getNumericFields() : nullptr;
}

ZYRArray<ZYRCategoricalField*>* ZYRDDataSample::getCategoricalFields() const {
    return pivInputCursor != nullptr ? pivInputCursor->getCategoricalFields() : nullptr;
}

// Gives one row per record and one column per field. A kind without fields leaves its matrix null
// with a return of 0. The matrices and the texts in the first one pass to the caller.
short ZYRDDataSample::getTableAsMatrix(ZYRMatrix0<char*>*& categorical,
                                       ZYRMatrix0<double>*& numeric) {
    categorical = nullptr;
    numeric = nullptr;
    if (pivInputCursor == nullptr) {
        return ZYRMsg::exception(-2, 0, 2123, text(pivSampleName));
    }
    short rc = pivInputCursor->open();
    if (rc < 0) {
        return rc;
    }
    long records = pivInputCursor->getInputSize();
    // Stored data does not count its records on open: the description
    // holds their number.
    auto* stored = dynamic_cast<ZYRDataSourceInput*>(pivInputCursor);
    if (records < 0 && stored != nullptr) {
        records = stored->getMaxNbRecords();
    }
    // From open() on, each return has to close the cursor first.
    if (records < 1) {
        pivInputCursor->close();
        return ZYRMsg::exception(-2, 0, 2124, text(pivSampleName));
    }
    ZYRArray<ZYRCategoricalField*>* cats = pivInputCursor->getCategoricalFields();
    ZYRArray<ZYRNumericField*>* nums = pivInputCursor->getNumericFields();
    long c = cats != nullptr ? cats->numberOfElements() : 0;
    long m = nums != nullptr ? nums->numberOfElements() : 0;
    long mrc = 0;
    if (c > 0) {
        categorical = new ZYRMatrix0<char*>(mrc, records, c, nullptr, 0);
    }
    if (mrc == 0 && m > 0) {
        numeric = new ZYRMatrix0<double>(mrc, records, m, 0.0, 0);
    }
    // Covers a failure of either matrix; both pointers go back to null so that the caller gets no
    // half result.
    if (mrc != 0) {
        delete categorical;
        delete numeric;
        categorical = nullptr;
        numeric = nullptr;
        delete cats;
        delete nums;
        pivInputCursor->close();
        return ZYRMsg::exception(-2, 0, mrc);
    }
    // The row limit is tested before the next record is fetched, so extra records cannot run past
    // the matrices. If there are fewer, the remaining rows keep null and 0.0.
    for (long r = 0; r < records && pivInputCursor->getNextRecord(); ++r) {
        for (long j = 0; j < c; ++j) {
            ZYRCategoricalField* f = cats->get(j);
            // Null marks a missing value and stays distinct from an empty text.
            const char* value = f->hasValidValue() ? f->getStringValue() : nullptr;
            categorical->setValue(r, j, value != nullptr ? zyrNewStr(value) : nullptr);
        }
        for (long j = 0; j < m; ++j) {
            numeric->setValue(r, j, nums->get(j)->getRealValue());
        }
    }
    // Only the arrays are freed; their fields belong to the cursor, which lives on.
    delete cats;
    delete nums;
    pivInputCursor->close();
    return 0;
}
