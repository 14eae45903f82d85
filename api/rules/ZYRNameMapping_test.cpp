// Name mappings: external names, the parameter block, checks, references,
// the mining-base text and deletion with its refusals.
#include "api/rules/ZYRNameMapping.h"

#include "api/core/ZYRIFStream.h"
#include "api/data/ZYRDataField.h"
#include "tests/support/api/ZYRTaxonomyTestFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Each test builds its mappings in the fixture's mining base base_, with the data files under
// root_, and drives them through the class's own methods and the C-callable functions. Results are
// compared as return codes, message numbers and exact texts; number() and insert() are read right
// after a refused call to see which message and which name it left. GoogleTest constructs the
// fixture anew for each test, so no mapping passes from one test to the next. Within a test the
// order matters, since later steps work on objects that earlier ones renamed, deleted or reloaded.
class NameMapping : public ZYRTaxonomyTest {};

TEST_F(NameMapping, ExternalNames) {
    ZYRNameMapping* texts = zyrTestNameMapping(base_, "Texts", root_);
    // Types 3 and 5 add no suffix: the external name ends right after the separator, and the
    // prefix must still come back as Texts.
    const std::vector<std::pair<ZYR_FieldType, std::string>> types = {
        {0, "Texts : cat"}, {1, "Texts : cont"}, {2, "Texts : discr-num"},
        {3, "Texts : "},    {4, "Texts : num"},  {5, "Texts : "}};
    for (const auto& [type, name] : types) {
        EXPECT_EQ(texts->getExtName(type), name);
        EXPECT_EQ(ZYRExtNameMappingName(texts, type), name);
        EXPECT_EQ(ZYRNameMapping::extNamePrefix(name), "Texts") << name;
    }
    // Text without a name in front of a separator is returned whole, so a leading colon does not
    // yield an empty prefix.
    EXPECT_EQ(ZYRNameMapping::extNamePrefix("x"), "x");
    EXPECT_EQ(ZYRNameMapping::extNamePrefix(":x"), ":x");
    EXPECT_EQ(ZYRNameMappingName(texts), "Texts");
    std::ostringstream dump;
    dump << *texts;
    EXPECT_EQ(dump.str(), "Texts");
    EXPECT_EQ(ZYRNameMapping().getRc(), 0);
}

TEST_F(NameMapping, ParameterBlock) {
    ZYRNameMapping* texts = zyrTestNameMapping(base_, "Texts", root_);
    std::ostringstream block;
    EXPECT_EQ(ZYRWriteNameMappingParameters(texts, 4, block), 0);
    // Type 4 shows in two places, the heading "Texts : num" and the num line of CODE, while TEXT
    // stays cat. The comparison is exact, down to the blanks at the line ends.
    EXPECT_EQ(block.str(),
              "Texts : num\ndatatype UVXFILE\ndatafiles 1\n" + root_ +
                  "/Texts.nmp\nreclen 9\ndatafields 2\nCODE\nnum single 1 1 2 nb-buckets 10 "
                  "lowest-highest-limits -2 2 width-unit nice-stand-dev \nTEXT\ncat single 1 4 8 "
                  "\ncomputed-fields "
                  "0\nrecord-filter-disjunctions 0\nargument-field "
                  "CODE\ndescription-field TEXT\n");
    // The mapping's own table keeps its stored type.
    EXPECT_EQ(texts->getDataTable().getField("CODE")->getFieldType(), 0);

    // Only the two fields are described, whatever else the table holds.
    ZYRDataTable wide = zyrTestFlatTable(
        root_ + "/wide.dat", "01 Apple x y\n",
        {{"CODE", 0, 1, 2}, {"TEXT", 0, 4, 8}, {"X", 0, 10, 10}, {"Y", 1, 12, 12}});
    ZYRNameMapping* w = nullptr;
    ASSERT_EQ(ZYRNameMapping::createObject("W", base_, wide, "CODE", "TEXT", w), 0);
    std::ostringstream narrow;
    // This overload takes the heading as text: the block starts with W 3 although the type passed
    // is 0.
    EXPECT_EQ(w->writeNameMappingParameters(narrow, "W 3", 0), 0);
    EXPECT_EQ(narrow.str().find("\nX\n"), std::string::npos);
    EXPECT_NE(narrow.str().find("datafields 2\n"), std::string::npos);
    EXPECT_TRUE(narrow.str().starts_with("W 3\n"));
}

