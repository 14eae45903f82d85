// ZYRTypedPointer: a pointer to an object-model class together with the
// number of that class, so that a user of a use relation can be cast back to
// its class, or deleted through it, without a common virtual base.
//
// Each class of the table below has its number through
// ZYRTypedPointerType<T>; construct from a T* and cast back with cast().
// Deleting goes through a table of deleters, one per type number: each user
// class registers its delete function for its number in its own source.
// Types 12 to 16, 19 and 20 are never deleted this way.
#ifndef ZYR_API_CORE_ZYRTYPEDPOINTER_H
#define ZYR_API_CORE_ZYRTYPEDPOINTER_H

class ZYRAssocSettings;
class ZYRSeqPatternSettings;
class ZYRClassifySettings;
class ZYRSimSeqSettings;
class ZYRClusteringSettings;
class ZYRPredictionSettings;
class ZYRDescQuantSampleSettings;
class ZYRGenericSettings;
class ZYRResult;
class ZYRItemCategory;
class ZYRTaxonomyRelation;
class ZYRTaxonomy;
class ZYRResultSet;
class ZYRClusFieldParams;
class ZYRDataField;
class ZYRValueMappingField;
class ZYRDiscretizationField;
class ZYRCopyRecordsToFile;
class ZYRSequence;
class ZYRStatCorrMatrices;
class ZYRStatCrossCorrelation;
class ZYRStatFactorAnalysis;
class ZYRStatLinearRegression;
class ZYRStatPrinComAnalysis;
class ZYRStatUnivariateCurve;

// Type number of a class T; specialised for every class of the table.
template <class T> struct ZYRTypedPointerType;

class ZYRTypedPointer {
public:
    typedef int Type;
    // Type numbers run from 0 to 26.
    static constexpr Type cvNumberOfTypes = 27;
    // A type that no class has; the type of an empty typed pointer.
    static constexpr Type cvNoType = -1;

    typedef void (*Deleter)(void* object);

    ZYRTypedPointer() = default;
    template <class T>
    ZYRTypedPointer(T* pointer) : pivPointer(pointer), ivType(ZYRTypedPointerType<T>::value) {}
    // A pointer of a given type number.
    ZYRTypedPointer(void* pointer, Type type) : pivPointer(pointer), ivType(type) {}

    // out = the pointer when it is of T's type, else null.
    template <class T> void cast(T*& out) const {
        out = ivType == ZYRTypedPointerType<T>::value ? static_cast<T*>(pivPointer) : nullptr;
    }

    // Deletes the pointed object through the deleter registered for its
    // type; nothing happens for a null pointer or a type without a deleter.
    void deletePointer() const;
    // 1 when deletePointer would delete the object.
    int isDeletable() const;

    void* getPointer() const { return pivPointer; }
    Type getType() const { return ivType; }

    bool operator==(const ZYRTypedPointer& other) const = default;

    // Registers the deleter of a type (null removes it) and returns the one
    // it replaces; types without deleters (12 to 16, 19, 20) and numbers out
    // of range are refused with null.
    static Deleter registerDeleter(Type type, Deleter deleter);
    // 1 when a type may have a deleter.
    static int mayHaveDeleter(Type type);

private:
    void* pivPointer = nullptr;
    Type ivType = cvNoType;
};

#define ZYR_TYPED_POINTER_TYPE(cls, number)                                                        \
    template <> struct ZYRTypedPointerType<cls> {                                                  \
        static constexpr ZYRTypedPointer::Type value = number;                                     \
    }

ZYR_TYPED_POINTER_TYPE(ZYRAssocSettings, 0);
ZYR_TYPED_POINTER_TYPE(ZYRSeqPatternSettings, 1);
ZYR_TYPED_POINTER_TYPE(ZYRClassifySettings, 2);
ZYR_TYPED_POINTER_TYPE(ZYRSimSeqSettings, 3);
ZYR_TYPED_POINTER_TYPE(ZYRClusteringSettings, 4);
ZYR_TYPED_POINTER_TYPE(ZYRPredictionSettings, 5);
ZYR_TYPED_POINTER_TYPE(ZYRDescQuantSampleSettings, 6);
ZYR_TYPED_POINTER_TYPE(ZYRGenericSettings, 7);
ZYR_TYPED_POINTER_TYPE(ZYRResult, 8);
ZYR_TYPED_POINTER_TYPE(ZYRItemCategory, 9);
ZYR_TYPED_POINTER_TYPE(ZYRTaxonomyRelation, 10);
ZYR_TYPED_POINTER_TYPE(ZYRTaxonomy, 11);
ZYR_TYPED_POINTER_TYPE(ZYRResultSet, 12);
ZYR_TYPED_POINTER_TYPE(ZYRClusFieldParams, 13);
ZYR_TYPED_POINTER_TYPE(ZYRDataField, 14);
ZYR_TYPED_POINTER_TYPE(ZYRValueMappingField, 15);
ZYR_TYPED_POINTER_TYPE(ZYRDiscretizationField, 16);
ZYR_TYPED_POINTER_TYPE(ZYRCopyRecordsToFile, 17);
ZYR_TYPED_POINTER_TYPE(ZYRSequence, 18);
ZYR_TYPED_POINTER_TYPE(ZYRStatCorrMatrices, 21);
ZYR_TYPED_POINTER_TYPE(ZYRStatCrossCorrelation, 22);
ZYR_TYPED_POINTER_TYPE(ZYRStatFactorAnalysis, 23);
ZYR_TYPED_POINTER_TYPE(ZYRStatLinearRegression, 24);
ZYR_TYPED_POINTER_TYPE(ZYRStatPrinComAnalysis, 25);
ZYR_TYPED_POINTER_TYPE(ZYRStatUnivariateCurve, 26);

#endif
