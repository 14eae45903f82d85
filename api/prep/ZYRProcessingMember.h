// ZYRProcessingMember: the pattern that every data-preparation settings class
// follows, written once: the four constructors (input and output each as a
// data object or by names), the stream constructor, createObject, the
// registration at the end of construction, get and update with the rename in
// the mining base, checkRc, deleteObject and the destructor, the framing of
// save, load and loadV1, the frame of appendParameterFile and operator<<.
//
// A member class D derives from ZYRProcessingMember<D, Own>, where Own holds
// its own parameters (a plain type when there is one, else a struct), and
// supplies:
//   static constexpr ZYR_MiningClass cvMiningClass, cvPatternClass;
//   static constexpr long cvInvalidObjectMsg;   first number of its block
//   static const char* const cvFunctionName;    the executor's function
//   static const char* const cvKeyPrefix;       its three-letter code
//   static short checkParameters(const Own&);   its own checks
//   static void saveOwn(std::ostream&, const Own&);       text lines after
//                                                         the empty line
//   static void readOwn(std::istream&, Own&);             and their reading
//   static void writeParameters(std::ostream&, const Own&);  its part of
//                                                            the parameter file
//   static void printOwn(std::ostream&, const Own&);      printed lines after
//                                                         "additional parameter:"
// and takes over the constructors and createObject forms here (a using
// declaration), whose last argument is the member's own values. It keeps no data
// members of its own: everything lives in the pattern, so that the pattern's
// constructors finish the object (registration included).
//
// A failed update changes nothing: the common checks run on the new values
// before the object is renamed.
#ifndef ZYR_API_PREP_ZYRPROCESSINGMEMBER_H
#define ZYR_API_PREP_ZYRPROCESSINGMEMBER_H

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRIFStream.h"
#include "api/core/ZYROFStream.h"
#include "api/core/ZYRObjectPatternT.h"
#include "api/core/ZYRUseRel.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/prep/ZYRProcessingSettings.h"

#include <istream>
#include <new>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>

