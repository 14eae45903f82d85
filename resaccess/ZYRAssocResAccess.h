// ZYRAssocResAccess: reading the result file of an association run or a
// sequential-pattern run from a user program.
//
// Open a result, take its statistics, open one cursor, call the matching
// next-function until it reports the end, free every rule, pattern and
// cursor itemset received, close the cursor and close the result. All
// objects are untyped handles:
//
//   result      from ZYROpenAssocResult or ZYROpenSeqPatResult; closed by
//               ZYRCloseAssocResult or ZYRCloseSeqPatResult
//   statistics  belongs to the result
//   cursor      the result handle itself
//   rule        the caller's; ZYRFreeRule
//   pattern     the caller's; ZYRFreePattern
//   itemset     the caller's when ZYRGetNextItemset returned it
//               (ZYRFreeItemset); the rule's or pattern's when taken from one
//   item array  the itemset itself; items belong to the itemset
//   itemset array  the pattern itself
//   itemset string the caller's; ZYRReleaseItemsetString
//
// Rules, patterns and cursor itemsets stay valid after their cursor and
// their result are closed. A result has one read position: opening a cursor
// closes the other cursors of the result and starts at the first element.
//
// Codes: 0 success, 1 end of data (or, where stated, a null handle), -2
// error. The rule and pattern cursors report their end as -2 and leave the
// caller's handle as it was; the itemset cursor reports it as 1. A program
// that reads rules or patterns stops at the first -2 and tells the end from
// an error by the statistics counts. A handle of the wrong kind is answered
// as a null handle. No function prints anything.
#ifndef ZYR_RESACCESS_ZYRASSOCRESACCESS_H
#define ZYR_RESACCESS_ZYRASSOCRESACCESS_H

#define ZYR_RESACCESS_API __attribute__((visibility("default")))

// Results. The kind of result (association or sequential patterns) comes
// from the file, whichever open function is used. Failure: -2 and a null
// result. Closing a null handle does nothing; a closed handle is set null.
ZYR_RESACCESS_API short ZYROpenAssocResult(char* file, void** result);
ZYR_RESACCESS_API short ZYROpenSeqPatResult(char* file, void** result);
ZYR_RESACCESS_API void ZYRCloseAssocResult(void** result);
ZYR_RESACCESS_API void ZYRCloseSeqPatResult(void** result);

// Statistics: 0 and the record, or for a null result 1 and a null record.
// The getters give 0 (0.0; -1.0 for the two thresholds) for a null record;
// fields the kind of result does not carry read 0. Minimum support and
// confidence are percentages.
ZYR_RESACCESS_API short ZYRGetAssocStatistics(void* result, void** statistics);
ZYR_RESACCESS_API short ZYRGetSeqPatStatistics(void* result, void** statistics);
ZYR_RESACCESS_API long ZYRGetNumberOfTransactions(void* statistics);
ZYR_RESACCESS_API long ZYRGetNumberOfItems(void* statistics);
ZYR_RESACCESS_API long ZYRGetNumberOfFrequentItems(void* statistics);
ZYR_RESACCESS_API long ZYRGetMaxTransactionSize(void* statistics);
ZYR_RESACCESS_API double ZYRGetAvgTransactionSize(void* statistics);
ZYR_RESACCESS_API long ZYRGetNumberOfCustomers(void* statistics);
ZYR_RESACCESS_API long ZYRGetMaxTranPerCustomer(void* statistics);
ZYR_RESACCESS_API double ZYRGetAvgTranPerCustomer(void* statistics);
ZYR_RESACCESS_API double ZYRGetMinimumSupport(void* statistics);
ZYR_RESACCESS_API double ZYRGetMinimumConfidence(void* statistics);
ZYR_RESACCESS_API long ZYRGetNumberOfItemsets(void* statistics);
ZYR_RESACCESS_API long ZYRGetNumberOfRules(void* statistics);
ZYR_RESACCESS_API long ZYRGetNumberOfSequences(void* statistics);
// Always 0.
ZYR_RESACCESS_API long ZYRGetNumberOfPasses(void* statistics);

