// ZYRUReplaceFile: replacing a file only when its new contents are complete.
//
// The new contents go into a temporary file in the directory of the file
// they replace (registered for removal at exit and on an end signal); when
// every write, the flush and the close succeeded, the temporary takes the
// mode of the file it replaces (or what a plain create gives) and is
// renamed over it. A path that is a symbolic link keeps the link: the file
// it finally names is replaced. On any failure, and when the object goes
// before commit, the temporary is removed and the old file stays as it was.
#ifndef ZYR_KERNEL_BASE_ZYRUREPLACEFILE_H
#define ZYR_KERNEL_BASE_ZYRUREPLACEFILE_H

#include <fstream>
#include <string>
#include <sys/types.h>

class ZYRUReplaceFile {
public:
    ZYRUReplaceFile() = default;
    ZYRUReplaceFile(const ZYRUReplaceFile&) = delete;
    ZYRUReplaceFile& operator=(const ZYRUReplaceFile&) = delete;
    // Removes a temporary that was not committed.
    ~ZYRUReplaceFile();

    // Creates the temporary beside the file that path finally names. 0, or
    // -2 when it cannot be created (ZYRUError holds the reason when the
    // system gave one).
    int begin(const char* path);

    // Name of the temporary to write (null before begin and after commit or
    // discard).
    const char* temporaryName() const { return pivTemp; }

    // Flushes and closes fs (written on the temporary), then puts the
    // temporary in place of the file. 0, or -2 when any step failed; the
    // temporary is then removed.
    int commit(std::fstream& fs);

    // Removes the temporary.
    void discard();

    // The file a path finally names, following symbolic links.
    static std::string finalTarget(const std::string& path);
    // Directory part of a path ("." when it has none).
    static std::string directoryOf(const std::string& path);
    // Mode of the file being replaced, or what a plain create would give.
    static mode_t modeFor(const std::string& target);

private:
    std::string ivTarget;
    mode_t ivMode = 0;
    char* pivTemp = nullptr;
};

#endif
