// The edition-independent part of the database output cursor: the table
// part of its section, columns from the output fields, the result table's
// creation on task 0, and the output-parameter file (see
// ZYRVantraOutBaseCursor.h).
#include "kernel/db/ZYRVantraOutBaseCursor.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRUNLS.h"
#include "kernel/db/ZYRPDbManager.h"
#include "kernel/db/ZYRVantraDataCursorTS.h"
#include "kernel/db/ZYRVantraDatabaseDescr.h"
#include "kernel/db/ZYRVantraDatabaseDescrTS.h"
#include "kernel/db/ZYRVantraFieldDescr.h"
#include "kernel/fields/ZYRField.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace {

void trace(const std::string& text) {
    ZYRMsg::trace(0, 2099, text.c_str());
}

const char* typeKeyword(ZYR_FieldType type) {
    switch (type) {
    case ZYR_FT_CATEGORICAL:
        return "cat";
    case ZYR_FT_CONTINUOUS:
        return "cont";
    case ZYR_FT_DISCRETE_NUMERIC:
        return "discr-num";
    case ZYR_FT_NUMERIC:
        return "num";
    case ZYR_FT_BINARY:
        return "bin";
    default:
        return "";
    }
}

bool isStringKind(ZYR_FieldType t) {
    return t == ZYR_FT_CATEGORICAL || t == ZYR_FT_BINARY;
}

bool isNumericKind(ZYR_FieldType t) {
    return t == ZYR_FT_CONTINUOUS || t == ZYR_FT_DISCRETE_NUMERIC || t == ZYR_FT_NUMERIC;
}

ZYRVantraColumnDescr* inputColumnOf(const ZYRField* f) {
    const ZYRFieldDescr* d = f->getDescriptor();
    if (d == nullptr || d->fieldDescrType() != 1)
        return nullptr;
    return static_cast<const ZYRVantraFieldDescr*>(d)->getColumn();
}

std::string text(const char* s) {
    return s != nullptr ? s : "";
}

bool holdsLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

} // namespace

short ZYRVantraOutBaseCursor::readTable(std::istream& par, ZYRVantraTableDescr* table) {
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
    if (ZYRBuffer::checkOptionalToken(par, "tablespace")) {
        char* space = nullptr;
        ZYRBuffer::getLine(par, space, 0, 0);
        table->setTableSpace(space);
    }
    if (ZYRBuffer::checkOptionalToken(par, "Orvan-database")) {
        char* database = nullptr;
        ZYRBuffer::readToken(par, database);
        table->setMainframeDatabase(database);
    }
    if (!ZYRBuffer::checkToken(par, "output-append-data", -2))
        return -2;
    char* flag = nullptr;
    ZYRBuffer::readToken(par, flag);
    int valid = 0;
    const long append = ZYRDataSourceInput::stringToInteger(flag, valid);
    delete[] flag;
    table->setAppend(valid && append == 1 ? 1 : 0);
    return 0;
}

