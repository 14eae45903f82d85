// Finding a settings object by its name alone, and listing all of them.
//
// A name is unique within one settings class of a mining base, not across
// classes: the runner tries the classes in a fixed order, and the first one
// that holds the name wins. The order is a table of one row a class (its
// name, the context of its error line, its typed element and extent look-up),
// which also orders the listing. Generic settings have no row: the runner
// cannot run them.
//
// The table itself is zyrRunnerClassRows(), defined by the program that
// links this code: zyrrunner's rows name the settings classes of the object
// model.
#ifndef ZYR_RUNNER_ZYRRUNNERLOOKUP_H
#define ZYR_RUNNER_ZYRRUNNERLOOKUP_H

#include "api/minbase/ZYRMiningBase.h"

#include <cstddef>
#include <map>
#include <span>
#include <string>

class ZYRSettings;

using ZYRSettingsSet = std::map<std::string, ZYRSettings*>;

struct ZYRRunnerClassRow {
    const char* name;
    // "try <Class>*", the text of the error line of the element look-up.
    const char* context;
    short (*getElement)(ZYRMiningBase& base, const std::string& name, ZYRSettings*& settings);
    short (*getExtend)(ZYRMiningBase& base, ZYRSettingsSet& settings);
};

template <class T>
short zyrRunnerGetElement(ZYRMiningBase& base, const std::string& name, ZYRSettings*& settings) {
    T* typed = nullptr;
    const short rc = base.getElement(name, typed);
    settings = typed;
    return rc;
}

template <class T> short zyrRunnerGetExtend(ZYRMiningBase& base, ZYRSettingsSet& settings) {
    std::map<std::string, T*> typed;
    const short rc = base.getExtend(typed);
    settings.clear();
    for (const auto& [key, object] : typed)
        settings.emplace(key, object);
    return rc;
}

// One row: the class and its look-ups; ZYR_RUNNER_ROW_AS gives the context.
#define ZYR_RUNNER_ROW(T)                                                                          \
    ZYRRunnerClassRow {                                                                            \
#T, "try " #T "*", &zyrRunnerGetElement < T>, &zyrRunnerGetExtend < T>                     \
    }
#define ZYR_RUNNER_ROW_AS(T, context)                                                              \
    ZYRRunnerClassRow {                                                                            \
#T, context, &zyrRunnerGetElement < T>, &zyrRunnerGetExtend < T>                           \
    }

// The classes in search order.
std::span<const ZYRRunnerClassRow> zyrRunnerClassRows();

// With verbose, "get settings : <name>"; then the first class of the table
// that holds the name gives the object, null when none does. A failed
// look-up goes to zyrHandleException with the row's context.
ZYRSettings* zyrGetAnySettings(ZYRMiningBase& base, const std::string& name);

// "Listing all settings : ", then for each class that holds objects its
// name and ":" and a line a settings object (a tab, its quoted name), in
// name order.
void zyrListAllSettings(ZYRMiningBase& base);

#endif
