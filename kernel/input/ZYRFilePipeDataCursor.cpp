// ZYRFilePipeDataCursor: the record layout, raw records and skipping for
// the flat-file and the pipe cursor.
#include "kernel/input/ZYRFilePipeDataCursor.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/base/ZYRUFile.h"
#include "kernel/base/ZYRULineReader.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDataCursorAux.h"
#include "kernel/input/ZYRFlatFileFieldDescr.h"
#include "kernel/input/ZYRInputText.h"

#include <cerrno>
#include <cstring>
#include <string>

// Turns a sequence of open streams into records and hands each field its value.
// readCommonParameters must run first, because it sets the record length, the line or fixed-length
// mode and ivDataFields, on which reading rests. getNextRecord2 then gets a raw record from
// readRawRecord, moves on with nextFile when a stream ends, and cuts the values through each
// field's descriptor. skipRecord2 walks the same streams without cutting and shares the reader,
// the current file and the record counter. When either returns 0, ivState tells the end of the
// data (1) from an error (2).
ZYRFilePipeDataCursor::ZYRFilePipeDataCursor()
    : pivDataFileNames(new ZYRArray<char*>(nullptr, 2)),
      pivOpenFiles(new ZYRArray<FILE*>(nullptr, 2)),
      pivStreamBuffers(new ZYRArray<char*>(nullptr, 2)), pivReader(new ZYRULineReader()) {}

// Closes no stream itself: closeOpenFiles must have run before, since a stream still open could be
// using a buffer freed here.
ZYRFilePipeDataCursor::~ZYRFilePipeDataCursor() {
    for (long i = 0; i < pivDataFileNames->numberOfElements(); ++i) {
        delete[] pivDataFileNames->get(i);
    }
    delete pivDataFileNames;
    delete pivOpenFiles;
    for (long i = 0; i < pivStreamBuffers->numberOfElements(); ++i) {
        delete[] pivStreamBuffers->get(i);
    }
    delete pivStreamBuffers;
    delete[] pivTempCopy;
}

// The piped flag holds for the whole list, so files and pipes cannot be mixed in it. Clearing
// pivCurrentFile makes a later read or skip report the end of the data instead of touching a
// closed stream.
void ZYRFilePipeDataCursor::closeOpenFiles(int piped) {
    for (long i = 0; i < pivOpenFiles->numberOfElements(); ++i) {
        FILE* f = pivOpenFiles->get(i);
        if (f != nullptr) {
            if (piped) {
                pclose(f);
            } else {
                std::fclose(f);
            }
        }
    }
    pivOpenFiles->removeAll();
    // A stream buffer may go only after its stream was closed.
    for (long i = 0; i < pivStreamBuffers->numberOfElements(); ++i) {
        delete[] pivStreamBuffers->get(i);
    }
    pivStreamBuffers->removeAll();
    pivCurrentFile = nullptr;
    ivCurrentFileIndex = 0;
    pivReader->reset(nullptr);
}

void ZYRFilePipeDataCursor::restartReading() {
    pivReader->reset(pivCurrentFile);
    ivRecordInFile = ivLineRecords ? ivLinesBefore : 0;
}

// ivRecordInFile counts completed records, so the failing one is that number plus 1. When err is
// 0, EIO stands in so that the message still carries a reason.
void ZYRFilePipeDataCursor::reportReadError(int err) {
    char number[32];
    const char* name = ivCurrentFileIndex < pivDataFileNames->numberOfElements()
                           ? pivDataFileNames->get(ivCurrentFileIndex)
                           : "";
    ZYRMsg::exception(-2, 0, 2137, name, ZYRInputText::decimal(ivRecordInFile + 1, number),
                      std::strerror(err != 0 ? err : EIO));
}

