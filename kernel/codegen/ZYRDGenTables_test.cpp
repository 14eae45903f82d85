// Generated tables compile in every rendering: one- and two-level tables,
// as static definitions and as variables with an initializer, written in
// C, C++ and Java; each program prints the same values of them.
#include "kernel/codegen/ZYRDGenArrayInitializer.h"
#include "kernel/codegen/ZYRDGenCProgram.h"
#include "kernel/codegen/ZYRDGenCppProgram.h"
#include "kernel/codegen/ZYRDGenIdent.h"
#include "kernel/codegen/ZYRDGenJavaProgram.h"
#include "kernel/codegen/ZYRDGenStaticArray.h"
#include "kernel/codegen/ZYRDGenTestRun.h"
#include "kernel/codegen/ZYRDGenTypeIdent.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

enum class Language { C, Cpp, Java };

const double cvFlat[] = {1.5, 2.5, 4.0};
// Rows of unequal length: the shorter is padded in C and C++, ragged in Java.
const double cvRow1[] = {1.0, 2.0, 3.0};
const double cvRow2[] = {4.0, 5.0};

// The four tables and a line printing W[2], T[0][2], T[1][1], L[1] and
// M[1][0]: class members and locals of main in Java, file-level statics and
// locals of main in C and C++.
std::string programText(Language language) {
    std::ostringstream text;
    std::unique_ptr<ZYRDGenProgram> program;
    if (language == Language::C)
        program = std::make_unique<ZYRDGenCProgram>(text);
    else if (language == Language::Cpp)
        program = std::make_unique<ZYRDGenCppProgram>(text);
    else
        program = std::make_unique<ZYRDGenJavaProgram>(text);
    ZYRDGenProgram& p = *program;
    ZYRDGenTypeIdent real(ZYR_TYP_REAL);
    ZYRDGenArrayInitializer flat(3, cvFlat);
    ZYRDGenArrayInitializer row1(3, cvRow1);
    ZYRDGenArrayInitializer row2(2, cvRow2);
    const ZYRDGenExpr* rows[] = {&row1, &row2};
    ZYRDGenArrayInitializer table(2, rows);
    ZYRDGenStaticArray w(p.typeName(real), "W", flat);
    ZYRDGenStaticArray t(p.typeName(real), "T", table);

    if (language == Language::Java) {
        p << "import java.util.Locale;\n\npublic class ZyrTables {\n";
        auto& java = static_cast<ZYRDGenJavaProgram&>(p);
        java.writeStaticArray(w);
        java.writeStaticArray(t);
        p << "public static void main(String[] args) {\n";
    } else {
        p << "#include <stdio.h>\ntypedef double ZYRREAL;\n";
        p << w << t;
        p << "int main(void) {\n";
    }
    p.writeVarDeclInit(p.typeName(real), ZYRDGenIdent("L"), flat);
    p.writeVarDeclInit(p.typeName(real), ZYRDGenIdent("M"), table);
    const char* values = "W[2], T[0][2], T[1][1], L[1], M[1][0]";
    if (language == Language::Java) {
        p << "System.out.print(String.format(Locale.ROOT, \"%.2f %.2f %.2f %.2f %.2f\\n\", "
          << values << "));\n";
        p << "}\n}\n";
    } else {
        p << "printf(\"%.2f %.2f %.2f %.2f %.2f\\n\", " << values << ");\n";
        p << "return 0;\n}\n";
    }
    return text.str();
}

class codegen_tables : public GenDirTest {
protected:
    codegen_tables() : GenDirTest("/tmp/zyrtablesXXXXXX") {}
};

const char* const cvExpected = "4.00 3.00 5.00 2.50 4.00\n";

TEST_F(codegen_tables, OneAndTwoLevelTablesCompileInCAndCpp) {
    struct Case {
        Language language;
        const char* file;
        std::string compile;
    };
    const Case cases[] = {
        {Language::C, "tables.c", std::string(ZYR_CC) + " -std=c99 -Wall -Werror -pedantic-errors"},
        {Language::Cpp, "tables.cpp",
         std::string(ZYR_CXX) + " -std=c++17 -Wall -Werror -pedantic-errors"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = programText(c.language);
        const std::string source = write(c.file, text);
        const std::string binary = "'" + dir_ + "/" + c.file + ".bin'";
        EXPECT_EQ(run(c.compile + " -o " + binary + " " + source + " 2>&1 && " + binary + " 2>&1"),
                  cvExpected)
            << text;
    }
}

TEST_F(codegen_tables, OneAndTwoLevelTablesCompileInJava) {
    if (std::system("command -v javac >/dev/null 2>&1 && command -v java >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "javac and java are not installed (scripts/install-deps installs them)";
    const std::string text = programText(Language::Java);
    const std::string source = write("ZyrTables.java", text);
    EXPECT_EQ(run("javac -Xlint:all -Werror -d '" + dir_ + "' " + source + " 2>&1 && java -cp '" +
                  dir_ + "' ZyrTables 2>&1"),
              cvExpected)
        << text;
}

} // namespace
