// ZYRFlatFileTable: checks and name completion, the record-length probe,
// directory listings, the data-source and output sections, the sort control
// file, the process count and the mining-base text.
#include "api/data/ZYRFlatFileTable.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRFileOperations.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRLocalDir.h"
#include "api/core/ZYROFStream.h"
#include "api/core/ZYRRecordLength.h"
#include "api/core/ZYRRemoteRecordLength.h"
#include "api/core/ZYRRemoteSystemCall.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/rpc/ZYRRemoteCalls.h"

#include <exception>
#include <iostream>
#include <new>

namespace {

// Holds a table made of data files or a pipe command, a record length and owned fields, and turns
// it into kernel parameters, a sort control file and mining-base text. The constructor with fields
// and update pass their input through checkParameters, which completes the names and probes a
// missing record length; load and loadV1 fill the members directly. An empty host name sends
// probes and listings down the local path, any other one to that server. A negative code is an
// error, while 1 is a warning that leaves a usable table.
constexpr long cvFileNotReadable = 1019;
constexpr long cvImportedCommand = 1219;
constexpr long cvInvalidTable = 1220;
constexpr long cvFileMissing = 1221;
constexpr long cvNoDataFiles = 1222;
constexpr long cvOnePartition = 1225;
constexpr long cvNoPartitions = 1226;
constexpr long cvNoPipes = 1237;
constexpr long cvNoRecordLength = 1241;
constexpr long cvPartitionProbe = 1256;
constexpr long cvSortFieldMissing = 1258;
const char* const cvDescriptionKey = "#zyr-flat-file-table";

bool isRelative(const std::string& name) {
    const std::string delimiter = ZYRBase::getPathDelimiter();
    // An empty name counts as not relative, so it is left as it is and name[0] is not read.
    if (name.empty() || name[0] == delimiter[0])
        return false;
    const int platform = ZYRBase::getPlatform();
    // On platforms 7 and 9 a leading slash or a colon in second place also makes a name complete,
    // so "c:data" is left alone. The exemption for pipe names applies on the other platforms.
    if (platform == 7 || platform == 9)
        return name[0] != '/' && !(name.size() > 1 && name[1] == ':');
    return !ZYRFlatFileTable::isPipeName(name);
}

// Completes the relative names in place; the status of the last
// completion that failed, else 0.
short completeNames(std::vector<std::string>& dataFiles) {
    short status = 0;
    for (std::string& name : dataFiles) {
        if (!isRelative(name))
            continue;
        std::string path;
        const short rc = ZYRBase::getRemotePath("ZYR_MNB_DIR", "", name, path);
        status = rc;
        // A name that could not be completed stays as the caller gave it.
        if (rc == 0)
            name = path;
    }
    return status;
}

// Names are stored one to a line in the parameter and mining-base text, so a line break inside one
// would be read back as two names and shift all that follows.
short checkLineBreaks(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const short rc = zyrCheckNoLineBreak(name);
        if (rc != 0)
            return rc;
    }
    return 0;
}

// Any answer but 1, a failed call included, counts as a missing file. The exception of the call is
// dropped, so callers raise their own message.
bool exists(const std::string& name) {
    int rpc = 0;
    ZYRException* ignored = nullptr;
    const int found = ZYRRemoteDataFileExists(name, ZYRBase::getHostName(), rpc, ignored);
    ZYRException::clear(ignored);
    return found == 1;
}

// Turns the outcome of closing into a code: 1004 and 219 give -3, any other exception -2. The
// holder must be null on entry, or an older exception would be taken for a failure of the close.
short closeStream(ZYROFStream& out, ZYRException*& exc) {
    out.close(exc);
    if (exc == nullptr)
        return 0;
    ZYR_ExceptionType type;
    long number = 0;
    exc->get(type, number);
    return number == 1004 || number == 219 ? -3 : -2;
}

} // namespace

// --- construction and copies ---

ZYRFlatFileTable::ZYRFlatFileTable() {
    ivState = 0;
    ivTableType = 0;
}

