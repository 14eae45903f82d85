// ZYRResult: the outcome of a run (mining class 42). A result has a result
// type and stands for one data file "res<id>.dat" in the user's result
// directory on the server, with the run's parameter, message, listing,
// trace and status files beside it under the same stem.
//
// Every settings object holds a result by value for its runs (never listed
// anywhere, without a name); a named result is listed either in its mining
// base or in exactly one result set, under its own name, and may carry a use
// relation to the settings object that produces it.
//
// Data files that a stored mining base refers to are never removed when
// their result goes or runs again: they are handed to the mining base,
// which removes them after its next successful save. Data files allocated
// since the last save (the new-file flag) go at once.
//
// ZYRResult.cpp holds the object, ZYRResultFiles.cpp the result directory,
// its id file and the run files; ZYRResultExport.cpp, ZYRResultImport.cpp
// and ZYRResultBrowse.cpp bring a result's data out of the system, back in,
// and before the user's eyes.
//
// Operations return 0, 1 (warning) or a negative severity, with the message
// in the session's exception.
#ifndef ZYR_API_RESULTS_ZYRRESULT_H
#define ZYR_API_RESULTS_ZYRRESULT_H

#include "api/core/ZYRMiningClass.h"
#include "api/results/ZYRBrowseFormat.h"
#include "api/results/ZYRResultType.h"

#include <iosfwd>
#include <map>
#include <set>
#include <string>

class ZYRBrowseFormatDefinitions;
class ZYRExportFormatDefinitions;
class ZYRExportFormats;
class ZYRIFStream;
class ZYRResultSet;
class ZYRSettings;
class ZYRUseRel;

class ZYRResult : public ZYRMiningClass {
public:
    static constexpr ZYR_MiningClass cvMiningClass = 42;

    // Empty, class 42, state 0, new-file flag 1; registers nothing.
    ZYRResult();
    // A new result with a freshly allocated data file, registered in the
    // mining base or, with a set name, in that result set.
    ZYRResult(short& rc, std::string name, ZYRMiningBase* miningBase, std::string resultSetName);
    // A new result with the source's mining base and type and a copy of its
    // data file under a fresh one.
    ZYRResult(short& rc, std::string name, ZYRResult& source, std::string resultSetName);
    // One result from a mining-base text; with noRegister 1 the caller (a
    // result set) takes it.
    ZYRResult(short& rc, ZYRMiningBase* miningBase, std::istream& in, int noRegister);
    // A detached copy: no use relation, and its destruction touches nothing.
    ZYRResult(const ZYRResult& source);
    // Makes this object a detached copy of the source and unlists the source.
    ZYRResult& operator=(const ZYRResult& source);
    ~ZYRResult() override;

    static short createObject(std::string name, ZYRMiningBase* miningBase, ZYRResult*& result,
                              std::string resultSetName);
    // Reads one result and registers it; a placeholder of the export states
    // gives no object and 0.
    static short load(std::istream& in, ZYRMiningBase* miningBase);
    // The old format: all results of a mining base, or one result.
    static short loadV1(ZYRIFStream& in, ZYRMiningBase* miningBase);
    static short loadV1(ZYRIFStream& in, ZYRMiningBase* miningBase, ZYRResult*& result);
    static short getElement(ZYRMiningBase* miningBase, std::string name, ZYRResult*& result);
    static short getElement(ZYRMiningBase* miningBase, std::string name, ZYRResultSet*& set);
    // Registers the readers of results and result sets with the mining base
    // (done when the library loads).
    static void registerLoaders();

    short get(std::string& name, ZYRMiningBase*& miningBase);
    short update(std::string newName);
    // Renames a result of the mining base and moves it into a result set.
    short put(std::string newName, std::string resultSetName);
    short deleteObject() override;
    short checkRc() override;
    short save(std::ostream& out) override;
    // Prepares the result for a new run: a saved result gets a new data file.
    short refresh();

