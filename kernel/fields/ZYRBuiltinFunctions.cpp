// The built-in functions of computed fields and their declarations.
//
// String results live in a buffer that the function keeps in the term's
// user data together with its size; every result fits, however long, since
// constant arguments have no width and concatenations and conditional texts
// can outgrow the width fixed at open.
#include "kernel/fields/ZYRBuiltinFunctions.h"

#include "kernel/base/ZYRArray.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/fields/ZYRExtendedFieldType.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRFunction.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Evaluates the built-in functions for one term at a time, driven by the computation state: open
// fixes the width and any user data, record-read computes a result, and close frees what user data
// holds. A numeric or text result goes out through value, while the return at record-read tells
// whether it is valid. Simple numeric functions run through unary, binary or extreme. String
// functions first pass through stringLifecycle, which handles the other states, and then write
// into a growing buffer that survives between records. The declare functions at the end bind each
// function to its name, argument types and argument count.
long argWidth(ZYRField** args, long i) {
    return args[i] != nullptr ? args[i]->getFieldWidth() : 0;
}

// With no arguments, or only null ones, the result is 0.
long largestWidth(ZYRField** args, long count) {
    long w = 0;
    for (long i = 0; i < count; ++i) {
        if (argWidth(args, i) > w) {
            w = argWidth(args, i);
        }
    }
    return w;
}

// One argument: the value first takes the argument's value, so a missing
// result leaves it there; the result is the function of it when valid and
// accepted.
template <class F, class Accept>
int unary(ZYRField** args, ZYR_ComputationState state, double& value, long& width, long open, F f,
          Accept accept) {
    // The open width is used only in this state. Callers that derive it from an argument therefore
    // pass 0 for the other states and spare a width lookup on every record.
    if (state == ZYR_CS_OPEN) {
        width = open;
        return 0;
    }
    if (state != ZYR_CS_RECORD_READ) {
        return 0;
    }
    int valid = args[0]->getRealValue(value);
    // An invalid argument stops before accept and f run, so the accept test guards the domain of
    // f. For sqrt of -4 the value stays -4.0 and the return is 0.
    if (!valid || !accept(value)) {
        return 0;
    }
    value = f(value);
    return 1;
}

// The accept test for functions defined for every number.
bool any(double) {
    return true;
}

// Two arguments, both valid: the result of f, which may refuse (false).
template <class F>
int binary(ZYRField** args, ZYR_ComputationState state, double& value, long& width, long open,
           F f) {
    if (state == ZYR_CS_OPEN) {
        width = open;
        return 0;
    }
    if (state != ZYR_CS_RECORD_READ) {
        return 0;
    }
    // Unlike unary, this clears the value first, so an invalid argument or a refusal by f leaves
    // 0.0 and not an operand.
    value = 0.0;
    double a = 0.0;
    double b = 0.0;
    // Both arguments are read before either validity is tested, so the second is evaluated even
    // when the first is invalid.
    int va = args[0]->getRealValue(a);
    int vb = args[1]->getRealValue(b);
    if (!va || !vb) {
        return 0;
    }
    // f writes to a local, and the value takes it over only after f has accepted. A refusing f
    // therefore cannot leave a partial result behind.
    double r = 0.0;
    if (!f(a, b, r)) {
        return 0;
    }
    value = r;
    return 1;
}

