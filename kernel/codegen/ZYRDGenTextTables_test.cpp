// Generated tables of every kind compile under the strictest lines a user
// gives them (C99 and C++ with pedantic errors and every warning an error,
// string literals of constant type; javac with its lint and the source read
// as UTF-8), and each program prints the values the tables were made of:
// numbers, texts with every character that needs an escape, non-ASCII
// texts in UTF-8 and in Latin-1, empty rows, one- and two-level tables, as
// file-level (class-level) statics and as locals.
#include "kernel/codegen/ZYRDGenArrayInitializer.h"
#include "kernel/codegen/ZYRDGenCProgram.h"
#include "kernel/codegen/ZYRDGenCppProgram.h"
#include "kernel/codegen/ZYRDGenIdent.h"
#include "kernel/codegen/ZYRDGenJavaProgram.h"
#include "kernel/codegen/ZYRDGenRealExpr.h"
#include "kernel/codegen/ZYRDGenStaticArray.h"
#include "kernel/codegen/ZYRDGenStringExpr.h"
#include "kernel/codegen/ZYRDGenTestRun.h"
#include "kernel/codegen/ZYRDGenTypeIdent.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace {

enum class Language { C, Cpp, Java };

// One cell: a number, or a text with a note whether its bytes are Latin-1
// (Java reads a text that is not valid UTF-8 as Latin-1).
struct Text {
    std::string bytes;
    bool latin1 = false;
};
using Cell = std::variant<double, Text>;
using Rows = std::vector<std::vector<Cell>>;

struct Table {
    const char* name;
    bool text;
    bool twoLevel;
    Rows rows; // one row for a one-level table
};

const Text cvEscapes{"q\"b\\n\nt\tr\rA\aB\bF\fV\v?x?\?=y?\?\?!z\x01"
                     "9\x1b"
                     "1\x7f{}/* */ // %d %s \\u0022 \\\\u0041",
                     false};
const Text cvUtf8{"\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", false};
const Text cvLatin1{"\xe9t\xe9 \xa4 \xff", true};

const std::vector<Table>& tables() {
    static const std::vector<Table> all = {
        {"NUMS", false, false, {{1.5, -0.0, 0.1, 123456789.125, 1e300, 5e-324, -2.5e-10}}},
        {"NONE", false, false, {{}}},
        {"GRID", false, true, {{1.0, 2.0, 3.0}, {}, {4.0}}},
        {"HOLES", false, true, {{}, {7.25}, {}}},
        {"BLANK", false, true, {{}, {}}},
        {"WORDS",
         true,
         false,
         {{Text{"", false}, cvEscapes, cvUtf8, cvLatin1, Text{"plain", false}}}},
        {"NOWORDS", true, false, {{}}},
        {"PAGES", true, true, {{cvEscapes}, {}, {cvUtf8, cvLatin1}}},
        {"EMPTYPAGES", true, true, {{}, {}}},
    };
    return all;
}

