// The export registration file: its line syntax and records, the keys and
// formats, the look-up by result type and the single registry.
#include "api/results/ZYRExportFormatDefinitions.h"

#include "api/results/ZYRResultExportTestSupport.h"

using namespace zyrexporttest;

namespace {

// Feeds texts to the export registry and compares the formats it keeps, then checks keys, formats
// and the single instance. cvRecord is one valid record of type 1 without a blank line after it,
// so a line appended to it still belongs to the same record; several cases rely on that to replace
// a value. listing() turns a set into "type|format|transformer|parameters" strings. Most tests
// build their own registry, and the last one goes through instance().
const std::string cvRecord = "RESULT_TYPE=ZYR_ASS_RESULT\nFORMAT_TYPE=f\n"
                             "RESULT_TRANSFORMER_NAME=x\nRESULT_TRANSFORMER_PARAMETERS=%in %out\n";

// The type is shown as its number, so a record of ZYR_ASS_RESULT starts with "1|" and one of
// ZYR_SIM_RESULT with "3|".
std::vector<std::string> listing(const ZYRExportFormatSet& formats) {
    std::vector<std::string> out;
    for (const auto& [key, format] : formats) {
        ZYR_ResultType type;
        std::string name, transformer, parameters;
        format.get(type, name, transformer, parameters);
        out.push_back(std::to_string(type) + "|" + name + "|" + transformer + "|" + parameters);
    }
    return out;
}

class ExportRegistry : public ResultExportTest {
protected:
    // Reads text as the registration file; rc and the formats of every type.
    short readFile(const std::string& text, std::vector<std::string>& formats) {
        write(bin_ + "/zyrcsstr.dat", text);
        // A value the constructor does not give, so a code that was never set would show up in the
        // comparison.
        short rc = 99;
        // A local registry, not instance(), so each text is read afresh and nothing is kept
        // between cases.
        ZYRExportFormatDefinitions registry(rc, "", ZYRBase::pcvException);
        ZYRExportFormatSet all;
        // ZYR_NO_RESULT asks for every type. The return code is not needed, since an empty set
        // already shows that nothing was kept.
        registry.getFormatDefs(all, ZYR_NO_RESULT);
        formats = listing(all);
        return rc;
    }
};

TEST_F(ExportRegistry, LinesAndRecords) {
    struct Case {
        const char* what;
        std::string text;
        short rc;
        std::vector<std::string> formats;
    };
    const std::string f = "1|f|x|%in %out";
    // The first line is always skipped, so cvRecord at the top loses its RESULT_TYPE and with it
    // the record. White space inside a value shrinks to one blank. "KEY=" without a value leaves
    // the earlier one in place, but in "KEY =" the blank ends the key and "=" becomes the value.
    // Types are matched by name, so RESULT_TYPE=2 is dropped although 2 is the number of a listed
    // type.
    const Case cases[] = {
        {"header only", "header\n", 0, {}},
        {"a record on the first line is lost", cvRecord, 0, {}},
        {"the last record with a newline", "h\n" + cvRecord, 0, {f}},
        {"the last record without a newline",
         "h\n" + cvRecord.substr(0, cvRecord.size() - 1),
         0,
         {f}},
        {"key blank value",
         "h\nRESULT_TYPE ZYR_ASS_RESULT\nFORMAT_TYPE f\nRESULT_TRANSFORMER_NAME x\n"
         "RESULT_TRANSFORMER_PARAMETERS %in %out\n",
         0,
         {f}},
        {"blanks around = and inside the value",
         "h\n  RESULT_TYPE = ZYR_ASS_RESULT\r\nFORMAT_TYPE=\tf \nRESULT_TRANSFORMER_NAME =x\n"
         "RESULT_TRANSFORMER_PARAMETERS= %in   \t%out  \n",
         0,
         {f}},
        {"a value holding =",
         "h\n" + cvRecord + "RESULT_TRANSFORMER_PARAMETERS=a=b c\n",
         0,
         {"1|f|x|a=b c"}},
        {"KEY= alone is ignored", "h\n" + cvRecord + "RESULT_TRANSFORMER_PARAMETERS=\n", 0, {f}},
        {"KEY = gives =", "h\n" + cvRecord + "RESULT_TRANSFORMER_PARAMETERS =\n", 0, {"1|f|x|="}},
        {"a comment does not end a record",
         "h\nRESULT_TYPE=ZYR_ASS_RESULT\n# note\nFORMAT_TYPE=f\nRESULT_TRANSFORMER_NAME=x\n"
         "RESULT_TRANSFORMER_PARAMETERS=%in %out\n",
         0,
         {f}},
        {"no parameters, or an unlisted type, drops the record alone",
         "h\nRESULT_TYPE=ZYR_SPS_RESULT\nFORMAT_TYPE=a\nRESULT_TRANSFORMER_NAME=x\n\n" + cvRecord +
             "\nRESULT_TYPE=2\nFORMAT_TYPE=b\nRESULT_TRANSFORMER_NAME=x\n"
             "RESULT_TRANSFORMER_PARAMETERS=p\n\nRESULT_TYPE=ZYR_SIM_RESULT\nFORMAT_TYPE=c\n"
             "RESULT_TRANSFORMER_NAME=x\nRESULT_TRANSFORMER_PARAMETERS=p\n",
         0,
         {f, "3|c|x|p"}},
        {"a key outside the table gives 1 and drops its record",
         "h\nresult_type=ZYR_ASS_RESULT\nFORMAT_TYPE=f\nRESULT_TRANSFORMER_NAME=x\n"
         "RESULT_TRANSFORMER_PARAMETERS=p\n",
         1,
         {}},
        {"of two records with one key the first stays",
         "h\n" + cvRecord + "\n" + cvRecord + "RESULT_TRANSFORMER_NAME=y\n",
         0,
         {f}},
        {"a key given twice takes the later value",
         "h\n" + cvRecord + "RESULT_TRANSFORMER_NAME=y\n",
         0,
         {"1|f|y|%in %out"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> formats;
        EXPECT_EQ(readFile(c.text, formats), c.rc) << c.what;
        EXPECT_EQ(formats, c.formats) << c.what;
        // Holds for the case with rc 1 as well: an unknown key is told by the code alone, not by
        // an exception.
        EXPECT_EQ(ZYRBase::pcvException, nullptr) << c.what;
    }
}

TEST_F(ExportRegistry, LookUpByType) {
    write(bin_ + "/zyrcsstr.dat",
          "h\n" + cvRecord +
              "\nRESULT_TYPE=ZYR_SIM_RESULT\nFORMAT_TYPE=g\n"
              "RESULT_TRANSFORMER_NAME=x\nRESULT_TRANSFORMER_PARAMETERS=p\n");
    short rc = 99;
    ZYRExportFormatDefinitions registry(rc, "", ZYRBase::pcvException);
    ASSERT_EQ(rc, 0);
    ZYRExportFormatSet formats;
    EXPECT_EQ(registry.getFormatDefs(formats, ZYR_SIM_RESULT), 0);
    EXPECT_EQ(listing(formats), std::vector<std::string>{"3|g|x|p"});
    EXPECT_EQ(registry.getFormatDefs(formats, ZYR_NO_RESULT), 0);
    // One format of type 1 and one of type 3: asking with ZYR_NO_RESULT does not filter.
    EXPECT_EQ(formats.size(), 2u);
    // A type without formats empties what the caller's set held.
    EXPECT_EQ(registry.getFormatDefs(formats, ZYR_SPS_RESULT), -2);
    EXPECT_TRUE(formats.empty());

    write(bin_ + "/zyrcsstr.dat", "header only\n");
    // A file with only its header is read successfully, so rc is 0; it is the look-up that reports
    // -2 for the lack of formats.
    ZYRExportFormatDefinitions empty(rc, "", ZYRBase::pcvException);
    EXPECT_EQ(rc, 0);
    // Put in beforehand to show that a look-up in an empty registry clears the caller's set as
    // well.
    formats.emplace(ZYRExportFormatKey(ZYR_ASS_RESULT, "x"), ZYRExportFormat());
    EXPECT_EQ(empty.getFormatDefs(formats, ZYR_NO_RESULT), -2);
    EXPECT_TRUE(formats.empty());
}

TEST_F(ExportRegistry, KeysAndFormats) {
    // The setters never make a key valid again.
    ZYRExportFormatKey key;
    key.setResultType(ZYR_ASS_RESULT);
    key.setResultFormat("f");
    EXPECT_FALSE(key.isValid());
    // The check returns 0 for the values now in the key but does not store it, so isValid() stays
    // false on the next line.
    EXPECT_EQ(key.checkAttributes(), 0);
    EXPECT_FALSE(key.isValid());
    ZYRExportFormatKey valid(ZYR_ASS_RESULT, "f");
    EXPECT_TRUE(valid.isValid());
    valid.setResultFormat("");
    EXPECT_FALSE(valid.isValid());

    // Order: type, then the name's bytes as unsigned.
    EXPECT_TRUE(ZYRExportFormatKey(ZYR_ASS_RESULT, "z") < ZYRExportFormatKey(ZYR_SPS_RESULT, "a"));
    EXPECT_TRUE(ZYRExportFormatKey(ZYR_ASS_RESULT, "a") < ZYRExportFormatKey(ZYR_ASS_RESULT, "ab"));
    // The first byte of the second name is 0xc3, 195 as unsigned, and sorts after 'z' at 122.
    // Compared as signed it would be negative and come first.
    EXPECT_TRUE(ZYRExportFormatKey(ZYR_ASS_RESULT, "z") <
                ZYRExportFormatKey(ZYR_ASS_RESULT, "\xc3\xa9"));
    // The key on the right is still marked invalid, so equality looks at type and name but not at
    // the state.
    EXPECT_TRUE(ZYRExportFormatKey(ZYR_ASS_RESULT, "f") == key);

    short rc = 0;
    ZYRExportFormat noParameters(rc, ZYR_ASS_RESULT, "f", "x", "");
    EXPECT_EQ(rc, -2);
    EXPECT_FALSE(noParameters.isValid());
    // Unlike the setters of a key, update() can turn an invalid format valid, because it replaces
    // all the values and checks them again.
    EXPECT_EQ(noParameters.update(ZYR_ASS_RESULT, "f", "x", "p"), 0);
    EXPECT_TRUE(noParameters.isValid());
    ZYRExportFormat copy(noParameters);
    EXPECT_TRUE(copy == noParameters);
    // Transformer names are compared first: "a" sorts before "x" although the type on the left, 2,
    // is the higher one.
    EXPECT_TRUE(ZYRExportFormat(rc, ZYR_SPS_RESULT, "f", "a", "p") < copy);
}

// Walks through the life of the single registry: a failed first call, a successful second one, and
// a third that must return the same object.
TEST_F(ExportRegistry, OneRegistryAProcessOnceItWasRead) {
    fs::remove(bin_ + "/zyrcsstr.dat");
    EXPECT_EQ(ZYRExportFormatDefinitions::instance("", ZYRBase::pcvException), nullptr);
    EXPECT_EQ(number(), 1007);
    // The holder has to be empty again before the next call, or the null check after it would see
    // the old failure.
    ZYRException::clear(ZYRBase::pcvException);

    // A failed reading leaves nothing: the next call reads again.
    write(bin_ + "/zyrcsstr.dat", "h\n" + cvRecord);
    ZYRExportFormatDefinitions* first =
        ZYRExportFormatDefinitions::instance("", ZYRBase::pcvException);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ZYRBase::pcvException, nullptr);

    // Kept for the process, also for another host and a changed file.
    write(bin_ + "/zyrcsstr.dat", "h\n");
    // The file now holds no record and the host differs, yet the same pointer comes back.
    EXPECT_EQ(ZYRExportFormatDefinitions::instance("elsewhere", ZYRBase::pcvException), first);
    ZYRExportFormatSet formats;
    // The format is still found, which shows that the answers come from memory and not from the
    // changed file.
    EXPECT_EQ(first->getFormatDefs(formats, ZYR_ASS_RESULT), 0);
}

} // namespace