// Counts the decimal digits of a non-negative n: 0 to 9 give 1, and 12 gives 2 after one division.
// The sum function adds this to its width.
int digits(long n) {
    int d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

// The result buffer of a string function and its size.
struct StringResult {
    // Owned by this struct's user and released by hand at close, since the struct has no
    // destructor.
    char* text = nullptr;
    // Bytes allocated, including the place for the NUL, not the length of the current text.
    std::size_t size = 0;
};

// Creates the struct on first use and stores it through the reference, so the next call for the
// same term finds it again.
StringResult* result(void*& userData) {
    if (userData == nullptr) {
        userData = new StringResult();
    }
    return static_cast<StringResult*>(userData);
}

// Makes room for length characters and a NUL; value points at the buffer.
char* room(void*& userData, char*& value, std::size_t length) {
    // Growing frees the old buffer, so a pointer taken from an earlier call is stale afterwards.
    // That is why value is set again on every call, whether or not the buffer grew.
    StringResult* r = result(userData);
    if (r->text == nullptr || r->size < length + 1) {
        // Sizes double from 1: a length of 10 needs 11 bytes and gives 1, 2, 4, 8, 16. A later
        // text of 15 characters still fits, and one of 16 grows the buffer to 32.
        std::size_t size = r->size > 0 ? r->size : 1;
        while (size < length + 1) {
            size *= 2;
        }
        // The new bytes are zeroed and the old contents copied over, so growth keeps the text that
        // was there.
        char* grown = new char[size]();
        if (r->text != nullptr) {
            std::memcpy(grown, r->text, r->size);
        }
        delete[] r->text;
        r->text = grown;
        r->size = size;
    }
    value = r->text;
    return r->text;
}

// Copies text into the term's buffer, with null treated as the empty text. The source must not lie
// in that same buffer, because room may free it before the copy is made.
void setText(void*& userData, char*& value, const char* text) {
    std::size_t n = text != nullptr ? std::strlen(text) : 0;
    char* buffer = room(userData, value, n);
    if (n > 0) {
        std::memcpy(buffer, text, n);
    }
    buffer[n] = '\0';
}

// State 0 makes the buffer of width + 1 bytes, state 4 frees it; the result
// is what the function returns at these states.
bool stringLifecycle(ZYR_ComputationState state, char*& value, long& width, void*& userData,
                     long open) {
    // The return tells the caller whether to stop: true means that the state is dealt with, false
    // that a record must be computed. Each string function therefore calls this first and returns
    // at once on true.
    if (state == ZYR_CS_OPEN) {
        width = open;
        // A width of 0 or less still gets one byte, so the NUL written next has a place.
        room(userData, value, static_cast<std::size_t>(open > 0 ? open : 0));
        value[0] = '\0';
        return true;
    }
    if (state == ZYR_CS_CLOSE) {
        StringResult* r = static_cast<StringResult*>(userData);
        if (r != nullptr) {
            delete[] r->text;
            delete r;
        }
        // Both pointers are cleared after the delete, so a second close finds null and frees
        // nothing.
        userData = nullptr;
        value = nullptr;
        return true;
    }
    if (state != ZYR_CS_RECORD_READ) {
        return true;
    }
    // Covers a record that arrives without a preceding open: the smallest buffer is made here and
    // grows on demand.
    if (userData == nullptr) {
        room(userData, value, 0)[0] = '\0';
    }
    // The caller's value may not point at the buffer on entry, so it is taken from the user data
    // for every record.
    value = result(userData)->text;
    return false;
}

// The moving-average window kept in the user data.
struct Window {
    // Number of records averaged. It is set at open and kept across a rewind.
    long size = 10;
    // Running total of the window, so a record costs one subtraction and one addition, not a pass
    // over the window.
    double sum = 0.0;
    // The value that the latest record pushed out of its slot. Only one is kept, so one record can
    // be taken back, not several in a row.
    double leaving = 0.0;
    ZYRArray<double> values{0.0, 2};
    // Slot of the latest record in the ring; -1 means that none has been read since open or
    // rewind.
    long position = -1;
};

} // namespace

ZYR_REAL_FUNCTION(zyrCompFieldABS) {
    (void)count;
    (void)userData;
    return unary(
        args, state, value, width, state == ZYR_CS_OPEN ? argWidth(args, 0) : 0,
        [](double x) { return std::fabs(x); }, any);
}

ZYR_REAL_FUNCTION(zyrCompFieldROUND) {
    (void)count;
    (void)userData;
    // Halves go toward zero: 2.5 gives ceil(2.0) = 2 and -2.5 gives floor(-2.0) = -2, while 2.6
    // gives ceil(2.1) = 3. This differs from std::round, which would turn 2.5 into 3.
    return unary(
        args, state, value, width, state == ZYR_CS_OPEN ? argWidth(args, 0) : 0,
        [](double x) { return x < 0 ? std::floor(x + 0.5) : std::ceil(x - 0.5); }, any);
}

