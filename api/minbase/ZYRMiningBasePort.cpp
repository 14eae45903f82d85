// Export and import: a mining base's objects as a pair of files in a
// directory of the client, the object file "<name>.mnb" (mining-base text)
// and the description file "<name>.des" (a record-length change and the
// entries that an importing site may have to adapt). Both are written and
// read through temporaries in the server's mining-base directory, named
// uniquely for each operation so that two users of one directory never
// share them, and removed on every path.
#include "api/minbase/ZYRMiningBase.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRFileOperations.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRLocalDir.h"
#include "api/core/ZYRMiningClass.h"
#include "api/core/ZYROFStream.h"
#include "api/core/ZYRPathNames.h"
#include "api/minbase/ZYRMiningBaseInternal.h"

#include <istream>
#include <memory>

using namespace zyrmnb;

namespace {

const char* const cvReclenKey = "#zyr-global-reclen-change";

struct SectionKey {
    ZYR_MiningClass cls;
    const char* key;
    const char* older; // the form an import also accepts, or null
};

const SectionKey cvSectionKeys[] = {
    {2, "#zyr-name-mapping-objects", nullptr},
    {5, "#zyr-taxonomy-relation-objects", nullptr},
    {6, "#zyr-value-mapping-objects", nullptr},
    {7, "#zyr-discretization-objects", nullptr},
    {1, "#zyr-data-objects", nullptr},
    {15, "#zyr-copy-records-to-file-objects", nullptr},
    {16, "#zyr-aggregate-values-objects", nullptr},
    {17, "#zyr-filter-fields-objects", nullptr},
    {18, "#zyr-cleanup-data-sources-objects", nullptr},
    {19, "#zyr-calculate-values-objects", nullptr},
    {20, "#zyr-discretization-into-quantiles-objects", nullptr},
    {21, "#zyr-discard-records-with-missing-values-objects", nullptr},
    {22, "#zyr-discretization-using-ranges-objects_v6", "#zyr-discretization-using-ranges-objects"},
    {23, "#zyr-encode-missing-values-objects", nullptr},
    {24, "#zyr-encode-nonvalid-values-objects_v6", "#zyr-encode-nonvalid-values-objects"},
    {25, "#zyr-filter-records-using-a-value-set-objects_v6",
     "#zyr-filter-records-using-a-value-set-objects"},
    {26, "#zyr-group-records-objects", nullptr},
    {27, "#zyr-run-sql-objects", nullptr},
    {28, "#zyr-join-data-sources-objects", nullptr},
    {29, "#zyr-convert-to-lowercase-or-uppercase-objects", nullptr},
    {30, "#zyr-pivot-fields-to-records-objects", nullptr},
    {31, "#zyr-filter-records-objects", nullptr},
    {32, "#zyr-get-random-sample-objects", nullptr},
    {33, "#zyr-map-values-objects_v6", "#zyr-map-values-objects"},
};

const SectionKey* sectionKey(ZYR_MiningClass cls) {
    for (const SectionKey& key : cvSectionKeys)
        if (key.cls == cls)
            return &key;
    return nullptr;
}

std::string stripped(const std::string& text) {
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos)
        return std::string();
    const size_t end = text.find_last_not_of(' ');
    return text.substr(begin, end + 1 - begin);
}

// The port name becomes a file name in the mining-base directory and in
// the client's directory: it must name a file there and nothing else.
short checkPortName(const std::string& name) {
    if (name.empty())
        return assignException(ZYRBase::pcvException, -2, cvBadPortName, "", "");
    if (name.find('/') != std::string::npos)
        return assignException(ZYRBase::pcvException, -2, cvBadPortName, name, "/");
    // The platforms whose paths use a backslash refuse it too, whatever host the
    // session is on now.
    if ((ZYRBase::cvPlatform == 7 || ZYRBase::cvPlatform == 9) &&
        name.find('\\') != std::string::npos)
        return assignException(ZYRBase::pcvException, -2, cvBadPortName, name, "\\");
    return 0;
}

