// ZYRAssocSeqPatParameters: reader of the "assoc-seqpat" part and the
// options text of the association program.
#include "kernel/params/ZYRAssocSeqPatParameters.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/input/ZYRDItemConstraints.h"
#include "kernel/input/ZYRDNameMapping.h"
#include "kernel/input/ZYRDTaxonomyPath.h"
#include "kernel/input/ZYRDataSourceInput.h"

#include <cstring>
#include <iomanip>
#include <iostream>
#include <locale>
#include <sstream>

// Turns a parameter file into static settings and one options text for the association program.
// readParameterFile lets the base class read the common part first, because the function part
// checks its fields against the data source and takes over the working directory, memory size and
// options. readFunctionPart then reads its keywords in a fixed order and appends to a local
// string, which replaces pcvOptions only on success. The checks here report a message and throw
// ParamError, which becomes -2; any failure in the function part leads to reinitStaticVars.
long ZYRAssocSeqPatParameters::cvSeqPattern = 0;
ZYRArray<ZYRDNameMapping*>* ZYRAssocSeqPatParameters::pcvNameMappings = nullptr;
ZYRArray<long>* ZYRAssocSeqPatParameters::pcvNmpHierarchyLevels = nullptr;
ZYRArray<ZYRDTaxonomyPath*>* ZYRAssocSeqPatParameters::pcvTaxPaths = nullptr;
char* ZYRAssocSeqPatParameters::pcvCustomerIdField = nullptr;
char* ZYRAssocSeqPatParameters::pcvTransactionIdField = nullptr;
char* ZYRAssocSeqPatParameters::pcvItemIdField = nullptr;
char* ZYRAssocSeqPatParameters::pcvTimeFormat = nullptr;
ZYRDItemConstraints* ZYRAssocSeqPatParameters::pcvItemConstraints = nullptr;
double ZYRAssocSeqPatParameters::cvMinSupport = 0.0;
double ZYRAssocSeqPatParameters::cvMinConfidence = 0.0;
long ZYRAssocSeqPatParameters::cvMaxRuleSize = 0;
char* ZYRAssocSeqPatParameters::pcvResultFile = nullptr;

namespace {

// A file name in the options text that holds one of these would be cut in
// two by the association program.
constexpr long cvSplitOptionWord = 2486;

// A number as an output stream with default settings writes it, in "C".
template <class T> std::string number(T value) {
    std::ostringstream os;
    // Without this a global locale could put a decimal comma or digit grouping into an option,
    // such as 0,25 for 0.25. The default precision keeps six significant digits: 0.1234567 becomes
    // 0.123457.
    os.imbue(std::locale::classic());
    os << value;
    return os.str();
}

void destroyPaths(ZYRArray<ZYRDTaxonomyPath*>*& list) {
    if (list != nullptr) {
        for (long i = 0; i < list->numberOfElements(); ++i) {
            delete list->get(i);
        }
    }
    delete list;
    list = nullptr;
}

} // namespace

// Accepts a name only when the data source has a discrete field of that name which is not numeric.
// Without a data source every name is refused.
void ZYRAssocSeqPatParameters::checkCategoricalField(const char* name) {
    ZYRCategoricalField* field = nullptr;
    if (pcvDataSourceInput == nullptr || name == nullptr ||
        !pcvDataSourceInput->getDiscreteNonNumericField(name, field)) {
        ZYRMsg::exception(-2, 0, 2032,
                          pcvDataSourceInput != nullptr ? text(pcvDataSourceInput->getName()) : "",
                          text(name));
        throw ParamError(1);
    }
}

// A null value passes. The blank, tab or line end may stand anywhere in the text, so a trailing
// one is refused too.
void ZYRAssocSeqPatParameters::checkOptionWord(const char* value) {
    if (value != nullptr && std::strpbrk(value, " \t\n\r") != nullptr) {
        ZYRMsg::exception(-2, 0, cvSplitOptionWord, value);
        throw ParamError(1);
    }
}

