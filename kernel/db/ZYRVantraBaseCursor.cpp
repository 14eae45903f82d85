// The edition-independent part of the database input cursor: the database
// section, the fields of the columns and their shortcuts, the input size
// (see ZYRVantraBaseCursor.h).
#include "kernel/db/ZYRVantraBaseCursor.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/db/ZYRPDbManager.h"
#include "kernel/db/ZYRVantraFieldDescr.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDataCursorAux.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void trace(const std::string& text) {
    ZYRMsg::trace(0, 2099, text.c_str());
}

bool isNumericType(ZYR_FieldType t) {
    return t == ZYR_FT_CONTINUOUS || t == ZYR_FT_DISCRETE_NUMERIC || t == ZYR_FT_NUMERIC;
}

} // namespace

ZYRVantraBaseCursor::ZYRVantraBaseCursor() {
    ivBaseTableType = 2;
    ivState = 3;
}

ZYRVantraBaseCursor::~ZYRVantraBaseCursor() {
    delete[] pivNumShortcuts;
    delete[] pivCatShortcuts;
}

short ZYRVantraBaseCursor::open() {
    ivRecordNumber = 0;
    updateComputedFields(ZYR_CS_OPEN);
    initFieldsShortcuts();
    return open2();
}

long ZYRVantraBaseCursor::getInputSize() {
    if (ivState == 2)
        return ivInputSize;
    if (ivInputSize != -1)
        return ivInputSize;
    if (!setInputSize()) {
        ivState = 2;
        return -1;
    }
    return ivInputSize;
}

void ZYRVantraBaseCursor::initFieldsShortcuts() {
    delete[] pivNumShortcuts;
    delete[] pivCatShortcuts;
    pivNumShortcuts = nullptr;
    pivCatShortcuts = nullptr;
    ivNumShortcutCount = 0;
    ivCatShortcutCount = 0;
    const long nn = pivNumericFields->numberOfElements();
    const long nc = pivCategoricalFields->numberOfElements();
    pivNumShortcuts = new ZYRNumericField*[nn > 0 ? nn : 1];
    pivCatShortcuts = new ZYRCategoricalField*[nc > 0 ? nc : 1];
    for (long i = 0; i < nn; ++i) {
        ZYRNumericField* f = pivNumericFields->get(i);
        if (f != nullptr && !f->isComputedField())
            pivNumShortcuts[ivNumShortcutCount++] = f;
    }
    for (long i = 0; i < nc; ++i) {
        ZYRCategoricalField* f = pivCategoricalFields->get(i);
        if (f != nullptr && !f->isComputedField())
            pivCatShortcuts[ivCatShortcutCount++] = f;
    }
}

short ZYRVantraBaseCursor::readTable(std::istream& par, ZYRVantraTableDescr* table) {
    if (ZYRBuffer::checkOptionalToken(par, "schema")) {
        char* schema = nullptr;
        ZYRBuffer::readToken(par, schema);
        table->setSchema(schema);
    }
    if (!ZYRBuffer::checkToken(par, "table", -2))
        return -2;
    char* name = nullptr;
    if (ZYRBuffer::getLine(par, name, 0, 0) != 0 || name == nullptr || name[0] == '\0') {
        delete[] name;
        ZYRMsg::exception(-2, 0, 2001, "", "table");
        return -2;
    }
    table->setTable(name);
    if (table->getSchema() == nullptr && !table->setSchema())
        return -2;
    int exists = 0;
    if (!table->getTableInfo(&exists))
        return -2;
    if (!exists) {
        ZYRMsg::exception(-2, 0, 2305, table->getSchema(), table->getTable());
        return -2;
    }
    return 0;
}

int ZYRVantraBaseCursor::setFieldDescription(ZYRVantraColumnDescr* column) {
    ZYRVantraFieldDescr* d = new ZYRVantraFieldDescr(column);
    const ZYR_FieldType t = column->getFieldType();
    if (isNumericType(t)) {
        ZYRNumericField* f = new ZYRNumericField(column->getName(), t, d);
        pivNumericFields->addAsLast(f);
        pivFields->addAsLast(f);
        return 1;
    }
    if (t == ZYR_FT_CATEGORICAL || t == ZYR_FT_BINARY) {
        ZYRCategoricalField* f = new ZYRCategoricalField(column->getName(), t, d, nullptr);
        pivCategoricalFields->addAsLast(f);
        pivFields->addAsLast(f);
        return 1;
    }
    delete d;
    return 0;
}

int ZYRVantraBaseCursor::setFieldDescription(short& rc, std::istream& par,
                                             ZYRVantraColumnDescr* column,
                                             ZYR_Cardinality cardinality) {
    ZYRVantraFieldDescr* d = new ZYRVantraFieldDescr(column);
    const ZYR_FieldType t = column->getFieldType();
    rc = 0;
    if (isNumericType(t)) {
        ZYRNumericField* f = new ZYRNumericField(rc, par, column->getName(), t, d);
        f->setCardinality(cardinality);
        pivNumericFields->addAsLast(f);
        pivFields->addAsLast(f);
        return 1;
    }
    if (t == ZYR_FT_CATEGORICAL || t == ZYR_FT_BINARY) {
        ZYRCategoricalField* f = new ZYRCategoricalField(rc, par, column->getName(), t, d);
        f->setCardinality(cardinality);
        f->setCurrentText("");
        pivCategoricalFields->addAsLast(f);
        pivFields->addAsLast(f);
        return 1;
    }
    delete d;
    return 0;
}