// Rule cursor. ZYROpenRuleCursor of a null result: -2. ZYRGetNextRule: 0
// and a new rule; the end and every failure: -2, the rule handle unchanged.
// ZYRFreeRule of a null rule: 1. ZYRGetRuleType: 0 for "+", 1 for "-", 2
// for ".", 3 for any other kind and a null rule. Body and head belong to
// the rule.
ZYR_RESACCESS_API short ZYROpenRuleCursor(void* result, void** cursor);
ZYR_RESACCESS_API short ZYRGetNextRule(void* cursor, void** rule);
ZYR_RESACCESS_API short ZYRCloseRuleCursor(void** cursor);
ZYR_RESACCESS_API short ZYRFreeRule(void** rule);
ZYR_RESACCESS_API double ZYRGetRuleSupport(void* rule);
ZYR_RESACCESS_API double ZYRGetRuleConfidence(void* rule);
ZYR_RESACCESS_API double ZYRGetRuleLift(void* rule);
ZYR_RESACCESS_API double ZYRGetRuleSubLift(void* rule);
ZYR_RESACCESS_API short ZYRGetRuleType(void* rule);
ZYR_RESACCESS_API short ZYRGetRuleBody(void* rule, void** itemset);
ZYR_RESACCESS_API short ZYRGetRuleHead(void* rule, void** itemset);

// Itemset cursor. The open functions of a null result: 1. ZYRGetNextItemset:
// 0 and a new itemset; 1 at the end and for a null cursor; -2 for a read or
// format error. ZYRFreeItemset of an itemset that belongs to a rule or a
// pattern only sets the handle null. Support, lift and sub-lift are 0.0 for
// itemsets of rules and patterns. ZYRGetItemsetString: a new text of all
// items, each between "[" and "]", with nothing between them.
ZYR_RESACCESS_API short ZYROpenAssocItemsetCursor(void* result, void** cursor);
ZYR_RESACCESS_API short ZYROpenSeqPatItemsetCursor(void* result, void** cursor);
ZYR_RESACCESS_API short ZYRGetNextItemset(void* cursor, void** itemset);
ZYR_RESACCESS_API short ZYRCloseItemsetCursor(void** cursor);
ZYR_RESACCESS_API short ZYRFreeItemset(void** itemset);
ZYR_RESACCESS_API double ZYRGetItemsetSupport(void* itemset);
ZYR_RESACCESS_API double ZYRGetItemsetLift(void* itemset);
ZYR_RESACCESS_API double ZYRGetItemsetSubLift(void* itemset);
ZYR_RESACCESS_API short ZYRGetItemsetItems(void* itemset, void** items);
ZYR_RESACCESS_API short ZYRGetItemsetString(void* itemset, char** text);
ZYR_RESACCESS_API short ZYRReleaseItemsetString(char** text);

// Item arrays: items are numbered from 0; another index gives -2 and a null
// item.
ZYR_RESACCESS_API long ZYRGetNumberOfItemsInArray(void* items);
ZYR_RESACCESS_API short ZYRGetItemFromArray(void* items, long index, char** item);

// Sequential-pattern cursor. ZYROpenSeqPatCursor of a null result: -2.
// ZYRGetNextPattern: 0 and a new pattern; the end and every failure: -2, the
// pattern handle unchanged. ZYRFreePattern of a null pattern: -2. The
// itemsets of a pattern belong to it.
ZYR_RESACCESS_API short ZYROpenSeqPatCursor(void* result, void** cursor);
ZYR_RESACCESS_API short ZYRGetNextPattern(void* cursor, void** pattern);
ZYR_RESACCESS_API short ZYRCloseSeqPatCursor(void** cursor);
ZYR_RESACCESS_API short ZYRFreePattern(void** pattern);
ZYR_RESACCESS_API double ZYRGetPatternSupport(void* pattern);
ZYR_RESACCESS_API double ZYRGetPatternLift(void* pattern);
ZYR_RESACCESS_API double ZYRGetPatternSubLift(void* pattern);
ZYR_RESACCESS_API short ZYRGetItemsets(void* pattern, void** itemsets);
ZYR_RESACCESS_API long ZYRGetNumberOfItemsetsInArray(void* itemsets);
ZYR_RESACCESS_API short ZYRGetItemsetFromArray(void* itemsets, long index, void** itemset);

#endif
