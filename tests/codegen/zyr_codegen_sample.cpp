// Writes the sample sources of the code-generation checks: model-apply
// programs through the C model writer (with a fixed clock, so the head line
// is stable) and small programs through the C and C++ renderings.
//
// usage: zyr_codegen_sample classify|predict|names|collide|kit-c|kit-cpp FILE
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>

#include "kernel/codegen/ZYRDGenArgList.h"
#include "kernel/codegen/ZYRDGenArrayInitializer.h"
#include "kernel/codegen/ZYRDGenCModel.h"
#include "kernel/codegen/ZYRDGenCProgram.h"
#include "kernel/codegen/ZYRDGenCppProgram.h"
#include "kernel/codegen/ZYRDGenIntExpr.h"
#include "kernel/codegen/ZYRDGenMemberVariable.h"
#include "kernel/codegen/ZYRDGenOpExpr.h"
#include "kernel/codegen/ZYRDGenRealExpr.h"
#include "kernel/codegen/ZYRDGenStaticArray.h"
#include "kernel/codegen/ZYRDGenStringExpr.h"
#include "kernel/codegen/ZYRDGenVariable.h"

namespace {

// Replaces the model writer's clock and nothing else; the constructors are inherited, so it is
// built like its base.
class FixedClockCModel : public ZYRDGenCModel {
public:
    using ZYRDGenCModel::ZYRDGenCModel;

protected:
    std::time_t currentTime() const override { return 0; }
};

// A model input as the caller names it. The name is the original one and may hold spaces, quotes
// or C keywords; the writer makes the identifier from it.
struct Field {
    ZYR_TYP type;
    const char* name;
};

// The exporter's calling order, with a fixed apply-function body.
void writeModel(std::ostream& out, const char* name, ZYRDGenModelType type, const Field* fields,
                int nFields, int withSetFunctions) {
    // Set before anything is written, because a stream's default of 6 significant digits would
    // shorten real constants.
    out.precision(16);
    ZYRDGenCProgram program(out);
    FixedClockCModel model(program);
    model.setName(name);
    model.setModelId("ignored");
    // The fields go in before beginCode. Their order matters where names collide, as the first one
    // keeps the plain identifier: "a b" becomes a_b, and "a_b" after it a_b_2.
    for (int i = 0; i < nFields; ++i) {
        model.addInputField(ZYRDGenTypeIdent(fields[i].type), ZYRDGenIdent(fields[i].name));
    }
    model.setModelType(type);
    model.beginCode(withSetFunctions);
    model.writeApplyFuncBegin();
    const ZYRDGenVariable& res = *model.resultVar();
    // The two model types have different result structures, so the body must assign the members
    // that belong to the type. The classification driver expects exactly "A" and 0.5.
    if (type == ZYR_GEN_CLASSIFICATION) {
        program.writeAssignStmt(
            ZYRDGenMemberVariable(res, ZYRDGenTypeIdent(ZYR_TYP_STRING), "classID"),
            ZYRDGenStringExpr("A"));
        program.writeAssignStmt(
            ZYRDGenMemberVariable(res, ZYRDGenTypeIdent(ZYR_TYP_REAL), "confidence"),
            ZYRDGenRealExpr(0.5));
    } else {
        program.writeAssignStmt(
            ZYRDGenMemberVariable(res, ZYRDGenTypeIdent(ZYR_TYP_REAL), "predictedValue"),
            ZYRDGenRealExpr(2.5));
    }
    // The apply function's own status, which the classification driver checks; it must be written
    // before the function is closed.
    program << "return 0;\n";
    program.writeFuncEnd();
    model.endCode();
}

// A small complete program through a rendering: a constant, a static
// table, a function with a loop and a branch, and a main that prints what
// it computes ("kit total = 4").
void writeKit(std::ostream& out, bool cpp) {
    out.precision(16);
    // Both renderings are built on the same stream, but only the one that p refers to writes the
    // program.
    ZYRDGenCProgram cProgram(out);
    ZYRDGenCppProgram cppProgram(out);
    // The cast gives both branches the common base type, so p is a reference to one of the two
    // objects and the calls below reach that rendering.
    ZYRDGenProgram& p = cpp ? static_cast<ZYRDGenProgram&>(cppProgram) : cProgram;

    p << (cpp ? "#include <cstdio>\n" : "#include <stdio.h>\n");
    // The sample stands alone, so it defines these type names itself before any generated
    // declaration can use them.
    p << "#define ZYRREAL double\n#define ZYRCHAR char\n\n";
    p.writeDefConst(ZYRDGenTypeIdent(ZYR_TYP_INT), ZYRDGenIdent("LIMIT"), ZYRDGenIntExpr(3));

    // The 12 passed below must equal the number of values here. Only the first three are summed:
    // 0.5 + 1.5 + 2.5 = 4.5, which the cast to int cuts to 4.
    const double weights[] = {0.5, 1.5, 2.5, 1, 1, 1, 1, 1, 1, 1, 1, 1.5};
    ZYRDGenArrayInitializer init(12, weights);
    ZYRDGenVariable table(ZYRDGenTypeIdent(ZYR_TYP_REAL), ZYRDGenIdent("weights"));
    p << ZYRDGenStaticArray(table, init) << "\n";

    ZYRDGenTypeIdent real(ZYR_TYP_REAL);
    ZYRDGenTypeIdent integer(ZYR_TYP_INT);
    ZYRDGenVariable total(real, ZYRDGenIdent("total"));
    ZYRDGenVariable i(integer, ZYRDGenIdent("i"));
    ZYRDGenVariable n(integer, ZYRDGenIdent("n"));
    ZYRDGenVariable label(ZYRDGenTypeIdent(ZYR_TYP_STRING), ZYRDGenIdent("label"));
    // The name holds a space and is no C identifier as it stands. The same object serves the
    // declaration, the definition and the call, so all three get the same spelling.
    ZYRDGenIdent sum("sum total");
    ZYRDGenArgList params;
    params.add(n).add(label);
    if (cpp) {
        // Out-parameter by reference, which only the C++ rendering marks.
        params.add(ZYRDGenTypeIdent(real).addr(ZYR_BY_REFERENCE), ZYRDGenIdent("out"));
    }
    p.writeFuncDecl(integer, sum, params);
    p << "\n";
    p.writeFuncBegin(integer, sum, params);
    p.writeVarDecl(i);
    p.writeVarDecl(total);
    // Declares the array seen with LIMIT, that is 3, elements.
    p.writeVarDeclA(integer, ZYRDGenIdent("seen"), ZYRDGenIdent("LIMIT"));
    p.writeAssignStmt(total, ZYRDGenRealExpr(0.0));
    p.writeAssignStmt(i, ZYRDGenIntExpr(0));
    ZYRDGenOpExpr more(i, "<", n);
    p.writeWhileBegin(more);
    p.indent();
    p << "total += weights[i];\n";
    // Has to agree with LIMIT: the branch keeps seen[i] inside its three elements even if n were
    // larger. With n = 3, as main calls it, the branch is taken on every pass.
    ZYRDGenIntExpr limit(3);
    ZYRDGenOpExpr small(i, "<", limit);
    p.writeIfBegin(small);
    p << "seen[i] = 1;\n";
    p.writeIfEnd();
    p << "i = i + 1;\n";
    p.writeWhileEnd();
    // Makes the result depend on more than the sum: an empty label, or a branch that never ran,
    // gives -1 in place of 4.
    p << "if (label[0] == 0 || seen[0] != 1) return -1;\n";
    if (cpp) {
        // Hands back the uncut 4.5, while the return value is 4.
        p.writeAssignStmt(ZYRDGenIdent("out"), total);
    }
    p << "return (int)total;\n";
    p.writeFuncEnd();

    p.writeFuncBegin(integer, ZYRDGenIdent("main"), ZYRDGenArgList());
    ZYRDGenVariable rc(integer, ZYRDGenIdent("rc"));
    p.writeVarDecl(rc);
    // C++ does not let a string literal initialise a pointer to non-const char, C does. The text
    // holds double quotes, so the rendering must escape them for the program to compile.
    p.writeVarDeclInit(cpp ? "const ZYRCHAR*" : "ZYRCHAR*", ZYRDGenIdent("text"),
                       ZYRDGenStringExpr("kit {\"total\"}"));
    ZYRDGenArgList args;
    // The arguments follow the order of the parameters above: the count, the label and, in C++
    // only, the variable for the out-parameter.
    args.add(ZYRDGenVariable(integer, ZYRDGenIdent("LIMIT")));
    args.add(ZYRDGenVariable(label.type(), ZYRDGenIdent("text")));
    if (cpp) {
        p.writeVarDecl(ZYRDGenVariable(real, ZYRDGenIdent("back")));
        args.add(ZYRDGenVariable(real, ZYRDGenIdent("back")));
    }
    p.indent();
    p << "rc =";
    p.writeFuncCall(sum, args);
    p << ";\n";
    p << "printf(\"kit total = %d\\n\", rc);\n";
    if (cpp) {
        // back holds 4.5 and is cut to 4, the value of rc. Had the parameter been passed by value,
        // back would not have received the total.
        p << "if ((int)back != rc) return 1;\n";
    }
    p << "return 0;\n";
    p.writeFuncEnd();
}

} // namespace

