// ZYRPredicate: the predicate registry and the comparison functions of the
// record filter.
#include "kernel/input/ZYRPredicate.h"

#include "kernel/base/ZYRStringUtil.h"
#include "kernel/fields/ZYRExtendedFieldType.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRHashTable.h"

#include <cstring>

// Keeps one process-wide registry of named comparisons and implements the eight built-in ones. A
// name goes through the hash table to an index, and the predicate stands at that same index in the
// list, so both are filled together. get and getPredicateNames declare the built-in entries first,
// so callers need no set-up step. The comparison functions return 1 or 0 and first require two
// fields with valid values; the six operator forms then rest on order, while equal and lessp
// compare the real values directly.
ZYRHashTable* ZYRPredicate::pcvHashTable = nullptr;
ZYRArray<ZYRPredicate*>* ZYRPredicate::pcvPredicates = nullptr;
int ZYRPredicate::cvDeclared = 0;

namespace {

// Deletes the entries as well as the list; null is accepted, which a predicate refused for a
// missing signature needs.
void deleteSignature(ZYRArray<ZYRExtendedFieldType*>* signature) {
    if (signature == nullptr) {
        return;
    }
    for (long i = 0; i < signature->numberOfElements(); ++i) {
        delete signature->get(i);
    }
    delete signature;
}

// The tests run from left to right, so args is not touched unless count is 2, and no field is
// asked for a value before its pointer is known not to be null.
bool bothHaveValues(ZYRField** args, long count) {
    return count == 2 && args != nullptr && args[0] != nullptr && args[1] != nullptr &&
           args[0]->hasValidValue() && args[1]->hasValidValue();
}

bool numericType(const ZYRField* f) {
    ZYR_FieldType t = f->getFieldType();
    return t == ZYR_FT_CONTINUOUS || t == ZYR_FT_DISCRETE_NUMERIC || t == ZYR_FT_NUMERIC;
}

// Three-way order of the two arguments: numbers when both fields are
// numeric, else the texts byte by byte. 2 when they cannot be compared.
int order(ZYRField** args) {
    // Both fields must be numeric: 10 against 9 then gives 1, whereas the texts "10" and "9" give
    // -1, because '1' sorts before '9'.
    if (numericType(args[0]) && numericType(args[1])) {
        double a = args[0]->getRealValue();
        double b = args[1]->getRealValue();
        if (a < b) {
            return -1;
        }
        if (a > b) {
            return 1;
        }
        // Neither smaller, greater nor equal happens when a value is NaN.
        return a == b ? 0 : 2;
    }
    const char* a = args[0]->getStringValue();
    const char* b = args[1]->getStringValue();
    if (a == nullptr || b == nullptr) {
        return 2;
    }
    int c = std::strcmp(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

ZYRArray<ZYRExtendedFieldType*>* twoSingle(ZYR_FieldDataType type) {
    ZYRArray<ZYRExtendedFieldType*>* s = ZYRExtendedFieldType::signature(ZYR_SINGLE, type);
    s->addAsLast(new ZYRExtendedFieldType(ZYR_SINGLE, type));
    return s;
}

} // namespace

ZYRPredicate::ZYRPredicate(short& rc, const char* name, ZYRPredicateFunction f,
                           ZYRArray<ZYRExtendedFieldType*>* signature, long count)
    : ivNbArguments(count), ivFunction(f) {
    rc = 0;
    // Stored before the checks, so that the destructor also frees the signature of a refused
    // predicate.
    pivSignature = signature;
    if (name == nullptr || *name == '\0' || signature == nullptr ||
        signature->numberOfElements() == 0) {
        rc = -2;
        return;
    }
    if (pcvHashTable == nullptr) {
        pcvHashTable = new ZYRHashTable(16384, 0.6);
        pcvPredicates = new ZYRArray<ZYRPredicate*>(nullptr, 2);
    }
    if (pcvHashTable->lookup(name) >= 0) {
        rc = -2;
        return;
    }
    pivName = zyrNewStr(name);
    // The index of the new name decides the position in the list; get relies on finding the
    // predicate there.
    long index = pcvHashTable->convert(pivName);
    pcvPredicates->replaceAtPosition(index, this);
}

ZYRPredicate::~ZYRPredicate() {
    delete[] pivName;
    deleteSignature(pivSignature);
}

void ZYRPredicate::predicateDeclarations() {
    if (cvDeclared) {
        return;
    }
    cvDeclared = 1;
    struct Decl {
        const char* name;
        ZYRPredicateFunction f;
        ZYR_FieldDataType type;
    };
    static const Decl decls[] = {
        {"equal", equal, ZYR_DT_REAL}, {"lessp", lessp, ZYR_DT_REAL},
        {"=", zyrEqual, ZYR_DT_ANY},   {"<>", zyrInEqual, ZYR_DT_ANY},
        {"<", zyrLess, ZYR_DT_ANY},    {"<=", zyrLessEqual, ZYR_DT_ANY},
        {">", zyrGreater, ZYR_DT_ANY}, {">=", zyrGreaterEqual, ZYR_DT_ANY},
    };
    for (const Decl& d : decls) {
        short rc = 0;
        ZYRPredicate* p = new ZYRPredicate(rc, d.name, d.f, twoSingle(d.type), 2);
        // A refused entry is not in the registry, so it can be deleted together with its
        // signature.
        if (rc != 0) {
            delete p;
        }
    }
}

ZYRPredicate* ZYRPredicate::get(const char* name) {
    predicateDeclarations();
    if (name == nullptr || pcvHashTable == nullptr) {
        return nullptr;
    }
    long index = pcvHashTable->lookup(name);
    return index >= 0 ? pcvPredicates->get(index) : nullptr;
}

ZYRArray<char*>* ZYRPredicate::getPredicateNames() {
    predicateDeclarations();
    ZYRArray<char*>* names = new ZYRArray<char*>(nullptr, 2);
    if (pcvPredicates != nullptr) {
        for (long i = 0; i < pcvPredicates->numberOfElements(); ++i) {
            // Positions without a predicate are skipped, so an index in the result need not be a
            // registry index.
            if (pcvPredicates->get(i) != nullptr) {
                names->addAsLast(pcvPredicates->get(i)->pivName);
            }
        }
    }
    return names;
}

int equal(ZYRField** args, long count) {
    if (!bothHaveValues(args, count)) {
        return 0;
    }
    return args[0]->getRealValue() == args[1]->getRealValue() ? 1 : 0;
}

int lessp(ZYRField** args, long count) {
    if (!bothHaveValues(args, count)) {
        return 0;
    }
    return args[0]->getRealValue() < args[1]->getRealValue() ? 1 : 0;
}

int zyrEqual(ZYRField** args, long count) {
    return bothHaveValues(args, count) && order(args) == 0 ? 1 : 0;
}

// Not the negation of zyrEqual: a missing value or an order of 2 satisfies neither.
int zyrInEqual(ZYRField** args, long count) {
    if (!bothHaveValues(args, count)) {
        return 0;
    }
    int o = order(args);
    return (o == -1 || o == 1) ? 1 : 0;
}

int zyrLess(ZYRField** args, long count) {
    return bothHaveValues(args, count) && order(args) == -1 ? 1 : 0;
}

int zyrLessEqual(ZYRField** args, long count) {
    if (!bothHaveValues(args, count)) {
        return 0;
    }
    int o = order(args);
    return (o == -1 || o == 0) ? 1 : 0;
}

int zyrGreater(ZYRField** args, long count) {
    return bothHaveValues(args, count) && order(args) == 1 ? 1 : 0;
}

int zyrGreaterEqual(ZYRField** args, long count) {
    if (!bothHaveValues(args, count)) {
        return 0;
    }
    int o = order(args);
    // The values are tested one by one because o >= 0 would also accept 2, the result for
    // arguments that cannot be compared.
    return (o == 1 || o == 0) ? 1 : 0;
}
