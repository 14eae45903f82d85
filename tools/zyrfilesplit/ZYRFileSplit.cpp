// The splitter's command line and its two ways of dealing records out.
// Task 0 reads the input and keeps a copy of its first record for the
// sample file (so that standard input works too); every other task writes
// what it receives.
#include "tools/zyrfilesplit/ZYRFileSplit.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRUFile.h"
#include "kernel/base/ZYRUReplaceFile.h"
#include "tools/zyrfilesplit/RecordDistributor.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <string>
#include <vector>

namespace {

int toInt(const char* text) {
    return std::atoi(text);
}

// Reads one record; the bytes read (a short count only at the end).
std::size_t readRecord(FILE* in, char* record, int reclen) {
    return std::fread(record, 1, static_cast<std::size_t>(reclen), in);
}

} // namespace

void printFileSplitUsage() {
    std::fputs("Partition data files\n"
               "\n"
               "Usage for round-robin partitioning\n"
               "   zyrfilesplit InFile Reclen [OutFile] [-p NbParts] [-nstripe S] [PX_Options]\n"
               "\n"
               "Usage for partitioning of transaction data\n"
               "   zyrfilesplit InFile Reclen [-id Begin:End] [OutFile] [-p NbParts] [PX_Options]\n"
               "\n"
               "Parameters\n"
               "\t InFile     : name of input file\n"
               "\t Reclen     : record length\n"
               "\t Outfile    : name of output, default is input file name\n"
               "\t -p NbParts : produce NbParts partitions\n"
               "\t -nstripe S : bundle records in stripes/groups of S records\n"
               "\t              (only for round-robin partition)\n"
               "\t -id B:E    : use identifier field at byte position begin=B and end=E\n"
               "\t              when two consecutive records have the same value in the\n"
               "\t              id-field then they will be written to the same partition.\n"
               "\t              Position numbers start with 1 (for the first byte )\n"
               "\n",
               stdout);
}

int parseFileSplitArguments(int argc, char** argv, int tasks, ZYRFileSplitOptions& options,
                            std::string& error) {
    options = ZYRFileSplitOptions();
    options.parts = tasks;
    int positional = 0;
    bool haveIn = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (hasValue && (arg == "-p" || arg == "-procs")) {
            const char* value = argv[++i];
            int n = toInt(value);
            if (n <= 0) {
                error = "error: positive number for parts expected: but found " +
                        std::to_string(n) + " (" + value + ")";
                return 2;
            }
            if (n != options.parts) {
                error = "error: conflicting definitions for number of parts previous=" +
                        std::to_string(options.parts) + " new=" + std::to_string(n);
                return 2;
            }
            options.parts = n;
        } else if (hasValue && arg == "-nstripe") {
            int n = toInt(argv[++i]);
            if (n <= 0) {
                error =
                    "error: positive number for stripe expected, but found " + std::to_string(n);
                return 2;
            }
            options.stripe = n;
        } else if (hasValue && arg == "-id") {
            const char* value = argv[++i];
            int b = 0;
            int e = 0;
            if (std::sscanf(value, "%d:%d", &b, &e) != 2) {
                error = std::string("error: invalid position specification, ") + value;
                return 2;
            }
            if (b <= 0 || e < b) {
                error = "error: invalid position, " + std::to_string(b) + ":" + std::to_string(e);
                return 2;
            }
            options.idBegin = b;
            options.idEnd = e;
        } else if (positional == 0) {
            options.inFile = arg;
            haveIn = true;
            ++positional;
        } else if (positional == 1) {
            int n = toInt(argv[i]);
            if (n <= 0) {
                error =
                    "error: positive number for  reclen expected, but found " + std::to_string(n);
                return 2;
            }
            options.reclen = n;
            options.haveReclen = true;
            ++positional;
        } else if (positional == 2) {
            options.outFile = arg;
            ++positional;
        } else {
            error = "error: invalid argument " + arg;
            return 2;
        }
    }
    if (!options.haveReclen) {
        error = "error: fixed record length must be specified";
        return 2;
    }
    if (options.parts < 1) {
        error = "error: number of partitions must be specified";
        return 2;
    }
    if (options.parts != tasks) {
        error = "error: Numer of partitions " + std::to_string(options.parts) +
                " is different from number of parallel tasks " + std::to_string(tasks);
        return 2;
    }
    if (!haveIn) {
        error = "error: input file must be specified";
        return 2;
    }
    if (options.idBegin > 0 && options.idEnd > options.reclen) {
        error = "error: end position greater than record length";
        return 2;
    }
    if (options.outFile.empty()) {
        options.outFile = options.inFile;
    }
    return 0;
}

