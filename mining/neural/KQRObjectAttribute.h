// KQRObjectAttribute: the typed attributes of the neural framework objects,
// the parameters (one long, double or text value) and the buffers (arrays of
// doubles, longs or texts) that an object saves into and restores from its
// record of the neural model stream.
//
// Each attribute writes one record: its id, the digit 1, then its values.
// Attributes with id 0 or a persistence mode other than 1 are never written.
// Reading is strict: a record that cannot be read whole, or whose counts the
// rest of the stream cannot hold, fails the restore without allocating for it.
#ifndef ZYR_MINING_NEURAL_KQROBJECTATTRIBUTE_H
#define ZYR_MINING_NEURAL_KQROBJECTATTRIBUTE_H

#include <istream>
#include <ostream>
#include <string>
#include <vector>

// Access of an attribute from outside the framework; kept for the
// constructors' signatures only.
enum AccessModes { KQR_READ_WRITE = 0, KQR_READ_ONLY = 1, KQR_HIDDEN = 2 };

// Persistence: 1 saved; 2 and 3 never saved.
enum AccessModes2 { KQR_SAVED = 1, KQR_NOT_SAVED = 2, KQR_TRANSIENT = 3 };

class KQRObjectAttribute {
public:
    KQRObjectAttribute(const char* name, AccessModes access, long id, AccessModes2 persistence);
    KQRObjectAttribute(const KQRObjectAttribute&) = delete;
    KQRObjectAttribute& operator=(const KQRObjectAttribute&) = delete;
    virtual ~KQRObjectAttribute();

    // Writes the record; 0 and nothing written when the attribute is not
    // saved, else 1.
    virtual long save(std::ostream& out) const = 0;
    // Reads the rest of a record whose id has been read; 1, or 0 when the
    // record is damaged.
    virtual long restore(std::istream& in) = 0;

    long checkInvariant() const { return 1; }
    // The record's start (id, blank, 1, blank); 0 when the attribute is not
    // saved.
    long saveBasic(std::ostream& out) const;
    // Reads the 1 that follows the id; 0 when it is not there.
    long restoreBasic(std::istream& in);

    long getId() const { return ivId; }
    const std::string& getName() const { return ivName; }
    int isSaved() const { return ivId != 0 && ivPersistence == KQR_SAVED; }

protected:
    long ivId;
    std::string ivName;
    AccessModes2 ivPersistence;
};

// A parameter of one value in a range; its record holds the minimum, the
// maximum and the value.
template <class T> class KQRRangeParameter : public KQRObjectAttribute {
public:
    KQRRangeParameter(const char* name, T value, T minimum, T maximum, AccessModes access, long id,
                      AccessModes2 persistence);
    long save(std::ostream& out) const override;
    long restore(std::istream& in) override;
    T val() const { return value; }

    T value;
    T minimum;
    T maximum;
};

extern template class KQRRangeParameter<long>;
extern template class KQRRangeParameter<double>;

class KQRDiscreteParameter : public KQRRangeParameter<long> {
public:
    using KQRRangeParameter<long>::KQRRangeParameter;
};

class KQRContinuousParameter : public KQRRangeParameter<double> {
public:
    using KQRRangeParameter<double>::KQRRangeParameter;
};

class KQRStringParameter : public KQRObjectAttribute {
public:
    KQRStringParameter(const char* name, const char* value, AccessModes access, long id,
                       AccessModes2 persistence);
    long save(std::ostream& out) const override;
    long restore(std::istream& in) override;

    std::string value;
};

// A buffer of doubles. The values either belong to the buffer or, with the
// link flag set, to another buffer whose values it only borrows.
class KQRFloatBuffer : public KQRObjectAttribute {
public:
    KQRFloatBuffer(AccessModes2 persistence, const char* name, AccessModes access, long id);
    long save(std::ostream& out) const override;
    long restore(std::istream& in) override;

    // n owned values, all 0.0 (none below 1); a link is dropped. 1.
    long setSize(long n);
    void initialize();
    // Borrows n values of another buffer; they are never freed here.
    void linkTo(double* borrowed, long n);

    long size = 0;
    double* values = nullptr;
    long link = 0;

private:
    std::vector<double> ivOwned;
};

class KQRIntBuffer : public KQRObjectAttribute {
public:
    KQRIntBuffer(const char* name, AccessModes access, long id, AccessModes2 persistence);
    long save(std::ostream& out) const override;
    long restore(std::istream& in) override;
    long setSize(long n);
    // All values 0; 0 when there are none.
    long initialize();

    long size = 0;
    std::vector<long> values;
};

// Texts are never written; a stream record of one is read and dropped.
class KQRStringBuffer : public KQRObjectAttribute {
public:
    KQRStringBuffer(const char* name, AccessModes access, long id, AccessModes2 persistence);
    long save(std::ostream& out) const override;
    long restore(std::istream& in) override;

    long size = 0;
    std::vector<std::string> values;
};

// Characters left in a stream from its read position, or -1 when the
// stream cannot tell.
long kqrCharactersLeft(std::istream& in);

#endif
