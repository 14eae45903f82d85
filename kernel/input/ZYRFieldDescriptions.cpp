// ZYRField::initDescriptions: the descriptions of a field's values, loaded
// once from the name mapping that the field names.
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/input/ZYRDNameMapping.h"
#include "kernel/input/ZYRDataInput.h"

// Fills an array of texts by reading the table behind the name mapping, placing each text at the
// index the hash table gives its argument value. The array is published only after the whole table
// was read. A failure clears ivDescriptionsLoadable, so later calls return at once instead of
// repeating the message.
void ZYRField::initDescriptions() {
    if (pivDescriptions != nullptr || pivNameMappingName == nullptr || !ivDescriptionsLoadable) {
        return;
    }
    ZYRDataInput* table = nullptr;
    const ZYRField* argument = nullptr;
    const ZYRCategoricalField* description = nullptr;
    if (!zyrGetNameMapping(pivNameMappingName, table, argument, description)) {
        ivDescriptionsLoadable = 0;
        ZYRMsg::exception(1, 0, 2018, pivNameMappingName);
        return;
    }
    if (table->open() < 0) {
        ivDescriptionsLoadable = 0;
        table->close();
        ZYRMsg::exception(1, 0, 2028, table->getName(), pivNameMappingName);
        return;
    }
    bool insert = false;
    // A hash table with fewer than two entries is replaced by an empty one that the records fill;
    // a larger one is only looked up.
    if (pivHashTable == nullptr || pivHashTable->getCount() < 2) {
        delete pivHashTable;
        pivHashTable = new ZYRHashTable(100, 0.6);
        insert = true;
    }
    ZYRArray<char*>* descriptions = new ZYRArray<char*>(nullptr, pivHashTable->getCount());
    while (table->getNextRecord()) {
        long index = -1;
        if (argument->isNumeric()) {
            double value = 0.0;
            if (argument->getRealValue(value)) {
                index = insert ? pivHashTable->convert(value) : pivHashTable->lookup(value);
            }
        } else {
            const char* text = nullptr;
            if (argument->getStringValue(text) && text != nullptr) {
                index = insert ? pivHashTable->convert(text) : pivHashTable->lookup(text);
            }
        }
        if (index >= 0) {
            const char* d = description->getStringValue();
            // The displaced text is freed, so among records with the same index the last one
            // counts. A null description is stored as empty text.
            delete[] descriptions->replaceAtPosition(index, zyrNewStr(d != nullptr ? d : ""));
        }
    }
    table->close();
    pivDescriptions = descriptions;
}
