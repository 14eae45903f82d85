// ZYRDGenProgram: tracked text, indentation and the shared statement
// writers.
#include "kernel/codegen/ZYRDGenProgram.h"

#include <cstring>
#include <iostream>
#include <locale>
#include <ostream>
#include <string>

#include "kernel/codegen/ZYRDGenArgList.h"
#include "kernel/codegen/ZYRDGenArrayInitializer.h"
#include "kernel/codegen/ZYRDGenExpr.h"
#include "kernel/codegen/ZYRDGenIdent.h"
#include "kernel/codegen/ZYRDGenStringExpr.h"
#include "kernel/codegen/ZYRDGenVariable.h"
#include "kernel/codegen/ZYRDUStdString.h"

// Turns text, values and expression nodes into indented source on a stream the caller owns and
// must keep alive. Two counters carry the layout: level_ is the current depth, and pending_ is the
// number of blanks owed before the next output. Tracked text updates both by itself, while
// whatever goes straight to out_ changes neither, so the statement writers adjust them by hand.
// Nodes write themselves back through the same writer, and each begin call needs its matching end
// call to restore the depth.
ZYRDGenProgram::ZYRDGenProgram(std::ostream& out) : out_(out) {
    // Generated numbers must read the same whatever the user's locale.
    out_.imbue(std::locale::classic());
}

ZYRDGenProgram::~ZYRDGenProgram() = default;

// A zero or negative count writes nothing, so a surplus closing brace that takes the level below
// zero still produces output.
void ZYRDGenProgram::writeBlanks(int n) {
    for (int i = 0; i < n; ++i) {
        out_.put(' ');
    }
}

ZYRDGenProgram& ZYRDGenProgram::direct(const char* text) {
    // Null has to be caught here because streaming a null character pointer is undefined; typeName
    // can return null for a type without a name.
    if (text != nullptr) {
        out_ << text;
    }
    return *this;
}

ZYRDGenProgram& ZYRDGenProgram::operator<<(const char* text) {
    if (text == nullptr) {
        return *this;
    }
    for (const char* p = text; *p != '\0'; ++p) {
        char c = *p;
        if (c == '{') {
            // Raising the level leaves pending_ alone, so the line holding the brace keeps its old
            // indentation and the next line gets the new one.
            level_ += kIndentStep;
        } else if (c == '}') {
            level_ -= kIndentStep;
            // Blanks still owed mean the brace is the first character of its line, and it must
            // line up with its opener. In "{\nx;\n}" the newline after x; sets pending_ to 3, and
            // the brace lowers both level_ and pending_ to 0.
            if (pending_ != 0) {
                pending_ = level_;
            }
        }
        writeBlanks(pending_);
        pending_ = 0;
        out_.put(c);
        // Armed after the newline is put out, so the blanks land at the start of the following
        // line.
        if (c == '\n') {
            pending_ = level_;
        }
    }
    return *this;
}

// A brace or newline passed as a single character is a plain value here: it moves no level and
// arms no indentation.
ZYRDGenProgram& ZYRDGenProgram::operator<<(char c) {
    indentFlush();
    out_ << c;
    return *this;
}

ZYRDGenProgram& ZYRDGenProgram::operator<<(int value) {
    indentFlush();
    out_ << value;
    return *this;
}

ZYRDGenProgram& ZYRDGenProgram::operator<<(long value) {
    indentFlush();
    out_ << value;
    return *this;
}

ZYRDGenProgram& ZYRDGenProgram::operator<<(double value) {
    indentFlush();
    // The number of digits follows the precision of the caller's stream, which this class leaves
    // as it finds it.
    out_ << value;
    return *this;
}

ZYRDGenProgram& ZYRDGenProgram::operator<<(ZYRDGenProgram& (*manipulator)(ZYRDGenProgram&)) {
    return manipulator(*this);
}

// Writes the full level whatever was pending, then clears the debt so that the next output does
// not indent a second time. It belongs at the start of a line.
ZYRDGenProgram& ZYRDGenProgram::indent() {
    writeBlanks(level_);
    pending_ = 0;
    return *this;
}

ZYRDGenProgram& ZYRDGenProgram::indentFlush() {
    writeBlanks(pending_);
    pending_ = 0;
    return *this;
}

ZYRDGenProgram& ZYRDGenProgram::begin() {
    out_ << " (\n";
    // Tracked text reacts to braces but not to parentheses, so the level is raised by hand.
    level_ += kIndentStep;
    pending_ = level_;
    return *this;
}