void removeTemporaries(const std::string& temporary) {
    for (const char* extension : {".mnt", ".det"}) {
        ZYRException* own = nullptr;
        ZYRRemoveRemoteFile(temporary + extension, ZYRBase::cvHostName, own);
        ZYRException::clear(own);
    }
}

} // namespace

short ZYRMiningBase::writeSectionKey(ZYR_MiningClass cls) {
    const SectionKey* key = sectionKey(cls);
    if (key != nullptr && pivDesOutFile != nullptr)
        *pivDesOutFile << key->key << '\n';
    return 0;
}

short ZYRMiningBase::checkSectionKey(ZYR_MiningClass cls) {
    const SectionKey* key = sectionKey(cls);
    if (key == nullptr)
        return 0;
    if (pivDesInFile == nullptr)
        return assignException(pcvException, -2, cvNoDescription);
    std::string line;
    std::getline(*pivDesInFile, line);
    if (line == key->key || (key->older != nullptr && line == key->older)) {
        if (key->older != nullptr)
            ivProcIdentifier = line;
        return 0;
    }
    return assignException(pcvException, -2, cvDescriptionOutOfStep,
                           key->older != nullptr ? key->older : key->key, line);
}

short ZYRMiningBase::exportBase(std::string directory, std::string name) {
    const short rc = checkPortName(stripped(name));
    if (rc < 0)
        return rc;
    ivPortState = ZYR_PortExport;
    ivPortDirectory = stripped(directory);
    ivPortFileName = stripped(name);
    const short result = exportCommon();
    ivPortState = ZYR_PortNormal;
    return result;
}

short ZYRMiningBase::exportWithoutResults(std::string directory, std::string name) {
    const short rc = checkPortName(stripped(name));
    if (rc < 0)
        return rc;
    ivPortState = ZYR_PortExportWithoutResults;
    ivPortDirectory = stripped(directory);
    ivPortFileName = stripped(name);
    const short result = exportCommon();
    ivPortState = ZYR_PortNormal;
    return result;
}

short ZYRMiningBase::exportCommon() {
    // The directory comes first: results copy their files into it while the
    // sections are written.
    ZYR_DirectoryAccess access = ZYR_DirAccessible;
    if (checkDir(ivPortDirectory, access) == -2) {
        switch (access) {
        case ZYR_DirNotExisting:
            if (makeDir(ivPortDirectory) != 0)
                return assignException(pcvException, -2, cvPortDirNotMade, ivPortDirectory);
            break;
        case ZYR_DirNotADirectory:
            return assignException(pcvException, -2, 1021, ivPortDirectory);
        case ZYR_DirNoPermission:
            return assignException(pcvException, -2, 1022, ivPortDirectory);
        default:
            return assignException(pcvException, -2, 1023, ivPortDirectory);
        }
    }
    std::string temporary;
    short rc = mnbPath(ivPortFileName + "." + zyrRandomHex(), temporary);
    if (rc < 0)
        return rc;

    ZYRException* failure = nullptr;
    ZYROFStream objects(temporary + ".mnt", cvHostName, 2, failure);
    if (failure != nullptr) {
        objects.discard();
        ZYRException::move(failure, pcvException);
        return -2;
    }
    ZYROFStream descriptions(temporary + ".det", cvHostName, 2, failure);
    if (failure != nullptr) {
        objects.discard();
        descriptions.discard();
        ZYRException::move(failure, pcvException);
        return -2;
    }
    pivDesOutFile = &descriptions;
    descriptions << cvReclenKey << "\n0\n";
    objects << cvCurrentVersion << '\n';
    rc = saveExtends(objects);
    pivDesOutFile = nullptr;
    if (rc < 0) {
        objects.discard();
        descriptions.discard();
        return rc;
    }
    objects.close(failure);
    if (failure != nullptr) {
        descriptions.discard();
        removeTemporaries(temporary);
        return writeCloseFailure(failure);
    }
    descriptions.close(failure);
    if (failure != nullptr) {
        removeTemporaries(temporary);
        return writeCloseFailure(failure);
    }

    std::string target;
    ZYRJoinPath(ivPortDirectory, ivPortFileName + ".mnb", target);
    rc = ZYRGetRemoteFile(target, temporary + ".mnt", cvHostName, pcvException);
    if (rc >= 0) {
        ZYRJoinPath(ivPortDirectory, ivPortFileName + ".des", target);
        rc = ZYRGetRemoteFile(target, temporary + ".det", cvHostName, pcvException);
    }
    removeTemporaries(temporary);
    return rc;
}

