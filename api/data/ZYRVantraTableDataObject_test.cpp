// A data object over a relational table: the data-source part with the
// record filter as the SQL condition and the order clause of the real
// table kind, and the identity string of the table.
#include "api/data/ZYRDataObjectsTestSupport.h"
#include "api/data/ZYRVantraTable.h"

namespace {

class VantraDataObject : public ZYRDataObjectsTest {
protected:
    ZYRDataFieldSet fields(bool withFields) {
        ZYRDataFieldSet set;
        if (!withFields)
            return set;
        short rc = 0;
        set["A"] = new ZYRDataField(rc, "A", 4);
        set["C"] = new ZYRDataField(rc, "C", 0);
        return set;
    }
};

TEST_F(VantraDataObject, DataSourcePartAndIdentity) {
    ZYRDataFieldSet set = fields(true);
    short rc = 0;
    ZYRVantraTable table(rc, "ZYRDB", "ZYRTEST", "T1", set);
    zyrDeleteFields(set);
    ASSERT_EQ(rc, 0);
    ZYRDataTable t(rc, &table, {});
    ASSERT_EQ(rc, 0);
    ZYRData* data = nullptr;
    ASSERT_EQ(ZYRData::createObject("DB", base_, t, 0, data), 0);
    short s = 0;
    ZYRSelections filter{{ZYRAtomicSelection(s, 1, "=", "A", ZYRAtomicSelection::encode(1.0))}};
    std::set<std::string> used;
    std::ostringstream out;
    ASSERT_EQ(data->writeParameterDataSource(out, used, filter, {{"A", 1}}, "", nullptr, {}, "", 0),
              0);
    const std::string part = out.str();
    EXPECT_NE(part.find("numberOfColumns 2\n"), std::string::npos) << part;
    EXPECT_NE(part.find("whereClause 1\n\"A\" = 1\norderClause 1\nORDER BY \"A\" ASC\n"
                        "endofVantrasettings\n"),
              std::string::npos)
        << part;
    // The filter travels as the condition: the kernel's record filter is empty.
    EXPECT_NE(part.find("record-filter-disjunctions 0\n"), std::string::npos) << part;
    EXPECT_EQ(data->getVantraInfoString(), "");

    ZYRDataFieldSet none;
    ZYRVantraTable bare(rc, "ZYRDB", "ZYRTEST", "T1", none);
    ZYRDataTable bt(rc, &bare, {});
    ZYRData* bareData = nullptr;
    ASSERT_EQ(ZYRData::createObject("BARE", base_, bt, 0, bareData), 0);
    EXPECT_EQ(bareData->getVantraInfoString(), "\"ZYRDB\"+\"ZYRTEST\"+\"T1\"");
}

TEST_F(VantraDataObject, TableTextThroughTheDataTable) {
    ZYRDataFieldSet set = fields(true);
    short rc = 0;
    ZYRVantraTable table(rc, "ZYRDB", "ZYRTEST", "T1", set);
    zyrDeleteFields(set);
    ZYRStaticTable* copy = ZYRDataTable::copyStaticTable(table);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getTableType(), 2);
    EXPECT_TRUE(static_cast<ZYRVantraTable&>(*copy) == table);
    EXPECT_NE(copy->getField("C"), nullptr);
    delete copy;
}

} // namespace
