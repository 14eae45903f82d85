// ZYRDGenCppModel: the C++ frame of a model-apply program, in its
// unfinished form. It writes the classifier base class, the input class and
// the reset function, and the heads of classify and predictval; it supplies
// no sample main and no apply-function head of its own, so it stays
// abstract, and nothing in the system constructs it.
#ifndef ZYR_KERNEL_CODEGEN_ZYRDGENCPPMODEL_H
#define ZYR_KERNEL_CODEGEN_ZYRDGENCPPMODEL_H

#include "kernel/codegen/ZYRDGenModel.h"

class ZYRDGenCppProgram;

class ZYRDGenCppModel : public ZYRDGenModel {
public:
    explicit ZYRDGenCppModel(ZYRDGenCppProgram& program);

    // Stores the type; a classification model gets its base class at once.
    void setModelType(ZYRDGenModelType type) override;
    void beginCode(int withSetFunctions) override;
    void endCode() override;

    // Heads of the apply functions, ZYRModel::classify() and
    // ZYRModel::predictval().
    void writeClassifyFuncBegin();
    void writePredictValFuncBegin();

private:
    void writeApplyHead(const char* name);
};

#endif
