// The splitter's buffers, partition files and block messages.
#include "tools/zyrfilesplit/RecordDistributor.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRUFile.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

constexpr int kTag = 0;
constexpr int kBlockBytes = 80000;

} // namespace

void zyrFileSplitAbend(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    std::fprintf(stderr, "Abend\n");
    std::fflush(stderr);
    std::fflush(stdout);
    ZYRDMPI::abortTasks(2);
}

void zyrFileSplitCannotWrite(const std::string& name, long refusal) {
    std::fprintf(stderr, "error: cannot write to file %s\n", name.c_str());
    if (refusal != 0) {
        std::fprintf(stderr, "%ld The file %s cannot be written: it is a %s.\n", refusal,
                     name.c_str(), refusal == 2258 ? "socket" : "directory");
    }
}

void zyrFileSplitEnd(const char* message) {
    if (message != nullptr) {
        std::fprintf(stderr, "%s\n", message);
        std::fprintf(stderr, "Abend\n");
    }
    std::fflush(stderr);
    std::fflush(stdout);
    ZYRDMPI::finalize();
    std::exit(2);
}

RecordDistributor::RecordDistributor(int parts, int recordLength)
    : ivParts(parts), ivRecordLength(recordLength) {
    ivBufferSize = (kBlockBytes / recordLength) * recordLength;
    if (ivBufferSize < recordLength) {
        ivBufferSize = recordLength;
    }
    ivBuffers = new (std::nothrow) char*[static_cast<std::size_t>(parts)]();
    ivFill = new (std::nothrow) int[static_cast<std::size_t>(parts)]();
    ivFiles = new (std::nothrow) FILE*[static_cast<std::size_t>(parts)]();
    if (ivBuffers == nullptr || ivFill == nullptr || ivFiles == nullptr) {
        std::exit(3);
    }
    for (int p = 0; p < parts; ++p) {
        ivBuffers[p] = new (std::nothrow) char[static_cast<std::size_t>(ivBufferSize)];
        if (ivBuffers[p] == nullptr) {
            std::exit(3);
        }
    }
}

RecordDistributor::~RecordDistributor() {
    if (ivBuffers != nullptr) {
        for (int p = 0; p < ivParts; ++p) {
            delete[] ivBuffers[p];
        }
    }
    delete[] ivBuffers;
    delete[] ivFill;
    delete[] ivFiles;
}

int RecordDistributor::setOutputFile(const char* outName, long inputRecords) {
    int task = ZYRDMPI::myTaskId();
    if (std::strcmp(outName, "-") == 0) {
        ivFiles[task] = stdout;
        ivOwnStdout = true;
        return 0;
    }
    char* name = ZYRUFile::makeTaskFileName(outName, task);
    if (name == nullptr) {
        std::exit(3);
    }
    ivName = name;
    delete[] name;
    long expected = inputRecords > 0 ? inputRecords / ivParts + 1 : 1;
    if (ivReplace.begin(ivName.c_str()) == 0) {
        ivFiles[task] = ZYRUFile::fopenFixRec(ivReplace.temporaryName(), "wb",
                                              static_cast<unsigned int>(ivRecordLength),
                                              static_cast<unsigned int>(expected));
    }
    if (ivFiles[task] == nullptr) {
        zyrFileSplitCannotWrite(ivName, ivReplace.refusal());
        std::fprintf(stderr, "Abend\n");
        ivReplace.discard();
        return -2;
    }
    return 0;
}

int RecordDistributor::finish(bool keep) {
    if (ivOwnStdout || ivReplace.temporaryName() == nullptr) {
        return 0;
    }
    if (!keep) {
        ivReplace.discard();
        return 0;
    }
    if (ivReplace.commitClosed(true) != 0) {
        zyrFileSplitCannotWrite(ivName, 0);
        return -2;
    }
    return 0;
}

int RecordDistributor::writeRecord(const char* record, int length, int part) {
    std::memcpy(ivBuffers[part] + ivFill[part], record, static_cast<std::size_t>(length));
    ivFill[part] += length;
    if (ivFill[part] + ivRecordLength > ivBufferSize) {
        flushRecords(part);
    }
    return 0;
}

int RecordDistributor::flushRecords(int part) {
    if (ivFill[part] == 0) {
        return 0;
    }
    if (part == ZYRDMPI::myTaskId()) {
        fwriteRecords(part);
    } else if (ZYRDMPI::send(ivBuffers[part], ivFill[part], part, kTag) != 0) {
        zyrFileSplitAbend("error: cannot send records to another task");
    }
    ivFill[part] = 0;
    return 0;
}

int RecordDistributor::fwriteRecords(int part) {
    int task = ZYRDMPI::myTaskId();
    int records = ivFill[part] / ivRecordLength;
    std::size_t written =
        ZYRUFile::fwriteFixRecN(ivBuffers[part], static_cast<unsigned int>(ivRecordLength),
                                static_cast<unsigned int>(records), ivFiles[task]);
    if (written < static_cast<std::size_t>(records)) {
        std::fprintf(stderr, "error: write to partition number %d failed\n", part);
        std::perror("zyrfilesplit ");
        std::fprintf(stderr, "Abend\n");
        std::fflush(stderr);
        ZYRDMPI::abortTasks(2);
    }
    return static_cast<int>(written) * ivRecordLength;
}

int RecordDistributor::receiveRecords(int source) {
    int task = ZYRDMPI::myTaskId();
    ZYRTaskStatus status;
    if (ZYRDMPI::recv(ivBuffers[task], ivBufferSize, source, kTag, &status) != 0) {
        zyrFileSplitAbend("error: cannot receive records from task 0");
    }
    ivFill[task] = status.bytes;
    return status.bytes;
}

void RecordDistributor::recvWriteLoop(int source) {
    int task = ZYRDMPI::myTaskId();
    while (receiveRecords(source) > 0) {
        fwriteRecords(task);
        ivFill[task] = 0;
    }
    close(task);
}

int RecordDistributor::close(int part) {
    flushRecords(part);
    int task = ZYRDMPI::myTaskId();
    if (part != task) {
        if (ZYRDMPI::send(ivBuffers[part], 0, part, kTag) != 0) {
            zyrFileSplitAbend("error: cannot send records to another task");
        }
        return 0;
    }
    if (ivFiles[task] == nullptr) {
        return 0;
    }
    int rc = 0;
    if (ivOwnStdout) {
        rc = ZYRUFile::fflushFixRec(ivFiles[task]);
    } else {
        rc = ZYRUFile::fcloseFixRec(ivFiles[task]);
    }
    ivFiles[task] = nullptr;
    if (rc != 0) {
        std::fprintf(stderr, "error: write to partition number %d failed\n", part);
        std::perror("zyrfilesplit ");
        std::fprintf(stderr, "Abend\n");
        std::fflush(stderr);
        ZYRDMPI::abortTasks(2);
    }
    return 0;
}

int RecordDistributor::closeAll() {
    int result = 0;
    for (int p = 0; p < ivParts; ++p) {
        int rc = close(p);
        if (rc < result) {
            result = rc;
        }
    }
    return result;
}

int RecordDistributor::gatherErrorStatus(int status, int& anyError, int& second) {
    anyError = status;
    second = 0;
    return 0;
}
