// The C++ model writer's texts, through a test-only subclass that fills in
// the two operations it leaves open.
#include "kernel/codegen/ZYRDGenCppModel.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "kernel/codegen/ZYRDGenCppProgram.h"
#include "kernel/codegen/ZYRDGenVariable.h"

namespace {

// Drives the C++ frame writer through its stages and compares the emitted text, blanks and tabs
// included. The writer is abstract, so a small subclass completes it, with an apply head that
// forwards to the classify head. The first test goes in working order, from model type and fields
// through beginCode() to endCode(), and empties the stream between stages so that each expected
// string covers one of them. The second takes the prediction path.
class TestCppModel : public ZYRDGenCppModel {
public:
    using ZYRDGenCppModel::ZYRDGenCppModel;
    void writeExampleMain() override {}
    void writeApplyFuncBegin() override { writeClassifyFuncBegin(); }
};

} // namespace

TEST(codegen_model, CppClassifierFrame) {
    std::ostringstream out;
    ZYRDGenCppProgram program(out);
    TestCppModel model(program);
    model.setModelType(ZYR_GEN_CLASSIFICATION);
    // Indentation follows brace depth: the writer sends "public:" without leading blanks, and the
    // three spaces in front of it come from the open class brace.
    EXPECT_EQ(out.str(), "class ZYRClassifier {\n   public:\n      const ZYRCHAR*  classID;\n"
                         "      ZYRREAL   confidence;\n      virtual int classify();\n};\n\n");

    model.addInputField(ZYRDGenTypeIdent(ZYR_TYP_REAL), ZYRDGenIdent("age"));
    // The blank makes text and identifier differ: the member becomes home_town, while its comment
    // keeps "home town".
    model.addInputField(ZYRDGenTypeIdent(ZYR_TYP_STRING), ZYRDGenIdent("home town"));
    model.start("m");
    // Drops any text from start(). beginCode() calls start() again, and the expected string shows
    // that this repeat adds nothing.
    out.str("");
    model.beginCode(1);
    // The first member has four blanks before its tab, three of indentation and one sent after
    // "public:"; the second has only the three.
    EXPECT_EQ(out.str(), "\n#define ZYRMODEL_NB_INPUT_FIELDS  2\n"
                         "\n#ifndef ZYR_MODEL_NB_INPUT_FIELDS\n"
                         "#define ZYR_MODEL_NB_INPUT_FIELDS  ZYRMODEL_NB_INPUT_FIELDS\n#endif\n"
                         "\nclass ZYRModelInput : public ZYRClassifier {\n"
                         "   public:\n    \tZYRREAL  age;\t   /* age */\n"
                         "   \tconst ZYRCHAR*  home_town;\t   /* home town */\n"
                         "   \n   \tvoid ResetValues();\n"
                         "   \n   \tint classify();\n"
                         "\n};\n\n"
                         "\n\n/*--------  begin code ---------- */\n\n#ifdef ZYR_INCLUDE_CODE\n\n"
                         "\nvoid ZYRModelInput::ResetValues()\n{\n"
                         "   \tage = ZYR_MISSING_REAL;\n   \thome_town = ZYR_MISSING_STRING;\n"
                         "};\n\n");
    // Placeholders: no type to render, by reference, no name.
    ASSERT_NE(model.inputVar(), nullptr);
    EXPECT_EQ(model.inputVar()->type().typeCode(), ZYR_TYP_PLACEHOLDER);
    EXPECT_EQ(model.resultVar()->type().addrKind(), ZYR_BY_REFERENCE);
    EXPECT_EQ(model.resultVar()->identifier().ident(), nullptr);

    out.str("");
    model.writeApplyFuncBegin();
    // The head leaves the body open, so the test supplies a statement and the closing call itself.
    program << "return 0;\n";
    program.writeFuncEnd();
    model.writePredictValFuncBegin();
    program.writeFuncEnd();
    model.endCode();
    EXPECT_EQ(out.str(), "\nint ZYRModel::classify()\n{\n   return 0;\n}\n\n\n"
                         "\nint ZYRModel::predictval()\n{\n}\n\n\n"
                         " /** !? add example **/\n#endif /* ZYR_INCLUDE_CODE */\n\n");
}

TEST(codegen_model, CppPredictionHasNoBaseClass) {
    std::ostringstream out;
    ZYRDGenCppProgram program(out);
    TestCppModel model(program);
    model.setModelType(ZYR_GEN_PREDICTION);
    EXPECT_EQ(out.str(), "");
    model.start(nullptr);
    out.str("");
    model.beginCode(0);
    EXPECT_NE(out.str().find("class ZYRModelInput : public  {\n"), std::string::npos);
    // The declaration ends in "();", so this search text, with the line break right after the
    // parentheses, can match only the definition, which a zero flag leaves out.
    EXPECT_EQ(out.str().find("ResetValues()\n"), std::string::npos);
}
