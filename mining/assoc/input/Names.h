// Names: the display names of the items, indexed by item number (entries
// 0..count, empty where an item has no name). The listings of the result
// file print them; item constraints look names up.
#ifndef ZYR_MINING_ASSOC_NAMES_H
#define ZYR_MINING_ASSOC_NAMES_H

#include "mining/assoc/AssocUtil.h"

#include <optional>
#include <string>
#include <vector>

class Names {
public:
    explicit Names(int32_t count);
    virtual ~Names();
    Names(const Names&) = delete;
    Names& operator=(const Names&) = delete;

    // The name of item n, or null when it has none or n lies outside the table.
    const std::string* get(int32_t n) const;

    // The lowest item number whose name equals text, or -1. Names decorated
    // with the item id (-itemid) are compared without the decoration.
    int32_t lookup(const std::string& text) const;

    // Sets the name of item n; plain is the name without the item-id
    // decoration when it has one.
    void set(int32_t n, const std::string& name, const std::optional<std::string>& plain = {});

    int32_t count;

    // Bytes held by all name tables.
    static int64_t mem_used;

protected:
    std::vector<std::optional<std::string>> names;
    // Undecorated names, only where a decoration was added.
    std::vector<std::optional<std::string>> plain;
    int64_t charged_ = 0;
};

#endif
