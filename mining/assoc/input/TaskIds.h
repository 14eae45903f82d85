// TaskIds: the ids of the transactions, or of the customers in a run that
// counts customers, that this task's first passes over its data meet, so
// that the tasks of a parallel run can check that no transaction or
// customer lies in the parts of two tasks. The readers report each
// transaction as they build it; nothing is kept while collecting is off
// (the serial build, one task, and after the check).
//
// Only a hash of each id is kept, in bounded memory: the hashes gather in a
// block that is sorted and freed of repeats when full and then goes, as a
// sorted run, to a file without a name in the temporary directory (runs are
// merged when they grow many; where no such file can be made they stay in
// memory). The text of an id that the check reports is
// looked up afterwards by reading the data again (idText).
#ifndef ZYR_MINING_ASSOC_TASKIDS_H
#define ZYR_MINING_ASSOC_TASKIDS_H

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class TaskIds {
public:
    TaskIds() = delete;

    // The hashes met, ascending, each once; read once, from the smallest.
    class Hashes {
    public:
        Hashes();
        ~Hashes();
        Hashes(Hashes&&) noexcept;
        Hashes& operator=(Hashes&&) noexcept;
        Hashes(const Hashes&) = delete;
        Hashes& operator=(const Hashes&) = delete;

        // The next hash; false at the end (or when the runs' file cannot be
        // read: failed tells).
        bool next(uint64_t& hash);
        // True when next would give one more hash.
        bool more();
        bool failed() const { return failed_; }
        // Every hash, ascending (small sets; tests).
        std::vector<uint64_t> all();

    private:
        friend class TaskIds;
        struct Run;
        bool fill(Run& run);

        std::FILE* file_ = nullptr;
        std::vector<Run> runs_;
        std::vector<uint64_t> memory_; // the last block, sorted
        std::size_t memoryAt_ = 0;
        bool havePeek_ = false;
        uint64_t peek_ = 0;
        bool haveLast_ = false;
        uint64_t last_ = 0;
        bool failed_ = false;
    };

    // Starts collecting; byCustomer: the unit is the customer.
    static void open(bool byCustomer);
    static bool collecting() { return on_; }
    static bool byCustomer() { return by_customer_; }
    // A transaction of kernel input: its customer's text (null without a
    // customer id) and its transaction id's text.
    static void see(const std::string* customer, const std::string& transaction);
    // A transaction of the binary file: its customer and time.
    static void see(int32_t customer, int32_t time);
    // Stops collecting and hands over the hashes met.
    static Hashes close();
    // The text of an id as the unit of the run names it.
    static std::string idText(const std::string* customer, const std::string& transaction);
    static std::string idText(int32_t customer, int32_t time);
    // The hash of an id's text.
    static uint64_t hash(const std::string& text);
    // Hashes held in memory before a run goes to the file, and the runs
    // that the file holds before they are merged into one.
    static constexpr std::size_t kBlock = std::size_t{1} << 17;
    static constexpr std::size_t kMaxRuns = 32;

private:
    static void add(uint64_t hash);
    // Writes the sorted block as a run; false (the block stays) without a
    // file to write it to.
    static bool spill();
    static bool mergeRuns();

    static bool on_;
    static bool by_customer_;
    static bool memory_only_;  // no file for the runs: all stay in memory
    static std::size_t limit_; // the block's size at its next sorting
    static std::vector<uint64_t> block_;
    static Hashes runs_;
};

#endif
