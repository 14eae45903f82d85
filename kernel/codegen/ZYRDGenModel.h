// ZYRDGenModel: base of the writers of a model-apply program.
//
// A model writer writes the frame of one source file through a program
// writer: the file head, the input structure built from the model's input
// fields, the result structure, the apply function's declaration and head,
// optional set and reset functions, and a sample main. The model-specific
// code between them is the caller's, written through the same program
// writer. Names are derived from the prefix "zyrModel" (ZYRModel for
// types, ZYRMODEL for macros).
#ifndef ZYR_KERNEL_CODEGEN_ZYRDGENMODEL_H
#define ZYR_KERNEL_CODEGEN_ZYRDGENMODEL_H

#include <ctime>

#include "kernel/codegen/ZYRDGenArgList.h"
#include "kernel/codegen/ZYRDGenIdent.h"
#include "kernel/codegen/ZYRDGenTypeIdent.h"

class ZYRDGenProgram;
class ZYRDGenVariable;

// Kind of model. The C writer treats 1 as 3 and 5 as 4; other values
// select neither form.
enum ZYRDGenModelType : int { ZYR_GEN_CLASSIFICATION = 3, ZYR_GEN_PREDICTION = 4 };

class ZYRDGenModel {
public:
    // The name prefixes of a model, each made on first use and kept.
    class ModelId {
    public:
        ModelId() = default;
        ModelId(const ModelId&) = delete;
        ModelId& operator=(const ModelId&) = delete;
        ~ModelId();

        const char* forNames();
        const char* forTypes();
        const char* forMacros();
        // Replaces the names prefix; prefixes already derived are kept.
        void set(const char* text);

    private:
        char* names_ = nullptr;
        char* types_ = nullptr;
        char* macros_ = nullptr;
    };

    // An identifier made from a prefix (default "zyrModel") and a suffix.
    class _Ident : public ZYRDGenIdent {
    public:
        _Ident(const char* prefix, const char* suffix);
        _Ident(ZYRDGenModel& model, const char* suffix);
    };

    // A named type whose name is a prefix (default "zyrModel") and a
    // suffix; with a model, its types prefix.
    class _TypeIdent : public ZYRDGenTypeIdent {
    public:
        _TypeIdent(const char* prefix, const char* suffix);
        _TypeIdent(ZYRDGenModel& model, const char* suffix);
    };

    explicit ZYRDGenModel(ZYRDGenProgram& program);
    ZYRDGenModel(const ZYRDGenModel&) = delete;
    ZYRDGenModel& operator=(const ZYRDGenModel&) = delete;

    virtual void setModelType(ZYRDGenModelType type) = 0;
    virtual void beginCode(int withSetFunctions) = 0;
    virtual void writeExampleMain() = 0;
    virtual void endCode() = 0;
    virtual void writeApplyFuncBegin() = 0;
    virtual ~ZYRDGenModel();

    void setName(const char* name);
    // Accepted and not used: every generated file keeps the default
    // prefixes, on which the fixed names of the templates rely.
    void setModelId(const char* id);
    void addInputField(const ZYRDGenTypeIdent& type, const ZYRDGenIdent& id);
    void addInputField(const ZYRDGenVariable& variable);
    // Replaces the input fields by a copy of the list, then writes the file
    // head unless it is written already.
    void setInputFields(const ZYRDGenArgList& list);
    // Writes the file head (once).
    void start(const char* name);

    ZYRDGenVariable* inputVar() { return inputVar_; }
    ZYRDGenVariable* resultVar() { return resultVar_; }

    const char* name() const { return name_; }
    ZYRDGenModelType modelType() const { return type_; }
    const ZYRDGenArgList& inputFields() const { return fields_; }
    ModelId& modelId() { return id_; }
    ZYRDGenProgram& program() { return program_; }

protected:
    // The time of the head line; a test may fix it.
    virtual std::time_t currentTime() const;

    void setInputVar(ZYRDGenVariable* variable);
    void setResultVar(ZYRDGenVariable* variable);

    ModelId id_;
    ZYRDGenProgram& program_;
    char* name_ = nullptr;
    ZYRDGenModelType type_ = static_cast<ZYRDGenModelType>(0);
    ZYRDGenArgList fields_;
    int started_ = 0;

private:
    ZYRDGenVariable* inputVar_ = nullptr;
    ZYRDGenVariable* resultVar_ = nullptr;
};

#endif
