// ZYRFlatFileDataCursor: the flat-file section, opening (named-pipe copies,
// per-task partition files, record counts), rewinding and closing.
#include "kernel/input/ZYRFlatFileDataCursor.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRDTrace.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/base/ZYRUError.h"
#include "kernel/base/ZYRUFile.h"
#include "kernel/input/ZYRInputText.h"
#include "kernel/params/ZYRMiningParameters.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads the flat-file section of the parameters into a list of data file names, then opens,
// counts, rewinds and closes those files for the base class's record reading. The constructor only
// parses; no stream exists before open2. open2 checks each name, copies a named pipe to a
// temporary file if several passes are needed, and adds the streams in name order, so stream i
// belongs to name i. rewind2 relies on that pairing and reuses the open streams. The numeric
// locale set along the way belongs to the whole process, not to one cursor.
constexpr std::size_t kStreamBufferSize = 65536;
constexpr std::size_t kCopyBlock = 4096;

// The caller provides at least 32 bytes, and the result points into them, so it stays valid only
// as long as that array. An err of 5 gives "0x0005".
const char* errorNumber(int err, char* buffer) {
    std::snprintf(buffer, 32, "0x%04x", err);
    return buffer;
}

} // namespace

// The tokens are consumed in a fixed order: the two optional settings, the file count, one line
// per file, then the common parameters. On failure rc is nonzero and parsing stops there, so the
// caller must check rc before using the cursor.
ZYRFlatFileDataCursor::ZYRFlatFileDataCursor(short& rc, std::istream& par, const char* name,
                                             ZYR_CursorType type, const char* fileName,
                                             long offset) {
    rc = 0;
    setName(name);
    ivCursorType = type;
    ivBaseTableType = 0;
    if (ZYRBuffer::checkOptionalToken(par, "file-offset") &&
        (rc = ZYRInputText::readLong(par, ivFileOffset, "file-offset")) != 0) {
        return;
    }
    // The caller's offset is added even if the section has no file-offset: 2 read plus 3 passed
    // skips 5 lines.
    ivFileOffset += offset;
    ivLinesBefore = ivFileOffset > 0 ? ivFileOffset : 0;
    if (ZYRBuffer::checkOptionalToken(par, "max-nb-records") &&
        (rc = ZYRInputText::readLong(par, ivMaxNbRecords, "max-nb-records")) != 0) {
        return;
    }
    long nbFiles = 0;
    if ((rc = ZYRInputText::readKeywordLong(par, "datafiles", nbFiles)) != 0) {
        return;
    }
    char number[32];
    // At least one file is required here because open2 and rewind2 take stream 0 as the current
    // one.
    if (nbFiles < 1) {
        rc = ZYRMsg::exception(-2, 0, 2004, ZYRInputText::decimal(nbFiles, number));
        return;
    }
    for (long i = 0; i < nbFiles; ++i) {
        char* line = nullptr;
        if (ZYRBuffer::getLine(par, line, 1, 1) != 0) {
            delete[] line;
            rc = -2;
            return;
        }
        char* dataFile = line;
        // The line was read even though its text is replaced, so that the stream stays in step
        // with the tokens that follow.
        if (fileName != nullptr) {
            delete[] line;
            dataFile = zyrNewStr(fileName);
        }
        // A run of several tasks reads per-task partitions.
        if (ZYRDMPI::isParallelBuild() && type == ZYR_CT_MAIN) {
            char* taskName = ZYRUFile::makeTaskFileName(dataFile, ZYRDMPI::myTaskId());
            delete[] dataFile;
            dataFile = taskName;
        }
        pivDataFileNames->addAsLast(dataFile);
    }
    ivNbDataFiles = nbFiles;
    rc = readCommonParameters(par);
}

ZYRFlatFileDataCursor::~ZYRFlatFileDataCursor() {
    // Streams are closed before the temporary copy is unlinked.
    closeOpenFiles(0);
    if (pivTempCopy != nullptr) {
        unlink(pivTempCopy);
    }
}

void ZYRFlatFileDataCursor::setNumericLocale() const {
    std::setlocale(LC_NUMERIC, ivCursorType == ZYR_CT_STORED ? "C" : "");
}

