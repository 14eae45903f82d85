// ZYRMsg: first cut of the message service, enough to link against. The
// file handling, the catalogue and the status file follow.
#include "kernel/base/ZYRMsg.h"

#include <cstdio>
#include <cstdlib>
#include <new>

const char* ZYRMsg::pcvMessageCatalogue = "zyr.cat";
long ZYRMsg::cvExcId = -1;
ZYR_Component ZYRMsg::cvComponent = 2;
long ZYRMsg::cvTraceLevel = 0;
short ZYRMsg::cvSeverestReturnCode = 0;

namespace {
void (*abortHook)(int) = nullptr;
}

short ZYRMsg::init(const char*, const char*, const char*, long traceLevel, const char*) {
    cvTraceLevel = traceLevel;
    return 0;
}

short ZYRMsg::exception(short sev, ZYR_Component component, long number, const char*, const char*,
                        const char*, const char*, const char*, const char*, const char*,
                        const char*, const char*) {
    std::fprintf(stderr, "%ld %s %s: An exception occurred.\n", number, severity(sev),
                 componentName(component));
    cvExcId = number;
    cvComponent = component;
    return sev;
}

short ZYRMsg::errorOnlyException(short sev, ZYR_Component component, long number, const char*,
                                 const char*, const char*, const char*, const char*, const char*,
                                 const char*, const char*, const char*) {
    return exception(sev, component, number);
}

void ZYRMsg::trace(ZYR_Component, long, const char*, const char*, const char*, const char*,
                   const char*, const char*, const char*, const char*, const char*) {}

void ZYRMsg::trace(ZYR_Component, long, long, const char*, const char*, const char*, const char*,
                   const char*, const char*, const char*, const char*, const char*) {}

void ZYRMsg::setMessage(const char*, ZYR_Component component, long number, const char*, const char*,
                        const char*, const char*, const char*, const char*, const char*,
                        const char*, const char*) {
    cvExcId = number;
    cvComponent = component;
}

int ZYRMsg::getLastException(ZYR_Component& component, long& number, const char*& text) {
    text = "";
    return getLastException(component, number);
}

int ZYRMsg::getLastException(ZYR_Component& component, long& number) {
    component = cvComponent;
    number = cvExcId;
    return cvExcId == -1 ? 0 : 1;
}

void ZYRMsg::setNewHandler() {
    std::set_new_handler(&ZYRMsg::newHandler);
}

void ZYRMsg::newHandler() {
    if (abortHook != nullptr)
        abortHook(2);
    std::exit(2);
}

void ZYRMsg::setAbortHook(void (*hook)(int)) {
    abortHook = hook;
}

short ZYRMsg::initStatus(const char*, long, const char* const*, ZYR_MiningClass) {
    return 0;
}
void ZYRMsg::writeStatus(long, long, double, long, double, long, const char*, const char*,
                         const char*, const char*, const char*, const char*, const char*,
                         const char*, const char*) {}
void ZYRMsg::updateStatusPhase(long, long, double) {}
void ZYRMsg::updateStatusIteration(long, double) {}
void ZYRMsg::incrementStatusIteration(long) {}
void ZYRMsg::updateStatusProgress(double) {}
void ZYRMsg::incrementStatusProgress(double) {}
void ZYRMsg::updateStatusQuality(long, double) {}
void ZYRMsg::updateStatusMessage(long, const char*, const char*, const char*, const char*,
                                 const char*, const char*, const char*, const char*, const char*) {}
void ZYRMsg::writeCurrentStatus() {}
void ZYRMsg::getStatus(long& phase, long& iteration, double& progress, long& qualityMeasureId,
                       double& qualityValue, long& infoMessageId) {
    phase = iteration = qualityMeasureId = infoMessageId = 0;
    progress = qualityValue = 0.0;
}

const char* ZYRMsg::severity(short sev) {
    switch (sev) {
    case 0:
        return "(I)";
    case 1:
        return "(W)";
    case -3:
        return "(S)";
    default:
        return "(E)";
    }
}

const char* ZYRMsg::componentName(ZYR_Component) {
    return "Unknown Component";
}
const char* ZYRMsg::saveLcNumericLocale() {
    return "C";
}
int ZYRMsg::restoreLcNumericLocale() {
    return 1;
}
const char* ZYRMsg::setupZYRMsg() {
    return pcvMessageCatalogue;
}

void ZYRMsg_AssertHandler(const char*, const char*, int) {}