// dataFiles is changed for the caller as well, since checkParameters completes relative names in
// place. A refusal is kept in ivState, after which get answers 1220. The fields are copied, so the
// caller goes on owning the ones it passed.
ZYRFlatFileTable::ZYRFlatFileTable(short& rc, std::vector<std::string>& dataFiles,
                                   long recordLength, const ZYRFlatFileFieldSet& fields) {
    ivState = 0;
    ivTableType = 0;
    rc = checkParameters(dataFiles, fields, recordLength);
    if (rc < 0) {
        ivState = rc;
        return;
    }
    ivDataFiles = dataFiles;
    ivRecordLength = recordLength;
    const short copied = zyrCopyFields(fields, ivFields);
    // zyrCopyFields keeps the copies it made before memory ran out, so they are deleted here and
    // the table is left empty.
    if (copied < 0) {
        zyrDeleteFields(ivFields);
        ivDataFiles.clear();
        rc = ivState = copied;
        return;
    }
    // Just the warning for a missing file is passed on; any other code that is not negative
    // becomes 0.
    rc = rc == 1 ? 1 : 0;
}

ZYRFlatFileTable::ZYRFlatFileTable(short& rc, std::vector<std::string>& dataFiles) {
    ivState = 0;
    ivTableType = 0;
    rc = checkLineBreaks(dataFiles);
    if (rc == 0)
        rc = completeNames(dataFiles);
    if (rc < 0) {
        ivState = rc;
        return;
    }
    // A missing file gives the warning 1, and its name is stored all the same.
    for (const std::string& name : dataFiles)
        if (!exists(name))
            rc = assignException(pcvException, 1, cvFileMissing, name);
    ivDataFiles = dataFiles;
}

bool ZYRFlatFileTable::isPipeName(const std::string& name) {
    // compare cuts the range at the end of the name, so names shorter than five characters are
    // simply unequal. The prefix must be in lower case.
    return name.compare(0, 5, "pipe:") == 0;
}

bool ZYRFlatFileTable::platformHasPipes() {
    const int platform = getPlatform();
    return platform == 1 || platform == 4 || platform == 6 || platform == 8;
}

// --- checks and probes ---

short ZYRFlatFileTable::checkParameters(std::vector<std::string>& dataFiles,
                                        const ZYRFlatFileFieldSet& fields, long& recordLength) {
    short rc = checkLineBreaks(dataFiles);
    if (rc != 0)
        return rc;
    short status = 0;
    bool warned = false;
    std::string lastExisting;
    if (dataFiles.empty()) {
        status = assignException(pcvException, -2, cvNoDataFiles);
    } else {
        for (std::string& name : dataFiles) {
            if (isRelative(name)) {
                std::string path;
                status = getRemotePath("ZYR_MNB_DIR", "", name, path);
                if (status == 0)
                    name = path;
            }
            if (!exists(name)) {
                status = assignException(pcvException, 1, cvFileMissing, name);
                warned = true;
            } else {
                lastExisting = name;
            }
        }
    }
    // The probe needs an existing file and no error so far. With length 0, an existing a.dat and a
    // missing b.dat, a.dat is probed, because the warning for b.dat does not prevent it; of
    // several existing files the last one is taken.
    if (recordLength <= 0 && !lastExisting.empty() && status >= 0) {
        if (debugMode())
            std::cout << "API ZYRFlatFileTable::checkParameters recordlength is checked for file "
                      << lastExisting << std::endl;
        std::string sample;
        getFileInfo(recordLength, sample, lastExisting, 0, 0);
    }
    // A table without fields may go without a record length, but columns can't be checked without
    // one. The column check therefore has to follow the probe, which may just have supplied the
    // length.
    if (recordLength <= 0 && !fields.empty())
        return assignException(pcvException, -1, cvNoRecordLength, std::to_string(recordLength));
    rc = zyrCheckColumns(fields, recordLength);
    if (rc != 0)
        return rc;
    if (status != 0)
        return status;
    return warned ? 1 : 0;
}

short ZYRFlatFileTable::getFileInfo(long& recordLength, std::string& sample,
                                    const std::string& fileName, long lookahead,
                                    long sampleRecords) {
    // A lookahead below 1 asks for the default; checkParameters passes 0 for this.
    const long effective = lookahead >= 1 ? lookahead : zyrRecordLengthLookahead();
    const std::string host = getHostName();
    if (host.empty()) {
        if (zyrLocalRecordLength(fileName, effective, sampleRecords, recordLength, sample) != 0)
            return assignException(pcvException, -2, cvFileNotReadable, fileName);
        return 0;
    }
    // The job's arguments are split at white space on the server.
    if (zyrSplitsOnTheWire(fileName) || !exists(fileName))
        return assignException(pcvException, -2, cvFileNotReadable, fileName);
    return zyrProbeRecordLength(fileName, host, host, effective, sampleRecords, recordLength,
                                sample, pcvException);
}

