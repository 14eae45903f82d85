// The language tables of the C, C++ and Java renderings.
#include "kernel/codegen/ZYRDGenCProgram.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "kernel/codegen/ZYRDGenArrayInitializer.h"
#include "kernel/codegen/ZYRDGenCppProgram.h"
#include "kernel/codegen/ZYRDGenIdent.h"
#include "kernel/codegen/ZYRDGenJavaProgram.h"
#include "kernel/codegen/ZYRDGenRealExpr.h"
#include "kernel/codegen/ZYRDGenStaticArray.h"

namespace {

// Puts the C, C++ and Java writers through one fixed set of calls and compares the collected text
// as a single row, so a changed spelling shows up as a differing string. The row builder takes the
// writer through its base class and needs the very stream that writer prints to, because it
// empties the stream between probes. Null type names appear as "(none)". A separate case checks a
// Java class-level array.
std::string str(const char* s) {
    return s != nullptr ? s : "(none)";
}

// Everything a rendering decides, in one line.
std::string table(ZYRDGenProgram& p, std::ostringstream& out) {
    std::string row;
    // The range goes past the four named types at both ends, so the null default is covered too:
    // 0, 5 and 6 give "(none)".
    for (int t = 0; t <= 6; ++t) {
        row += str(p.typenam(static_cast<ZYR_TYP>(t))) + "/";
    }
    // By value, by reference, by pointer. Mark and selector share one bracket, so C++ by reference
    // reads [&.].
    for (int k = 1; k <= 3; ++k) {
        out.str("");
        p.writeValRefPtr(static_cast<ZYR_ADDR_KIND>(k));
        p.writeSelector(static_cast<ZYR_ADDR_KIND>(k));
        row += "[" + out.str() + "]";
    }
    out.str("");
    p.writeIdent("zyrModel", "Classify");
    p.writeIdent(nullptr, "x");
    row += " " + out.str();
    out.str("");
    // The open brace raises the indentation, and the expected rows show where it lands: before
    // HALF in C and C++, at the start of the line in Java.
    p << "{\n";
    p.writeDefConst(ZYRDGenTypeIdent(ZYR_TYP_REAL), ZYRDGenIdent("HALF"), ZYRDGenRealExpr(0.5));
    row += " " + out.str();
    return row;
}

} // namespace

TEST(codegen_kit, RenderingTables) {
    std::ostringstream c;
    ZYRDGenCProgram cp(c);
    EXPECT_EQ(table(cp, c), "(none)/ZYRREAL/ZYRCHAR*/int/void/(none)/(none)/[.][][*->]"
                            " zyrModelClassifyx {\n#define    HALF 0.5\n");

    std::ostringstream cpp;
    ZYRDGenCppProgram cppp(cpp);
    EXPECT_EQ(table(cppp, cpp), "(none)/ZYRREAL/const ZYRCHAR*/int/void/(none)/(none)/[.][&.][*->]"
                                " zyrModel::Classifyx {\n#define    HALF 0.5\n");

    std::ostringstream java;
    ZYRDGenJavaProgram jp(java);
    EXPECT_EQ(table(jp, java), "(none)/double/String/int/void/(none)/(none)/[.][.][]"
                               " zyrModelClassifyx {\n   public static final double HALF=0.5;\n");
}

TEST(codegen_kit, JavaStaticArray) {
    std::ostringstream out;
    ZYRDGenJavaProgram p(out);
    const double values[] = {1.5, 2};
    ZYRDGenArrayInitializer init(2, values);
    ZYRDGenStaticArray array("double", "w", init);
    p.writeStaticArray(array);
    EXPECT_EQ(out.str(), "static final double w[] =  { 1.5, 2} ;\n");
}
