// ZYRNameMapping: a name mapping, which gives readable names to the codes of
// a field.
//
// Only what the data fields call is declared so far: the names of a
// mapping, its look-up while a mining base is read, and the stored object
// of a copy. The name mappings come with their own subsystem, which defines
// these functions.
#ifndef ZYR_API_RULES_ZYRNAMEMAPPING_H
#define ZYR_API_RULES_ZYRNAMEMAPPING_H

#include "api/data/ZYRFieldType.h"

#include <istream>
#include <ostream>
#include <string>

class ZYRNameMapping;
class ZYRMiningBase;
class ZYRException;
class ZYRIFStream;

// The mapping's name, " : " and the field type's keyword (nothing after the
// separator for a type without keyword).
std::string ZYRExtNameMappingName(const ZYRNameMapping* mapping, ZYR_FieldType type);
// The mapping's name.
std::string ZYRNameMappingName(const ZYRNameMapping* mapping);
// The mapping of that name (import-aware while the base imports); null when
// there is none. The look-up's result.
short ZYRGetNameMappingForLoad(ZYRMiningBase* base, std::string name, ZYRNameMapping*& mapping);
// Reads a reference line into name (with flag not 0 the extended name, cut
// to the mapping's name) and looks the mapping up; with flag not 0 a mapping
// that is not found gives 1306 (-2). A non-zero result moves the session's
// exception into exc.
short ZYRLoadNameMapping(std::istream& in, ZYRMiningBase* base, std::string& name,
                         ZYRNameMapping*& mapping, ZYRException*& exc, int flag);
// The old-format reference: the name line, looked up; 1306 (-2) when not
// found.
short ZYRLoadNameMappingV1(ZYRIFStream& in, ZYRMiningBase* base, ZYRNameMapping*& mapping,
                           ZYRException*& exc, int flag);
// The mapping stored in the mining base under the mapping's name; a negative
// result (message in exc) when there is none, else 0 or an information
// result.
short ZYROriginalNmpPtr(ZYRNameMapping* mapping, ZYRNameMapping*& stored, ZYRException*& exc);

// The name-mapping section of a kernel parameter file for a field type.
short ZYRWriteNameMappingParameters(ZYRNameMapping* mapping, ZYR_FieldType type, std::ostream& os);

#endif