namespace {

// Writes data into a temporary of name, committed later; false after the
// error line.
bool writeTemporary(ZYRUReplaceFile& replace, const std::string& name, const std::string& data) {
    if (replace.begin(name.c_str()) == 0) {
        std::ofstream out(replace.temporaryName(), std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        out.close();
        if (!out.fail()) {
            return true;
        }
    }
    zyrFileSplitCannotWrite(name, replace.refusal());
    replace.discard();
    return false;
}

// Every task's files take their places only when every task has written
// its own whole: else the earlier files stay and the job ends with 2.
int finishAll(RecordDistributor& distributor, ZYRUReplaceFile* sample, ZYRUReplaceFile* count,
              bool written) {
    int32_t mine = written ? 0 : 1;
    int32_t any = 0;
    ZYRDMPI::allreduce(&mine, &any, 1, ZYRReduceOp::Max);
    const bool keep = any == 0;
    mine = distributor.finish(keep) != 0 ? 1 : 0;
    for (ZYRUReplaceFile* r : {sample, count}) {
        if (r == nullptr || r->temporaryName() == nullptr) {
            continue;
        }
        if (!keep) {
            r->discard();
        } else if (r->commitClosed(true) != 0) {
            std::fprintf(stderr, "error: cannot write a file beside the partitions\n");
            mine = 1;
        }
    }
    ZYRDMPI::allreduce(&mine, &any, 1, ZYRReduceOp::Max);
    if (!keep || any != 0) {
        zyrFileSplitEnd(ZYRDMPI::myTaskId() == 0 ? "error: the partitions are not written"
                                                 : nullptr);
    }
    return 0;
}

} // namespace

int runFileSplit(const ZYRFileSplitOptions& options) {
    int task = ZYRDMPI::myTaskId();
    const int parts = options.parts;
    const int reclen = options.reclen;
    const bool toStdout = options.outFile == "-";

    FILE* in = nullptr;
    long records = -1;
    int32_t inputFailed = 0;
    if (task == 0) {
        if (options.inFile == "-") {
            in = stdin;
        } else {
            in = ZYRUFile::fopenFixRec(options.inFile.c_str(), "rb",
                                       static_cast<unsigned int>(reclen), 0);
            if (in == nullptr) {
                inputFailed = 1;
            } else {
                records = ZYRUFile::countRecordsFixRec(in, reclen);
            }
        }
    }
    // The count travels with task 0's outcome, so that a missing input
    // ends every task in order.
    int64_t shared[2] = {records, inputFailed};
    ZYRDMPI::broadcast(shared, sizeof shared, 0);
    records = static_cast<long>(shared[0]);
    if (shared[1] != 0) {
        if (task == 0) {
            zyrFileSplitEnd(("error: could not open input file: " + options.inFile).c_str());
        }
        zyrFileSplitEnd(nullptr);
    }

    RecordDistributor distributor(parts, reclen);
    int32_t openFailed = distributor.setOutputFile(options.outFile.c_str(), records) != 0 ? 1 : 0;
    int32_t anyFailed = 0;
    ZYRDMPI::allreduce(&openFailed, &anyFailed, 1, ZYRReduceOp::Max);
    if (anyFailed != 0) {
        // The task that failed has written its error line.
        zyrFileSplitEnd(nullptr);
    }

    if (task != 0) {
        distributor.recvWriteLoop(0);
        return finishAll(distributor, nullptr, nullptr, true);
    }

    char* record = new (std::nothrow) char[static_cast<std::size_t>(reclen)];
    char* first = new (std::nothrow) char[static_cast<std::size_t>(reclen)];
    char* id = nullptr;
    const bool byId = options.idBegin > 0;
    const std::size_t idLength =
        byId ? static_cast<std::size_t>(options.idEnd - options.idBegin + 1) : 0;
    if (byId) {
        id = new (std::nothrow) char[idLength];
    }
    if (record == nullptr || first == nullptr || (byId && id == nullptr)) {
        std::exit(3);
    }

    long count = 0;
    std::size_t tail = 0;
    int part = 0;
    int stripeLeft = options.stripe;
    for (;;) {
        std::size_t got = readRecord(in, record, reclen);
        if (got < static_cast<std::size_t>(reclen)) {
            tail = got;
            break;
        }
        if (count == 0) {
            std::memcpy(first, record, static_cast<std::size_t>(reclen));
        }
        if (byId) {
            const char* recordId = record + options.idBegin - 1;
            if (count == 0) {
                std::memcpy(id, recordId, idLength);
            } else if (std::memcmp(id, recordId, idLength) != 0) {
                // Ids are compared as bytes: binary ids hold zero bytes.
                part = (part + 1) % parts;
                std::memcpy(id, recordId, idLength);
            }
        }
        distributor.writeRecord(record, reclen, part);
        ++count;
        if (!byId && --stripeLeft == 0) {
            part = (part + 1) % parts;
            stripeLeft = options.stripe;
        }
    }
    distributor.closeAll();
    if (tail > 0) {
        std::fprintf(stderr,
                     "warning: %zu bytes at the end of %s do not make a whole record and are "
                     "not written\n",
                     tail, options.inFile.c_str());
    }

    // The first record and the number of parts go beside the partitions,
    // in temporaries that take their files' places with the partitions.
    ZYRUReplaceFile sample;
    ZYRUReplaceFile countFile;
    bool written = true;
    if (!toStdout) {
        if (options.outFile != options.inFile) {
            written = writeTemporary(
                sample, options.outFile,
                count > 0 ? std::string(first, static_cast<std::size_t>(reclen)) : std::string());
        }
        written = written &&
                  writeTemporary(countFile, options.outFile + ".N", std::to_string(parts) + "\n");
    }
    const int rc = finishAll(distributor, toStdout ? nullptr : &sample,
                             toStdout ? nullptr : &countFile, written);
    if (in != stdin) {
        ZYRUFile::fcloseFixRec(in);
    }
    delete[] record;
    delete[] first;
    delete[] id;
    return rc;
}
