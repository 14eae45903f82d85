// The registration of the model settings' mining-base readers and their
// typed-pointer deleters, made as soon as the library is loaded, and their
// C-callable deletes.
#include "api/core/ZYRTypedPointer.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/models/ZYRClusteringSettings.h"
#include "api/models/ZYRDescQuantSampleSettings.h"
#include "api/models/ZYRGenericObject.h"
#include "api/models/ZYRGenericSettings.h"

namespace {

template <class T>
short loadSection(std::istream& in, ZYRMiningBase* base, const std::string&, long, long) {
    return T::load(in, base);
}

template <class T> short loadOldSection(ZYRIFStream& in, ZYRMiningBase* base) {
    return T::loadV1(in, base);
}

// Classes without an older section register only the current reader.
template <class T> void registerReaders() {
    ZYRRegisterSectionLoader(T::cvMiningClass, loadSection<T>);
    if constexpr (requires(ZYRIFStream & in) { T::loadV1(in, nullptr); })
        ZYRRegisterOldSectionLoader(T::cvMiningClass, loadOldSection<T>);
}

template <class T> void registerClass() {
    registerReaders<T>();
    ZYRTypedPointer::registerDeleter(ZYRTypedPointerType<T>::value,
                                     [](void* object) { ZYRDelete(static_cast<T*>(object)); });
}

struct Registration {
    Registration() { zyrRegisterModelLoaders(); }
};
const Registration cvRegistration;

} // namespace

void zyrRegisterModelLoaders() {
    registerClass<ZYRClusteringSettings>();
    registerClass<ZYRDescQuantSampleSettings>();
    registerClass<ZYRGenericSettings>();
    // Generic objects are no user of use relations: no typed pointer.
    registerReaders<ZYRGenericObject>();
    ZYRClusteringSettings::registerOldDescStatMaker(&ZYRDescQuantSampleSettings::fromOldClustering);
}