ZYR_REAL_FUNCTION(zyrCompFieldSQRT) {
    (void)count;
    (void)userData;
    // Zero is accepted here, whereas the logarithms refuse it. A negative argument makes the
    // result invalid, so std::sqrt never gets one.
    return unary(
        args, state, value, width, 10, [](double x) { return std::sqrt(x); },
        [](double x) { return x >= 0.0; });
}

ZYR_REAL_FUNCTION(zyrCompFieldLOG) {
    (void)count;
    (void)userData;
    // Zero and negative arguments are refused, so std::log never yields minus infinity or a NaN
    // for them.
    return unary(
        args, state, value, width, 10, [](double x) { return std::log(x); },
        [](double x) { return x > 0.0; });
}

ZYR_REAL_FUNCTION(zyrCompFieldLOG10) {
    (void)count;
    (void)userData;
    return unary(
        args, state, value, width, 10, [](double x) { return std::log10(x); },
        [](double x) { return x > 0.0; });
}

ZYR_REAL_FUNCTION(zyrCompFieldEXP) {
    (void)count;
    (void)userData;
    return unary(
        args, state, value, width, 10, [](double x) { return std::exp(x); }, any);
}

ZYR_REAL_FUNCTION(zyrCompFieldSIN) {
    (void)count;
    (void)userData;
    // The angle is in radians, as std::sin expects. The width is the argument's plus 3.
    return unary(
        args, state, value, width, state == ZYR_CS_OPEN ? argWidth(args, 0) + 3 : 0,
        [](double x) { return std::sin(x); }, any);
}

ZYR_REAL_FUNCTION(zyrCompFieldCOS) {
    (void)count;
    (void)userData;
    return unary(
        args, state, value, width, state == ZYR_CS_OPEN ? argWidth(args, 0) + 3 : 0,
        [](double x) { return std::cos(x); }, any);
}

ZYR_REAL_FUNCTION(zyrCompFieldTAN) {
    (void)count;
    (void)userData;
    return unary(
        args, state, value, width, state == ZYR_CS_OPEN ? argWidth(args, 0) + 3 : 0,
        [](double x) { return std::tan(x); }, any);
}

ZYR_REAL_FUNCTION(zyrCompFieldEQ) {
    (void)count;
    (void)userData;
    // The comparison is exact, without a tolerance: 0.1 + 0.2 against 0.3 gives 0.0. The result is
    // valid for unequal numbers too; only an invalid argument makes it invalid.
    return binary(args, state, value, width, 3, [](double a, double b, double& r) {
        r = a == b ? 1.0 : 0.0;
        return true;
    });
}

ZYR_REAL_FUNCTION(zyrCompFieldNEQ) {
    (void)count;
    (void)userData;
    return binary(args, state, value, width, 3, [](double a, double b, double& r) {
        r = a != b ? 1.0 : 0.0;
        return true;
    });
}

ZYR_REAL_FUNCTION(zyrCompFieldLEQ) {
    (void)count;
    (void)userData;
    return binary(args, state, value, width, 3, [](double a, double b, double& r) {
        r = a <= b ? 1.0 : 0.0;
        return true;
    });
}

ZYR_REAL_FUNCTION(zyrCompFieldLT) {
    (void)count;
    (void)userData;
    return binary(args, state, value, width, 3, [](double a, double b, double& r) {
        r = a < b ? 1.0 : 0.0;
        return true;
    });
}

ZYR_REAL_FUNCTION(zyrCompFieldSUB) {
    (void)userData;
    return binary(args, state, value, width, state == ZYR_CS_OPEN ? largestWidth(args, count) : 0,
                  [](double a, double b, double& r) {
                      r = a - b;
                      return true;
                  });
}

ZYR_REAL_FUNCTION(zyrCompFieldDIV) {
    (void)userData;
    return binary(args, state, value, width, state == ZYR_CS_OPEN ? largestWidth(args, count) : 0,
                  [](double a, double b, double& r) {
                      // A zero divisor is refused, so the result is invalid with value 0.0 and no
                      // infinity reaches the caller.
                      if (b == 0.0) {
                          return false;
                      }
                      r = a / b;
                      return true;
                  });
}

