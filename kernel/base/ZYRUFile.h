// ZYRUFile: plain file work of the kernel.
//
// - a process-wide registry of temporary files, removed at normal exit and,
//   for those registered with a trigger, when an end signal ends the process
//   (nothing is removed while ZYR_DEBUG is set, to any value);
// - unique temporary files, created exclusively with mode 0600;
// - fixed-length record files over C streams, every failure recorded in
//   ZYRUError (number and inserts) for the caller to report;
// - line positioning of text streams and reading of lines;
// - per-task file names of parallel runs, small path operations and
//   permission reports.
//
// All operations are class-level. A returned new text is allocated with
// new[] and belongs to the caller (delete[]).
#ifndef ZYR_KERNEL_BASE_ZYRUFILE_H
#define ZYR_KERNEL_BASE_ZYRUFILE_H

#include <cstddef>
#include <cstdio>
#include <iosfwd>
#include <string>

extern "C" {
// End hooks: remove every registered file / only those with a trigger.
void ZYRUFile__removeExit();
void ZYRUFile__removeEnd();
}

class ZYRUFile {
public:
    ZYRUFile() = delete;

    // Number of the first line of a stream.
    static constexpr long ZeroLine = 0;

    // --- Registry of temporary files -------------------------------------
    // Registers path for removal at normal exit only. 1 for a null path
    // (nothing registered); -2 when memory runs out; 0 otherwise. The first
    // registration of the process installs the end hooks.
    static int atexitRemove(const char* path);
    // Registers path; a non-zero trigger removes it also when an end signal
    // ends the process. Results as atexitRemove.
    static int onTriggerRemove(const char* path, int trigger);
    // Registers a directory, removed with rmdir (so only when empty). Entries
    // go newest first: a directory registered before its files goes after
    // them. Results as atexitRemove.
    static int onTriggerRemoveDir(const char* path, int trigger);
    // Drops the newest registration of path (a file renamed into place or
    // removed by its owner must not be removed at exit under its old name).
    // 0, or 1 when path is not registered.
    static int forgetRemove(const char* path);
    // Removes every registered file (0) or only the triggered ones (non-zero),
    // newest registration first; failures are ignored.
    static void removeRegisteredFiles(int onlyTriggered);
    // Entries in use and capacity of the registry.
    static int registeredCount();
    static int registryCapacity();
    // The path of entry i (registration order), or null.
    static const char* registeredName(int i);

    // The system's reason why writing the file path failed when the error
    // number was lost (a buffered stream fails long before its close): no
    // room left on its file system (ENOSPC), the process's file-size limit
    // reached (EFBIG: the file is at the limit, or a SIGXFSZ came), else 0.
    static int reasonOfFailedWrite(const char* path);

    // --- Temporary files ---------------------------------------------------
    // Creates a new empty file (mode 0600) named <dir>/<prefix>p<pid>-XXXXXX.<hostid
    // hex> and returns its name (a long prefix is cut so that the name stays
    // within what the system takes). The first temporary of a process in a
    // directory removes there the strays of this user and host that killed
    // runs left (their process is gone). newTempFileName uses TMPDIR when it names a
    // directory, else /tmp; newTempDirFileName uses dir when it is non-empty,
    // else as newTempFileName. Null on failure: 2202 (errno, its text) when the
    // system reports an error number, else 2203.
    static char* newTempFileName(const char* prefix);
    static char* newTempDirFileName(const char* dir, const char* prefix);
    // The start of a temporary's name, "<prefix>p<pid>-" (the prefix cut to
    // leave room for six characters and the suffix), and its end, ".<hostid
    // hex>".
    static std::string temporaryStem(const std::string& prefix);
    // The prefix as a temporary's name holds it (cut alike for every process).
    static std::string temporaryPrefix(const std::string& prefix);
    static std::string temporarySuffix();
    // Removes in dir the temporaries of this user and host whose process is
    // gone, that are older than this process and that no one holds locked;
    // with a prefix only those whose names start with it, without one the
    // whole directory once a process.
    static void removeStrayTemporaries(const char* dir, const char* prefix = nullptr);

