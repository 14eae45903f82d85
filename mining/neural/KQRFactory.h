// The factories of the neural framework: they rebuild the objects of a
// model stream by type id.
//
// The forms with a result code tell the three outcomes apart: rc 1, an
// object was made and restored; rc 0, a record that makes no object was
// read and dropped (a connection); rc -1, the stream is damaged or holds a
// type this system does not know, and nothing was made.
#ifndef ZYR_MINING_NEURAL_KQRFACTORY_H
#define ZYR_MINING_NEURAL_KQRFACTORY_H

#include <istream>

class KQRObject;

// A new empty object of a type the framework makes itself (1020 filter,
// 1101 back-propagation network), or null.
KQRObject* NewKQRObject(long typeId, const char* name);

KQRObject* CreateKQRObject(std::istream& in);
KQRObject* CreateKQRObject(std::istream& in, long& rc);

// As CreateKQRObject, with the agents' own types first (1120 import, 1121
// filter, 1123 time-series filter).
KQRObject* CreateZYRRObject(std::istream& in);
KQRObject* CreateZYRRObject(std::istream& in, long& rc);

// Reads and drops the four words of a connection record; 1, or 0 when they
// cannot be read.
long KQRConnection__restore(std::istream& in);

#endif