ZYR_REAL_FUNCTION(zyrCompFieldPERCENT) {
    (void)userData;
    return binary(args, state, value, width, state == ZYR_CS_OPEN ? largestWidth(args, count) : 0,
                  [](double a, double b, double& r) {
                      if (b == 0.0) {
                          return false;
                      }
                      // The first argument as a share of the second: 1 and 4 give 25.
                      r = a / b * 100.0;
                      return true;
                  });
}

namespace {

// min and max: the extreme of the valid arguments.
int extreme(ZYRField** args, long count, ZYR_ComputationState state, double& value, long& width,
            bool smallest) {
    if (state == ZYR_CS_OPEN) {
        width = largestWidth(args, count);
        return 0;
    }
    if (state != ZYR_CS_RECORD_READ) {
        return 0;
    }
    value = 0.0;
    bool found = false;
    for (long i = 0; i < count; ++i) {
        double x = 0.0;
        if (args[i]->getRealValue(x)) {
            // The found flag lets the first valid argument in unconditionally. Without it the
            // starting 0.0 would win, and min of 5 and 7 would be 0.
            if (!found || (smallest ? x < value : x > value)) {
                value = x;
            }
            found = true;
        }
    }
    if (!found) {
        value = 0.0;
    }
    // Invalid arguments are skipped, so the result is invalid only when no argument is valid. That
    // includes an empty argument list.
    return found ? 1 : 0;
}

} // namespace

ZYR_REAL_FUNCTION(zyrCompFieldMIN) {
    (void)userData;
    return extreme(args, count, state, value, width, true);
}

ZYR_REAL_FUNCTION(zyrCompFieldMAX) {
    (void)userData;
    return extreme(args, count, state, value, width, false);
}

ZYR_REAL_FUNCTION(zyrCompFieldSUM) {
    (void)userData;
    if (state == ZYR_CS_OPEN) {
        // A sum of count numbers can need more digits than its widest part. Three arguments of
        // width 5 give 6, and twelve give 7.
        width = largestWidth(args, count) + digits(count);
        return 1;
    }
    if (state != ZYR_CS_RECORD_READ) {
        return 1;
    }
    value = 0.0;
    double sum = 0.0;
    for (long i = 0; i < count; ++i) {
        double x = 0.0;
        // One invalid argument makes the whole sum invalid, unlike average, min and max, which
        // skip it. An empty list gives a valid 0.
        if (!args[i]->getRealValue(x)) {
            value = 0.0;
            return 0;
        }
        sum += x;
    }
    value = sum;
    return 1;
}

ZYR_REAL_FUNCTION(zyrCompFieldAVG) {
    (void)userData;
    if (state == ZYR_CS_OPEN) {
        width = largestWidth(args, count);
        return 0;
    }
    if (state != ZYR_CS_RECORD_READ) {
        return 0;
    }
    value = 0.0;
    double sum = 0.0;
    long n = 0;
    for (long i = 0; i < count; ++i) {
        double x = 0.0;
        // Only valid arguments enter both the sum and the divisor: 4, an invalid one and 8 give 12
        // / 2 = 6.
        if (args[i]->getRealValue(x)) {
            sum += x;
            ++n;
        }
    }
    // Prevents a division by zero when nothing valid was found.
    if (n == 0) {
        return 0;
    }
    value = sum / static_cast<double>(n);
    return 1;
}

ZYR_REAL_FUNCTION(zyrCompFieldPRODUCT) {
    (void)userData;
    if (state == ZYR_CS_OPEN) {
        long w = 0;
        for (long i = 0; i < count; ++i) {
            // A product has at most as many digits as its factors together: 99 * 999 = 98901 has 2
            // + 3 = 5.
            w += argWidth(args, i);
        }
        width = w;
        return 1;
    }
    if (state != ZYR_CS_RECORD_READ) {
        return 1;
    }
    value = 1.0;
    // Starting from 1 makes an empty list give a valid 1. One invalid factor makes the result
    // invalid with value 0.0.
    double product = 1.0;
    for (long i = 0; i < count; ++i) {
        double x = 0.0;
        if (!args[i]->getRealValue(x)) {
            value = 0.0;
            return 0;
        }
        product *= x;
    }
    value = product;
    return 1;
}

