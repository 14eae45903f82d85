// ZYRFunctionTerm: reading a function term and calling its function.
#include "kernel/fields/ZYRFunctionTerm.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRExtendedFieldType.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/input/ZYRDataInput.h"
#include "kernel/input/ZYRInputText.h"

#include <algorithm>
#include <string>
#include <vector>

template <class T> ZYRFunctionTerm<T>::ZYRFunctionTerm() = default;

template <class T>
ZYRFunctionTerm<T>::ZYRFunctionTerm(short& rc, std::istream& par, ZYRDataInput* input) {
    rc = 0;
    char* name = nullptr;
    ZYRBuffer::readToken(par, name);
    std::string functionName(name);
    delete[] name;
    long count = 0;
    if ((rc = ZYRInputText::readLong(par, count, functionName.c_str())) != 0) {
        return;
    }
    if (count < 0) {
        char number[32];
        rc = ZYRMsg::exception(-2, 0, 2076, functionName.c_str(),
                               ZYRInputText::decimal(count, number));
        return;
    }
    // The arguments are gathered as they are read: the count alone must not
    // size memory.
    std::vector<ZYRField*> arguments;
    for (long i = 0; i < count; ++i) {
        char* line = nullptr;
        short lineRc = ZYRBuffer::getLine(par, line, 1, 1);
        ZYRField* field = nullptr;
        if (lineRc != 0 || !zyrGetArgumentField(input, line, this->pivConstants, field)) {
            rc = ZYRMsg::exception(-2, 0, 2009, input != nullptr ? input->getName() : "",
                                   line != nullptr && line[0] != '\0' ? line + 1 : "");
            delete[] line;
            return;
        }
        delete[] line;
        arguments.push_back(field);
    }
    this->pivArguments = new ZYRField*[arguments.empty() ? 1 : arguments.size()]();
    std::copy(arguments.begin(), arguments.end(), this->pivArguments);
    this->ivNbArguments = count;
    rc = bind(functionName.c_str());
}

template <class T> ZYRFunctionTerm<T>::~ZYRFunctionTerm() {
    if (pivUserData != nullptr && pivFunction != nullptr) {
        pivFunction->getFunction()(this->pivArguments, this->ivNbArguments, ZYR_CS_CLOSE, ivValue,
                                   this->ivFieldWidth, pivUserData);
    }
}

template <class T> short ZYRFunctionTerm<T>::bind(const char* functionName) {
    pivFunction = ZYRFunction<T>::get(functionName);
    if (pivFunction == nullptr) {
        return ZYRMsg::exception(-2, 0, 2019, functionName, ZYRTerm<T>::returnType());
    }
    this->ivOrderDependent = pivFunction->isStateless() ? 0 : 1;
    return ZYRExtendedFieldType::checkSignature(functionName, this->pivArguments,
                                                this->ivNbArguments, pivFunction->getSignature(),
                                                pivFunction->getNbArguments());
}

template <class T>
short ZYRFunctionTerm<T>::initialize(const char* functionName, ZYRField** args, long count) {
    delete[] this->pivArguments;
    this->pivArguments = args;
    this->ivNbArguments = count;
    return bind(functionName);
}

template <class T> int ZYRFunctionTerm<T>::eval(T& value, ZYR_ComputationState state) {
    if (pivFunction == nullptr) {
        value = ZYRTerm<T>::invalidValue();
        return 0;
    }
    int valid = pivFunction->getFunction()(this->pivArguments, this->ivNbArguments, state, ivValue,
                                           this->ivFieldWidth, pivUserData);
    value = ivValue;
    return valid;
}

template class ZYRFunctionTerm<double>;
template class ZYRFunctionTerm<char*>;