template <class D, class Own> class ZYRProcessingMember : public ZYRProcessingSettings {
public:
    // Form 1: input and output as data objects.
    ZYRProcessingMember(short& rc, const std::string& name, ZYRMiningBase* base, ZYRData& input,
                        const std::string& database, const std::string& tableSpace,
                        ZYR_OutputType outputType, ZYRData& output, ZYR_OutputOption outputOption,
                        const std::string& comment, const Own& own)
        : ZYRProcessingSettings(rc, name, base, cvPlaceholderServer, database, tableSpace,
                                cvPlaceholderName, cvPlaceholderName, outputType, cvPlaceholderName,
                                cvPlaceholderName, outputOption, comment, D::cvFunctionName),
          ivOwn(own) {
        if (objInitStart(rc) < 0)
            return;
        rc = setInput(&input);
        if (rc != 0) {
            ivRc = rc;
            return;
        }
        rc = setOutput(&output);
        objInitFinish(rc, ivOwn);
    }
    // Form 2: input by names, output as a data object.
    ZYRProcessingMember(short& rc, const std::string& name, ZYRMiningBase* base,
                        const std::string& server, const std::string& database,
                        const std::string& tableSpace, const std::string& inputSchema,
                        const std::string& inputName, ZYR_OutputType outputType, ZYRData& output,
                        ZYR_OutputOption outputOption, const std::string& comment, const Own& own)
        : ZYRProcessingSettings(rc, name, base, server, database, tableSpace, inputSchema,
                                inputName, outputType, cvPlaceholderName, cvPlaceholderName,
                                outputOption, comment, D::cvFunctionName),
          ivOwn(own) {
        if (objInitStart(rc) < 0)
            return;
        rc = setOutput(&output);
        objInitFinish(rc, ivOwn);
    }
    // Form 3: input as a data object, output by names.
    ZYRProcessingMember(short& rc, const std::string& name, ZYRMiningBase* base, ZYRData& input,
                        const std::string& database, const std::string& tableSpace,
                        ZYR_OutputType outputType, const std::string& outputSchema,
                        const std::string& outputName, ZYR_OutputOption outputOption,
                        const std::string& comment, const Own& own)
        : ZYRProcessingSettings(rc, name, base, cvPlaceholderServer, database, tableSpace,
                                cvPlaceholderName, cvPlaceholderName, outputType, outputSchema,
                                outputName, outputOption, comment, D::cvFunctionName),
          ivOwn(own) {
        if (objInitStart(rc) < 0)
            return;
        rc = setInput(&input);
        objInitFinish(rc, ivOwn);
    }
    // Form 4: all by names.
    ZYRProcessingMember(short& rc, const std::string& name, ZYRMiningBase* base,
                        const std::string& server, const std::string& database,
                        const std::string& tableSpace, const std::string& inputSchema,
                        const std::string& inputName, ZYR_OutputType outputType,
                        const std::string& outputSchema, const std::string& outputName,
                        ZYR_OutputOption outputOption, const std::string& comment, const Own& own)
        : ZYRProcessingSettings(rc, name, base, server, database, tableSpace, inputSchema,
                                inputName, outputType, outputSchema, outputName, outputOption,
                                comment, D::cvFunctionName),
          ivOwn(own) {
        if (objInitStart(rc) < 0)
            return;
        objInitFinish(rc, ivOwn);
    }
    // From the mining-base text: placeholders that pass the common checks,
    // then the text's values.
    ZYRProcessingMember(short& rc, ZYRMiningBase* base, std::istream& in)
        : ZYRProcessingSettings(rc, "x", base, "x", "x", "x", "x", "x", 0, "x", "x", 0, "",
                                D::cvFunctionName) {
        if (objInitStart(rc) < 0)
            return;
        std::string functionName;
        rc = loadBase(in, base, functionName);
        if (rc < 0) {
            ivRc = rc;
            return;
        }
        std::string additional;
        std::getline(in, additional);
        const short read = readOwnLines(in, ivOwn);
        if (read < 0) {
            ivRc = rc = read;
            return;
        }
        // On import the description file may point the member's own table
        // elsewhere; only under the current key of the class's section.
        if constexpr (requires(std::istream & des) { D::readDescription(des, ivOwn); }) {
            ZYR_PortState port = ZYR_PortNormal;
            ZYRQueryPortState(base, port);
            std::string key;
            ZYRIFStream* des = nullptr;
            if (port == ZYR_PortImport && ZYRGetProcIdentifier(base, key) == 0 &&
                key == D::cvDescriptionKey && ZYRGetDesInFile(base, des) == 0 && des != nullptr)
                D::readDescription(*des, ivOwn);
        }
        objInitFinish(rc, ivOwn);
    }

    // The four forms of the constructors, the new object in out (null on
    // failure).
    static short createObject(const std::string& name, ZYRMiningBase* base, ZYRData& input,
                              const std::string& database, const std::string& tableSpace,
                              ZYR_OutputType outputType, ZYRData& output,
                              ZYR_OutputOption outputOption, const std::string& comment,
                              const Own& own, D*& out) {
        return ZYRObjectPatternT<D>::createObject(out, name, base, input, database, tableSpace,
                                                  outputType, output, outputOption, comment, own);
    }
    static short createObject(const std::string& name, ZYRMiningBase* base,
                              const std::string& server, const std::string& database,
                              const std::string& tableSpace, const std::string& inputSchema,
                              const std::string& inputName, ZYR_OutputType outputType,
                              ZYRData& output, ZYR_OutputOption outputOption,
                              const std::string& comment, const Own& own, D*& out) {
        return ZYRObjectPatternT<D>::createObject(out, name, base, server, database, tableSpace,
                                                  inputSchema, inputName, outputType, output,
                                                  outputOption, comment, own);
    }
    static short createObject(const std::string& name, ZYRMiningBase* base, ZYRData& input,
                              const std::string& database, const std::string& tableSpace,
                              ZYR_OutputType outputType, const std::string& outputSchema,
                              const std::string& outputName, ZYR_OutputOption outputOption,
                              const std::string& comment, const Own& own, D*& out) {
        return ZYRObjectPatternT<D>::createObject(out, name, base, input, database, tableSpace,
                                                  outputType, outputSchema, outputName,
                                                  outputOption, comment, own);
    }
    static short createObject(const std::string& name, ZYRMiningBase* base,
                              const std::string& server, const std::string& database,
                              const std::string& tableSpace, const std::string& inputSchema,
                              const std::string& inputName, ZYR_OutputType outputType,
                              const std::string& outputSchema, const std::string& outputName,
                              ZYR_OutputOption outputOption, const std::string& comment,
                              const Own& own, D*& out) {
        return ZYRObjectPatternT<D>::createObject(out, name, base, server, database, tableSpace,
                                                  inputSchema, inputName, outputType, outputSchema,
                                                  outputName, outputOption, comment, own);
    }

    // Marks an object that deleteObject destroys.
    static constexpr short cvDeletedMark = 127;

    ~ZYRProcessingMember() override {
        ZYRMiningBase* base = pivMiningBase;
        if (base == nullptr || ivRc < 0)
            return;
        // The derived part is gone already: the look-up compares the
        // mining-class parts.
        ZYRException* own = nullptr;
        std::swap(own, pcvException);
        ZYRMiningClass* registered = nullptr;
        ZYRGetElement(base, ivName, D::cvMiningClass, registered);
        if (registered != static_cast<ZYRMiningClass*>(this)) {
            std::swap(own, pcvException);
            ZYRException::clear(own);
            return;
        }
        ::deleteElement(base, this);
        ZYRSetChangeBit(base);
        std::swap(own, pcvException);
        ZYRException::clear(own);
        if (ivRc != cvDeletedMark)
            ZYRUseRel::removeReferences(static_cast<void*>(this));
    }

    short get(std::string& name, ZYRMiningBase*& base, std::string& server, std::string& database,
              std::string& tableSpace, std::string& inputSchema, std::string& inputName,
              ZYR_OutputType& outputType, std::string& outputSchema, std::string& outputName,
              ZYR_OutputOption& outputOption, std::string& comment, Own& own) const {
        if (ivRc < 0)
            return assignException(pcvException, -2, D::cvInvalidObjectMsg);
        const short rc = ZYRProcessingSettings::get(
            name, base, server, database, tableSpace, inputSchema, inputName, outputType,
            outputSchema, outputName, outputOption, comment);
        if (rc >= 0 && &own != &ivOwn)
            own = ivOwn;
        return rc;
    }

    short update(const std::string& name, const std::string& server, const std::string& database,
                 const std::string& tableSpace, const std::string& inputSchema,
                 const std::string& inputName, ZYR_OutputType outputType,
                 const std::string& outputSchema, const std::string& outputName,
                 ZYR_OutputOption outputOption, const std::string& comment, const Own& own) {
        if (ivRc < 0)
            return assignException(pcvException, -2, D::cvInvalidObjectMsg);
        short rc = checkMember(own, outputSchema, outputName, outputOption);
        if (rc != 0)
            return rc;
        std::string stored;
        rc = checkCommon(name, server, inputSchema, inputName, outputType, outputSchema, outputName,
                         ivFunctionName, comment, outputOption, stored);
        if (rc < 0)
            return rc;
        if ((rc = checkLineBreaks(database, tableSpace)) < 0)
            return rc;
        if (name != ivName) {
            rc = Pattern::deleteElement(pivMiningBase, static_cast<D*>(this));
            if (rc < 0)
                return rc;
            const std::string oldName = ivName;
            ivName = name;
            rc = Pattern::createElement(pivMiningBase, static_cast<D*>(this));
            if (rc < 0) {
                ivName = oldName;
                ZYRException* first = pcvException;
                pcvException = nullptr;
                const short again = Pattern::createElement(pivMiningBase, static_cast<D*>(this));
                ZYRException::clear(pcvException);
                pcvException = first;
                return again < 0 ? -3 : rc;
            }
        }
        const short common = ZYRProcessingSettings::update(
            name, server, database, tableSpace, inputSchema, inputName, outputType, outputSchema,
            outputName, outputOption, comment);
        if (common < 0)
            return common;
        ivOwn = own;
        rc = ZYRSetChangeBit(pivMiningBase);
        ivModified.refresh();
        return common == 1 && rc == 0 ? 1 : rc;
    }

    short checkRc() override {
        if (ivRc >= 0)
            return 0;
        return assignException(pcvException, -2, D::cvInvalidObjectMsg, ivName);
    }

    short deleteObject() override {
        short rc = checkRc();
        if (rc < 0)
            return rc;
        if (!ivOutermostSequence.empty())
            return assignException(pcvException, -2, cvInSequenceRun, ivName, ivOutermostSequence);
        if (pivJob != nullptr)
            return assignException(pcvException, -2, cvHoldsJob, ivName);
        ZYRTypedPointer::Type user = ZYRTypedPointer::cvNoType;
        if (ZYRUseRel::isReferenced(static_cast<void*>(this), user))
            return assignException(pcvException, -2, Pattern::usedMessage(user), ivName);
        if ((rc = deleteResult()) < 0)
            return rc;
        ivRc = cvDeletedMark;
        delete this;
        return 0;
    }

    short save(std::ostream& out) override {
        if (ivRc < 0)
            return assignException(pcvException, -2, D::cvInvalidObjectMsg);
        const short rc = saveBase(out);
        out << '\n';
        // A member whose lines depend on an export takes the mining base.
        if constexpr (requires { D::saveOwn(out, ivOwn, pivMiningBase); })
            D::saveOwn(out, ivOwn, pivMiningBase);
        else
            D::saveOwn(out, ivOwn);
        if (out.fail())
            return assignException(pcvException, -3, cvWriteFailed);
        // A member with a table of its own names it in an export's
        // description file, after a text written without error.
        if constexpr (requires(std::ostream & des) { D::saveDescription(des, ivOwn); }) {
            ZYR_PortState port = ZYR_PortNormal;
            ZYRQueryPortState(pivMiningBase, port);
            ZYROFStream* des = nullptr;
            if ((port == ZYR_PortExport || port == ZYR_PortExportWithoutResults) &&
                ZYRGetDesOutFile(pivMiningBase, des) == 0 && des != nullptr) {
                const short written = D::saveDescription(*des, ivOwn);
                if (written < 0)
                    return written;
            }
        }
        return rc;
    }

    short appendParameterFile() override {
        std::string file;
        short rc = getParameterFile(file);
        if (rc < 0)
            return rc;
        auto* stream =
            new (std::nothrow) ZYROFStream(file, getHostName(), ZYR_OPEN_APPEND, pcvException, 1);
        if (stream == nullptr)
            return assignException(pcvException, -3, cvNoMemory);
        if (!stream->is_open() || stream->fail()) {
            stream->discard();
            delete stream;
            return assignException(pcvException, -2, cvCannotOpen);
        }
        D::writeParameters(*stream, ivOwn);
        ZYRException::clear(pcvException);
        stream->close(pcvException);
        const bool failed = stream->fail();
        delete stream;
        if (pcvException != nullptr)
            return -3;
        if (failed)
            return assignException(pcvException, -3, cvWriteFailed);
        return 0;
    }

    std::string usesKey() const override { return D::cvKeyPrefix; }

    short objInitStart(short& rc) {
        ivClassType = D::cvMiningClass;
        if (rc < 0)
            ivRc = rc;
        return rc;
    }

    // Checks the member's values and registers the object.
    short objInitFinish(short& rc, const Own& own) {
        if (rc < 0) {
            ivRc = rc;
            return rc;
        }
        short state = checkMember(own, ivOutputSchema, ivOutputName, ivOutputOption);
        if (state == 0) {
            ZYR_PortState port = ZYR_PortNormal;
            ZYRQueryPortState(pivMiningBase, port);
            if (port == ZYR_PortImport) {
                ivImported = 1;
                ivImportName = ivName;
            }
            state = ZYRCreateElementWithName(pivMiningBase, *this, port);
            if (state == 0)
                state = ZYRSetChangeBit(pivMiningBase);
        }
        if (rc == 1 && state == 0)
            state = 1;
        else
            rc = state;
        ivRc = state;
        return rc;
    }

    // A member object from the mining-base text; it registers itself.
    static short load(std::istream& in, ZYRMiningBase* base) {
        short rc = 0;
        D* object = new (std::nothrow) D(rc, base, in);
        if (object == nullptr)
            return -3;
        if (rc < 0)
            delete object;
        return rc;
    }

    // A member object from the old text: the common values, then the
    // member's lines, built as a new object.
    static short loadV1(ZYRIFStream& in, ZYRMiningBase* base) {
        ZYRProcessingValues v;
        if (loadBaseV1(in, base, v) < 0)
            return -2;
        std::string additional;
        std::getline(in, additional);
        Own own{};
        short read = 0;
        // A member whose old lines differ from the current ones reads them
        // itself.
        if constexpr (requires { D::readOwnV1(in, own); })
            read = D::readOwnV1(in, own);
        else
            read = readOwnLines(in, own);
        if (read < 0)
            return read;
        if (in.fail() || in.bad())
            return assignException(pcvException, -3, cvReadFailed);
        short rc = 0;
        D* object = nullptr;
        if constexpr (requires { D::cvWithoutDataObjects; })
            object =
                new (std::nothrow) D(rc, v.name, base, v.server, v.database, v.tableSpace, own);
        else
            object = new (std::nothrow)
                D(rc, v.name, base, v.server, v.database, v.tableSpace, v.inputSchema, v.inputName,
                  v.outputType, v.outputSchema, v.outputName, v.outputOption, v.comment, own);
        if (object == nullptr)
            return assignException(pcvException, -3, cvNoMemory);
        if (rc < 0)
            delete object;
        return rc;
    }

    friend std::ostream& operator<<(std::ostream& out, const D& s) {
        s.print();
        out << label("additional parameter:") << '\n';
        D::printOwn(out, s.own());
        return out;
    }

    const Own& own() const { return ivOwn; }

protected:
    using Pattern = ZYRObjectPatternT<D>;

    // The members without data objects (Run SQL, Clean up data sources;
    // they define cvWithoutDataObjects): no input or output names, a view,
    // option 0, no comment; registered without the renaming of an import.
    struct WithoutDataObjects {};
    ZYRProcessingMember(WithoutDataObjects, short& rc, const std::string& name, ZYRMiningBase* base,
                        const std::string& server, const std::string& database,
                        const std::string& tableSpace, const Own& own)
        : ZYRProcessingSettings(rc, name, base, server, database, tableSpace, "", "", 1, "", "", 0,
                                "", D::cvFunctionName),
          ivOwn(own) {
        if (objInitStart(rc) < 0)
            return;
        if (rc != 0) {
            ivRc = rc;
            return;
        }
        short state = D::checkParameters(own);
        if (state == 0)
            state = ::createElement(pivMiningBase, this);
        if (state >= 0)
            state = ZYRSetChangeBit(pivMiningBase);
        ivRc = rc = state;
    }

    // The member's check; a member whose check looks at the output gets the
    // output's schema, name and option.
    short checkMember(const Own& own, const std::string& outputSchema,
                      const std::string& outputName, ZYR_OutputOption outputOption) const {
        if constexpr (requires { D::checkParameters(own, outputSchema, outputName, outputOption); })
            return D::checkParameters(own, outputSchema, outputName, outputOption);
        else
            return D::checkParameters(own);
    }

    // Points the member at a second table of its own database (a lookup,
    // range, value-set or join table): the relational data object's schema
    // and name go into the two fields, which the member's check sees with
    // the output. A refused table changes nothing; a new one is a change
    // the next save must write.
    // (A template, as the record of some members is a plain number.)
    template <class O>
    short setSecondTable(ZYRData& data, std::string O::*schemaField, std::string O::*nameField) {
        std::string schema, table;
        short rc = ownDatabaseTable(data, schema, table);
        if (rc != 0)
            return rc;
        Own candidate = ivOwn;
        candidate.*schemaField = schema;
        candidate.*nameField = table;
        rc = checkMember(candidate, ivOutputSchema, ivOutputName, ivOutputOption);
        if (rc != 0)
            return rc;
        ivOwn = candidate;
        rc = ZYRSetChangeBit(pivMiningBase);
        ivModified.refresh();
        return rc;
    }

    // The output of a member whose check looks at it: a table of the
    // member's database that the check accepts, then stored by the base.
    short setCheckedOutputData(ZYRData& output) {
        std::string schema, table;
        short rc = ownDatabaseTable(output, schema, table);
        if (rc != 0)
            return rc;
        rc = checkMember(ivOwn, schema, table, ivOutputOption);
        if (rc != 0)
            return rc;
        return ZYRProcessingSettings::setOutputData(output);
    }

    // The member's lines; a reader that can fail gives its result.
    static short readOwnLines(std::istream& in, Own& own) {
        if constexpr (std::is_same_v<decltype(D::readOwn(in, own)), short>) {
            return D::readOwn(in, own);
        } else {
            D::readOwn(in, own);
            return 0;
        }
    }

    Own ivOwn{};

private:
    // The schema and name of a relational data object in the member's own
    // database; a usable member only.
    short ownDatabaseTable(ZYRData& data, std::string& schema, std::string& table) {
        if (ivRc < 0)
            return assignException(pcvException, -2, D::cvInvalidObjectMsg);
        std::string database;
        const short rc = relationalTable(data, database, schema, table);
        if (rc != 0)
            return rc;
        if (database != ivServerName)
            return assignException(pcvException, -2, cvOtherDatabase);
        return 0;
    }

    static constexpr long cvOtherDatabase = 4718;
    static constexpr long cvNoMemory = 1003;
    static constexpr long cvWriteFailed = 1004;
    static constexpr long cvReadFailed = 1007;
    static constexpr long cvInSequenceRun = 1554;
    static constexpr long cvHoldsJob = 1574;
    static constexpr long cvCannotOpen = 4702;
};

// The mining base's reader of a member class's section.
template <class D>
short zyrProcessingSectionLoad(std::istream& in, ZYRMiningBase* base, const std::string&, long,
                               long) {
    return D::load(in, base);
}

template <class D> void zyrRegisterProcessingLoader() {
    ZYRRegisterSectionLoader(D::cvMiningClass, zyrProcessingSectionLoad<D>);
    ZYRProcessingSettings::registerTaggedLoader(D::cvKeyPrefix, &D::load, &D::loadV1);
}

// A member's source holds one of these, so that its reader is registered
// when the library is loaded.
template <class D> struct ZYRProcessingLoaderRegistration {
    ZYRProcessingLoaderRegistration() { zyrRegisterProcessingLoader<D>(); }
};

#endif
