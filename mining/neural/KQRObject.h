// KQRObject: the root of the neural framework. An object has a type id, a
// name and a list of typed attributes; it writes itself as one record of the
// neural model stream (a header line, then one record per saved attribute)
// and reads such a record back, matching the attribute records by id.
//
// Numbers in the stream are always written and read in the C locale with
// six significant digits, whatever locale the stream or the process has;
// the stream's own settings are put back after each call.
#ifndef ZYR_MINING_NEURAL_KQROBJECT_H
#define ZYR_MINING_NEURAL_KQROBJECT_H

#include "mining/neural/KQRObjectAttribute.h"

#include <istream>
#include <locale>
#include <ostream>
#include <string>
#include <vector>

// Version tag of every object record.
extern const char* const KQR_VERSION_TAG;

// The framework's error handler: message number and five texts.
typedef void (*KQRErrHandler)(long number, const char* s1, const char* s2, const char* s3,
                              const char* s4, const char* s5);

extern KQRErrHandler KQRCurrentErrHandler;

class KQRObject {
public:
    KQRObject(const char* name, long typeId);
    KQRObject(const KQRObject&) = delete;
    KQRObject& operator=(const KQRObject&) = delete;
    virtual ~KQRObject();

    virtual long save(std::ostream& out);
    // 1, or 0 for a wrong version tag (message 4010), an attribute id the
    // object does not have, or a record that cannot be read whole.
    virtual long restore(std::istream& in);
    virtual long beginEpoch() = 0;
    virtual long process() = 0;
    virtual long endEpoch() = 0;
    virtual long reset() = 0;

    void setName(const char* name) { ivName = name != nullptr ? name : ""; }
    const std::string& getName() const { return ivName; }
    long getTypeId() const { return ivTypeId; }

    // 1 when the file was written whole and closed; 0 when it cannot be
    // created or a write fails.
    long saveToFile(const char* fileName);
    // 1 when the file was read and the object restored; 0 otherwise.
    long restoreFromFile(const char* fileName);

    static KQRErrHandler setErrHandler(KQRErrHandler handler);
    static void setErrorMsg(long number, const char* s1 = nullptr, const char* s2 = nullptr,
                            const char* s3 = nullptr, const char* s4 = nullptr,
                            const char* s5 = nullptr);

    // Attributes in registration order (the order of the stream).
    const std::vector<KQRObjectAttribute*>& attributes() const { return ivAttributes; }
    KQRObjectAttribute* findAttribute(long id) const;

protected:
    // Subclass constructors append their attributes in declaration order.
    void addAttribute(KQRObjectAttribute* attribute) { ivAttributes.push_back(attribute); }

    long ivTypeId;
    std::string ivName;
    KQRDiscreteParameter State;
    KQRStringParameter FileName;
    KQRStringBuffer Actions;

private:
    std::vector<KQRObjectAttribute*> ivAttributes;
};

// Readers shared by the object records and the factories: one word of at
// most 256 characters (a longer one fails the stream), and a whole word as
// a decimal long.
bool kqrReadWord(std::istream& in, std::string& word);
bool kqrParseLong(const std::string& word, long& value);

// Sets a stream to the stored number format (C locale, default general
// format, 6 significant digits) and puts its own settings back at the end
// of the scope.
class KQRStreamFormat {
public:
    explicit KQRStreamFormat(std::ios_base& stream);
    KQRStreamFormat(const KQRStreamFormat&) = delete;
    KQRStreamFormat& operator=(const KQRStreamFormat&) = delete;
    ~KQRStreamFormat();

private:
    std::ios_base& ivStream;
    std::locale ivLocale;
    std::ios_base::fmtflags ivFlags;
    std::streamsize ivPrecision;
};

#endif