ZYRDGenProgram& ZYRDGenProgram::beginIf(const ZYRDGenExpr& expr) {
    writeIfBegin(expr);
    return *this;
}

ZYRDGenProgram& ZYRDGenProgram::endIf() {
    writeIfEnd();
    return *this;
}

const char* ZYRDGenProgram::typeName(const ZYRDGenTypeIdent& type) {
    if (type.typeCode() == ZYR_TYP_NAMED) {
        return type.name();
    }
    return typenam(type.typeCode());
}

ZYRDGenProgram& ZYRDGenProgram::operator<<(const ZYRDGenTypeIdent& type) {
    indentFlush();
    if (type.isStruct()) {
        out_ << "struct ";
    }
    // A code the rendering has no name for yields null, which direct skips.
    direct(typeName(type));
    writeValRefPtr(type.addrKind());
    return *this;
}

void ZYRDGenProgram::writeAssignStmt(const ZYRDGenExpr& id, const ZYRDGenExpr& expr) {
    indent();
    *this << id;
    out_ << " = ";
    *this << expr;
    out_ << ";\n";
    // The line end went straight to the stream, so the indentation of the next line has to be
    // armed here.
    pending_ = level_;
}

void ZYRDGenProgram::writeIfBegin(const ZYRDGenExpr& expr) {
    indent();
    out_ << "if ( ";
    *this << expr;
    out_ << " ) { \n";
    // The brace above was not tracked; without this step the body would stay at the depth of the
    // if.
    level_ += kIndentStep;
    pending_ = level_;
}

void ZYRDGenProgram::writeIfEnd() {
    // Lowered before indenting, so the closing brace stands under its if and not under the body.
    level_ -= kIndentStep;
    indent();
    out_ << "} /*endif*/\n";
    pending_ = level_;
}

void ZYRDGenProgram::writeWhileBegin(const ZYRDGenExpr& expr) {
    indent();
    out_ << "while ( ";
    *this << expr;
    out_ << " ) { \n";
    level_ += kIndentStep;
    pending_ = level_;
}

void ZYRDGenProgram::writeWhileEnd() {
    level_ -= kIndentStep;
    indent();
    out_ << "} /*endwhile*/\n";
    pending_ = level_;
}

void ZYRDGenProgram::writeFuncParam(const ZYRDGenTypeIdent& type, const ZYRDGenIdent& id,
                                    const ZYRDGenArgList& params) {
    *this << type << " " << id << "(";
    for (int i = 0; i < params.count(); ++i) {
        if (i > 0) {
            out_ << ",";
        }
        // Each parameter gets its own line: one blank, the blanks of the current level, a tab,
        // then type and name.
        out_ << "\n ";
        indent();
        out_ << "\t";
        *this << params.typeAt(i) << " " << params.identAt(i);
    }
    out_ << ")";
}

void ZYRDGenProgram::writeFuncDecl(const ZYRDGenTypeIdent& type, const ZYRDGenIdent& id,
                                   const ZYRDGenArgList& params) {
    writeFuncParam(type, id, params);
    out_ << ";\n";
}

void ZYRDGenProgram::writeFuncBegin(const ZYRDGenTypeIdent& type, const ZYRDGenIdent& id,
                                    const ZYRDGenArgList& params) {
    writeFuncParam(type, id, params);
    // Written directly, the brace stands at column zero at any level.
    out_ << "\n{";
    level_ += kIndentStep;
    pending_ = level_;
    out_ << std::endl;
}

void ZYRDGenProgram::writeFuncEnd() {
    out_ << "}\n\n";
    level_ -= kIndentStep;
    // The last body line has left its indentation owed; cleared here, it does not leak into
    // whatever follows the function.
    pending_ = 0;
    out_ << std::endl;
}

// Writes the names from the list and ignores the types, so a parameter list can serve as the
// arguments. The call has no semicolon, which leaves the caller free to use it inside an
// expression.
void ZYRDGenProgram::writeFuncCall(const ZYRDGenIdent& id, const ZYRDGenArgList& args) {
    *this << " " << id << "(";
    for (int i = 0; i < args.count(); ++i) {
        if (i > 0) {
            out_ << ",";
        }
        *this << " " << args.identAt(i);
    }
    out_ << ")";
}

ZYRDGenProgram& ZYRDGenProgram::writeVarDecl(const ZYRDGenVariable& variable) {
    indent();
    *this << variable.type() << " " << variable.identifier() << ";\n";
    return *this;
}

