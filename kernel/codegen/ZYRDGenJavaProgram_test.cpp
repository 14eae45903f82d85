// The Java rendering writes source that javac compiles, and the same
// program written in Java and in C gives the same outputs: a constant, a
// static table and a function over them, applied to a table of records.
#include "kernel/codegen/ZYRDGenJavaProgram.h"
#include "kernel/codegen/ZYRDGenTestRun.h"

#include "kernel/codegen/ZYRDGenArgList.h"
#include "kernel/codegen/ZYRDGenArrayInitializer.h"
#include "kernel/codegen/ZYRDGenCProgram.h"
#include "kernel/codegen/ZYRDGenIdent.h"
#include "kernel/codegen/ZYRDGenRealExpr.h"
#include "kernel/codegen/ZYRDGenStaticArray.h"
#include "kernel/codegen/ZYRDGenTypeIdent.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// One routine, writeModel, emits the shared declarations through whichever writer it is given, and
// the test wraps them in a class with a main method for Java and in a plain main function for C.
// Both texts go to a temporary directory, are compiled with warnings as errors and are run. The C
// output is held against literal values, and the Java output against the C output.
const double cvWeights[] = {1.5, -2.25, 3.0};

// The constant, the table and the function, in the rendering of p.
void writeModel(ZYRDGenProgram& p, bool java) {
    ZYRDGenTypeIdent real(ZYR_TYP_REAL);
    ZYRDGenTypeIdent integer(ZYR_TYP_INT);
    p.writeDefConst(real, ZYRDGenIdent("SCALE"), ZYRDGenRealExpr(0.5));
    ZYRDGenArrayInitializer weights(3, cvWeights);
    ZYRDGenStaticArray table(p.typeName(real), "W", weights);
    // The flag must agree with the real type of p: the cast is unchecked, so true with another
    // writer would be undefined behaviour.
    if (java)
        static_cast<ZYRDGenJavaProgram&>(p).writeStaticArray(table);
    else
        p << table;
    ZYRDGenArgList params;
    params.add(real, ZYRDGenIdent("x")).add(integer, ZYRDGenIdent("i"));
    // Java's static main can call apply without an object only if apply is static; in C the same
    // word gives internal linkage.
    p << "static ";
    p.writeFuncBegin(real, ZYRDGenIdent("apply"), params);
    p << "return SCALE * x + W[i];\n";
    p.writeFuncEnd();
}

const char* const cvRecords = "{ 0.0, 1.0, -4.5, 2.75, 1e3 }";

TEST(codegen_java, CompilesAndGivesTheOutputsOfTheCRendering) {
    if (std::system("command -v javac >/dev/null 2>&1 && command -v java >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "javac and java are not installed (scripts/install-deps installs them)";
    // mkdtemp replaces the six X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/zyrjavaXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;

    std::ostringstream javaText;
    {
        ZYRDGenJavaProgram p(javaText);
        // javac wants a public class in a file of the same name, so this name and the file name
        // ZyrApply.java change together.
        p << "import java.util.Locale;\n\npublic class ZyrApply {\n";
        writeModel(p, true);
        p << "public static void main(String[] args) {\n";
        p << "double[] records = " << cvRecords << ";\n";
        p << "for (int r = 0; r < records.length; ++r)\n";
        // Locale.ROOT gives the decimal point that C prints. The doubled backslash leaves an
        // escape in the generated source instead of breaking its string, and r % 3 stays inside
        // the three weights.
        p << "   System.out.print(String.format(Locale.ROOT, \"%.6f\\n\", apply(records[r], r % "
             "3)));\n";
        p << "}\n";
        p << "}\n";
    }
    EXPECT_NE(javaText.str().find("public static final double SCALE=0.5;"), std::string::npos)
        << javaText.str();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the compiler reads it.
    std::ofstream(dir + "/ZyrApply.java") << javaText.str();

    std::ostringstream cText;
    {
        ZYRDGenCProgram p(cText);
        p << "#include <stdio.h>\ntypedef double ZYRREAL;\n";
        writeModel(p, false);
        p << "int main(void) {\n";
        p << "static const double records[] = " << cvRecords << ";\n";
        p << "for (int r = 0; r < 5; ++r)\n";
        p << "   printf(\"%.6f\\n\", apply(records[r], r % 3));\n";
        p << "return 0;\n";
        p << "}\n";
    }
    std::ofstream(dir + "/apply.c") << cText.str();

    const std::string javac = run("javac -Xlint:all -Werror -d '" + dir + "' '" + dir +
                                  "/ZyrApply.java' 2>&1 && java -cp '" + dir + "' ZyrApply 2>&1");
    const std::string c = run("gcc -std=c99 -Wall -Werror -pedantic-errors -o '" + dir +
                              "/apply' '" + dir + "/apply.c' 2>&1 && '" + dir + "/apply' 2>&1");
    // Worked by hand from SCALE 0.5: record 2 gives 0.5 * -4.5 + 3.0 = 0.75, and record 4 wraps to
    // weight 1, 0.5 * 1000 - 2.25 = 497.75.
    EXPECT_EQ(c, "1.500000\n-1.750000\n0.750000\n2.875000\n497.750000\n") << cText.str();
    EXPECT_EQ(javac, c) << javaText.str();
    std::filesystem::remove_all(dir);
}

} // namespace
