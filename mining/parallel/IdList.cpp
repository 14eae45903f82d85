// The circular list with a sentinel head: the head's next is the first
// element and its prev the last; an empty list points to itself.
#include "mining/parallel/IdList.h"

IdList::IdList() {
    resetEmpty();
}

IdList::~IdList() {
    purge();
}

void IdList::resetEmpty() {
    id = 0;
    next = this;
    prev = this;
}

int IdList::append(IdListObj& e) {
    e.prev = prev;
    e.next = this;
    prev->next = &e;
    prev = &e;
    return ++id;
}

int IdList::prepend(IdListObj& e) {
    e.next = next;
    e.prev = this;
    next->prev = &e;
    next = &e;
    return ++id;
}

int IdList::append(IdList& other) {
    if (&other == this || other.empty()) {
        return id;
    }
    IdListObj* head = other.next;
    IdListObj* tail = other.prev;
    head->prev = prev;
    prev->next = head;
    tail->next = this;
    prev = tail;
    id += other.id;
    other.resetEmpty();
    return id;
}

IdListObj* IdList::getFirst() {
    if (id < 1) {
        return nullptr;
    }
    IdListObj* e = next;
    unlinkElement(*e);
    --id;
    return e;
}

void IdList::purge() {
    IdListObj* e = next;
    while (e != this) {
        IdListObj* after = e->next;
        delete e;
        e = after;
    }
    resetEmpty();
}

void IdList::unlinkElement(IdListObj& e) {
    e.prev->next = e.next;
    e.next->prev = e.prev;
}
