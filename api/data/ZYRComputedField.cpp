// The common part of the computed fields: construction with the computed
// flag, the reader of any kind, copies by kind and the closure over the
// fields the used computed fields need.
#include "api/data/ZYRComputedField.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRAtomicSelection.h"
#include "api/core/ZYRIFStream.h"
#include "api/data/ZYRDataTable.h"
#include "api/data/ZYRDiscretizationField.h"
#include "api/data/ZYRFieldSet.h"
#include "api/data/ZYRFunctionField.h"
#include "api/data/ZYRValueMappingField.h"

#include <new>

namespace {
constexpr long cvUnknownKind = 1272;
}

ZYRComputedField::ZYRComputedField() {
    // Set in the body because an initialiser list cannot name a member of the base class. Each
    // constructor does the same, so every computed field carries the flag.
    ivComputedFlag = 1;
}

ZYRComputedField::ZYRComputedField(short& rc, std::string name, ZYR_FieldType type)
    : ZYRDataField(rc, std::move(name), type) {
    ivComputedFlag = 1;
}

ZYRComputedField::ZYRComputedField(const ZYRComputedField& other)
    : ZYRDataField(other), ivKind(other.ivKind) {
    // Set again after the base copy, so the flag does not depend on what that copy does with it.
    ivComputedFlag = 1;
}

ZYRComputedField& ZYRComputedField::operator=(const ZYRComputedField& other) {
    if (this != &other) {
        ZYRDataField::operator=(other);
        ivKind = other.ivKind;
        ivComputedFlag = 1;
    }
    return *this;
}

ZYRComputedField::~ZYRComputedField() = default;

int ZYRComputedField::isFieldName(const std::string& argument) {
    return ZYRAtomicSelection::isFieldName(argument);
}

// The kind decides the downcast, so ivKind must match the object's real class; a wrong kind would
// make the static_cast undefined. An unknown kind gives null, as a failed allocation does. The
// caller owns the copy.
ZYRComputedField* ZYRComputedField::copyOf(const ZYRComputedField& field) {
    switch (field.getKind()) {
    case cvValueMappingKind:
        return new (std::nothrow)
            ZYRValueMappingField(static_cast<const ZYRValueMappingField&>(field));
    case cvDiscretizationKind:
        return new (std::nothrow)
            ZYRDiscretizationField(static_cast<const ZYRDiscretizationField&>(field));
    case cvFunctionKind:
        return new (std::nothrow) ZYRFunctionField(static_cast<const ZYRFunctionField&>(field));
    default:
        return nullptr;
    }
}

short ZYRComputedField::load(std::istream& is, ZYRMiningBase* base, ZYRComputedField*& field,
                             int fieldFlag) {
    field = nullptr;
    std::string line;
    zyrReadLine(is, line);
    long kind = -1;
    if (!zyrParseLong(line, kind))
        kind = -1;
    short rc = 0;
    if (kind == cvValueMappingKind) {
        auto* f = new (std::nothrow) ZYRValueMappingField();
        if (f == nullptr)
            return assignException(pcvException, -3, 1003);
        // Handed over before the load runs, so a negative result does not strand the object; the
        // caller has it and must free it. The kind line is already consumed, so the field's own
        // load starts on the line after it.
        field = f;
        rc = f->load(is, base, fieldFlag);
    } else if (kind == cvDiscretizationKind) {
        auto* f = new (std::nothrow) ZYRDiscretizationField();
        if (f == nullptr)
            return assignException(pcvException, -3, 1003);
        field = f;
        rc = f->load(is, base, fieldFlag);
    } else if (kind == cvFunctionKind) {
        auto* f = new (std::nothrow) ZYRFunctionField();
        if (f == nullptr)
            return assignException(pcvException, -3, 1003);
        field = f;
        rc = f->load(is, base, fieldFlag);
    } else {
        return assignException(pcvException, -2, cvUnknownKind, line);
    }
    return rc;
}

