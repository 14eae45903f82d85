// ZYRMiningParameters: the class-level parameters of a run and their reset.
#include "kernel/params/ZYRMiningParameters.h"

#include "kernel/fields/ZYRField.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/input/ZYROutputCursor.h"

char* ZYRMiningParameters::pcvParameterFileName = nullptr;
char* ZYRMiningParameters::pcvTBVersion = nullptr;
char* ZYRMiningParameters::pcvSettingsName = nullptr;
char* ZYRMiningParameters::pcvMessageFileName = nullptr;
char* ZYRMiningParameters::pcvLastMessageFileName = nullptr;
char* ZYRMiningParameters::pcvTraceFileName = nullptr;
char* ZYRMiningParameters::pcvStatusFileName = nullptr;
long ZYRMiningParameters::pcvTraceLevel = 0;
char* ZYRMiningParameters::pcvMiningSettings = nullptr;
long ZYRMiningParameters::cvMclType = 0;
ZYRArray<char*>* ZYRMiningParameters::pcvCallStack = nullptr;
char* ZYRMiningParameters::pcvTempDirectory = nullptr;
char* ZYRMiningParameters::pcvWorkingDirectory = nullptr;
long ZYRMiningParameters::cvMemorySize = 0;
long ZYRMiningParameters::cvMaxNbOfNumericValues = 50;
char* ZYRMiningParameters::pcvOptions = nullptr;
long ZYRMiningParameters::cvResultType = 0;
ZYRDataSourceInput* ZYRMiningParameters::pcvDataSourceInput = nullptr;
ZYROutputCursor* ZYRMiningParameters::pcvOutputCursor = nullptr;
long ZYRMiningParameters::cvOutputType = 0;
ZYRArray<char*>* ZYRMiningParameters::pcvStatisticsFields = nullptr;

namespace {

void release(char*& text) {
    delete[] text;
    text = nullptr;
}

void release(ZYRArray<char*>*& list) {
    if (list != nullptr) {
        for (long i = 0; i < list->numberOfElements(); ++i) {
            delete[] list->get(i);
        }
    }
    delete list;
    list = nullptr;
}

} // namespace

void ZYRMiningParameters::reinitStaticVars() {
    release(pcvParameterFileName);
    release(pcvTBVersion);
    release(pcvSettingsName);
    release(pcvMessageFileName);
    release(pcvTraceFileName);
    release(pcvStatusFileName);
    pcvTraceLevel = 0;
    release(pcvMiningSettings);
    cvMclType = 0;
    release(pcvCallStack);
    release(pcvTempDirectory);
    release(pcvWorkingDirectory);
    cvMemorySize = 0;
    cvMaxNbOfNumericValues = 50;
    ZYRField::cvMaxNbOfNumericValues = 50;
    release(pcvOptions);
    cvResultType = 0;
    delete pcvDataSourceInput;
    pcvDataSourceInput = nullptr;
    delete pcvOutputCursor;
    pcvOutputCursor = nullptr;
    release(pcvStatisticsFields);
}