TEST_F(NameMapping, ChecksAndUpdate) {
    // Neither field starts with type 0 (CODE has 2, TEXT has 1), so a type changed by the mapping
    // can be told from the caller's own.
    ZYRDataTable table =
        zyrTestFlatTable(root_ + "/m.dat", "01 Apple\n", {{"CODE", 2, 1, 2}, {"TEXT", 1, 4, 8}});
    struct Case {
        const char* what;
        std::string name;
        std::string argument;
        std::string description;
        long message;
    };
    // Each row spoils one argument and keeps the others valid, so the message number tells which
    // check refused. A lone carriage return already counts as a line break.
    const std::vector<Case> cases = {
        {"empty name", "", "CODE", "TEXT", 1001},
        {"line break", "a\rb", "CODE", "TEXT", 1017},
        {"argument", "M", "NONE", "TEXT", 1301},
        {"description", "M", "CODE", "NONE", 1302},
    };
    for (const Case& k : cases) {
        ZYRNameMapping* m = nullptr;
        EXPECT_EQ(ZYRNameMapping::createObject(k.name, base_, table, k.argument, k.description, m),
                  -1)
            << k.what;
        EXPECT_EQ(number(), k.message) << k.what;
        // A refused creation hands out no object, so there is nothing to free.
        EXPECT_EQ(m, nullptr);
    }
    ZYRNameMapping* m = nullptr;
    EXPECT_EQ(ZYRNameMapping::createObject("M", base_, nullptr, "CODE", "TEXT", m), -1);
    EXPECT_EQ(number(), 1242);
    ASSERT_EQ(ZYRNameMapping::createObject("M", base_, table, "CODE", "TEXT", m), 0);
    // The copy holds the description field as categorical; the caller's
    // table is left alone.
    EXPECT_EQ(m->getDataTable().getField("TEXT")->getFieldType(), 0);
    EXPECT_EQ(table.getField("TEXT")->getFieldType(), 1);

    // Update renames and takes a new table; the caller's table gets its
    // types back.
    EXPECT_EQ(m->update("M2", table, "TEXT", "CODE"), 0);
    EXPECT_EQ(m->getName(), "M2");
    EXPECT_EQ(m->getDataTable().getField("CODE")->getFieldType(), 0);
    EXPECT_EQ(table.getField("CODE")->getFieldType(), 2);
    ZYRDataTable* out = nullptr;
    std::string name, argument, description;
    ZYRMiningBase* base = nullptr;
    EXPECT_EQ(m->get(name, base, out, argument, description), 0);
    EXPECT_EQ(argument, "TEXT");
    EXPECT_EQ(base, base_);
    // The table handed out by get belongs to the caller and is freed here; base is the fixture's
    // own mining base and is not.
    delete out;
}

