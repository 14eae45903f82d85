// ZYRPipeDataCursor: the pipe section, and the command started on open and
// rewind and ended on close.
#include "kernel/input/ZYRPipeDataCursor.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"

#include <clocale>
#include <cstdio>

// Runs a shell command and hands its standard output to the inherited record reader as if it were
// a single data file. The constructor reads the command and the layout; open2 starts the command,
// close2 ends it, and rewind2 does both, since a pipe cannot be wound back.
ZYRPipeDataCursor::ZYRPipeDataCursor(short& rc, std::istream& par, const char* name,
                                     ZYR_CursorType type) {
    rc = 0;
    setName(name);
    ivCursorType = type;
    ivBaseTableType = 1;
    if (!ZYRBuffer::checkToken(par, "command", -2)) {
        rc = -2;
        return;
    }
    char* command = nullptr;
    if (ZYRBuffer::getLine(par, command, 1, 1) != 0) {
        delete[] command;
        rc = -2;
        return;
    }
    pivDataFileNames->addAsLast(command);
    ivNbDataFiles = 1;
    rc = readCommonParameters(par);
}

ZYRPipeDataCursor::~ZYRPipeDataCursor() {
    closeOpenFiles(1);
}

short ZYRPipeDataCursor::open2() {
    closeOpenFiles(1);
    // Numbers are read in the locale of the environment until close2 puts "C" back.
    std::setlocale(LC_NUMERIC, "");
    const char* command = pivDataFileNames->get(0);
    // Flushed first, so that the child does not inherit unwritten output.
    std::fflush(nullptr);
    // popen succeeds as soon as a shell can be started, so a mistyped command does not end here
    // with 2000 but gives an empty output.
    FILE* f = command != nullptr ? popen(command, "r") : nullptr;
    if (f == nullptr) {
        ivState = 2;
        return ZYRMsg::exception(-2, 0, 2000, command != nullptr ? command : "");
    }
    pivOpenFiles->addAsLast(f);
    pivCurrentFile = f;
    ivCurrentFileIndex = 0;
    restartReading();
    ivInputSize = -1;
    ivState = 0;
    return 0;
}

short ZYRPipeDataCursor::close2() {
    std::setlocale(LC_NUMERIC, "C");
    closeOpenFiles(1);
    return 0;
}

short ZYRPipeDataCursor::rewind2() {
    close2();
    return open2();
}
