// The fixture of the data-object tests: a mining base in a temporary
// directory, the real readers of data objects, value mappings and
// discretizations, an installation directory with the message catalogue
// and a small declaration file, and the Customers data of flat files with
// the value mapping AGEMAP, the discretization INCDISC and three computed
// fields.
#ifndef ZYR_API_DATA_ZYRDATAOBJECTSTESTSUPPORT_H
#define ZYR_API_DATA_ZYRDATAOBJECTSTESTSUPPORT_H

#include "api/core/ZYRAtomicSelection.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRDataTable.h"
#include "api/data/ZYRDiscretization.h"
#include "api/data/ZYRDiscretizationField.h"
#include "api/data/ZYRFieldSet.h"
#include "api/data/ZYRFlatFileField.h"
#include "api/data/ZYRFlatFileTable.h"
#include "api/data/ZYRFunctionDeclaration.h"
#include "api/data/ZYRFunctionField.h"
#include "api/data/ZYRValueMapping.h"
#include "api/data/ZYRValueMappingField.h"
#include "api/minbase/ZYRMiningBase.h"
#include "tests/support/api/ZYRMiningBaseTestDir.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// Gives each test a mining base and an installation directory of its own, plus small flat files
// whose fixed columns match the field lists below. SetUp prepares the environment first and then
// creates the base. The helpers build on each other: flat makes a static table, table wraps it
// with computed fields, and customers stores the finished data object, after ageMap and incDisc
// have stored the objects its fields refer to.
class ZYRDataObjectsTest : public ZYRMiningBaseTest {
protected:
    void SetUp() override {
        // Read before the variable is redirected below, because TearDown puts this value back. An
        // unset variable counts as empty.
        const char* bin = std::getenv("ZYR_BIN_DIR");
        installed_ = bin != nullptr ? bin : "";
        ZYRMiningBaseTest::SetUp();
        ZYRData::registerLoaders();
        ZYRValueMapping::registerLoaders();
        ZYRDiscretization::registerLoaders();
        // A private directory lets a test write its own declaration file without touching the
        // installed one.
        binDir_ = root_ + "/bin";
        std::filesystem::create_directories(binDir_);
        if (!installed_.empty() && exists(installed_ + "/zyr.cat"))
            std::filesystem::copy_file(installed_ + "/zyr.cat", binDir_ + "/zyr.cat");
        declare("1\nstringToUpper\n1\n1 1\n2\nabs\n1\n1 2\nmix\n0\n2 1 2\n");
        ::setenv("ZYR_BIN_DIR", binDir_.c_str(), 1);
        // Cleared after the variable has changed, so that a directory kept from an earlier test is
        // not used again.
        ZYRBase::cvBinDir.clear();
        ZYRUndeclareFunctions();
        // Each row has 18 characters and a line feed, which gives the record length 19 used in
        // customersTable.
        write(root_ + "/customers.dat", "alice    25 30000F\n"
                                        "bob      45 52000M\n"
                                        "carol    61 75000F\n"
                                        "dave     40 18000M\n"
                                        "eve      33 99000F\n");
        // The keys are exactly the five ages in customers.dat, so each customer has a group.
        write(root_ + "/agemap.dat", " 25young \n 33young \n 40middle\n 45middle\n 61senior\n");
        // Each row holds a limit, a comparison and a class; the last row leaves its limit blank.
        // An income of 52000 is not below 40000 but below 80000, which leads to class 2.
        write(root_ + "/incdisc.dat", " 40000< 1\n 80000< 2\n      < 3\n");
        ASSERT_EQ(ZYRMiningBase::createObject("B", "", base_), 0);
    }
    void TearDown() override {
        delete base_;
        ZYRUndeclareFunctions();
        if (!installed_.empty())
            ::setenv("ZYR_BIN_DIR", installed_.c_str(), 1);
        ZYRBase::cvBinDir.clear();
        ZYRMiningBaseTest::TearDown();
    }

    // Needs binDir_, so it works only once SetUp has set that.
    void declare(const std::string& text) { write(binDir_ + "/zyrdfnct.dcl", text); }

