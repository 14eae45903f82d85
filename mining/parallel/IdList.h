// IdList: the runtime's intrusive, circular, doubly linked list. Every object
// the parallel runtime keeps in a list (registered timers, message buffers)
// is an IdListObj; its links live in the element, so moving an element
// between lists never copies or allocates, and an element is in at most one
// list at a time. The list is its own head: its id holds the element count.
#ifndef ZYR_MINING_PARALLEL_IDLIST_H
#define ZYR_MINING_PARALLEL_IDLIST_H

class IdListObj {
public:
    IdListObj() = default;
    IdListObj(const IdListObj&) = delete;
    IdListObj& operator=(const IdListObj&) = delete;
    // Elements are destroyed through the base, each as what it is.
    virtual ~IdListObj() = default;

    // A number given by the element's user; a message buffer keeps the
    // destination of its last send here.
    int id = 0;
    IdListObj* prev = nullptr;
    IdListObj* next = nullptr;
};

class IdList : public IdListObj {
public:
    IdList();
    // Deletes the elements.
    ~IdList() override;

    // Number of elements.
    int num() const { return id; }
    bool empty() const { return id < 1; }
    IdListObj* first() const { return empty() ? nullptr : next; }

    // Links e after the last element / before the first; the new count.
    int append(IdListObj& e);
    int prepend(IdListObj& e);
    // Moves every element of other, in order, behind the last one in
    // constant time; other is left empty. The new count.
    int append(IdList& other);
    // Unlinks and returns the first element; null on an empty list. The
    // element's own links are left as they were.
    IdListObj* getFirst();
    // Deletes every element, first to last; the list stays usable.
    void purge();

protected:
    // Takes e, an element of this list, out of it; the count is the
    // caller's to adjust.
    static void unlinkElement(IdListObj& e);
    void resetEmpty();
};

#endif
