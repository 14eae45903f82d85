// ZYRFlatFileOutputCursor: fixed-width records, file splitting, the
// per-task files of a run of several tasks and the output-parameter file.
#include "kernel/input/ZYRFlatFileOutputCursor.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/base/ZYRUError.h"
#include "kernel/base/ZYRUFile.h"
#include "kernel/base/ZYRUReplaceFile.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/input/ZYRInputText.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <locale>
#include <string>
#include <unistd.h>
#include <vector>

// Formats field values as fixed-width text lines and looks after the files that receive them.
// open2 derives the record length from the field widths and opens the first file, putRecord2 fills
// one reused buffer and writes it, going on to a further file when another record would pass the
// limit, and close2 puts the files in place and writes the description. ivState ties the steps
// together: 0 lets records in, 2 marks lost output and makes the close fail, 3 is closed or
// refused. A finished replacement waits in pivPending until commitPending puts it in place.
long ZYRFlatFileOutputCursor::cvMaxFileBytes = 2048000000L;

namespace {

// Allocated once per cursor and handed to one data file after another, which works because the
// current file is closed before the next is opened.
constexpr std::size_t kStreamBufferSize = 65536;

// Keyword that opens a field's line in the data-source section; a type not listed here gives an
// empty text, so that line starts with the blank.
const char* typeKeyword(ZYR_FieldType type) {
    switch (type) {
    case ZYR_FT_CATEGORICAL:
        return "cat";
    case ZYR_FT_CONTINUOUS:
        return "cont";
    case ZYR_FT_DISCRETE_NUMERIC:
        return "discr-num";
    case ZYR_FT_NUMERIC:
        return "num";
    case ZYR_FT_BINARY:
        return "bin";
    default:
        return "";
    }
}

// Reads the error data that ZYRUError keeps in static members, so it belongs directly after the
// failing call, before another one can overwrite them.
short reportUtilityError() {
    return ZYRMsg::exception(-2, 0, ZYRUError::cvErrorId, ZYRUError::cvErrorArg1,
                             ZYRUError::cvErrorArg2, ZYRUError::cvErrorArg3);
}

} // namespace

// Sets rc to -2 when the base name cannot be read from par; pivDataFileName then stays null, and
// open2 refuses to open.
ZYRFlatFileOutputCursor::ZYRFlatFileOutputCursor(short& rc, const char* outParFile,
                                                 std::istream& par, const char* name,
                                                 const char* dataFile)
    : ZYROutputCursor(name, outParFile), pivDataFileNames(new ZYRArray<char*>(nullptr, 2)),
      pivStreamBuffer(new char[kStreamBufferSize]) {
    rc = 0;
    if (dataFile != nullptr) {
        pivDataFileName = zyrNewStr(dataFile);
    } else {
        char* line = nullptr;
        rc = ZYRBuffer::getLine(par, line, 1, 1);
        if (rc != 0) {
            delete[] line;
            rc = -2;
        } else {
            // The cursor takes over the line that getLine allocated and frees it in its
            // destructor.
            pivDataFileName = line;
        }
    }
    // Defaults taken from the run. The setters may replace them before open; only setNbTasks
    // changes ivWritesAlone.
    ivTaskNumber = ZYRDMPI::myTaskId();
    ivNbTasks = ZYRDMPI::numberOfTasks();
}

ZYRFlatFileOutputCursor::~ZYRFlatFileOutputCursor() {
    if (pivCurrentFile != nullptr) {
        std::fclose(pivCurrentFile);
    }
    // An output that was not closed is not put in place of the earlier one.
    pivReplace.reset();
    pivPending.clear();
    // Freed after the fclose above, because stdio still flushes through this buffer while it
    // closes the file.
    delete[] pivStreamBuffer;
    delete[] pivRecordBuffer;
    delete[] pivDataFileName;
    for (long i = 0; i < pivDataFileNames->numberOfElements(); ++i) {
        delete[] pivDataFileNames->get(i);
    }
    delete pivDataFileNames;
}

