// ZYRAssocResAccess: the library's interface functions over the reader's
// objects.
//
// Every handle is checked for the kind the function expects; a handle of
// another kind is answered as a null one, so that a mixed-up handle in a
// user program gives a code instead of a misread or a double free. Nothing
// here throws: a failed allocation is answered -2.
#include "resaccess/ZYRAssocResAccess.h"

#include "resaccess/ZYRKHandle.h"
#include "resaccess/ZYRKItemset.h"
#include "resaccess/ZYRKResultAccess.h"
#include "resaccess/ZYRKRule.h"
#include "resaccess/ZYRKSequence.h"
#include "resaccess/ZYRKStatistics.h"

#include <memory>
#include <new>

namespace {

ZYRKResultAccess* asResult(void* handle) {
    return ZYRKHandle::from<ZYRKResultAccess>(handle);
}

ZYRKStatistics* asStatistics(void* handle) {
    return ZYRKHandle::from<ZYRKStatistics>(handle);
}

ZYRKRule* asRule(void* handle) {
    return ZYRKHandle::from<ZYRKRule>(handle);
}

ZYRKItemset* asItemset(void* handle) {
    return ZYRKHandle::from<ZYRKItemset>(handle);
}

ZYRKSequence* asPattern(void* handle) {
    return ZYRKHandle::from<ZYRKSequence>(handle);
}

short openResult(char* file, void** result) {
    if (result == nullptr) {
        return -2;
    }
    *result = nullptr;
    try {
        auto opened = std::make_unique<ZYRKResultAccess>(file);
        if (!opened->isValid()) {
            return -2;
        }
        *result = opened.release()->handle();
        return 0;
    } catch (const std::bad_alloc&) {
        return -2;
    }
}

void closeResult(void** result) {
    if (result == nullptr) {
        return;
    }
    ZYRKResultAccess* access = asResult(*result);
    if (access == nullptr) {
        return;
    }
    delete access;
    *result = nullptr;
}

short getStatistics(void* result, void** statistics) {
    if (statistics == nullptr) {
        return -2;
    }
    ZYRKResultAccess* access = asResult(result);
    if (access == nullptr) {
        *statistics = nullptr;
        return 1;
    }
    *statistics = access->statistics()->handle();
    return 0;
}

short openItemsetCursor(void* result, void** cursor) {
    if (cursor != nullptr) {
        *cursor = nullptr;
    }
    ZYRKResultAccess* access = asResult(result);
    if (access == nullptr) {
        return 1;
    }
    if (cursor == nullptr || access->openItemsetCursor() != 0) {
        return -2;
    }
    *cursor = access->handle();
    return 0;
}

// Next rule or pattern through the reader's next-function of T.
template <class T>
short nextElement(void* cursor, void** element, short (ZYRKResultAccess::*next)(T**)) {
    ZYRKResultAccess* access = asResult(cursor);
    if (access == nullptr || element == nullptr) {
        return -2;
    }
    T* read = nullptr;
    try {
        if ((access->*next)(&read) != 0) {
            return -2;
        }
    } catch (const std::bad_alloc&) {
        return -2;
    }
    *element = read->handle();
    return 0;
}

} // namespace

short ZYROpenAssocResult(char* file, void** result) {
    return openResult(file, result);
}

short ZYROpenSeqPatResult(char* file, void** result) {
    return openResult(file, result);
}

void ZYRCloseAssocResult(void** result) {
    closeResult(result);
}

void ZYRCloseSeqPatResult(void** result) {
    closeResult(result);
}

short ZYRGetAssocStatistics(void* result, void** statistics) {
    return getStatistics(result, statistics);
}

short ZYRGetSeqPatStatistics(void* result, void** statistics) {
    return getStatistics(result, statistics);
}

long ZYRGetNumberOfTransactions(void* statistics) {
    ZYRKStatistics* s = asStatistics(statistics);
    return s ? s->ivTransactions : 0;
}

long ZYRGetNumberOfItems(void* statistics) {
    ZYRKStatistics* s = asStatistics(statistics);
    return s ? s->ivItems : 0;
}

long ZYRGetNumberOfFrequentItems(void* statistics) {
    ZYRKStatistics* s = asStatistics(statistics);
    return s ? s->ivFrequentItems : 0;
}

long ZYRGetMaxTransactionSize(void* statistics) {
    ZYRKStatistics* s = asStatistics(statistics);
    return s ? s->ivMaxItemsPerTransaction : 0;
}

double ZYRGetAvgTransactionSize(void* statistics) {
    ZYRKStatistics* s = asStatistics(statistics);
    return s ? s->ivAvgItemsPerTransaction : 0.0;
}

long ZYRGetNumberOfCustomers(void* statistics) {
    ZYRKStatistics* s = asStatistics(statistics);
    return s ? s->ivCustomers : 0;
}

