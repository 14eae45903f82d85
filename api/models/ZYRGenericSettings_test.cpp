// Generic kernels, generic settings and generic objects: the declaration
// registries, the "generic-kernel" part as the kernel's reader takes it, the
// program choice and its refusals, and the mining-base texts.
#include "api/models/ZYRGenericSettings.h"

#include "api/models/ZYRGenericObject.h"
#include "tests/support/api/ZYRClusSettingsTestFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Strings = std::vector<std::string>;

// Hands the caller ownership, because a declaration counts only while its object lives: lookups
// and runs find "T"/"S" until the returned pointer is reset. A test must therefore keep the
// pointer in a named variable; a discarded return value would end the declaration at once.
std::unique_ptr<ZYRGenericSettingsDecl>
declare(const std::string& serial, const std::string& parallel, const std::string& type = "T") {
    return std::make_unique<ZYRGenericSettingsDecl>(
        0, type, "S", serial, parallel, "", "my result", ZYRFieldUsageDeclSet{},
        ZYRFieldParamDeclSet{}, ZYRGlobalParamDeclSet{}, ZYROutputFieldParamDeclSet{});
}

class Generic : public ZYRClusSettingsTest {
protected:
    // Builds the settings that the golden file and the reload test expect, so a changed value here
    // has to be changed there too. Field "A" has two parameters, weight and scale, which is why
    // the relation allows the same key twice.
    ZYRGenericSettings* make(const std::string& name = "Gen") {
        Strings inputs{"A", "Z", "B"}, targets{"C"};
        ZYRFieldUsageSet usages{{"inputs", ZYRFieldUsage("inputs", inputs)},
                                {"targets", ZYRFieldUsage("targets", targets)}};
        ZYRFieldParameterRel params;
        params.emplace("A", ZYRFieldParameter("A", "weight", "2"));
        params.emplace("A", ZYRFieldParameter("A", "scale", "log"));
        params.emplace("Z", ZYRFieldParameter("Z", "bias", "1"));
        ZYRGlobalParameterSet globals{{"iterations", ZYRGlobalParameter("iterations", "10")}};
        ZYROutputFieldParameterSet outputs{{"score", ZYROutputFieldParameter("score", "Score")}};
        ZYRGenericSettings* s = nullptr;
        const short rc = ZYRGenericSettings::createObject(
            name, "T", "S", base_, input_, {}, usages, params, globals, output_, {"A"}, outputs, s);
        // A fatal assertion cannot be used in a function that returns a value, so a failed
        // creation is only recorded here. Callers that go on to use the pointer check it for null
        // themselves.
        EXPECT_EQ(rc, 0) << number();
        return s;
    }
    short prepare(ZYRGenericSettings& s, std::string& call, long processes = 0) {
        std::string copy = "x";
        ZYROutputInfoSet info;
        // An exception left by an earlier call would otherwise still be what number() and insert()
        // report after this one.
        ZYRException::clear(ZYRBase::pcvException);
        return s.prepareRun(call, copy, info, processes, 0, {}, "", "", "", 0);
    }
};

