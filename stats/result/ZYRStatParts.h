// Helpers of the statistics result parts: their members are owned arrays and
// matrices that may be absent (a part that was never sized, or a member
// that a loaded file did not hold). Reads of an absent member give 0, 0.0
// or the empty text, writes to one change nothing, and copies copy what
// exists.
#ifndef ZYR_STATS_RESULT_ZYRSTATPARTS_H
#define ZYR_STATS_RESULT_ZYRSTATPARTS_H

#include "kernel/base/ZYRArray.h"
#include "kernel/base/ZYRMatrix.h"
#include "stats/result/ZYRCfInFile.h"
#include "stats/result/ZYRCfOutFile.h"

#include <memory>
#include <string>

namespace ZYRStatParts {

using Names = ZYRArray<std::string>;
using Vector = ZYRArray<double>;
using Ints = ZYRArray<long>;
using Matrix = ZYRMatrix0<double>;
using IntMatrix = ZYRMatrix0<long>;

template <class T> std::unique_ptr<T> copyOf(const std::unique_ptr<T>& p) {
    return p ? std::make_unique<T>(*p) : nullptr;
}

inline std::unique_ptr<Names> newNames(long capacity) {
    return std::make_unique<Names>(std::string(), capacity);
}
inline std::unique_ptr<Vector> newVector(long capacity) {
    return std::make_unique<Vector>(0.0, capacity);
}
inline std::unique_ptr<Ints> newInts(long capacity) {
    return std::make_unique<Ints>(0L, capacity);
}
// rows x columns of zeros; 0 x 0 when either is below 1.
template <class T> std::unique_ptr<ZYRMatrix0<T>> newMatrix(long rows, long columns) {
    if (rows < 1 || columns < 1) {
        return std::make_unique<ZYRMatrix0<T>>();
    }
    long rc = 0;
    return std::make_unique<ZYRMatrix0<T>>(rc, rows, columns, T(), 0);
}

inline const char* nameAt(const std::unique_ptr<Names>& a, long i) {
    return a ? (*a)[i].c_str() : "";
}
inline void setName(const std::unique_ptr<Names>& a, long i, const char* text) {
    if (a && i >= 0) {
        a->replaceAtPosition(i, text != nullptr ? std::string(text) : std::string());
    }
}
template <class T> long countOf(const std::unique_ptr<ZYRArray<T>>& a) {
    return a ? a->numberOfElements() : 0;
}
template <class T> T valueAt(const std::unique_ptr<ZYRArray<T>>& a, long i) {
    return a ? a->get(i) : T();
}
template <class T> void setValueAt(const std::unique_ptr<ZYRArray<T>>& a, long i, T v) {
    if (a && i >= 0) {
        a->replaceAtPosition(i, v);
    }
}
template <class T> T cellAt(const std::unique_ptr<ZYRMatrix0<T>>& m, long row, long column) {
    return m ? m->getValue(row, column) : T();
}
template <class T>
void setCell(const std::unique_ptr<ZYRMatrix0<T>>& m, long row, long column, T v) {
    if (m) {
        m->setValue(row, column, v);
    }
}

// The value of the item just named, replacing what the member held.
template <class A> void readInto(ZYRCfInFile& in, std::unique_ptr<A>& member) {
    A* read = nullptr;
    in.readTokenValue(read);
    member.reset(read);
}
// The member as an item, when it exists.
template <class A>
void writeIf(ZYRCfOutFile& out, const char* name, const std::unique_ptr<A>& member) {
    if (member) {
        out.writeToken(name, member.get());
    }
}

} // namespace ZYRStatParts

#endif
