// SimSeqRun: run statistics, normal deviates, delimiters and scratch files.
#include "mining/simseq/SimSeqRun.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRUFile.h"
#include "kernel/base/ZYRUNLS.h"
#include "kernel/params/ZYRMiningParameters.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace zyr::simseq {

// Prints the run's timers and counters, draws normal random numbers, and supplies name delimiters,
// cleaned names and scratch files. The delimiters and the scratch directory are built on first use
// and kept in function statics for the rest of the process. A scratch file takes two calls:
// tempName yields a path in that directory, then createScratchFile opens it and registers it for
// removal.
void AlgStat::display(std::ostream& out) const {
    out << "Build tree time : " << buildTimer << "\n";
    out << "Join time : " << joinTimer << "\n";
    out << "Sorting time : " << sortTimer << "\n";
    out << "Stitching time : " << stitchTimer << "\n";
    out << "Join result counts : " << joinResultCount << "\n";
    out << "Join test counts : " << joinTestCount << "\n";
    out << "Screen counts : " << screenCount << "\n";
    out << "Sort counts : " << sortCount << "\n";
    out << "leaf_node_counts : " << leafNodeCount << "\n";
    out.flush();
}

void restart(Timer& t) {
    t = Timer(nullptr, 1);
}

// One accepted point yields two deviates: q * f is returned at once, p * f is kept in spare for
// the next call. The fields mean and stdDev do not enter the result.
double NormalDist::gasdev() {
    if (haveSpare == 0) {
        float p = 0.0f;
        float q = 0.0f;
        float r = 0.0f;
        // Points outside the unit circle would spoil the distribution, and r == 0 would break the
        // logarithm and the division below, so both are drawn again.
        do {
            p = 2.0f * static_cast<float>(uniform.ran1()) - 1.0f;
            q = 2.0f * static_cast<float>(uniform.ran1()) - 1.0f;
            r = p * p + q * q;
        } while (r >= 1.0f || r == 0.0f);
        float f = static_cast<float>(std::sqrt(-2.0 * std::log(r) / r));
        spare = p * f;
        haveSpare = 1;
        return q * f;
    }
    haveSpare = 0;
    return spare;
}

namespace {

std::string convertDelimiter(unsigned char unit) {
    // Big-endian UCS-2 with its terminating zero.
    const char ucs2[4] = {0, static_cast<char>(unit), 0, 0};
    char buffer[20] = {};
    UCS2_iconv_rec* rec = ZYRUNLS::iconv_openFromUCS2();
    if (rec != nullptr) {
        const char* in = ucs2;
        // Two bytes are one UCS-2 unit, so the terminating zero is not converted; one byte of
        // output is held back for the terminator.
        unsigned int inLeft = 2;
        char* out = buffer;
        unsigned int outLeft = sizeof(buffer) - 1;
        if (ZYRUNLS::iconvFromUCS2(rec, &in, &inLeft, &out, &outLeft) >= 0) {
            *out = '\0';
        } else {
            buffer[0] = '\0';
        }
        ZYRUNLS::iconv_closeUCS2(rec);
    }
    // A missing converter, a failed conversion and an empty result all end here, with the unit
    // itself as a one-byte string.
    if (buffer[0] == '\0') {
        buffer[0] = static_cast<char>(unit);
        buffer[1] = '\0';
    }
    return buffer;
}

std::string& scratchDirectory() {
    static std::string dir;
    return dir;
}

} // namespace

const std::string& startDelimiter() {
    static const std::string d = convertDelimiter(0x5B);
    return d;
}

const std::string& endDelimiter() {
    static const std::string d = convertDelimiter(0x5D);
    return d;
}

std::string tempName() {
    static long counter = 0;
    std::string& dir = scratchDirectory();
    if (dir.empty()) {
        const char* base = ZYRMiningParameters::pcvTempDirectory;
        std::string pattern = (base != nullptr && *base != '\0') ? base : ".";
        pattern += "/zyrsimseqXXXXXX";
        std::string buffer = pattern;
        if (mkdtemp(buffer.data()) == nullptr) {
            ZYRMsg::exception(-2, 2, 8220);
            std::exit(-2);
        }
        dir = buffer;
        ZYRUFile::onTriggerRemoveDir(dir.c_str(), 1);
    }
    return dir + "/t" + std::to_string(counter++);
}

int createScratchFile(const std::string& name) {
    int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        // Registered only once O_EXCL has proved the file new, so a file that already had this
        // name is not marked for removal here.
        ZYRUFile::onTriggerRemove(name.c_str(), 1);
    }
    return fd;
}

std::string cleanName(const char* name) {
    std::string s = name != nullptr ? name : "";
    for (char& c : s) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and turn
        // into blanks, breaking non-ASCII names.
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            c = ' ';
        }
    }
    return s;
}

} // namespace zyr::simseq
