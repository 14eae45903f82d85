// ZYRDGenCModel: the C frame of a model-apply program.
#include "kernel/codegen/ZYRDGenCModel.h"

#include <string>

#include "kernel/codegen/ZYRDGenByRefIdent.h"
#include "kernel/codegen/ZYRDGenCProgram.h"
#include "kernel/codegen/ZYRDGenIntExpr.h"
#include "kernel/codegen/ZYRDGenMemberVariable.h"
#include "kernel/codegen/ZYRDGenOpExpr.h"
#include "kernel/codegen/ZYRDGenStringExpr.h"
#include "kernel/codegen/ZYRDGenUtil.h"
#include "kernel/codegen/ZYRDGenVariable.h"

namespace {

const char* missingValue(ZYR_TYP type) {
    return type == ZYR_TYP_REAL ? "ZYR_MISSING_REAL;\n" : "ZYR_MISSING_STRING;\n";
}

} // namespace

ZYRDGenCModel::ZYRDGenCModel(ZYRDGenCProgram& program) : ZYRDGenModel(program) {}

void ZYRDGenCModel::setModelType(ZYRDGenModelType type) {
    type_ = type;
}

bool ZYRDGenCModel::isClassification() const {
    return type_ == 3 || type_ == 1;
}

bool ZYRDGenCModel::isPrediction() const {
    return type_ == 4 || type_ == 5;
}

void ZYRDGenCModel::beginCode(int withSetFunctions) {
    start(name_);
    program_ << "\n";
    writeMembers();

    _Ident inputStruct(id_.forTypes(), "Input");
    if (withSetFunctions != 0) {
        writeIfdefLink(program_, "zyrModel", id_.forNames(), "ResetValues");
        program_ << "\nvoid " << id_.forNames() << "ResetValues"
                 << "("
                 << "struct " << inputStruct << "*);\n\n";
    }

    setInputVar(new ZYRDGenVariable(_TypeIdent(*this, "Input").setStruct().addr(ZYR_BY_POINTER),
                                    ZYRDGenIdent("pf")));
    if (isClassification()) {
        setResultVar(new ZYRDGenVariable(
            _TypeIdent(*this, "PredictedClass").setStruct().addr(ZYR_BY_POINTER),
            ZYRDGenIdent("res")));
    } else if (isPrediction()) {
        setResultVar(new ZYRDGenVariable(
            _TypeIdent(*this, "PredictedValue").setStruct().addr(ZYR_BY_POINTER),
            ZYRDGenIdent("res")));
    }

    program_ << "\n";
    writeApplyFuncDecl();

    if (withSetFunctions != 0) {
        program_ << "\n";
        writeSetFn(ZYR_TYP_REAL, true);
        writeSetFn(ZYR_TYP_STRING, true);
    }

    program_ << "\n\n/*---------------  begin code ----------------- */\n\n"
             << "#ifdef ZYR_INCLUDE_CODE\n\n";

    if (withSetFunctions != 0) {
        writeFieldTable();
        writeSetFn(ZYR_TYP_REAL, false);
        writeSetFn(ZYR_TYP_STRING, false);
        writeResetFn();
    }
}

void ZYRDGenCModel::writeMembers() {
    program_ << "/* structure for passing input values */\n"
             << "struct " << _Ident(id_.forTypes(), "Input") << " {\n";
    for (int i = 0; i < fields_.count(); ++i) {
        const ZYRDGenIdent& field = fields_.identAt(i);
        std::string comment = ZYRDGenUtil::commentText(field.originalName());
        program_ << program_.typeName(fields_.typeAt(i)) << "  " << field << ";"
                 << "\t   /* ";
        program_.direct(comment.c_str());
        program_ << " */\n";
    }
    program_ << "} " << _Ident(id_.forNames(), "GlobalInput") << ";\n"
             << "#define " << _Ident(id_.forMacros(), "_NB_INPUT_FIELDS") << "  " << fields_.count()
             << "\n\n";
}

