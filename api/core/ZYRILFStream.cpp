// ZYRILFStream: the input stream on a private copy.
#include "api/core/ZYRILFStream.h"

ZYRILFStream::ZYRILFStream(const std::string& fileName, const std::string& hostName,
                           ZYRException*& exception)
    : ZYRIFStream(fileName, hostName, exception, 1) {}

ZYRILFStream::~ZYRILFStream() = default;