// For each field the order in the stream is name, type and cardinality, number of ranges, the
// ranges, and then whatever the field's own constructor reads. Fields added before a failure stay
// in the lists.
short ZYRFilePipeDataCursor::readCommonParameters(std::istream& par) {
    static const char* const lengthWords[] = {"recllen", "reclen"};
    static const long lengthValues[] = {1, 0};
    long lineRecords = 0;
    if (!ZYRBuffer::checkTokens(par, 2, lengthWords, lengthValues, lineRecords, -2)) {
        return -2;
    }
    ivLineRecords = static_cast<int>(lineRecords);
    // A record is held whole in memory (and its fields' widths add up to
    // at most its length): a length beyond any record, however many digits
    // it has, is refused with the bound before a buffer is sized from it.
    short rc = ZYRInputText::readLong(par, ivRecordLength, lengthWords[lineRecords ? 0 : 1], 1,
                                      cvMaxRecordLength);
    if (rc != 0) {
        return rc;
    }
    char number[32];
    long nbFields = 0;
    if ((rc = ZYRInputText::readKeywordLong(par, "datafields", nbFields)) != 0) {
        return rc;
    }
    for (long k = 0; k < nbFields; ++k) {
        char* name = nullptr;
        if (ZYRBuffer::getLine(par, name, 1, 1) != 0) {
            delete[] name;
            return -2;
        }
        // The copy lets the raw buffer go at once, so the many early returns below need not free
        // it.
        std::string fieldName(name);
        delete[] name;
        ZYR_FieldType type = ZYR_FT_NONE;
        ZYR_Cardinality card = ZYR_SINGLE;
        if ((rc = zyrReadFieldParams(par, type, card)) != 0) {
            return rc;
        }
        long nbRanges = 0;
        if ((rc = ZYRInputText::readLong(par, nbRanges, fieldName.c_str())) != 0) {
            return rc;
        }
        // Every range holds at least one column of the record: more ranges
        // than columns is damage, refused before the lists are sized.
        if (nbRanges < 0 || nbRanges > ivRecordLength) {
            return ZYRMsg::exception(-2, 0, 2232, fieldName.c_str(),
                                     ZYRInputText::decimal(nbRanges, number));
        }
        // The lists grow with the ranges read, not with the count given.
        const long room = nbRanges < 16 ? nbRanges : 16;
        ZYRArray<long>* starts = new ZYRArray<long>(0, room);
        ZYRArray<long>* lengths = new ZYRArray<long>(0, room);
        ZYRArray<long>* offsets = new ZYRArray<long>(0, room + 1);
        // The offsets hold one entry more than the ranges, starting with 0. Ranges 1-3 and 7-8
        // give starts 0 and 6, lengths 3 and 2, and offsets 0, 3 and 5, the last being the field's
        // width.
        offsets->addAsLast(0);
        long offset = 0;
        for (long r = 0; r < nbRanges; ++r) {
            long first = 0;
            long last = 0;
            if ((rc = ZYRInputText::readLong(par, first, fieldName.c_str())) != 0 ||
                (rc = ZYRInputText::readLong(par, last, fieldName.c_str())) != 0) {
                delete starts;
                delete lengths;
                delete offsets;
                return rc;
            }
            // A range must lie inside a record: a negative start would read
            // before the record buffer, and an end beyond the record length
            // names bytes no record has (the field's value buffer is sized
            // from the ranges).
            if (first < 1 || last < first || last > ivRecordLength) {
                std::string range = std::to_string(first) + "-" + std::to_string(last);
                delete starts;
                delete lengths;
                delete offsets;
                return ZYRMsg::exception(-2, 0, 2232, fieldName.c_str(), range.c_str());
            }
            // Ranges may repeat columns; their sum is the field's width,
            // held as one value.
            if (last - first + 1 > cvMaxRecordLength - offset) {
                const std::string what = "the width of field " + fieldName;
                const std::string width =
                    std::to_string(offset) + "+" + std::to_string(last - first + 1);
                const std::string bound = "1 to " + std::to_string(cvMaxRecordLength);
                delete starts;
                delete lengths;
                delete offsets;
                return ZYRMsg::exception(-2, 0, 2244, what.c_str(), width.c_str(), bound.c_str());
            }
            starts->addAsLast(first - 1);
            lengths->addAsLast(last - first + 1);
            offset += last - first + 1;
            offsets->addAsLast(offset);
        }
        // From here on the three lists belong to the descriptor, and the failure path below frees
        // only that.
        ZYRFlatFileFieldDescr* descr = new ZYRFlatFileFieldDescr(starts, lengths, offsets);
        short fieldRc = 0;
        if (type == ZYR_FT_CONTINUOUS || type == ZYR_FT_DISCRETE_NUMERIC ||
            type == ZYR_FT_NUMERIC) {
            ZYRNumericField* f = new ZYRNumericField(fieldRc, par, fieldName.c_str(), type, descr);
            f->setCardinality(card);
            pivNumericFields->addAsLast(f);
            pivFields->addAsLast(f);
            ivDataFields.push_back({f, descr, true});
        } else if (type == ZYR_FT_CATEGORICAL || type == ZYR_FT_BINARY) {
            ZYRCategoricalField* f =
                new ZYRCategoricalField(fieldRc, par, fieldName.c_str(), type, descr);
            f->setCardinality(card);
            f->setCurrentText(descr->getValueBuffer());
            pivCategoricalFields->addAsLast(f);
            pivFields->addAsLast(f);
            ivDataFields.push_back({f, descr, false});
        } else {
            delete descr;
            return ZYRMsg::exception(-2, 0, 2003, ZYRInputText::decimal(type, number));
        }
        // Checked after the field was entered in the lists, so a field whose parameters failed can
        // still be reached through them.
        if (fieldRc < 0) {
            return fieldRc;
        }
    }
    return 0;
}