TEST_F(Generic, FunctionPartAndProgramChoice) {
    auto decl = declare("mykern", "mykernp");
    ZYRGenericSettings* s = make();
    ASSERT_NE(s, nullptr);
    std::string call;
    ASSERT_EQ(prepare(*s, call), 0) << number();
    std::string par = parameterFileOf(call);
    // The whole call is compared, so the two blanks between program and file count as well.
    EXPECT_EQ(call, "mykern  " + par);
    EXPECT_EQ(mode(par), 0600);
    EXPECT_EQ(s->getResultPointer()->getResultType(), 28);
    EXPECT_EQ(s->getResultPointer()->getResultTypeString(), "my result");
    std::string result;
    ASSERT_EQ(s->getResultFile(result), 0);
    std::string golden = read(std::string(ZYR_SOURCE_DIR) + "/tests/models/generic-kernel.golden");
    // The result path differs from run to run, so the golden text has the marker @RESULT@ in its
    // place; 8 is the marker's length.
    golden.replace(golden.find("@RESULT@"), 8, result);
    EXPECT_EQ(from(read(par), "type T"), golden);
    std::string listing;
    EXPECT_EQ(readBack("generic-kernel", par, listing), 0) << listing;

    // The same settings now ask for 4 processes, which selects the parallel program; the default
    // of 0 above took the serial one.
    ASSERT_EQ(prepare(*s, call, 4), 0) << number();
    EXPECT_EQ(call, "mykernp  " + parameterFileOf(call));

    // A second declaration replaces the first; destroying the first leaves
    // the second registered, and the settings still run.
    auto serialOnly = declare("mykern", "");
    EXPECT_EQ(ZYRGenericSettingsDecl::get("T", "S"), serialOnly.get());
    decl.reset();
    EXPECT_EQ(ZYRGenericSettingsDecl::get("T", "S"), serialOnly.get());
    // Four processes are asked for again, but the declaration now in force names no parallel
    // program, so the run falls back to the serial "mykern" instead of being refused.
    ASSERT_EQ(prepare(*s, call, 4), 0) << number();
    EXPECT_EQ(call, "mykern  " + parameterFileOf(call));

    // A program that is no single word is refused before any file.
    auto blank = declare("my kern", "");
    // The call still holds the text of the last good run; emptying it lets the check below prove
    // that a refused run writes nothing into it.
    call.clear();
    EXPECT_EQ(prepare(*s, call), -2);
    EXPECT_EQ(number(), 1655);
    EXPECT_EQ(insert(1), "T");
    EXPECT_EQ(insert(2), "S");
    EXPECT_TRUE(call.empty());
    // An empty program is refused with the same number as one that has a blank in it.
    auto none = declare("", "");
    EXPECT_EQ(prepare(*s, call), -2);
    EXPECT_EQ(number(), 1655);

    // The last declaration gone: the type is gone, the run refused.
    blank.reset();
    // Each declaration of "T"/"S" still alive has to go before the registry is checked, the
    // replaced ones included.
    none.reset();
    serialOnly.reset();
    EXPECT_EQ(ZYRGenericSettingsDecl::getAllTypes().count("T"), 0u);
    EXPECT_TRUE(ZYRGenericSettingsDecl::getAllSubtypes("T").empty());
    // A missing declaration gives -1 with 1651, distinct from the -2 with 1655 of a declaration
    // whose program cannot be used.
    EXPECT_EQ(prepare(*s, call), -1);
    EXPECT_EQ(number(), 1651);
}

