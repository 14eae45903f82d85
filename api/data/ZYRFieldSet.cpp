// Field-set helpers of the static tables.
#include "api/data/ZYRFieldSet.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRIFStream.h"

#include <exception>

// Checks, writes, saves and reads the map of owned fields that a flat-file or pipe table keeps by
// name. The two loaders mirror zyrSaveFlatFileFields: a count line, then the text of each field in
// turn, all from one stream that must stay in step. Failures come back as negative codes with the
// exception in a holder; in the loaders a positive code is a warning and the reading goes on.
// Fields already added stay in the map after a failure, so the caller has to release them.
short zyrOutOfMemory(ZYRException*& holder) {
    const std::bad_alloc failure;
    return assignException(holder, -3, &failure);
}

// Starts and ends are both compared, as the ranges are one flat list. With a record length of 80
// the range 75 to 80 passes and 75 to 81 is refused.
short zyrCheckColumns(const ZYRFlatFileFieldSet& fields, long recordLength) {
    for (const auto& entry : fields)
        for (long v : entry.second->getRanges())
            if (v > recordLength)
                return assignException(ZYRBase::pcvException, -1, 1263, entry.first);
    return 0;
}

short zyrWriteFlatFileFields(std::ostream& os, const ZYRFlatFileFieldSet& fields,
                             const std::set<std::string>& names, int withNameMappings,
                             ZYRException*& exc) {
    try {
        // The number stands ahead of the field lines, so a first pass has to count them. Its
        // filter must stay the same as that of the writing loop, or the number and the lines
        // disagree: fields A and B with names {A} give "datafields 1".
        long used = 0;
        for (const auto& entry : fields)
            if (names.empty() || names.count(entry.first) != 0)
                ++used;
        os << "datafields " << used << '\n';
        short rc = 0;
        for (const auto& entry : fields) {
            if (!names.empty() && names.count(entry.first) == 0)
                continue;
            rc = entry.second->writeFlatFileFieldParameters(os, withNameMappings, exc);
            if (rc < 0)
                return rc;
        }
        return rc;
    } catch (const std::exception& e) {
        return assignException(exc, -2, &e);
    }
}

short zyrSaveFlatFileFields(std::ostream& os, const ZYRFlatFileFieldSet& fields) {
    os << fields.size() << '\n';
    for (const auto& entry : fields) {
        const short rc = entry.second->save(os);
        if (rc != 0)
            return rc;
    }
    return 0;
}

short zyrReadLongLine(std::istream& is, const std::string& what, long& value) {
    std::string line;
    if (!zyrReadLine(is, line) || !zyrParseLong(line, value))
        return assignException(ZYRBase::pcvException, -2, 1257, what, line);
    return 0;
}

short zyrLoadFlatFileFields(std::istream& is, ZYRMiningBase* base, int fieldFlag,
                            ZYRFlatFileFieldSet& fields) {
    long count = 0;
    short rc = zyrReadLongLine(is, "the fields", count);
    if (rc < 0)
        return rc;
    short warning = 0;
    for (long i = 0; i < count; ++i) {
        ZYRFlatFileField* field = new (std::nothrow) ZYRFlatFileField();
        if (field == nullptr)
            return zyrOutOfMemory(ZYRBase::pcvException);
        rc = field->load(is, base, fieldFlag);
        if (rc < 0) {
            // The field is not in the map yet, so nothing else would free it.
            delete field;
            return rc;
        }
        if (warning == 0)
            warning = rc;
        // A new name yields a null slot, for which delete does nothing. A repeated name yields the
        // earlier field, which is deleted before the later one takes its place.
        auto& slot = fields[field->getName()];
        delete slot;
        slot = field;
    }
    return warning;
}

short zyrLoadFlatFileFieldsV1(ZYRIFStream& is, ZYRMiningBase* base, int fieldFlag,
                              ZYRFlatFileFieldSet& fields, ZYRException*& exc) {
    long count = 0;
    if (zyrReadLongLine(is, "the fields", count) < 0) {
        // The line reader leaves its exception in the shared holder, while callers of the old-text
        // loaders look in exc.
        ZYRException::move(ZYRBase::pcvException, exc);
        return -2;
    }
    // Only an error ends the reading: after a warning the field's lines are
    // read all the same, and stopping would leave the rest out of step.
    short warning = 0;
    for (long i = 0; i < count; ++i) {
        ZYRFlatFileField* field = nullptr;
        const short rc = ZYRFlatFileField::loadV1(is, base, field, exc, fieldFlag);
        if (rc < 0) {
            // A field whose ranges were refused comes back constructed along with the negative
            // code; after an earlier failure the pointer is null and the delete does nothing.
            delete field;
            return rc;
        }
        if (warning == 0)
            warning = rc;
        auto& slot = fields[field->getName()];
        delete slot;
        slot = field;
    }
    return warning;
}
