// A client of the object model run without ZYR_BIN_DIR finds the message
// catalogue of the installation that holds its libraries: its messages
// read as their texts, not as the default one.
#include "api/core/ZYRApiException.h"
#include "api/core/ZYRMessageCatalogue.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// In a fresh process, whose libraries choose the catalogue as they load.
void firstCallScenario() {
    long number = 1013;
    std::string text;
    ZYRMessageCatalogue::getMessageText(number, text, "ZYR_BIN_DIR");
    const bool found =
        text.find("ZYR_BIN_DIR") != std::string::npos && text != ZYRApiException::cvDefaultText;
    if (!found)
        std::fprintf(stderr, "1013 reads [%s]\n", text.c_str());
    std::exit(found ? 0 : 1);
}

} // namespace

TEST(MessageCatalogueInstalled, AClientWithoutBinDirReadsTheTexts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* bin = std::getenv("ZYR_BIN_DIR");
    const std::string saved = bin != nullptr ? bin : "";
    unsetenv("ZYR_BIN_DIR");
    EXPECT_EXIT(firstCallScenario(), testing::ExitedWithCode(0), "");
    if (bin != nullptr)
        setenv("ZYR_BIN_DIR", saved.c_str(), 1);
}
