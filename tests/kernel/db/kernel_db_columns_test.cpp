// The columns a database output cursor makes of its output fields, with no
// database: names cut to what the server takes and made unique, text widths
// that choose CHAR or VARCHAR, input columns copied, unusable field types.
#include "kernel/db/ZYRPDbFerronVersion6.h"
#include "kernel/db/ZYRPDbPXVersion11.h"
#include "kernel/db/ZYRVantraFieldDescr.h"
#include "kernel/db/ZYRVantraOutBaseCursor.h"
#include "kernel/db/ZYRVantraOutputCursorTS.h"
#include "kernel/db/ZYRVantraTableDescrTS.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"

#include "tests/kernel/db/pdb_test_log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Only the column making of the base is used.
class ColumnsOnly : public ZYRVantraOutBaseCursor {
public:
    ColumnsOnly() : ZYRVantraOutBaseCursor("OUT", "out.par") {}
    short open2(long) override { return -2; }
    short putRecord2() override { return -2; }
    short close2() override { return 0; }
};

// A field of no type, as a bare general field is.
class UntypedField : public ZYRCategoricalField {
public:
    UntypedField(const char* name, long width)
        : ZYRCategoricalField(name, width, ZYR_FT_CATEGORICAL) {
        ivFieldType = ZYR_FT_NONE;
    }
};

struct FieldSpec {
    const char* name;
    char kind;  // 'c' text, 'n' number, 'i' input column INTEGER, 'g' no column type
    long width; // texts
};

struct Made {
    std::string name, type;
    short length;
};

// The columns of the fields under a manager of the given name length (0:
// none); empty when fieldsToColumns fails.
std::vector<Made> columnsOf(const std::vector<FieldSpec>& specs, int ferron) {
    std::vector<std::unique_ptr<ZYRVantraColumnDescr>> inputColumns;
    std::vector<std::unique_ptr<ZYRField>> fields;
    ZYRArray<ZYRField*> list(nullptr, 4);
    for (const FieldSpec& s : specs) {
        if (s.kind == 'n') {
            fields.push_back(std::make_unique<ZYRNumericField>(s.name, 8, ZYR_FT_CONTINUOUS));
        } else if (s.kind == 'c') {
            fields.push_back(
                std::make_unique<ZYRCategoricalField>(s.name, s.width, ZYR_FT_CATEGORICAL));
        } else if (s.kind == 'g') {
            fields.push_back(std::make_unique<UntypedField>(s.name, s.width));
        } else {
            inputColumns.push_back(std::make_unique<ZYRVantraColumnDescr>(
                s.name, "INTEGER", nullptr, nullptr, 'N', 4, 0));
            inputColumns.back()->setFieldType(ZYR_FT_CONTINUOUS);
            fields.push_back(std::make_unique<ZYRNumericField>(
                s.name, ZYR_FT_CONTINUOUS, new ZYRVantraFieldDescr(inputColumns.back().get())));
        }
        list.addAsLast(fields.back().get());
    }
    ColumnsOnly cursor;
    EXPECT_EQ(cursor.initRecord(&list), 0);
    ZYRVantraTableDescrTS table;
    if (ferron)
        table.setManager(new ZYRPDbFerronVersion6(0, 0));
    else
        table.setManager(new ZYRPDbPXVersion11(0, 0));
    std::vector<Made> out;
    if (!cursor.fieldsToColumns(&table))
        return out;
    ZYRArray<ZYRVantraColumnDescr*>* columns = table.getColumns();
    for (long i = 0; i < columns->numberOfElements(); ++i)
        out.push_back({columns->get(i)->getName(), columns->get(i)->getTypeName(),
                       columns->get(i)->getLength()});
    return out;
}

std::string show(const std::vector<Made>& columns) {
    std::string s;
    for (const Made& c : columns)
        s += c.name + " " + c.type + "(" + std::to_string(c.length) + ") ";
    return s;
}

} // namespace

