// Test helpers for the rule-mining objects: data tables over small
// fixed-width flat files, and real name mappings over such a table.
#ifndef ZYR_TESTS_SUPPORT_API_ZYRRULESTESTSUPPORT_H
#define ZYR_TESTS_SUPPORT_API_ZYRRULESTESTSUPPORT_H

#include "api/data/ZYRDataTable.h"
#include "api/data/ZYRFieldSet.h"
#include "api/data/ZYRFlatFileTable.h"
#include "api/rules/ZYRNameMapping.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

struct ZYRTestColumn {
    std::string name;
    ZYR_FieldType type;
    long first;
    long last;
};

// Writes text to path and describes it as a flat-file table with the given
// columns.
inline ZYRDataTable zyrTestFlatTable(const std::string& path, const std::string& text,
                                     const std::vector<ZYRTestColumn>& columns) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    ZYRFlatFileFieldSet fields;
    for (const ZYRTestColumn& c : columns) {
        short rc = 0;
        fields[c.name] = new ZYRFlatFileField(rc, c.name, c.type, {c.first, c.last}, 0);
        EXPECT_EQ(rc, 0);
    }
    std::vector<std::string> files{path};
    short rc = 0;
    ZYRFlatFileTable flat(rc, files, 0, fields);
    EXPECT_GE(rc, 0);
    zyrDeleteFields(fields);
    ZYRDataTable table(rc, &flat, {});
    EXPECT_EQ(rc, 0);
    return table;
}

// A registered name mapping of that name over a table of codes (CODE,
// columns 1-2) and texts (TEXT, columns 4-8) in directory dir.
inline ZYRNameMapping* zyrTestNameMapping(ZYRMiningBase* base, const std::string& name,
                                          const std::string& dir) {
    ZYRDataTable table = zyrTestFlatTable(dir + "/" + name + ".nmp", "01 Apple\n02 Pear \n",
                                          {{"CODE", 0, 1, 2}, {"TEXT", 0, 4, 8}});
    ZYRNameMapping* mapping = nullptr;
    EXPECT_EQ(ZYRNameMapping::createObject(name, base, table, "CODE", "TEXT", mapping), 0);
    return mapping;
}

#endif