int ZYRVantraOutBaseCursor::fieldsToColumns(ZYRVantraTableDescr* table) {
    const long n = ivNbFields;
    table->allocColumnDesc(static_cast<unsigned long>(n));
    ZYRArray<ZYRVantraColumnDescr*>* columns = table->getColumns();
    const ZYRPDbManager* manager = table->getManager();
    const long maxLength = manager != nullptr && manager->getMaxColumnNameLen() > 0
                               ? manager->getMaxColumnNameLen()
                               : 128;
    long counter = 0;
    for (long i = 0; i < n; ++i) {
        ZYRField* f = pivFieldView[i];
        const ZYR_FieldType type = f->getFieldType();
        if (const ZYRVantraColumnDescr* c = inputColumnOf(f)) {
            columns->addAsLast(new ZYRVantraColumnDescr(
                c->getName(), c->getTypeName(), c->getDistinctType(), c->getDistinctTypeSchema(),
                c->getNullable(), c->getLength(), c->getScale(), type, c->getWidth(), c->getCType(),
                c->getSQLType()));
            continue;
        }
        if (!isStringKind(type) && !isNumericKind(type)) {
            const std::string keyword = typeKeyword(type);
            ZYRMsg::exception(-2, 0, 2307, text(f->getName()).c_str(),
                              keyword.empty() ? std::to_string(type).c_str() : keyword.c_str());
            return 0;
        }
        // A name of its own: cut to what the server takes, and unique among
        // the columns made and the input columns of later fields.
        std::string name = text(f->getName()).substr(0, static_cast<std::size_t>(maxLength));
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        auto taken = [&](const std::string& candidate) {
            for (long k = 0; k < columns->numberOfElements(); ++k)
                if (candidate == text(columns->get(k)->getName()))
                    return true;
            for (long k = i + 1; k < n; ++k)
                if (const ZYRVantraColumnDescr* c = inputColumnOf(pivFieldView[k]))
                    if (candidate == text(c->getName()))
                        return true;
            return false;
        };
        const std::string base = name;
        while (taken(name)) {
            std::string stem = base;
            if (static_cast<long>(stem.size()) > maxLength - 5)
                stem.resize(static_cast<std::size_t>(maxLength > 5 ? maxLength - 5 : 0));
            char suffix[32];
            std::snprintf(suffix, sizeof suffix, "_%03ld", counter++);
            name = stem + suffix;
        }
        ZYRVantraColumnDescr* column = nullptr;
        if (isStringKind(type)) {
            long width = f->getFieldWidth();
            if (width < 1)
                width = 1;
            column = new ZYRVantraColumnDescr(name.c_str(), width <= 254 ? "CHAR" : "VARCHAR",
                                              nullptr, nullptr, 'Y', static_cast<short>(width), 0);
        } else {
            column = new ZYRVantraColumnDescr(name.c_str(), "FLOAT", nullptr, nullptr, 'Y', 8, 0);
        }
        if (!column->setFieldType(ZYR_FT_NONE)) {
            delete column;
            return 0;
        }
        columns->addAsLast(column);
    }
    return 1;
}

ZYRVantraTableDescr* ZYRVantraOutBaseCursor::inputTable() const {
    if (pivInput == nullptr || pivInput->getBaseTableType() != 2)
        return nullptr;
    auto* cursor = dynamic_cast<ZYRVantraDataCursorTS*>(pivInput);
    return cursor != nullptr ? cursor->getTableDescr() : nullptr;
}

int ZYRVantraOutBaseCursor::initResultTable(ZYRVantraTableDescr* table) {
    trace("ZYRVantraOutBaseCursor::initResultTable begin.");
    // Every task takes part in each agreement, with its result so far, so
    // that a task that failed early leaves no other waiting.
    short rc = fieldsToColumns(table) ? 0 : -2;
    ZYRVantraTableDescr* in = inputTable();
    if (rc == 0 && in != nullptr) {
        if (auto* cursor = dynamic_cast<ZYRVantraDataCursorTS*>(pivInput))
            if (cursor->getConnection() != nullptr && !cursor->getConnection()->commit())
                rc = -2;
    }
    rc = ZYRDMPI::agreeStatus(rc);
    if (rc == 0 && ZYRDMPI::myTaskId() == 0) {
        int created = 0;
        if (in == nullptr) {
            ZYRPDbManager* m = table->getManager();
            if (m != nullptr && m->getIndexes(table->indexes(), text(table->getTable()),
                                              text(table->getSchema()), 0) < 0)
                created = 0;
            else
                created = table->createTablePDb(pivInput, nullptr);
        } else {
            created = table->createTablePDb(pivInput, in);
        }
        if (created && table->getAppend())
            created = table->checkForAppend();
        rc = created ? 0 : -2;
    }
    rc = ZYRDMPI::agreeStatus(rc);
    if (rc < 0) {
        trace("ZYRVantraOutBaseCursor::initResultTable end with error.");
        return 0;
    }
    trace("ZYRVantraOutBaseCursor::initResultTable end with NO error.");
    return 1;
}

