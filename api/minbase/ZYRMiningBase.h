// ZYRMiningBase: the persistent container of a session's mining objects.
//
// Only the plain functions through which the object-model root reaches a
// mining base are declared so far; the mining base itself comes with its
// own subsystem.
#ifndef ZYR_API_MINBASE_ZYRMININGBASE_H
#define ZYR_API_MINBASE_ZYRMININGBASE_H

#include <string>

class ZYRMiningBase;
class ZYRMiningClass;
typedef int ZYR_MiningClass;

// The object of class cls with key name in base, or null when there is none;
// a negative result (with the session's exception set) when the look-up
// itself fails.
short ZYRGetElement(ZYRMiningBase* base, std::string name, ZYR_MiningClass cls,
                    ZYRMiningClass*& object);

// Adds the object to the base's collection of its class under its key;
// negative on failure.
short createElement(ZYRMiningBase* base, ZYRMiningClass* object);

// Removes the object from that collection without deleting it; negative on
// failure.
short deleteElement(ZYRMiningBase* base, ZYRMiningClass* object);

// Marks the base as changed; 0, or 1102 (severity -2) in the session's
// exception for a null base.
short ZYRSetChangeBit(ZYRMiningBase* base);

#endif
