// Array and ArrayIter: the tree program's growable array, whose slots are
// counted byte for byte in MemUsed, and its iterator, which lets a pass
// delete the element it has just handed out: surviving elements slide down
// during the same pass and the count shrinks when the pass reaches its end.
//
// Slots between the count and the capacity hold the initial value or stale
// copies; operator[] still reaches them. An index outside the slots gives
// the message "index of array out of range" and the initial value.
#ifndef ZYR_MINING_TREE_ARRAY_H
#define ZYR_MINING_TREE_ARRAY_H

#include "mining/tree/program/TreeMemory.h"

#include <cstdint>
#include <iostream>
#include <new>

namespace zyr::tree {

template <class T> class ArrayIter;

template <class T> class Array {
public:
    // count 0; capacity slots set to init (none for capacity 0).
    Array(T init, long capacity);
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;
    virtual ~Array();

    void insert(T x) { insert(x, count_); }
    // Stores x at pos (0 .. count) and moves the elements from pos up.
    void insert(T x, long pos);
    void concat(Array<T>& other) { concat(other.count_, other.buffer_); }
    void concat(long n, const T* p);
    // Grows by the growth rule with room for n more; new slots get fill.
    void grow(T fill, long n);
    // Refills a hole that remove left at i; count + 1.
    void store(long i, T x);
    // Takes the element at i out, leaving the initial value; count - 1.
    T remove(long i);
    // Takes the element at i out and moves the last element there.
    T replace(long i);
    // Index of the first element equal to x, or -1.
    long find(const T& x) const;
    virtual T& operator[](long i);
    const T& operator[](long i) const;
    // Keeps only the elements that differ from the initial value, in a
    // buffer of exactly the old count.
    void clean();

    long count() const { return count_; }
    long capacity() const { return capacity_; }
    const T& initial() const { return init_; }

protected:
    // The growth rule: doubles (at least 20 slots) until room free slots
    // follow the elements.
    void growBy(long room, const T& fill);
    bool inSlots(long i) const { return i >= 0 && i < capacity_; }
    static void outOfRange() { std::cerr << "index of array out of range\n"; }

    std::int32_t count_;
    std::int32_t capacity_;
    T* buffer_;
    T init_;

    friend class ArrayIter<T>;
};

template <class T> class ArrayIter {
public:
    explicit ArrayIter(Array<T>& array)
        : pos_(0), end_(array.count_), write_(-1), deleted_(0), array_(&array) {}

    // The next element, or null at the end of the pass, where the deletions
    // of the pass take effect.
    T* getNext();
    int getNext(T& out);
    // Deletes the element most recently handed out.
    void deleteLast();
    // Restarts the pass at element i: 0 when i is not below the pass's end.
    int seek(long i);
    T* peek();

private:
    long pos_;
    long end_;
    long write_;
    long deleted_;
    Array<T>* array_;
    // Whether the element handed out last is still there to delete; a
    // second deleteLast for the same element would drop a survivor.
    bool canDelete_ = false;
};

template <class T>
Array<T>::Array(T init, long capacity) : count_(0), capacity_(0), buffer_(nullptr), init_(init) {
    if (capacity <= 0) {
        return;
    }
    if (capacity > INT32_MAX) {
        ReportMemoryError();
    }
    buffer_ = new (std::nothrow) T[static_cast<std::size_t>(capacity)];
    if (buffer_ == nullptr) {
        ReportMemoryError();
    }
    capacity_ = static_cast<std::int32_t>(capacity);
    MemUsed += static_cast<std::int64_t>(capacity_) * static_cast<std::int64_t>(sizeof(T));
    CheckMemoryUsage();
    for (long i = 0; i < capacity_; ++i) {
        buffer_[i] = init_;
    }
}

template <class T> Array<T>::~Array() {
    delete[] buffer_;
    MemUsed -= static_cast<std::int64_t>(capacity_) * static_cast<std::int64_t>(sizeof(T));
}

template <class T> void Array<T>::growBy(long room, const T& fill) {
    std::int64_t wanted = 2 * static_cast<std::int64_t>(capacity_);
    if (wanted < 20) {
        wanted = 20;
    }
    while (wanted - count_ < room) {
        wanted *= 2;
    }
    if (wanted > INT32_MAX) {
        ReportMemoryError();
    }
    T* fresh = new (std::nothrow) T[static_cast<std::size_t>(wanted)];
    if (fresh == nullptr) {
        ReportMemoryError();
    }
    for (long i = 0; i < capacity_; ++i) {
        fresh[i] = buffer_[i];
    }
    for (std::int64_t i = capacity_; i < wanted; ++i) {
        fresh[i] = fill;
    }
    delete[] buffer_;
    MemUsed += (wanted - capacity_) * static_cast<std::int64_t>(sizeof(T));
    buffer_ = fresh;
    capacity_ = static_cast<std::int32_t>(wanted);
}

template <class T> void Array<T>::insert(T x, long pos) {
    if (count_ == capacity_) {
        growBy(0, init_);
    }
    // A position outside 0 .. count would write past the elements: it
    // appends instead.
    if (pos < 0 || pos > count_) {
        pos = count_;
    }
    for (long i = count_; i > pos; --i) {
        buffer_[i] = buffer_[i - 1];
    }
    buffer_[pos] = x;
    ++count_;
}

template <class T> void Array<T>::concat(long n, const T* p) {
    if (n <= 0) {
        return;
    }
    if (capacity_ - count_ < n) {
        // Appending an array to itself: its elements move with the growth.
        bool own = buffer_ != nullptr && p >= buffer_ && p < buffer_ + capacity_;
        long offset = own ? static_cast<long>(p - buffer_) : 0;
        growBy(n, init_);
        if (own) {
            p = buffer_ + offset;
        }
    }
    for (long i = 0; i < n; ++i) {
        buffer_[count_ + i] = p[i];
    }
    count_ += static_cast<std::int32_t>(n);
}

template <class T> void Array<T>::grow(T fill, long n) {
    growBy(n, fill);
}

template <class T> void Array<T>::store(long i, T x) {
    if (!inSlots(i) || count_ >= capacity_) {
        outOfRange();
        return;
    }
    buffer_[i] = x;
    ++count_;
}

template <class T> T Array<T>::remove(long i) {
    if (!inSlots(i) || count_ == 0) {
        outOfRange();
        return init_;
    }
    T x = buffer_[i];
    buffer_[i] = init_;
    --count_;
    return x;
}

template <class T> T Array<T>::replace(long i) {
    if (i < 0 || i >= count_) {
        outOfRange();
        return init_;
    }
    T x = buffer_[i];
    buffer_[i] = buffer_[count_ - 1];
    --count_;
    return x;
}

template <class T> long Array<T>::find(const T& x) const {
    for (long i = 0; i < count_; ++i) {
        if (buffer_[i] == x) {
            return i;
        }
    }
    return -1;
}

template <class T> T& Array<T>::operator[](long i) {
    if (inSlots(i)) {
        return buffer_[i];
    }
    outOfRange();
    return init_;
}

template <class T> const T& Array<T>::operator[](long i) const {
    if (inSlots(i)) {
        return buffer_[i];
    }
    outOfRange();
    return init_;
}

template <class T> void Array<T>::clean() {
    T* fresh = nullptr;
    long kept = 0;
    if (count_ > 0) {
        fresh = new (std::nothrow) T[static_cast<std::size_t>(count_)];
        if (fresh == nullptr) {
            ReportMemoryError();
        }
        for (long i = 0; i < count_; ++i) {
            if (!(buffer_[i] == init_)) {
                fresh[kept++] = buffer_[i];
            }
        }
        for (long i = kept; i < count_; ++i) {
            fresh[i] = init_;
        }
    }
    MemUsed -= static_cast<std::int64_t>(capacity_ - count_) * static_cast<std::int64_t>(sizeof(T));
    delete[] buffer_;
    buffer_ = fresh;
    capacity_ = count_;
    count_ = static_cast<std::int32_t>(kept);
}

template <class T> T* ArrayIter<T>::getNext() {
    if (pos_ >= end_) {
        end_ -= deleted_;
        array_->count_ -= static_cast<std::int32_t>(deleted_);
        pos_ = end_;
        write_ = -1;
        deleted_ = 0;
        canDelete_ = false;
        return nullptr;
    }
    T* slot = &array_->buffer_[pos_];
    ++pos_;
    if (write_ != -1) {
        array_->buffer_[write_] = *slot;
        ++write_;
    }
    canDelete_ = true;
    return slot;
}

template <class T> int ArrayIter<T>::getNext(T& out) {
    T* p = getNext();
    if (p == nullptr) {
        return 0;
    }
    out = *p;
    return 1;
}

template <class T> void ArrayIter<T>::deleteLast() {
    if (pos_ == 0 || !canDelete_) {
        return;
    }
    write_ = write_ == -1 ? pos_ - 1 : write_ - 1;
    ++deleted_;
    canDelete_ = false;
}

template <class T> int ArrayIter<T>::seek(long i) {
    if (i < 0 || i >= end_) {
        return 0;
    }
    if (i == pos_) {
        return 1;
    }
    pos_ = i;
    end_ = array_->count_;
    write_ = -1;
    deleted_ = 0;
    canDelete_ = false;
    return 1;
}

template <class T> T* ArrayIter<T>::peek() {
    if (pos_ >= end_) {
        return nullptr;
    }
    return &array_->buffer_[pos_];
}

} // namespace zyr::tree

#endif