short ZYRComputedField::loadV1(ZYRIFStream& is, ZYRMiningBase* base, ZYRComputedField*& field,
                               ZYRException*& exc, int flag) {
    field = nullptr;
    std::string line;
    zyrReadLine(is, line);
    long kind = -1;
    if (!zyrParseLong(line, kind))
        kind = -1;
    if (kind == cvValueMappingKind) {
        // The kind's loadV1 takes a reference to a pointer of its own class, to which a
        // ZYRComputedField pointer cannot bind. The local bridges this and is passed on even when
        // rc reports a failure.
        ZYRValueMappingField* f = nullptr;
        const short rc = ZYRValueMappingField::loadV1(is, base, f, exc, flag);
        field = f;
        return rc;
    }
    if (kind == cvDiscretizationKind) {
        ZYRDiscretizationField* f = nullptr;
        const short rc = ZYRDiscretizationField::loadV1(is, base, f, exc, flag);
        field = f;
        return rc;
    }
    if (kind == cvFunctionKind) {
        ZYRFunctionField* f = nullptr;
        const short rc = ZYRFunctionField::loadV1(is, base, f, exc, flag);
        field = f;
        return rc;
    }
    // Errors of the old format go to the caller's exc, whereas load stores them in pcvException.
    return assignException(exc, -2, cvUnknownKind, line);
}

short ZYRComputedField::addCompParamFields(ZYRDataTable& table,
                                           std::set<std::string>& names) const {
    // A fresh set for each call. names cannot serve as the visited mark, because it already holds
    // wanted fields that have not been expanded.
    std::set<std::string> expanded;
    return addCompParamFields(table, names, expanded);
}

short ZYRComputedField::addCompParamFields(ZYRDataTable& table, std::set<std::string>& names,
                                           std::set<std::string>& expanded) const {
    // The order of the tests matters: a field that is not wanted is not marked, so it can still be
    // expanded once its name gets into names. With a using b and b using a, names {a} grows to {a,
    // b}; the second visit to a fails the insert and the recursion ends.
    if (names.count(ivName) == 0 || !expanded.insert(ivName).second)
        return 0;
    for (const std::string& argument : arguments()) {
        if (!isFieldName(argument))
            continue;
        // Must precede the recursion, since the inner field returns at once unless its name is in
        // names.
        names.insert(argument);
        if (const ZYRComputedField* inner = table.getComputedField(argument))
            inner->addCompParamFields(table, names, expanded);
    }
    return 0;
}

// loadArguments takes one line per argument, so a line break inside one would shift all that
// follows. Stops at the first bad argument.
short ZYRComputedField::checkArgumentLines(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        const short rc = zyrCheckNoLineBreak(argument);
        if (rc != 0)
            return rc;
    }
    return 0;
}

short ZYRComputedField::loadArguments(std::istream& is, std::vector<std::string>& arguments) {
    arguments.clear();
    long n = 0;
    short rc = zyrReadLongLine(is, "the arguments of a computed field", n);
    if (rc < 0)
        return rc;
    // A count of zero or less reads nothing and leaves the list empty with result 0.
    for (long i = 0; i < n; ++i) {
        std::string argument;
        // When the lines run out before n, the arguments read so far stay in the list and the call
        // fails.
        if (!zyrReadLine(is, argument))
            return assignException(pcvException, -2, 1257, "the arguments of a computed field", "");
        arguments.push_back(argument);
    }
    return 0;
}

std::string ZYRComputedField::stripName(const std::string& text) {
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos)
        return "";
    // A non-blank exists here, so the backward search cannot fail. For "  ab " begin is 2 and the
    // last position 3, giving length 2 and "ab". Blanks inside the name stay, and so do tabs.
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// Reads into a plain struct because the name and type are needed to construct a field, before
// there is an object to fill. finishV1 later applies the rest.
short ZYRComputedField::loadV1Head(ZYRIFStream& is, ZYRMiningBase* base, int flag,
                                   OldFieldHead& head, ZYRException*& exc) {
    return ZYRDataField::loadV1(is, base, flag, head.name, head.type, head.cycleLength,
                                head.cycleBegin, head.count, head.width, head.cardinality,
                                head.nameMapping, exc);
}

short ZYRComputedField::finishV1(const OldFieldHead& head, short made, ZYRException*& exc) {
    ivCycleLength = static_cast<double>(head.cycleLength);
    ivCycleBegin = static_cast<double>(head.cycleBegin);
    ivNbOfBuckets = head.count;
    ivBucketWidth = head.width;
    if (head.nameMapping != nullptr)
        setNameMapping(head.nameMapping);
    // The failure was left in the class-wide pcvException, while callers of the old-format readers
    // look in exc.
    if (made < 0)
        ZYRException::move(pcvException, exc);
    return made;
}