short ZYRFlatFileTable::listDir(const std::string& dir, std::set<std::string>& subdirectories,
                                std::set<std::string>& files) {
    const std::string host = getHostName();
    if (host.empty()) {
        const long rc = zyrListDir(dir, subdirectories, files);
        if (rc > 0)
            return assignException(pcvException, -2, rc, dir);
        return 0;
    }
    char* message = nullptr;
    // The leading :: is needed, because inside the class the plain name finds the two member
    // functions, whose parameters do not fit.
    const int rc =
        ::listDir(dir, host, files, subdirectories, &message, getUserId(), getPassword());
    // The code of the call serves as message number. For 224 and 217 the insert is the directory,
    // otherwise the text from the server, or an empty string if there is none.
    if (rc != 0)
        return assignException(pcvException, -2, rc,
                               rc == 224 || rc == 217
                                   ? dir
                                   : (message != nullptr ? std::string(message) : std::string()));
    return 0;
}

short ZYRFlatFileTable::listDir(const std::vector<std::string>& pathParts,
                                std::set<std::string>& subdirectories,
                                std::set<std::string>& files) {
    // The delimiter goes before each part, the first included: with "/" the parts "home" and
    // "data" give "/home/data". No parts give an empty path.
    std::string path;
    for (const std::string& part : pathParts)
        path += getPathDelimiter() + part;
    return listDir(path, subdirectories, files);
}

// --- instance operations ---

short ZYRFlatFileTable::get(std::vector<std::string>& dataFiles, long& recordLength,
                            ZYRFlatFileFieldSet& fields) const {
    if (ivState < 0)
        return assignException(pcvException, -2, cvInvalidTable);
    // Skips copying the list onto itself when the caller passes the table's own vector.
    if (&dataFiles != &ivDataFiles)
        dataFiles = ivDataFiles;
    recordLength = ivRecordLength;
    // The caller owns the copies and has to delete them, even after a negative code, as those made
    // before the failure are already in the map.
    return zyrHandOutFields(ivFields, fields);
}

short ZYRFlatFileTable::update(std::vector<std::string>& dataFiles, long recordLength,
                               const ZYRFlatFileFieldSet& fields) {
    const short rc = checkParameters(dataFiles, fields, recordLength);
    if (rc < 0)
        return rc;
    // All copies are made before a member changes, so neither a refusal nor a lack of memory
    // alters the table. The names in the caller's vector may have been completed by then.
    ZYRFlatFileFieldSet copies;
    const short copied = zyrCopyFields(fields, copies);
    if (copied < 0) {
        zyrDeleteFields(copies);
        return copied;
    }
    ivDataFiles = dataFiles;
    ivRecordLength = recordLength;
    zyrDeleteFields(ivFields);
    // This copies pointers, not fields: ownership passes to the member, and the local map drops
    // its pointers without deleting anything.
    ivFields = copies;
    return rc;
}

int ZYRFlatFileTable::referencesSameSource(const ZYRFlatFileTable& other) const {
    // One shared name is enough. Names are compared as text, so "a.dat" and "./a.dat" count as
    // different sources.
    for (const std::string& mine : ivDataFiles)
        for (const std::string& theirs : other.ivDataFiles)
            if (mine == theirs)
                return 1;
    return 0;
}

// --- parameter files ---

