// ZYRFile: names, transfer state and the open-stream count with its numeric
// locale pin.
#include "api/core/ZYRFile.h"

#include "api/core/ZYRAssignException.h"
#include "api/rpc/ZYRRemoteFile.h"

#include <clocale>

// Counts the process's open streams and pins LC_NUMERIC to "C" while the count is above 0; also
// turns transfer numbers into exceptions. The first openFile() saves the locale, and the
// closeFile() that brings the count to 0 restores it.
int ZYRFile::cvNbOpenFiles = 0;
std::string ZYRFile::cvSavedNumericLocale;

// Starts as closed, so destroying a stream that never opened leaves the count alone.
ZYRFile::ZYRFile() : ivClosed(1), ivRc(0), pivRemoteFile(nullptr) {}

ZYRFile::~ZYRFile() {
    delete pivRemoteFile;
    pivRemoteFile = nullptr;
    closeFile();
}

void ZYRFile::openFile() {
    if (cvNbOpenFiles == 0) {
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        // Copied, because the next setlocale call may overwrite the returned string.
        cvSavedNumericLocale = current != nullptr ? current : "C";
    }
    std::setlocale(LC_NUMERIC, "C");
    ++cvNbOpenFiles;
    ivClosed = 0;
}

void ZYRFile::closeFile() {
    if (ivClosed == 1)
        return;
    ivClosed = 1;
    if (cvNbOpenFiles > 0 && --cvNbOpenFiles == 0)
        std::setlocale(LC_NUMERIC, cvSavedNumericLocale.c_str());
}

short ZYRFile::raiseTransferFailure(ZYRException*& exception, long number, const char* errorText,
                                    const std::string& localName, const std::string& fileName,
                                    bool put) {
    if (number == 201 || number == 204)
        return assignException(exception, -2, number,
                               errorText != nullptr ? std::string(errorText) : std::string());
    if (number == 227)
        return assignException(exception, -2, number, fileName, localName);
    // The put flag matters: 216 on a put falls through and carries only the file name.
    if (number == 214 || number == (put ? 215 : 216))
        return assignException(exception, -2, number, localName, fileName);
    return assignException(exception, -2, number, fileName);
}
