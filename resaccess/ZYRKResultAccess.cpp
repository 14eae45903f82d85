// ZYRKResultAccess: reading the header and statistics block of a result
// file, finding its regions, and the cursors over them.
//
// The layout read here is the one the association program writes: the
// type line and three further lines; the statistics lines (customers and
// transactions per customer in sequential-pattern results only), one line
// that closes the block, the support line and, in association results, the
// confidence line; then each region as a dashed title, a count line, one
// heading line and the element lines. Where a value follows a keyword it
// starts three characters after the keyword's end (the writer puts " = ").
// Lines are read whole, whatever their length.
#include "resaccess/ZYRKResultAccess.h"

#include "resaccess/ZYRKResUtil.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {

// The section's closing line: dashes only.
bool isDashLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    return !line.empty() && line.find_first_not_of('-') == std::string_view::npos;
}

std::string_view tail(std::string_view line, std::size_t position) {
    return line.substr(std::min(position, line.size()));
}

// A count of the statistics block or of a region: a whole number of no
// sign, with blanks (and, where given, one further word) after it. A count
// the writer cannot have written refuses the file instead of reading as 0.
short count(std::string_view text, long* out, std::string_view word = {}) {
    std::size_t begin = text.find_first_not_of(' ');
    text.remove_prefix(begin == std::string_view::npos ? text.size() : begin);
    long value = 0;
    const char* end = text.data() + text.size();
    std::from_chars_result r = std::from_chars(text.data(), end, value);
    if (r.ec != std::errc() || r.ptr == text.data() || value < 0) {
        return -2;
    }
    std::string_view rest(r.ptr, static_cast<std::size_t>(end - r.ptr));
    std::size_t last = rest.find_last_not_of(" \r\n");
    rest = last == std::string_view::npos ? std::string_view() : rest.substr(0, last + 1);
    begin = rest.find_first_not_of(' ');
    rest.remove_prefix(begin == std::string_view::npos ? rest.size() : begin);
    if (!rest.empty() && (rest != word || begin == 0)) {
        return -2;
    }
    *out = value;
    return 0;
}

// The count between start and the next delimiter of line.
short delimitedCount(std::string_view line, std::size_t start, char delimiter, long* out,
                     std::string_view word = {}) {
    if (start > line.size()) {
        return -2;
    }
    std::size_t end = line.find(delimiter, start);
    if (end == std::string_view::npos || end - start > ZYRKResUtil::cvMaxDelimitedLength) {
        return -2;
    }
    return count(line.substr(start, end - start), out, word);
}

short delimitedFloat(std::string_view line, std::size_t start, char delimiter, float* out) {
    if (start > line.size()) {
        return -2;
    }
    std::size_t end = line.find(delimiter, start);
    if (end == std::string_view::npos || end - start > ZYRKResUtil::cvMaxDelimitedLength) {
        return -2;
    }
    return ZYRKResUtil::toFloat(line.substr(start, end - start), out);
}

// "... Maximum = <long>, Average = <decimal>", from the value after
// "Maximum".
short maximumAndAverage(std::string_view line, std::size_t start, long* maximum, float* average) {
    if (delimitedCount(line, start, ',', maximum) != 0) {
        return -2;
    }
    std::size_t comma = line.find(',', start);
    std::size_t keyword = line.find("Average", comma);
    if (keyword == std::string_view::npos) {
        return -2;
    }
    return ZYRKResUtil::toFloat(tail(line, keyword + std::strlen("Average") + 3), average);
}

} // namespace

ZYRKResultAccess::ZYRKResultAccess(const char* file)
    : ZYRKHandle(cvKind), ivFile(nullptr, std::fclose) {
    if (file == nullptr) {
        return;
    }
    ivFileName = file;
    ivFile.reset(std::fopen(file, "rb"));
    if (!ivFile) {
        return;
    }
    if (readStatistics() != 0) {
        ivFile.reset();
        return;
    }
    ivValid = 1;
}

ZYRKResultAccess::~ZYRKResultAccess() {
    close();
    std::free(ivBuffer);
}

