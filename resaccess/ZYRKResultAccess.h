// ZYRKResultAccess: an open result file of an association or a
// sequential-pattern run.
//
// The constructor reads the header and the statistics block and finds the
// itemset region and the rule region (association results) or the sequence
// region (sequential-pattern results). The three cursors share the file, so
// opening one closes the others and restarts it at the region's first
// element. Elements belong to the caller once they are returned.
#ifndef ZYR_RESACCESS_ZYRKRESULTACCESS_H
#define ZYR_RESACCESS_ZYRKRESULTACCESS_H

#include "resaccess/ZYRKHandle.h"
#include "resaccess/ZYRKItemset.h"
#include "resaccess/ZYRKRule.h"
#include "resaccess/ZYRKSequence.h"
#include "resaccess/ZYRKStatistics.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

class ZYRKResultAccess : public ZYRKHandle {
public:
    static constexpr Kind cvKind = cvResult;

    // A null name, a file that cannot be opened or a statistics block out of
    // the expected layout give an object that is not valid.
    explicit ZYRKResultAccess(const char* file);
    ~ZYRKResultAccess();

    int isValid() const { return ivValid; }
    bool isAssociation() const { return ivStatistics.ivResultType == 1; }
    ZYRKStatistics* statistics() { return &ivStatistics; }

    // 0, or -2 when the file cannot be positioned at the region.
    short openItemsetCursor();
    short openRuleCursor();
    short openSequencesCursor();

    // 0 and a new element; 1 at the end of the region; -2 for a cursor that
    // is not open, a read failure (which closes the cursor) or a line that
    // does not parse (the line is used up).
    short getNextItemset(ZYRKItemset** itemset);
    short getNextRule(ZYRKRule** rule);
    short getNextSequence(ZYRKSequence** sequence);

    short closeItemsetCursor();
    short closeRuleCursor();
    short closeSequencesCursor();

    void close();

private:
    // One region of the file and the cursor over it.
    struct Region {
        off_t position = -1;
        long count = 0;
        bool open = false;
        long linesRead = 0;
        bool ended = false;
    };

    short readStatistics();
    short readAssocStats();
    short readSeqPatStats();
    short readTransactionLines();
    short readSupportLine(long base);
    short findRegion(const char* title, long* count, Region* region);

    bool readLine();
    bool readLineWith(const char* keyword, std::size_t* valueStart);

    short openCursor(Region* region);
    // 0 with the next element line in ivLine, 1 at the end, -2 on failure.
    short nextElementLine(Region* region);
    void closeCursors();

    int ivValid = 0;
    std::string ivFileName;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> ivFile;
    char* ivBuffer = nullptr;
    std::size_t ivBufferSize = 0;
    std::string_view ivLine;
    Region ivItemsets;
    Region ivRules;
    Region ivSequences;
    ZYRKStatistics ivStatistics;
};

#endif
