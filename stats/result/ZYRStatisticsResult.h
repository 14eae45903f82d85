// ZYRStatisticsResult: the common base of the results of the statistical
// functions. A result is bound to one Cf file name and the use mode of its
// run; save writes the file and load reads it back, each opening and
// closing the file within the call.
//
// Every statistics result file begins with the item "STAT Statistic result"
// whose value names the kind of result, and ends with an "int" item of value
// 0 named by the result's end marker. File failures become messages of
// component 0 with severity -2 and the return code -2: 2024 no file name,
// 2023 the file cannot be written, 2038 it cannot be read or ends before its
// end marker, 2213 a text holds a line break (the file has no form for one).
#ifndef ZYR_STATS_RESULT_ZYRSTATISTICSRESULT_H
#define ZYR_STATS_RESULT_ZYRSTATISTICSRESULT_H

#include "kernel/base/ZYRArray.h"
#include "kernel/base/ZYRMatrix.h"
#include "kernel/params/ZYRUseMode.h"
#include "stats/result/ZYRStatTypes.h"

#include <functional>
#include <string>

class ZYRCfInFile;
class ZYRCfOutFile;
class ZYRStatTable;

class ZYRStatisticsResult {
public:
    // rc 0, or -2 after message 2024 when fileName is null or empty.
    ZYRStatisticsResult(short& rc, const char* fileName, ZYR_UseMode useMode);
    ZYRStatisticsResult(const ZYRStatisticsResult&) = delete;
    ZYRStatisticsResult& operator=(const ZYRStatisticsResult&) = delete;
    virtual ~ZYRStatisticsResult();

    virtual short load() = 0;
    virtual short save() = 0;

    // 0, or -2 after message 2024 (the old name stays).
    short updateResultFile(const char* fileName);
    const char* getResultFile() const { return pivFileName; }
    ZYR_UseMode getUseMode() const { return ivUseMode; }

    // The kind that the next item names; 0 when it is no statistics kind.
    // While held, a save writes its file completely but does not put it in
    // place: the run commits every held file at its good end, together with
    // its other outputs, or drops them all, so that a run that fails after
    // a save keeps the earlier result. commitHeld gives 0, or the code of
    // the first file that could not be put in place (2023).
    static void holdSaves(bool hold);
    static short commitHeld();
    static void discardHeld();

    static ZYR_StatResultType getResultType(ZYRCfInFile& in);
    // The kind of a file's first item; 0 (no message) when it cannot be read.
    static ZYR_StatResultType getResultType(const char* fileName);
    // The text of a kind (empty for one outside 1 to 6).
    static const char* kindText(ZYR_StatResultType kind);

    // Writes the first item. 0, or -2 after closing the writer and 2023.
    short setResultType(ZYRCfOutFile& out, ZYR_StatResultType kind);
    // 0, or -2 after 2023 (writer) or 2038 (reader).
    short open(ZYRCfOutFile& out);
    short open(ZYRCfInFile& in);
    short close(ZYRCfOutFile& out);
    short close(ZYRCfInFile& in);

    // Collects the texts a save will write and keeps the first one that
    // holds a line break.
    class TextCheck {
    public:
        void add(const std::string& text);
        void add(const ZYRArray<std::string>* texts);
        void add(const ZYRMatrix0<std::string>* texts);
        void add(const ZYRStatTable* table);
        const std::string* broken() const { return pivBroken; }

    private:
        const std::string* pivBroken = nullptr;
        std::string ivHeld;
    };

protected:
    // The save of every result: trace, text check, open, first item, the
    // items, end item, trace, close.
    short saveFile(ZYR_StatResultType kind, const char* module, const char* endMarker,
                   const std::function<void(TextCheck&)>& texts,
                   const std::function<void(ZYRCfOutFile&)>& items);
    // The load of every result: trace, open, kind check, reset of the parts,
    // the items up to the end marker (item returns 0 for a name it does not
    // know), clean-up, trace, close.
    short loadFile(ZYR_StatResultType kind, const char* module, const char* endMarker,
                   const std::function<void()>& reset,
                   const std::function<int(const std::string&, ZYRCfInFile&)>& item,
                   const std::function<void()>& cleanUp);

private:
    char* pivFileName = nullptr;
    ZYR_UseMode ivUseMode = ZYR_USE_TRAINING;
};

#endif