// For a base name out.dat, n = 0 gives out.dat and n = 1 gives out.dat.1, so n is also the file's
// index in pivDataFileNames. The caller owns the text.
char* ZYRFlatFileOutputCursor::makeFileName(long n) const {
    if (n < 1) {
        return zyrNewStr(pivDataFileName);
    }
    std::string name = std::string(pivDataFileName) + "." + std::to_string(n);
    return zyrNewStr(name.c_str());
}

// Decided by the build and ivWritesAlone, not by the task count: a parallel build run with one
// task still uses per-task names unless setNbTasks(1) was called.
bool ZYRFlatFileOutputCursor::writesTaskFiles() const {
    return ZYRDMPI::isParallelBuild() && !ivWritesAlone;
}

// Both branches return a new text, so callers free it with delete[] without asking which kind of
// name they got.
char* ZYRFlatFileOutputCursor::taskFileName(const char* name) const {
    if (writesTaskFiles()) {
        return ZYRUFile::makeTaskFileName(name, static_cast<int>(ivTaskNumber));
    }
    return zyrNewStr(name);
}

char* ZYRFlatFileOutputCursor::getFirstDataFileName() const {
    return pivDataFileName != nullptr ? taskFileName(pivDataFileName) : nullptr;
}

// Sum of the field widths plus one for the line end: widths 5 and 3 give 9.
long ZYRFlatFileOutputCursor::fieldsRecordLength() const {
    long length = 0;
    for (long i = 0; i < ivNbFields; ++i) {
        length += pivFieldView[i]->getFieldWidth();
    }
    return length + 1;
}

// Opens the file this task writes for a base name, through a temporary where the target can be
// replaced, and returns null once the messages are given. On success pivReplace is set only for
// the temporary case, which is how closeDataFile tells the two apart.
FILE* ZYRFlatFileOutputCursor::openDataFile(const char* name) {
    char* fileName = taskFileName(name);
    FILE* f = nullptr;
    if (!ivInPlace && ZYRUReplaceFile::replaceable(fileName)) {
        auto replace = std::make_unique<ZYRUReplaceFile>();
        // Cleared so that the message cannot report an errno left over from an earlier call.
        errno = 0;
        if (replace->begin(fileName) != 0) {
            ZYRMsg::failedWrite(fileName, errno, 2355, 2000);
            delete[] fileName;
            return nullptr;
        }
        f = ZYRUFile::fopenFixRec(replace->temporaryName(), "w",
                                  static_cast<unsigned int>(ivRecordLength), 1);
        if (f != nullptr) {
            // Kept only once the temporary is open; otherwise the local pointer drops the
            // replacement at the end of the block.
            pivReplace = std::move(replace);
        }
    } else {
        f = ZYRUFile::fopenFixRec(fileName, "w", static_cast<unsigned int>(ivRecordLength), 1);
    }
    if (f == nullptr) {
        reportUtilityError();
        ZYRMsg::exception(-2, 0, 2000, fileName);
    } else {
        // The buffer must be set before the first record is written; setvbuf may not follow other
        // operations on the stream.
        std::setvbuf(f, pivStreamBuffer, _IOFBF, kStreamBufferSize);
    }
    delete[] fileName;
    return f;
}

short ZYRFlatFileOutputCursor::closeDataFile(const char* name) {
    // State 2 means a record was lost, so the file must not take its place even if it closes well.
    const bool written = ivState != 2;
    int closed = ZYRUFile::fcloseFixRec(pivCurrentFile);
    // Saved at once, since the calls below may change errno before the message is written.
    int error = errno;
    // Cleared even after a failed close: the stream is gone either way, and closeCurrent or the
    // destructor would otherwise close it twice.
    pivCurrentFile = nullptr;
    // Put in place with the description at a good close, never before it.
    if (pivReplace != nullptr && written && closed == 0) {
        char* file = taskFileName(name);
        pivPending.emplace_back(std::move(pivReplace), file);
        delete[] file;
    } else if (pivReplace != nullptr) {
        errno = 0;
        if (pivReplace->commitClosed(written && closed == 0) != 0 && closed == 0 && written) {
            closed = -2;
            error = errno;
        }
        pivReplace.reset();
    }
    if (closed != 0) {
        ivState = 2;
        char* file = taskFileName(name);
        short rc = ZYRMsg::failedWrite(file, error, 2355, 1004);
        delete[] file;
        return rc;
    }
    // Also reached when the close went well after an earlier write failure; closeCurrent carries
    // that failure in its own rc.
    return 0;
}