int ZYRVantraOutBaseCursor::writeOutParFile(const char* dbname, ZYRVantraTableDescr* table) {
    const std::string file = text(pivOutParFileName);
    // A line break in a name would make the file describe another table.
    for (const std::string& s :
         {text(pivName), text(dbname), text(table->getSchema()), text(table->getTable()),
          text(table->getTableSpace()), text(table->getMainframeDatabase())}) {
        if (holdsLineBreak(s)) {
            ivState = 2;
            ZYRMsg::exception(-2, 0, 2005, file.c_str());
            return 0;
        }
    }
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::string(39, ' ') << "\n";
    out << text(pivName) << "\n";
    out << 2 << "\n";
    out << text(dbname) << "\n";
    out << text(table->getSchema()) << "\n";
    out << text(table->getTable()) << "\n";
    ZYRArray<ZYRVantraColumnDescr*>* columns = table->getColumns();
    out << ivNbFields << "\n";
    for (long i = 0; i < ivNbFields; ++i) {
        const ZYRVantraColumnDescr* c =
            columns != nullptr && i < columns->numberOfElements() ? columns->get(i) : nullptr;
        out << (c != nullptr ? text(c->getName()) : "") << "\n";
        pivFieldView[i]->writeFieldMnbFormat(out);
        out << (c != nullptr ? text(c->getTypeName()) : "") << "\n";
    }
    out << text(table->getTableSpace()) << "\n";
    out << text(table->getMainframeDatabase()) << "\n";
    for (int k = 0; k < 6; ++k)
        out << 0 << "\n";
    out << table->getAppend() << "\n";
    const std::string head = out.str();
    std::string content = head;
    const std::string position = std::to_string(head.size());
    content.replace(0, position.size(), position);
    std::ostringstream section;
    section.imbue(std::locale::classic());
    if (!writeOutParFile2(section, dbname, table))
        return 0;
    content += section.str();

    // Owner-only from the start: the section holds the encoded password.
    // Only a regular file (or a link) of that name is replaced: a device, a
    // FIFO or a directory is refused, never removed.
    struct stat existing {};
    if (::lstat(file.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) &&
        !S_ISLNK(existing.st_mode)) {
        ivState = 2;
        ZYRMsg::exception(-2, 0, 2005, file.c_str());
        return 0;
    }
    ::unlink(file.c_str());
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC, 0600);
    bool written = fd >= 0;
    for (std::size_t done = 0; written && done < content.size();) {
        const ssize_t w = ::write(fd, content.data() + done, content.size() - done);
        if (w <= 0)
            written = false;
        else
            done += static_cast<std::size_t>(w);
    }
    if (fd >= 0 && ::close(fd) != 0)
        written = false;
    if (!written) {
        // Only a file this call made is removed.
        if (fd >= 0)
            ::unlink(file.c_str());
        ivState = 2;
        ZYRMsg::exception(-2, 0, 2005, file.c_str());
        return 0;
    }
    return 1;
}

int ZYRVantraOutBaseCursor::writeOutParFile2(std::ostream& out, const char* dbname,
                                             ZYRVantraTableDescr* table) {
    out << "datatype Vantra\n";
    out << "dbname " << text(dbname) << "\n";
    const ZYRVantraDatabaseDescr* db = table->getConnection();
    // A login that only keys the connection is no user of the section.
    if (db != nullptr && !db->isLoginOnly() && db->getUserId() != nullptr &&
        db->getUserId()[0] != '\0')
        out << "userid " << db->getUserId() << "\n";
    if (db != nullptr && db->getPassword() != nullptr && db->getPassword()[0] != '\0') {
        char* encoded = ZYRUNLS::encodeNLS(db->getPassword());
        if (encoded != nullptr) {
            out << "password " << encoded << "\n";
            explicit_bzero(encoded, std::strlen(encoded));
            delete[] encoded;
        }
    }
    out << "end-of-database-setting\n";
    if (table->getSchema() != nullptr && table->getSchema()[0] != '\0')
        out << "schema " << table->getSchema() << "\n";
    out << "table " << text(table->getTable()) << "\n";
    out << "numberOfColumns " << ivNbFields << "\n";
    ZYRArray<ZYRVantraColumnDescr*>* columns = table->getColumns();
    for (long i = 0; i < ivNbFields; ++i) {
        const ZYRVantraColumnDescr* c =
            columns != nullptr && i < columns->numberOfElements() ? columns->get(i) : nullptr;
        ZYRField* f = pivFieldView[i];
        out << (c != nullptr ? text(c->getName()) : "") << "\n";
        const std::string keyword = typeKeyword(f->getFieldType());
        if (!keyword.empty())
            out << keyword << " ";
        out << (f->getCardinality() == ZYR_SINGLE ? "single" : "multiple");
        f->writeFieldParFormat(out, 0);
    }
    out << "orderClause 0\n";
    out << "endofVantrasettings\n";
    if (!out) {
        ivState = 2;
        ZYRMsg::exception(-2, 0, 2005, text(pivOutParFileName).c_str());
        return 0;
    }
    return 1;
}
