// Fuzz target: the kernel parameter file, read by every mining function's
// reader through the common entry. The first byte picks the function, the
// rest is the file. Inputs naming a pipe data source (which runs a command)
// or a database source (which connects to a server) are skipped: the
// target exercises the reader, not what the sources do.
#include "kernel/params/ZYRAssocSeqPatParameters.h"
#include "kernel/params/ZYRDemoClusteringParameters.h"
#include "kernel/params/ZYRDescQuantSampleParameters.h"
#include "kernel/params/ZYRGenericParameters.h"
#include "kernel/params/ZYRNeuralClassifParameters.h"
#include "kernel/params/ZYRNeuralClusteringParameters.h"
#include "kernel/params/ZYRNeuralPredictionParameters.h"
#include "kernel/params/ZYRTimeSeriesParameters.h"
#include "kernel/params/ZYRTreeClassifParameters.h"
#include "kernel/params/ZYRValuePredictionParameters.h"
#include "tests/fuzz/FuzzInput.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

struct Reader {
    short (*read)(long, char**, const char*);
    void (*reset)();
};

const Reader kReaders[] = {
    {ZYRAssocSeqPatParameters::readParameterFile, ZYRAssocSeqPatParameters::reinitStaticVars},
    {ZYRDemoClusteringParameters::readParameterFile, ZYRDemoClusteringParameters::reinitStaticVars},
    {ZYRDescQuantSampleParameters::readParameterFile,
     ZYRDescQuantSampleParameters::reinitStaticVars},
    {ZYRGenericParameters::readParameterFile, ZYRGenericParameters::reinitStaticVars},
    {ZYRNeuralClassifParameters::readParameterFile, ZYRNeuralClassifParameters::reinitStaticVars},
    {ZYRNeuralClusteringParameters::readParameterFile,
     ZYRNeuralClusteringParameters::reinitStaticVars},
    {ZYRNeuralPredictionParameters::readParameterFile,
     ZYRNeuralPredictionParameters::reinitStaticVars},
    {ZYRTimeSeriesParameters::readParameterFile, ZYRTimeSeriesParameters::reinitStaticVars},
    {ZYRTreeClassifParameters::readParameterFile, ZYRTreeClassifParameters::reinitStaticVars},
    {ZYRValuePredictionParameters::readParameterFile,
     ZYRValuePredictionParameters::reinitStaticVars},
    // The common part alone, as the data-definition files have it.
    {[](long argc, char** argv, const char*) {
         return ZYRMiningParameters::readParameterFile(argc, argv);
     },
     ZYRMiningParameters::reinitStaticVars},
};

bool namesOutsideSource(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text.find("pipe") != std::string::npos || text.find("vantra") != std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || namesOutsideSource(data, size)) {
        return 0;
    }
    const Reader& reader = kReaders[data[0] % (sizeof(kReaders) / sizeof(kReaders[0]))];
    zyrfuzz::MemFile file(data + 1, size - 1);
    if (!file.ok()) {
        return 0;
    }
    std::string program = "zyrfuzz";
    std::string path = file.path();
    char* argv[] = {program.data(), path.data(), nullptr};
    reader.read(2, argv, "");
    reader.reset();
    ZYRMiningParameters::reinitStaticVars();
    return 0;
}
