// ZYRProcessingSettings: the common part of a data-preparation settings
// object in the mining-base text (current and old format), the entries an
// export writes into the description file and an import reads back.
#include "api/prep/ZYRProcessingSettings.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYROFStream.h"
#include "api/core/ZYRText.h"
#include "api/minbase/ZYRMiningBase.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <istream>
#include <ostream>
#include <string>

namespace {
// Writes and reads the lines that data-preparation settings have in common, one value per line in
// a fixed order. saveBase and readValues mirror each other, so a line added to one must be added
// to the other at the same place. loadBase fills the object from the text and, during an import,
// lets readDescriptionEntries replace values with those of the description file, which
// writeDescriptionEntries produced at export. loadBaseV1 reads the old format through the same
// readValues but hands the values back in a struct.
constexpr long cvReadFailed = 1007;
constexpr long cvWriteFailed = 1004;
constexpr long cvNoDescription = 1110;
constexpr long cvMarkerMissing = 1111;
constexpr long cvOtherObject = 1113;
constexpr long cvNotValid = 4701;
constexpr long cvBadForm = 4703;

const char* const cvTextFormat = "#zyr-v6-Text-Format";
const char* const cvNameMarker = "#zyr-processing-object-name";
const char* const cvValuesMarker = "#zyr-processing-object-values";
const char* const cvTableSpaceMarker = "#zyr-vantra-tablespace";
const char* const cvDatabaseMarker = "#zyr-vantra-orvan-database";

// The leading decimal number of a line, 0 when there is none.
long leadingNumber(const std::string& line) {
    // Text after the digits is ignored, so "12abc" gives 12, and a number too large for long comes
    // back as the largest long.
    return std::strtol(line.c_str(), nullptr, 10);
}

bool allDigits(const std::string& line) {
    // A sign or a blank makes this false, so "-5" is no length. An empty line is none either.
    return !line.empty() &&
           std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool exporting(ZYR_PortState port) {
    return port == ZYR_PortExport || port == ZYR_PortExportWithoutResults;
}

// The comment in byte form: a length line, then that many bytes and a line
// end. A length of 255 or more, or fewer bytes than announced, is no form of
// this text.
short readByteComment(std::istream& in, long length, std::string& comment) {
    comment.clear();
    if (length <= 0)
        return 0;
    // Checked before the buffer is allocated, so an announced length, however large, cannot cause
    // a large allocation.
    if (length > static_cast<long>(ZYRProcessingSettings::cvMaxCommentBytes))
        return assignException(ZYRBase::pcvException, -3, cvBadForm);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    in.read(bytes.data(), length);
    // With 9 announced and only "ab" and a line end left, the read delivers 3 bytes and the
    // comment is refused.
    if (in.gcount() != length)
        return assignException(ZYRBase::pcvException, -3, cvBadForm);
    // Takes the line end after the comment bytes; otherwise the next getline would return an empty
    // table space. A length of 0 returns earlier because the writer adds no line in that case.
    in.get();
    comment = bytes;
    return 0;
}

// The lines common to both formats after the settings head (or the name
// line of the old one): the server block, the output block, the comment and
// the table space.
short readValues(std::istream& in, ZYRProcessingValues& v, bool oldFormat) {
    std::string line;
    std::getline(in, line);
    // The fixed lines "2" and "3" open the server block and the output block. They show whether
    // the reader is still in step with the text.
    if (line != "2")
        return assignException(ZYRBase::pcvException, -3, cvBadForm);
    std::getline(in, v.server);
    std::getline(in, v.database);
    std::getline(in, v.functionName);
    std::getline(in, v.inputSchema);
    std::getline(in, v.inputName);
    std::getline(in, line);
    v.outputType = static_cast<ZYR_OutputType>(leadingNumber(line));
    std::getline(in, v.outputSchema);
    std::getline(in, v.outputName);
    std::getline(in, line);
    if (line != "3")
        return assignException(ZYRBase::pcvException, -3, cvBadForm);
    std::getline(in, line);
    v.outputOption = static_cast<ZYR_OutputOption>(leadingNumber(line));
    std::getline(in, line);
    short rc = 0;
    if (oldFormat) {
        // A comment line that is no number counts as an empty comment.
        rc = readByteComment(in, allDigits(line) ? leadingNumber(line) : 0, v.comment);
    } else if (allDigits(line)) {
        // The comment line decides the form: digits announce a byte count, the text-format marker
        // announces a ZYRText block. A normal save writes the first, an export with a comment the
        // second, so both must be readable here.
        rc = readByteComment(in, leadingNumber(line), v.comment);
    } else if (line == cvTextFormat) {
        ZYRText text;
        text.load(in);
        v.comment = text.getText();
    } else {
        rc = assignException(ZYRBase::pcvException, -3, cvBadForm);
    }
    if (rc < 0)
        return rc;
    std::getline(in, v.tableSpace);
    // One check is enough for the reads above, because a stream that has failed stays failed.
    if (in.fail())
        return assignException(ZYRBase::pcvException, -3, cvReadFailed);
    return 0;
}
} // namespace

short ZYRProcessingSettings::saveBase(std::ostream& out) {
    // An object that already carries a failure is not written, so the text gets no half-built
    // settings.
    if (ivRc < 0)
        return assignException(pcvException, -2, cvNotValid);
    const short rc = saveCommon(out);
    out << "2\n"
        << ivServerName << '\n'
        << ivDatabaseName << '\n'
        << ivFunctionName << '\n'
        << ivInputSchema << '\n'
        << ivInputName << '\n'
        << ivOutputType << '\n'
        << ivOutputSchema << '\n'
        << ivOutputName << '\n'
        << "3\n"
        << ivOutputOption << '\n';
    ZYR_PortState port = ZYR_PortNormal;
    ZYRQueryPortState(pivMiningBase, port);
    // An export writes "two\nlines" as the marker and a ZYRText block. Without an export, or with
    // an empty comment, the byte length is written, 0 for an empty one.
    if (exporting(port) && !ivOutputComment.empty()) {
        out << cvTextFormat << '\n';
        ZYRText(ivOutputComment).save(out);
    } else {
        out << ivOutputComment.size() << '\n';
        if (!ivOutputComment.empty())
            out << ivOutputComment << '\n';
    }
    out << ivTableSpaceName << '\n';
    if (exporting(port))
        writeDescriptionEntries();
    // Checked once at the end, since a write error stays set in the stream.
    if (out.fail())
        return assignException(pcvException, -3, cvWriteFailed);
    return rc;
}

void ZYRProcessingSettings::writeDescriptionEntries() {
    ZYROFStream* des = nullptr;
    if (ZYRGetDesOutFile(pivMiningBase, des) != 0 || des == nullptr)
        return;
    *des << cvNameMarker << '\n'
         << ivName << '\n'
         << cvValuesMarker << '\n'
         << ivServerName << '\n'
         << ivInputSchema << '\n'
         << ivInputName << '\n'
         << ivOutputSchema << '\n'
         << ivOutputName << '\n';
    // Without a table space one empty line takes the place of the marker. The reader takes one
    // line here in either case and so stays in step; the database below works the same way.
    if (!ivTableSpaceName.empty())
        *des << cvTableSpaceMarker << '\n' << ivTableSpaceName << '\n';
    else
        *des << '\n';
    if (!ivDatabaseName.empty())
        *des << cvDatabaseMarker << '\n' << ivDatabaseName << '\n';
    else
        *des << '\n';
}

short ZYRProcessingSettings::loadBase(std::istream& in, ZYRMiningBase* base,
                                      std::string& functionName) {
    ZYRData* input = nullptr;
    ZYRData* output = nullptr;
    short rc = loadCommon(in, base, input, output);
    if (rc < 0)
        return rc;
    ZYRProcessingValues v;
    const short read = readValues(in, v, false);
    if (read < 0)
        return read;
    // The text's values are stored before the description file is read, because
    // readDescriptionEntries falls back on the table space and database found here.
    ivServerName = v.server;
    ivDatabaseName = v.database;
    functionName = v.functionName;
    ivInputSchema = v.inputSchema;
    ivInputName = v.inputName;
    ivOutputType = v.outputType;
    ivOutputSchema = v.outputSchema;
    ivOutputName = v.outputName;
    ivOutputOption = v.outputOption;
    ivOutputComment = v.comment;
    ivTableSpaceName = v.tableSpace;
    ZYR_PortState port = ZYR_PortNormal;
    ZYRQueryPortState(base, port);
    if (port == ZYR_PortImport) {
        const short entries = readDescriptionEntries(base);
        if (entries < 0)
            return entries;
    }
    // The result of loadCommon is returned, so a warning from it survives a successful read.
    return rc;
}

// The values an export wrote into the description file replace those of
// the text. After a wrong object name or a missing values marker the
// object's entries are still read to their end, so the next object finds
// its own; the result stays the failure.
short ZYRProcessingSettings::readDescriptionEntries(ZYRMiningBase* base) {
    ZYRIFStream* des = nullptr;
    ZYRGetDesInFile(base, des);
    if (des == nullptr)
        return assignException(pcvException, -2, cvNoDescription);
    std::string line;
    std::getline(*des, line);
    // Without the name marker the position in the file is unknown, so nothing more is read.
    if (line != cvNameMarker)
        return assignException(pcvException, -2, cvMarkerMissing, cvNameMarker, line);
    short rc = 0;
    std::getline(*des, line);
    if (line != ivName)
        rc = assignException(pcvException, -2, cvOtherObject, line, ivName);
    std::getline(*des, line);
    // The first failure is kept: after a wrong object name a bad values marker raises no second
    // exception.
    if (line != cvValuesMarker && rc == 0)
        rc = assignException(pcvException, -2, cvMarkerMissing, cvValuesMarker, line);
    std::string server, inSchema, inName, outSchema, outName;
    std::getline(*des, server);
    std::getline(*des, inSchema);
    std::getline(*des, inName);
    std::getline(*des, outSchema);
    std::getline(*des, outName);
    // Preset from the text, so an entry without its marker leaves the loaded value in place.
    std::string tableSpace = ivTableSpaceName;
    std::string database = ivDatabaseName;
    std::getline(*des, line);
    if (line == cvTableSpaceMarker) {
        std::getline(*des, tableSpace);
        const int platform = getPlatform();
        if (platform == 2 || platform == 5)
            tableSpace = upper(tableSpace);
    }
    std::getline(*des, line);
    if (line == cvDatabaseMarker) {
        std::getline(*des, database);
        database = upper(database);
    }
    // The fields are assigned only after this point; a refused entry leaves the values of the text
    // in the object.
    if (rc < 0)
        return rc;
    if (getPlatform() == 3) {
        // On this platform the server name is filled with blanks to 18 characters: "DB" gets 16 of
        // them. A longer name is not cut.
        if (server.size() < 18)
            server.append(18 - server.size(), ' ');
        if (debugMode())
            std::cout << "API ZYRProcessingSettings::loadBase, import of DB server: "
                      << "'" << server << "' " << server.size() << '\n';
    }
    ivServerName = server;
    ivInputSchema = inSchema;
    ivInputName = inName;
    ivOutputSchema = outSchema;
    ivOutputName = outName;
    ivTableSpaceName = tableSpace;
    ivDatabaseName = database;
    return 0;
}

short ZYRProcessingSettings::loadBaseV1(ZYRIFStream& in, ZYRMiningBase*,
                                        ZYRProcessingValues& values) {
    // Reset first, so that no value of an earlier object remains in a struct that the caller uses
    // again.
    values = ZYRProcessingValues();
    std::getline(in, values.name);
    return readValues(in, values, true);
}
