// ZYRPipeDataCursor: reads the standard output of a command in the record
// layout of a flat file. The command is the user's own and runs through the
// shell on every open and rewind, so every pass reads its output from the
// start. Every task of a run reads the whole output.
#ifndef ZYR_KERNEL_INPUT_ZYRPIPEDATACURSOR_H
#define ZYR_KERNEL_INPUT_ZYRPIPEDATACURSOR_H

#include "kernel/input/ZYRFilePipeDataCursor.h"

#include <istream>

class ZYRPipeDataCursor : public ZYRFilePipeDataCursor {
public:
    // Reads "command", the command line and the record layout.
    ZYRPipeDataCursor(short& rc, std::istream& par, const char* name, ZYR_CursorType type);
    ~ZYRPipeDataCursor() override;

    const char* getCommand() const { return pivDataFileNames->get(0); }

protected:
    short open2() override;
    short rewind2() override;
    short close2() override;
};

#endif
