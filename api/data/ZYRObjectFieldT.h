// ZYRObjectFieldT: the base of the computed fields that apply a stored
// object of the mining base (value-mapping and discretization fields). It
// holds the use relation on the stored object and the steps both kinds
// share: taking the field's type from the object's value field, the
// refresh of the relation after a load, and the object's part of the
// parameter lines and of the current and old mining-base text.
//
// F is the field class (CRTP), O the object class; O supplies originalPtr,
// getDataTable, getValueField, getName, getElementForFieldUseRel and the
// reference readers load(is, base, name, out) and loadV1(is, base, out).
#ifndef ZYR_API_DATA_ZYROBJECTFIELDT_H
#define ZYR_API_DATA_ZYROBJECTFIELDT_H

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRUseRelT.h"
#include "api/data/ZYRComputedField.h"
#include "api/minbase/ZYRMiningBase.h"

#include <istream>
#include <new>
#include <ostream>
#include <string>

template <class F, class O> class ZYRObjectFieldT : public ZYRComputedField {
protected:
    ZYRObjectFieldT() = default;
    ZYRObjectFieldT(const ZYRObjectFieldT& other) : ZYRComputedField(other) {
        useObject(other.usedObject());
    }
    ZYRObjectFieldT& operator=(const ZYRObjectFieldT& other) {
        if (this != &other) {
            ZYRComputedField::operator=(other);
            useObject(other.usedObject());
        }
        return *this;
    }
    ~ZYRObjectFieldT() override { delete pivUseRel; }

    O* usedObject() const {
        return pivUseRel != nullptr ? static_cast<O*>(pivUseRel->getObject()) : nullptr;
    }
    void useObject(O* stored) {
        delete pivUseRel;
        pivUseRel = nullptr;
        if (stored != nullptr)
            pivUseRel = ZYRUseRelT<F>::create(static_cast<F*>(this), stored);
    }

    // refreshUseRel's work: the relation on the object of that name, when
    // the mining base holds one. The override stays in F, where O is
    // complete.
    short refreshObject(ZYRMiningBase* base, const std::string& objectName) {
        O* object = nullptr;
        const short rc = O::getElementForFieldUseRel(base, objectName, object);
        if (rc < 0)
            return rc;
        if (object != nullptr)
            useObject(object);
        return rc;
    }

    // The stored object of given and the field's type from its value field:
    // noObjectMsg (-1) without an object, lacksFieldMsg (-1) when its table
    // lacks the value field. stored is null unless the look-up succeeded.
    short takeValueType(O* given, O*& stored, long noObjectMsg, long lacksFieldMsg) {
        stored = nullptr;
        if (given == nullptr)
            return assignException(pcvException, -1, noObjectMsg);
        const short rc = given->originalPtr(stored, pcvException, 1);
        if (rc < 0) {
            stored = nullptr;
            return rc;
        }
        ivCardinality = 0;
        const ZYRDataField* value = stored->getDataTable().getField(stored->getValueField());
        if (value == nullptr)
            return assignException(pcvException, -1, lacksFieldMsg);
        ivFieldType = value->getFieldType();
        return rc;
    }

    // The parameter lines: the field's first part, the keyword with the
    // object's name, what writeOwn(os) adds, the field's second part.
    template <class WriteOwn>
    short writeWithObject(std::ostream& os, int withNameMappings, ZYRException*& exc,
                          const char* keyword, long noObjectMsg, WriteOwn writeOwn) {
        writeDataFieldParameters1(os);
        const O* object = usedObject();
        if (object == nullptr)
            return assignException(exc, -2, noObjectMsg);
        os << keyword << ' ' << object->getName() << '\n';
        writeOwn(os);
        return writeDataFieldParameters2(os, withNameMappings, exc);
    }

    // The text: the kind line, the data field, the object's name (without
    // one noObjectMsg, -2, and the rest is still written) and what
    // writeOwn(os) adds.
    template <class WriteOwn>
    short saveWithObject(std::ostream& os, int kind, long noObjectMsg, WriteOwn writeOwn) const {
        os << kind << '\n';
        short rc = ZYRDataField::save(os);
        if (rc < 0)
            return rc;
        if (const O* object = usedObject(); object != nullptr)
            os << object->getName() << '\n';
        else
            rc = assignException(pcvException, -2, noObjectMsg);
        writeOwn(os);
        return rc;
    }

    // Reads the data field, the object's reference and what readOwn(is)
    // reads after it. An object not there yet is looked up again by name
    // once the mining base is read.
    template <class ReadOwn>
    short loadWithObject(std::istream& is, ZYRMiningBase* base, int fieldFlag, ReadOwn readOwn) {
        short rc = ZYRDataField::load(is, base, fieldFlag);
        if (rc < 0)
            return rc;
        std::string name;
        O* object = nullptr;
        rc = O::load(is, base, name, object);
        if (rc < 0)
            return ivRc = rc;
        if (const short own = readOwn(is); own < 0)
            return ivRc = own;
        if (object != nullptr)
            useObject(object);
        else if (base != nullptr)
            ZYRAddComputedFieldObjectNamePair(*base, {this, name});
        return rc;
    }

    // An old-format field: the common head, the object's reference, then
    // make(is, name, object, made) reads the kind's lines and constructs the
    // field (null without memory: 1003, -3).
    template <class Make>
    static short loadV1WithObject(ZYRIFStream& is, ZYRMiningBase* base, F*& field,
                                  ZYRException*& exc, int flag, Make make) {
        field = nullptr;
        OldFieldHead head;
        short rc = loadV1Head(is, base, flag, head, exc);
        if (rc < 0)
            return rc;
        O* object = nullptr;
        rc = O::loadV1(is, base, object);
        if (rc < 0) {
            ZYRException::move(pcvException, exc);
            return rc;
        }
        short made = 0;
        field = make(is, head.name, object, made);
        if (field == nullptr)
            return assignException(exc, -3, 1003);
        return field->finishV1(head, made, exc);
    }

private:
    ZYRUseRel* pivUseRel = nullptr;
};

#endif