void ZYRDGenCModel::applyFunction(ZYRDGenIdent& id, ZYRDGenArgList& params) {
    id = ZYRDGenIdent(id_.forNames(), isClassification() ? "Classify" : "PredictValue");
    params.add(*inputVar());
    params.add(*resultVar());
}

void ZYRDGenCModel::writeApplyFuncDecl() {
    if (isClassification()) {
        program_ << "struct ZYRModelPredictedClass {\n"
                    "   ZYRCHAR*  classID;\n"
                    "   ZYRREAL   confidence;\n"
                    "};\n\n";
    } else if (isPrediction()) {
        program_ << "struct ZYRModelPredictedValue{\n"
                    "   ZYRREAL   predictedValue;\n"
                    "   ZYRREAL   lowerQuantileLabel;\n"
                    "   ZYRREAL   upperQuantileLabel;\n"
                    "};\n\n";
    } else {
        return;
    }
    ZYRDGenIdent id;
    ZYRDGenArgList params;
    applyFunction(id, params);
    program_ << "extern\n";
    program_.writeFuncDecl(ZYRDGenTypeIdent(ZYR_TYP_INT), id, params);
}

void ZYRDGenCModel::writeSetFn(ZYR_TYP valueType, bool declarationOnly) {
    const bool real = valueType == ZYR_TYP_REAL;
    const char* valueTypeName = program_.typenam(valueType);
    _Ident fn(*this, real ? "SetRealValue" : "SetStringValue");
    _TypeIdent inputType(*this, "Input");
    inputType.setStruct();

    if (declarationOnly) {
        program_ << "extern\n";
    }
    // The name is only read: a C++ caller may pass a literal.
    program_ << "int " << fn << "(\n\t" << inputType << " * pFields,\n\tconst ZYRCHAR* fldName,\n\t"
             << valueTypeName << " val)";
    if (declarationOnly) {
        program_ << ";\n\n";
        return;
    }
    program_ << "\n{\nint i;\nfor(i=0;i<" << _Ident(id_.forMacros(), "_NB_INPUT_FIELDS")
             << ";++i) {\nif ( strcmp(fldName,ZyrModelFields[i].fname)==0 ) {\n"
             << "if ( ZyrModelFields[i].typ != " << static_cast<int>(valueType)
             << " ) return -2;\n*(" << valueTypeName
             << "*)((char*)(pFields)+ZyrModelFields[i].offset) = val;\nreturn 0;\n}\n}\n"
             << "return -1;\n}\n\n\n";
}

void ZYRDGenCModel::writeFieldTable() {
    program_ << "/* private */\n#include <string.h>  /* strcmp() */\n\n"
                "static struct ZYRModelInput ZyrModelGlobalInput;\n\n"
                "static\nstruct {\n"
                "\tconst ZYRCHAR* fname; /* name of input field */\n"
                "\tint typ;        /* type identifier, 1=ZYRREAL, 2=ZYRCHAR* */\n"
                "\tint offset;     /* byte offset in struct ZYRModelInput */\n"
                "} ZyrModelFields"
             << "[" << _Ident(id_.forMacros(), "_NB_INPUT_FIELDS") << "] = {\n";
    for (int i = 0; i < fields_.count(); ++i) {
        const ZYRDGenIdent& field = fields_.identAt(i);
        if (i > 0) {
            program_ << ",\n";
        }
        std::string literal = ZYRDGenStringExpr::escapedText(field.originalName());
        program_ << "{ \"";
        program_.direct(literal.c_str());
        program_ << "\", " << static_cast<int>(fields_.typeAt(i).typeCode()) << ",\n  "
                 << "(int)((char*)(&ZyrModelGlobalInput." << field
                 << ")-(char*)(&ZyrModelGlobalInput)) }";
    }
    program_ << "};\n\n";
}