bool ZYRKResultAccess::readLine() {
    if (!ivFile) {
        return false;
    }
    ssize_t n = ::getline(&ivBuffer, &ivBufferSize, ivFile.get());
    if (n < 0) {
        ivLine = std::string_view();
        return false;
    }
    ivLine = std::string_view(ivBuffer, static_cast<std::size_t>(n));
    return true;
}

bool ZYRKResultAccess::readLineWith(const char* keyword, std::size_t* valueStart) {
    if (!readLine()) {
        return false;
    }
    std::size_t at = ivLine.find(keyword);
    if (at == std::string_view::npos) {
        return false;
    }
    *valueStart = at + std::strlen(keyword) + 3;
    return true;
}

short ZYRKResultAccess::readStatistics() {
    short rc = -2;
    if (readLine()) {
        std::size_t at = ivLine.find("ZYR-RESULT-TYPE");
        if (at != std::string_view::npos &&
            ZYRKResUtil::toLong(tail(ivLine, at + std::strlen("ZYR-RESULT-TYPE") + 1),
                                &ivStatistics.ivResultType) == 0 &&
            readLine() && readLine() && readLine()) {
            rc = ivStatistics.ivResultType == 1 ? readAssocStats() : readSeqPatStats();
        }
    }
    if (rc != 0) {
        ivStatistics.clear();
    }
    return rc;
}

short ZYRKResultAccess::readTransactionLines() {
    std::size_t value = 0;
    if (!readLineWith("Number of Transactions", &value) ||
        count(tail(ivLine, value), &ivStatistics.ivTransactions) != 0) {
        return -2;
    }
    if (!readLineWith("Number of Items", &value) ||
        delimitedCount(ivLine, value, '(', &ivStatistics.ivItems) != 0) {
        return -2;
    }
    std::size_t open = ivLine.find('(', value);
    if (open == std::string_view::npos ||
        delimitedCount(ivLine, open + 1, ')', &ivStatistics.ivFrequentItems, "large") != 0) {
        return -2;
    }
    if (!readLineWith("Maximum", &value) ||
        maximumAndAverage(ivLine, value, &ivStatistics.ivMaxItemsPerTransaction,
                          &ivStatistics.ivAvgItemsPerTransaction) != 0) {
        return -2;
    }
    return 0;
}

short ZYRKResultAccess::readSupportLine(long base) {
    std::size_t value = 0;
    long supportCount = 0;
    if (!readLineWith("Minimum", &value) ||
        delimitedCount(ivLine, value, '=', &supportCount) != 0) {
        return -2;
    }
    // A result of no transactions (or customers) has no support base.
    ivStatistics.ivMinimumSupport =
        base == 0 ? 0.0f : static_cast<float>(static_cast<double>(supportCount) * 100.0 / base);
    return 0;
}

short ZYRKResultAccess::readAssocStats() {
    std::size_t value = 0;
    if (readTransactionLines() != 0 || !readLine() ||
        readSupportLine(ivStatistics.ivTransactions) != 0) {
        return -2;
    }
    if (!readLineWith("Minimum", &value) ||
        delimitedFloat(ivLine, value, '%', &ivStatistics.ivMinimumConfidence) != 0) {
        return -2;
    }
    if (findRegion("---- Itemsets ----", &ivStatistics.ivItemsets, &ivItemsets) != 0 ||
        findRegion("---- Rules ----", &ivStatistics.ivRules, &ivRules) != 0) {
        return -2;
    }
    return 0;
}

short ZYRKResultAccess::readSeqPatStats() {
    std::size_t value = 0;
    if (!readLineWith("Number of Customers", &value) ||
        count(tail(ivLine, value), &ivStatistics.ivCustomers) != 0) {
        return -2;
    }
    if (readTransactionLines() != 0) {
        return -2;
    }
    if (!readLineWith("Maximum", &value) ||
        maximumAndAverage(ivLine, value, &ivStatistics.ivMaxTransactionsPerCustomer,
                          &ivStatistics.ivAvgTransactionsPerCustomer) != 0) {
        return -2;
    }
    if (!readLine() || readSupportLine(ivStatistics.ivCustomers) != 0) {
        return -2;
    }
    if (findRegion("---- Itemsets ----", &ivStatistics.ivItemsets, &ivItemsets) != 0 ||
        findRegion("---- Sequences ----", &ivStatistics.ivSequences, &ivSequences) != 0) {
        return -2;
    }
    return 0;
}

