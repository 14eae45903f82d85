// Flat-file and pipe tables in an export and an import of a mining base:
// the description entries they write, and what an import takes from the
// description (file names, command, record length with its change), with
// the warning for imported commands. A stand-in data object (class 1)
// carries one table.
#include "api/data/ZYRFlatFileTable.h"
#include "api/data/ZYRPipeTable.h"
#include "api/data/ZYRVantraTable.h"
#include "api/minbase/ZYRMiningBase.h"
#include "tests/support/api/ZYRMiningBaseTestDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

ZYR_PortState portOf(ZYRMiningBase* base) {
    ZYR_PortState port = ZYR_PortNormal;
    ZYRQueryPortState(base, port);
    return port;
}

class TableObject : public ZYRMiningClass {
public:
    TableObject(ZYRMiningBase* base, const std::string& name, ZYRStaticTable* table)
        : pivTable(table) {
        ivRc = 0;
        ivClassType = 1;
        ivName = name;
        if (base != nullptr)
            registerIn(base);
    }
    ~TableObject() override {
        if (ivRegistered)
            deleteElement(pivMiningBase, this);
        delete pivTable;
    }
    short checkRc() override { return 0; }
    short save(std::ostream& out) override {
        saveBasic(out);
        return pivTable->save(out, pivMiningBase);
    }
    ZYRStaticTable* table() const { return pivTable; }

    static short load(std::istream& in, ZYRMiningBase* base, const std::string&, long, long) {
        auto* object = new TableObject(nullptr, "", nullptr);
        object->loadBasic(in);
        std::string kind;
        std::getline(in, kind);
        short rc = -2;
        if (kind == "0") {
            ZYRFlatFileTable* table = nullptr;
            rc = ZYRFlatFileTable::load(in, base, table, 0);
            object->pivTable = table;
        } else if (kind == "1") {
            ZYRPipeTable* table = nullptr;
            rc = ZYRPipeTable::load(in, base, table, 0);
            object->pivTable = table;
        } else if (kind == "2") {
            ZYRVantraTable* table = nullptr;
            rc = ZYRVantraTable::load(in, base, table, 0);
            object->pivTable = table;
        }
        if (rc < 0) {
            delete object;
            return rc;
        }
        const short registered = object->registerIn(base);
        return registered != 0 ? registered : rc;
    }

private:
    short registerIn(ZYRMiningBase* base) {
        pivMiningBase = base;
        const short rc = ZYRCreateElementWithName(base, *this, portOf(base));
        ivRegistered = rc >= 0;
        return rc;
    }
    ZYRStaticTable* pivTable;
    bool ivRegistered = false;
};

class TablePort : public ZYRMiningBaseTest {
protected:
    void SetUp() override {
        ZYRMiningBaseTest::SetUp();
        ZYRBase::cvPlatform = 6;
        ZYRRegisterSectionLoader(1, &TableObject::load);
        dir_ = root_ + "/port";
    }
    void TearDown() override {
        ZYRBase::cvPlatform = 0;
        ZYRMiningBaseTest::TearDown();
    }
    static std::string fieldText() { return "1\nF\n0 0 1 10 0 4 12 -2 2 0\n0\n0\n0\n2 1 2\n"; }
    // The object file of an export with the record-length change set.
    void changeReclen(const std::string& name, long change) {
        std::string des = read(dir_ + "/" + name + ".des");
        const std::string head = "#zyr-global-reclen-change\n0\n";
        ASSERT_EQ(des.compare(0, head.size(), head), 0);
        des.replace(0, head.size(), "#zyr-global-reclen-change\n" + std::to_string(change) + "\n");
        write(dir_ + "/" + name + ".des", des);
    }
    TableObject* imported(ZYRMiningBase* base, const std::string& name) {
        ZYRMiningClass* found = nullptr;
        base->getElement(name, 1, found);
        return dynamic_cast<TableObject*>(found);
    }
    std::string dir_;
};

TEST_F(TablePort, FlatFileTableTakesTheDescription) {
    ZYRMiningBase* a = nullptr;
    ASSERT_EQ(ZYRMiningBase::createObject("A", a), 0);
    std::istringstream text("2\n/d/a.dat\n/d/b.dat\n80\n" + fieldText());
    ZYRFlatFileTable* table = nullptr;
    ASSERT_EQ(ZYRFlatFileTable::load(text, nullptr, table, 0), 0);
    new TableObject(a, "T", table);
    ASSERT_EQ(a->exportBase(dir_, "E"), 0);
    EXPECT_EQ(read(dir_ + "/E.des"), "#zyr-global-reclen-change\n0\n#zyr-data-objects\n"
                                     "#zyr-flat-file-table\n80\n2\n/d/a.dat\n/d/b.dat\n");

    // The description's names and record length (with the change) win.
    changeReclen("E", 2);
    std::string des = read(dir_ + "/E.des");
    des.replace(des.find("/d/a.dat"), 8, "/n/a.dat");
    write(dir_ + "/E.des", des);
    ZYRMiningBase* b = nullptr;
    ASSERT_EQ(ZYRMiningBase::createObject("B", b), 0);
    EXPECT_EQ(b->import(dir_, "E"), 0);
    TableObject* object = imported(b, "T");
    ASSERT_NE(object, nullptr);
    auto* flat = dynamic_cast<ZYRFlatFileTable*>(object->table());
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->getRecordLength(), 82);
    EXPECT_EQ(flat->getDataFiles(), (std::vector<std::string>{"/n/a.dat", "/d/b.dat"}));
    EXPECT_NE(flat->getField("F"), nullptr);

    // A description out of step.
    des.replace(des.find("#zyr-flat-file-table"), 20, "#zyr-other-table");
    write(dir_ + "/E.des", des);
    ZYRMiningBase* c = nullptr;
    ASSERT_EQ(ZYRMiningBase::createObject("C", c), 0);
    EXPECT_LT(c->import(dir_, "E"), 0);
    EXPECT_EQ(imported(c, "T"), nullptr);
    delete a;
    delete b;
    delete c;
}