// Returns 0, or the negative code of a taxonomy path or of item constraints that failed; other
// failures leave by ParamError. The statics are filled as the reading goes on, so the caller must
// reset them in both cases.
short ZYRAssocSeqPatParameters::readFunctionPart(std::istream& in, std::string& options) {
    cvSeqPattern = readInteger("sequential-patterns", in) == 1 ? 1 : 0;
    if (cvSeqPattern) {
        options += "-seq ";
    }

    // Only the list is deleted, as the mappings belong to their registry. Each level is added
    // together with its mapping, so equal positions in the two lists belong together.
    delete pcvNameMappings;
    pcvNameMappings = new ZYRArray<ZYRDNameMapping*>(nullptr, 2);
    reinit(pcvNmpHierarchyLevels);
    pcvNmpHierarchyLevels = new ZYRArray<long>(0L, 2);
    long n = readInteger("name-mappings", in, 0);
    for (long i = 0; i < n; ++i) {
        long level = readLong(in, "name-mappings");
        char* name = nullptr;
        if (ZYRBuffer::getLine(in, name, 1, 1) != 0) {
            delete[] name;
            throw ParamError(1);
        }
        ZYRDNameMapping* mapping = ZYRDNameMapping::get(name);
        if (mapping == nullptr) {
            ZYRMsg::exception(-2, 0, 2018, name);
            delete[] name;
            throw ParamError(1);
        }
        delete[] name;
        pcvNameMappings->addAsLast(mapping);
        pcvNmpHierarchyLevels->addAsLast(level);
    }

    destroyPaths(pcvTaxPaths);
    pcvTaxPaths = new ZYRArray<ZYRDTaxonomyPath*>(nullptr, 2);
    n = readInteger("taxonomy-paths", in, 0);
    for (long i = 0; i < n; ++i) {
        short rc = 0;
        ZYRDTaxonomyPath* path = new ZYRDTaxonomyPath(rc, in);
        if (rc < 0) {
            // This path is not yet in the list, so it must be deleted here; the paths added before
            // it go when the caller resets the statics.
            delete path;
            return rc;
        }
        pcvTaxPaths->addAsLast(path);
    }

    // The customer field stands before the transaction field and the time format after the item
    // field; both are read for sequential patterns only.
    if (cvSeqPattern) {
        assign(pcvCustomerIdField, readString("customer-id-field", in, 1));
        checkCategoricalField(pcvCustomerIdField);
    }
    assign(pcvTransactionIdField, readString("transaction-id-field", in, 1));
    checkCategoricalField(pcvTransactionIdField);
    assign(pcvItemIdField, readString("item-id-field", in, 1));
    checkCategoricalField(pcvItemIdField);
    if (cvSeqPattern) {
        assign(pcvTimeFormat, readString("time-format", in, 1));
    }

    delete pcvItemConstraints;
    pcvItemConstraints = nullptr;
    if (ZYRBuffer::checkOptionalToken(in, "item-constraints")) {
        short rc = 0;
        ZYRDItemConstraints* constraints = new ZYRDItemConstraints(rc, in);
        if (rc < 0) {
            delete constraints;
            return rc;
        }
        const ZYRArray<ZYRArray<ZYRDAtomicConstraint*>*>* alternatives =
            constraints->getConjunctions();
        // Constraints that were read without failure but hold no alternatives are dropped, so a
        // stored object has at least one.
        if (alternatives == nullptr || alternatives->numberOfElements() < 1) {
            delete constraints;
        } else {
            pcvItemConstraints = constraints;
        }
    }

    // Each option is passed only when its keyword is there with a value the
    // program accepts.
    cvMinSupport = 0.0;
    if (ZYRBuffer::checkOptionalToken(in, "min-support")) {
        cvMinSupport = readDouble(in, "min-support");
        // A support of 0 is passed as "-sup 0 ", while -1 stays in cvMinSupport but is not passed.
        if (cvMinSupport >= 0.0) {
            options += "-sup " + number(cvMinSupport) + " ";
        }
    }
    cvMinConfidence = 0.0;
    if (ZYRBuffer::checkOptionalToken(in, "min-confidence")) {
        cvMinConfidence = readDouble(in, "min-confidence");
        // For sequential patterns the confidence is read and stored, so that the stream moves on
        // to the next keyword, but it is not passed.
        if (!cvSeqPattern && cvMinConfidence >= 0.0) {
            options += "-conf " + number(cvMinConfidence) + " ";
        }
    }
    // A size of 0 or less sets no limit: the program keeps its own.
    cvMaxRuleSize = readOptionalInteger("max-rule-size", in, 0);
    if (cvMaxRuleSize > 0) {
        options += "-maxpasses " + number(cvMaxRuleSize) + " ";
    }

    assign(pcvResultFile, readString("result-file", in, 1));
    checkOptionWord(pcvResultFile);
    options += "-out ";
    options += pcvResultFile;
    options += " ";

    if (pcvWorkingDirectory != nullptr && pcvWorkingDirectory[0] != '\0') {
        checkOptionWord(pcvWorkingDirectory);
        options += "-space ";
        options += pcvWorkingDirectory;
        options += " ";
    }
    if (cvMemorySize > 0) {
        options += "-mem " + number(cvMemorySize) + " ";
    }
    // The common options stand last and do not go through checkOptionWord, as they may hold
    // several words. The blank added here comes on top of the one that ends the option before, as
    // in "-mem 64  -v -x".
    if (pcvOptions != nullptr) {
        options += " ";
        options += pcvOptions;
    }
    return 0;
}