// Needs fields and a data file name; without them the cursor goes to state 3 with message 2037. A
// reopened cursor starts its counts, record buffer and file list afresh.
short ZYRFlatFileOutputCursor::open2(long expected) {
    if (pivFields == nullptr || ivNbFields == 0 || pivDataFileName == nullptr) {
        ivState = 3;
        return ZYRMsg::exception(-2, 0, 2037, "0");
    }
    ivExpectedRecords = expected;
    ivRecordsWritten = 0;
    ivRecordLength = fieldsRecordLength();
    ivRecordSize = ivRecordLength;
    delete[] pivRecordBuffer;
    // One byte more than the record, for the terminator that putRecord2 sets behind the line end.
    pivRecordBuffer = new char[ivRecordLength + 1]();
    for (long i = 0; i < pivDataFileNames->numberOfElements(); ++i) {
        delete[] pivDataFileNames->get(i);
    }
    pivDataFileNames->removeAll();
    // The list gets its own copy, because its names are freed one by one and pivDataFileName is
    // freed separately.
    pivDataFileNames->addAsLast(zyrNewStr(pivDataFileName));
    ivNbDataFiles = 1;
    pivCurrentFile = openDataFile(pivDataFileName);
    if (pivCurrentFile == nullptr) {
        ivState = 2;
        return -2;
    }
    ivBytesInFile = 0;
    ivState = 0;
    return 0;
}

// Returns 0, 1 when the record was written but a value did not fit, or -2 when the record was
// refused or a file operation failed.
short ZYRFlatFileOutputCursor::putRecord2() {
    if (ivState != 0 || refuseNonFinite() != 0) {
        return -2;
    }
    int misfit = 0;
    long position = 0;
    for (long i = 0; i < ivNbFields; ++i) {
        ZYRField* f = pivFieldView[i];
        long width = f->getFieldWidth();
        // What is left of the whole buffer, terminator included, not the field's width. With
        // widths 5 and 3 the buffer has 10 bytes, so the fields get 10 and 5.
        long room = ivRecordLength + 1 - position;
        int n =
            f->putValue(pivRecordBuffer + position, static_cast<unsigned int>(room), ivValueFlag);
        // A text longer than its field is written as blanks: it does not fit
        // either.
        bool tooLong = false;
        if (n >= 0 && f->isCategorical() && f->hasValidValue()) {
            const char* text = f->getStringValue();
            tooLong = text != nullptr && static_cast<long>(std::strlen(text)) > width;
        }
        if (n < 0 || tooLong) {
            misfit = 1;
            // The warning comes once per cursor, and open2 does not reset it; later misfits show
            // only in the return value. The record number in the message counts from 0.
            if (!ivFitWarningGiven) {
                const char* text = f->hasValidValue() ? f->getStringValue() : nullptr;
                ivFitWarningGiven = 1;
                char w[32];
                char r[32];
                ZYRMsg::exception(1, 0, 2223, f->getName(), ZYRInputText::decimal(width, w),
                                  text != nullptr ? text : "",
                                  ZYRInputText::decimal(ivRecordsWritten, r));
            }
        }
        // Every field keeps its columns: what a field left short is blank.
        long written = static_cast<long>(strnlen(pivRecordBuffer + position, room));
        // Overwrites the terminator that would end the line early: 1.5 in a field of width 5 gets
        // blanks at offsets 3 and 4. The second bound keeps the byte of the line end free.
        for (long k = written; k < width && position + k < ivRecordLength - 1; ++k) {
            pivRecordBuffer[position + k] = ' ';
        }
        position += width;
    }
    pivRecordBuffer[ivRecordLength - 1] = '\n';
    pivRecordBuffer[ivRecordLength] = '\0';
    // Writes ivRecordLength bytes, so the line end goes out and the terminator behind it does not.
    if (ZYRUFile::fwriteFixRecN(pivRecordBuffer, static_cast<unsigned int>(ivRecordLength), 1,
                                pivCurrentFile) != 1) {
        // State 2 refuses further records and makes the later close fail.
        ivState = 2;
        char* file = taskFileName(pivDataFileNames->get(ivNbDataFiles - 1));
        short rc = ZYRMsg::failedWrite(file, errno, 2355, 1004);
        delete[] file;
        return rc;
    }
    ++ivRecordsWritten;
    ivBytesInFile += ivRecordSize;
    // Looks ahead by one record. With a limit of 20 and records of 9 bytes, 11 bytes remain after
    // the first and it stays; 2 remain after the second, so the file is closed. The next file is
    // opened at once, so it can stay empty and still be listed.
    if (cvMaxFileBytes - ivBytesInFile < ivRecordSize) {
        short rc = closeDataFile(pivDataFileNames->get(ivNbDataFiles - 1));
        if (rc != 0) {
            return rc;
        }
        // Taken before the count goes up: with one file so far, n is 1. The list then owns the
        // name.
        char* next = makeFileName(ivNbDataFiles);
        pivDataFileNames->addAsLast(next);
        ++ivNbDataFiles;
        pivCurrentFile = openDataFile(next);
        if (pivCurrentFile == nullptr) {
            ivState = 2;
            return -2;
        }
        ivBytesInFile = 0;
    }
    return misfit ? 1 : 0;
}

