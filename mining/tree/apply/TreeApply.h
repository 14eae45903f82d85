// The run's fields, cursors and files, as the parameter file names them, and
// the copy of the temporary tree file into the result file.
#ifndef ZYR_MINING_TREE_TREEAPPLY_H
#define ZYR_MINING_TREE_TREEAPPLY_H

#include <fstream>
#include <iosfwd>
#include <string>
#include <vector>

class ZYRField;
class ZYROutputCursor;
class ZYRDataSourceInput;
class ZYRDClassificationResult;

namespace zyr::tree {

extern std::vector<ZYRField*> InputFields;
extern ZYRField* ClassField;
extern std::vector<ZYRField*> OutputFields;
extern ZYROutputCursor* OutputCursor;
extern std::string OutputClassFieldName;
extern std::string ConfValueFieldName;
extern ZYRDataSourceInput* DataCursor;
extern std::ifstream InFile;
extern std::fstream TmpOutFile;
extern std::string TmpOutFileName;
extern std::fstream OutFile;
// The classification result of the run, or none in regression runs.
extern ZYRDClassificationResult* TestResult;
// Whether this task writes the result file: task 0, unless the runtime
// writes per-task output files.
bool writesResult();

// Releases the classification result and the output fields of the run.
void releaseRunObjects();
// A class value that the stored tree does not know becomes a label of the
// classification result, so that its records are counted.
void AddNewClassLabel(const char* label);

// Ends the run with 8519 when the data cursor stopped on a line that it
// cannot read (longer than the record length, or empty); a cursor that
// reached its end passes.
void checkReadEnd();
// The number of records of the data cursor: its own count where that is
// exact, else one pass over the records (the cursor is rewound after it).
// Line records are only estimated from the file size, and the estimate
// sizes no list.
long countInputRecords();
// Ends the run with 8525 when a complete reading of the data gave another
// number of records than the first count (that of countInputRecords, or of
// the first complete reading): a command or file that changed between
// readings must lose no record unseen.
void checkPassCount();

// The result file is written on a temporary beside it, which takes its place
// at a good end of the run only. openResultFile creates the temporary and
// opens file on it (8402 when it cannot); resultPath names the file to
// write (the temporary, else the result file); commitResult puts a written
// temporary in place (0) or removes it (-2, with 2245 and the system's
// reason, when the writes failed with one, and 2023). error is the errno of
// a failed write (0: none known). Without an open temporary commitResult
// returns 0. A directory that refuses the temporary ends the run with 8526.
void openResultFile(std::fstream& file, std::ostream*& out);
const char* resultPath();
int commitResult(bool written, int error = 0);
// Leaves the earlier result where the written one is refused.
void discardResult();

// Copies the file to out line by line; 0, or -2 after a read failure (8509).
int ConcatFiles(std::ostream& out, const std::string& fileName);

} // namespace zyr::tree

#endif
