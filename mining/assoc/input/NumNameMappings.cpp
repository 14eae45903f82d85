// Item names of kernel input from the name mappings of the parameter file.
#include "mining/assoc/input/ItemHash.h"
#include "mining/assoc/input/NumName.h"

#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/input/ZYRDNameMapping.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/params/ZYRAssocSeqPatParameters.h"

#include <string>
#include <vector>

namespace {

// Trailing blanks go, but never the first character.
void cutTrailingBlanks(std::string& s) {
    // "milk  " has its last other character at 3 and is cut to 4; a text of blanks only keeps one.
    // The text must not be empty, which readMapping ensures by skipping empty descriptions.
    std::size_t end = s.find_last_not_of(' ');
    s.resize(end == std::string::npos ? 1 : end + 1);
}

// Reads one mapping into the names still empty.
void readMapping(NumName& names, const ItemHash& h, const ZYRDNameMapping& m, long category,
                 bool itemIds) {
    ZYRDataSourceInput* table = m.getTable();
    const ZYRField* argument = m.getArgumentField();
    const ZYRCategoricalField* description = m.getDescriptionField();
    if (table == nullptr || argument == nullptr || description == nullptr) {
        assocTrace("Cannot access name mapping");
        ZYRKabort(-2);
    }
    table->allValuesAreValid(0);
    if (table->open() != 0) {
        assocTrace("Cannot access name mapping");
        ZYRKabort(-2);
    }
    // Any result other than 1 ends the loop, be it the end of the data or a failure; the state
    // read afterwards tells them apart.
    while (table->getNextRecord() == 1) {
        const char* arg = nullptr;
        const char* desc = nullptr;
        if (argument->getStringValue(arg) != 1 || description->getStringValue(desc) != 1 ||
            arg == nullptr || desc == nullptr || *desc == '\0') {
            continue;
        }
        // Builds the key in the form of the item texts: category -1 and argument "milk" give
        // "-1@milk".
        std::string key = std::to_string(category) + "@" + arg;
        // lookup, not convert: a mapping may describe values that are no items of this run, and
        // these must not get numbers.
        int32_t n = h.lookup(key);
        // Skipping named items makes the first record win, across mappings too, since they all
        // fill the same table.
        if (n < 0 || names.get(n) != nullptr) {
            continue;
        }
        std::string text(desc);
        cutTrailingBlanks(text);
        if (itemIds) {
            // Item constraints look names up without the key in front.
            std::string name = key + " " + desc;
            // Here the blank after the key can go as well: a description of blanks only leaves
            // just the key as the name.
            cutTrailingBlanks(name);
            // The bare description goes in as the plain name, which is what Names::lookup then
            // compares.
            names.set(n, name, text);
        } else {
            names.set(n, text);
        }
    }
    // Taken before the table is closed, and judged after it.
    long state = table->getState();
    table->close();
    if (state != 1) {
        assocFatal(-1, 8074);
    }
}

} // namespace

NumName::NumName(bool useMappings, const ItemHash& h, bool itemIds) : Names(h.nitems) {
    const ZYRArray<ZYRDNameMapping*>* mappings = ZYRAssocSeqPatParameters::pcvNameMappings;
    const ZYRArray<long>* levels = ZYRAssocSeqPatParameters::pcvNmpHierarchyLevels;
    bool withTaxonomy = ZYRAssocSeqPatParameters::taxonomyPresent() != 0;
    for (long i = 0; useMappings && mappings != nullptr && i < mappings->numberOfElements(); ++i) {
        const ZYRDNameMapping* m = mappings->get(i);
        if (m == nullptr) {
            continue;
        }
        // The category must match the number in front of "@" in the item texts. It stays -1
        // without a taxonomy or when the level list is shorter than the mapping list.
        long category = -1;
        if (withTaxonomy && levels != nullptr && i < levels->numberOfElements()) {
            category = levels->get(i);
        }
        readMapping(*this, h, *m, category, itemIds);
    }
    std::vector<std::string> keys = h.gen_map();
    // Runs after the mappings, so item texts only fill the gaps; without mappings they supply all
    // the names.
    for (int32_t k = 1; k <= count; ++k) {
        if (get(k) != nullptr) {
            continue;
        }
        const std::string& key = keys[static_cast<std::size_t>(k)];
        std::size_t at = key.find('@');
        set(k, at == std::string::npos ? key : key.substr(at + 1));
    }
}