    // --- Fixed-record files ------------------------------------------------
    // Opens path in the C-stream mode given. Null on failure: 2191 (path,
    // errno, its text), else 2192 (path).
    static FILE* fopenFixRec(const char* path, const char* mode, unsigned int recordLength,
                             unsigned int count);
    // 0, or -2 with 2193 (errno, its text), else 2194.
    static int fcloseFixRec(FILE* f);
    static int fflushFixRec(FILE* f);
    // 0, or -2 with 2195 (errno, its text).
    static int rewindFixRec(FILE* f);
    // Seeks to recordNumber * recordLength bytes from whence; fseek's result.
    static int fseekFixRec(FILE* f, unsigned int recordLength, long recordNumber, int whence);
    // Seeks to offset bytes from whence; fseek's result.
    static int tfseekfixrec(FILE* f, long offset, int whence, unsigned int recordLength);
    // Writes n records of size bytes; the records written. A short write
    // records 2197 (KB written, KB asked, errno text), else 2198 (KB written,
    // KB asked); the kilobytes are formatted "%8g".
    static std::size_t fwriteFixRecN(const void* buffer, unsigned int size, unsigned int n,
                                     FILE* f);
    // Reads n records; a short read records 2199 / 2200 likewise.
    static std::size_t freadFixRecN(void* buffer, unsigned int size, unsigned int n, FILE* f);
    // Whole records in the file (rewound afterwards); -1 when the size cannot
    // be had or recordLength is below 1.
    static long countRecordsFixRec(FILE* f, int recordLength);

    // --- Lines of text streams (lines counted from ZeroLine) ---------------
    // 0-based number of the line that holds the reading position; the
    // position is kept. -1 when the stream cannot tell its position.
    static long tellgLine(std::istream& is);
    // The same for the writing position; both positions are kept.
    static long tellpLine(std::iostream& ios);
    // Moves to the start of line n. 0; 1 for a negative n (at the start);
    // -2 when the stream has fewer line ends.
    static int seekgLine(std::istream& is, long n);
    // As seekgLine; the writing position follows the reading position.
    static int seekpLine(std::iostream& ios, long n);
    // tellgLine and seekgLine for C streams; fseekLine leaves the stream ready
    // for a write.
    static long ftellLine(FILE* f);
    static int fseekLine(FILE* f, long n);
    // The rest of the stream; null when memory runs out.
    static char* getnewUntilEOF(std::istream& is);
    // The next n lines with their line ends, or up to the end; "" for n < 1.
    static char* getnewLines(std::istream& is, long n);
    // Reads one line into buffer (max + 1 bytes) without its line end; the
    // characters stored, or -1 when max characters came without a line end
    // (the rest of the line stays unread).
    static long fscanLine(FILE* f, char* buffer, long max);

    // --- Names and paths ---------------------------------------------------
    // name + ".I" + task, or for a data-set name //'X' the form //'X.I<task>'.
    // Written into buffer (strlen(name) + 13 bytes) or a new array when
    // buffer is null.
    static char* makeTaskFileName(const char* name, int task, char* buffer = nullptr);
    // Directory part, made in place ("a/b/c" -> "a/b", "/x" -> "/"); a shared
    // constant "." when there is none; null for null.
    static char* dirname(char* path);
    // Index where the last path component begins.
    static int basenameIndex(const char* path);
    // dir + "/" (unless dir is empty or ends with "/") + file, into buffer or a
    // new array of strlen(dir) + strlen(file) + 2 bytes.
    static char* concatPathFileName(const char* dir, const char* file, char* buffer = nullptr);
    static int exists(const char* path);
    // 1 when the file can be opened with mode "a+" (which creates it).
    static int isWritableFile(const char* path);
    static int isDirectory(const char* path);
    // 1 when path is a directory where files can be created.
    static int isWritableDir(const char* path);

    // --- Permission reports ------------------------------------------------
    // One line: 'path': st_mode=%08Xx0 rwxrwxrwxXUG, st_uid=U, st_gid=G
    static void showPermissions(const char* path, std::ostream& os);
    // showPermissions of path and of every directory above it.
    static void showAllPermissions(const char* path, std::ostream& os);
};

#endif
