// Db: where the transactions of a run come from: the program's binary
// transaction file (with an optional binary taxonomy), or the kernel's data
// cursor, whose items are numbered through the run's item table. A pass
// over kernel input can copy the data into a cache file that later passes
// read; a pass can also copy every n-th transaction or customer into a
// sample file, which serves as a database of its own. The first complete
// pass over kernel input keeps its transactions in memory when they fit the
// memory budget; later passes then read them from there instead of running
// the cursor again.
//
// Binary transaction file: records without header, each: customer, time,
// n (the item count) and the n items, all int32 big-endian; the items
// ascending without repeats.
#ifndef ZYR_MINING_ASSOC_DB_H
#define ZYR_MINING_ASSOC_DB_H

#include "mining/assoc/input/TransTime.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AssocDataCursor;
class ItemHash;
class Taxonomy;

class Db {
public:
    // A database over the binary files; a sample is taken when the
    // frequency is not 0, in a file created in dir ("." when null).
    Db(const char* dataFile, const char* taxFile, const char* dir, int32_t sampleFreq);
    // A database over the kernel's data cursor (not owned). With a
    // conversion file the constructor makes one complete pass, which writes
    // it; otherwise the first complete pass fills a cache file in dir when a
    // dir is given.
    // With the taxonomy flag a first complete pass numbers the data's items
    // and the taxonomy is then built from the parameter file's taxonomy
    // paths, with the item category that they give the data's items.
    // With a memory budget above 0 the transactions of the first complete
    // pass are kept in memory when they need no more than that many bytes
    // and the cursor can be read again without rerunning a command.
    Db(AssocDataCursor* cursor, DateFormat format, const char* dir, int32_t sampleFreq,
       const char* convFile, bool withTaxonomy = false, int64_t memBudget = 0);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    Taxonomy* taxonomy() const { return tax.get(); }
    // Takes over another item numbering.
    void set_ht(ItemHash* ht);
    // Builds the taxonomy of kernel input anew over the current item
    // numbering; nothing without a taxonomy.
    void recomputeTaxonomy();
    // Names a cache file in dir that the next complete pass over kernel
    // input fills; nothing once a complete cache exists.
    void set_space(const char* dir);
    // Starts a new sample with the frequency: the next complete pass takes it.
    void set_sample_freq(int32_t freq, const char* dir);
    // A database over the complete sample (owned by the caller; it shares
    // this database's taxonomy), or null.
    std::unique_ptr<Db> sample_db();

    // The transactions kept in memory, packed: per transaction the changes
    // of customer and time from the transaction before, the item count,
    // the number of items the reader appended beyond it (repeats it
    // removed: the transaction object grows as it did then), and the
    // ascending items as differences, each a variable-length number. In
    // blocks, so that keeping them copies nothing.
    struct MemBlock {
        std::unique_ptr<uint8_t[]> data;
        std::size_t size = 0;
        std::size_t capacity = 0;
    };
    struct MemTrans {
        std::vector<MemBlock> blocks;
        int64_t bytes = 0;
        bool complete = false;
    };
    // The budget of the kept transactions (0: none are kept).
    int64_t mem_budget = 0;
    // Complete once a pass over kernel input has reached its end within the
    // budget; passes read from memory from then on.
    MemTrans mem_trans;
    bool memComplete() const { return mem_trans.complete; }
    // Forgets the kept transactions (their item numbers no longer hold).
    void dropMemory();

    // Runs that count customers check the input order in every pass.
    void set_order_check(bool on) { order_check = on; }

    std::optional<std::string> data_file;
    uint8_t has_taxonomy = 0;
    // Shared with the sample database.
    std::shared_ptr<Taxonomy> tax;
    std::unique_ptr<ItemHash> item_ht;
    std::optional<std::string> conv_db;
    uint8_t conv_done = 0;
    uint8_t conv_keep = 0;
    int32_t sample_freq = 0;
    std::optional<std::string> sample_file;
    uint8_t sample_done = 0;
    DateFormat date_format = DateNone;
    int32_t item_cat = -1;
    AssocDataCursor* cursor = nullptr;
    bool order_check = false;
    // The data file comes from outside the run: its item numbers are held
    // to what its size can account for (files the run writes are not).
    bool outside_file = false;

private:
    Db() = default;
};

#endif
