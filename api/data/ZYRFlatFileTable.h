// ZYRFlatFileTable: data held in fixed-record text files on the server host
// (every record one line of one length, ended by a line feed), with its
// fields as column ranges of the record.
//
// The table completes relative file names with the mining-base directory,
// checks that its files exist and that its fields fit the record, finds the
// record length by probing a file, lists server directories, writes its
// section of a kernel parameter file (and, for sorted input, the sort
// control file that zyrsort reads), writes a run's output section, counts
// the processes of a parallel run from the files' partitions, and saves and
// loads itself in the mining-base text. A first data file "pipe:<command>"
// stands for the output of that command.
#ifndef ZYR_API_DATA_ZYRFLATFILETABLE_H
#define ZYR_API_DATA_ZYRFLATFILETABLE_H

#include "api/data/ZYRFieldSet.h"
#include "api/data/ZYRFieldSetTableT.h"

#include <istream>
#include <set>
#include <string>
#include <vector>

class ZYRIFStream;

class ZYRFlatFileTable : public ZYRFieldSetTableT<ZYRFlatFileField, 1220> {
public:
    ZYRFlatFileTable();
    // Checks (and completes the caller's names); a negative check becomes
    // the state and the table keeps no files and fields.
    ZYRFlatFileTable(short& rc, std::vector<std::string>& dataFiles, long recordLength,
                     const ZYRFlatFileFieldSet& fields);
    // Completes the names and warns 1221 for each that does not exist.
    ZYRFlatFileTable(short& rc, std::vector<std::string>& dataFiles);
    ZYRFlatFileTable(const ZYRFlatFileTable& other) = default;
    ZYRFlatFileTable& operator=(const ZYRFlatFileTable& other) = default;
    ~ZYRFlatFileTable() override = default;

    static short checkParameters(std::vector<std::string>& dataFiles,
                                 const ZYRFlatFileFieldSet& fields, long& recordLength);
    // The record length of a file (or -1) and, with sampleRecords above 0,
    // its first records; lookahead below 1 means ZYR_RECLEN_LOOKAHEAD, else
    // 81920 bytes.
    static short getFileInfo(long& recordLength, std::string& sample, const std::string& fileName,
                             long lookahead, long sampleRecords);
    static short listDir(const std::string& dir, std::set<std::string>& subdirectories,
                         std::set<std::string>& files);
    static short listDir(const std::vector<std::string>& pathParts,
                         std::set<std::string>& subdirectories, std::set<std::string>& files);
    // Reads a table after its kind line.
    static short load(std::istream& is, ZYRMiningBase* base, ZYRFlatFileTable*& table,
                      int fieldFlag);
    static short loadV1(ZYRIFStream& is, ZYRMiningBase* base, ZYRFlatFileTable*& table,
                        ZYRException*& exc, int fieldFlag);

    short get(std::vector<std::string>& dataFiles, long& recordLength,
              ZYRFlatFileFieldSet& fields) const;
    short update(std::vector<std::string>& dataFiles, long recordLength,
                 const ZYRFlatFileFieldSet& fields);
    const std::vector<std::string>& getDataFiles() const { return ivDataFiles; }
    long getRecordLength() const { return ivRecordLength; }
    const ZYRFlatFileFieldSet& getFields() const { return ivFields; }
    int referencesSameSource(const ZYRFlatFileTable& other) const;

    short writeStaticTableParameters(std::ostream& os, const std::set<std::string>& fieldNames,
                                     const ZYRSelections& selections,
                                     const std::vector<ZYRSortSpec>& sorts,
                                     const std::string& sortParamFile, int withNameMappings,
                                     int allColumns, ZYRException*& exc) override;
    short writeOutputParameters(std::ostream& os, const std::string& outputParameterFile,
                                ZYRException*& exc) override;
    short writeSortParamFile(const std::vector<ZYRSortSpec>& sorts,
                             const std::string& sortParamFile, ZYRException*& exc);
    static std::string sortFileName(const std::string& dataFile);
    // The smallest partition count over the data files; resultFile is a
    // file on the server that receives each count.
    short determineNbProcesses(const std::string& resultFile, long& nbProcesses,
                               ZYR_KernelType& kernelType);
    short save(std::ostream& os, ZYRMiningBase* base) const override;

    // 1 when the name, padded with blanks to five, begins "pipe:".
    static bool isPipeName(const std::string& name);
    // 1 on server platforms that read from pipes (1, 4, 6 and 8).
    static bool platformHasPipes();

private:
    long ivRecordLength = 0;
    std::vector<std::string> ivDataFiles;
};

#endif
