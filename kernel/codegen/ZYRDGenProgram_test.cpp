// Tracked text, indentation, statement writers and expression nodes of the
// program writer, through its C rendering.
#include "kernel/codegen/ZYRDGenProgram.h"

#include <gtest/gtest.h>

#include <locale>
#include <new>
#include <sstream>

#include "kernel/codegen/ZYRDGenArgList.h"
#include "kernel/codegen/ZYRDGenArrayInitializer.h"
#include "kernel/codegen/ZYRDGenByRefIdent.h"
#include "kernel/codegen/ZYRDGenCProgram.h"
#include "kernel/codegen/ZYRDGenIntExpr.h"
#include "kernel/codegen/ZYRDGenMemberVariable.h"
#include "kernel/codegen/ZYRDGenOpExpr.h"
#include "kernel/codegen/ZYRDGenRealExpr.h"
#include "kernel/codegen/ZYRDGenStaticArray.h"
#include "kernel/codegen/ZYRDGenStringExpr.h"
#include "kernel/codegen/ZYRDGenVariable.h"

namespace {

// Each test writes through a fresh writer into a string and compares the exact text, so blanks and
// line ends count as much as words. The stream is declared before the program because the program
// binds to it on construction. Sixteen digits of precision let doubles such as one third appear in
// full. Several tests also check that the level is back where it belongs, since a leftover level
// would show only in later output.
struct CWriter {
    std::ostringstream out;
    ZYRDGenCProgram program{out};
    CWriter() { out.precision(16); }
};

} // namespace

TEST(codegen_kit, BraceBlockIndentsMemberAndOutdentsClosingBrace) {
    CWriter w;
    w.program << "struct S {\nint a;\n} s;\nint b;\n";
    EXPECT_EQ(w.out.str(), "struct S {\n   int a;\n} s;\nint b;\n");
    EXPECT_EQ(w.program.level(), 0);

    CWriter nested;
    // The inner brace raises the level from 3 to 6 for y;, and each closing brace drops it by 3
    // before its own line is indented.
    nested.program << "f() {\nif (x) {\ny;\n}\n}\n";
    EXPECT_EQ(nested.out.str(), "f() {\n   if (x) {\n      y;\n   }\n}\n");

    // An empty line inside a block carries the level's blanks.
    CWriter empty;
    empty.program << "{\n\nx;\n}";
    EXPECT_EQ(empty.out.str(), "{\n   \n   x;\n}");

    CWriter none;
    // The cast picks the text overload; a bare nullptr would also match the one that takes a
    // manipulator function.
    none.program << static_cast<const char*>(nullptr) << "" << ZYRDUStdString();
    EXPECT_EQ(none.out.str(), "");
}

TEST(codegen_kit, ValuesAreIndentedButNotTracked) {
    CWriter w;
    // The first value uses up the three owed blanks, so the later ones on the line follow without
    // any.
    w.program << "{\n" << 12 << ' ' << 7L << ' ' << 0.5 << '\n' << "x";
    // The char newline is not tracked: "x" is not indented.
    EXPECT_EQ(w.out.str(), "{\n   12 7 0.5\nx");
}

TEST(codegen_kit, NumbersInTheCLocaleWhateverTheGlobalLocale) {
    // A copy of the current global locale, needed to put it back afterwards.
    std::locale previous;
    try {
        std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "locale de_DE.UTF-8 not installed";
    }
    // Created after the switch, the stream starts out with the German locale, so the writer's
    // constructor is what brings back the decimal point and leaves out digit grouping.
    std::ostringstream out;
    out.precision(16);
    {
        ZYRDGenCProgram program(out);
        program << 1234567 << " " << 0.25 << " " << ZYRDGenRealExpr(1.5e-20);
    }
    // Restored before the assertion, so that the other tests in the process do not inherit the
    // German locale.
    std::locale::global(previous);
    EXPECT_EQ(out.str(), "1234567 0.25 1.5e-20");
}

TEST(codegen_kit, DirectNewlinesDoNotArmIndentation) {
    ZYRDGenTypeIdent real(ZYR_TYP_REAL);
    ZYRDGenIdent a("a");
    ZYRDGenIntExpr three(3);

    CWriter afterArray;
    afterArray.program << "{\n";
    // The two halves differ in how the declaration ends: the array form sends its newline straight
    // to the stream, the plain form sends it as tracked text. Hence "next" stands at column zero
    // in the first and after three blanks in the second.
    afterArray.program.writeVarDeclA(real, a, three);
    afterArray.program << "next";
    EXPECT_EQ(afterArray.out.str(), "{\n   ZYRREAL a[3];\nnext");

    CWriter afterDecl;
    afterDecl.program << "{\n";
    afterDecl.program.writeVarDecl(ZYRDGenVariable(real, a));
    afterDecl.program << "next";
    EXPECT_EQ(afterDecl.out.str(), "{\n   ZYRREAL a;\n   next");
}

