// ZYRCSHandle<T>: the daemon's fixed table of 500 slots that maps a handle
// to an object the caller owns (open files, jobs).
//
// Slot operations work on slot numbers 0 to 499 and set the status flag
// (good after success, fail after a failure). Every allocation also draws
// a fresh random tag from 1 to 2^21 - 1 for its slot; the handle a client
// sees is tag * 512 + slot (wireHandle), and a wire handle whose tag does
// not match the slot's current one names nothing (slotOf), so a stale or
// guessed number never reaches a newer entry. -1 stays the failed handle.
//
// The table never owns the objects: freeing a slot leaves the object to
// the caller.
#ifndef ZYR_SERVER_ZYRCSHANDLE_H
#define ZYR_SERVER_ZYRCSHANDLE_H

#include <array>
#include <cstdint>
#include <random>
#include <sys/random.h>

template <class T> class ZYRCSHandle {
public:
    static constexpr int cvSlots = 500;
    static constexpr int cvTagShift = 9;
    static constexpr uint32_t cvMaxTag = (1u << 21) - 1;

    ZYRCSHandle() {
        used_.fill(false);
        objects_.fill(nullptr);
        tags_.fill(0);
    }
    ZYRCSHandle(const ZYRCSHandle&) = delete;
    ZYRCSHandle& operator=(const ZYRCSHandle&) = delete;

    // Slots handed out at most, the table's size or fewer (at least one):
    // the daemon keeps what it holds open within its descriptor limit.
    void setLimit(int slots) { limit_ = slots < 1 ? 1 : slots > cvSlots ? cvSlots : slots; }
    int limit() const { return limit_; }

    // The lowest empty slot, or -1 when the limit's slots are in use.
    int alloc(T* object) {
        for (int slot = 0; slot < limit_ && slot < cvSlots; ++slot) {
            if (!used_[slot]) {
                take(slot, object);
                return slot;
            }
        }
        return failed(-1);
    }

    // Stores the object in a slot the caller reserved earlier (one in use);
    // -1 for a slot outside the table or one not reserved.
    int alloc(T* object, int handle) {
        if (!inRange(handle) || !used_[handle])
            return failed(-1);
        objects_[handle] = object;
        good_ = true;
        return handle;
    }

    bool isHandle(int handle) const { return inRange(handle) && used_[handle]; }

    T* get(int handle) {
        if (!isHandle(handle))
            return failed(nullptr);
        good_ = true;
        return objects_[handle];
    }

    int free(int handle) {
        if (!isHandle(handle))
            return failed(-1);
        used_[handle] = false;
        objects_[handle] = nullptr;
        tags_[handle] = 0;
        good_ = true;
        return 0;
    }

    int freeAllHandles() {
        used_.fill(false);
        objects_.fill(nullptr);
        tags_.fill(0);
        good_ = true;
        return 0;
    }

    T* getFirstUsed() {
        cursor_ = -1;
        return getNextUsed();
    }

    T* getNextUsed() {
        for (int slot = cursor_ + 1; slot < cvSlots; ++slot) {
            if (used_[slot]) {
                cursor_ = slot;
                good_ = true;
                return objects_[slot];
            }
        }
        cursor_ = cvSlots;
        return failed(nullptr);
    }

    // Slot of the entry getFirstUsed/getNextUsed returned last.
    int cursor() const { return cursor_; }

    int usedNumberOfHandles() const {
        int n = 0;
        for (bool u : used_)
            n += u ? 1 : 0;
        return n;
    }
    int freeNumberOfHandles() const {
        const int used = usedNumberOfHandles();
        return used < limit_ ? limit_ - used : 0;
    }
    int maxNumberOfHandles() const { return cvSlots; }

    bool good() const { return good_; }
    bool fail() const { return !good_; }

    // The handle a client sees for a slot in use; -1 otherwise.
    int wireHandle(int slot) const {
        if (!isHandle(slot))
            return -1;
        return static_cast<int>((tags_[slot] << cvTagShift) | static_cast<uint32_t>(slot));
    }

    // The slot a client's handle names, or -1 when its slot is empty, out of
    // range or holds an entry of another tag.
    int slotOf(int handle) const {
        if (handle < 0)
            return -1;
        const uint32_t value = static_cast<uint32_t>(handle);
        const int slot = static_cast<int>(value & ((1u << cvTagShift) - 1));
        const uint32_t tag = value >> cvTagShift;
        if (!isHandle(slot) || tag == 0 || tag != tags_[slot])
            return -1;
        return slot;
    }

private:
    static bool inRange(int handle) { return handle >= 0 && handle < cvSlots; }

    template <class R> R failed(R value) {
        good_ = false;
        return value;
    }

    void take(int slot, T* object) {
        used_[slot] = true;
        objects_[slot] = object;
        tags_[slot] = freshTag();
        good_ = true;
    }

    static uint32_t freshTag() {
        uint32_t value = 0;
        for (;;) {
            if (getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) {
                // The kernel's source is always there; a fallback keeps the
                // table usable should it ever be missing.
                static std::random_device device;
                value = device();
            }
            value &= cvMaxTag;
            if (value != 0)
                return value;
        }
    }

    std::array<bool, cvSlots> used_;
    std::array<T*, cvSlots> objects_;
    std::array<uint32_t, cvSlots> tags_;
    bool good_ = true;
    int cursor_ = -1;
    int limit_ = cvSlots;
};

#endif
