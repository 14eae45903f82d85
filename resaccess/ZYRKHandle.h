// ZYRKHandle: the kind tag that every object of the result access library
// carries at its start.
//
// The interface hands its objects to the user as untyped handles. Each
// object records its kind when it is built and clears it when it is freed,
// so that an interface function can tell a handle of the kind it expects
// from a handle of another kind and answer the latter as a null handle
// instead of misreading the object.
#ifndef ZYR_RESACCESS_ZYRKHANDLE_H
#define ZYR_RESACCESS_ZYRKHANDLE_H

#include <cstdint>

class ZYRKHandle {
public:
    enum Kind : std::uint32_t {
        cvNone = 0,
        cvResult = 0x5a524b31,
        cvStatistics = 0x5a524b32,
        cvItemset = 0x5a524b33,
        cvRule = 0x5a524b34,
        cvSequence = 0x5a524b35,
    };

    ZYRKHandle(const ZYRKHandle&) = delete;
    ZYRKHandle& operator=(const ZYRKHandle&) = delete;

    Kind handleKind() const { return ivKind; }

    // The untyped handle of this object, as the interface gives it out.
    void* handle() { return static_cast<void*>(this); }

    // The object of type T behind a handle, or null when the handle is null
    // or names an object of another kind.
    template <class T> static T* from(void* handle) {
        if (handle == nullptr) {
            return nullptr;
        }
        ZYRKHandle* object = static_cast<ZYRKHandle*>(handle);
        if (object->ivKind != T::cvKind) {
            return nullptr;
        }
        return static_cast<T*>(object);
    }

protected:
    explicit ZYRKHandle(Kind kind) : ivKind(kind) {}
    ~ZYRKHandle() { ivKind = cvNone; }

private:
    Kind ivKind;
};

#endif