TEST(codegen_kit, StatementWriters) {
    ZYRDGenTypeIdent integer(ZYR_TYP_INT);
    ZYRDGenVariable rc(integer, ZYRDGenIdent("rc"));
    ZYRDGenVariable n(integer, ZYRDGenIdent("n"));
    ZYRDGenIntExpr zero(0);
    // The node refers to rc and zero instead of copying them, so both are named locals that
    // outlive it.
    ZYRDGenOpExpr failed(rc, "!=", zero);
    ZYRDGenArgList params;
    params.add(n).add(ZYRDGenTypeIdent("ZYRModelInput").setStruct().addr(ZYR_BY_POINTER),
                      ZYRDGenIdent("pf"));

    CWriter w;
    ZYRDGenProgram& p = w.program;
    // The same list serves the declaration, the definition and, further down, the call, where its
    // names alone are written.
    p.writeFuncDecl(integer, ZYRDGenIdent("f"), params);
    p.writeFuncBegin(integer, ZYRDGenIdent("f"), params);
    p.writeVarDecl(rc);
    p.writeAssignStmt(rc, ZYRDGenIntExpr(1));
    p.writeWhileBegin(failed);
    p.beginIf(failed);
    p << "break;\n";
    p << endif;
    p.writeWhileEnd();
    p.writeVarDeclA2(ZYRDGenTypeIdent(ZYR_TYP_REAL), ZYRDGenIdent("m"), ZYRDGenIntExpr(2),
                     ZYRDGenIntExpr(3));
    // The array declaration before this arms no indentation, so indent has to be asked for
    // explicitly; without it the assignment would start at column zero.
    p << indent << "x =";
    p.writeFuncCall(ZYRDGenIdent("g"), params);
    // Tracked, so its newline arms the indentation of the return line.
    p << ";\n";
    p << "return rc;\n";
    p.writeFuncEnd();
    p.writeDefConst(integer, ZYRDGenIdent("LIMIT"), ZYRDGenIntExpr(3));

    EXPECT_EQ(w.out.str(), "int f(\n \tint n,\n \tstruct ZYRModelInput* pf);\n"
                           "int f(\n \tint n,\n \tstruct ZYRModelInput* pf)\n{\n"
                           "   int rc;\n"
                           "   rc = 1;\n"
                           "   while ( rc!=0 ) { \n"
                           "      if ( rc!=0 ) { \n"
                           "         break;\n"
                           "      } /*endif*/\n"
                           "   } /*endwhile*/\n"
                           "   ZYRREAL m[2][3];\n"
                           "   x = g( n, pf);\n"
                           "   return rc;\n"
                           "}\n\n\n"
                           "#define LIMIT 3\n");
    // The while, if and function writers raise the level by hand, and this shows that their end
    // calls undo each step.
    EXPECT_EQ(p.level(), 0);

    CWriter b;
    b.program << begin << "x";
    EXPECT_EQ(b.out.str(), " (\n   x");
}

TEST(codegen_kit, ArrayInitializers) {
    double values[12];
    for (int i = 0; i < 12; ++i) {
        // Halves are exact in binary, so they print with a single decimal.
        values[i] = i + 0.5;
    }
    ZYRDGenArrayInitializer twelve(12, values);
    CWriter w;
    w.program << twelve;
    // Ten values fit on a line; the eleventh starts a new one after six blanks.
    EXPECT_EQ(w.out.str(), " { 0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5, \n      10.5, "
                           "11.5} ");
    EXPECT_EQ(w.program.level(), 0);

    // The cast tells the compiler which element type is meant, as null alone does not.
    ZYRDGenArrayInitializer none(0, static_cast<const double*>(nullptr));
    CWriter e;
    e.program << none;
    // C has no empty initializer: the one element is a zero.
    EXPECT_EQ(e.out.str(), " { 0 } ");
    EXPECT_TRUE(none.isArray());
    EXPECT_FALSE(none.isArray2());

    // Rows of a two-dimensional table, referred to, not owned.
    ZYRDGenArrayInitializer row1(2, values);
    ZYRDGenArrayInitializer row2(2, values + 2);
    // Two rows of two values make the longest row 2, which becomes the [2] in the expected
    // declaration.
    const ZYRDGenExpr* rows[] = {&row1, &row2};
    ZYRDGenArrayInitializer table(2, rows);
    EXPECT_TRUE(table.isArray2());
    CWriter t;
    t.program.writeVarDeclInit("ZYRREAL", ZYRDGenIdent("t"), table);
    t.program << "x";
    EXPECT_EQ(t.out.str(), "ZYRREAL t[][2] =  {  { 0.5, 1.5} ,  { 2.5, 3.5} } ;\nx");

    CWriter s;
    // The blank cannot stand in a C identifier, so the output shows weights_1.
    ZYRDGenVariable weights(ZYRDGenTypeIdent(ZYR_TYP_REAL), ZYRDGenIdent("weights 1"));
    s.program << "{\n" << ZYRDGenStaticArray(weights, row1) << "x";
    // Here x is indented, so the static array arms the next line, unlike the array declarations
    // written by the program itself.
    EXPECT_EQ(s.out.str(), "{\n   static ZYRREAL weights_1[] =  { 0.5, 1.5} ;\n   x");
    CWriter named;
    named.program << ZYRDGenStaticArray("struct pair", "pairs", none);
    EXPECT_EQ(named.out.str(), "static struct pair pairs[] =  { 0 } ;\n");
}