    // The settings object of the use relation, or null.
    ZYRSettings* getUsingSettings() const;
    // Creates (settings not null) or drops the use relation to the settings
    // object that produces the result.
    short setUsingSettings(ZYRSettings* settings);

    short setResultType(ZYR_ResultType type);
    ZYR_ResultType getResultType() const { return ivResultType; }
    // Kept for type 28 only; any other type clears the text.
    short setResultTypeString(std::string text);
    std::string getResultTypeString() const;

    short setResultSetPointer(ZYRResultSet* set);
    ZYRResultSet* getResultSetPointer() const { return pivResultSet; }
    short createResultSetElement(std::string resultSetName);
    short deleteResultSetElement();
    short createElement(ZYRMiningBase* miningBase);
    short deleteElement(ZYRMiningBase* miningBase);

    // --- Fields that the mining base and the settings base use ---
    // The data-file name on the server, empty when there is none.
    std::string getFileName() const { return ivResultFileName; }
    void setFileName(const std::string& name) { ivResultFileName = name; }
    long getFileId() const { return ivFileId; }
    // The new-file flag: 1 while no stored mining base refers to the file.
    int getPending() const { return ivNewFile; }
    void setPending(int pending) { ivNewFile = pending; }
    int getIsCopy() const { return ivIsCopy; }
    void setIsCopy(int isCopy) { ivIsCopy = isCopy; }
    int getFileMissing() const { return ivFileMissing; }
    void setFileMissing(int missing) { ivFileMissing = missing; }
    void setMiningBase(ZYRMiningBase* miningBase) { pivMiningBase = miningBase; }
    // For the part a settings object embeds: the mining-base result that its
    // run wrote instead (empty when the run writes this part's own file).
    // An export of this part that finds no file names that result.
    void setProducedResultName(const std::string& name) { ivProducedResultName = name; }

    // --- Result directory, id file and run files (ZYRResultFiles.cpp) ---
    // Makes sure the result directory and its id file exist.
    static short analyzeDir();
    static short loadFileIds(std::string idFilePath);
    static short saveFileIds(std::string idFilePath);
    // Removes a data file (allFiles 1: every file of its stem) and frees its
    // id. Only "res<digits>.dat" of the current result directory, or its
    // stem, is acted on.
    static short deleteResultFiles(std::string fileName, int allFiles);
    static short deleteResultFile(std::string fileName);
    // The name up to and including its last ".", empty without one.
    static std::string resultFilePrefix(std::string fileName);
    // The result directory ("<ZYR_RES_DIR>/zyrres" of the current host).
    static short resultDirectory(std::string& directory);

    // Allocates a new data file: sets the file id, fileName receives the path.
    short buildFileName(std::string& fileName);
    short buildFileNames(std::string& result, std::string& par, std::string& out, std::string& err,
                         std::string& lst, std::string& trc, std::string& sts);
    short buildFileNames(std::string& result, std::string& par, std::string& err, std::string& trc,
                         std::string& sts);
    short buildResultFilePrefix(std::string& prefix);
    short buildAuxFileName(std::string extension, std::string& fileName);
    short miningSettingsFileName(std::string& fileName);
    short hostlistFileName(std::string& fileName);
    short nodesFileName(std::string& fileName);
    short outParamFileName(std::string& fileName);
    short lastMsgFileName(std::string& fileName);
    // Mode 0 before a new run, 1 on destruction.
    short cleanUpFiles(int mode);
    // Removes the run and auxiliary files of the last run, not the data file.
    short deleteAuxFiles();