    // A flat-file table over file with fields given as (name, type, first,
    // last); the caller owns it.
    struct Column {
        std::string name;
        ZYR_FieldType type;
        // Columns count from 1 and last is included: AGE at 9 to 11 reads " 25" from alice's row.
        long first, last;
    };
    ZYRFlatFileTable* flat(const std::string& file, long length,
                           const std::vector<Column>& columns) {
        ZYRFlatFileFieldSet fields;
        short rc = 0;
        for (const Column& c : columns) {
            fields[c.name] = new ZYRFlatFileField(rc, c.name, c.type, {c.first, c.last}, 0);
            EXPECT_EQ(rc, 0) << c.name;
        }
        std::vector<std::string> files{root_ + "/" + file};
        auto* table = new ZYRFlatFileTable(rc, files, length, fields);
        EXPECT_EQ(rc, 0) << file;
        // The fields made above are freed here, while the table goes on to the caller, so it must
        // not depend on them.
        zyrDeleteFields(fields);
        return table;
    }
    ZYRFlatFileTable* customersTable() {
        return flat(
            "customers.dat", 19,
            {{"NAME", 0, 1, 8}, {"AGE", 4, 9, 11}, {"INCOME", 4, 12, 17}, {"SEX", 0, 18, 18}});
    }
    // A data table of a static table and computed fields (both stay the
    // caller's).
    static ZYRDataTable table(ZYRStaticTable* staticTable,
                              const std::vector<ZYRComputedField*>& fields = {},
                              short expected = 0) {
        short rc = 0;
        ZYRDataTable t(rc, staticTable, fields);
        EXPECT_EQ(rc, expected);
        return t;
    }
    // The static table is deleted as soon as t is built from it. Since EXPECT_EQ does not stop the
    // test, the method returns m even after a failed creation.
    ZYRValueMapping* ageMap(const std::string& name = "AGEMAP") {
        ZYRFlatFileTable* st = flat("agemap.dat", 10, {{"KEY", 4, 1, 3}, {"GRP", 0, 4, 9}});
        ZYRDataTable t = table(st);
        delete st;
        ZYRValueMapping* m = nullptr;
        EXPECT_EQ(ZYRValueMapping::createObject(name, base_, t, {"KEY"}, "GRP", m), 0);
        return m;
    }
    ZYRDiscretization* incDisc(const std::string& name = "INCDISC") {
        // For the row " 40000< 1", B reads " 40000", F reads "<" and V reads " 1".
        ZYRFlatFileTable* st =
            flat("incdisc.dat", 10, {{"B", 4, 1, 6}, {"F", 0, 7, 7}, {"V", 4, 8, 9}});
        ZYRDataTable t = table(st);
        delete st;
        ZYRDiscretization* d = nullptr;
        EXPECT_EQ(ZYRDiscretization::createObject(name, base_, t, "B", "F", "V", d), 0);
        return d;
    }
    // The Customers data object with AGEGRP, INCCLASS and UNAME.
    ZYRData* customers() {
        // The mapping and the discretization come first because the computed fields take pointers
        // to them.
        ZYRValueMapping* m = ageMap();
        ZYRDiscretization* d = incDisc();
        short rc = 0;
        ZYRValueMappingField agegrp(rc, "AGEGRP", m, std::vector<std::string>{"AGE"});
        EXPECT_EQ(rc, 0);
        ZYRDiscretizationField incclass(rc, "INCCLASS", d, "INCOME");
        EXPECT_EQ(rc, 0);
        // The function is found through the declaration file written in SetUp; a test that
        // replaces that file must keep stringToUpper if it calls customers.
        ZYRFunctionField uname(rc, "UNAME", "stringToUpper", {"NAME"}, 0, 0);
        EXPECT_EQ(rc, 0);
        ZYRFlatFileTable* st = customersTable();
        // The computed fields and t are locals, but the data object outlives this call.
        ZYRDataTable t = table(st, {&agegrp, &incclass, &uname});
        delete st;
        ZYRData* data = nullptr;
        EXPECT_EQ(ZYRData::createObject("Customers", base_, t, 0, data), 0);
        return data;
    }
    // One condition in one inner list. It fits three of the five customers: bob with 45, carol
    // with 61 and dave with exactly 40.
    static ZYRSelections ageAtLeast40() {
        short rc = 0;
        ZYRAtomicSelection s(rc, 1, ">=", "AGE", ZYRAtomicSelection::encode(40.0));
        return {{s}};
    }

    std::string installed_;
    std::string binDir_;
    // Owned by the fixture and deleted in TearDown, so tests must not delete it themselves.
    ZYRMiningBase* base_ = nullptr;
};

#endif