TEST(codegen_kit, ExpressionNodes) {
    ZYRDGenVariable pred(ZYRDGenTypeIdent("ZYRModelPredictedClass").setStruct(),
                         ZYRDGenIdent("pred"));
    ZYRDGenVariable res(ZYRDGenTypeIdent("ZYRModelPredictedClass").addr(ZYR_BY_POINTER),
                        ZYRDGenIdent("res"));
    // With a null identifier this owner stands for no owner at all: the member is then written
    // without a selector.
    ZYRDGenVariable anonymous(ZYRDGenTypeIdent(ZYR_TYP_PLACEHOLDER), ZYRDGenIdent(nullptr));
    ZYRDGenTypeIdent str(ZYR_TYP_STRING);
    // The cases hold references, so the nodes are built as locals first; temporaries would be gone
    // before the loop runs.
    struct Case {
        const ZYRDGenExpr& expr;
        const char* text;
    };
    ZYRDGenStringExpr quoted("say \"{hi}\"");
    ZYRDGenMemberVariable byValue(pred, str, "classID");
    ZYRDGenMemberVariable byPointer(res, str, "classID");
    ZYRDGenMemberVariable noOwner(anonymous, str, "classID");
    ZYRDGenByRefIdent address(ZYRDGenIdent("input values"));
    ZYRDGenIdent scoped("zyrModel", "Classify");
    // Built from another variable, it writes that variable's name; the second argument does not
    // show in the output.
    ZYRDGenVariable copied(pred, "unused");
    ZYRDGenIntExpr minus(-3);
    ZYRDGenRealExpr third(1.0 / 3.0);
    const Case cases[] = {
        {quoted, "\"say \\\"{hi}\\\"\""},
        {byValue, "pred.classID"},
        {byPointer, "res->classID"},
        {noOwner, "classID"},
        {address, "&input_values"},
        {scoped, "zyrModelClassify"},
        {copied, "pred"},
        {minus, "-3"},
        {third, "0.3333333333333333"},
    };
    for (const Case& c : cases) {
        CWriter w;
        // The opening brace puts the writer at level 3 with blanks owed, so each case also proves
        // that a node is indented when it starts a line.
        w.program << "{\n" << c.expr;
        EXPECT_EQ(w.out.str(), std::string("{\n   ") + c.text);
        // Braces inside a literal do not move the level.
        EXPECT_EQ(w.program.level(), 3) << c.text;
    }
}

TEST(codegen_kit, TypesAreWrittenWithStructWordAndMark) {
    CWriter w;
    // The four empty places between the bars are the types without a name: none, placeholder, the
    // unknown code 9 and a null name. The reference mark on void writes nothing in the C
    // rendering.
    w.program << ZYRDGenTypeIdent("ZYRModelInput").setStruct().addr(ZYR_BY_POINTER) << "|"
              << ZYRDGenTypeIdent(ZYR_TYP_STRING) << "|" << ZYRDGenTypeIdent(ZYR_TYP_NONE) << "|"
              << ZYRDGenTypeIdent(ZYR_TYP_PLACEHOLDER) << "|"
              << ZYRDGenTypeIdent(static_cast<ZYR_TYP>(9)) << "|"
              << ZYRDGenTypeIdent(static_cast<const char*>(nullptr)) << "|"
              << ZYRDGenTypeIdent(ZYR_TYP_VOID).addr(ZYR_BY_REFERENCE);
    EXPECT_EQ(w.out.str(), "struct ZYRModelInput*|ZYRCHAR*|||||void");

    ZYRDGenTypeIdent named("T");
    ZYRDGenTypeIdent copy(named);
    copy.setStruct();
    // Different addresses with equal text show that a copied type has its own name, and marking
    // the copy as a struct leaves the original unmarked.
    EXPECT_NE(copy.name(), named.name());
    EXPECT_STREQ(copy.name(), "T");
    EXPECT_EQ(named.isStruct(), 0);
    ZYRDGenTypeIdent other(ZYR_TYP_INT);
    // Copying over a built-in type replaces its code and struct mark as well as its name.
    other.copy(copy);
    EXPECT_STREQ(other.name(), "T");
    EXPECT_EQ(other.typeCode(), ZYR_TYP_NAMED);
    EXPECT_EQ(other.isStruct(), 1);
}