ZYRDGenProgram& ZYRDGenProgram::writeVarDecl(const char* typeText, const ZYRDGenExpr& id) {
    indent();
    *this << typeText << " " << id << ";\n";
    return *this;
}

ZYRDGenProgram& ZYRDGenProgram::writeVarDeclA(const ZYRDGenTypeIdent& type, const ZYRDGenExpr& id,
                                              const ZYRDGenExpr& size) {
    indent();
    *this << type << " " << id << "[" << size;
    // This end is untracked and nothing is armed, so tracked text that follows starts at column
    // zero unless indent() is called first. writeVarDecl differs: its tracked newline arms the
    // next line.
    out_ << "];\n";
    return *this;
}

ZYRDGenProgram& ZYRDGenProgram::writeVarDeclA(const ZYRDGenVariable& variable,
                                              const ZYRDGenExpr& size) {
    return writeVarDeclA(variable.type(), variable.identifier(), size);
}

ZYRDGenProgram& ZYRDGenProgram::writeVarDeclA2(const ZYRDGenTypeIdent& type, const ZYRDGenExpr& id,
                                               const ZYRDGenExpr& size1, const ZYRDGenExpr& size2) {
    indent();
    *this << type << " " << id;
    out_ << "[";
    *this << size1;
    out_ << "][";
    *this << size2;
    out_ << "];\n";
    return *this;
}

std::string ZYRDGenProgram::stringLiteral(const char* text) const {
    return "\"" + ZYRDGenStringExpr::escapedText(text) + "\"";
}

bool ZYRDGenProgram::allowsEmptyInitializer() const {
    return false;
}

void ZYRDGenProgram::writeArrayBounds(const ZYRDGenExpr& init) {
    if (!init.isArray())
        return;
    out_ << "[]";
    if (init.isArray2()) {
        const auto* table = dynamic_cast<const ZYRDGenArrayInitializer*>(&init);
        // An initializer of another class, or a table whose rows are all empty, gives 0 and is
        // written as 1, since C has no zero-length arrays.
        const int row = table != nullptr ? table->longestRow() : 0;
        out_ << "[" << std::to_string(row > 0 ? row : 1) << "]";
    }
}

ZYRDGenProgram& ZYRDGenProgram::writeVarDeclInit(const char* typeText, const ZYRDGenExpr& id,
                                                 const ZYRDGenExpr& init) {
    indent();
    *this << typeText << " " << id;
    writeArrayBounds(init);
    out_ << " = ";
    *this << init;
    out_ << ";\n";
    return *this;
}

// Reading the marker of a destroyed node is the point of this check, so the
// sanitizer's object-type check, which reports that very read, is off here.
__attribute__((no_sanitize("vptr"))) ZYRDGenProgram& operator<<(ZYRDGenProgram& program,
                                                                const ZYRDGenExpr& expr) {
    // Owed blanks go out before the marker is checked, so a destroyed node still uses up the
    // line's indentation.
    program.indentFlush();
    // The marker is read before any virtual call: a destroyed node has no
    // usable virtual table any more.
    if (expr.marker() != ZYRDGenExpr::kLiveMarker) {
        std::cerr << std::endl;
        return program;
    }
    // The node picks its own text and calls back into this writer, which is how nested expressions
    // unfold.
    expr.writeTo(program);
    return program;
}

ZYRDGenProgram& operator<<(ZYRDGenProgram& program, const ZYRDUStdString& text) {
    return program << text.c_str();
}

ZYRDGenProgram& begin(ZYRDGenProgram& program) {
    return program.begin();
}

ZYRDGenProgram& indent(ZYRDGenProgram& program) {
    return program.indent();
}

ZYRDGenProgram& endif(ZYRDGenProgram& program) {
    program.writeIfEnd();
    return program;
}

void writeIfdefLink(ZYRDGenProgram& program, const char* defaultName, const char* modelName,
                    const char* suffix) {
    // With equal names the #define would map a name onto itself, so nothing is written.
    if (modelName == nullptr ||
        (defaultName != nullptr && std::strcmp(defaultName, modelName) == 0)) {
        return;
    }
    // The #ifndef lets a definition made earlier in the compilation win over this one.
    program << "\n#ifndef " << defaultName << suffix << "\n#define " << defaultName << suffix
            << "  " << modelName << suffix << "\n#endif\n";
}