long ZYRGetMaxTranPerCustomer(void* statistics) {
    ZYRKStatistics* s = asStatistics(statistics);
    return s ? s->ivMaxTransactionsPerCustomer : 0;
}

double ZYRGetAvgTranPerCustomer(void* statistics) {
    ZYRKStatistics* s = asStatistics(statistics);
    return s ? s->ivAvgTransactionsPerCustomer : 0.0;
}

double ZYRGetMinimumSupport(void* statistics) {
    ZYRKStatistics* s = asStatistics(statistics);
    return s ? s->ivMinimumSupport : -1.0;
}

double ZYRGetMinimumConfidence(void* statistics) {
    ZYRKStatistics* s = asStatistics(statistics);
    return s ? s->ivMinimumConfidence : -1.0;
}

long ZYRGetNumberOfItemsets(void* statistics) {
    ZYRKStatistics* s = asStatistics(statistics);
    return s ? s->ivItemsets : 0;
}

long ZYRGetNumberOfRules(void* statistics) {
    ZYRKStatistics* s = asStatistics(statistics);
    return s ? s->ivRules : 0;
}

long ZYRGetNumberOfSequences(void* statistics) {
    ZYRKStatistics* s = asStatistics(statistics);
    return s ? s->ivSequences : 0;
}

long ZYRGetNumberOfPasses(void*) {
    return 0;
}

short ZYROpenRuleCursor(void* result, void** cursor) {
    ZYRKResultAccess* access = asResult(result);
    if (access == nullptr || cursor == nullptr || access->openRuleCursor() != 0) {
        return -2;
    }
    *cursor = access->handle();
    return 0;
}

short ZYRGetNextRule(void* cursor, void** rule) {
    return nextElement<ZYRKRule>(cursor, rule, &ZYRKResultAccess::getNextRule);
}

short ZYRCloseRuleCursor(void** cursor) {
    if (cursor != nullptr) {
        ZYRKResultAccess* access = asResult(*cursor);
        if (access != nullptr) {
            access->closeRuleCursor();
            *cursor = nullptr;
        }
    }
    return 0;
}

short ZYRFreeRule(void** rule) {
    if (rule == nullptr) {
        return 1;
    }
    ZYRKRule* r = asRule(*rule);
    if (r == nullptr) {
        return 1;
    }
    delete r;
    *rule = nullptr;
    return 0;
}

double ZYRGetRuleSupport(void* rule) {
    ZYRKRule* r = asRule(rule);
    return r ? r->support() : 0.0;
}

double ZYRGetRuleConfidence(void* rule) {
    ZYRKRule* r = asRule(rule);
    return r ? r->confidence() : 0.0;
}

double ZYRGetRuleLift(void* rule) {
    ZYRKRule* r = asRule(rule);
    return r ? r->lift() : 0.0;
}

double ZYRGetRuleSubLift(void* rule) {
    ZYRKRule* r = asRule(rule);
    return r ? r->subLift() : 0.0;
}

short ZYRGetRuleType(void* rule) {
    ZYRKRule* r = asRule(rule);
    if (r == nullptr) {
        return 3;
    }
    switch (r->type()) {
    case '+':
        return 0;
    case '-':
        return 1;
    case '.':
        return 2;
    default:
        return 3;
    }
}

short ZYRGetRuleBody(void* rule, void** itemset) {
    ZYRKRule* r = asRule(rule);
    if (r == nullptr || itemset == nullptr) {
        return -2;
    }
    *itemset = r->body()->handle();
    return 0;
}

short ZYRGetRuleHead(void* rule, void** itemset) {
    ZYRKRule* r = asRule(rule);
    if (r == nullptr || itemset == nullptr) {
        return -2;
    }
    *itemset = r->head()->handle();
    return 0;
}

short ZYROpenAssocItemsetCursor(void* result, void** cursor) {
    return openItemsetCursor(result, cursor);
}

short ZYROpenSeqPatItemsetCursor(void* result, void** cursor) {
    return openItemsetCursor(result, cursor);
}

