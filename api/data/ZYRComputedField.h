// ZYRComputedField: a field of a data table whose value the mining kernel
// computes for each record from other fields or constants. Three kinds:
// 0 value-mapping field, 1 discretization field, 2 function field.
//
// An argument is a field name (not empty, no leading blank) naming a field
// of the same table, or a constant (" num V" or " cat V"). A field checks
// itself against its table, names the fields it needs, writes its lines of
// a kernel parameter file and its part of the mining-base text.
#ifndef ZYR_API_DATA_ZYRCOMPUTEDFIELD_H
#define ZYR_API_DATA_ZYRCOMPUTEDFIELD_H

#include "api/data/ZYRComputedFieldObjectNamePair.h"
#include "api/data/ZYRDataField.h"

#include <istream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

class ZYRDataTable;
class ZYRIFStream;
class ZYRMiningBase;

class ZYRComputedField : public ZYRDataField {
public:
    static constexpr int cvValueMappingKind = 0;
    static constexpr int cvDiscretizationKind = 1;
    static constexpr int cvFunctionKind = 2;

    ~ZYRComputedField() override;

    int getKind() const { return ivKind; }

    static int isFieldName(const std::string& argument);
    // A copy of the field's own class; null when memory runs out.
    static ZYRComputedField* copyOf(const ZYRComputedField& field);

    // One computed field of any kind, from its kind line on. field gets the
    // new object even when its load failed; an unknown kind gives 1272 (-2,
    // the line) and no object.
    static short load(std::istream& is, ZYRMiningBase* base, ZYRComputedField*& field,
                      int fieldFlag);
    static short loadV1(ZYRIFStream& is, ZYRMiningBase* base, ZYRComputedField*& field,
                        ZYRException*& exc, int flag);

    // report 0 reports nothing; severity is that of a value-kind mismatch.
    virtual short checkField(ZYRDataTable& table, int report, ZYRException*& exc,
                             short severity) = 0;
    // When names holds this field's name, adds its field-name arguments and
    // continues with the computed fields among them. A field already in
    // expanded is not expanded again, so a cycle ends.
    short addCompParamFields(ZYRDataTable& table, std::set<std::string>& names) const;
    virtual short addCompParamFields(ZYRDataTable& table, std::set<std::string>& names,
                                     std::set<std::string>& expanded) const;
    virtual short refreshUseRel(ZYRMiningBase* base, const std::string& objectName) = 0;
    virtual short writeComputedFieldParameters(std::ostream& os, int withNameMappings,
                                               ZYRException*& exc) = 0;
    virtual short save(std::ostream& os) const = 0;

    // The arguments in order (one for a discretization field).
    virtual std::vector<std::string> arguments() const = 0;

protected:
    ZYRComputedField();
    ZYRComputedField(short& rc, std::string name, ZYR_FieldType type);
    ZYRComputedField(const ZYRComputedField& other);
    ZYRComputedField& operator=(const ZYRComputedField& other);

    // 1017 (-1) when an argument holds a line break.
    static short checkArgumentLines(const std::vector<std::string>& arguments);
    // Reads n and then n argument lines.
    static short loadArguments(std::istream& is, std::vector<std::string>& arguments);
    // A name without its leading and trailing blanks.
    static std::string stripName(const std::string& text);

    // What an old-format text holds of any field before the kind's own lines.
    struct OldFieldHead {
        std::string name;
        ZYR_FieldType type = 0;
        long cycleLength = 0;
        long cycleBegin = 0;
        double count = 0;
        double width = 0;
        ZYR_Cardinality cardinality = 0;
        ZYRNameMapping* nameMapping = nullptr;
    };
    static short loadV1Head(ZYRIFStream& is, ZYRMiningBase* base, int flag, OldFieldHead& head,
                            ZYRException*& exc);
    // Gives a field made from an old-format text the head's cycle, buckets
    // and name mapping; a failed construction's exception moves to exc. The
    // construction's result.
    short finishV1(const OldFieldHead& head, short made, ZYRException*& exc);

    int ivKind = 0;
};

#endif
