// zyrrunner [Options] MiningBaseName SettingsName: runs a settings object of
// a mining base locally or through a server, exports or shows its result and
// saves the mining base.
#include "runner/ZYRRunnerMain.h"
#include "runner/ZYRRunnerOptions.h"

#include <iostream>

int main(int argc, char** argv) {
    ZYRRunnerOptions options;
    if (const int status = zyrRunnerParse(argc, argv, options, std::cerr))
        return status;
    return zyrRunnerMain(options);
}
