// Test driver of the forward pass: restores a back-propagation network from
// its stream through the framework's factory, runs it over rows of inputs
// and compares the outputs with an expected file.
//
// Usage: zyrr_forward <stream> <rows> <expected> <tolerance>
// Exit 0 when every output is within the tolerance, 1 otherwise, 2 when a
// file cannot be read.
#include "mining/neural/BackPropNetwork.h"
#include "mining/neural/KQRFactory.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: zyrr_forward <stream> <rows> <expected> <tolerance>\n";
        return 2;
    }
    std::ifstream stream(argv[1]);
    std::unique_ptr<KQRObject> object(CreateKQRObject(stream));
    auto* net = dynamic_cast<BackPropNetwork*>(object.get());
    std::ifstream rows(argv[2]), expected(argv[3]);
    if (net == nullptr || !rows || !expected) {
        std::cerr << "zyrr_forward: cannot read the network or the rows\n";
        return 2;
    }
    const double tolerance = std::stod(argv[4]);
    net->Mode.value = 1;
    net->beginEpoch();
    const long inputs = net->NumInputs.value, outputs = net->NumOutputs.value;
    // The agents link this buffer to the import's output; here it holds the
    // rows itself.
    net->InputBufferLink.setSize(inputs + outputs);
    std::string line, want;
    long row = 0, bad = 0;
    double worst = 0;
    while (std::getline(rows, line) && std::getline(expected, want)) {
        std::istringstream in(line), out(want);
        in.imbue(std::locale::classic());
        out.imbue(std::locale::classic());
        for (long i = 0; i < inputs + outputs; ++i) {
            double v = 0;
            if (i < inputs) {
                in >> v;
            }
            net->InputBufferLink.values[i] = v;
        }
        net->process();
        ++row;
        for (long k = 0; k < outputs; ++k) {
            double e = 0;
            out >> e;
            const double d = std::fabs(net->OutputBuffer.values[k] - e);
            worst = std::max(worst, d);
            if (!(d <= tolerance)) {
                ++bad;
                std::cerr << "row " << row << " output " << k << ": " << net->OutputBuffer.values[k]
                          << " expected " << e << "\n";
            }
        }
    }
    std::cout << row << " rows, largest difference " << worst << "\n";
    return bad == 0 && row > 0 ? 0 : 1;
}