void ZYRDGenCModel::writeResetFn() {
    program_ << "\nvoid " << id_.forNames() << "ResetValues"
             << "(struct " << _Ident(id_.forTypes(), "Input") << "* pf)\n{\n";
    for (int i = 0; i < fields_.count(); ++i) {
        ZYR_TYP type = fields_.typeAt(i).typeCode();
        if (type != ZYR_TYP_REAL && type != ZYR_TYP_STRING) {
            continue;
        }
        program_ << "\tpf->" << fields_.identAt(i) << " = " << missingValue(type);
    }
    // No semicolon behind the body: strict C refuses an empty declaration
    // at file scope.
    program_ << "}\n\n";
}

void ZYRDGenCModel::writeApplyFuncBegin() {
    if (inputVar() == nullptr || resultVar() == nullptr) {
        return;
    }
    ZYRDGenIdent id;
    ZYRDGenArgList params;
    applyFunction(id, params);
    program_.writeFuncBegin(ZYRDGenTypeIdent(ZYR_TYP_INT), id, params);
}

void ZYRDGenCModel::writeExampleMain() {
    if (!isClassification() && !isPrediction()) {
        return;
    }
    program_ << "#include <stdio.h>  /* printf() */\n\n";
    program_.writeFuncBegin(ZYRDGenTypeIdent(ZYR_TYP_INT), ZYRDGenIdent("main"), ZYRDGenArgList());

    _TypeIdent inputType(*this, "Input");
    inputType.setStruct();
    ZYRDGenVariable input(inputType, ZYRDGenIdent("inputValues"));
    _TypeIdent resultType(*this, isClassification() ? "PredictedClass" : "PredictedValue");
    resultType.setStruct();
    ZYRDGenVariable pred(resultType, ZYRDGenIdent("pred"));
    ZYRDGenVariable rc(ZYRDGenTypeIdent(ZYR_TYP_INT), ZYRDGenIdent("rc"));

    program_ << inputType << " "
             << "inputValues"
             << ";\n";
    program_.writeVarDecl(pred);
    program_.writeVarDecl(rc);
    program_ << "\n"
             << "/* The following code is typically part of a loop  */\n"
             << "/* Please replace missing values with actual values */\n";
    for (int i = 0; i < fields_.count(); ++i) {
        ZYR_TYP type = fields_.typeAt(i).typeCode();
        if (type != ZYR_TYP_REAL && type != ZYR_TYP_STRING) {
            continue;
        }
        program_ << "inputValues"
                 << "." << fields_.identAt(i) << " = " << missingValue(type);
    }

    ZYRDGenIdent apply(id_.forNames(), isClassification() ? "Classify" : "PredictValue");
    program_ << "\n"
             << "rc = " << apply << "(" << ZYRDGenByRefIdent(input.identifier()) << ","
             << ZYRDGenByRefIdent(pred.identifier()) << ");\n\n";

    ZYRDGenIntExpr zero(0);
    program_.beginIf(ZYRDGenOpExpr(rc, "!=", zero));
    program_ << "printf(\"/* something went wrong */\\n\");\n";
    program_.endIf();

    if (isClassification()) {
        program_ << "printf(\"predicted class is '%s'\\n\","
                 << ZYRDGenMemberVariable(pred, ZYRDGenTypeIdent(ZYR_TYP_STRING), "classID")
                 << ");\n"
                 << "printf(\"confidence = %g percent\\n\",(float)"
                 << ZYRDGenMemberVariable(pred, ZYRDGenTypeIdent(ZYR_TYP_REAL), "confidence")
                 << "*100);\n";
    } else {
        program_ << "printf(\"predicted value is '%g'\\n\",(float)"
                 << ZYRDGenMemberVariable(pred, ZYRDGenTypeIdent(ZYR_TYP_REAL), "predictedValue")
                 << ");\n";
    }
    program_ << "return 0;\n";
    program_.writeFuncEnd();
}

void ZYRDGenCModel::endCode() {
    program_ << "\n#ifdef ZYR_INCLUDE_MAIN\n/* sample main program */\n";
    writeExampleMain();
    program_ << "\n#endif  /* ZYR_INCLUDE_MAIN  */\n"
             << "#endif /* ZYR_INCLUDE_CODE */\n\n";
}