short ZYRFlatFileOutputCursor::commitPending() {
    short rc = 0;
    for (auto& [replace, file] : pivPending) {
        errno = 0;
        // After the first failure the remaining files are skipped and dropped by the clear below;
        // those already committed stay in place.
        if (rc == 0 && replace->commitClosed(true) != 0) {
            ivState = 2;
            rc = ZYRMsg::failedWrite(file.c_str(), errno, 2355, 1004);
        }
    }
    pivPending.clear();
    return rc;
}

short ZYRFlatFileOutputCursor::closeCurrent() {
    // A cursor whose records failed has lost output: its close fails too.
    short rc = ivState == 2 ? -2 : 0;
    if (pivCurrentFile != nullptr) {
        short closed = closeDataFile(pivDataFileNames->get(ivNbDataFiles - 1));
        if (closed != 0) {
            return closed;
        }
    }
    // State 3 is reached only by a clean end; a failed cursor keeps state 2.
    if (rc == 0) {
        ivState = 3;
    }
    return rc;
}

short ZYRFlatFileOutputCursor::close2() {
    short rc = closeCurrent();
    // The lone or serial writer finishes here without meeting other tasks. writeOutParFile commits
    // the pending files itself; with no description to write they are committed directly.
    if (!writesTaskFiles()) {
        if (rc != 0) {
            // The earlier table stays with its description.
            pivPending.clear();
        } else if (pivOutParFileName != nullptr) {
            rc = writeOutParFile();
        } else {
            rc = commitPending();
        }
        return rc;
    }
    // Every task learns the worst close before task 0 describes the output:
    // a task whose files failed leaves no description of them.
    rc = ZYRDMPI::agreeStatus(rc);
    if (rc < 0) {
        // A failed task leaves the earlier files of every task in place.
        pivPending.clear();
        return rc;
    }
    // A second agreement, since putting files in place can fail on one task alone; a failure stops
    // all tasks before the sample is made.
    rc = ZYRDMPI::agreeStatus(commitPending());
    if (rc < 0) {
        return rc;
    }
    if (ivNbTasks >= 2) {
        int64_t mine = ivNbDataFiles;
        int64_t most = mine;
        // Tasks may have split their output into different numbers of files. If task 0 has 2 and
        // another has 4, task 0 adds the names for n = 2 and 3.
        ZYRDMPI::allreduce(&mine, &most, 1, ZYRReduceOp::Max);
        if (ivTaskNumber == 0) {
            for (long n = ivNbDataFiles; n < most; ++n) {
                pivDataFileNames->addAsLast(makeFileName(n));
            }
            if (most > ivNbDataFiles) {
                ivNbDataFiles = most;
            }
        }
    }
    // The described files hold one record as a sample; a task without
    // records has none to give, so the sample is the first record of the
    // lowest task that wrote one (each task reads only its own files).
    std::vector<char> record(static_cast<std::size_t>(ivRecordLength) + 1, '\0');
    // Reads back this task's own first file, which works only now that commitPending has put it in
    // place.
    char* first = getFirstDataFileName();
    FILE* in = std::fopen(first, "r");
    if (in == nullptr) {
        rc = ZYRMsg::exception(-2, 0, 2000, first);
    }
    // The task count stands for "no record": it lies above each task number, so the minimum below
    // picks a task that has one if there is such a task.
    int32_t source = static_cast<int32_t>(ivNbTasks);
    if (in != nullptr &&
        std::fgets(record.data(), static_cast<int>(ivRecordLength) + 1, in) != nullptr) {
        source = static_cast<int32_t>(ivTaskNumber);
    }
    if (in != nullptr) {
        std::fclose(in);
    }
    delete[] first;
    // Agreed before the collectives below, so that a task that could not open its file does not
    // leave the others waiting.
    rc = ZYRDMPI::agreeStatus(rc);
    if (rc < 0) {
        return rc;
    }
    int32_t lowest = source;
    if (ivNbTasks >= 2) {
        if (ZYRDMPI::allreduce(&source, &lowest, 1, ZYRReduceOp::Min) != 0 ||
            (lowest < ivNbTasks &&
             ZYRDMPI::broadcast(record.data(), static_cast<long>(record.size()), lowest) != 0)) {
            return ZYRDMPI::agreeStatus(-2);
        }
    }
    if (ivTaskNumber == 0) {
        // With no record on any task the described files stay empty.
        std::size_t length = lowest < ivNbTasks ? std::strlen(record.data()) : 0;
        // Each plain name gets the same sample record. A failure sets rc but the loop goes on, and
        // the description is then not written.
        for (long i = 0; i < ivNbDataFiles; ++i) {
            const char* plain = pivDataFileNames->get(i);
            FILE* out =
                length > 0 ? ZYRUFile::fopenFixRec(plain, "w", static_cast<unsigned int>(length), 1)
                           : std::fopen(plain, "w");
            if (out == nullptr ||
                (length > 0 &&
                 ZYRUFile::fwriteFixRecN(record.data(), static_cast<unsigned int>(length), 1,
                                         out) != 1)) {
                rc = ZYRMsg::exception(-2, 0, 2000, plain);
            }
            if (out != nullptr &&
                (length > 0 ? ZYRUFile::fcloseFixRec(out) : std::fclose(out)) != 0) {
                rc = ZYRMsg::exception(-2, 0, 2000, plain);
            }
        }
        if (rc == 0 && pivOutParFileName != nullptr) {
            rc = writeOutParFile();
        }
    }
    // Only task 0 wrote in this last step, so the other tasks learn its result here.
    return ZYRDMPI::agreeStatus(rc);
}