short ZYRMiningBase::import(std::string directory, std::string name) {
    int created = 0;
    short rc = analyzeMiningBasesDir(created);
    if (rc < 0)
        return rc;
    name = stripped(name);
    rc = checkPortName(name);
    if (rc < 0)
        return rc;
    ivPortState = ZYR_PortImport;
    ivPortDirectory = stripped(directory);
    ivPortFileName = name;

    std::string temporary;
    rc = mnbPath(ivPortFileName + "." + zyrRandomHex(), temporary);
    if (rc < 0) {
        ivPortState = ZYR_PortNormal;
        return rc;
    }
    bool loaded = false;
    {
        std::string source;
        ZYRJoinPath(ivPortDirectory, ivPortFileName + ".des", source);
        rc = ZYRPutRemoteFile(source, temporary + ".det", cvHostName, pcvException);
        if (rc >= 0) {
            ZYRJoinPath(ivPortDirectory, ivPortFileName + ".mnb", source);
            rc = ZYRPutRemoteFile(source, temporary + ".mnt", cvHostName, pcvException);
        }
        ZYRException* failure = nullptr;
        std::unique_ptr<ZYRIFStream> objects;
        std::unique_ptr<ZYRIFStream> descriptions;
        if (rc >= 0) {
            objects = std::make_unique<ZYRIFStream>(temporary + ".mnt", cvHostName, failure);
            if (failure != nullptr) {
                ZYRException::move(failure, pcvException);
                rc = -2;
            }
        }
        if (rc >= 0) {
            descriptions = std::make_unique<ZYRIFStream>(temporary + ".det", cvHostName, failure);
            if (failure != nullptr) {
                ZYRException::move(failure, pcvException);
                rc = -2;
            }
        }
        std::string line;
        if (rc >= 0) {
            std::getline(*descriptions, line);
            if (line != cvReclenKey)
                rc = assignException(pcvException, -2, cvDescriptionOutOfStep, cvReclenKey, line);
        }
        if (rc >= 0) {
            std::getline(*descriptions, line);
            ivReclenAdapter = lineNumber(line);
            pivDesInFile = descriptions.get();
            std::string version;
            std::getline(*objects, version);
            loaded = true;
            rc = loadExtends(*objects, version);
            pivDesInFile = nullptr;
        }
        if (loaded && rc >= 0) {
            // Item categories also carry their number from the object file;
            // clearing that is the categories' own business.
            static const ZYR_MiningClass cleared[] = {1,  2,  3,  4,  6,  7,  15, 16, 17,
                                                      18, 19, 20, 21, 22, 23, 24, 25, 26,
                                                      27, 28, 29, 30, 31, 32, 33, 42};
            for (ZYR_MiningClass cls : cleared)
                for (auto& [key, object] : ivSlots[getMclIndex(cls)])
                    object->ivImported = 0;
        }
        if (objects)
            objects->close();
        if (descriptions)
            descriptions->close();
    }
    removeTemporaries(temporary);
    if (loaded) {
        ivChangeBit = 1;
        ivUpdated.refresh();
    }
    ivPortState = ZYR_PortNormal;
    return rc;
}
