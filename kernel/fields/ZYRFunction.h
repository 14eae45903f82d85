// ZYRFunction<T>: the process-wide registries of the functions that
// function terms of computed fields call: one for real-valued functions
// (T = double) and one for string-valued functions (T = char*). A registry
// is filled on first use with its built-in functions and, once per
// process, with the user functions of the shared object "UserFunc.exe" in
// the installation directory, whose entry point "local_main" registers them
// through zyrAddRealFunction and zyrAddStringFunction.
//
// A function is called for every computation state (0 open, 1 record read,
// 2 record rejected, 3 rewind, 4 close) with the term's width and user-data
// pointer, and returns the validity of the value (1 valid, 0 missing). A
// string-valued function owns its result buffer: it makes it at state 0,
// writes every result into it (growing it when a result is longer) and
// frees it, setting the value to null, at state 4.
#ifndef ZYR_KERNEL_FIELDS_ZYRFUNCTION_H
#define ZYR_KERNEL_FIELDS_ZYRFUNCTION_H

#include "kernel/base/ZYRArray.h"
#include "kernel/fields/ZYRFieldTypes.h"

#include <ostream>

class ZYRField;
class ZYRExtendedFieldType;
class ZYRHashTable;

typedef int (*ZYRRealFunction)(ZYRField** args, long count, ZYR_ComputationState state,
                               double& value, long& width, void*& userData);
typedef int (*ZYRStringFunction)(ZYRField** args, long count, ZYR_ComputationState state,
                                 char*& value, long& width, void*& userData);

template <class T> struct ZYRFunctionPointer;
template <> struct ZYRFunctionPointer<double> { typedef ZYRRealFunction type; };
template <> struct ZYRFunctionPointer<char*> { typedef ZYRStringFunction type; };

template <class T> class ZYRFunction {
public:
    typedef typename ZYRFunctionPointer<T>::type Function;

    // Registers the function under a copy of name (rc 0), or reports 2167
    // (no name), 2164 (negative count), 2165 (no signature) or 2166 (name
    // taken; the first registration stays) and leaves the registry
    // unchanged. The function takes over the signature either way.
    ZYRFunction(short& rc, const char* name, Function f, ZYRArray<ZYRExtendedFieldType*>* signature,
                long count, int stateless, long extra);
    ZYRFunction(const ZYRFunction&) = delete;
    ZYRFunction& operator=(const ZYRFunction&) = delete;
    ~ZYRFunction();

    // The function of that name or null; the built-ins are declared first.
    static ZYRFunction<T>* get(const char* name);
    // A new list of the names in registration order (the texts stay the
    // registry's).
    static ZYRArray<char*>* getFunctionNames();
    // Declares the built-ins of the registry once, then looks for the user
    // functions once per process.
    static void functionDeclarations();
    // Only the built-ins of the registry, once.
    static void declareBuiltins();

    // Name, argument count, then the signature entries' encoded values.
    void save(std::ostream& os) const;

    const char* getName() const { return pivName; }
    ZYRArray<ZYRExtendedFieldType*>* getSignature() const { return pivSignature; }
    long getNbArguments() const { return ivNbArguments; }
    int isStateless() const { return ivStateless; }
    long getExtra() const { return ivExtra; }
    Function getFunction() const { return ivFunction; }

private:
    char* pivName = nullptr;
    ZYRArray<ZYRExtendedFieldType*>* pivSignature = nullptr;
    long ivNbArguments = 0;
    int ivStateless = 1;
    long ivExtra = 0;
    Function ivFunction = nullptr;

    static ZYRHashTable* cvHashTable;
    static ZYRArray<ZYRFunction<T>*>* cvExtend;
    static int cvFunctionsDeclared;
};

extern template class ZYRFunction<double>;
extern template class ZYRFunction<char*>;

// Registration for user code: prints "zyrAddRealFunction(... <name> ...)"
// (or zyrAddStringFunction) on standard output, then registers.
short zyrAddRealFunction(const char* name, ZYRRealFunction f,
                         ZYRArray<ZYRExtendedFieldType*>* signature, long count, int stateless,
                         long extra);
short zyrAddStringFunction(const char* name, ZYRStringFunction f,
                           ZYRArray<ZYRExtendedFieldType*>* signature, long count, int stateless,
                           long extra);

// Loads "UserFunc.exe" from ZYR_BIN_DIR once per process.
void zyrLookForUserFunctions();
// 1 when "UserFunc.exe" does not exist, 0 when it was loaded and its entry
// returned 0, -2 otherwise.
short zyrUserDefinedFunctionDeclarations();
// Loads the given shared object: 0, or -2 (2206 without a file).
short zyrUserDefinedFunctionDeclarationsExe(const char* file, const char* libraries);
// Links the blank-separated object files with the libraries into a
// temporary shared object and loads it: 0, or -2 (2205 without objects,
// 2210 when the link fails).
short zyrUserDefinedFunctionDeclarationsObj(const char* objects, const char* libraries);

// Convert a text in place; return a pointer to its terminating NUL.
char* zyrStrToLower(char* text);
char* zyrStrToUpper(char* text);

#endif
