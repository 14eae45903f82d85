// ZYRDGenCModel: the writer of a model-apply program in C.
//
// The file it writes has three parts: a header part (global definitions,
// the input structure, the result structure and the declarations), a code
// part inside "#ifdef ZYR_INCLUDE_CODE" (optional set and reset functions,
// the caller's model code and the apply function), and a sample main inside
// "#ifdef ZYR_INCLUDE_MAIN". Calling order: setName, addInputField per
// field, setModelType, beginCode, the caller's code, writeApplyFuncBegin,
// the caller's body and writeFuncEnd, endCode.
#ifndef ZYR_KERNEL_CODEGEN_ZYRDGENCMODEL_H
#define ZYR_KERNEL_CODEGEN_ZYRDGENCMODEL_H

#include "kernel/codegen/ZYRDGenModel.h"

class ZYRDGenCProgram;

class ZYRDGenCModel : public ZYRDGenModel {
public:
    explicit ZYRDGenCModel(ZYRDGenCProgram& program);

    void setModelType(ZYRDGenModelType type) override;
    // A non-zero flag adds the set and reset functions of input values.
    void beginCode(int withSetFunctions) override;
    void writeExampleMain() override;
    void endCode() override;
    void writeApplyFuncBegin() override;

private:
    bool isClassification() const;
    bool isPrediction() const;

    void writeMembers();
    void writeApplyFuncDecl();
    void writeSetFn(ZYR_TYP valueType, bool declarationOnly);
    void writeFieldTable();
    void writeResetFn();
    // The apply function's identifier (zyrModelClassify or
    // zyrModelPredictValue) and its parameters, the input and result
    // variables.
    void applyFunction(ZYRDGenIdent& id, ZYRDGenArgList& params);
};

#endif
