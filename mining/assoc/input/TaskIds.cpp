// The ids that a task's first passes meet.
#include "mining/assoc/input/TaskIds.h"

#include <algorithm>

bool TaskIds::on_ = false;
bool TaskIds::by_customer_ = false;
std::vector<std::pair<uint64_t, std::string>> TaskIds::ids_;

void TaskIds::open(bool byCustomer) {
    on_ = true;
    by_customer_ = byCustomer;
    ids_.clear();
}

uint64_t TaskIds::hash(const std::string& text) {
    // FNV-1a over the bytes.
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : text) {
        h = (h ^ c) * 1099511628211ULL;
    }
    return h;
}

void TaskIds::add(std::string text) {
    // The records of one transaction or customer come together; a repeat
    // of the last id adds nothing.
    if (!ids_.empty() && ids_.back().second == text) {
        return;
    }
    uint64_t h = hash(text);
    ids_.emplace_back(h, std::move(text));
}

void TaskIds::see(const std::string* customer, const std::string& transaction) {
    if (!on_) {
        return;
    }
    if (customer == nullptr) {
        add(transaction);
    } else if (by_customer_) {
        add(*customer);
    } else {
        add(transaction + " of customer " + *customer);
    }
}

void TaskIds::see(int32_t customer, int32_t time) {
    if (!on_) {
        return;
    }
    if (by_customer_) {
        add(std::to_string(customer));
    } else {
        add("at time " + std::to_string(time) + " of customer " + std::to_string(customer));
    }
}

std::vector<std::pair<uint64_t, std::string>> TaskIds::close() {
    on_ = false;
    std::vector<std::pair<uint64_t, std::string>> out;
    out.swap(ids_);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end(),
                          [](const auto& a, const auto& b) { return a.first == b.first; }),
              out.end());
    return out;
}
