// zyrt_runner_client: makes the mining bases of the runner's tests.
//
//   zyrt_runner_client MiningBase [Class:Name:Options:ResultName]...
//     loads the mining base (or creates it), adds a test settings object of
//     each class number with its options and result name, and saves it;
//     class 14 makes a settings sequence "14:Name:StopOnFailure:E1,E2,...",
//     its elements found by name among the objects made before;
//   zyrt_runner_client -hold MiningBase
//     loads the mining base, so that it stays locked, writes "held" and
//     keeps it until standard input ends.
// Exit 0, or 2 with the failing step and its message.
#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/sequence/ZYRSequence.h"
#include "tests/runner/ZYRtRunnerSettings.h"

#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

int fail(const std::string& step) {
    long number = 0;
    std::string text;
    if (ZYRException* e = ZYRBase::getException()) {
        ZYR_ExceptionType type;
        e->get(type, number, text);
    }
    std::cerr << step << " : " << number << "," << text << std::endl;
    return 2;
}

std::string field(std::string& rest) {
    const auto colon = rest.find(':');
    std::string first = rest.substr(0, colon);
    rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    return first;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    zyrtRegisterRunnerSettings({8, 9, 21, 32, 35, 44});
    if (ZYRBase::setHostName("") < 0)
        return fail("setHostName");
    const bool hold = std::string(argv[1]) == "-hold";
    const std::string name = argv[hold ? 2 : 1];
    std::set<std::string> names;
    if (ZYRMiningBase::getMiningBaseNames(names) < 0)
        return fail("names");
    ZYRMiningBase* base = nullptr;
    if (names.count(name) != 0 ? ZYRMiningBase::load(name, base) < 0
                               : ZYRMiningBase::createObject(name, "", base) < 0)
        return fail("load");
    if (hold) {
        std::cout << "held" << std::endl;
        for (std::string line; std::getline(std::cin, line);) {
        }
        delete base;
        return 0;
    }
    for (int i = 2; i < argc; ++i) {
        std::string rest = argv[i];
        const int cls = std::stoi(field(rest));
        const std::string settingsName = field(rest);
        if (cls == ZYRSequence::cvMiningClass) {
            const int stop = std::stoi(field(rest));
            std::vector<ZYRSequence::SeqElement> elements;
            while (!rest.empty()) {
                const auto comma = rest.find(',');
                const std::string element = rest.substr(0, comma);
                rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
                ZYRSettings* found = nullptr;
                for (ZYR_MiningClass c : {14, 8, 9, 21, 32, 35})
                    if (found == nullptr && base->getElement(element, c, found) < 0)
                        return fail("element");
                elements.push_back({found, 1});
            }
            ZYRSequence* sequence = nullptr;
            if (ZYRSequence::createObject(settingsName, base, elements, stop, sequence) < 0)
                return fail("sequence");
            continue;
        }
        const std::string options = field(rest);
        const std::string result = rest;
        auto* settings = new ZYRtRunnerSettings(base, cls, settingsName);
        if (settings->set("", options, result, 1, 0, 0) < 0)
            return fail("set");
    }
    if (base->save() < 0)
        return fail("save");
    delete base;
    return 0;
}
