// ZYRStatisticsResult: file name, kind item, end item and the save and load
// skeletons of the statistics results.
#include "stats/result/ZYRStatisticsResult.h"

#include "kernel/base/ZYRDTrace.h"
#include "kernel/base/ZYRMsg.h"
#include "stats/result/ZYRCfInFile.h"
#include "stats/result/ZYRCfOutFile.h"
#include "stats/result/ZYRStatTable.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Carries out saving and loading for the derived results, which supply the texts to check, the
// items to write and the handling of each item read. A save refuses texts with line breaks first,
// then opens, writes and closes; a load confirms the kind before it lets the derived class drop
// its old parts. Holding is shared by all results of the process: while it is on, a completed
// writer is moved to a common list, and commitHeld or discardHeld later settles the whole list.
const char* const KindItem = "STAT Statistic result";
const int StatisticsComponent = 3;

// The position of a text is its kind code, so "STAT Factor analysis result" at index 5 belongs to
// ZYR_SR_FACTOR_ANALYSIS. A new kind also needs the limit 6 raised in kindText and getResultType.
const char* const KindTexts[] = {
    "",
    "STAT Correlation matrices result",
    "STAT Cross correlation result",
    "STAT Univariate curve result",
    "STAT Principal component analysis result",
    "STAT Factor analysis result",
    "STAT Linear regression result",
};

char* newCopy(const char* text) {
    std::size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

bool hasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

bool cvHolding = false;

// The held files and the names they are put in place of.
std::vector<std::pair<std::unique_ptr<ZYRCfOutFile>, std::string>>& held() {
    static std::vector<std::pair<std::unique_ptr<ZYRCfOutFile>, std::string>> files;
    return files;
}

} // namespace

void ZYRStatisticsResult::holdSaves(bool hold) {
    // Turning holding off leaves the writers already held in the list; they wait for commitHeld or
    // discardHeld.
    cvHolding = hold;
}

short ZYRStatisticsResult::commitHeld() {
    short rc = 0;
    for (auto& [file, name] : held()) {
        errno = 0;
        // After the first failure the remaining files are not put in place, and the clear below
        // drops them; files committed earlier are not taken back. errno is zeroed before each file
        // so that the message gives that file's reason.
        if (rc == 0 && file->commitHeld() != 0) {
            rc = ZYRMsg::failedWrite(name.c_str(), errno, 2245, 2023);
        }
    }
    held().clear();
    return rc;
}

void ZYRStatisticsResult::discardHeld() {
    held().clear();
}

ZYRStatisticsResult::ZYRStatisticsResult(short& rc, const char* fileName, ZYR_UseMode useMode)
    : ivUseMode(useMode) {
    ZYRMsg::setNewHandler();
    rc = 0;
    // On this path pivFileName keeps its initial null, which both open functions test for and
    // delete[] accepts.
    if (fileName == nullptr || *fileName == '\0') {
        rc = ZYRMsg::exception(-2, 0, 2024);
        return;
    }
    pivFileName = newCopy(fileName);
}

ZYRStatisticsResult::~ZYRStatisticsResult() {
    delete[] pivFileName;
}

short ZYRStatisticsResult::updateResultFile(const char* fileName) {
    if (fileName == nullptr || *fileName == '\0') {
        return ZYRMsg::exception(-2, 0, 2024);
    }
    // Copied before the old name is deleted, because fileName may be the very pointer that
    // getResultFile gave out.
    char* copy = newCopy(fileName);
    delete[] pivFileName;
    pivFileName = copy;
    return 0;
}

const char* ZYRStatisticsResult::kindText(ZYR_StatResultType kind) {
    int k = static_cast<int>(kind);
    return (k >= 1 && k <= 6) ? KindTexts[k] : "";
}

ZYR_StatResultType ZYRStatisticsResult::getResultType(ZYRCfInFile& in) {
    std::string name;
    // Consumes the first item, name and value, so loadFile goes on with the second. A first item
    // of another name gives ZYR_SR_NONE with its value unread.
    if (!in.readNextToken(name) || name != KindItem) {
        return ZYR_SR_NONE;
    }
    std::string value;
    in.readTokenValue(value);
    for (int k = 1; k <= 6; ++k) {
        if (value == KindTexts[k]) {
            return static_cast<ZYR_StatResultType>(k);
        }
    }
    return ZYR_SR_NONE;
}

ZYR_StatResultType ZYRStatisticsResult::getResultType(const char* fileName) {
    ZYRCfInFile in;
    if (in.open(fileName) != 0) {
        return ZYR_SR_NONE;
    }
    ZYR_StatResultType kind = getResultType(in);
    in.close();
    return kind;
}

short ZYRStatisticsResult::setResultType(ZYRCfOutFile& out, ZYR_StatResultType kind) {
    out.writeToken(KindItem, std::string(kindText(kind)));
    if (out.fail()) {
        out.close();
        return ZYRMsg::exception(-2, 0, 2023, pivFileName);
    }
    return 0;
}

short ZYRStatisticsResult::open(ZYRCfOutFile& out) {
    if (pivFileName == nullptr) {
        return ZYRMsg::exception(-2, 0, 2024);
    }
    errno = 0;
    if (out.open(pivFileName) != 0) {
        return ZYRMsg::failedWrite(pivFileName, errno, 2245, 2023);
    }
    return 0;
}

short ZYRStatisticsResult::open(ZYRCfInFile& in) {
    if (pivFileName == nullptr) {
        return ZYRMsg::exception(-2, 0, 2024);
    }
    if (in.open(pivFileName) != 0) {
        return ZYRMsg::exception(-2, 0, 2038, pivFileName);
    }
    return 0;
}