short ZYRFlatFileOutputCursor::writeOutParFile() {
    // Written beside the description it replaces, which stays whole when
    // the new one cannot be written; the data files written meanwhile are
    // put in place only when the new description is complete, just before
    // it, so that a table and its description are replaced together.
    ZYRUReplaceFile replace;
    errno = 0;
    if (replace.begin(pivOutParFileName) != 0) {
        pivPending.clear();
        return ZYRMsg::failedWrite(pivOutParFileName, errno, 2355, 2005);
    }
    std::fstream out(replace.temporaryName(), std::ios::in | std::ios::out | std::ios::trunc);
    if (!out) {
        pivPending.clear();
        return ZYRMsg::failedWrite(pivOutParFileName, errno, 2355, 2005);
    }
    // Set before the first output, so that numbers come out without a locale's digit grouping.
    out.imbue(std::locale::classic());
    // Reserves a fixed-width place for the offset of the data-source section, filled in once that
    // is known; overwriting blanks moves nothing behind them.
    out << std::string(39, ' ') << "\n";
    out << (pivName != nullptr ? pivName : "") << "\n";
    out << 0 << "\n";
    out << ivNbDataFiles << "\n";
    for (long i = 0; i < ivNbDataFiles; ++i) {
        out << pivDataFileNames->get(i) << "\n";
    }
    // The record length is 0 until open2 has run, so a description written before that computes it
    // from the fields.
    long recordLength = ivRecordLength > 0 ? ivRecordLength : fieldsRecordLength();
    out << recordLength << "\n";
    out << ivNbFields << "\n";
    // Columns count from 1 with both ends included: widths 5 and 3 give 1 to 5 and 6 to 8.
    long column = 1;
    for (long i = 0; i < ivNbFields; ++i) {
        ZYRField* f = pivFieldView[i];
        long width = f->getFieldWidth();
        out << (f->getName() != nullptr ? f->getName() : "") << "\n";
        f->writeFieldMnbFormat(out);
        out << "2 " << column << " " << column + width - 1 << "\n";
        column += width;
    }
    std::streampos section = out.tellp();
    out.seekp(0);
    out << static_cast<long>(section);
    // Back to the end, or the section would overwrite the lines after the offset.
    out.seekp(0, std::ios::end);
    short rc = writeOutParFile2(out, 0, -1, 0, 0);
    if (rc != 0) {
        pivPending.clear();
        return rc;
    }
    errno = 0;
    out.flush();
    // Stream state and errno are taken before close, which can change both.
    const bool written = static_cast<bool>(out);
    const int error = errno;
    out.close();
    if (!written || out.fail()) {
        pivPending.clear();
        return ZYRMsg::failedWrite(pivOutParFileName, written ? errno : error, 2355, 2005);
    }
    rc = commitPending();
    if (rc != 0) {
        // The new description is left uncommitted, so the earlier one stays.
        return rc;
    }
    errno = 0;
    if (replace.commitClosed(true) != 0) {
        rc = ZYRMsg::failedWrite(pivOutParFileName, errno, 2355, 2005);
    }
    return rc;
}

