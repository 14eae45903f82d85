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

#include <functional>
#include <memory>
#include <new>

namespace {

// Turns untyped handles back into the reader's objects, calls a member on them and translates the
// outcome into a code, a handle or a plain number. The exported functions are thin: many only pass
// a shared helper a member pointer and the answer to give when there is no object. A result and
// its cursors are one ZYRKResultAccess, so opening or advancing a cursor changes state held by the
// result. Elements read through a cursor leave as raw pointers that the caller must give back to
// the matching free function. Failing calls differ in whether they clear the output first, and
// callers can observe that difference.
ZYRKResultAccess* asResult(void* handle) {
    return ZYRKHandle::from<ZYRKResultAccess>(handle);
}

ZYRKRule* asRule(void* handle) {
    return ZYRKHandle::from<ZYRKRule>(handle);
}

ZYRKItemset* asItemset(void* handle) {
    return ZYRKHandle::from<ZYRKItemset>(handle);
}

// The interface says pattern where the reader says sequence; both words mean the same ZYRKSequence
// object.
ZYRKSequence* asPattern(void* handle) {
    return ZYRKHandle::from<ZYRKSequence>(handle);
}

// Shared by both open functions. The output is cleared before the file is touched, so each failure
// after the null check leaves a null handle that the close functions accept.
short openResult(char* file, void** result) {
    if (result == nullptr) {
        return -2;
    }
    *result = nullptr;
    try {
        // The unique_ptr owns the reader until the last step: an object that turns out not to be
        // valid is deleted by the early return, and only a valid one is released to the caller.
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

// Deletes the reader and with it the record that getStatistics handed out. Cursor handles of this
// result are the same pointer, so they must not be used afterwards; only the variable passed in is
// set to null.
void closeResult(void** result) {
    if (result == nullptr) {
        return;
    }
    // A null or mixed-up handle ends the call here with the caller's variable unchanged, so a rule
    // passed by mistake can still be freed as a rule.
    ZYRKResultAccess* access = asResult(*result);
    if (access == nullptr) {
        return;
    }
    delete access;
    *result = nullptr;
}

short getStatistics(void* result, void** statistics) {
    // Tested before the result, so a call with both arguments null gives -2 and not 1.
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

// Shared by the two itemset open functions. Unlike openCursor it clears the output first and
// answers a null result with 1, so the two helpers cannot be merged without changing codes that
// callers see.
short openItemsetCursor(void* result, void** cursor) {
    if (cursor != nullptr) {
        *cursor = nullptr;
    }
    ZYRKResultAccess* access = asResult(result);
    if (access == nullptr) {
        return 1;
    }
    // The order of the operands matters: with no place for the answer the reader is not asked to
    // open, and a cursor already open on the result keeps its position.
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
    // Both arguments are tested before the reader is called, so a call that has nowhere to store
    // the element does not consume one.
    if (access == nullptr || element == nullptr) {
        return -2;
    }
    // The element arrives in a local first. The caller's handle is written only after success,
    // which is how the end of the data and a failed allocation both leave it unchanged.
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

// What get (a member or a reading function of T) gives for the object
// behind the handle; none for a null or mixed-up handle.
template <class T, class V, class Get> V valueOf(void* handle, Get get, V none) {
    // std::invoke lets one helper serve data members, as for the statistics, and member functions,
    // as for rules. V is deduced from none, so passing 0L makes the answer a long and 0.0 makes it
    // a double; a plain 0 would make it an int.
    T* object = ZYRKHandle::from<T>(handle);
    return object != nullptr ? static_cast<V>(std::invoke(get, *object)) : none;
}

// A figure of an itemset that carries its own; 0 for the itemsets of rules
// and patterns.
double itemsetFigure(void* handle, float (ZYRKItemset::*get)() const) {
    ZYRKItemset* i = asItemset(handle);
    // The flag is tested before the getter runs, so the body of a rule reports 0.0 here. Its
    // figures have to be asked of the rule itself.
    return i && i->statisticsFlag() == ZYRKItemset::cvWithFigures ? (i->*get)() : 0.0;
}

// The handle of a part of the rule or pattern behind the handle; -2 for a
// null or mixed-up handle or no place for the answer.
template <class T, class Get> short partOf(void* handle, void** part, Get get) {
    // get must yield a pointer to an object with a handle. The part stays owned by the object it
    // came from, and the output is not written on failure.
    T* object = ZYRKHandle::from<T>(handle);
    if (object == nullptr || part == nullptr) {
        return -2;
    }
    *part = std::invoke(get, *object)->handle();
    return 0;
}

// The rule or pattern cursor of the result, which is its own handle.
short openCursor(void* result, void** cursor, short (ZYRKResultAccess::*open)()) {
    ZYRKResultAccess* access = asResult(result);
    // Evaluated from left to right, so the reader's open function runs only when both the result
    // and the place for the cursor exist. On failure the caller's cursor variable keeps its old
    // value.
    if (access == nullptr || cursor == nullptr || (access->*open)() != 0) {
        return -2;
    }
    *cursor = access->handle();
    return 0;
}

// Answers 0 in every case, also for null and mixed-up handles, whereas ZYRCloseItemsetCursor
// answers 1 for those. Only a real cursor is closed and set to null; the result behind it stays
// open.
short closeCursor(void** cursor, short (ZYRKResultAccess::*close)()) {
    if (cursor != nullptr) {
        ZYRKResultAccess* access = asResult(*cursor);
        if (access != nullptr) {
            (access->*close)();
            *cursor = nullptr;
        }
    }
    return 0;
}

// Frees the rule or pattern behind the handle. A null or mixed-up handle
// is answered none: rules and patterns keep the codes their callers know.
template <class T> short freeElement(void** handle, short none) {
    if (handle == nullptr) {
        return none;
    }
    // The kind check precedes the delete: an itemset passed to ZYRFreeRule gives null here,
    // nothing is deleted and the caller's handle survives.
    T* object = ZYRKHandle::from<T>(*handle);
    if (object == nullptr) {
        return none;
    }
    delete object;
    *handle = nullptr;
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

// This and the following getters read a field of the record directly and do no file access, so
// they can be called while a cursor is open without moving it.
long ZYRGetNumberOfTransactions(void* statistics) {
    return valueOf<ZYRKStatistics>(statistics, &ZYRKStatistics::ivTransactions, 0L);
}

long ZYRGetNumberOfItems(void* statistics) {
    return valueOf<ZYRKStatistics>(statistics, &ZYRKStatistics::ivItems, 0L);
}

long ZYRGetNumberOfFrequentItems(void* statistics) {
    return valueOf<ZYRKStatistics>(statistics, &ZYRKStatistics::ivFrequentItems, 0L);
}

long ZYRGetMaxTransactionSize(void* statistics) {
    return valueOf<ZYRKStatistics>(statistics, &ZYRKStatistics::ivMaxItemsPerTransaction, 0L);
}

double ZYRGetAvgTransactionSize(void* statistics) {
    return valueOf<ZYRKStatistics>(statistics, &ZYRKStatistics::ivAvgItemsPerTransaction, 0.0);
}

long ZYRGetNumberOfCustomers(void* statistics) {
    return valueOf<ZYRKStatistics>(statistics, &ZYRKStatistics::ivCustomers, 0L);
}

long ZYRGetMaxTranPerCustomer(void* statistics) {
    return valueOf<ZYRKStatistics>(statistics, &ZYRKStatistics::ivMaxTransactionsPerCustomer, 0L);
}

double ZYRGetAvgTranPerCustomer(void* statistics) {
    return valueOf<ZYRKStatistics>(statistics, &ZYRKStatistics::ivAvgTransactionsPerCustomer, 0.0);
}

double ZYRGetMinimumSupport(void* statistics) {
    // The fallback is -1.0 because 0.0 is a possible field value: a sequential-pattern result
    // reads 0.0 for its minimum confidence, while a null record reads -1.0.
    return valueOf<ZYRKStatistics>(statistics, &ZYRKStatistics::ivMinimumSupport, -1.0);
}

double ZYRGetMinimumConfidence(void* statistics) {
    return valueOf<ZYRKStatistics>(statistics, &ZYRKStatistics::ivMinimumConfidence, -1.0);
}

long ZYRGetNumberOfItemsets(void* statistics) {
    return valueOf<ZYRKStatistics>(statistics, &ZYRKStatistics::ivItemsets, 0L);
}

long ZYRGetNumberOfRules(void* statistics) {
    return valueOf<ZYRKStatistics>(statistics, &ZYRKStatistics::ivRules, 0L);
}

long ZYRGetNumberOfSequences(void* statistics) {
    return valueOf<ZYRKStatistics>(statistics, &ZYRKStatistics::ivSequences, 0L);
}

// The argument is ignored, so a null or mixed-up handle gets the same answer as a real record.
long ZYRGetNumberOfPasses(void*) {
    return 0;
}

short ZYROpenRuleCursor(void* result, void** cursor) {
    return openCursor(result, cursor, &ZYRKResultAccess::openRuleCursor);
}

short ZYRGetNextRule(void* cursor, void** rule) {
    return nextElement<ZYRKRule>(cursor, rule, &ZYRKResultAccess::getNextRule);
}

short ZYRCloseRuleCursor(void** cursor) {
    return closeCursor(cursor, &ZYRKResultAccess::closeRuleCursor);
}

short ZYRFreeRule(void** rule) {
    // The second argument is the code for a null or mixed-up handle: 1 for rules, while
    // ZYRFreePattern passes -2.
    return freeElement<ZYRKRule>(rule, 1);
}

double ZYRGetRuleSupport(void* rule) {
    return valueOf<ZYRKRule>(rule, &ZYRKRule::support, 0.0);
}

double ZYRGetRuleConfidence(void* rule) {
    return valueOf<ZYRKRule>(rule, &ZYRKRule::confidence, 0.0);
}

double ZYRGetRuleLift(void* rule) {
    return valueOf<ZYRKRule>(rule, &ZYRKRule::lift, 0.0);
}

double ZYRGetRuleSubLift(void* rule) {
    return valueOf<ZYRKRule>(rule, &ZYRKRule::subLift, 0.0);
}

short ZYRGetRuleType(void* rule) {
    ZYRKRule* r = asRule(rule);
    if (r == nullptr) {
        return 3;
    }
    // Maps the character kept in the rule to a number. A rule written with "." gives 2; a
    // character not listed shares the answer 3 with a null handle, so 3 alone does not tell the
    // two apart.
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
    return partOf<ZYRKRule>(rule, itemset, &ZYRKRule::body);
}

short ZYRGetRuleHead(void* rule, void** itemset) {
    return partOf<ZYRKRule>(rule, itemset, &ZYRKRule::head);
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
    // The cursor is tested before the output pointer, so a null cursor gives 1 even when itemset
    // is null too. A loop that runs until a nonzero code therefore also stops on a null cursor.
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
        // Only the reader's 1, the end of the data, is passed on. Other nonzero codes become -2,
        // so callers have to know just these two.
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
    // A null or mixed-up handle gives 1 and is left as it was, unlike in closeCursor.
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
    return itemsetFigure(itemset, &ZYRKItemset::support);
}

double ZYRGetItemsetLift(void* itemset) {
    return itemsetFigure(itemset, &ZYRKItemset::lift);
}

double ZYRGetItemsetSubLift(void* itemset) {
    return itemsetFigure(itemset, &ZYRKItemset::subLift);
}

// The item array is the itemset under the same handle, so it needs no freeing of its own and ends
// with the itemset.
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
    // A null text from the reader counts as a failure, so code 0 guarantees a text that must be
    // given to ZYRReleaseItemsetString.
    return *text != nullptr ? 0 : -2;
}

short ZYRReleaseItemsetString(char** text) {
    if (text == nullptr || *text == nullptr) {
        return -2;
    }
    // The array form of delete is needed because the text is an array of char; the single-object
    // form would be undefined behaviour.
    delete[] * text;
    *text = nullptr;
    return 0;
}

long ZYRGetNumberOfItemsInArray(void* items) {
    return valueOf<ZYRKItemset>(items, &ZYRKItemset::itemCount, 0L);
}

short ZYRGetItemFromArray(void* items, long index, char** item) {
    ZYRKItemset* i = asItemset(items);
    // Here the caller's item pointer is left alone, while for an index out of range getItem sets
    // it to null.
    if (i == nullptr || item == nullptr) {
        return -2;
    }
    return i->getItem(index, item);
}

short ZYROpenSeqPatCursor(void* result, void** cursor) {
    return openCursor(result, cursor, &ZYRKResultAccess::openSequencesCursor);
}

short ZYRGetNextPattern(void* cursor, void** pattern) {
    return nextElement<ZYRKSequence>(cursor, pattern, &ZYRKResultAccess::getNextSequence);
}

short ZYRCloseSeqPatCursor(void** cursor) {
    return closeCursor(cursor, &ZYRKResultAccess::closeSequencesCursor);
}

short ZYRFreePattern(void** pattern) {
    return freeElement<ZYRKSequence>(pattern, -2);
}

double ZYRGetPatternSupport(void* pattern) {
    return valueOf<ZYRKSequence>(pattern, &ZYRKSequence::support, 0.0);
}

double ZYRGetPatternLift(void* pattern) {
    return valueOf<ZYRKSequence>(pattern, &ZYRKSequence::lift, 0.0);
}

double ZYRGetPatternSubLift(void* pattern) {
    return valueOf<ZYRKSequence>(pattern, &ZYRKSequence::subLift, 0.0);
}

short ZYRGetItemsets(void* pattern, void** itemsets) {
    // The pattern is its own array of itemsets.
    return partOf<ZYRKSequence>(pattern, itemsets, [](ZYRKSequence& s) { return &s; });
}

long ZYRGetNumberOfItemsetsInArray(void* itemsets) {
    // An itemset handle gives 0 here, just as a pattern handle gives 0 in
    // ZYRGetNumberOfItemsInArray.
    return valueOf<ZYRKSequence>(itemsets, &ZYRKSequence::itemsetCount, 0L);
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
    // The range of index is checked by getItemset. The itemset it finds still belongs to the
    // pattern and must not be used after ZYRFreePattern.
    if (s->getItemset(index, &i) != 0) {
        return -2;
    }
    *itemset = i->handle();
    return 0;
}