ZYR_REAL_FUNCTION(zyrCompFieldIFr) {
    (void)count;
    (void)userData;
    if (state == ZYR_CS_OPEN) {
        width = argWidth(args, 1) > argWidth(args, 2) ? argWidth(args, 1) : argWidth(args, 2);
        return 0;
    }
    if (state != ZYR_CS_RECORD_READ) {
        return 0;
    }
    value = 0.0;
    double c = 0.0;
    // An invalid condition picks neither branch: the result is invalid even when both alternatives
    // are valid.
    if (!args[0]->getRealValue(c)) {
        value = 0.0;
        return 0;
    }
    // Any condition other than zero takes the second argument. Only the chosen one is read, so an
    // invalid value in the other does no harm.
    return c == 0.0 ? args[2]->getRealValue(value) : args[1]->getRealValue(value);
}

ZYR_REAL_FUNCTION(zyrCompFieldIFVALIDr) {
    (void)count;
    (void)userData;
    if (state == ZYR_CS_OPEN) {
        width = argWidth(args, 1) > argWidth(args, 2) ? argWidth(args, 1) : argWidth(args, 2);
        return 0;
    }
    if (state != ZYR_CS_RECORD_READ) {
        return 0;
    }
    value = 0.0;
    // Only the validity of the first argument is asked, never its value, so an argument of any
    // type will do. The result is still invalid when the chosen alternative is.
    return args[0]->hasValidValue() ? args[1]->getRealValue(value) : args[2]->getRealValue(value);
}

ZYR_REAL_FUNCTION(zyrCompFieldMOVINGAVERAGE) {
    (void)count;
    Window* w = static_cast<Window*>(userData);
    switch (state) {
    case ZYR_CS_OPEN: {
        // The window size is read once, here, so later changes of the first argument have no
        // effect until the next open.
        double n = 0.0;
        int valid = args[0]->getRealValue(n);
        // Frees the window of an earlier open that had no close in between; deleting null does
        // nothing.
        delete w;
        w = new Window();
        // A size that is invalid or below 1 becomes 10, and fractions are cut: 3.7 gives 3. The
        // size is thus at least 1 and the ring always has a slot.
        w->size = (valid && n >= 1.0) ? static_cast<long>(n) : 10;
        userData = w;
        width = argWidth(args, 1);
        return 1;
    }
    case ZYR_CS_RECORD_READ: {
        if (w == nullptr) {
            return 1;
        }
        double x = 0.0;
        // The value counts whether it is valid or not.
        args[1]->getRealValue(x);
        // Moves to the next slot and wraps at the end. With size 3 the records go to slots 0, 1,
        // 2, 0 and so on, so the slot reached holds the oldest value once the ring is full.
        w->position = w->position + 1 >= w->size ? 0 : w->position + 1;
        // The old value must be read before the slot is overwritten, both to take it out of the
        // sum and to restore it if the record is rejected.
        w->leaving = w->values.get(w->position);
        // With size 3 and the values 1, 2, 3 in the ring, a fourth value 4 lands in slot 0: the
        // sum goes from 6 to 6 - 1 + 4 = 9, and the average is 3.
        w->sum = w->sum - w->leaving + x;
        w->values.replaceAtPosition(w->position, x);
        value = w->sum / static_cast<double>(w->values.numberOfElements());
        return 1;
    }
    case ZYR_CS_RECORD_REJECTED: {
        // Without a record since open or rewind there is nothing to take back.
        if (w == nullptr || w->position < 0) {
            return 1;
        }
        double x = 0.0;
        // The argument must still give the value of the rejected record, because that value is
        // subtracted from the sum again.
        args[1]->getRealValue(x);
        w->sum = w->sum + w->leaving - x;
        w->values.replaceAtPosition(w->position, w->leaving);
        w->position = w->position - 1 < 0 ? w->size - 1 : w->position - 1;
        value = w->sum / static_cast<double>(w->values.numberOfElements());
        return 1;
    }
    case ZYR_CS_REWIND:
        if (w != nullptr) {
            // Empties the window but keeps its size, so the next pass starts again at slot 0
            // without a new open.
            w->sum = 0.0;
            w->position = -1;
            w->values.removeAll();
        }
        return 1;
    case ZYR_CS_CLOSE:
        delete w;
        userData = nullptr;
        return 1;
    }
    return 1;
}

