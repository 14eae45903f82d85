// Transaction databases over binary files or the kernel's data cursor, with
// their cache and sample files.
#include "mining/assoc/input/Db.h"

#include "mining/assoc/AssocUtil.h"
#include "mining/assoc/constraints/Taxonomy.h"
#include "mining/assoc/input/AssocDataCursor.h"
#include "mining/assoc/input/DbIter.h"
#include "mining/assoc/input/ItemHash.h"
#include "mining/assoc/input/Transaction.h"
#include "mining/assoc/program/AssocParameterFile.h"

#include <cstdio>

// Sets up a transaction source and owns the item table, temporary files and kept transactions that
// its passes share. A source over the cursor may run a complete pass inside its constructor,
// because the taxonomy is built from an item table that the pass must fill first. Passes report
// back through conv_done and sample_done: set_space changes nothing after the first is set, and
// sample_db gives null until the second is.
Db::Db(const char* dataFile, const char* taxFile, const char* dir, int32_t sampleFreq)
    : data_file(dataFile), sample_freq(sampleFreq), outside_file(true) {
    if (sampleFreq != 0) {
        sample_file = tempName(dir);
    }
    if (taxFile != nullptr) {
        has_taxonomy = 1;
        tax = std::make_shared<Taxonomy>(taxFile);
    }
}

Db::Db(AssocDataCursor* cursor_, DateFormat format, const char* dir, int32_t sampleFreq,
       const char* convFile, bool withTaxonomy, int64_t memBudget)
    : sample_freq(sampleFreq), date_format(format), cursor(cursor_) {
    // A command's output is read anew by every pass: its command may do
    // more than write records.
    if (convFile == nullptr && cursor_ != nullptr && !cursor_->rerunsOnRewind()) {
        mem_budget = memBudget;
    }
    item_ht = std::make_unique<ItemHash>(16384, 0.6);
    if (sampleFreq != 0) {
        sample_file = tempName(dir);
    }
    if (convFile != nullptr) {
        conv_db = convFile;
        conv_keep = 1;
    } else if (dir != nullptr) {
        conv_db = tempName(dir);
    }
    if (withTaxonomy) {
        item_cat = assocItemCategory();
    }
    if (convFile != nullptr || withTaxonomy) {
        // Run for its side effects: reading numbers the items, fills the cache file and takes any
        // sample. has_taxonomy is still 0, so no ancestors are looked up.
        DbIter pass(*this, nullptr, 0, nullptr, false);
        while (pass() != nullptr) {
        }
    }
    if (withTaxonomy) {
        has_taxonomy = 1;
        tax = std::make_shared<Taxonomy>(*item_ht, item_cat);
    }
}

void Db::recomputeTaxonomy() {
    if (!has_taxonomy || !item_ht) {
        return;
    }
    tax.reset();
    tax = std::make_shared<Taxonomy>(*item_ht, item_cat);
}

Db::~Db() {
    if (conv_db && !conv_keep) {
        std::remove(conv_db->c_str());
    }
    if (sample_file) {
        std::remove(sample_file->c_str());
    }
}

void Db::set_ht(ItemHash* ht) {
    item_ht.reset(ht);
    dropMemory();
}

void Db::dropMemory() {
    // The empty value also clears the complete flag, which sends the next pass back to the cursor
    // or the cache.
    mem_trans = MemTrans();
}

void Db::set_space(const char* dir) {
    if (dir == nullptr || conv_done || conv_keep) {
        return;
    }
    if (conv_db) {
        std::remove(conv_db->c_str());
    }
    conv_db = tempName(dir);
}

void Db::set_sample_freq(int32_t freq, const char* dir) {
    if (sample_file) {
        std::remove(sample_file->c_str());
    }
    // takeSample divides by this frequency, so it must not be 0.
    sample_freq = freq;
    sample_done = 0;
    sample_file = tempName(dir);
}

std::unique_ptr<Db> Db::sample_db() {
    if (!sample_file || !sample_done) {
        return nullptr;
    }
    // The result has no item table, so its passes read data_file as binary records. This database
    // still removes that file and must outlive those passes.
    std::unique_ptr<Db> s(new Db());
    s->data_file = sample_file;
    s->tax = tax;
    s->order_check = order_check;
    return s;
}