// Reports nothing itself, so each caller issues its message first.
short ZYRFlatFileDataCursor::failOpen() {
    closeOpenFiles(0);
    ivState = 2;
    return -2;
}

// Drains the pipe in blocks until a short read without a stream error, then swaps the name in the
// list. A later open finds a regular file under that name and doesn't copy again.
short ZYRFlatFileDataCursor::copyNamedPipe(long i) {
    const char* pipeName = pivDataFileNames->get(i);
    ZYRDTrace::trace(0, __FILE__, "in open2() multiple passes");
    const char* dir = ZYRMiningParameters::pcvWorkingDirectory;
    if (dir == nullptr || *dir == '\0') {
        ZYRMsg::exception(0, 0, 2345);
    }
    char* copyName = ZYRUFile::newTempDirFileName(dir, "ZYR");
    FILE* copy = copyName != nullptr ? ZYRUFile::fopenFixRec(copyName, "wb+", 1, 1) : nullptr;
    if (copy == nullptr) {
        // pivTempCopy doesn't own the name yet, so this path has to free it.
        if (copyName != nullptr) {
            unlink(copyName);
            delete[] copyName;
        }
        ivState = 2;
        return ZYRMsg::exception(-2, 0, 2338);
    }
    ZYRUFile::onTriggerRemove(copyName, 1);
    delete[] pivTempCopy;
    // From here pivTempCopy owns the name; the error paths below close streams but must not delete
    // copyName.
    pivTempCopy = copyName;
    FILE* pipe = std::fopen(pipeName, "rb");
    if (pipe == nullptr) {
        std::fclose(copy);
        ivState = 2;
        return ZYRMsg::exception(-2, 0, 2000, pipeName);
    }
    char block[kCopyBlock];
    char number[32];
    for (;;) {
        // Cleared so that an old error code isn't reported for this read.
        errno = 0;
        std::size_t got = std::fread(block, 1, sizeof block, pipe);
        if (got < sizeof block && std::ferror(pipe)) {
            int err = errno;
            std::fclose(pipe);
            std::fclose(copy);
            ivState = 2;
            return ZYRMsg::exception(-2, 0, 2346, pipeName, errorNumber(err, number));
        }
        if (got > 0 && std::fwrite(block, 1, got, copy) != got) {
            int err = errno;
            std::fclose(pipe);
            std::fclose(copy);
            ivState = 2;
            return ZYRMsg::exception(-2, 0, 2348, copyName, errorNumber(err, number));
        }
        // A short block is the end of the data: 10000 bytes arrive as 4096, 4096 and 1808, and the
        // last one ends the loop.
        if (got < sizeof block) {
            break;
        }
    }
    std::fclose(pipe);
    // Buffered bytes may be written only at this point, so a full disk can show up first in the
    // result of fclose.
    if (std::fclose(copy) != 0) {
        ivState = 2;
        return ZYRMsg::exception(-2, 0, 2348, copyName, errorNumber(errno, number));
    }
    // The list gets its own duplicate, since pivTempCopy keeps copyName; sharing one string would
    // give it two owners.
    char* old = pivDataFileNames->replaceAtPosition(i, zyrNewStr(copyName));
    delete[] old;
    return 0;
}

