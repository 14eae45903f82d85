// ZYRGenericParameters: reader of the "generic-kernel" part.
#include "kernel/params/ZYRGenericParameters.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/input/ZYRDFieldParameters.h"
#include "kernel/input/ZYRDFieldUsage.h"
#include "kernel/input/ZYRDGlobalParameter.h"
#include "kernel/input/ZYRDOutputFieldParameter.h"

#include <iostream>

// Reads the part of a parameter file that describes a generic kernel and keeps it in class-level
// members. readParameterFile opens the stream, lets the base class read the common part, and then
// has readFunctionPart take the sections in a fixed order before finishEntry closes the stream.
// The objects in the counted lists are built from the stream and owned by the lists, so they are
// released through destroy, while texts go through assign and reinit. A ParamError in the function
// part resets all of it, common part included.
char* ZYRGenericParameters::pcvType = nullptr;
char* ZYRGenericParameters::pcvSubtype = nullptr;
ZYRArray<ZYRDFieldUsage*>* ZYRGenericParameters::pcvFieldUsages = nullptr;
ZYRArray<ZYRDFieldParameters*>* ZYRGenericParameters::pcvFieldParameters = nullptr;
ZYRArray<ZYRDGlobalParameter*>* ZYRGenericParameters::pcvGlobalParameters = nullptr;
ZYRArray<char*>* ZYRGenericParameters::pcvOutputFields = nullptr;
ZYRArray<ZYRDOutputFieldParameter*>* ZYRGenericParameters::pcvOutputFieldParameters = nullptr;
char* ZYRGenericParameters::pcvResultFile = nullptr;

namespace {

// The element type must be complete where this is used, or its destructor would not run; the
// includes of the entry classes provide that. The caller's pointer ends up null, so a second call
// does nothing.
template <class T> void destroy(ZYRArray<T*>*& list) {
    if (list != nullptr) {
        for (long i = 0; i < list->numberOfElements(); ++i) {
            delete list->get(i);
        }
    }
    delete list;
    list = nullptr;
}

template <class T> void showAll(const char* label, const ZYRArray<T*>* list) {
    std::cout << label << "\n";
    if (list != nullptr) {
        for (long i = 0; i < list->numberOfElements(); ++i) {
            if (list->get(i) != nullptr) {
                list->get(i)->show();
            }
        }
    }
}

// The entries of a counted section, each read by its class from the stream;
// the one character after the count (its line end) is skipped.
template <class T> ZYRArray<T*>* readEntries(const char* keyword, std::istream& in) {
    // The lower bound 0 turns a negative count into a ParamError before a list is allocated.
    long n = ZYRMiningParameters::readInteger(keyword, in, 0);
    in.get();
    ZYRArray<T*>* list = new ZYRArray<T*>(nullptr, ZYRArrayIO<long>::initialCapacity(n));
    for (long i = 0; i < n; ++i) {
        // The entry joins the list before the stream is checked, so that a half-read last entry is
        // deleted along with the others.
        list->addAsLast(new T(in));
        // A count beyond what the file holds ends at the file's end.
        if (in.fail()) {
            for (long k = 0; k < list->numberOfElements(); ++k) {
                delete list->get(k);
            }
            delete list;
            throw ZYRMiningParameters::ParamError(1);
        }
    }
    return list;
}

} // namespace

void ZYRGenericParameters::readFunctionPart(std::istream& in) {
    assign(pcvType, readString("type", in, 0));
    assign(pcvSubtype, readString("subtype", in, 0));
    // Each list is destroyed and set to null before its successor is read. If the reading throws,
    // the member is null and the reset does not delete the old list twice.
    destroy(pcvFieldUsages);
    pcvFieldUsages = readEntries<ZYRDFieldUsage>("field-usages", in);
    destroy(pcvFieldParameters);
    pcvFieldParameters = readEntries<ZYRDFieldParameters>("field-parameters", in);
    destroy(pcvGlobalParameters);
    pcvGlobalParameters = readEntries<ZYRDGlobalParameter>("global-parameters", in);
    reinit(pcvOutputFields);
    pcvOutputFields = readArrayOfStrings("output-fields", in);
    // This looks at the data source and the output cursor, so it depends on the common part having
    // been read first.
    completeOutputFields(pcvOutputFields);
    destroy(pcvOutputFieldParameters);
    pcvOutputFieldParameters = readEntries<ZYRDOutputFieldParameter>("output-field-parameters", in);
    assign(pcvResultFile, readString("result-file", in, 1));
}

short ZYRGenericParameters::readParameterFile(long argc, char** argv, const char*) {
    // Missing arguments are reported inside this call, so the check below only returns. A null
    // stream with good arguments goes on to finishEntry, which still runs the status through
    // agreeStatus.
    std::istream* in = openEntryStream(argc, argv);
    if (argc < 2 || argv == nullptr || argv[1] == nullptr) {
        return -2;
    }
    short rc = -2;
    if (in != nullptr) {
        rc = ZYRMiningParameters::readParameterFile(*in, "generic-kernel", 0);
        // A positive code is a warning: the reading goes on, and the code is returned at the end.
        if (rc >= 0) {
            try {
                readFunctionPart(*in);
            } catch (const ParamError&) {
                reinitStaticVars();
                rc = -2;
            }
        }
    }
    return finishEntry(in, rc);
}

void ZYRGenericParameters::show() {
    ZYRMiningParameters::show();
    std::cout << "Type:    " << text(pcvType) << "\n";
    std::cout << "Subtype: " << text(pcvSubtype) << "\n";
    showAll("Field usages: ", pcvFieldUsages);
    showAll("Field parameters: ", pcvFieldParameters);
    showAll("Global parameters: ", pcvGlobalParameters);
    showParam("Output fields: ", pcvOutputFields);
    showAll("Output field parameters: ", pcvOutputFieldParameters);
    std::cout << "Result file:            " << text(pcvResultFile) << "\n";
    std::cout.flush();
}

void ZYRGenericParameters::reinitStaticVars() {
    // The base method is hidden by this one and has to be called by name, or the common part would
    // survive the reset.
    ZYRMiningParameters::reinitStaticVars();
    reinit(pcvType);
    reinit(pcvSubtype);
    destroy(pcvFieldUsages);
    destroy(pcvFieldParameters);
    destroy(pcvGlobalParameters);
    reinit(pcvOutputFields);
    destroy(pcvOutputFieldParameters);
    reinit(pcvResultFile);
}
