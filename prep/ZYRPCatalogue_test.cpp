// Every message number that the executor's sources report, record as a
// status or trace has a text in the built catalogue zyr.cat, set 1.
#include "platform/msgcat/ZYRCatText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// The four-digit numbers inside the calls of the message service in text:
// from the call's name to the end of its statement.
std::set<long> reportedNumbers(const std::string& text) {
    std::set<long> out;
    static const std::regex call(R"((exception|trace|writeStatus)\([^;]*;)");
    static const std::regex number(R"(\b[0-9]{4}\b)");
    for (auto c = std::sregex_iterator(text.begin(), text.end(), call); c != std::sregex_iterator();
         ++c) {
        const std::string body = c->str();
        for (auto n = std::sregex_iterator(body.begin(), body.end(), number);
             n != std::sregex_iterator(); ++n) {
            out.insert(std::stol(n->str()));
        }
    }
    return out;
}

TEST(PrepCatalogue, EveryReportedNumberHasAText) {
    const char* source = std::getenv("ZYR_SOURCE_DIR");
    const char* bin = std::getenv("ZYR_BIN_DIR");
    ASSERT_NE(source, nullptr);
    ASSERT_NE(bin, nullptr);
    const std::string catalogue = std::string(bin) + "/zyr.cat";
    std::set<long> numbers;
    for (const auto& e : std::filesystem::directory_iterator(std::string(source) + "/prep")) {
        const std::string name = e.path().filename().string();
        if (e.path().extension() != ".cpp" || name.find("_test") != std::string::npos) {
            continue;
        }
        std::ifstream in(e.path());
        std::stringstream s;
        s << in.rdbuf();
        for (long n : reportedNumbers(s.str())) {
            numbers.insert(n);
        }
    }
    // The executor's own and the ones of the database layer it reports.
    for (long n : {4750L, 4789L, 4871L, 4880L, 4891L}) {
        EXPECT_EQ(numbers.count(n), 1u) << "the scan missed " << n;
    }
    for (long n : numbers) {
        std::string text;
        EXPECT_TRUE(ZYRCatText::lookup(catalogue.c_str(), 1, n, text))
            << n << " has no text in " << catalogue;
    }
}

} // namespace
