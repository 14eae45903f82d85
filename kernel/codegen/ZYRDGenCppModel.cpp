// ZYRDGenCppModel: the C++ frame of a model-apply program.
#include "kernel/codegen/ZYRDGenCppModel.h"

#include <string>

#include "kernel/codegen/ZYRDGenCppProgram.h"
#include "kernel/codegen/ZYRDGenProgram.h"
#include "kernel/codegen/ZYRDGenUtil.h"
#include "kernel/codegen/ZYRDGenVariable.h"

// Writes the fixed C++ text around a generated model. setModelType() has to come before
// beginCode(), which reads the stored type, and the input fields must be added by then too,
// because their count and members are written at that point. beginCode() opens the
// ZYR_INCLUDE_CODE block and endCode() closes it, so the function heads belong between the two.
// All text goes to the one program writer in call order.
ZYRDGenCppModel::ZYRDGenCppModel(ZYRDGenCppProgram& program) : ZYRDGenModel(program) {}

void ZYRDGenCppModel::setModelType(ZYRDGenModelType type) {
    type_ = type;
    // Other model types are stored but write nothing here.
    if (type != ZYR_GEN_CLASSIFICATION) {
        return;
    }
    program_ << "class ZYRClassifier {\npublic:\n   const ZYRCHAR*  classID;\n"
                "   ZYRREAL   confidence;\n"
             << "   virtual ";
    program_.writeFuncDecl(ZYRDGenTypeIdent(ZYR_TYP_INT), ZYRDGenIdent("classify"),
                           ZYRDGenArgList());
    program_ << "};\n\n";
}

void ZYRDGenCppModel::beginCode(int withSetFunctions) {
    start(name_);
    _Ident inputClass(id_.forTypes(), "Input");
    _Ident countMacro(id_.forMacros(), "_NB_INPUT_FIELDS");
    program_ << "\n"
             << "#define " << countMacro << "  " << fields_.count() << "\n";
    // Ties the general ZYR_MODEL_NB_INPUT_FIELDS to this model's own macro under an #ifndef, so a
    // definition made earlier stays in force.
    writeIfdefLink(program_, "ZYR_MODEL", id_.forMacros(), "_NB_INPUT_FIELDS");
    program_ << "\n"
             << "class " << inputClass << " : public "
             << (type_ == ZYR_GEN_CLASSIFICATION ? "ZYRClassifier" : nullptr) << " {\n"
             << "public:\n ";
    for (int i = 0; i < fields_.count(); ++i) {
        const ZYRDGenIdent& field = fields_.identAt(i);
        std::string comment = ZYRDGenUtil::commentText(field.originalName());
        program_ << "\t" << program_.typenam(fields_.typeAt(i).typeCode()) << "  " << field << ";"
                 << "\t   /* ";
        program_.direct(comment.c_str());
        program_ << " */\n";
    }
    program_ << "\n\tvoid "
             << "ResetValues"
             << "();\n"
             << "\n\t";
    program_.writeFuncDecl(ZYRDGenTypeIdent(ZYR_TYP_INT), ZYRDGenIdent("classify"),
                           ZYRDGenArgList());
    program_ << "\n};\n\n";

    // Placeholders: the C++ form addresses members directly.
    setInputVar(new ZYRDGenVariable(ZYRDGenTypeIdent(ZYR_TYP_PLACEHOLDER).addr(ZYR_BY_REFERENCE),
                                    ZYRDGenIdent(nullptr)));
    setResultVar(new ZYRDGenVariable(ZYRDGenTypeIdent(ZYR_TYP_PLACEHOLDER).addr(ZYR_BY_REFERENCE),
                                     ZYRDGenIdent(nullptr)));

    program_ << "\n\n/*--------  begin code ---------- */\n\n"
             << "#ifdef ZYR_INCLUDE_CODE\n\n";
    // The flag governs the definition only; the class above declares ResetValues() either way.
    if (withSetFunctions != 0) {
        program_ << "\nvoid " << inputClass << "::"
                 << "ResetValues"
                 << "()\n{\n";
        for (int i = 0; i < fields_.count(); ++i) {
            ZYR_TYP type = fields_.typeAt(i).typeCode();
            // Missing-value constants are used for real and string fields; a field of another type
            // is declared in the class but gets no assignment here.
            if (type != ZYR_TYP_REAL && type != ZYR_TYP_STRING) {
                continue;
            }
            program_ << "\t" << fields_.identAt(i) << " = "
                     << (type == ZYR_TYP_REAL ? "ZYR_MISSING_REAL;\n" : "ZYR_MISSING_STRING;\n");
        }
        program_ << "};\n\n";
    }
}

// Leaves the function body open: the caller writes the statements and then ends it with
// writeFuncEnd() on the program.
void ZYRDGenCppModel::writeApplyHead(const char* name) {
    program_ << "\n";
    program_.writeFuncBegin(ZYRDGenTypeIdent(ZYR_TYP_INT), ZYRDGenIdent(id_.forTypes(), name),
                            ZYRDGenArgList());
}

void ZYRDGenCppModel::writeClassifyFuncBegin() {
    writeApplyHead("classify");
}

void ZYRDGenCppModel::writePredictValFuncBegin() {
    writeApplyHead("predictval");
}

// Closes the #ifdef written by beginCode(); without this call the generated file has an unbalanced
// conditional.
void ZYRDGenCppModel::endCode() {
    program_ << " /** !? add example **/\n"
             << "#endif /* ZYR_INCLUDE_CODE */\n\n";
}