short ZYRFlatFileOutputCursor::writeOutParFile2(std::fstream& out, int embedded, long maxRecords,
                                                long lineBase, int valueFlag) {
    // A file stream that has written already must not change its locale
    // (its buffered output would be lost); numbers need the C form.
    if (out.getloc() != std::locale::classic()) {
        out.imbue(std::locale::classic());
    }
    out << "datatype UVXFILE\n";
    std::streampos placeholder = -1;
    if (embedded) {
        out << "file-offset ";
        placeholder = out.tellp();
        // Twenty blanks hold a 64-bit line number, which has at most 19 digits; it is filled in
        // after the last field is written.
        out << std::string(20, ' ') << "\n";
        out << "max-nb-records " << maxRecords << "\n";
    }
    out << "datafiles " << ivNbDataFiles << "\n";
    for (long i = 0; i < ivNbDataFiles; ++i) {
        if (embedded && i == 0) {
            out << "this file\n";
        } else {
            out << pivDataFileNames->get(i) << "\n";
        }
    }
    long recordLength = ivRecordLength > 0 ? ivRecordLength : fieldsRecordLength();
    out << (embedded ? "recllen " : "reclen ") << recordLength << "\n";
    out << "datafields " << ivNbFields << "\n";
    long column = 1;
    for (long i = 0; i < ivNbFields; ++i) {
        ZYRField* f = pivFieldView[i];
        long width = f->getFieldWidth();
        out << (f->getName() != nullptr ? f->getName() : "") << "\n";
        out << typeKeyword(f->getFieldType()) << " "
            << (f->getCardinality() == ZYR_SINGLE ? "single" : "multiple") << " 1 " << column << " "
            << column + width - 1;
        f->writeFieldParFormat(out, valueFlag);
        column += width;
    }
    if (embedded && placeholder >= 0) {
        long line = ZYRUFile::tellpLine(out) - lineBase;
        std::streampos end = out.tellp();
        out.seekp(placeholder);
        out << line;
        // Puts the position back, so that the caller can append the records directly after the
        // section.
        out.seekp(end);
    }
    // One check is enough for all the output above, as a failed stream stays failed.
    if (out.fail()) {
        if (!embedded && pivOutParFileName != nullptr) {
            return ZYRMsg::failedWrite(pivOutParFileName, errno, 2355, 2005);
        }
        return ZYRMsg::exception(-2, 0, 2005,
                                 pivOutParFileName != nullptr ? pivOutParFileName : "");
    }
    return 0;
}