short ZYRFlatFileTable::writeStaticTableParameters(std::ostream& os,
                                                   const std::set<std::string>& fieldNames,
                                                   const ZYRSelections&,
                                                   const std::vector<ZYRSortSpec>& sorts,
                                                   const std::string& sortParamFile,
                                                   int withNameMappings, int, ZYRException*& exc) {
    try {
        const bool sorted = !sortParamFile.empty();
        // The sort file comes first, so an unknown sort field ends the call before anything is
        // written to os.
        if (sorted) {
            const short rc = writeSortParamFile(sorts, sortParamFile, exc);
            if (rc < 0)
                return rc;
        }
        if (ivDataFiles.empty())
            return assignException(exc, -2, cvNoDataFiles);
        const std::string& first = ivDataFiles.front();
        // The first name decides for the whole table: if it is a pipe, further names are not
        // written. "pipe:cat x" becomes "command cat x".
        if (isPipeName(first)) {
            if (!platformHasPipes())
                return assignException(pcvException, -1, cvNoPipes);
            os << "datatype PIPE\n"
               << "command " << first.substr(5) << '\n';
        } else {
            os << "datatype UVXFILE\n"
               << "datafiles " << ivDataFiles.size() << '\n';
            // With sorting, the kernel is pointed at the sorted files. Both this list and the sort
            // control file take their names from sortFileName, which keeps them matched.
            for (const std::string& name : ivDataFiles)
                os << (sorted ? sortFileName(name) : name) << '\n';
        }
        os << "reclen " << ivRecordLength << '\n';
        return zyrWriteFlatFileFields(os, ivFields, fieldNames, withNameMappings, exc);
    } catch (const std::exception& e) {
        return assignException(exc, -2, &e);
    }
}

short ZYRFlatFileTable::writeOutputParameters(std::ostream& os,
                                              const std::string& outputParameterFile,
                                              ZYRException*& exc) {
    if (ivDataFiles.empty())
        return assignException(exc, -2, cvNoDataFiles);
    // Output goes to one file, so just the first name is written.
    os << "datatype UVXFILE\n"
       << "output-parameter-file " << outputParameterFile << '\n'
       << ivDataFiles.front() << '\n';
    return 0;
}

short ZYRFlatFileTable::writeSortParamFile(const std::vector<ZYRSortSpec>& sorts,
                                           const std::string& sortParamFile, ZYRException*& exc) {
    if (sortParamFile.empty())
        return 0;
    // A key's last column followed by "g" sorts it by numeric value.
    std::vector<std::string> keys;
    // The order of sorts is the order of the keys, and a field with several ranges adds one key
    // for each range.
    for (const ZYRSortSpec& spec : sorts) {
        auto found = ivFields.find(spec.fieldName);
        if (found == ivFields.end())
            return assignException(exc, -2, cvSortFieldMissing, spec.fieldName);
        const std::vector<long>& ranges = found->second->getRanges();
        const ZYR_FieldType type = found->second->getFieldType();
        // Types 1 (continuous), 2 (discrete numeric) and 4 (numeric).
        const bool numeric =
            spec.byValue != 0 && ranges.size() == 2 && (type == 1 || type == 2 || type == 4);
        for (long v : ranges)
            keys.push_back(std::to_string(v));
        // A numeric field has exactly two range values here, so keys.back() is the end column just
        // added.
        if (numeric)
            keys.back() += 'g';
    }
    // The holder has to be empty before the stream is opened, as an exception in it afterwards is
    // the sign that opening failed.
    ZYRException::clear(exc);
    ZYROFStream out(sortParamFile, getHostName(), ZYR_OPEN_OUTPUT, exc);
    if (exc != nullptr) {
        out.discard();
        return -2;
    }
    out << ivDataFiles.size() << '\n';
    for (const std::string& name : ivDataFiles) {
        // Keys are held as start and end texts, hence the division by 2. For a.dat sorted by value
        // on a numeric field in columns 5 to 9 the line reads "a.dat a.dat.SORT 1 5 9g".
        out << name << ' ' << sortFileName(name) << ' ' << keys.size() / 2;
        for (const std::string& v : keys)
            out << ' ' << v;
        out << '\n';
    }
    return closeStream(out, exc);
}

// On platforms 2 and 5 a name ending in a quote gets the suffix inside the quotes and ahead of any
// bracket: 'A.B' becomes 'A.B.SORT' and 'A.B(M)' becomes 'A.B.SORT(M)'. Other names have it
// appended.
std::string ZYRFlatFileTable::sortFileName(const std::string& dataFile) {
    const int platform = getPlatform();
    if ((platform == 2 || platform == 5) && !dataFile.empty() && dataFile.back() == '\'') {
        size_t at = dataFile.find('(');
        if (at == std::string::npos)
            at = dataFile.size() - 1;
        return dataFile.substr(0, at) + ".SORT" + dataFile.substr(at);
    }
    return dataFile + ".SORT";
}