int ZYRFilePipeDataCursor::readRawRecord(const char*& record, long& length) {
    if (ivLineRecords) {
        // Cleared first, so that a value left by an earlier call is not reported as the reason of
        // this read.
        errno = 0;
        int got = pivReader->nextLine(record, length, ivRecordLength);
        if (got > 0) {
            ++ivRecordInFile;
        } else if (got == -1) {
            char line[32];
            char number[32];
            ZYRMsg::exception(-2, 0, 2136, pivDataFileNames->get(ivCurrentFileIndex),
                              ZYRInputText::decimal(ivRecordInFile + 1, line),
                              ZYRInputText::decimal(ivRecordLength, number));
        } else if (got < 0) {
            // Codes below -1 are read errors; they become -1, the single error value that this
            // method returns.
            reportReadError(errno);
            got = -1;
        }
        return got;
    }
    errno = 0;
    long got = pivReader->nextBytes(record, ivRecordLength);
    if (got == ivRecordLength) {
        length = ivRecordLength;
        ++ivRecordInFile;
        return 1;
    }
    // A short block can mean an error or the end of the file, so the stream's error flag is asked
    // before the end is assumed.
    if (std::ferror(pivCurrentFile)) {
        reportReadError(errno);
        return -1;
    }
    // Left-over bytes are dropped with a message: at record length 80, a file of 200 bytes gives
    // two records and 40 bytes that are not delivered.
    if (got > 0) {
        char number[32];
        ZYRMsg::exception(1, 0, 2212, ZYRInputText::decimal(ivRecordLength, number));
    }
    return 0;
}

int ZYRFilePipeDataCursor::nextFile() {
    ++ivCurrentFileIndex;
    if (ivCurrentFileIndex >= pivOpenFiles->numberOfElements()) {
        pivCurrentFile = nullptr;
        return 0;
    }
    // The current file must be set before restartReading, which hands it to the reader and
    // restarts the count for this file.
    pivCurrentFile = pivOpenFiles->get(ivCurrentFileIndex);
    restartReading();
    return 1;
}

int ZYRFilePipeDataCursor::getNextRecord2() {
    const char* record = nullptr;
    long length = 0;
    // Loops because a file may end without giving a record; empty files in the sequence are passed
    // over until a record, an error or the last end is met.
    for (;;) {
        if (pivCurrentFile == nullptr) {
            ivState = 1;
            return 0;
        }
        int got = readRawRecord(record, length);
        if (got > 0) {
            break;
        }
        if (got < 0) {
            ivState = 2;
            return 0;
        }
        if (!nextFile()) {
            ivState = 1;
            return 0;
        }
    }
    for (DataField& d : ivDataFields) {
        // Computed fields take no value from the record's columns.
        if (d.field->isComputedField()) {
            continue;
        }
        long n = d.descr->cutValue(record, length);
        char* value = d.descr->getValueBuffer();
        if (d.numeric) {
            int valid = 0;
            double v = stringToReal(value, valid);
            static_cast<ZYRNumericField*>(d.field)->setValue(v, valid);
            // A blank text simply counts as a missing value; only other text that fails to convert
            // is added to the field's count of invalid texts.
            if (!valid && !onlyBlanks(value)) {
                static_cast<ZYRNumericField*>(d.field)->countInvalidText();
            }
        } else {
            // The trailing blanks go on the known length.
            while (n > 0 && value[n - 1] == ' ') {
                --n;
            }
            value[n] = '\0';
            static_cast<ZYRCategoricalField*>(d.field)->setCurrentText(value);
        }
    }
    return 1;
}

// Counts across file ends: with files of 3 and 5 records, skipping 4 leaves the second file after
// its first record. The result is 0 when fewer than n records remain, and 1 at once when n is 0 or
// less.
int ZYRFilePipeDataCursor::skipRecord2(long n) {
    long skipped = 0;
    while (skipped < n) {
        if (pivCurrentFile == nullptr) {
            ivState = 1;
            return 0;
        }
        bool endOfFile = false;
        errno = 0;
        if (ivLineRecords) {
            if (pivReader->skipLine()) {
                ++skipped;
                ++ivRecordInFile;
            } else {
                endOfFile = true;
            }
        } else {
            const char* record = nullptr;
            if (pivReader->nextBytes(record, ivRecordLength) == ivRecordLength) {
                ++skipped;
                ++ivRecordInFile;
            } else {
                endOfFile = true;
            }
        }
        // Must come before nextFile, which changes the current file and the counter: the error
        // would otherwise be taken for an end of file, and the message needs the name and position
        // of the file that failed.
        if (std::ferror(pivCurrentFile)) {
            reportReadError(errno);
            ivState = 2;
            return 0;
        }
        if (endOfFile && !nextFile()) {
            ivState = 1;
            return 0;
        }
    }
    return 1;
}
