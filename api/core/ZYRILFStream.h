// ZYRILFStream: an input stream that always reads a private copy of its
// file, in local mode too, so that the file may change or go while it is
// read. The mining base reads its registry and key sets through it.
#ifndef ZYR_API_CORE_ZYRILFSTREAM_H
#define ZYR_API_CORE_ZYRILFSTREAM_H

#include "api/core/ZYRIFStream.h"

class ZYRILFStream : public ZYRIFStream {
public:
    // Unattached: nothing opened.
    ZYRILFStream() = default;
    ZYRILFStream(const std::string& fileName, const std::string& hostName,
                 ZYRException*& exception);
    ~ZYRILFStream() override;
};

#endif
