// ZYRPredicate: a named comparison that a literal of the record filter
// applies to two arguments, with the registry of all predicates. The
// registry lives for the process; its eight entries are made on the first
// look-up and never removed.
#ifndef ZYR_KERNEL_INPUT_ZYRPREDICATE_H
#define ZYR_KERNEL_INPUT_ZYRPREDICATE_H

#include "kernel/base/ZYRArray.h"

class ZYRField;
class ZYRExtendedFieldType;
class ZYRHashTable;

typedef int (*ZYRPredicateFunction)(ZYRField** args, long count);

class ZYRPredicate {
public:
    // Registers the predicate; rc -2 for a null or empty name, a null or
    // empty signature, or a name already registered (the first stays).
    // The predicate takes over the signature.
    ZYRPredicate(short& rc, const char* name, ZYRPredicateFunction f,
                 ZYRArray<ZYRExtendedFieldType*>* signature, long count);
    ZYRPredicate(const ZYRPredicate&) = delete;
    ZYRPredicate& operator=(const ZYRPredicate&) = delete;
    ~ZYRPredicate();

    // The registered predicate of that name, or null.
    static ZYRPredicate* get(const char* name);
    // A new list of the names in registry order (the texts stay the
    // predicates').
    static ZYRArray<char*>* getPredicateNames();
    static void predicateDeclarations();

    const char* getName() const { return pivName; }
    ZYRPredicateFunction getFunction() const { return ivFunction; }
    ZYRArray<ZYRExtendedFieldType*>* getSignature() const { return pivSignature; }
    long getNbArguments() const { return ivNbArguments; }

private:
    char* pivName = nullptr;
    ZYRArray<ZYRExtendedFieldType*>* pivSignature = nullptr;
    long ivNbArguments = 0;
    ZYRPredicateFunction ivFunction = nullptr;

    static ZYRHashTable* pcvHashTable;
    static ZYRArray<ZYRPredicate*>* pcvPredicates;
    static int cvDeclared;
};

// The comparisons; each gives 0 unless exactly two arguments with values
// are given. A missing value never satisfies a predicate.
int equal(ZYRField** args, long count);
int lessp(ZYRField** args, long count);
int zyrEqual(ZYRField** args, long count);
int zyrInEqual(ZYRField** args, long count);
int zyrLess(ZYRField** args, long count);
int zyrLessEqual(ZYRField** args, long count);
int zyrGreater(ZYRField** args, long count);
int zyrGreaterEqual(ZYRField** args, long count);

#endif
