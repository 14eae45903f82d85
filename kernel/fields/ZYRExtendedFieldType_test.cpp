// Argument types, signatures and the signature check; field descriptors.
#include "kernel/fields/ZYRExtendedFieldType.h"

#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/fields/ZYROutputFieldDescr.h"
#include "tests/kernel/fields_messages.h"

#include <gtest/gtest.h>

namespace {

// A field without a type, which only a bare general field has.
class UntypedField : public ZYRCategoricalField {
public:
    UntypedField() : ZYRCategoricalField("U", 5, ZYR_FT_CATEGORICAL) { ivFieldType = ZYR_FT_NONE; }
};

void freeSignature(ZYRArray<ZYRExtendedFieldType*>* s) {
    for (long i = 0; i < s->numberOfElements(); ++i) {
        delete s->get(i);
    }
    delete s;
}

} // namespace

TEST(ZYRExtendedFieldType, ValuesAndNames) {
    struct Case {
        ZYRExtendedFieldType type;
        long value;
        const char* names;
        const char* cardinality;
    } cases[] = {
        {ZYRExtendedFieldType(ZYR_MULTIPLE, ZYR_DT_TEXT), 5, "ZYRCHAR*", "multiple"},
        {ZYRExtendedFieldType(ZYR_SINGLE), 3, "ZYRCHAR*, ZYRREAL", "single"},
        {ZYRExtendedFieldType(ZYR_SINGLE, ZYR_DT_REAL), 2, "ZYRREAL", "single"},
        {ZYRExtendedFieldType(ZYR_MULTIPLE, ZYR_DT_ANY), 7, "ZYRCHAR*, ZYRREAL", "multiple"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.type.getValue(), c.value);
        char* names = c.type.fieldTypeNames();
        EXPECT_STREQ(names, c.names);
        delete[] names;
        EXPECT_STREQ(c.type.cardinalityName(), c.cardinality);
        EXPECT_EQ(c.type.checkType(ZYR_DT_ANY), 0);
    }
    ZYRExtendedFieldType text(ZYR_SINGLE, ZYR_DT_TEXT);
    EXPECT_EQ(text.checkType(ZYR_DT_TEXT), 1);
    EXPECT_EQ(text.checkType(ZYR_DT_REAL), 0);
    EXPECT_EQ(text.checkCardinality(ZYR_SINGLE), 1);
    EXPECT_EQ(text.checkCardinality(ZYR_MULTIPLE), 0);
}

TEST(ZYRExtendedFieldType, CheckSignature) {
    ZYRNumericField x("X", 8, ZYR_FT_CONTINUOUS);
    ZYRNumericField y("Y", 8, ZYR_FT_NUMERIC);
    ZYRCategoricalField c("C", 8, ZYR_FT_CATEGORICAL);
    UntypedField u;
    ZYRArray<ZYRExtendedFieldType*>* real =
        ZYRExtendedFieldType::signature(ZYR_SINGLE, ZYR_DT_REAL);
    ZYRArray<ZYRExtendedFieldType*>* any = ZYRExtendedFieldType::signature(ZYR_SINGLE);
    ZYRArray<ZYRExtendedFieldType*>* two = ZYRExtendedFieldType::signature(ZYR_SINGLE, ZYR_DT_TEXT);
    two->addAsLast(new ZYRExtendedFieldType(ZYR_SINGLE, ZYR_DT_REAL));

    struct Case {
        std::vector<ZYRField*> args;
        ZYRArray<ZYRExtendedFieldType*>* signature;
        long expected;
        short rc;
        long message;
        std::vector<std::string> inserts;
    } cases[] = {
        {{&c, &x}, two, 2, 0, 0, {}},
        {{&c, &x, &y}, two, 2, -2, 2102, {"f", "2", "3"}},
        {{&x, &y, &c}, real, 0, -2, 2101, {"f", "3", "single", "ZYRREAL"}},
        {{&x, &y, &c, &x}, real, 0, -2, 2101, {"f", "3", "single", "ZYRREAL"}},
        {{&x, &y, &x}, real, 0, 0, 0, {}},
        {{&c, &x, &x, &y}, two, 0, 0, 0, {}}, // the last entry covers the rest
        {{&u}, any, 0, -2, 2101, {"f", "1", "single", "ZYRCHAR*, ZYRREAL"}},
        {{&u}, real, 1, -2, 2101, {"f", "1"}},
    };
    for (const Case& k : cases) {
        ZYRTestMessages log;
        short rc = ZYRExtendedFieldType::checkSignature("f", const_cast<ZYRField**>(k.args.data()),
                                                        static_cast<long>(k.args.size()),
                                                        k.signature, k.expected);
        EXPECT_EQ(rc, k.rc) << k.args.size();
        if (k.rc != 0) {
            EXPECT_EQ(log.lastNumber(), k.message);
            std::vector<std::string> inserts = log.lastInserts();
            for (std::size_t i = 0; i < k.inserts.size(); ++i) {
                EXPECT_EQ(inserts.at(i), k.inserts[i]);
            }
        }
    }
    // A multiple-valued signature refuses a single-valued field.
    ZYRArray<ZYRExtendedFieldType*>* multi = ZYRExtendedFieldType::signature(ZYR_MULTIPLE);
    ZYRField* one[] = {&x};
    EXPECT_EQ(ZYRExtendedFieldType::checkSignature("f", one, 1, multi, 0), -2);
    freeSignature(multi);
    freeSignature(real);
    freeSignature(any);
    freeSignature(two);
}

TEST(ZYRExtendedFieldType, Descriptors) {
    ZYROutputFieldDescr zero(0);
    ZYROutputFieldDescr wide(25);
    ZYRFieldDescr plain;
    EXPECT_EQ(zero.getFieldWidth(), 10);
    EXPECT_EQ(wide.getFieldWidth(), 25);
    EXPECT_EQ(zero.fieldDescrType(), 4);
    EXPECT_EQ(zero.getNullInd(), 48);
    EXPECT_EQ(zero.getLength(), 0);
    EXPECT_EQ(plain.fieldDescrType(), 0);
    EXPECT_EQ(plain.getName(), nullptr);
    EXPECT_EQ(plain.getUdt(), nullptr);
    ZYRCategoricalField out("O", 0L, ZYR_FT_CATEGORICAL);
    EXPECT_EQ(out.getFieldWidth(), 10);
}