short ZYRGetNextItemset(void* cursor, void** itemset) {
    if (itemset != nullptr) {
        *itemset = nullptr;
    }
    ZYRKResultAccess* access = asResult(cursor);
    if (access == nullptr) {
        return 1;
    }
    if (itemset == nullptr) {
        return -2;
    }
    ZYRKItemset* read = nullptr;
    short rc = -2;
    try {
        rc = access->getNextItemset(&read);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    if (rc != 0) {
        return rc == 1 ? 1 : -2;
    }
    *itemset = read->handle();
    return 0;
}

short ZYRCloseItemsetCursor(void** cursor) {
    if (cursor == nullptr) {
        return 1;
    }
    ZYRKResultAccess* access = asResult(*cursor);
    if (access == nullptr) {
        return 1;
    }
    access->closeItemsetCursor();
    *cursor = nullptr;
    return 0;
}

short ZYRFreeItemset(void** itemset) {
    if (itemset == nullptr) {
        return 0;
    }
    ZYRKItemset* i = asItemset(*itemset);
    if (i == nullptr) {
        return 0;
    }
    // An itemset of a rule or a pattern is freed with its owner.
    if (i->statisticsFlag() == ZYRKItemset::cvWithFigures) {
        delete i;
    }
    *itemset = nullptr;
    return 0;
}

double ZYRGetItemsetSupport(void* itemset) {
    ZYRKItemset* i = asItemset(itemset);
    return i && i->statisticsFlag() == ZYRKItemset::cvWithFigures ? i->support() : 0.0;
}

double ZYRGetItemsetLift(void* itemset) {
    ZYRKItemset* i = asItemset(itemset);
    return i && i->statisticsFlag() == ZYRKItemset::cvWithFigures ? i->lift() : 0.0;
}

double ZYRGetItemsetSubLift(void* itemset) {
    ZYRKItemset* i = asItemset(itemset);
    return i && i->statisticsFlag() == ZYRKItemset::cvWithFigures ? i->subLift() : 0.0;
}

short ZYRGetItemsetItems(void* itemset, void** items) {
    if (items != nullptr) {
        *items = nullptr;
    }
    ZYRKItemset* i = asItemset(itemset);
    if (i == nullptr || items == nullptr) {
        return -2;
    }
    *items = i->handle();
    return 0;
}

short ZYRGetItemsetString(void* itemset, char** text) {
    if (text != nullptr) {
        *text = nullptr;
    }
    ZYRKItemset* i = asItemset(itemset);
    if (i == nullptr || text == nullptr) {
        return -2;
    }
    try {
        *text = i->getItemsetString();
    } catch (const std::bad_alloc&) {
        return -2;
    }
    return *text != nullptr ? 0 : -2;
}

short ZYRReleaseItemsetString(char** text) {
    if (text == nullptr || *text == nullptr) {
        return -2;
    }
    delete[] * text;
    *text = nullptr;
    return 0;
}

long ZYRGetNumberOfItemsInArray(void* items) {
    ZYRKItemset* i = asItemset(items);
    return i ? i->itemCount() : 0;
}

short ZYRGetItemFromArray(void* items, long index, char** item) {
    ZYRKItemset* i = asItemset(items);
    if (i == nullptr || item == nullptr) {
        return -2;
    }
    return i->getItem(index, item);
}

short ZYROpenSeqPatCursor(void* result, void** cursor) {
    ZYRKResultAccess* access = asResult(result);
    if (access == nullptr || cursor == nullptr || access->openSequencesCursor() != 0) {
        return -2;
    }
    *cursor = access->handle();
    return 0;
}

short ZYRGetNextPattern(void* cursor, void** pattern) {
    return nextElement<ZYRKSequence>(cursor, pattern, &ZYRKResultAccess::getNextSequence);
}

short ZYRCloseSeqPatCursor(void** cursor) {
    if (cursor != nullptr) {
        ZYRKResultAccess* access = asResult(*cursor);
        if (access != nullptr) {
            access->closeSequencesCursor();
            *cursor = nullptr;
        }
    }
    return 0;
}

short ZYRFreePattern(void** pattern) {
    if (pattern == nullptr) {
        return -2;
    }
    ZYRKSequence* s = asPattern(*pattern);
    if (s == nullptr) {
        return -2;
    }
    delete s;
    *pattern = nullptr;
    return 0;
}

double ZYRGetPatternSupport(void* pattern) {
    ZYRKSequence* s = asPattern(pattern);
    return s ? s->support() : 0.0;
}

double ZYRGetPatternLift(void* pattern) {
    ZYRKSequence* s = asPattern(pattern);
    return s ? s->lift() : 0.0;
}

double ZYRGetPatternSubLift(void* pattern) {
    ZYRKSequence* s = asPattern(pattern);
    return s ? s->subLift() : 0.0;
}

short ZYRGetItemsets(void* pattern, void** itemsets) {
    ZYRKSequence* s = asPattern(pattern);
    if (s == nullptr || itemsets == nullptr) {
        return -2;
    }
    *itemsets = s->handle();
    return 0;
}

long ZYRGetNumberOfItemsetsInArray(void* itemsets) {
    ZYRKSequence* s = asPattern(itemsets);
    return s ? s->itemsetCount() : 0;
}

short ZYRGetItemsetFromArray(void* itemsets, long index, void** itemset) {
    if (itemset != nullptr) {
        *itemset = nullptr;
    }
    ZYRKSequence* s = asPattern(itemsets);
    if (s == nullptr || itemset == nullptr) {
        return -2;
    }
    ZYRKItemset* i = nullptr;
    if (s->getItemset(index, &i) != 0) {
        return -2;
    }
    *itemset = i->handle();
    return 0;
}
