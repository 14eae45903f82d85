// ZYRKBasicItemset: the items of one itemset of a result file.
//
// Items are written between "[" and "]". The parser looks for the next "[";
// the item runs up to a "]" that a blank follows, or up to a "]" that is the
// second-to-last character of the text parsed (for a whole line, the
// character before the line feed). Text between an item's "]" and the next
// "[" (such as " AND ") is skipped. An item whose end is not found is dropped
// and ends the parse.
#ifndef ZYR_RESACCESS_ZYRKBASICITEMSET_H
#define ZYR_RESACCESS_ZYRKBASICITEMSET_H

#include "resaccess/ZYRKHandle.h"

#include <string>
#include <string_view>
#include <vector>

class ZYRKBasicItemset : public ZYRKHandle {
public:
    // Statistics flag: an itemset of the itemset region carries figures; one
    // parsed from a rule or a pattern carries none and belongs to it.
    static constexpr int cvWithFigures = 0;
    static constexpr int cvOwned = 1;

    int isValid() const { return ivValid; }
    int statisticsFlag() const { return ivStatisticsFlag; }
    long itemCount() const { return static_cast<long>(ivItems.size()); }

    // Parses the items of text; 0 when at least one item was found, else -2
    // (and no items are kept).
    short readItemsFromString(std::string_view text);

    // 0 and the item text (owned by the itemset) for an index from 0 below
    // the count; else null and -2.
    short getItem(long index, char** item);

    // A new string (freed with delete[]) of all items, each between "[" and
    // "]", without separators; null when there are no items.
    char* getItemsetString() const;

protected:
    ZYRKBasicItemset(Kind kind, int statisticsFlag);
    ~ZYRKBasicItemset() = default;

    int ivValid = 0;

private:
    int ivStatisticsFlag;
    std::vector<std::string> ivItems;
};

#endif
