// Handle registry of the call-level layer.
#include "platform/vantra/cli/ZYRVantraHandleTable.h"

#include <vector>

namespace {
constexpr std::uint32_t limit = 0x7fffffffu;
}

ZYRVantraHandleTable& ZYRVantraHandleTable::instance() {
    static ZYRVantraHandleTable table;
    return table;
}

ZYRVantraHandleTable::ZYRVantraHandleTable() {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    random_.seed(seed);
}

std::uint32_t ZYRVantraHandleTable::add(ZYRVantraHandleKind kind, SQLHANDLE dm,
                                        std::uint32_t parent) {
    std::uniform_int_distribution<std::uint32_t> pick(1, limit - 1);
    std::uint32_t id;
    do {
        id = pick(random_);
    } while (handles_.count(id) != 0 || retired_.count(id) != 0);
    ZYRVantraHandle& h = handles_[id];
    h.kind = kind;
    h.dm = dm;
    h.parent = parent;
    return id;
}

ZYRVantraHandle* ZYRVantraHandleTable::find(std::uint32_t id) {
    auto it = handles_.find(id);
    return it == handles_.end() ? nullptr : &it->second;
}

ZYRVantraHandle* ZYRVantraHandleTable::find(SQLHANDLE value, ZYRVantraHandleKind kind) {
    std::uint32_t id = asId(value);
    if (id == 0) {
        return nullptr;
    }
    ZYRVantraHandle* h = find(id);
    return h != nullptr && h->kind == kind ? h : nullptr;
}

void ZYRVantraHandleTable::removeChildren(std::uint32_t id) {
    std::vector<std::uint32_t> children;
    for (const auto& [child, h] : handles_) {
        if (h.parent == id) {
            children.push_back(child);
        }
    }
    for (std::uint32_t child : children) {
        remove(child);
    }
}

void ZYRVantraHandleTable::remove(std::uint32_t id) {
    removeChildren(id);
    if (handles_.erase(id) != 0) {
        // A freed value is never issued again, so it stays invalid.
        retired_.insert(id);
    }
}

SQLHANDLE ZYRVantraHandleTable::asHandle(std::uint32_t id) {
    return reinterpret_cast<SQLHANDLE>(static_cast<std::uintptr_t>(id));
}

std::uint32_t ZYRVantraHandleTable::asId(SQLHANDLE value) {
    auto v = reinterpret_cast<std::uintptr_t>(value);
    return v == 0 || v >= limit ? 0 : static_cast<std::uint32_t>(v);
}
