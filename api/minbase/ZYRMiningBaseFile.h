// Registry entries of the mining-base directory and the elements of a
// listing.
//
// ZYRMiningBaseFile is one entry of "mnbases.dat": the mining base's name
// (its key), the full path of its file on the server and its comment.
// ZYRMiningBaseInfo is what a listing hands out: name and comment, ordered
// by name.
#ifndef ZYR_API_MINBASE_ZYRMININGBASEFILE_H
#define ZYR_API_MINBASE_ZYRMININGBASEFILE_H

#include "api/core/ZYRText.h"

#include <string>

struct ZYRMiningBaseFile {
    std::string name;
    std::string fileName;
    ZYRText comment;

    const std::string& keyMnbFileName() const { return name; }
};

struct ZYRMiningBaseInfo {
    std::string name;
    ZYRText comment;

    bool operator<(const ZYRMiningBaseInfo& other) const { return name < other.name; }
};

#endif
