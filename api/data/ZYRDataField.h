// ZYRDataField: one field of a data table as the object model keeps it.
//
// A field has a name, a type and a cardinality, and the settings that tell a
// mining kernel how to treat its values: precision, cycle, bucketing of
// numeric values (explicit limits, a width, or a count between a lowest and
// a highest limit; the writer takes the first form present in that order),
// the valid values, and an optional name mapping, held through a use
// relation on the mapping stored in the mining base (never on a copy).
//
// A field writes its lines of a kernel parameter file, writes and reads its
// part of the mining-base text (which is also how a run describes the
// output data it wrote), and, while a mining base is read, hands a
// name-mapping reference that cannot be resolved yet to the mining base,
// which resolves it by name once every object is read.
//
// Operations return 0, 1 (warning) or a negative severity with the message
// in the session's exception.
#ifndef ZYR_API_DATA_ZYRDATAFIELD_H
#define ZYR_API_DATA_ZYRDATAFIELD_H

#include "api/core/ZYRBase.h"
#include "api/data/ZYRFieldNmpNamePair.h"
#include "api/data/ZYRFieldType.h"

#include <istream>
#include <ostream>
#include <string>
#include <vector>

class ZYRMiningBase;
class ZYRNameMapping;
class ZYRUseRel;
class ZYRIFStream;

class ZYRDataField : public ZYRBase {
public:
    // Every default; the type is 0 until a load sets it.
    ZYRDataField();
    // The name stripped of blanks at both ends; a name with a line break is
    // refused with 1017 (-1), which becomes rc and the result code.
    ZYRDataField(short& rc, std::string name, ZYR_FieldType type);
    // Copies get a use relation of their own on the stored name mapping.
    ZYRDataField(const ZYRDataField& other);
    ZYRDataField& operator=(const ZYRDataField& other);
    ~ZYRDataField() override;

    ZYRException* getStaticException() override;

    short get(std::string& name, ZYR_FieldType& type, ZYR_Cardinality& cardinality) const;
    const std::string& getName() const { return ivName; }
    ZYR_FieldType getFieldType() const { return ivFieldType; }
    ZYR_Cardinality getCardinality() const { return ivCardinality; }
    short getRc() const { return ivRc; }

    // A computed field refuses a change of value kind (1279, -2).
    short setFieldType(ZYR_FieldType type);
    short setPrecision(long precision);
    long getPrecision() const { return ivPrecision; }
    // A value with a line break is refused with 1017 (-1).
    short setValueRange(const std::vector<std::string>& values);
    short getValueRange(std::vector<std::string>& values) const;
    short setVantraDataType(const std::string& type);
    const std::string& getVantraDataType() const { return ivVantraDataType; }

    short setCycleVars(double length, double begin);
    short getCycleVars(double& length, double& begin) const;
    short setBucketVars(double count, double width);
    short getBucketVars(double& count, double& width) const;
    short setNbOfBuckets(long count, double lowest, double highest, ZYR_WidthUnit unit);
    short getNbOfBuckets(long& count, double& lowest, double& highest, ZYR_WidthUnit& unit) const;
    short setBucketWidth(double width, ZYR_WidthUnit unit);
    short getBucketWidth(double& width, ZYR_WidthUnit& unit) const;
    short setBucketLimits(const std::vector<double>& limits, ZYR_WidthUnit unit);
    short getBucketLimits(std::vector<double>& limits, ZYR_WidthUnit& unit) const;

    // Uses the stored object of the mapping's name (null: no mapping).
    short setNameMapping(ZYRNameMapping* mapping);
    short getNameMapping(ZYRNameMapping*& mapping) const;

    bool checkField() const { return ivRc >= 0; }

    // The parameter lines: the head (name line, type and cardinality
    // keywords), then the settings line, the value range and, with
    // withNameMappings not 0, the name-mapping reference.
    short writeDataFieldParameters(std::ostream& os, int withNameMappings, ZYRException*& exc);
    void writeDataFieldParameters1(std::ostream& os) const;
    short writeDataFieldParameters2(std::ostream& os, int withNameMappings, ZYRException*& exc);

    // The mining-base text.
    short save(std::ostream& os) const;
    // fieldFlag 1 reads a run's output description, whose name-mapping
    // references must resolve at once.
    short load(std::istream& is, ZYRMiningBase* base, int fieldFlag);

    // The old text: a field of its own, and the lines every field kind
    // shares.
    static short loadV1(ZYRIFStream& is, ZYRMiningBase* base, ZYRDataField*& field,
                        ZYRException*& exc, int flag);
    static short loadV1(ZYRIFStream& is, ZYRMiningBase* base, int flag, std::string& name,
                        ZYR_FieldType& type, long& cycleLength, long& cycleBegin, double& count,
                        double& width, ZYR_Cardinality& cardinality, ZYRNameMapping*& mapping,
                        ZYRException*& exc);

    // Resolves a deferred name-mapping reference by name (1306, -2, when
    // the mining base has no such mapping).
    short refreshUseRel(ZYRMiningBase* base, const std::string& nameMappingName);
    // The mining base's form of the same.
    static short refreshUseRel(ZYRDataField* field, ZYRMiningBase* base,
                               const std::string& nameMappingName);

    const std::string& keyDataFieldName() const { return ivName; }
    bool operator<(const ZYRDataField& other) const { return ivName < other.ivName; }
    bool operator==(const ZYRDataField& other) const { return ivName == other.ivName; }

protected:
    // Copies every member but the use relation.
    void copySettings(const ZYRDataField& other);
    // A use relation on stored (null: none), replacing the present one.
    void useNameMapping(ZYRNameMapping* stored);

    short ivRc = 0;
    std::string ivName;
    ZYR_FieldType ivFieldType = 0;
    double ivCycleBegin = 1.0;
    double ivCycleLength = 0.0;
    double ivNbOfBuckets = 10.0;
    double ivBucketWidth = 0.0;
    int ivComputedFlag = 0;
    ZYRUseRel* pivNmpUseRel = nullptr;
    ZYR_Cardinality ivCardinality = 0;
    ZYR_WidthUnit ivWidthUnit = 4;
    std::vector<double> ivBucketLimits;
    std::vector<std::string> ivValueRange;
    long ivPrecision = 12;
    double ivLowestLimit = -2.0;
    double ivHighestLimit = 2.0;
    std::string ivVantraDataType;
    // Set by load when the text had no bucket form and the count defaults
    // came back.
    bool ivBucketDefaultsRestored = false;
};

// Doubles of parameter lines: "%g" when that reads back to the same value,
// else the shortest "%.Ng" that does.
std::string zyrParameterDouble(double value);
// The same from the given number of significant digits up.
std::string zyrParameterDouble(double value, int precision);
// Doubles of the mining-base text: "%.15g".
std::string zyrTextDouble(double value);
// Reads a whole line; false at the end of the stream.
bool zyrReadLine(std::istream& in, std::string& line);
// The blank-separated words of a line.
std::vector<std::string> zyrWords(const std::string& line);
// A decimal number in the C locale; false when the text is not one.
bool zyrParseDouble(const std::string& text, double& value);
bool zyrParseLong(const std::string& text, long& value);
// 1017 (-1) when the text holds a line feed or a carriage return, else 0.
short zyrCheckNoLineBreak(const std::string& text);

#endif