TEST_F(Generic, OutputFieldsAndUsagesOutsideTheInput) {
    auto decl = declare("mykern", "");
    ZYRGenericSettings* s = make();
    Strings missing{"Y"};
    ZYRFieldUsageSet usages{{"lost", ZYRFieldUsage("lost", missing)}};
    // The update accepts names that the input lacks; they are first judged when a run is prepared.
    ASSERT_EQ(s->update("Gen", "T", "S", input_, {}, usages, {}, {}, output_, {"Y"}, {}), 0);
    std::string call;
    EXPECT_EQ(prepare(*s, call), -2);
    EXPECT_EQ(number(), 1654);
    // With the output field gone, only the usage still names "Y". That is no error: the unknown
    // field is dropped, and the usage "lost" is written with a count of 0.
    ASSERT_EQ(s->update("Gen", "T", "S", input_, {}, usages, {}, {}, nullptr, {}, {}), 0);
    ASSERT_EQ(prepare(*s, call), 0) << number();
    const std::string text = read(parameterFileOf(call));
    EXPECT_NE(text.find("field-usages 1\nlost\n0\nfield-parameters 0\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("output-fields 0\n"), std::string::npos);
}

TEST_F(Generic, SettingsTextAndUndeclaredTypes) {
    auto decl = declare("mykern", "");
    ZYRGenericSettings* s = make();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(base_->save(), 0) << number();
    delete base_;
    // If the load below fails, the test ends there, and the fixture is left with a null pointer
    // instead of a dangling one. Settings made in the old base are not touched again.
    base_ = nullptr;
    ASSERT_EQ(ZYRMiningBase::load("B", base_), 0) << number();
    ZYRGenericSettings* back = nullptr;
    ASSERT_EQ(ZYRGetElement(base_, "Gen", back), 0);
    ASSERT_NE(back, nullptr);
    std::string name, type, subtype;
    ZYRMiningBase* mb = nullptr;
    ZYRData *in = nullptr, *out = nullptr;
    ZYRSettings::Selections selection;
    ZYRFieldUsageSet usages;
    ZYRFieldParameterRel params;
    ZYRGlobalParameterSet globals;
    Strings outputFields;
    ZYROutputFieldParameterSet outputs;
    ASSERT_EQ(back->get(name, type, subtype, mb, in, selection, usages, params, globals, out,
                        outputFields, outputs),
              0);
    // The order of the fields has to survive the round trip, not just the set of names.
    EXPECT_EQ(usages.at("inputs").ivFields, (Strings{"A", "Z", "B"}));
    // Two parameters of "A" and one of "Z"; a reader that kept one entry per field would give 2.
    EXPECT_EQ(params.size(), 3u);
    EXPECT_EQ(globals.at("iterations").ivValue, "10");
    EXPECT_EQ(out->getName(), "Out");

    // Without the declaration the text does not load.
    std::ostringstream text;
    // The text is taken while the declaration still stands. The object is then deleted, so that no
    // "Gen" is left in the base when the same text is read again.
    ASSERT_EQ(back->save(text), 0);
    delete back;
    decl.reset();
    std::istringstream again(text.str());
    EXPECT_EQ(ZYRGenericSettings::load(again, base_), -1);
    EXPECT_EQ(number(), 1651);
    ZYRGenericSettings* created = nullptr;
    EXPECT_EQ(ZYRGenericSettings::createObject("G2", "T", "S", base_, input_, {}, {}, {}, {},
                                               nullptr, {}, {}, created),
              -1);
    EXPECT_EQ(number(), 1651);
}

TEST_F(Generic, RefusalsAndDeletion) {
    auto decl = declare("mykern", "");
    // Settings made by the default constructor belong to no mining base and carry an error from
    // the start.
    ZYRGenericSettings blank;
    EXPECT_EQ(blank.checkRc(), -2);
    EXPECT_EQ(number(), 1650);
    ZYRGenericSettings* s = nullptr;
    // One refused creation: the arguments that vary and the message number expected for them.
    struct Case {
        const char* name;
        ZYRData* input;
        std::string value;
        long message;
    };
    // In turn: an empty name, no input data, and a parameter value with a line break, which would
    // spill into the next line of a text read line by line.
    const Case cases[] = {
        {"", input_, "v", 1001}, {"G", nullptr, "v", 1200}, {"G", input_, "two\nlines", 1017}};
    for (const Case& c : cases) {
        ZYRGlobalParameterSet globals{{"g", ZYRGlobalParameter("g", c.value)}};
        EXPECT_EQ(ZYRGenericSettings::createObject(c.name, "T", "S", base_, c.input, {}, {}, {},
                                                   globals, nullptr, {}, {}, s),
                  -1);
        EXPECT_EQ(number(), c.message);
        EXPECT_EQ(s, nullptr);
    }
    ZYRGenericSettings* g = make();
    {
        // The user is a made-up address with type 18, so nothing may follow that pointer. While
        // this relation lives the settings count as used and deletion is refused; the end of the
        // block releases them.
        ZYRUseRel bySequence(ZYRTypedPointer(reinterpret_cast<void*>(0x10), 18), g);
        EXPECT_EQ(g->deleteObject(), -2);
        EXPECT_EQ(number(), 1556);
    }
    EXPECT_EQ(ZYRTypedPointer(g).getType(), 7);
    EXPECT_EQ(ZYRTypedPointer(g).isDeletable(), 1);
    EXPECT_EQ(g->deleteObject(), 0);
    // After the deletion g is dangling, so the check goes through the base by name.
    ZYRGenericSettings* none = nullptr;
    ZYRGetElement(base_, "Gen", none);
    EXPECT_EQ(none, nullptr);
}

TEST_F(Generic, GenericObjects) {
    auto first = std::make_unique<ZYRGenericObjectDecl>("Notes");
    // Unlike the settings declarations, a second declaration of an object type does not replace
    // the first, and destroying it leaves the first registered.
    auto second = std::make_unique<ZYRGenericObjectDecl>("Notes");
    EXPECT_EQ(ZYRGenericObjectDecl::get("Notes"), first.get());
    second.reset();
    EXPECT_EQ(ZYRGenericObjectDecl::get("Notes"), first.get());

    ZYRGenericObject* three = nullptr;
    ASSERT_EQ(ZYRGenericObject::createObject("N3", "Notes", base_, "one\ntwo\nthree", three), 0);
    ZYRGenericObject* empty = nullptr;
    ASSERT_EQ(ZYRGenericObject::createObject("N0", "Notes", base_, "", empty), 0);
    std::ostringstream a, b;
    three->save(a);
    empty->save(b);
    // The number ahead of the contents counts line breaks, not lines: "one\ntwo\nthree" has 2.
    // Empty contents give 0 followed by one empty line.
    EXPECT_NE(a.str().find("\nNotes\n2\none\ntwo\nthree\n"), std::string::npos) << a.str();
    EXPECT_NE(b.str().find("\nNotes\n0\n\n"), std::string::npos) << b.str();
    ASSERT_EQ(base_->save(), 0) << number();
    delete base_;
    base_ = nullptr;
    ASSERT_EQ(ZYRMiningBase::load("B", base_), 0) << number();
    ZYRGenericObject* back = nullptr;
    ASSERT_EQ(ZYRGetElement(base_, "N3", back), 0);
    ASSERT_NE(back, nullptr);
    std::string name, type, contents;
    ZYRMiningBase* mb = nullptr;
    ASSERT_EQ(back->get(name, type, mb, contents), 0);
    // The line end written after "three" belongs to the saved text and must not come back as part
    // of the contents.
    EXPECT_EQ(contents, "one\ntwo\nthree");

    ZYRGenericObject* undeclared = nullptr;
    EXPECT_EQ(ZYRGenericObject::createObject("X", "Other", base_, "", undeclared), -1);
    EXPECT_EQ(number(), 1383);
    EXPECT_EQ(insert(1), "Other");
    EXPECT_EQ(back->update("N3", "Other", "x"), -1);
    EXPECT_EQ(number(), 1383);
    // The refused update must leave the object as it was, so the type is read again.
    ASSERT_EQ(back->get(name, type, mb, contents), 0);
    EXPECT_EQ(type, "Notes");

    // The registered declaration gone, the type is gone.
    first.reset();
    EXPECT_TRUE(ZYRGenericObjectDecl::getAllTypes().empty());
    // This text was saved before the base was replaced, so it is well formed and only its type is
    // unknown now.
    std::istringstream text(a.str());
    EXPECT_EQ(ZYRGenericObject::load(text, base_), -1);
    EXPECT_EQ(number(), 1383);
    // An object whose type is no longer declared can still be deleted.
    EXPECT_EQ(back->deleteObject(), 0);
    ZYRGenericObject* gone = nullptr;
    ZYRGetElement(base_, "N3", gone);
    EXPECT_EQ(gone, nullptr);
}

} // namespace