// Takes the smallest partition count of all the files, so that each file has a partition for each
// process: counts of 4, 3 and 8 give 3. A file with no or one partition ends the search with an
// error. After an error nbProcesses may hold the value from the files before it, so it counts only
// when the result is not negative.
short ZYRFlatFileTable::determineNbProcesses(const std::string& resultFile, long& nbProcesses,
                                             ZYR_KernelType& kernelType) {
    if (ivDataFiles.empty())
        return assignException(pcvException, -2, cvNoDataFiles);
    const std::string host = getHostName();
    short rc = 0;
    short lastCall = 0;
    bool first = true;
    for (const std::string& name : ivDataFiles) {
        long partitions = 0;
        if (host.empty()) {
            // Both names are joined with blanks into one argument string, so a name that would
            // split there is refused before the call.
            if (zyrSplitsOnTheWire(name) || zyrSplitsOnTheWire(resultFile)) {
                rc = assignException(pcvException, -2, cvPartitionProbe, name);
                break;
            }
            long exitCode = 0;
            const short call = ZYRRemoteSystemCall("zyrfileparts", name + " " + resultFile + " 0",
                                                   host, exitCode, pcvException);
            if (call < 0) {
                rc = call;
                break;
            }
            lastCall = call;
            bool answered = false;
            // Exit code 0 is not enough: the result file must also open and its first line begin
            // with a number.
            if (exitCode == 0) {
                ZYRException* failure = nullptr;
                ZYRIFStream in(resultFile, host, failure);
                std::string line;
                answered =
                    failure == nullptr && zyrReadLine(in, line) &&
                    zyrParseLong(zyrWords(line).empty() ? "" : zyrWords(line)[0], partitions);
                // The next data file uses the same result file, so it is closed before the next
                // round.
                in.close();
                ZYRException::clear(failure);
            }
            if (!answered) {
                rc = assignException(pcvException, -2, cvPartitionProbe, name);
                break;
            }
        } else {
            int count = 0;
            char* message = nullptr;
            const int c =
                getFilePartitions(&count, name, host, &message, getUserId(), getPassword());
            if (c != 0) {
                // The server's own text is preferred as insert; without it, code 224 gets the data
                // file's name and other codes an empty insert.
                const std::string insert = message != nullptr && *message != '\0'
                                               ? std::string(message)
                                               : (c == 224 ? name : std::string());
                assignException(pcvException, -2, c, insert);
                rc = -2;
                break;
            }
            partitions = count;
        }
        if (partitions == 0) {
            rc = assignException(pcvException, -2, cvNoPartitions, name);
            break;
        }
        if (partitions == 1) {
            rc = assignException(pcvException, -2, cvOnePartition);
            break;
        }
        // The flag is needed because nbProcesses arrives with whatever the caller had in it, and a
        // small value there would otherwise win the comparison.
        if (first || nbProcesses > partitions)
            nbProcesses = partitions;
        first = false;
    }
    // The kernel type is set after an error as well.
    kernelType = 1;
    if (rc != 0)
        return rc;
    return host.empty() ? lastCall : 0;
}

// --- mining-base text ---