short ZYRFlatFileDataCursor::open2() {
    setNumericLocale();
    closeOpenFiles(0);
    long recordCount = 0;
    for (long i = 0; i < ivNbDataFiles; ++i) {
        const char* fileName = pivDataFileNames->get(i);
        struct stat st {};
        bool exists = stat(fileName, &st) == 0;
        // A task may have fewer partition files than the others: its list
        // ends with the last file it has.
        if (ZYRDMPI::isParallelBuild() && !exists && ivCursorType == ZYR_CT_MAIN && i > 0) {
            // The shorter count stays in the member and applies to later opens too. The first file
            // must exist, so the list never becomes empty.
            ivNbDataFiles = i;
            break;
        }
        if (!exists) {
            ZYRMsg::exception(-2, 0, 2000, fileName);
            return failOpen();
        }
        if (S_ISFIFO(st.st_mode) && ivMultiplePasses) {
            if (copyNamedPipe(i) != 0) {
                return failOpen();
            }
            fileName = pivDataFileNames->get(i);
            // Repeated because st still describes the pipe; the type and size tests below need
            // those of the copy.
            if (stat(fileName, &st) != 0) {
                ZYRMsg::exception(-2, 0, 2000, fileName);
                return failOpen();
            }
        }
        FILE* f = std::fopen(fileName, ivLineRecords ? "r" : "rb");
        if (f == nullptr) {
            if (ZYRDMPI::isParallelBuild() && ivCursorType == ZYR_CT_MAIN && i > 0) {
                ivNbDataFiles = i;
                break;
            }
            ZYRMsg::exception(-2, 0, 2000, fileName);
            return failOpen();
        }
        pivOpenFiles->addAsLast(f);
        if (ivCursorType == ZYR_CT_MAIN) {
            // The buffer must be given before the first read of the stream.
            char* buffer = new char[kStreamBufferSize];
            pivStreamBuffers->addAsLast(buffer);
            std::setvbuf(f, buffer, _IOFBF, kStreamBufferSize);
            if (S_ISFIFO(st.st_mode)) {
                // A pipe's length can't be known ahead. Once -1 is set, the following files are no
                // longer added, so the total stays unknown.
                recordCount = -1;
            } else if (recordCount >= 0) {
                long size = -1;
                if (S_ISREG(st.st_mode)) {
                    size = static_cast<long>(st.st_size);
                } else if (std::fseek(f, 0, SEEK_END) == 0) {
                    size = std::ftell(f);
                    std::rewind(f);
                    if (std::ferror(f)) {
                        ZYRMsg::exception(-2, 0, 2048, fileName);
                        return failOpen();
                    }
                }
                if (size < 0) {
                    ZYRMsg::exception(-2, 0, 2036, fileName);
                    return failOpen();
                }
                // Lines may be shorter than the record length: a file that
                // holds any byte holds at least one line, and a count of 0
                // would tell a task that it has nothing to read.
                long records = size / ivRecordLength;
                // With a record length of 24, a file of 5 bytes divides to 0 and is counted as 1,
                // while an empty file stays at 0.
                if (ivLineRecords && records == 0 && size > 0) {
                    records = 1;
                }
                recordCount += records;
            }
        }
        // Applies to every file, not just the first: an offset of 2 with two files skips two lines
        // in each.
        if (ivFileOffset > 0 && ZYRUFile::fseekLine(f, ivFileOffset) != 0) {
            char number[32];
            ZYRMsg::exception(-2, 0, 2088, fileName, ZYRInputText::decimal(ivFileOffset, number));
            return failOpen();
        }
    }
    if (ivCursorType == ZYR_CT_MAIN) {
        ivInputSize = recordCount;
        // An unknown size of -1 is never above the limit, so it passes through unchanged.
        if (ivMaxNbRecords >= 0 && ivInputSize > ivMaxNbRecords) {
            ivInputSize = ivMaxNbRecords;
        }
    } else {
        ivInputSize = -1;
    }
    ivCurrentFileIndex = 0;
    pivCurrentFile = pivOpenFiles->get(0);
    restartReading();
    ivState = 0;
    return 0;
}

short ZYRFlatFileDataCursor::rewind2() {
    // Set again because another cursor's close2 may have put the process back to "C" since the
    // open.
    setNumericLocale();
    for (long i = 0; i < pivOpenFiles->numberOfElements(); ++i) {
        FILE* f = pivOpenFiles->get(i);
        std::rewind(f);
        // std::rewind goes to byte 0, so the leading lines have to be skipped again.
        if (ivFileOffset > 0) {
            ZYRUFile::fseekLine(f, ivFileOffset);
        }
        if (std::ferror(f)) {
            ivState = 2;
            return ZYRMsg::exception(-2, 0, 2048, pivDataFileNames->get(i));
        }
    }
    ivCurrentFileIndex = 0;
    pivCurrentFile = pivOpenFiles->get(0);
    restartReading();
    ivState = 0;
    return 0;
}

short ZYRFlatFileDataCursor::close2() {
    std::setlocale(LC_NUMERIC, "C");
    closeOpenFiles(0);
    return 0;
}