short ZYRAssocSeqPatParameters::readParameterFile(long argc, char** argv, const char*) {
    std::string options = "-lit ";
    std::istream* in = openEntryStream(argc, argv);
    if (argc < 2 || argv == nullptr || argv[1] == nullptr) {
        return -2;
    }
    short rc = -2;
    if (in != nullptr) {
        // A negative result skips the function part; a positive one does not, and ends as 0 when
        // that part succeeds.
        rc = ZYRMiningParameters::readParameterFile(*in, "assoc-seqpat", 0);
        if (rc >= 0) {
            try {
                rc = readFunctionPart(*in, options);
            } catch (const ParamError&) {
                rc = -2;
            }
            if (rc < 0) {
                reinitStaticVars();
            } else {
                // The new text already contains the common options, so replacing pcvOptions does
                // not lose them.
                assign(pcvOptions, zyrNewStr(options.c_str()));
                rc = 0;
            }
        }
    }
    return finishEntry(in, rc);
}

short ZYRAssocSeqPatParameters::readParameterFile(char* parameterFile, char* second, char* third) {
    // An array and not a literal, because argv takes pointers to char that is not const. It only
    // fills position 0; the file name must stand at argv[1].
    char program[] = "dummy-exec";
    char* argv[] = {program, parameterFile, second, third, nullptr};
    return readParameterFile(4, argv, nullptr);
}

// Tests the count as well as the pointer, as a successful read without mappings leaves an empty
// list and not null.
int ZYRAssocSeqPatParameters::nameMappingsPresent() {
    return pcvNameMappings != nullptr && pcvNameMappings->numberOfElements() > 0 ? 1 : 0;
}

int ZYRAssocSeqPatParameters::taxonomyPresent() {
    return pcvTaxPaths != nullptr && pcvTaxPaths->numberOfElements() > 0 ? 1 : 0;
}

void ZYRAssocSeqPatParameters::show() {
    ZYRMiningParameters::show();
    // setw holds for the next output only, so just the label is padded, and right alignment is put
    // back for the value. The longest label has 22 characters, which leaves one blank.
    auto label = [](const char* l) -> std::ostream& {
        return std::cout << std::left << std::setw(23) << l << std::right;
    };
    std::cout << (cvSeqPattern ? "Sequential Patterns requested. " : "Associations requested. ")
              << "\n";
    if (cvSeqPattern) {
        label("Customer id field:") << text(pcvCustomerIdField) << "\n";
    }
    label("Name mappings present:") << nameMappingsPresent() << "\n";
    label("Taxonomy present:") << taxonomyPresent() << "\n";
    label("Transaction id field:") << text(pcvTransactionIdField) << "\n";
    label("Item id field:") << text(pcvItemIdField) << "\n";
    if (cvSeqPattern) {
        label("Time format field:") << text(pcvTimeFormat) << "\n";
    }
    label("Min support:") << cvMinSupport << "\n";
    label("Min confidence:") << cvMinConfidence << "\n";
    label("Max rule size:") << cvMaxRuleSize << "\n";
    label("Result file:") << text(pcvResultFile) << "\n";
    if (pcvItemConstraints != nullptr) {
        pcvItemConstraints->show();
    } else {
        std::cout << "No item constraints specified.\n";
    }
    std::cout.flush();
}

// The base class clears the common settings first. The name mappings are borrowed, so only their
// list goes, while the taxonomy paths are deleted one by one.
void ZYRAssocSeqPatParameters::reinitStaticVars() {
    ZYRMiningParameters::reinitStaticVars();
    cvSeqPattern = 0;
    delete pcvNameMappings;
    pcvNameMappings = nullptr;
    reinit(pcvNmpHierarchyLevels);
    destroyPaths(pcvTaxPaths);
    reinit(pcvCustomerIdField);
    reinit(pcvTransactionIdField);
    reinit(pcvItemIdField);
    reinit(pcvTimeFormat);
    delete pcvItemConstraints;
    pcvItemConstraints = nullptr;
    cvMinSupport = 0.0;
    cvMinConfidence = 0.0;
    cvMaxRuleSize = 0;
    reinit(pcvResultFile);
}