short ZYRStatisticsResult::close(ZYRCfOutFile& out) {
    // A result with a figure that is not a finite number is not put in
    // place: the file, never closed, is dropped and the previous one stays.
    if (out.heldNonFinite()) {
        return ZYRMsg::exception(-2, 0, 2246, pivFileName);
    }
    bool failed = out.fail() != 0;
    // The reason of a write that failed before (nothing has run since) or
    // of the close.
    int error = errno;
    // After an earlier write failure the errno taken above is the one reported, as the close may
    // change it; otherwise errno starts at zero, so that a failing close reports its own reason
    // and no stale one.
    if (!failed) {
        errno = 0;
    }
    if (cvHolding) {
        out.closeHeld();
    } else {
        out.close();
    }
    if (failed || out.fail()) {
        return ZYRMsg::failedWrite(pivFileName, failed ? error : errno, 2245, 2023);
    }
    return 0;
}

short ZYRStatisticsResult::close(ZYRCfInFile& in) {
    bool failed = in.fail() != 0;
    in.close();
    if (failed) {
        return ZYRMsg::exception(-2, 0, 2038, pivFileName);
    }
    return 0;
}

void ZYRStatisticsResult::TextCheck::add(const std::string& text) {
    // The first broken text is kept as a copy, since the table's texts arrive as temporaries.
    // pivBroken points into this object, so a TextCheck must not be copied or moved.
    if (pivBroken == nullptr && hasLineBreak(text)) {
        ivHeld = text;
        pivBroken = &ivHeld;
    }
}

void ZYRStatisticsResult::TextCheck::add(const ZYRArray<std::string>* texts) {
    for (long k = 0; texts != nullptr && k < texts->numberOfElements(); ++k) {
        add((*texts)[k]);
    }
}

void ZYRStatisticsResult::TextCheck::add(const ZYRMatrix0<std::string>* texts) {
    for (long r = 0; texts != nullptr && r < texts->getNbRows(); ++r) {
        for (long c = 0; c < texts->getNbColumns(); ++c) {
            add(texts->getValue(r, c));
        }
    }
}

void ZYRStatisticsResult::TextCheck::add(const ZYRStatTable* table) {
    if (table == nullptr) {
        return;
    }
    long rows = 0;
    long columns = 0;
    table->getSize(rows, columns);
    for (long c = 0; c < columns; ++c) {
        add(std::string(table->getColumnHeading(c)));
        if (!table->isStringColumn(c)) {
            continue;
        }
        // rows is the length of the last declared column. A string column with 2 values in a table
        // of 3 rows gives the empty text for row 2, which passes the check.
        for (long r = 0; r < rows; ++r) {
            const char* text = table->getString(r, c);
            if (text != nullptr) {
                add(std::string(text));
            }
        }
    }
}

short ZYRStatisticsResult::saveFile(ZYR_StatResultType kind, const char* module,
                                    const char* endMarker,
                                    const std::function<void(TextCheck&)>& texts,
                                    const std::function<void(ZYRCfOutFile&)>& items) {
    // A copy by value, since the name of a held writer must outlast this result and any change by
    // updateResultFile.
    std::string file = pivFileName != nullptr ? pivFileName : "";
    ZYRDTrace::trace(StatisticsComponent, module, ("Save: " + file).c_str());
    // A line break would end the item line and let the rest of the text be
    // read as items of its own; such a text is refused before the file is
    // touched.
    TextCheck check;
    texts(check);
    if (check.broken() != nullptr) {
        std::string shown = *check.broken();
        for (char& ch : shown) {
            if (ch == '\r' || ch == '\n') {
                ch = ' ';
            }
        }
        return ZYRMsg::exception(-2, 0, 2213, shown.c_str());
    }
    // On the heap because a held writer outlives this call; otherwise it is destroyed on return.
    auto out = std::make_unique<ZYRCfOutFile>();
    if (open(*out) != 0) {
        return -2;
    }
    if (setResultType(*out, kind) != 0) {
        return -2;
    }
    items(*out);
    out->writeToken(endMarker, 0L);
    ZYRDTrace::trace(StatisticsComponent, module, ("End saving: " + file).c_str());
    short rc = close(*out);
    if (rc == 0 && cvHolding) {
        held().emplace_back(std::move(out), file);
    }
    return rc;
}

short ZYRStatisticsResult::loadFile(
    ZYR_StatResultType kind, const char* module, const char* endMarker,
    const std::function<void()>& reset,
    const std::function<int(const std::string&, ZYRCfInFile&)>& item,
    const std::function<void()>& cleanUp) {
    std::string file = pivFileName != nullptr ? pivFileName : "";
    ZYRDTrace::trace(StatisticsComponent, module, ("Load: " + file).c_str());
    ZYRCfInFile in;
    if (open(in) != 0) {
        return -2;
    }
    if (getResultType(in) != kind) {
        close(in);
        return -2;
    }
    // From here the old parts are gone: a file that breaks off later leaves the items read so far
    // in the result, and close gives -2.
    reset();
    std::string name;
    // The end marker is recognised by its name alone and its value is not read. At the end of the
    // file readNextToken stops the loop, and close decides the code.
    while (in.readNextToken(name) && name != endMarker) {
        item(name, in);
    }
    cleanUp();
    ZYRDTrace::trace(StatisticsComponent, module, ("End loading: " + file).c_str());
    return close(in);
}