TEST_F(NameMapping, ReferencesAndText) {
    ZYRNameMapping* texts = zyrTestNameMapping(base_, "Texts", root_);
    struct Case {
        const char* line;
        int external;
        short result;
        bool found;
        long message;
    };
    // With the flag set, the line is an external name that is cut to its prefix, so "Texts : cat"
    // finds Texts. With 0 the whole line is the name and the same text finds nothing. A missing
    // mapping is an error (-2, 1306) only with the flag; without it the result is 0 and the
    // pointer stays null.
    const std::vector<Case> cases = {{"Texts", 0, 0, true, 0},
                                     {"Texts : cat", 1, 0, true, 0},
                                     {"Nope", 0, 0, false, 0},
                                     {"Nope : cat", 1, -2, false, 1306},
                                     {"Texts : cat", 0, 0, false, 0}};
    for (const Case& k : cases) {
        std::istringstream in(std::string(k.line) + "\n");
        std::string name;
        ZYRNameMapping* mapping = nullptr;
        ZYRException* exc = nullptr;
        // An exception left in the session by an earlier call would otherwise be mistaken for one
        // of this round.
        ZYRException::clear(ZYRBase::pcvException);
        EXPECT_EQ(ZYRLoadNameMapping(in, base_, name, mapping, exc, k.external), k.result)
            << k.line;
        EXPECT_EQ(mapping != nullptr, k.found) << k.line;
        // The load function moves the session's exception into exc when its result is not 0, so
        // the message is read from exc and not through number().
        if (k.message != 0) {
            ASSERT_NE(exc, nullptr);
            ZYR_ExceptionType type;
            long n = 0;
            exc->get(type, n);
            EXPECT_EQ(n, k.message);
        }
        ZYRException::clear(exc);
    }
    // Old format: a missing mapping is an error whatever the flag.
    const std::string path = root_ + "/ref.txt";
    // Both calls below read from one stream: the failed first one has still consumed its line, so
    // the second meets "Texts : cat".
    write(path, "Nope\nTexts : cat\n");
    ZYRException* exc = nullptr;
    ZYRIFStream old(path, "", exc);
    ZYRNameMapping* mapping = nullptr;
    EXPECT_EQ(ZYRLoadNameMappingV1(old, base_, mapping, exc, 0), -2);
    ZYRException::clear(exc);
    EXPECT_EQ(ZYRLoadNameMappingV1(old, base_, mapping, exc, 1), 0);
    EXPECT_EQ(mapping, texts);

    // The text reads back into an equal mapping.
    std::ostringstream text;
    EXPECT_EQ(texts->save(text), 0);
    // The original goes first, so the Texts found after loading can only be the one built from the
    // text.
    ZYRDelete(texts);
    std::istringstream in(text.str());
    EXPECT_EQ(ZYRNameMapping::load(in, base_), 0);
    ZYRNameMapping* back = nullptr;
    ZYRGetElement(base_, "Texts", back);
    ASSERT_NE(back, nullptr);
    std::ostringstream again;
    back->save(again);
    EXPECT_EQ(again.str(), text.str());
    EXPECT_TRUE(text.str().ends_with("\nCODE\nTEXT\n"));
}

TEST_F(NameMapping, DeletionMatrix) {
    ZYRNameMapping* texts = zyrTestNameMapping(base_, "Texts", root_);
    struct User {
        ZYRTypedPointer::Type type;
        long message;
    };
    // The change marks are refreshed before the use check.
    ASSERT_EQ(base_->save(), 0);
    // A saved base reports 0, the starting point for the 1 that the loop expects although nothing
    // gets deleted.
    ASSERT_EQ(base_->queryChange(), 0);
    // The user is only an address with a type, so an int can stand for it. The type selects the
    // message; types 0 and 1 share 1308.
    for (User u : {User{9, 1305}, User{14, 1309}, User{0, 1308}, User{1, 1308}}) {
        int subject = 0;
        ZYRUseRel use(ZYRTypedPointer(&subject, u.type), texts);
        EXPECT_EQ(texts->deleteObject(), -2);
        EXPECT_EQ(number(), u.message);
        EXPECT_EQ(insert(), "Texts");
        EXPECT_EQ(base_->queryChange(), 1);
    }
    ZYRNameMapping* still = nullptr;
    ZYRGetElement(base_, "Texts", still);
    EXPECT_EQ(still, texts);

    // Destroyed directly, the mapping leaves its data field without one.
    short rc = 0;
    ZYRDataField field(rc, "F", 0);
    EXPECT_EQ(field.setNameMapping(texts), 0);
    // ZYRDelete is a plain delete and makes no use check, so it succeeds although the field still
    // refers to the mapping.
    ZYRDelete(texts);
    ZYRNameMapping* used = nullptr;
    field.getNameMapping(used);
    EXPECT_EQ(used, nullptr);

    // Deleting a copy deletes the stored mapping and the copy.
    ZYRNameMapping* other = zyrTestNameMapping(base_, "Other", root_);
    auto* copy = new ZYRNameMapping(*other);
    // The call frees the object it is made on, so neither copy nor other may be used afterwards.
    EXPECT_EQ(copy->deleteObject(), 0);
    // still holds the address of the deleted Texts until this look-up overwrites it with null.
    ZYRGetElement(base_, "Other", still);
    EXPECT_EQ(still, nullptr);
}

} // namespace