    // --- Export (ZYRResultExport.cpp) ---
    // Each refuses a result whose run is in progress (1723) or that has no
    // data file (1724), then an empty target (1703). With a server host
    // the output is made on the server and fetched into target.
    // Copies the data file as it is.
    short exportResult(std::string target) const;
    // Runs the command of a client format of cvExportFormats, with one of
    // its options.
    short exportResult(std::string target, std::string format, std::string option) const;
    // Runs the transformer that the export registration file has for the
    // browse format's result type and format name.
    short exportResult(const std::string& target, const ZYRBrowseFormat& browseFormat) const;
    // The same into a new temporary file; fileName is set even when the
    // export then fails.
    short exportToTmpfile(const ZYRBrowseFormat& browseFormat, std::string& fileName) const;
    // The format names of every registered transformer, each once.
    static short getExportFormats(std::set<std::string>& names);
    // The export entries of the browse-format file for the type whose format
    // is registered.
    static short getExportFormats(const ZYR_ResultType& type, ZYRBrowseFormatSet& formats);
    // Loads the registration data; options always come back empty.
    static short getExportOptions(std::string format, std::set<std::string>& options);
    static short initializeExport();
    // Releases nothing: the registration data stays for the process.
    static short terminateExport();

    // --- Import (ZYRResultImport.cpp) ---
    // Puts an outside result file onto the data file; its first line gives
    // the result type.
    short import(std::string fileName);

    // --- Browsing (ZYRResultBrowse.cpp) ---
    // The browse entries of the type, one a menu text.
    static short getBrowseFormats(const ZYR_ResultType& type, ZYRBrowseFormatSet& formats);
    // Exports the result into a temporary file and shows it.
    short launchBrowser(const ZYRBrowseFormat& format) const;
    // Shows a file already exported, under the result's name.
    short launchBrowser(const ZYRBrowseFormat& format, std::string fileName) const;
    static short staticLaunchBrowser(const ZYRBrowseFormat& format, std::string fileName,
                                     std::string resultName);

    // The in-memory copy of the id file, valid only under its lock.
    static std::set<long> cvDeletedFileIds;
    static long ncvResults;

    // The client application's export formats, keyed by name; it owns them.
    static std::map<std::string, ZYRExportFormats*> cvExportFormats;
    // The registration data, read on first use and kept for the process.
    static ZYRExportFormatDefinitions* pcvZYRExportFormatDefinitions;
    static ZYRBrowseFormatDefinitions* pcvZYRBrowseFormatDefinitions;

private:
    friend class ZYRResultSet;

    // Gives up a data file allocated by this object: removes it and puts its
    // id back as it was; the session's exception stays.
    void abandonFile();
    // A failed reading: a data file that a stored mining base refers to
    // stays on the server, unclaimed, instead of being queued for removal.
    void disownStoredFile();
    // Reads the rest of a result text whose name and comment-count lines
    // were read already.
    short readText(const std::string& name, const std::string& countLine, std::istream& in);
    short importDataFile();
    // Reads one result text into a new object (registered unless noRegister);
    // a placeholder gives null and 0, a failure null and its code.
    static short readOne(std::istream& in, ZYRMiningBase* miningBase, int noRegister,
                         ZYRResult*& result);
    short exportDataFile();
    // Puts the id back into the id file under its lock.
    static short releaseFileId(long id);
    // 1723 or 1724 when the result cannot be exported now.
    short admitExport() const;
    // Copies a server file into target through the text transfer; kind 0
    // raw copy, 1 command, 2 transformer (what a failure names).
    short fetchInto(const std::string& serverFile, const std::string& target, int kind) const;
    // The export output file "res<id>.exp" of the result directory.
    short exportOutputPath(std::string& path) const;
    // Starts a browser on fileName and waits for it.
    static short runBrowser(const ZYRBrowseFormat& format, const std::string& fileName,
                            const std::string& resultName);

    long ivFileId = 0;
    std::string ivResultFileName;
    int ivIsCopy = 0;
    ZYRResultSet* pivResultSet = nullptr;
    int ivNewFile = 1;
    ZYR_ResultType ivResultType = ZYR_NO_RESULT;
    std::string ivResultTypeString;
    ZYRUseRel* pivUseRel = nullptr;
    int ivFileMissing = 0;
    std::string ivProducedResultName;
};

// Deletes the result through its destructor; null is ignored.
void ZYRDelete(ZYRResult* result);

// The result texts of the export states: "\n\n0\n" stands for a result left
// out. 1 when the two lines read are the start of one.
int zyrIsResultPlaceholder(const std::string& first, const std::string& second);

#endif
