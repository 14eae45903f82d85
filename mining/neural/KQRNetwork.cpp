// KQRNetwork: the attributes shared by the framework's networks.
#include "mining/neural/KQRNetwork.h"

// Registers the shared attributes behind the three of KQRObject, which fixes their order in the
// stream, and follows each restore with the subclass's initialize; of these ten, only those marked
// KQR_SAVED are written and counted in the header.
KQRNetwork::KQRNetwork(const char* name, long typeId)
    : KQRObject(name, typeId), ModelType("ModelType", "", KQR_READ_WRITE, 1210, KQR_SAVED),
      Architecture("Architecture", "", KQR_READ_WRITE, 1211, KQR_SAVED),
      Mode("Mode", 0, 0, 2, KQR_READ_WRITE, 1212, KQR_SAVED),
      EpochCount("EpochCount", 0, 0, 2147483647, KQR_READ_ONLY, 1213, KQR_NOT_SAVED),
      RecordIndex("RecordIndex", 0, 0, 2147483647, KQR_READ_ONLY, 1214, KQR_NOT_SAVED),
      RecordsPerEpoch("RecordsPerEpoch", 0, 1, 2147483647, KQR_READ_WRITE, 1215, KQR_TRANSIENT),
      Activations(KQR_SAVED, "Activations", KQR_READ_ONLY, 1216),
      InputBufferDummy(KQR_TRANSIENT, "InputBufferDummy", KQR_READ_WRITE, 1217),
      InputBufferLink(KQR_TRANSIENT, "InputBufferLink", KQR_READ_WRITE, 0),
      OutputBuffer(KQR_SAVED, "OutputBuffer", KQR_READ_ONLY, 1218) {
    addAttribute(&ModelType);
    addAttribute(&Architecture);
    addAttribute(&Mode);
    addAttribute(&EpochCount);
    addAttribute(&RecordIndex);
    addAttribute(&RecordsPerEpoch);
    addAttribute(&Activations);
    addAttribute(&InputBufferDummy);
    addAttribute(&InputBufferLink);
    addAttribute(&OutputBuffer);
}

long KQRNetwork::restore(std::istream& in) {
    long rc = KQRObject::restore(in);
    // Runs after a failed record too, when the attributes read before the failure already hold new
    // values, so an initialize must cope with a partly restored object. The result returned is
    // that of the record.
    initialize();
    return rc;
}