short ZYRFlatFileTable::save(std::ostream& os, ZYRMiningBase* base) const {
    try {
        // The description receives key, record length, number of files and names.
        // zyrReadDescriptionHead reads the first two and load the rest, so this order must change
        // in step with both.
        if (ZYROFStream* des = zyrExportDescription(base); des != nullptr) {
            *des << cvDescriptionKey << '\n'
                 << ivRecordLength << '\n'
                 << ivDataFiles.size() << '\n';
            for (const std::string& name : ivDataFiles)
                *des << name << '\n';
        }
        // load starts at the number of files, so the line with 0 has to be consumed before it is
        // called.
        os << "0\n" << ivDataFiles.size() << '\n';
        for (const std::string& name : ivDataFiles)
            os << name << '\n';
        os << ivRecordLength << '\n';
        return zyrSaveFlatFileFields(os, ivFields);
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

short ZYRFlatFileTable::load(std::istream& is, ZYRMiningBase* base, ZYRFlatFileTable*& table,
                             int fieldFlag) {
    // The function may return an error with the table half filled, since loadNew then deletes it
    // and sets the pointer to null.
    return loadNew(table, [&is, base, fieldFlag](ZYRFlatFileTable& read) {
        ZYRIFStream* des = nullptr;
        long described = 0;
        if (const short head = zyrReadDescriptionHead(base, cvDescriptionKey, des, described);
            head < 0)
            return head;
        const bool importing = des != nullptr;
        if (importing) {
            long n = 0;
            // The returns of the lambda must all have the type short for its result type to be
            // deduced; a plain -2 would be an int and not compile.
            if (zyrReadLongLine(*des, cvDescriptionKey, n) < 0)
                return short{-2};
            std::string line;
            for (long i = 0; i < n; ++i) {
                if (!zyrReadLine(*des, line))
                    return assignException(pcvException, -2, 1257, cvDescriptionKey, "");
                read.ivDataFiles.push_back(line);
            }
        }
        long n = 0;
        if (zyrReadLongLine(is, "the flat-file table", n) < 0)
            return short{-2};
        // During an import the names come from the description, but those in this text must still
        // be read to bring the stream to the record length.
        for (long i = 0; i < n; ++i) {
            std::string name;
            if (!zyrReadLine(is, name))
                return assignException(pcvException, -2, 1257, "the flat-file table", "");
            if (!importing)
                read.ivDataFiles.push_back(name);
        }
        long recordLength = 0;
        if (zyrReadLongLine(is, "the flat-file table", recordLength) < 0)
            return short{-2};
        // The described length replaces the one just read, corrected by the mining base's adapter:
        // 80 described with an adapter of 2 gives 82.
        if (importing) {
            long adapter = 0;
            ZYRGetReclenAdapter(base, adapter);
            recordLength = described + adapter;
        }
        read.ivRecordLength = recordLength;
        short rc = zyrLoadFlatFileFields(is, base, fieldFlag, read.ivFields);
        // An imported pipe runs its command at the next run: the importing
        // user is told which command that is.
        if (importing && !read.ivDataFiles.empty() && isPipeName(read.ivDataFiles.front()) &&
            rc == 0)
            rc = assignException(pcvException, 1, cvImportedCommand,
                                 read.ivDataFiles.front().substr(5));
        return rc;
    });
}

short ZYRFlatFileTable::loadV1(ZYRIFStream& is, ZYRMiningBase* base, ZYRFlatFileTable*& table,
                               ZYRException*& exc, int fieldFlag) {
    table = nullptr;
    try {
        // All is read into locals and the table is created last, so table is still null when the
        // reading fails. This text has no description part, and the names are taken as they stand.
        std::vector<std::string> files;
        long n = 0;
        if (zyrReadLongLine(is, "the flat-file table", n) < 0) {
            // The line reader reports into the shared holder, so its exception is moved to the one
            // this caller looks at.
            ZYRException::move(pcvException, exc);
            return -2;
        }
        for (long i = 0; i < n; ++i) {
            std::string name;
            zyrReadLine(is, name);
            files.push_back(name);
        }
        long recordLength = 0;
        if (zyrReadLongLine(is, "the flat-file table", recordLength) < 0) {
            ZYRException::move(pcvException, exc);
            return -2;
        }
        ZYRFlatFileFieldSet fields;
        const short rc = zyrLoadFlatFileFieldsV1(is, base, fieldFlag, fields, exc);
        if (rc < 0) {
            // The local map doesn't delete its fields when it goes out of scope, so those read
            // before the error are released here.
            zyrDeleteFields(fields);
            return rc;
        }
        table = new (std::nothrow) ZYRFlatFileTable();
        if (table == nullptr) {
            zyrDeleteFields(fields);
            return zyrOutOfMemory(exc);
        }
        table->ivDataFiles = files;
        table->ivRecordLength = recordLength;
        // From here on the table owns the fields and deletes them with itself; the local map must
        // not release them again.
        table->ivFields = fields;
        // The code may be a positive warning from a field, in which case the table is complete and
        // handed out.
        return rc;
    } catch (const std::exception& e) {
        // If the failure came before the table was created, the pointer is null and the delete
        // does nothing.
        delete table;
        table = nullptr;
        return assignException(exc, -2, &e);
    }
}