TEST_F(TablePort, RelationalTableTakesTheDescription) {
    ZYRMiningBase* a = nullptr;
    ASSERT_EQ(ZYRMiningBase::createObject("A", a), 0);
    ZYRDataFieldSet fields;
    short rc = 0;
    fields["F"] = new ZYRDataField(rc, "F", 4);
    new TableObject(a, "V", new ZYRVantraTable(rc, "ZYRDB", "ZYRTEST", "SALES", fields));
    zyrDeleteFields(fields);
    ASSERT_EQ(a->exportBase(dir_, "E"), 0);
    const std::string head = "#zyr-global-reclen-change\n0\n#zyr-data-objects\n";
    EXPECT_EQ(read(dir_ + "/E.des"), head + "#zyr-vantra-table\nZYRDB\nZYRTEST\nSALES\n\n\n");

    // Another database, schema and table, a mainframe database and no table
    // space: both slots are read for what they are.
    write(dir_ + "/E.des", head + "#zyr-vantra-table\nSTOCK\nSTORE\nITEMS\n\n"
                                  "#zyr-vantra-orvan-database\narchive\n");
    ZYRMiningBase* b = nullptr;
    ASSERT_EQ(ZYRMiningBase::createObject("B", b), 0);
    EXPECT_EQ(b->import(dir_, "E"), 0);
    TableObject* object = imported(b, "V");
    ASSERT_NE(object, nullptr);
    auto* table = dynamic_cast<ZYRVantraTable*>(object->table());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getDatabaseName(), "STOCK");
    EXPECT_EQ(table->getSchema(), "STORE");
    EXPECT_EQ(table->getTableName(), "ITEMS");
    std::string value;
    table->getOrvanDatabase(value);
    EXPECT_EQ(value, "ARCHIVE");
    table->getTablespace(value);
    EXPECT_EQ(value, "");
    EXPECT_NE(table->getField("F"), nullptr);

    // Server platform 3 pads an imported database name to 18 characters.
    write(dir_ + "/E.des", head + "#zyr-vantra-table\nLEDGER\nS\nT\n\n\n");
    ZYRBase::cvPlatform = 3;
    ZYRMiningBase* c = nullptr;
    ASSERT_EQ(ZYRMiningBase::createObject("C", c), 0);
    EXPECT_EQ(c->import(dir_, "E"), 0);
    ZYRBase::cvPlatform = 6;
    object = imported(c, "V");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<ZYRVantraTable*>(object->table())->getDatabaseName(),
              "LEDGER            ");
    delete a;
    delete b;
    delete c;
}

TEST_F(TablePort, ImportedCommandsAreShownBeforeTheyRun) {
    ZYRMiningBase* a = nullptr;
    ASSERT_EQ(ZYRMiningBase::createObject("A", a), 0);
    ZYRFlatFileFieldSet fields;
    short rc = 0;
    fields["F"] = new ZYRFlatFileField(rc, "F", 0, {1, 2}, 0);
    new TableObject(a, "P", new ZYRPipeTable(rc, "zcat sales.gz", 40, fields));
    zyrDeleteFields(fields);
    ASSERT_EQ(a->exportBase(dir_, "E"), 0);
    EXPECT_EQ(read(dir_ + "/E.des"), "#zyr-global-reclen-change\n0\n#zyr-data-objects\n"
                                     "#zyr-pipe-table\n40\nzcat sales.gz\n");
    changeReclen("E", -1);
    std::string des = read(dir_ + "/E.des");
    des.replace(des.find("zcat sales.gz"), 13, "rm -rf /x");
    write(dir_ + "/E.des", des);
    ZYRMiningBase* b = nullptr;
    ASSERT_EQ(ZYRMiningBase::createObject("B", b), 0);
    EXPECT_EQ(b->import(dir_, "E"), 1);
    EXPECT_EQ(number(), 1219);
    EXPECT_EQ(insert(), "rm -rf /x");
    TableObject* object = imported(b, "P");
    ASSERT_NE(object, nullptr);
    auto* pipe = dynamic_cast<ZYRPipeTable*>(object->table());
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(pipe->getRecordLength(), 39);
    EXPECT_EQ(pipe->getCommand(), "rm -rf /x");

    // A flat-file table over a command warns alike.
    std::istringstream text("1\npipe:gzip -dc f.gz\n41\n0\n");
    ZYRFlatFileTable* table = nullptr;
    ASSERT_EQ(ZYRFlatFileTable::load(text, nullptr, table, 0), 0);
    new TableObject(a, "Q", table);
    ASSERT_EQ(a->exportBase(dir_, "F"), 0);
    ZYRMiningBase* c = nullptr;
    ASSERT_EQ(ZYRMiningBase::createObject("C", c), 0);
    EXPECT_EQ(c->import(dir_, "F"), 1);
    EXPECT_EQ(number(), 1219);
    delete a;
    delete b;
    delete c;
}

} // namespace