short ZYRVantraBaseCursor::readColumnDescr(std::istream& par, ZYRVantraTableDescr* table) {
    if (ZYRBuffer::checkOptionalToken(par, "allcolumns")) {
        if (table->addAllColumns() != 1)
            return -2;
        ZYRArray<ZYRVantraColumnDescr*>* cols = table->getColumns();
        for (long i = 0; i < cols->numberOfElements(); ++i) {
            if (!setFieldDescription(cols->get(i)))
                return -2;
        }
    }
    if (!ZYRBuffer::checkOptionalToken(par, "numberOfColumns"))
        return 0;
    char* count = nullptr;
    ZYRBuffer::readToken(par, count);
    char* end = nullptr;
    const long n = count != nullptr ? std::strtol(count, &end, 10) : 0;
    const bool number = count != nullptr && count[0] != '\0' && end != nullptr && *end == '\0';
    delete[] count;
    if (!number || n < 0) {
        ZYRMsg::exception(-2, 0, 2001, "", "numberOfColumns");
        return -2;
    }
    table->allocColumnDesc(static_cast<unsigned long>(n));
    for (long i = 0; i < n; ++i) {
        char* name = nullptr;
        if (ZYRBuffer::getLine(par, name, 1, 1) != 0 || name == nullptr || name[0] == '\0') {
            delete[] name;
            return -2;
        }
        const int added = table->addColumn(name);
        delete[] name;
        if (!added)
            return -2;
        ZYR_FieldType type = ZYR_FT_NONE;
        ZYR_Cardinality card = ZYR_SINGLE;
        if (zyrReadFieldParams(par, type, card) != 0)
            return -2;
        ZYRArray<ZYRVantraColumnDescr*>* cols = table->getColumns();
        ZYRVantraColumnDescr* c = cols->get(cols->numberOfElements() - 1);
        if (!c->setFieldType(type))
            return -2;
        short rc = 0;
        if (!setFieldDescription(rc, par, c, card))
            return -2;
        if (rc < 0)
            return rc;
    }
    trace("ZYRVantraBaseCursor::readColumnDescr: Check if partitioning key fields in input "
          "fields:");
    ZYRPDbManager* manager = table->getManager();
    for (const ZYRPIndexColumnInfo& k : table->getPartitioningKey().columns) {
        if (ZYRVantraTableDescr::partKeyInFields(k.name, table->getColumns())) {
            trace("ZYRVantraBaseCursor::readColumnDescr: Part Key field " + k.name +
                  " is in input fields.");
            continue;
        }
        ZYRPColumnInfo info;
        if (manager == nullptr ||
            manager->getColumnDef(info, k.name, table->getTable(), table->getSchema(), 0) < 0)
            continue;
        if (!table->addColumn(k.name.c_str()))
            continue;
        ZYRArray<ZYRVantraColumnDescr*>* cols = table->getColumns();
        ZYRVantraColumnDescr* c = cols->get(cols->numberOfElements() - 1);
        const ZYRP_SQL_DATA_TYPE dt = info.dataType;
        const bool cont = dt == ZYRP_DECIMAL || dt == ZYRP_DOUBLE || dt == ZYRP_FLOAT ||
                          dt == ZYRP_LONG_VARCHAR || dt == ZYRP_LONG_VARGRAPHIC ||
                          dt == ZYRP_NUMERIC || dt == ZYRP_REAL;
        const ZYR_FieldType t = cont ? ZYR_FT_CONTINUOUS : ZYR_FT_CATEGORICAL;
        if (!c->setFieldType(t) || !setFieldDescription(c))
            continue;
        trace("ZYRVantraBaseCursor::readColumnDescr: Part Key field " + k.name +
              " is NOT in input fields. It was added with TB field type " +
              std::to_string(static_cast<int>(t)));
    }
    trace("ZYRVantraBaseCursor::readColumnDescr: End partitioning key check");
    return 0;
}

int ZYRVantraBaseCursor::readLines(std::istream& par, char** out, long n) {
    *out = nullptr;
    std::string joined;
    for (long i = 0; i < n; ++i) {
        char* line = nullptr;
        short rc = ZYRBuffer::getWholeLine(par, line, 1);
        const bool empty = line == nullptr || line[0] == '\0';
        if (rc != 0 || empty || std::strlen(line) > 1000 || !par.good()) {
            delete[] line;
            return 0;
        }
        joined += line;
        joined += ' ';
        delete[] line;
    }
    if (n < 1)
        return 1;
    *out = new char[joined.size() + 1];
    std::memcpy(*out, joined.c_str(), joined.size() + 1);
    return 1;
}

short ZYRVantraBaseCursor::readWhereClause(std::istream& par, char** where, char** order) {
    *where = nullptr;
    *order = nullptr;
    const char* const keys[] = {"whereClause", "orderClause"};
    char** outs[] = {where, order};
    for (int k = 0; k < 2; ++k) {
        if (!ZYRBuffer::checkOptionalToken(par, keys[k]))
            continue;
        char* count = nullptr;
        ZYRBuffer::readToken(par, count);
        const long n = count != nullptr ? std::strtol(count, nullptr, 10) : 0;
        delete[] count;
        // The count's line ends here; the clause's lines follow.
        char* rest = nullptr;
        ZYRBuffer::getWholeLine(par, rest, 1);
        delete[] rest;
        if (!readLines(par, outs[k], n))
            return -2;
    }
    if (!ZYRBuffer::checkToken(par, "endofVantrasettings", -2))
        return -2;
    return 0;
}
