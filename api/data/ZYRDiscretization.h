// ZYRDiscretization: a named object of a mining base (class 7) that assigns
// values to intervals of a numeric value: a data table with a numeric
// boundary field, a categorical interval-flag field and a value field. It
// follows the object pattern of value mappings; discretization fields use
// it through use relations.
#ifndef ZYR_API_DATA_ZYRDISCRETIZATION_H
#define ZYR_API_DATA_ZYRDISCRETIZATION_H

#include "api/data/ZYRDataTable.h"
#include "api/data/ZYRTableObjectT.h"

#include <istream>
#include <ostream>
#include <set>
#include <string>

// Adds three field names to a table object whose name, table, return code and registration come
// from a base template that receives this class as its argument. Objects are made by the
// constructors, which report through rc, or by createObject, which returns the code and hands the
// object out by reference. Text written by save is read back by load and the stream constructor,
// while loadV1 reads from a ZYRIFStream. Discretization fields reach the table and the boundary
// name through the accessors.
class ZYRDiscretizationField;
class ZYRIFStream;

// After a successful construction from a table, or an update, the three names exist in the
// object's own table, with the boundary field numeric and the flag field categorical. Code that
// changes the table or a name has to keep this true.
class ZYRDiscretization : public ZYRTableObjectT<ZYRDiscretization> {
public:
    static constexpr ZYR_MiningClass cvMiningClass = 7;
    static constexpr ZYR_MiningClass cvPatternClass = 7;
    // The same number is reported by a discretization field whose discretization lacks its
    // boundary field.
    static constexpr long cvInvalidObjectMsg = 1360;
    static constexpr long cvNotFoundMsg = 1364;
    static constexpr long cvCopyMsg = 1365;
    static ZYRDiscretization* pcvOriginalPtr;

    // Leaves the three field names empty; no check and no registration happen in this class.
    ZYRDiscretization() = default;
    // Test rc before using the object: it exists even when its parameters were refused.
    ZYRDiscretization(short& rc, std::string name, ZYRMiningBase* base, ZYRDataTable* table,
                      std::string boundaryField, std::string flagField, std::string valueField);
    ZYRDiscretization(short& rc, std::string name, ZYRMiningBase* base, const ZYRDataTable& table,
                      std::string boundaryField, std::string flagField, std::string valueField);
    ZYRDiscretization(short& rc, ZYRMiningBase* base, std::istream& in);
    ~ZYRDiscretization() override;

    static short createObject(std::string name, ZYRMiningBase* base, ZYRDataTable* table,
                              std::string boundaryField, std::string flagField,
                              std::string valueField, ZYRDiscretization*& out);
    static short createObject(std::string name, ZYRMiningBase* base, const ZYRDataTable& table,
                              std::string boundaryField, std::string flagField,
                              std::string valueField, ZYRDiscretization*& out);

    // The two forms differ in how the table comes back: through a pointer, or into a table object
    // the caller already has.
    short get(std::string& name, ZYRMiningBase*& base, ZYRDataTable*& table,
              std::string& boundaryField, std::string& flagField, std::string& valueField) const;
    short get(std::string& name, ZYRMiningBase*& base, ZYRDataTable& table,
              std::string& boundaryField, std::string& flagField, std::string& valueField) const;
    short update(std::string name, ZYRDataTable* table, std::string boundaryField,
                 std::string flagField, std::string valueField);
    // Although the reference is not const, the caller's table is not changed; the types are forced
    // on a copy.
    short update(std::string name, ZYRDataTable& table, std::string boundaryField,
                 std::string flagField, std::string valueField);
    // Static, so parameters can be tested before an object exists. The details of a refusal go to
    // the exception shared by the class.
    static short checkParameters(const std::string& name, const ZYRDataTable& table,
                                 const std::string& boundaryField, const std::string& flagField,
                                 const std::string& valueField);

    short save(std::ostream& out) override;

    short originalPtr(ZYRDiscretization*& out, ZYRException*& exc, int mustExist) const;
    static short getElementForFieldUseRel(ZYRMiningBase* base, const std::string& name,
                                          ZYRDiscretization*& out);
    short getReferences(std::set<ZYRDiscretizationField*>& out);

    short writeDiscretizationParameters(std::ostream& out);

    static short load(std::istream& in, ZYRMiningBase* base);
    static short load(std::istream& in, ZYRMiningBase* base, std::string& name,
                      ZYRDiscretization*& out);
    static short loadV1(ZYRIFStream& in, ZYRMiningBase* base);
    static short loadV1(ZYRIFStream& in, ZYRMiningBase* base, ZYRDiscretization*& out);

    const std::string& getBoundaryField() const { return ivBoundaryField; }
    const std::string& getIntervalFlagField() const { return ivFlagField; }
    const std::string& getValueField() const { return ivValueField; }

    static long usedMessage(ZYRTypedPointer::Type user);

private:
    // Takes the table by reference, so the pointer constructor has to refuse null first.
    short construct(const std::string& name, ZYRMiningBase* base, const ZYRDataTable& table,
                    const std::string& boundaryField, const std::string& flagField,
                    const std::string& valueField);

    // Kept as names, not as field pointers, so they stay usable when update replaces the table and
    // its fields.
    std::string ivBoundaryField;
    std::string ivFlagField;
    std::string ivValueField;
};

// These two free functions can be called where the class is known only by a forward declaration.
short ZYRWriteDiscretizationParameters(ZYRDiscretization* dis, std::ostream& out);
void ZYRDelete(ZYRDiscretization* dis);

#endif