// Java holds a text as UTF-16; it prints the UTF-8 bytes of it, which are
// the text's own bytes unless they were Latin-1.
std::string utf8OfLatin1(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string hex(const std::string& bytes) {
    std::string out;
    char buffer[4];
    for (unsigned char c : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02x", c);
        out += buffer;
    }
    return out;
}

// What a program prints: each table's cells in order, a number as the hex
// of its bits (so that every value is compared exactly), a
// text as the hex of its bytes, each followed by a blank; "|" after a table.
std::string expected(Language language) {
    std::string out;
    for (const Table& t : tables()) {
        for (const auto& row : t.rows) {
            for (const Cell& cell : row) {
                if (const double* v = std::get_if<double>(&cell)) {
                    unsigned long long bits = 0;
                    std::memcpy(&bits, v, sizeof bits);
                    char buffer[32];
                    std::snprintf(buffer, sizeof buffer, "%016llx ", bits);
                    out += buffer;
                } else {
                    const Text& text = std::get<Text>(cell);
                    const bool recoded = language == Language::Java && text.latin1;
                    out += "<" + hex(recoded ? utf8OfLatin1(text.bytes) : text.bytes) + "> ";
                }
            }
        }
        out += "|";
    }
    return out + "\n";
}

// The expressions of one table, kept alive while the program is written.
struct Built {
    std::vector<std::unique_ptr<ZYRDGenExpr>> cells;
    std::vector<std::unique_ptr<ZYRDGenArrayInitializer>> rows;
    std::unique_ptr<ZYRDGenArrayInitializer> top;
};

const ZYRDGenArrayInitializer& build(const Table& t, Built& b) {
    auto row = [&](const std::vector<Cell>& cells) {
        std::vector<const ZYRDGenExpr*> items;
        for (const Cell& cell : cells) {
            if (const double* v = std::get_if<double>(&cell))
                b.cells.push_back(std::make_unique<ZYRDGenRealExpr>(*v));
            else
                b.cells.push_back(
                    std::make_unique<ZYRDGenStringExpr>(std::get<Text>(cell).bytes.c_str()));
            items.push_back(b.cells.back().get());
        }
        return std::make_unique<ZYRDGenArrayInitializer>(static_cast<int>(items.size()),
                                                         items.data());
    };
    if (!t.twoLevel) {
        b.top = row(t.rows[0]);
        return *b.top;
    }
    std::vector<const ZYRDGenExpr*> items;
    for (const auto& cells : t.rows) {
        b.rows.push_back(row(cells));
        items.push_back(b.rows.back().get());
    }
    b.top = std::make_unique<ZYRDGenArrayInitializer>(static_cast<int>(items.size()), items.data());
    return *b.top;
}

// The print statements of one table's cells, under the name it has there.
void printCells(ZYRDGenProgram& p, const Table& t, const std::string& name, Language language) {
    for (size_t i = 0; i < t.rows.size(); ++i) {
        for (size_t j = 0; j < t.rows[i].size(); ++j) {
            std::string at = name + "[" + std::to_string(t.twoLevel ? i : j) + "]";
            if (t.twoLevel)
                at += "[" + std::to_string(j) + "]";
            const bool text = std::holds_alternative<Text>(t.rows[i][j]);
            p << (text ? "hex(" : "num(") << at.c_str() << ");\n";
        }
    }
    p << (language == Language::Java ? "System.out.print(\"|\");\n" : "printf(\"|\");\n");
}

std::string programText(Language language, bool locals) {
    std::ostringstream text;
    text.precision(17);
    std::unique_ptr<ZYRDGenProgram> program;
    if (language == Language::C)
        program = std::make_unique<ZYRDGenCProgram>(text);
    else if (language == Language::Cpp)
        program = std::make_unique<ZYRDGenCppProgram>(text);
    else
        program = std::make_unique<ZYRDGenJavaProgram>(text);
    ZYRDGenProgram& p = *program;
    ZYRDGenTypeIdent real(ZYR_TYP_REAL);
    ZYRDGenTypeIdent string(ZYR_TYP_STRING);
    std::vector<Built> built(tables().size());
    std::vector<std::unique_ptr<ZYRDGenStaticArray>> statics;

    if (language == Language::Java) {
        p << "import java.nio.charset.StandardCharsets;\nimport java.util.Locale;\n\n"
             "public class ZyrTextTables {\n"
             "static void num(double v) {\n"
             "System.out.print(String.format(Locale.ROOT, \"%016x \", "
             "Double.doubleToRawLongBits(v)));\n}\n"
             "static void hex(String s) {\nStringBuilder b = new StringBuilder(\"<\");\n"
             "for (byte c : s.getBytes(StandardCharsets.UTF_8)) "
             "b.append(String.format(Locale.ROOT, \"%02x\", c & 0xff));\n"
             "System.out.print(b.append(\"> \"));\n}\n";
    } else {
        p << "#include <stdio.h>\n#include <string.h>\ntypedef double ZYRREAL;\n"
             "typedef char ZYRCHAR;\n"
             "static void num(double v) {\nunsigned long long bits;\n"
             "memcpy(&bits, &v, sizeof bits);\nprintf(\"%016llx \", bits);\n}\n"
             "static void hex(const char* s) {\nprintf(\"<\");\n"
             "for (; *s != 0; ++s) printf(\"%02x\", (unsigned)(unsigned char)*s);\n"
             "printf(\"> \");\n}\n";
    }
    for (size_t k = 0; k < tables().size() && !locals; ++k) {
        const Table& t = tables()[k];
        statics.push_back(std::make_unique<ZYRDGenStaticArray>(p.typeName(t.text ? string : real),
                                                               t.name, build(t, built[k])));
        if (language == Language::Java)
            static_cast<ZYRDGenJavaProgram&>(p).writeStaticArray(*statics.back());
        else
            p << *statics.back();
    }
    p << (language == Language::Java ? "public static void main(String[] args) {\n"
                                     : "int main(void) {\n");
    for (size_t k = 0; k < tables().size() && locals; ++k) {
        const Table& t = tables()[k];
        p.writeVarDeclInit(p.typeName(t.text ? string : real), ZYRDGenIdent(t.name),
                           build(t, built[k]));
    }
    for (const Table& t : tables()) {
        if (language != Language::Java)
            p << "(void)" << t.name << ";\n";
        printCells(p, t, t.name, language);
    }
    if (language == Language::Java) {
        p << "System.out.print(\"\\n\");\n}\n}\n";
    } else {
        p << "printf(\"\\n\");\nreturn 0;\n}\n";
    }
    return text.str();
}

class codegen_text_tables : public GenDirTest {
protected:
    codegen_text_tables() : GenDirTest("/tmp/zyrtexttablesXXXXXX") {}
};

TEST_F(codegen_text_tables, CompileStrictlyAndPrintTheirValues) {
    const bool java =
        std::system("command -v javac >/dev/null 2>&1 && command -v java >/dev/null 2>&1") == 0;
    struct Case {
        Language language;
        const char* file;
        std::string build; // compile (and run) line; the source path is appended
    };
    const Case cases[] = {
        {Language::C, "tables.c",
         std::string(ZYR_CC) + " -std=c99 -pedantic-errors -Wall -Wextra -Werror"},
        {Language::Cpp, "tables.cpp",
         std::string(ZYR_CXX) +
             " -std=c++17 -pedantic-errors -Wall -Wextra -Wwrite-strings -Werror"},
        {Language::Java, "ZyrTextTables.java", "javac -Xlint:all -Werror -encoding UTF-8"},
    };
    for (const Case& c : cases) {
        if (c.language == Language::Java && !java) {
            ADD_FAILURE()
                << "javac and java are not installed (scripts/install-deps installs them)";
            continue;
        }
        for (const bool locals : {false, true}) {
            SCOPED_TRACE(std::string(c.file) + (locals ? " (locals)" : " (statics)"));
            const std::string text = programText(c.language, locals);
            const std::string source = write(c.file, text);
            std::string command;
            if (c.language == Language::Java) {
                command = c.build + " -d '" + dir_ + "' " + source + " 2>&1 && java -cp '" + dir_ +
                          "' ZyrTextTables 2>&1";
            } else {
                const std::string binary = "'" + dir_ + "/" + c.file + ".bin'";
                command = c.build + " -o " + binary + " " + source + " 2>&1 && " + binary + " 2>&1";
            }
            EXPECT_EQ(run(command), expected(c.language)) << text;
        }
    }
}

} // namespace
