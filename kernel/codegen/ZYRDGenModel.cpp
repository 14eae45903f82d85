// ZYRDGenModel: prefixes, input fields and the file head of a model-apply
// program.
#include "kernel/codegen/ZYRDGenModel.h"

#include <cstring>
#include <string>

#include "kernel/codegen/MyConcat.h"
#include "kernel/codegen/ZYRDGenProgram.h"
#include "kernel/codegen/ZYRDGenUtil.h"
#include "kernel/codegen/ZYRDGenVariable.h"
#include "kernel/codegen/ZYRDUStdString.h"

namespace {

// Keeps what a model-apply program is generated from, namely its name, prefixes, input fields and
// the input and result variables, and writes the opening of the generated file. Setting the input
// fields rebuilds the field table one entry at a time and then triggers the file head, which the
// started_ flag limits to one writing. Prefixes are made lazily, the types and macros forms from
// the names form, so the first request fixes each of them.
constexpr int kFrameWidth = 61;

// Pads the text with blanks so the closing marks line up: 4 characters, 61 of text and 2 make 67,
// the same as the rule of 2 + 63 + 2. Longer text would be cut at 61.
void frameLine(ZYRDGenProgram& program, const char* text) {
    std::string line = text;
    line.resize(kFrameWidth, ' ');
    program << "/*  " << line.c_str() << "*/\n";
}

} // namespace

ZYRDGenModel::ModelId::~ModelId() {
    delete[] names_;
    delete[] types_;
    delete[] macros_;
}

const char* ZYRDGenModel::ModelId::forNames() {
    if (names_ == nullptr) {
        names_ = ZYRDUStdString::newstr(ZYRDGenUtil::kDefaultPrefix);
    }
    return names_;
}

const char* ZYRDGenModel::ModelId::forTypes() {
    if (types_ == nullptr) {
        types_ = ZYRDUStdString::newstr(forNames());
        // The conversion works in place, which is why it gets its own string and not the one
        // names_ points to.
        ZYRDGenUtil::cvtTypeName(types_);
    }
    return types_;
}

const char* ZYRDGenModel::ModelId::forMacros() {
    if (macros_ == nullptr) {
        macros_ = ZYRDUStdString::newstr(forNames());
        ZYRDGenUtil::cvtMacroName(macros_);
    }
    return macros_;
}

void ZYRDGenModel::ModelId::set(const char* text) {
    // The new string is made before the old one is freed, so text may point into the current
    // prefix.
    char* copy = ZYRDUStdString::newstr(text);
    delete[] names_;
    names_ = copy;
}

ZYRDGenModel::_Ident::_Ident(const char* prefix, const char* suffix)
    : ZYRDGenIdent(MyConcat(ZYRDGenUtil::mprefix(prefix), suffix)) {}

ZYRDGenModel::_Ident::_Ident(ZYRDGenModel& model, const char* suffix)
    : ZYRDGenIdent(MyConcat(model.modelId().forNames(), suffix)) {}

ZYRDGenModel::_TypeIdent::_TypeIdent(const char* prefix, const char* suffix)
    : ZYRDGenTypeIdent(MyConcat(ZYRDGenUtil::mprefix(prefix), suffix)) {}

ZYRDGenModel::_TypeIdent::_TypeIdent(ZYRDGenModel& model, const char* suffix)
    : ZYRDGenTypeIdent(MyConcat(model.modelId().forTypes(), suffix)) {}

ZYRDGenModel::ZYRDGenModel(ZYRDGenProgram& program) : program_(program) {}

// The header merely declares ZYRDGenVariable; deleting the two variables needs the full type,
// which is included here.
ZYRDGenModel::~ZYRDGenModel() {
    delete[] name_;
    delete inputVar_;
    delete resultVar_;
}

void ZYRDGenModel::setName(const char* name) {
    char* copy = ZYRDUStdString::newstr(name);
    delete[] name_;
    name_ = copy;
}

void ZYRDGenModel::setModelId(const char* /*id*/) {}

