// TaskIds: the ids of the transactions, or of the customers in a run that
// counts customers, that this task's first passes over its data meet, so
// that the tasks of a parallel run can check that no transaction or
// customer lies in the parts of two tasks. The readers report each
// transaction as they build it; nothing is kept while collecting is off
// (the serial build, one task, and after the check).
#ifndef ZYR_MINING_ASSOC_TASKIDS_H
#define ZYR_MINING_ASSOC_TASKIDS_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TaskIds {
public:
    TaskIds() = delete;

    // Starts collecting; byCustomer: the unit is the customer.
    static void open(bool byCustomer);
    static bool collecting() { return on_; }
    static bool byCustomer() { return by_customer_; }
    // A transaction of kernel input: its customer's text (null without a
    // customer id) and its transaction id's text.
    static void see(const std::string* customer, const std::string& transaction);
    // A transaction of the binary file: its customer and time.
    static void see(int32_t customer, int32_t time);
    // Stops collecting and hands over the ids met: (hash, text), sorted by
    // hash, each hash once.
    static std::vector<std::pair<uint64_t, std::string>> close();
    // The hash of an id's text.
    static uint64_t hash(const std::string& text);

private:
    static void add(std::string text);

    static bool on_;
    static bool by_customer_;
    static std::vector<std::pair<uint64_t, std::string>> ids_;
};

#endif
