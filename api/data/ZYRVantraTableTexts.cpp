// ZYRVantraTable: the mining-base text (also the form in which the kernel
// describes an output table it wrote), the export description block, the
// old format, and the input and output sections of kernel parameter files
// with the record selections as one SQL condition.
#include "api/data/ZYRVantraTable.h"

#include "api/core/ZYRIFStream.h"
#include "api/core/ZYROFStream.h"
#include "api/data/ZYRFieldSet.h"
#include "api/data/ZYRVantraTableInternal.h"
#include "api/minbase/ZYRMiningBase.h"
#include "kernel/base/ZYRSqlText.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/base/ZYRUNLS.h"

#include <cctype>
#include <cstring>
#include <exception>
#include <new>

using namespace zyrvantra;

namespace {

constexpr long cvNoDescription = 1110;
constexpr long cvMarker = 1111;
constexpr long cvUnknownPredicate = 1601;
// save writes these markers into the export description and load compares whole lines with them,
// so a changed text makes descriptions already written unreadable.
const char* const cvDescriptionKey = "#zyr-vantra-table";
const char* const cvTablespaceKey = "#zyr-vantra-tablespace";
const char* const cvOrvanKey = "#zyr-vantra-orvan-database";
const char* const cvWhat = "the relational table";

std::string upper(std::string s) {
    // The cast to unsigned char matters: toupper is undefined for negative values, which a plain
    // char above 127 can have.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Removes blanks at both ends but no tabs or other white space; a text of blanks alone becomes
// empty.
std::string strip(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Without a mining base the state is normal, so save and load then use the full text with no
// description stream.
ZYR_PortState portOf(ZYRMiningBase* base) {
    ZYR_PortState port = ZYR_PortNormal;
    if (base != nullptr)
        ZYRQueryPortState(base, port);
    return port;
}

// The database lines of both sections, credentials resolved for the
// database; the password as the kernel decodes it.
void writeDatabaseLines(std::ostream& os, const std::string& database) {
    std::string user, password;
    ZYRVantraServerUserPair pair;
    // A user pair registered for this very database comes before the general user id and password.
    if (ZYRBase::getVantraServerUser(database, pair) != 0) {
        user = pair.getUserId();
        password = pair.getPassword();
    } else {
        user = ZYRBase::getVantraUserId();
        password = ZYRBase::getVantraPassword();
    }
    os << "dbname " << database << '\n';
    if (!user.empty())
        os << "userid " << user << '\n';
    if (!password.empty()) {
        char* encoded = ZYRUNLS::encodeNLS(password.c_str());
        // When the encoding yields nothing, the password line is still written, with an empty
        // value.
        os << "password " << (encoded != nullptr ? encoded : "") << '\n';
        if (encoded != nullptr) {
            // The buffer is overwritten before it is freed, so the encoded password does not
            // linger in the heap; explicit_bzero is used because a plain memset before delete may
            // be optimised away.
            explicit_bzero(encoded, std::strlen(encoded));
            delete[] encoded;
        }
    }
    explicit_bzero(password.data(), password.size());
    os << "end-of-database-setting\n";
}

// A decimal number: optional sign, digits, optional point and digits,
// optional exponent.
bool isNumber(const std::string& text) {
    // The text goes into the SQL condition without quotes, so it must pass both the SQL number
    // check and the parse as a real; an empty text or a leading blank is refused.
    double value = 0;
    return !text.empty() && zyrIsSQLNumber(text) != 0 && text[0] != ' ' &&
           zyrParseReal(text, value) != 0;
}

// Reads one line as a long and narrows it to int; value is left untouched when the read fails.
bool readInt(std::istream& is, int& value) {
    long v = 0;
    if (zyrReadLongLine(is, cvWhat, v) < 0)
        return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

// Writes the table's text to os and, on export, its names also to the description stream that the
// mining base supplies. The order of lines is the contract with load, which reads them by
// position, so a line added here needs its counterpart there.
short ZYRVantraTable::save(std::ostream& os, ZYRMiningBase* base) const {
    try {
        const ZYR_PortState port = portOf(base);
        const bool exporting = port == ZYR_PortExport || port == ZYR_PortExportWithoutResults;
        ZYROFStream* des = nullptr;
        if (exporting && ZYRGetDesOutFile(base, des) == 0 && des != nullptr) {
            *des << cvDescriptionKey << '\n'
                 << ivDatabase << '\n'
                 << ivSchema << '\n'
                 << ivTable << '\n';
            // Each of the two slots is either a marker with its value or one empty line. The empty
            // line must be written, because load reads exactly two slots.
            if (!ivTablespace.empty())
                *des << cvTablespaceKey << '\n' << ivTablespace << '\n';
            else
                *des << '\n';
            if (!ivOrvanDatabase.empty())
                *des << cvOrvanKey << '\n' << ivOrvanDatabase << '\n';
            else
                *des << '\n';
        }
        // The leading 2 is the table type, the value getTableType returns. load starts at the
        // database line, so its caller has to consume the type line first.
        os << "2\n" << ivDatabase << '\n' << ivSchema << '\n' << ivTable << '\n';
        os << ivFields.size() << '\n';
        short rc = 0;
        for (const auto& entry : ivFields) {
            rc = entry.second->save(os);
            if (rc != 0)
                break;
            // The stored column type is not part of the field's own text; it follows on a line of
            // its own, where load picks it up.
            os << entry.second->getVantraDataType() << '\n';
        }
        os << ivTablespace << '\n' << ivOrvanDatabase << '\n';
        // These six lines are remembered answers about the present database, such as whether the
        // table is partitioned. They are left out on export, and load skips them on import; the
        // two conditions have to stay in step.
        if (!exporting)
            os << ivPartitionChecked << '\n'
               << ivPartitioned << '\n'
               << ivTablespaceChecked << '\n'
               << ivTablespacesSupported << '\n'
               << ivOrvanChecked << '\n'
               << ivOrvanSupported << '\n';
        os << ivOutputAppend << '\n';
        return rc;
    } catch (const std::exception& e) {
        return assignException(pcvException, -2, &e);
    }
}

// Reads what save wrote. On import, the names, tablespace and Orvan database come from the
// description stream, while the same lines in the main text are still read to keep the position.
// Fields are collected in a local map first, so that a failure among them leaves table null.
short ZYRVantraTable::load(std::istream& is, ZYRMiningBase* base, ZYRVantraTable*& table,
                           int fieldFlag) {
    table = nullptr;
    ZYRDataFieldSet fields;
    try {
        const bool importing = portOf(base) == ZYR_PortImport;
        std::string dDatabase, dSchema, dTable, dTablespace, dOrvan;
        if (importing) {
            ZYRIFStream* des = nullptr;
            if (ZYRGetDesInFile(base, des) != 0 || des == nullptr)
                return assignException(pcvException, -2, cvNoDescription);
            std::string line;
            zyrReadLine(*des, line);
            if (line != cvDescriptionKey)
                return assignException(pcvException, -2, cvMarker, cvDescriptionKey, line);
            zyrReadLine(*des, dDatabase);
            zyrReadLine(*des, dSchema);
            zyrReadLine(*des, dTable);
            const int platform = getPlatform();
            // On platform 3 a shorter database name is filled with blanks to 18 characters:
            // "ZYRDB" gets 13 blanks. A name of 18 or more is left as it is.
            if (platform == 3 && dDatabase.size() < 18) {
                dDatabase.resize(18, ' ');
                trace("API ZYRVantraTable::load, import of DB server: '" + dDatabase + "' " +
                      std::to_string(dDatabase.size()));
            }
            // Two slots, each its marker and value or one empty line.
            for (int slot = 0; slot < 2; ++slot) {
                // An empty line is a slot without a value and takes up one line; otherwise the
                // value follows on the next line. Slots are told apart by marker, not by position.
                if (!zyrReadLine(*des, line) || line.empty())
                    continue;
                std::string value;
                zyrReadLine(*des, value);
                // On platforms 2 and 5 the tablespace name is folded to upper case, so "ts1"
                // becomes "TS1"; elsewhere it keeps its spelling. The Orvan database name is
                // folded on all platforms.
                if (line == cvTablespaceKey)
                    dTablespace = platform == 2 || platform == 5 ? upper(value) : value;
                else if (line == cvOrvanKey)
                    dOrvan = upper(value);
                else
                    return assignException(pcvException, -2, cvMarker, cvTablespaceKey, line);
            }
        }
        std::string database, schema, name;
        if (!zyrReadLine(is, database) || !zyrReadLine(is, schema) || !zyrReadLine(is, name))
            return assignException(pcvException, -2, 1257, cvWhat, "");
        std::string line;
        zyrReadLine(is, line);
        long n = 0;
        // A count that is not a number is taken as 0, and the table is then built without fields.
        if (!zyrParseLong(line, n))
            n = 0;
        short rc = 0;
        for (long i = 0; i < n; ++i) {
            ZYRDataField* field = new ZYRDataField();
            const short frc = field->load(is, base, fieldFlag);
            std::string type;
            // The type line is read before the result of the field's load is examined, because
            // after a warning the next field starts behind it.
            zyrReadLine(is, type);
            field->setVantraDataType(type);
            if (frc < 0) {
                delete field;
                zyrDeleteFields(fields);
                return frc;
            }
            // A warning is remembered; the rest of the fields are read.
            if (frc > 0 && rc == 0)
                rc = frc;
            // The map entry is null for a new name, and deleting null does nothing. For a repeated
            // name the earlier field is freed and the later one takes its place.
            auto& slot = fields[field->getName()];
            delete slot;
            slot = field;
        }
        short crc = 0;
        table = new (std::nothrow)
            ZYRVantraTable(crc, importing ? dDatabase : database, importing ? dSchema : schema,
                           importing ? dTable : name, fields);
        // The table holds its own copies of the fields, so the local ones are freed whether or not
        // the allocation succeeded.
        zyrDeleteFields(fields);
        if (table == nullptr)
            return assignException(pcvException, -3, 1003);
        if (crc < 0)
            return crc;
        // Both lines are read on import too, since save writes them in either case and the append
        // flag comes after them; the values are then replaced by those of the description.
        zyrReadLine(is, table->ivTablespace);
        zyrReadLine(is, table->ivOrvanDatabase);
        if (importing) {
            table->ivTablespace = dTablespace;
            // The order is that of save. || stops at the first line that cannot be read, so the
            // remaining members keep the values the constructor gave them.
            table->ivOrvanDatabase = dOrvan;
        } else if (!readInt(is, table->ivPartitionChecked) || !readInt(is, table->ivPartitioned) ||
                   !readInt(is, table->ivTablespaceChecked) ||
                   !readInt(is, table->ivTablespacesSupported) ||
                   !readInt(is, table->ivOrvanChecked) || !readInt(is, table->ivOrvanSupported)) {
            return -2;
        }
        if (!readInt(is, table->ivOutputAppend))
            return -2;
        // A warning from the constructor takes precedence over the first warning from a field.
        return crc != 0 ? crc : rc;
    } catch (const std::exception& e) {
        zyrDeleteFields(fields);
        return assignException(pcvException, -2, &e);
    }
}

// The old format ends after the fields: it has no column types, tablespace, Orvan database or
// flags, so those keep their initial values. Errors are handed back in exc, not in the shared
// pcvException.
short ZYRVantraTable::loadV1(ZYRIFStream& in, ZYRMiningBase* base, ZYRVantraTable*& table,
                             ZYRException*& exc, int fieldFlag) {
    table = nullptr;
    ZYRDataFieldSet fields;
    try {
        std::string database, schema, name, line;
        zyrReadLine(in, database);
        zyrReadLine(in, schema);
        zyrReadLine(in, name);
        zyrReadLine(in, line);
        long n = 0;
        if (!zyrParseLong(line, n))
            n = 0;
        short rc = 0;
        for (long i = 0; i < n; ++i) {
            ZYRDataField* field = nullptr;
            const short frc = ZYRDataField::loadV1(in, base, field, exc, fieldFlag);
            if (frc < 0) {
                delete field;
                zyrDeleteFields(fields);
                return frc;
            }
            if (frc > 0 && rc == 0)
                rc = frc;
            // The field loader may return without a field; such an entry is passed over and the
            // table gets one field fewer.
            if (field != nullptr) {
                auto& slot = fields[field->getName()];
                delete slot;
                slot = field;
            }
        }
        short crc = 0;
        table = new (std::nothrow) ZYRVantraTable(crc, database, schema, name, fields);
        zyrDeleteFields(fields);
        if (table == nullptr)
            return zyrOutOfMemory(exc);
        if (crc < 0) {
            // The constructor has no exc parameter and reports through pcvException, so its
            // exception is moved to where this method's caller looks. The unusable table is then
            // deleted and the pointer reset, so the caller has nothing to free.
            ZYRException::move(pcvException, exc);
            delete table;
            table = nullptr;
            return crc;
        }
        return rc;
    } catch (const std::exception& e) {
        zyrDeleteFields(fields);
        delete table;
        table = nullptr;
        return assignException(exc, -2, &e);
    }
}

// Writes the input section up to the SQL condition. The sort parameter is unnamed because no order
// clause is written here; it follows the condition, as does the closing endofVantrasettings line.
short ZYRVantraTable::writeStaticTableParameters(std::ostream& os,
                                                 const std::set<std::string>& fieldNames,
                                                 const ZYRSelections& selections,
                                                 const std::vector<ZYRSortSpec>&,
                                                 const std::string&, int withNameMappings,
                                                 int allColumns, ZYRException*& exc) {
    try {
        os << "datatype Vantra\n";
        writeDatabaseLines(os, ivDatabase);
        if (!ivSchema.empty())
            os << "schema " << ivSchema << '\n';
        os << "table " << ivTable << '\n';
        // One line stands for the whole table; no count and no field lines follow it.
        if (allColumns != 0) {
            os << "allcolumns\n";
        } else {
            // The chosen fields are gathered first because their number is written ahead of them.
            // An empty fieldNames means all fields: a table with A and C then gives
            // "numberOfColumns 2".
            std::vector<ZYRDataField*> used;
            for (const auto& entry : ivFields)
                if (fieldNames.empty() || fieldNames.count(entry.first) != 0)
                    used.push_back(entry.second);
            os << "numberOfColumns " << used.size() << '\n';
            for (ZYRDataField* field : used) {
                const short rc = field->writeDataFieldParameters(os, withNameMappings, exc);
                // Warnings do not stop the section. An error does, and what was written up to then
                // stays in the stream.
                if (rc < 0)
                    return rc;
            }
        }
        // The data table hands its own copy of the record filter: once the
        // filter travels as the SQL condition it writes an empty one.
        return writeWhereClause(const_cast<ZYRSelections&>(selections), os);
    } catch (const std::exception& e) {
        return assignException(exc, -2, &e);
    }
}

// Turns the filter into one condition: the selections of an inner list are joined by AND, the
// lists by OR. SQL binds NOT tighter than AND, and AND tighter than OR, so no parentheses are
// needed. The lists {A = 1, C = 'x'} and {A = 2} give "A" = 1 AND "C" = 'x' OR "A" = 2.
short ZYRVantraTable::writeWhereClause(ZYRSelections& selections, std::ostream& os) const {
    if (selections.empty())
        return 0;
    std::string condition;
    for (size_t d = 0; d < selections.size(); ++d) {
        std::string terms;
        for (const ZYRAtomicSelection& selection : selections[d]) {
            int include = 1;
            std::string predicate;
            std::vector<std::string> operands;
            selection.get(include, predicate, operands);
            // Only a known comparison enters the condition as it stands.
            if (ZYRAtomicSelection::getPredicateNames().count(predicate) == 0)
                return assignException(pcvException, -2, cvUnknownPredicate, predicate);
            std::string left, right;
            // All or nothing: if one operand has no SQL form, nothing is written and the filter
            // stays as it was, so it can still travel as the record filter. This is no error,
            // hence the 0.
            if (operands.size() != 2 || !vantraArg(operands[0], left) ||
                !vantraArg(operands[1], right))
                return 0;
            if (!terms.empty())
                terms += " AND ";
            terms += (include == 0 ? "NOT " : "") + left + " " + predicate + " " + right;
        }
        condition += terms;
        condition = strip(condition);
        if (!condition.empty() && d + 1 < selections.size())
            condition += " OR ";
    }
    // Cleared only after every selection has been converted. From here the condition replaces the
    // filter, which would otherwise be sent twice.
    selections.clear();
    condition = strip(condition);
    if (!condition.empty())
        os << "whereClause 1\n" << condition << '\n';
    return 0;
}

// Converts one operand to SQL text. A first character other than a blank means a field name. A
// blank is followed by a tag (cat, num or cont), one separator character and the value, which
// therefore starts at position 5 or 6. False means that the operand cannot be expressed, and text
// is then left unchanged.
bool ZYRVantraTable::vantraArg(const std::string& operand, std::string& text) const {
    if (operand.empty())
        return false;
    if (operand[0] != ' ') {
        // A name that is not a field of this table is refused, so just names known to the table
        // become identifiers.
        if (getField(operand) == nullptr)
            return false;
        text = asSQLIdentifier(operand);
        return true;
    }
    if (operand.compare(1, 3, "cat") == 0 && operand.size() >= 5) {
        std::string value = operand.substr(5);
        // The enclosing double quotes are dropped only as a pair; the length check keeps a value
        // that is a single quote character from counting as both ends.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        text = "'";
        // Single quotes are doubled, as SQL requires inside a literal: the value it's becomes
        // 'it''s'. Without this the literal would end at the quote.
        for (char c : value) {
            text += c;
            if (c == '\'')
                text += '\'';
        }
        text += "'";
        return true;
    }
    // A num value keeps its decimal point whatever the decimal comma setting; an empty value fails
    // the number check.
    if (operand.compare(1, 3, "num") == 0 && operand.size() >= 5) {
        const std::string value = operand.substr(5);
        if (!isNumber(value))
            return false;
        text = value;
        return true;
    }
    if (operand.compare(1, 4, "cont") == 0 && operand.size() >= 6) {
        std::string value = operand.substr(6);
        if (!isNumber(value))
            return false;
        // The comma is put in after the number check, which thus sees the form with a point: with
        // the decimal comma set, 2.5 is checked and then written as 2,5.
        if (getDecimalComma() != 0)
            for (char& c : value)
                if (c == '.')
                    c = ',';
        text = value;
        return true;
    }
    return false;
}

// Describes the table as a target for kernel output. No column lines are written, the schema line
// appears even when the schema is empty, and the section closes itself with endofVantrasettings.
short ZYRVantraTable::writeOutputParameters(std::ostream& os,
                                            const std::string& outputParameterFile,
                                            ZYRException*& exc) {
    try {
        os << "datatype Vantra\n"
           << "output-parameter-file " << outputParameterFile << '\n';
        writeDatabaseLines(os, ivDatabase);
        os << "schema " << ivSchema << '\n' << "table " << ivTable << '\n';
        // The tablespace and Orvan lines are left out when empty, not written without a value.
        if (!ivTablespace.empty())
            os << "tablespace " << ivTablespace << '\n';
        if (!ivOrvanDatabase.empty())
            os << "Orvan-database " << ivOrvanDatabase << '\n';
        os << "output-append-data " << ivOutputAppend << '\n' << "endofVantrasettings\n";
        return 0;
    } catch (const std::exception& e) {
        return assignException(exc, -2, &e);
    }
}
