// The C model writer: the file head, the frame with and without set
// functions, model types, and the texts from the model.
#include "kernel/codegen/ZYRDGenCModel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "kernel/codegen/ZYRDGenCProgram.h"
#include "kernel/codegen/ZYRDGenVariable.h"

namespace {

class FixedClockModel : public ZYRDGenCModel {
public:
    using ZYRDGenCModel::ZYRDGenCModel;

protected:
    std::time_t currentTime() const override { return 0; }
};

struct ModelRun {
    std::ostringstream out;
    ZYRDGenCProgram program{out};
    FixedClockModel model{program};
    ModelRun() {
        out.precision(16);
        setenv("TZ", "UTC", 1);
        tzset();
    }
    // The whole frame without model code: beginCode, the apply function
    // with an empty body, endCode.
    std::string frame(int type, int withSetFunctions) {
        model.setModelType(static_cast<ZYRDGenModelType>(type));
        model.beginCode(withSetFunctions);
        model.writeApplyFuncBegin();
        program << "return 0;\n";
        program.writeFuncEnd();
        model.endCode();
        return out.str();
    }
};

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

} // namespace

TEST(codegen_model, HeadFrameAndNameLine) {
    ModelRun run;
    run.model.start(nullptr);
    run.model.start("second call writes nothing");
    const std::string text = run.out.str();
    const std::string rule = "/*" + std::string(63, '-') + "*/\n";
    EXPECT_EQ(text.rfind(rule, 0), 0u);
    EXPECT_EQ(count(text, rule), 2u);
    EXPECT_NE(
        text.find("/*  You can use this file as header file." + std::string(24, ' ') + "*/\n"),
        std::string::npos);
    EXPECT_NE(text.find("\n/*\n** Name of model =    unknown\n"
                        "** Generated at :     Thu Jan  1 00:00:00 1970\n*/\n\n"
                        "#ifndef ZYR_GLOBAL_DEFS\n"),
              std::string::npos);
    EXPECT_EQ(count(text, "Name of model"), 1u);
    // Every line of the frame is 67 characters wide.
    std::istringstream lines(text);
    std::string line;
    for (int i = 0; i < 12 && std::getline(lines, line); ++i) {
        EXPECT_EQ(line.size(), 67u) << line;
    }
    EXPECT_EQ(text.substr(text.size() - 10), "\n#endif\n\n\n");
}

TEST(codegen_model, ModelWithoutInputFields) {
    ModelRun run;
    run.model.setName("empty");
    const std::string text = run.frame(3, 1);
    EXPECT_NE(text.find("struct ZYRModelInput {\n} zyrModelGlobalInput;\n"
                        "#define ZYRMODEL_NB_INPUT_FIELDS  0\n\n"),
              std::string::npos);
    EXPECT_NE(text.find("] = {\n};\n\n"), std::string::npos);
    EXPECT_NE(text.find("(struct ZYRModelInput* pf)\n{\n}\n\n"), std::string::npos);
    EXPECT_NE(text.find("   /* Please replace missing values with actual values */\n   \n"
                        "   rc = zyrModelClassify(&inputValues,&pred);\n"),
              std::string::npos);
    EXPECT_EQ(text.find("inputValues."), std::string::npos);
}

TEST(codegen_model, PredictionFrameWithoutSetFunctions) {
    ModelRun run;
    run.model.setName("Yield");
    run.model.addInputField(ZYRDGenVariable(ZYRDGenTypeIdent(ZYR_TYP_REAL), ZYRDGenIdent("age")));
    const std::string text = run.frame(4, 0);
    EXPECT_NE(text.find("struct ZYRModelPredictedValue{\n      ZYRREAL   predictedValue;\n"
                        "      ZYRREAL   lowerQuantileLabel;\n"
                        "      ZYRREAL   upperQuantileLabel;\n};\n\nextern\n"
                        "int zyrModelPredictValue(\n \tstruct ZYRModelInput* pf,\n"
                        " \tstruct ZYRModelPredictedValue* res);\n"
                        "\n\n/*---------------  begin code ----------------- */\n\n"
                        "#ifdef ZYR_INCLUDE_CODE\n\n"
                        "int zyrModelPredictValue(\n"),
              std::string::npos);
    EXPECT_EQ(text.find("SetRealValue"), std::string::npos);
    EXPECT_EQ(text.find("ResetValues"), std::string::npos);
    EXPECT_EQ(text.find("ZyrModelFields"), std::string::npos);
    EXPECT_NE(text.find("   struct ZYRModelPredictedValue pred;\n"), std::string::npos);
    EXPECT_NE(text.find("   inputValues.age = ZYR_MISSING_REAL;\n"), std::string::npos);
    EXPECT_NE(text.find("   printf(\"predicted value is '%g'\\n\",(float)pred.predictedValue);\n"
                        "   return 0;\n}\n\n\n\n#endif  /* ZYR_INCLUDE_MAIN  */\n"
                        "#endif /* ZYR_INCLUDE_CODE */\n\n"),
              std::string::npos);
    EXPECT_STREQ(run.model.resultVar()->identifier().ident(), "res");
    EXPECT_STREQ(run.model.inputVar()->identifier().ident(), "pf");
    EXPECT_EQ(run.model.inputVar()->type().addrKind(), ZYR_BY_POINTER);
}

