// ZYRGenericSettingsDecl: the registry of declared kernel programs and the
// text of the value records of generic settings.
#include "api/models/ZYRGenericSettingsDecl.h"

#include "api/models/ZYRClusSettingsInternal.h"

#include <ostream>

using namespace zyrclus;

// The map is built on the first call, so a declaration that is itself a static object in another
// source file can register before this file's own statics are set up. Because that first call
// finishes inside the declaration's constructor, the map is also destroyed after such a
// declaration, whose destructor still needs it.
std::map<std::string, ZYRGenericSettingsDecl::DeclsOfSubtypes>& ZYRGenericSettingsDecl::extend() {
    static std::map<std::string, DeclsOfSubtypes> registry;
    return registry;
}

ZYRGenericSettingsDecl::ZYRGenericSettingsDecl() = default;

ZYRGenericSettingsDecl::ZYRGenericSettingsDecl(
    short, std::string type, std::string subtype, std::string serialProgram,
    std::string parallelProgram, std::string partitionedProgram, std::string resultTypeText,
    const ZYRFieldUsageDeclSet& fieldUsages, const ZYRFieldParamDeclSet& fieldParams,
    const ZYRGlobalParamDeclSet& globalParams, const ZYROutputFieldParamDeclSet& outputFieldParams)
    : ivType(std::move(type)), ivSubtype(std::move(subtype)),
      ivSerialProgram(std::move(serialProgram)), ivParallelProgram(std::move(parallelProgram)),
      ivPartitionedProgram(std::move(partitionedProgram)),
      ivResultTypeText(std::move(resultTypeText)), ivFieldUsages(fieldUsages),
      ivFieldParams(fieldParams), ivGlobalParams(globalParams),
      ivOutputFieldParams(outputFieldParams) {
    // Uses ivType because the parameter type has already been moved from. try_emplace adds an
    // entry only for a new type: after ("net", "a"), registering ("net", "b") reuses the "net"
    // entry and keeps "a".
    auto entry = extend().try_emplace(ivType, ivType).first;
    // Stores a plain pointer; the registry does not own the declaration, so whoever created it
    // decides how long it lives.
    entry->second.ivSubtypes[ivSubtype] = this;
}

ZYRGenericSettingsDecl::~ZYRGenericSettingsDecl() {
    auto entry = extend().find(ivType);
    // Reached, for example, when a replaced declaration outlives its successor and the successor
    // has already removed the type.
    if (entry == extend().end())
        return;
    auto found = entry->second.ivSubtypes.find(ivSubtype);
    // Compares addresses, not just keys. If A and then B register as ("net", "a"), destroying A
    // finds B here and leaves it; destroying B removes the subtype.
    if (found != entry->second.ivSubtypes.end() && found->second == this)
        entry->second.ivSubtypes.erase(found);
    // Without this, getAllTypes would go on listing a type that has no declarations left.
    if (entry->second.ivSubtypes.empty())
        extend().erase(entry);
}

ZYRException* ZYRGenericSettingsDecl::getStaticException() {
    return pcvException;
}

// Uses find instead of operator[], so asking for an unknown pair adds nothing; an unknown type and
// an unknown subtype both give nullptr. The pointer is borrowed and ends with the declaration.
const ZYRGenericSettingsDecl* ZYRGenericSettingsDecl::get(const std::string& type,
                                                          const std::string& subtype) {
    auto entry = extend().find(type);
    if (entry == extend().end())
        return nullptr;
    auto found = entry->second.ivSubtypes.find(subtype);
    return found != entry->second.ivSubtypes.end() ? found->second : nullptr;
}

short ZYRGenericSettingsDecl::get(std::string& type, std::string& subtype,
                                  std::string& serialProgram, std::string& parallelProgram,
                                  std::string& partitionedProgram, std::string& resultTypeText,
                                  ZYRFieldUsageDeclSet& fieldUsages,
                                  ZYRFieldParamDeclSet& fieldParams,
                                  ZYRGlobalParamDeclSet& globalParams,
                                  ZYROutputFieldParamDeclSet& outputFieldParams) const {
    type = ivType;
    subtype = ivSubtype;
    serialProgram = ivSerialProgram;
    parallelProgram = ivParallelProgram;
    partitionedProgram = ivPartitionedProgram;
    resultTypeText = ivResultTypeText;
    fieldUsages = ivFieldUsages;
    fieldParams = ivFieldParams;
    globalParams = ivGlobalParams;
    outputFieldParams = ivOutputFieldParams;
    return 0;
}

std::set<std::string> ZYRGenericSettingsDecl::getAllTypes() {
    std::set<std::string> types;
    for (const auto& [type, entry] : extend())
        types.insert(type);
    return types;
}

// An unknown type gives an empty set. Since the destructor drops types without subtypes, an empty
// result means the type is not registered.
std::set<std::string> ZYRGenericSettingsDecl::getAllSubtypes(const std::string& type) {
    std::set<std::string> subtypes;
    auto entry = extend().find(type);
    if (entry != extend().end())
        for (const auto& [subtype, decl] : entry->second.ivSubtypes)
            subtypes.insert(subtype);
    return subtypes;
}

// --- value records ---

ZYRFieldUsage::ZYRFieldUsage(std::istream& in) {
    // Reads in the order save writes, the name first and then the list; a change to one side needs
    // the same change to the other.
    ivName = readLine(in);
    ivFields = readList(in);
}

short ZYRFieldUsage::save(std::ostream& out) const {
    out << ivName << '\n';
    writeList(out, ivFields);
    return 0;
}

ZYRFieldParameter::ZYRFieldParameter(std::istream& in) {
    ivFieldName = readLine(in);
    ivParameterName = readLine(in);
    ivValue = readLine(in);
}

short ZYRFieldParameter::save(std::ostream& out) const {
    // Three lines per record. An empty value still writes its line break, so the next record
    // starts where the reader expects it; a line break inside a string would shift all later
    // reads.
    out << ivFieldName << '\n' << ivParameterName << '\n' << ivValue << '\n';
    return 0;
}

ZYRGlobalParameter::ZYRGlobalParameter(std::istream& in) {
    ivName = readLine(in);
    ivValue = readLine(in);
}

// ZYROutputFieldParameter inherits this and the stream constructor, so a change to the two-line
// layout affects both kinds of parameter.
short ZYRGlobalParameter::save(std::ostream& out) const {
    out << ivName << '\n' << ivValue << '\n';
    return 0;
}