ZYR_REAL_FUNCTION(zyrCompFieldSTRINGTOREAL) {
    (void)count;
    (void)userData;
    if (state == ZYR_CS_OPEN) {
        width = 10;
        return 0;
    }
    if (state != ZYR_CS_RECORD_READ) {
        return 0;
    }
    const char* text = nullptr;
    // An invalid or null text never reaches the conversion; the result is then 0.0 and invalid.
    if (!args[0]->getStringValue(text) || text == nullptr) {
        value = 0.0;
        return 0;
    }
    int valid = 0;
    value = zyrStringToReal(text, valid);
    return valid;
}

ZYR_REAL_FUNCTION(zyrCompFieldSTREQUAL) {
    (void)count;
    (void)userData;
    if (state == ZYR_CS_OPEN) {
        width = 3;
        return 0;
    }
    if (state != ZYR_CS_RECORD_READ) {
        return 0;
    }
    value = 0.0;
    const char* a = nullptr;
    const char* b = nullptr;
    int va = args[0]->getStringValue(a);
    int vb = args[1]->getStringValue(b);
    if (!va || !vb) {
        return 0;
    }
    // Case and blanks count, as strcmp compares bytes. Two valid arguments give a valid result
    // even when one has a null text, which compares as not equal.
    value = (a != nullptr && b != nullptr && std::strcmp(a, b) == 0) ? 1.0 : 0.0;
    return 1;
}

namespace {

int caseConversion(ZYRField** args, ZYR_ComputationState state, char*& value, long& width,
                   void*& userData, char* (*convert)(char*)) {
    if (stringLifecycle(state, value, width, userData,
                        state == ZYR_CS_OPEN ? argWidth(args, 0) : 0)) {
        return 0;
    }
    const char* text = nullptr;
    if (!args[0]->getStringValue(text) || text == nullptr) {
        return 0;
    }
    // The text is copied first because convert works in place and the argument's own text must
    // stay as it is.
    setText(userData, value, text);
    convert(value);
    return 1;
}

// ifs and ifsValid: the text of the second or third argument.
int chooseText(ZYRField* chosen, char*& value, void*& userData) {
    const char* text = nullptr;
    int valid = chosen->getStringValue(text);
    // An invalid choice leaves the empty text, so no text of an earlier record remains in the
    // buffer.
    setText(userData, value, valid ? text : "");
    return valid;
}

long largerOfLastTwo(ZYRField** args) {
    return argWidth(args, 1) > argWidth(args, 2) ? argWidth(args, 1) : argWidth(args, 2);
}

} // namespace

ZYR_STRING_FUNCTION(zyrCompFieldTOUPPER) {
    (void)count;
    return caseConversion(args, state, value, width, userData, zyrStrToUpper);
}

ZYR_STRING_FUNCTION(zyrCompFieldTOLOWER) {
    (void)count;
    return caseConversion(args, state, value, width, userData, zyrStrToLower);
}

ZYR_STRING_FUNCTION(zyrCompFieldREALTOSTRING) {
    (void)count;
    if (stringLifecycle(state, value, width, userData, 10)) {
        return 0;
    }
    double x = 0.0;
    if (!args[0]->getRealValue(x)) {
        return 0;
    }
    // Asks for 11 bytes before zyrRealToString writes into the buffer. After an open they are
    // already there; without one the buffer holds a single byte and has to grow.
    char* buffer = room(userData, value, 10);
    return zyrRealToString(x, 10, 10, buffer);
}