TEST(codegen_model, TypesOneAndFiveActAsThreeAndFour) {
    const int pairs[][2] = {{1, 3}, {5, 4}};
    for (const auto& pair : pairs) {
        ModelRun alias;
        ModelRun real;
        alias.model.addInputField(ZYRDGenTypeIdent(ZYR_TYP_STRING), ZYRDGenIdent("colour"));
        real.model.addInputField(ZYRDGenTypeIdent(ZYR_TYP_STRING), ZYRDGenIdent("colour"));
        EXPECT_EQ(alias.frame(pair[0], 1), real.frame(pair[1], 1)) << "type " << pair[0];
    }

    // Any other type selects neither form.
    ModelRun other;
    const std::string text = other.frame(7, 0);
    EXPECT_EQ(other.model.resultVar(), nullptr);
    EXPECT_EQ(text.find("ZYRModelPredicted"), std::string::npos);
    EXPECT_EQ(text.find("int main()"), std::string::npos);
}

TEST(codegen_model, ModelIdNeverChangesTheNames) {
    ModelRun run;
    run.model.setModelId("churn");
    run.model.addInputField(ZYRDGenTypeIdent(ZYR_TYP_REAL), ZYRDGenIdent("age"));
    const std::string text = run.frame(3, 1);
    EXPECT_EQ(text.find("churn"), std::string::npos);
    EXPECT_EQ(count(text, "zyrModelClassify("), 3u);
    EXPECT_EQ(count(text, "zyrModelSetRealValue("), 2u);

    ZYRDGenModel::ModelId id;
    EXPECT_STREQ(id.forNames(), "zyrModel");
    EXPECT_STREQ(id.forTypes(), "ZYRModel");
    EXPECT_STREQ(id.forMacros(), "ZYRMODEL");
    id.set("abc");
    EXPECT_STREQ(id.forNames(), "abc");
    EXPECT_STREQ(id.forTypes(), "ZYRModel"); // derived prefixes are kept
    ZYRDGenModel::ModelId fresh;
    fresh.set("churnModel");
    EXPECT_STREQ(fresh.forTypes(), "CHUrnModel");
    EXPECT_STREQ(fresh.forMacros(), "CHURNMODEL");

    EXPECT_STREQ(ZYRDGenModel::_Ident(nullptr, "Input").ident(), "zyrModelInput");
    EXPECT_STREQ(ZYRDGenModel::_TypeIdent(run.model, "Input").name(), "ZYRModelInput");
    EXPECT_STREQ(ZYRDGenModel::_Ident(run.model, "Set Value").ident(), "zyrModelSet_Value");
}

TEST(codegen_model, SetInputFieldsWritesTheHeadOnce) {
    ModelRun run;
    run.model.setName("early");
    ZYRDGenArgList fields;
    fields.add(ZYRDGenTypeIdent(ZYR_TYP_REAL), ZYRDGenIdent("a"));
    run.model.setInputFields(fields);
    EXPECT_NE(run.out.str().find("Name of model =    early"), std::string::npos);
    fields.add(ZYRDGenTypeIdent(ZYR_TYP_STRING), ZYRDGenIdent("b"));
    run.model.setInputFields(fields);
    const std::string text = run.frame(3, 0);
    EXPECT_EQ(count(text, "Name of model"), 1u);
    EXPECT_NE(text.find("#define ZYRMODEL_NB_INPUT_FIELDS  2\n"), std::string::npos);
}

TEST(codegen_model, ModelTextsCannotChangeTheProgram) {
    ModelRun run;
    run.model.setName("x */ y\n#include <evil>");
    run.model.addInputField(ZYRDGenTypeIdent(ZYR_TYP_STRING), ZYRDGenIdent("a */ b {"));
    run.model.addInputField(ZYRDGenTypeIdent(ZYR_TYP_REAL), ZYRDGenIdent("q?\?/\"\\"));
    const std::string text = run.frame(3, 1);
    EXPECT_NE(text.find("** Name of model =    x * / y #include <evil>\n"), std::string::npos);
    EXPECT_NE(text.find("   ZYRCHAR*  a_x2Ax2F_b_x7B;\t   /* a * / b { */\n"), std::string::npos);
    EXPECT_NE(text.find("   ZYRREAL  qx3Fx3Fx2Fx22x5C;\t   /* q? ?/\"\\ */\n"), std::string::npos);
    EXPECT_NE(text.find("   { \"a */ b {\", 2,\n"), std::string::npos);
    EXPECT_NE(text.find("   { \"q\\?\\?/\\\"\\\\\", 1,\n"), std::string::npos);
    // The brace in the name moved no indentation.
    EXPECT_NE(text.find("\n} zyrModelGlobalInput;\n"), std::string::npos);
    EXPECT_NE(text.find("\n   int i;\n"), std::string::npos);
}
