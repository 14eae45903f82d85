// The kernel reads what the data objects write: the data-source part of
// the Customers data object, with a value mapping, a discretization, a
// function field and a record filter, listed by the record-input driver
// zyrk_cat; and the installed declaration file declares exactly the
// kernel's built-in functions.
#include "api/data/ZYRDataObjectsTestSupport.h"

#include "tests/data/data_objects_registry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace {

std::string shell(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    pclose(pipe);
    return output;
}

class DataObjectsEndToEnd : public ZYRDataObjectsTest {};

TEST_F(DataObjectsEndToEnd, TheKernelComputesTheFieldsOfTheDataSourcePart) {
    ZYRData* data = customers();
    ASSERT_NE(data, nullptr);
    std::ostringstream part;
    std::set<std::string> fields;
    ASSERT_EQ(
        data->writeParameterDataSource(part, fields, ageAtLeast40(), {}, "", nullptr, {}, "", 0),
        0);
    const std::string source = root_ + "/customers.par";
    write(source, part.str());
    // Worked out by hand from the three files: the records with AGE >= 40;
    // AGEGRP from the mapping rows; INCCLASS 1 below 40000, 2 below 80000;
    // UNAME in upper case. The kernel lists the table's fields in name
    // order, then the computed fields in their order.
    const std::string expected = "45\t52000\tbob\tM\tmiddle\t2\tBOB\n"
                                 "61\t75000\tcarol\tF\tsenior\t2\tCAROL\n"
                                 "40\t18000\tdave\tM\tmiddle\t1\tDAVE\n";
    EXPECT_EQ(shell(installed_ + "/zyrk_cat -msg " + root_ + "/m -last " + root_ + "/l " + source +
                    " 2>/dev/null"),
              expected);
}

TEST_F(DataObjectsEndToEnd, TheInstalledDeclarationFileDeclaresTheKernelsFunctions) {
    ::setenv("ZYR_BIN_DIR", installed_.c_str(), 1);
    ZYRBase::cvBinDir.clear();
    ZYRUndeclareFunctions();
    ASSERT_EQ(ZYRFunctionDeclaration::load(), 0);
    const ZYRKernelFunctions categorical = zyrKernelFunctions(0);
    const ZYRKernelFunctions numeric = zyrKernelFunctions(1);
    std::set<std::string> names;
    for (const auto& [name, entry] : categorical)
        names.insert(name);
    for (const auto& [name, entry] : numeric)
        names.insert(name);
    EXPECT_EQ(ZYRFunctionDeclaration::getAllFunctionNames(), names);
    for (auto* block : {&categorical, &numeric}) {
        for (const auto& [name, entry] : *block) {
            const ZYRFunctionDeclaration* d = ZYRFunctionDeclaration::getFunctionDeclaration(name);
            ASSERT_NE(d, nullptr) << name;
            EXPECT_EQ(d->getDataType(),
                      block == &categorical ? ZYR_CategoricalData : ZYR_NumericData)
                << name;
            EXPECT_EQ(d->getArgumentCount(), entry.first) << name;
            EXPECT_EQ(d->getCodes(), entry.second) << name;
        }
    }
    const ZYRFunctionDeclaration* upper =
        ZYRFunctionDeclaration::getFunctionDeclaration("stringToUpper");
    ASSERT_NE(upper, nullptr);
    EXPECT_EQ(upper->getDataType(), ZYR_CategoricalData);
    EXPECT_EQ(upper->getArgumentCount(), 1);
    const ZYRFunctionDeclaration* abs = ZYRFunctionDeclaration::getFunctionDeclaration("abs");
    ASSERT_NE(abs, nullptr);
    EXPECT_EQ(abs->getDataType(), ZYR_NumericData);
    EXPECT_EQ(abs->getArgumentCount(), 1);
}

} // namespace
