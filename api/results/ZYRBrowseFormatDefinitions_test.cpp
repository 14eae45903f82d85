// The browse-format file: where it is read from, its records, the three
// look-ups, the single registry, and a browse entry's launch string and
// printed form.
#include "api/results/ZYRBrowseFormatDefinitions.h"

#include "api/results/ZYRResultExportTestSupport.h"

#include <cstdio>
#include <sstream>

using namespace zyrexporttest;

namespace {

// Checks the browse registry through small registration files, and its keys and entries directly.
// The registry tests write or remove such a file, build a registry over it and compare what the
// look-ups hand out. The records come mostly from entry(), and menus() flattens a set into
// "format|menu" strings for the comparison. LANG and ZYR_BIN_DIR belong to the whole process, so a
// test sets them before it builds the object that depends on them.
std::string entry(const std::string& format, const std::string& menu, const std::string& extra = "",
                  const std::string& type = "ZYR_ASS_RESULT") {
    return "RESULT_TYPE=" + type + "\nFORMAT_TYPE=" + format + "\nMENU_TEXT=" + menu + "\n" +
           "RESULT_BROWSER_NAME=b\n" + (extra.empty() ? "" : extra + "\n") + "\n";
}

// Keeps the set's own order, and the tests compare whole vectors, so a change in the sort order
// fails them as much as a missing entry.
std::vector<std::string> menus(const ZYRBrowseFormatSet& formats) {
    std::vector<std::string> out;
    for (const auto& [key, format] : formats)
        out.push_back(key.resultFormat() + "|" + key.menuText());
    return out;
}

class BrowseRegistry : public ResultExportTest {
protected:
    // The menu entries of type 1 that a registry of this process shows.
    std::vector<std::string> browseMenus(ZYRBrowseFormatDefinitions& registry,
                                         ZYR_ResultType type = ZYR_ASS_RESULT) {
        // The return code of the look-up is dropped on purpose: a registry without entries simply
        // gives an empty vector, which the tests check instead.
        ZYRBrowseFormatSet formats;
        registry.getBrowseDefs(formats, type);
        return menus(formats);
    }
};

// Both spellings ja_JP and Ja_JP must reach the directory Ja_JP. Every other case, an unset LANG
// included, ends at the file of the installation directory.
TEST_F(BrowseRegistry, TheLanguageChoosesTheFile) {
    write(bin_ + "/zyrcsctr.dat", "h\n" + entry("f", "installed"));
    fs::create_directories(root_ + "/nls/Ja_JP");
    write(root_ + "/nls/Ja_JP/zyrcsctr.dat", "h\n" + entry("f", "japanese"));
    // This directory stays without a file, so the fr_FR cases show that the file itself decides,
    // not the presence of its directory.
    fs::create_directories(root_ + "/nls/fr_FR");
    struct Case {
        const char* lang;
        const char* menu;
    };
    for (const Case& c :
         {Case{"ja_JP", "japanese"}, Case{"Ja_JP", "japanese"}, Case{"fr_FR.UTF-8", "installed"},
          Case{"fr_FR", "installed"}, Case{"de_DE", "installed"}, Case{nullptr, "installed"}}) {
        if (c.lang != nullptr)
            ::setenv("LANG", c.lang, 1);
        else
            ::unsetenv("LANG");
        // A new registry for each case, because the language is looked at while the object is
        // built; the single instance would keep the first answer.
        ZYRBrowseFormatDefinitions registry(0, ZYRBase::pcvException);
        EXPECT_EQ(browseMenus(registry), std::vector<std::string>{std::string("f|") + c.menu})
            << (c.lang ? c.lang : "unset");
        // Falling back to the installed file is no failure, so nothing may be left in the holder.
        EXPECT_EQ(ZYRBase::pcvException, nullptr) << (c.lang ? c.lang : "unset");
    }
}

// Unlike the export registry, whose instance() returns null after a failed reading and tries again
// later, this one keeps an empty object.
TEST_F(BrowseRegistry, WithoutAFileTheRegistryStaysEmptyForTheProcess) {
    fs::remove(bin_ + "/zyrcsctr.dat");
    ZYRBrowseFormatDefinitions* registry =
        ZYRBrowseFormatDefinitions::instance(ZYRBase::pcvException);
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(number(), 1007);
    // Emptied here so that the null check after the second instance() call proves that this call
    // reported nothing itself.
    ZYRException::clear(ZYRBase::pcvException);
    EXPECT_TRUE(browseMenus(*registry).empty());
    ZYRBrowseFormatSet formats;
    EXPECT_EQ(registry->getFormatDefs(formats, ZYR_ASS_RESULT), -2);
    // Only the first caller hears of the failure; a file that appears later
    // is not read.
    write(bin_ + "/zyrcsctr.dat", "h\n" + entry("f", "late"));
    EXPECT_EQ(ZYRBrowseFormatDefinitions::instance(ZYRBase::pcvException), registry);
    EXPECT_EQ(ZYRBase::pcvException, nullptr);
    EXPECT_TRUE(browseMenus(*registry).empty());

    ::unsetenv("ZYR_BIN_DIR");
    // Built directly, past the single instance, so the environment is looked at again. A missing
    // directory gives 1005, where a missing file gave 1007.
    ZYRBrowseFormatDefinitions noDirectory(0, ZYRBase::pcvException);
    EXPECT_EQ(number(), 1005);
    EXPECT_EQ(ZYRBase::pcvException->getSeverity(), -2);
    EXPECT_TRUE(browseMenus(noDirectory).empty());
}

// Here yes, Y and even "no more" put "* " before the menu text, while No alone does not. The mark
// also needs MENU_TEXT to come before DEFAULT: entry() writes them in that order, but record g has
// them reversed and shows plain "late". The last record ends with the file instead of a blank line
// and still counts.
TEST_F(BrowseRegistry, RecordsAndLookUps) {
    write(bin_ + "/zyrcsctr.dat",
          "h\n" + entry("a", "yes", "DEFAULT=yes") + entry("b", "y", "DEFAULT Y") +
              entry("c", "more", "DEFAULT=no more") + entry("d", "No", "DEFAULT=No") +
              entry("e", "early", "", "ZYR_SIM_RESULT") +
              "RESULT_TYPE=ZYR_SIM_RESULT\nFORMAT_TYPE=g\nDEFAULT=yes\nMENU_TEXT=late\n"
              "RESULT_BROWSER_NAME=b\n\n" +
              // Two entries under one menu text: the first format wins.
              entry("y", "same", "", "ZYR_SPS_RESULT") + entry("x", "same", "", "ZYR_SPS_RESULT") +
              entry("big", "big", "MAXIMUM_RESULT_SIZE=big", "ZYR_CLF_TREE_RESULT") +
              entry("mio", "mio", "MAXIMUM_RESULT_SIZE=1e6 bytes", "ZYR_CLF_TREE_RESULT") +
              // No format: dropped; an export entry: not a browse entry.
              "RESULT_TYPE=ZYR_ASS_RESULT\nMENU_TEXT=no format\nRESULT_BROWSER_NAME=b\n\n"
              "RESULT_TYPE=ZYR_ASS_RESULT\nFORMAT_TYPE=text\nMENU_TEXT=Export as text\n\n"
              "RESULT_TYPE=ZYR_ASS_RESULT\nFORMAT_TYPE=other\nMENU_TEXT=Export other\n\n"
              "RESULT_TYPE=ZYR_ASS_RESULT\nFORMAT_TYPE=nomenu\nRESULT_BROWSER_NAME=b\n");
    ZYRBrowseFormatDefinitions registry(0, ZYRBase::pcvException);
    ASSERT_EQ(ZYRBase::pcvException, nullptr);
    // "nomenu|" is expected because a key needs only a type and a format name; an empty menu text
    // does not make it invalid.
    EXPECT_EQ(browseMenus(registry),
              (std::vector<std::string>{"a|* yes", "b|* y", "c|* more", "d|No", "nomenu|"}));
    EXPECT_EQ(browseMenus(registry, ZYR_SIM_RESULT),
              (std::vector<std::string>{"e|early", "g|late"}));
    // The first is meant in key order, not in file order: y stands before x in the file, yet x is
    // kept.
    EXPECT_EQ(browseMenus(registry, ZYR_SPS_RESULT), std::vector<std::string>{"x|same"});

    ZYRBrowseFormatSet formats;
    ASSERT_EQ(registry.getFormatDefs(formats, ZYR_CLF_TREE_RESULT), 0);
    std::vector<double> sizes;
    for (const auto& [key, format] : formats)
        sizes.push_back(format.maxResultSize());
    // In key order, "big" comes before "mio". A size that does not start with a number becomes 0,
    // and text after the number is ignored, so "1e6 bytes" gives 1000000.
    EXPECT_EQ(sizes, (std::vector<double>{0, 1000000}));

    // An export entry counts only with its format in the export registry.
    short rc = 0;
    ZYRExportFormatDefinitions exports(rc, "", ZYRBase::pcvException);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(registry.getExportDefs(formats, exports, ZYR_ASS_RESULT), 0);
    EXPECT_EQ(menus(formats), std::vector<std::string>{"text|Export as text"});
    EXPECT_EQ(registry.getFormatDefs(formats, ZYR_ASS_RESULT), 0);
    // Five browse entries (a, b, c, d, nomenu) and two export entries (text, other). This look-up
    // does not ask the export registry, so "other" counts here although getExportDefs leaves it
    // out.
    EXPECT_EQ(formats.size(), 7u);

    for (ZYR_ResultType type : {ZYR_NO_RESULT, ZYR_SIM_RESULT}) {
        // A leftover entry goes in first, so the check below shows that a look-up without a result
        // also empties the caller's set. Type ZYR_SIM_RESULT has records, but each names a browser
        // and so is no export entry.
        formats.emplace(ZYRBrowseFormatKey(ZYR_ASS_RESULT, "z", ""), ZYRBrowseFormat());
        EXPECT_EQ(registry.getExportDefs(formats, exports, type), -2);
        EXPECT_TRUE(formats.empty());
    }
    EXPECT_EQ(registry.getBrowseDefs(formats, ZYR_NO_RESULT), -2);
    EXPECT_EQ(registry.getFormatDefs(formats, ZYR_NO_RESULT), -2);
}

// Each setter validates the whole key again, so validity can come and go: "f  " is cut to "f" and
// accepted, while three blanks are cut to nothing and refused.
TEST_F(BrowseRegistry, KeysTurnValidAgain) {
    ZYRBrowseFormatKey key;
    EXPECT_FALSE(key.isValid());
    key.setResultType(ZYR_ASS_RESULT);
    key.setResultFormat("f  ");
    EXPECT_TRUE(key.isValid());
    EXPECT_EQ(key.resultFormat(), "f");
    key.setResultFormat("   ");
    EXPECT_FALSE(key.isValid());
    // Blank browser and parameter texts do not make an entry invalid; the type and the format name
    // decide.
    ZYRBrowseFormat format(0, ZYR_ASS_RESULT, "f", "m", "", "", 0);
    EXPECT_TRUE(format.isValid());
    EXPECT_EQ(format.update(ZYR_NO_RESULT, "f", "m", "b", "", 0), -2);
    EXPECT_FALSE(format.isValid());
}

TEST_F(BrowseRegistry, LaunchStringsAndPrintedForm) {
    const std::string longName(10000, 'n');
    struct Case {
        const char* binDir;
        std::string browser, parameters, file, name, launch;
    };
    // A browser without a leading slash gets the directory in front, unless that is unset or
    // empty. The result name loses its outer blanks, has its quotes doubled and is put in quotes.
    // Its text is cut at 9999 characters: 10000 letters leave 9999, and after 9998 letters a
    // doubled quote would reach 10000, so the pair is dropped whole along with what follows.
    const Case cases[] = {
        {"/inst", "/opt/b", "%file", "/t/f", "R", "/opt/b  /t/f"},
        {"/inst", "b", "%file", "/t/f", "R", "/inst/b  /t/f"},
        {nullptr, "b", "%file", "/t/f", "R", "b  /t/f"},
        {"", "b", "%file", "/t/f", "R", "b  /t/f"},
        {"/inst", "b", "-a %file -b %file", "/t/f", "R", "/inst/b  -a /t/f -b /t/f"},
        {"/inst", "b", "%file %resName", "/t/f", "  say \"hi\" ",
         "/inst/b  /t/f \"say \"\"hi\"\"\""},
        {"/inst", "b", "plain", "/t/f", "R", "/inst/b  plain"},
        {"/inst", "b", "%resName", "f", longName, "/inst/b  \"" + longName.substr(0, 9999) + "\""},
        {"/inst", "b", "%resName", "f", std::string(9998, 'n') + "\"x",
         "/inst/b  \"" + std::string(9998, 'n') + "\""},
    };
    for (const Case& c : cases) {
        if (c.binDir != nullptr)
            ::setenv("ZYR_BIN_DIR", c.binDir, 1);
        else
            ::unsetenv("ZYR_BIN_DIR");
        ZYRBrowseFormat format(0, ZYR_ASS_RESULT, "f", "m", c.browser, c.parameters, 0);
        // Starts with a text so that the comparison fails if the call appends instead of
        // replacing.
        std::string launch = "old";
        EXPECT_EQ(format.getLaunchString(launch, c.file, c.name), 0);
        EXPECT_EQ(launch, c.launch) << c.browser << " " << c.parameters;
    }

    for (double size : {512.0, 0.5, 1e15, 1e-5, 0.0001, 123456789012345678.0, 0.0}) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.*g", 15, size);
        std::ostringstream out;
        out << ZYRBrowseFormat(0, ZYR_SPS_RESULT, "f", "m", "b", "%file", size);
        EXPECT_EQ(out.str(), "ZYRBrowseFormat:\n  ResultType   = 2\n  ResultFormat = f\n"
                             "  MenuText     = m\n  BrowserName  = b\n  BrowserParms = %file\n"
                             "  MaxResultSize= " +
                                 std::string(expected) + "\n  State        = 0\n");
    }
    // Fixed texts, independent of the snprintf comparison above. With 15 significant digits,
    // 123456789012345678 rounds to 1.23456789012346e+17. The exponent form starts at 1e15 and
    // below 0.0001, so 0.0001 itself stays plain.
    EXPECT_EQ(zyrSizeText(512), "512");
    EXPECT_EQ(zyrSizeText(0.5), "0.5");
    EXPECT_EQ(zyrSizeText(1e15), "1e+15");
    EXPECT_EQ(zyrSizeText(1e-5), "1e-05");
    EXPECT_EQ(zyrSizeText(0.0001), "0.0001");
    EXPECT_EQ(zyrSizeText(123456789012345678.0), "1.23456789012346e+17");
}

} // namespace