// The input fields are members of one structure: a field whose name makes
// the identifier of an earlier one gets a suffix, and the field table keeps
// both original names.
void ZYRDGenModel::addInputField(const ZYRDGenTypeIdent& type, const ZYRDGenIdent& id) {
    // The callback answers whether a candidate identifier is already taken, comparing
    // case-sensitively; null identifiers never clash. Adding a field named "b c" twice makes b_c
    // both times, so the second one is reported as taken.
    fields_.add(type, id.uniqueIn([this](const char* made) {
        for (int i = 0; i < fields_.count(); ++i) {
            const char* other = fields_.identAt(i).ident();
            if (made != nullptr && other != nullptr && std::strcmp(made, other) == 0)
                return true;
        }
        return false;
    }));
}

void ZYRDGenModel::addInputField(const ZYRDGenVariable& variable) {
    addInputField(variable.type(), variable.identifier());
}

void ZYRDGenModel::setInputFields(const ZYRDGenArgList& list) {
    // The list may be this model's own inputFields(), which the next line empties, so it is copied
    // first.
    const ZYRDGenArgList given(list);
    fields_ = ZYRDGenArgList();
    for (int i = 0; i < given.count(); ++i)
        addInputField(given.typeAt(i), given.identAt(i));
    // A later call replaces the fields but leaves the head as it was written.
    if (started_ == 0) {
        start(name_);
    }
}

std::time_t ZYRDGenModel::currentTime() const {
    return std::time(nullptr);
}

// Takes ownership: the variable must come from new, must not be the one already held, and is
// deleted on replacement or with the model.
void ZYRDGenModel::setInputVar(ZYRDGenVariable* variable) {
    delete inputVar_;
    inputVar_ = variable;
}

void ZYRDGenModel::setResultVar(ZYRDGenVariable* variable) {
    delete resultVar_;
    resultVar_ = variable;
}

void ZYRDGenModel::start(const char* name) {
    if (started_ != 0) {
        return;
    }
    static const char* const frameTexts[] = {
        "",
        "You can use this file as header file.",
        "",
        "When you want to compile the functions as well, use the",
        "compile option \"-DZYR_INCLUDE_CODE\" in your compile step.",
        "",
        "When you want to use the sample main() function,",
        "use the compile options \"-DZYR_INCLUDE_CODE\"",
        "and \"-DZYR_INCLUDE_MAIN\" in your compile step.",
        ""};
    const std::string rule = "/*" + std::string(63, '-') + "*/\n";
    program_ << rule.c_str();
    for (const char* text : frameTexts) {
        frameLine(program_, text);
    }
    program_ << rule.c_str();

    std::time_t now = currentTime();
    char stamp[64] = "";
    // ctime_r ends its text with a newline, which puts the closing comment mark on a line of its
    // own; the fallback keeps that layout.
    if (ctime_r(&now, stamp) == nullptr) {
        std::strcpy(stamp, "\n");
    }
    // The model's name is text from outside: it must not end the comment.
    std::string shownName = ZYRDGenUtil::commentText(name != nullptr ? name : "unknown");
    program_ << "\n/*\n** Name of model =    ";
    // The name bypasses the tracked operator because a brace in it would shift the indentation of
    // everything written afterwards.
    program_.direct(shownName.c_str());
    program_ << "\n** Generated at :     " << stamp << "*/\n\n";

    // The guard lets several generated files be compiled as one unit without defining these macros
    // twice.
    program_ << "#ifndef ZYR_GLOBAL_DEFS\n#define ZYR_GLOBAL_DEFS\n"
                "#include <math.h>   /* ? DBL_MIN */\n#include <float.h>  /* ? DBL_MIN */\n"
                "#ifndef DBL_MIN\n#define DBL_MIN -0.1243e-30\n#endif\n"
                "#define ZYRCHAR  char\n#define ZYRREAL  double\n"
                "#define ZYR_MISSING_REAL  (DBL_MIN)\n"
                "#define ZYR_MISSING_STRING  ((ZYRCHAR*)0)\n#endif\n\n\n";
    started_ = 1;
}