// Exit status 2 stands for a wrong call, a file that cannot be opened or an unknown mode, 1 for a
// failure in writing. The file is opened before the mode is looked at, so an unknown mode leaves
// it empty.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr
            << "usage: zyr_codegen_sample classify|predict|names|collide|kit-c|kit-cpp FILE\n";
        return 2;
    }
    std::ofstream out(argv[2]);
    if (!out) {
        std::cerr << "Cannot write to file " << argv[2] << "\n";
        return 2;
    }
    const char* mode = argv[1];
    if (std::strcmp(mode, "classify") == 0) {
        const Field fields[] = {{ZYR_TYP_STRING, "income level"}, {ZYR_TYP_REAL, "age"}};
        writeModel(out, "Credit risk", ZYR_GEN_CLASSIFICATION, fields, 2, 1);
    } else if (std::strcmp(mode, "predict") == 0) {
        // The one model written without set functions, as the last argument is 0.
        const Field fields[] = {{ZYR_TYP_REAL, "age"}, {ZYR_TYP_STRING, "region"}};
        writeModel(out, "Yield", ZYR_GEN_PREDICTION, fields, 2, 0);
    } else if (std::strcmp(mode, "names") == 0) {
        // The names are awkward on purpose: a keyword, a quote with a trigraph, and a model name
        // that would end a C comment if written into one unchanged. The backslash between the
        // question marks keeps this source free of the trigraph.
        const Field fields[] = {{ZYR_TYP_REAL, "default"}, {ZYR_TYP_STRING, "a\"b?\?/"}};
        writeModel(out, "x */ y", ZYR_GEN_CLASSIFICATION, fields, 2, 1);
    } else if (std::strcmp(mode, "collide") == 0) {
        // Names that make one identifier, and a suffixed one that is also
        // a real name.
        const Field fields[] = {{ZYR_TYP_REAL, "a b"},     {ZYR_TYP_REAL, "a_b"},
                                {ZYR_TYP_REAL, "a_b_2"},   {ZYR_TYP_STRING, "a-b"},
                                {ZYR_TYP_STRING, "ax2Db"}, {ZYR_TYP_REAL, "c d"},
                                {ZYR_TYP_REAL, "c-d"},     {ZYR_TYP_REAL, "c_d"}};
        // The 8 must match the table above, since the function gets a bare pointer and cannot
        // count the fields itself.
        writeModel(out, "Colliding names", ZYR_GEN_CLASSIFICATION, fields, 8, 1);
    } else if (std::strcmp(mode, "kit-c") == 0) {
        writeKit(out, false);
    } else if (std::strcmp(mode, "kit-cpp") == 0) {
        writeKit(out, true);
    } else {
        std::cerr << "zyr_codegen_sample: unknown mode " << mode << "\n";
        return 2;
    }
    // Closing flushes the buffer, so a write that fails only then, as on a full disk, still sets
    // the stream's state before it decides the exit status.
    out.close();
    return out ? 0 : 1;
}