TEST(KernelDbColumns, NamesAreCutAndMadeUnique) {
    const struct {
        std::vector<FieldSpec> fields;
        int ferron; // 1: names of up to 30 characters, else 18
        const char* columns;
    } cases[] = {
        // One counter a table; the suffix is appended to the whole short name.
        {{{"S", 'n', 0}, {"S", 'n', 0}, {"S", 'n', 0}},
         0,
         "S FLOAT(8) S_000 FLOAT(8) S_001 FLOAT(8) "},
        // A clashing name of 16 characters keeps 18 - 5 before its suffix.
        {{{"ABCDEFGHIJKLMNOP", 'c', 4}, {"ABCDEFGHIJKLMNOP", 'c', 4}},
         0,
         "ABCDEFGHIJKLMNOP CHAR(4) ABCDEFGHIJKLM_000 CHAR(4) "},
        {{{"ABCDEFGHIJKLMNOP", 'c', 4}, {"ABCDEFGHIJKLMNOP", 'c', 4}},
         1,
         "ABCDEFGHIJKLMNOP CHAR(4) ABCDEFGHIJKLMNOP_000 CHAR(4) "},
        // Cut to the server's length, blanks at the cut end dropped; two
        // names equal once cut clash.
        {{{"A_NAME_OF_TWENTY_CH", 'n', 0},
          {"A_NAME_OF_TWENTY_CZ", 'n', 0},
          {"SEVENTEEN_CHARS_X YZ", 'n', 0}},
         0,
         "A_NAME_OF_TWENTY_C FLOAT(8) A_NAME_OF_TWE_000 FLOAT(8) SEVENTEEN_CHARS_X FLOAT(8) "},
        // A suffixed name that is itself taken counts on.
        {{{"S", 'n', 0}, {"S_000", 'n', 0}, {"S", 'n', 0}},
         0,
         "S FLOAT(8) S_000 FLOAT(8) S_001 FLOAT(8) "},
        // A field of an input column keeps its name; an earlier field of
        // that name gives way to it.
        {{{"ID", 'n', 0}, {"ID", 'i', 0}}, 0, "ID_000 FLOAT(8) ID INTEGER(4) "},
        // Texts up to 254 bytes are CHAR, longer ones VARCHAR.
        {{{"SHORT", 'c', 254}, {"LONG", 'c', 300}}, 0, "SHORT CHAR(254) LONG VARCHAR(300) "},
    };
    for (const auto& c : cases) {
        PDbTestLog log;
        EXPECT_EQ(show(columnsOf(c.fields, c.ferron)), c.columns);
        EXPECT_TRUE(log.messages().empty()) << log.messageText();
    }
}

TEST(KernelDbColumns, AFieldNoColumnTakesIsRefused) {
    PDbTestLog log;
    EXPECT_TRUE(columnsOf({{"A", 'c', 4}, {"G", 'g', 4}}, 0).empty());
    EXPECT_EQ(log.numbers(), std::vector<long>{2307});
    EXPECT_EQ(log.lastInserts().at(0), "G");
    EXPECT_EQ(log.lastInserts().at(1), "3");
}

// Numbers read from dates and times (DAYS, MIDNIGHT_SECONDS) go back as text.
TEST(KernelDbColumns, DayAndSecondNumbersAsText) {
    const struct {
        short sqlType;
        double value;
        const char* text; // null: no day or time
    } cases[] = {
        {SQL_DATE, 730119, "1999-12-31"}, {SQL_DATE, 730120, "2000-01-01"},
        {SQL_DATE, 1, "0001-01-01"},      {SQL_DATE, 3652059, "9999-12-31"},
        {SQL_DATE, 730179, "2000-02-29"}, {SQL_TIMESTAMP, 730120, "2000-01-01 00:00:00"},
        {SQL_TIME, 45015, "12:30:15"},    {SQL_TIME, 0, "00:00:00"},
        {SQL_TIME, 86400, "24:00:00"},    {SQL_DATE, 0, nullptr},
        {SQL_DATE, 3652060, nullptr},     {SQL_DATE, 730119.5, nullptr},
        {SQL_TIME, -1, nullptr},          {SQL_TIME, 86401, nullptr},
    };
    for (const auto& c : cases) {
        char out[23] = "";
        EXPECT_EQ(zyrVantraDayOrSecondText(c.sqlType, c.value, out, sizeof out), c.text != nullptr)
            << c.value;
        if (c.text != nullptr) {
            EXPECT_STREQ(out, c.text) << c.value;
        }
    }
}