// From the line last read on: the region's title, its count line and its
// heading line; the elements start after the heading.
short ZYRKResultAccess::findRegion(const char* title, long* count, Region* region) {
    while (ivLine.find(title) == std::string_view::npos) {
        if (!readLine()) {
            return -2;
        }
    }
    if (!readLine() || delimitedCount(ivLine, 0, ' ', count) != 0 || !readLine()) {
        return -2;
    }
    off_t position = ::ftello(ivFile.get());
    if (position < 0) {
        return -2;
    }
    region->position = position;
    region->count = *count;
    return 0;
}

void ZYRKResultAccess::closeCursors() {
    closeItemsetCursor();
    closeRuleCursor();
    closeSequencesCursor();
}

short ZYRKResultAccess::openCursor(Region* region) {
    closeCursors();
    if (!ivFile) {
        return -2;
    }
    // A region the file kind does not have reads as empty.
    if (region->position >= 0 && ::fseeko(ivFile.get(), region->position, SEEK_SET) != 0) {
        return -2;
    }
    region->open = true;
    region->linesRead = 0;
    region->ended = false;
    return 0;
}

short ZYRKResultAccess::nextElementLine(Region* region) {
    if (!region->open) {
        return -2;
    }
    if (region->ended || region->linesRead >= region->count) {
        return 1;
    }
    if (!readLine()) {
        region->open = false;
        region->linesRead = 0;
        return -2;
    }
    // The count line also counts entries the writer leaves out; the
    // section's closing line then ends the region early.
    if (isDashLine(ivLine)) {
        region->ended = true;
        return 1;
    }
    ++region->linesRead;
    return 0;
}

short ZYRKResultAccess::openItemsetCursor() {
    return openCursor(&ivItemsets);
}

short ZYRKResultAccess::openRuleCursor() {
    return openCursor(&ivRules);
}

short ZYRKResultAccess::openSequencesCursor() {
    return openCursor(&ivSequences);
}

short ZYRKResultAccess::getNextItemset(ZYRKItemset** itemset) {
    *itemset = nullptr;
    short rc = nextElementLine(&ivItemsets);
    if (rc != 0) {
        return rc;
    }
    auto next = std::make_unique<ZYRKItemset>(ivLine, ZYRKItemset::cvWithFigures);
    if (!next->isValid()) {
        return -2;
    }
    *itemset = next.release();
    return 0;
}

short ZYRKResultAccess::getNextRule(ZYRKRule** rule) {
    *rule = nullptr;
    short rc = nextElementLine(&ivRules);
    if (rc != 0) {
        return rc;
    }
    auto next = std::make_unique<ZYRKRule>(ivLine);
    if (!next->isValid()) {
        return -2;
    }
    *rule = next.release();
    return 0;
}

short ZYRKResultAccess::getNextSequence(ZYRKSequence** sequence) {
    *sequence = nullptr;
    short rc = nextElementLine(&ivSequences);
    if (rc != 0) {
        return rc;
    }
    auto next = std::make_unique<ZYRKSequence>(ivLine);
    if (!next->isValid()) {
        return -2;
    }
    *sequence = next.release();
    return 0;
}

short ZYRKResultAccess::closeItemsetCursor() {
    ivItemsets.open = false;
    ivItemsets.linesRead = 0;
    return 0;
}

short ZYRKResultAccess::closeRuleCursor() {
    ivRules.open = false;
    ivRules.linesRead = 0;
    return 0;
}

short ZYRKResultAccess::closeSequencesCursor() {
    ivSequences.open = false;
    ivSequences.linesRead = 0;
    return 0;
}

void ZYRKResultAccess::close() {
    closeCursors();
    ivFile.reset();
}