TEST(codegen_kit, ArgListGrowthAndCopy) {
    ZYRDGenArgList list;
    EXPECT_EQ(list.capacity(), 0);
    ZYRDGenTypeIdent real(ZYR_TYP_REAL);
    // The capacity doubles as soon as the count reaches it, not on the add after that: the second
    // entry already gives 4 and the eighth gives 16.
    const int expected[] = {2, 4, 4, 8, 8, 8, 8, 16, 16};
    for (int i = 0; i < 9; ++i) {
        list.add(real, ZYRDGenIdent("f"));
        EXPECT_EQ(list.count(), i + 1);
        EXPECT_EQ(list.capacity(), expected[i]) << "after " << i + 1 << " entries";
    }

    ZYRDGenArgList three;
    three.add(real, ZYRDGenIdent("a")).add(ZYRDGenTypeIdent(ZYR_TYP_STRING), ZYRDGenIdent("b c"));
    three.add(ZYRDGenVariable(real, ZYRDGenIdent("d")));
    ZYRDGenArgList copy;
    copy.copy(three);
    EXPECT_EQ(copy.count(), 3);
    // A copy is sized to its entries, 3 and not 4. The next add makes four entries and brings the
    // capacity to 8, as in the table above.
    EXPECT_EQ(copy.capacity(), 3);
    EXPECT_STREQ(copy.identAt(1).ident(), "b_c");
    EXPECT_STREQ(copy.identAt(1).originalName(), "b c");
    EXPECT_EQ(copy.typeAt(1).typeCode(), ZYR_TYP_STRING);
    copy.add(real, ZYRDGenIdent("e"));
    EXPECT_EQ(copy.capacity(), 8);
    EXPECT_STREQ(copy.identAt(3).ident(), "e");
    EXPECT_STREQ(copy.identAt(2).ident(), "d");

    // Copying an empty list drops the old entries and the capacity with them.
    copy.copy(ZYRDGenArgList());
    EXPECT_EQ(copy.count(), 0);
    EXPECT_EQ(copy.capacity(), 0);
}

TEST(codegen_kit, DestroyedNodeIsReportedNotWritten) {
    // Local storage keeps the bytes in place after the destructor has run, so the marker can still
    // be read; it must be aligned for the node placed in it.
    alignas(ZYRDGenIntExpr) unsigned char storage[sizeof(ZYRDGenIntExpr)];
    ZYRDGenIntExpr* node = new (storage) ZYRDGenIntExpr(7);
    EXPECT_TRUE(node->invariant());
    node->~ZYRDGenIntExpr();
    const ZYRDGenExpr& dead = *std::launder(reinterpret_cast<ZYRDGenExpr*>(storage));

    CWriter w;
    testing::internal::CaptureStderr();
    w.program << "a" << dead << "b";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\n");
    // The text on both sides of the dead node arrives, so one bad node does not stop the writer.
    EXPECT_EQ(w.out.str(), "ab");
}

TEST(codegen_kit, IfdefLink) {
    struct Case {
        const char* defaultName;
        const char* modelName;
        const char* text;
    };
    // Equal names and a null model name both write nothing; in the last case the names differ by
    // an underscore, and the suffix is joined to each side of the #define.
    const Case cases[] = {
        {"zyrModel", "zyrModel", ""},
        {"zyrModel", nullptr, ""},
        {"ZYR_MODEL", "ZYRMODEL",
         "\n#ifndef ZYR_MODEL_NB\n#define ZYR_MODEL_NB  ZYRMODEL_NB\n#endif\n"},
    };
    for (const Case& c : cases) {
        CWriter w;
        writeIfdefLink(w.program, c.defaultName, c.modelName, "_NB");
        EXPECT_EQ(w.out.str(), c.text);
    }
}