ZYR_STRING_FUNCTION(zyrCompFieldIFs) {
    (void)count;
    if (stringLifecycle(state, value, width, userData,
                        state == ZYR_CS_OPEN ? largerOfLastTwo(args) : 0)) {
        return 0;
    }
    // Clears the previous record's text first, so an invalid condition returns with an empty text.
    setText(userData, value, "");
    double c = 0.0;
    if (!args[0]->getRealValue(c)) {
        return 0;
    }
    return chooseText(c == 0.0 ? args[2] : args[1], value, userData);
}

ZYR_STRING_FUNCTION(zyrCompFieldIFVALIDs) {
    (void)count;
    if (stringLifecycle(state, value, width, userData,
                        state == ZYR_CS_OPEN ? largerOfLastTwo(args) : 0)) {
        return 0;
    }
    setText(userData, value, "");
    return chooseText(args[0]->hasValidValue() ? args[1] : args[2], value, userData);
}

ZYR_STRING_FUNCTION(zyrCompFieldCONCAT) {
    long open = 0;
    if (state == ZYR_CS_OPEN) {
        for (long i = 0; i < count; ++i) {
            // The sum of the argument widths is a starting size only; setText enlarges the buffer
            // when the joined text is longer.
            open += argWidth(args, i);
        }
    }
    if (stringLifecycle(state, value, width, userData, open)) {
        return 1;
    }
    // The parts are joined in a local string and copied once at the end, so an invalid part cannot
    // leave half a result in the buffer.
    std::string text;
    for (long i = 0; i < count; ++i) {
        const char* part = nullptr;
        if (!args[i]->getStringValue(part)) {
            setText(userData, value, "");
            return 0;
        }
        // A valid argument with a null text adds nothing and does not spoil the result.
        if (part != nullptr) {
            text += part;
        }
    }
    setText(userData, value, text.c_str());
    return 1;
}

ZYR_STRING_FUNCTION(zyrCompFieldSUBSTRING) {
    (void)count;
    if (stringLifecycle(state, value, width, userData,
                        state == ZYR_CS_OPEN ? argWidth(args, 0) : 0)) {
        return 1;
    }
    setText(userData, value, "");
    double startValue = 0.0;
    double lengthValue = 0.0;
    int startValid = args[1]->getRealValue(startValue);
    int lengthValid = args[2]->getRealValue(lengthValue);
    // An invalid start or length gives a valid empty text, whereas an invalid source text makes
    // the result invalid.
    if (!startValid || !lengthValid) {
        return 1;
    }
    const char* text = nullptr;
    if (!args[0]->getStringValue(text) || text == nullptr) {
        return 0;
    }
    // Fractions are cut toward zero, so a start of 2.9 means 2.
    long start = static_cast<long>(startValue);
    long length = static_cast<long>(lengthValue);
    long textLength = static_cast<long>(std::strlen(text));
    // Start counts from 1. A start outside the text or a negative length gives a valid empty text,
    // and the pointer arithmetic below stays inside the text.
    if (start < 1 || start > textLength || length < 0) {
        return 1;
    }
    // The rest of the text from start on limits the length. For "abcdef", start 2 and length 3
    // give "bcd"; start 5 and length 10 have only 6 - 4 = 2 characters left and give "ef".
    long take = textLength - (start - 1);
    if (length < take) {
        take = length;
    }
    std::string part(text + start - 1, static_cast<std::size_t>(take));
    setText(userData, value, part.c_str());
    return 1;
}

namespace {

// Builds a new signature array on the heap with one new single-valued type object for each listed
// type.
ZYRArray<ZYRExtendedFieldType*>* sig(std::initializer_list<ZYR_FieldDataType> types) {
    ZYRArray<ZYRExtendedFieldType*>* s = new ZYRArray<ZYRExtendedFieldType*>(nullptr, 2);
    for (ZYR_FieldDataType t : types) {
        s->addAsLast(new ZYRExtendedFieldType(ZYR_SINGLE, t));
    }
    return s;
}

// Constructs the function object and drops the pointer: with rc 0 the object stays alive after the
// call, and only one with another rc is deleted.
template <class T, class F>
void declare(const char* name, F f, std::initializer_list<ZYR_FieldDataType> types, long count,
             int stateless) {
    short rc = 0;
    ZYRFunction<T>* fn = new ZYRFunction<T>(rc, name, f, sig(types), count, stateless, 0);
    if (rc != 0) {
        delete fn;
    }
}

} // namespace

