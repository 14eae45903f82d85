// Settings look-up by name and the listing of all settings, over the class
// table of the program.
#include "runner/ZYRRunnerLookup.h"

#include "api/core/ZYRSettings.h"
#include "runner/ZYRRunnerState.h"

#include <iostream>

ZYRSettings* zyrGetAnySettings(ZYRMiningBase& base, const std::string& name) {
    if (zyrRunner().verbose)
        std::cout << "get settings : " << name << std::endl;
    for (const ZYRRunnerClassRow& row : zyrRunnerClassRows()) {
        // Reset for each row, so a pointer from an earlier class cannot pass for a hit.
        ZYRSettings* settings = nullptr;
        // The code is handled before the pointer is looked at; a return code of a class that
        // merely lacks the name passes through here too.
        zyrHandleException(row.getElement(base, name, settings), row.context);
        if (settings != nullptr)
            return settings;
    }
    return nullptr;
}

void zyrListAllSettings(ZYRMiningBase& base) {
    std::cout << "Listing all settings : " << std::endl;
    for (const ZYRRunnerClassRow& row : zyrRunnerClassRows()) {
        ZYRSettingsSet settings;
        zyrHandleException(row.getExtend(base, settings), "get Settings");
        if (settings.empty())
            continue;
        std::cout << row.name << ":" << std::endl;
        // The map is sorted by key, which gives the name order within a class; classes themselves
        // follow the table.
        for (const auto& [key, object] : settings)
            std::cout << "\t\"" << object->getName() << "\"" << std::endl;
    }
}