// The unnamed pointer only selects this overload by its type and is never read. In the rows below,
// a single listed type also serves functions of several arguments, and count 0 goes with functions
// that loop over however many they get.
void zyrDeclareBuiltinFunctions(double*) {
    const ZYR_FieldDataType R = ZYR_DT_REAL;
    const ZYR_FieldDataType S = ZYR_DT_TEXT;
    const ZYR_FieldDataType A = ZYR_DT_ANY;
    declare<double>("abs", zyrCompFieldABS, {R}, 1, 1);
    declare<double>("round", zyrCompFieldROUND, {R}, 1, 1);
    declare<double>("sqrt", zyrCompFieldSQRT, {R}, 1, 1);
    declare<double>("log", zyrCompFieldLOG, {R}, 1, 1);
    declare<double>("log10", zyrCompFieldLOG10, {R}, 1, 1);
    declare<double>("exp", zyrCompFieldEXP, {R}, 1, 1);
    declare<double>("sin", zyrCompFieldSIN, {R}, 1, 1);
    declare<double>("cos", zyrCompFieldCOS, {R}, 1, 1);
    declare<double>("tan", zyrCompFieldTAN, {R}, 1, 1);
    declare<double>("equal", zyrCompFieldEQ, {R}, 2, 1);
    declare<double>("notEqual", zyrCompFieldNEQ, {R}, 2, 1);
    declare<double>("lessOrEqual", zyrCompFieldLEQ, {R}, 2, 1);
    declare<double>("lessThan", zyrCompFieldLT, {R}, 2, 1);
    declare<double>("subtract", zyrCompFieldSUB, {R}, 2, 1);
    declare<double>("divide", zyrCompFieldDIV, {R}, 2, 1);
    declare<double>("percent", zyrCompFieldPERCENT, {R}, 2, 1);
    declare<double>("min", zyrCompFieldMIN, {R}, 0, 1);
    declare<double>("max", zyrCompFieldMAX, {R}, 0, 1);
    declare<double>("sum", zyrCompFieldSUM, {R}, 0, 1);
    declare<double>("average", zyrCompFieldAVG, {R}, 0, 1);
    declare<double>("product", zyrCompFieldPRODUCT, {R}, 0, 1);
    declare<double>("ifr", zyrCompFieldIFr, {R, R, R}, 3, 1);
    declare<double>("ifrValid", zyrCompFieldIFVALIDr, {A, R, R}, 3, 1);
    // The only row with stateless 0, as its result depends on earlier records through the window.
    declare<double>("movingAverage", zyrCompFieldMOVINGAVERAGE, {R}, 2, 0);
    declare<double>("stringToReal", zyrCompFieldSTRINGTOREAL, {S}, 1, 1);
    declare<double>("stringEqual", zyrCompFieldSTREQUAL, {S}, 2, 1);
}

// These rows pass stateless 1 although the functions keep user data: the buffer is only storage,
// and no result is computed from an earlier record's text.
void zyrDeclareBuiltinFunctions(char**) {
    const ZYR_FieldDataType R = ZYR_DT_REAL;
    const ZYR_FieldDataType S = ZYR_DT_TEXT;
    const ZYR_FieldDataType A = ZYR_DT_ANY;
    declare<char*>("stringToUpper", zyrCompFieldTOUPPER, {S}, 1, 1);
    declare<char*>("stringToLower", zyrCompFieldTOLOWER, {S}, 1, 1);
    declare<char*>("realToString", zyrCompFieldREALTOSTRING, {R}, 1, 1);
    declare<char*>("ifs", zyrCompFieldIFs, {R, S, S}, 3, 1);
    declare<char*>("ifsValid", zyrCompFieldIFVALIDs, {A, S, S}, 3, 1);
    declare<char*>("concat", zyrCompFieldCONCAT, {S}, 0, 1);
    declare<char*>("subString", zyrCompFieldSUBSTRING, {S, R, R}, 3, 1);
}
