// zyrk_cat: the driver of the record-input tests.
//
// It reads a source file that holds, in this order, the optional sections
// "value-mappings", "discretizations" and "name-mappings" (each a count and
// that many objects), "data-source" with a data-source part, and optionally
// "output" with the output's name, "datatype UVXFILE",
// "output-parameter-file" and its name, and the data file base name. It
// then runs the passes asked for and prints every delivered record, its
// fields separated by tabs (numbers as "%.15g", missing values as "?"). The
// first pass also writes the records to the output when there is one.
//
// Options: -o FILE (the listing; per task FILE.I<task> in the MPI build),
// -passes N, -msg FILE and -last FILE (message and last-message files),
// -wd DIR (working directory of the run), -single (a single pass without a
// named-pipe copy), -maxfile N (size limit of output files), -hold FILE
// (after the first open: create FILE and wait for a signal), -skip N (skip
// N records at the start of each pass), -keep-valid (leave the fields'
// always-valid flags set), -userfuncs (declare the user functions first),
// -link OBJECTS (link user objects into a shared object and load it).
// The exit code is the worst return code met.
#include "tests/kernel/input_zyrk_cat.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/base/ZYRUFile.h"
#include "kernel/db/ZYRVantraOutputCursorTS.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRFunction.h"
#include "kernel/input/ZYRDDiscretization.h"
#include "kernel/input/ZYRDNameMapping.h"
#include "kernel/input/ZYRDValueMapping.h"
#include "kernel/input/ZYRDataCursorAux.h"
#include "kernel/input/ZYRFlatFileOutputCursor.h"
#include "kernel/input/ZYRInputText.h"
#include "kernel/params/ZYRMiningParameters.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

struct Options {
    std::string source;
    std::string listing;
    long passes = 1;
    std::string messageFile;
    std::string lastMessageFile;
    std::string workingDirectory;
    bool single = false;
    long maxFile = 0;
    std::string hold;
    long skip = 0;
    bool keepValid = false;
    bool userFunctions = false;
    std::string link;
};

short worse(short a, short b) {
    if (a < 0 || b < 0) {
        return a < b ? a : b;
    }
    return a > b ? a : b;
}

int parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool more = i + 1 < argc;
        if (a == "-o" && more) {
            o.listing = argv[++i];
        } else if (a == "-passes" && more) {
            o.passes = std::atol(argv[++i]);
        } else if (a == "-msg" && more) {
            o.messageFile = argv[++i];
        } else if (a == "-last" && more) {
            o.lastMessageFile = argv[++i];
        } else if (a == "-wd" && more) {
            o.workingDirectory = argv[++i];
        } else if (a == "-single") {
            o.single = true;
        } else if (a == "-maxfile" && more) {
            o.maxFile = std::atol(argv[++i]);
        } else if (a == "-hold" && more) {
            o.hold = argv[++i];
        } else if (a == "-skip" && more) {
            o.skip = std::atol(argv[++i]);
        } else if (a == "-keep-valid") {
            o.keepValid = true;
        } else if (a == "-userfuncs") {
            o.userFunctions = true;
        } else if (a == "-link" && more) {
            o.link = argv[++i];
        } else if (!a.empty() && a[0] != '-' && o.source.empty()) {
            o.source = a;
        } else {
            return 0;
        }
    }
    return o.source.empty() ? 0 : 1;
}

std::string format(double v) {
    std::ostringstream os;
    os.imbue(std::locale::classic());
    os.precision(15);
    os << v;
    return os.str();
}

void printRecord(std::ostream& out, const ZYRArray<ZYRField*>& fields) {
    for (long i = 0; i < fields.numberOfElements(); ++i) {
        ZYRField* f = fields.get(i);
        if (i > 0) {
            out << "\t";
        }
        if (!f->hasValidValue()) {
            out << "?";
        } else if (f->isNumeric()) {
            out << format(f->getRealValue());
        } else {
            const char* text = f->getStringValue();
            out << (text != nullptr ? text : "");
        }
    }
    out << "\n";
}

// Reads "value-mappings", "discretizations" and "name-mappings" when they
// come; the objects register themselves.
short readMappings(std::istream& in) {
    long n = 0;
    short rc = 0;
    if (ZYRBuffer::checkOptionalToken(in, "value-mappings")) {
        if ((rc = ZYRInputText::readLong(in, n, "value-mappings")) != 0) {
            return rc;
        }
        for (long i = 0; i < n; ++i) {
            ZYRDValueMapping* m = new ZYRDValueMapping(rc, in);
            if (rc < 0) {
                delete m;
                return rc;
            }
        }
    }
    if (ZYRBuffer::checkOptionalToken(in, "discretizations")) {
        if ((rc = ZYRInputText::readLong(in, n, "discretizations")) != 0) {
            return rc;
        }
        for (long i = 0; i < n; ++i) {
            ZYRDDiscretization* d = new ZYRDDiscretization(rc, in);
            if (rc < 0) {
                delete d;
                return rc;
            }
        }
    }
    if (ZYRBuffer::checkOptionalToken(in, "name-mappings")) {
        if ((rc = ZYRInputText::readLong(in, n, "name-mappings")) != 0) {
            return rc;
        }
        for (long i = 0; i < n; ++i) {
            ZYRDNameMapping* m = new ZYRDNameMapping(rc, in);
            if (rc < 0) {
                delete m;
                return rc;
            }
        }
    }
    return 0;
}

// The output part, as the parameter reader reads it.
short readOutput(std::istream& in, ZYROutputCursor*& output, ZYRDataSourceInput* input) {
    output = nullptr;
    if (!ZYRBuffer::checkOptionalToken(in, "output")) {
        return 0;
    }
    char* name = nullptr;
    if (ZYRBuffer::getLine(in, name, 1, 1) != 0) {
        delete[] name;
        return -2;
    }
    std::unique_ptr<char[]> nameHolder(name);
    static const char* const types[] = {"UVXFILE", "Vantra"};
    static const long typeValues[] = {0, 1};
    long type = 0;
    if (!ZYRBuffer::checkToken(in, "datatype", -2) ||
        !ZYRBuffer::checkTokens(in, 2, types, typeValues, type, -2) ||
        !ZYRBuffer::checkToken(in, "output-parameter-file", -2)) {
        return -2;
    }
    char* outPar = nullptr;
    if (ZYRBuffer::getLine(in, outPar, 1, 1) != 0) {
        delete[] outPar;
        return -2;
    }
    std::unique_ptr<char[]> outParHolder(outPar);
    if (ZYRDMPI::myTaskId() == 0) {
        unlink(outPar);
    }
    short rc = 0;
    if (type == 1) {
        auto* table = new ZYRVantraOutputCursorTS(rc, outPar, in, name);
        table->setInput(input);
        output = table;
        return rc;
    }
    output = new ZYRFlatFileOutputCursor(rc, outPar, in, name, nullptr);
    return rc;
}

// Blocks until a signal ends the process.
void holdForSignal(const std::string& marker) {
    std::ofstream(marker.c_str()) << "open\n";
    for (;;) {
        pause();
    }
}

} // namespace

int zyrkCatRun(int argc, char** argv) {
    ZYRDMPI::initialize(&argc, &argv);
    Options o;
    if (!parseOptions(argc, argv, o)) {
        std::cerr << "usage: zyrk_cat [options] SOURCE\n";
        ZYRDMPI::finalize();
        return 2;
    }
    ZYRMsg::init(nullptr, o.messageFile.c_str(), o.lastMessageFile.c_str(), 0, "");
    if (!o.workingDirectory.empty()) {
        ZYRMiningParameters::pcvWorkingDirectory = zyrNewStr(o.workingDirectory.c_str());
    }
    if (o.maxFile > 0) {
        ZYRFlatFileOutputCursor::cvMaxFileBytes = o.maxFile;
    }
    short worst = 0;
    if (o.userFunctions) {
        short rc = zyrUserDefinedFunctionDeclarations();
        std::cerr << "zyrUserDefinedFunctionDeclarations: " << rc << "\n";
        worst = worse(worst, rc < 0 ? rc : 0);
    }
    if (!o.link.empty()) {
        short rc = zyrUserDefinedFunctionDeclarationsObj(o.link.c_str(), nullptr);
        std::cerr << "zyrUserDefinedFunctionDeclarationsObj: " << rc << "\n";
        worst = worse(worst, rc < 0 ? rc : 0);
    }
    std::ofstream listingFile;
    std::ostream* listing = &std::cout;
    if (!o.listing.empty()) {
        std::string name = o.listing;
#ifdef ZYR_MPI
        name += ".I" + std::to_string(ZYRDMPI::myTaskId());
#endif
        listingFile.open(name.c_str());
        listing = &listingFile;
    }
    std::istream* in = ZYRDMPI::openMasterStream(o.source.c_str());
    if (in == nullptr) {
        std::cerr << "zyrk_cat: the source " << o.source << " cannot be read\n";
        ZYRDMPI::finalize();
        return 2;
    }
    ZYRDataSourceInput* input = nullptr;
    ZYROutputCursor* output = nullptr;
    short rc = readMappings(*in);
    if (rc >= 0) {
        rc = ZYRBuffer::checkToken(*in, "data-source", -2) ? 0 : -2;
    }
    if (rc >= 0) {
        rc = ZYRDataCursorAux::createDataSourceInput(*in, input, ZYR_CT_MAIN);
    }
    if (rc >= 0) {
        rc = readOutput(*in, output, input);
    }
    ZYRDMPI::closeMasterStream(in);
    worst = worse(worst, rc);
    if (rc < 0) {
        std::cerr << "zyrk_cat: reading the source failed with " << rc << "\n";
        ZYRDMPI::finalize();
        return worst & 0xff;
    }
    if (!o.keepValid) {
        input->allValuesAreValid(0);
    }
    if (o.single) {
        input->needMultiplePasses(0);
    }
    std::unique_ptr<ZYRArray<ZYRField*>> fields(input->getFields());
    for (long pass = 1; pass <= o.passes; ++pass) {
        rc = pass == 1 ? input->open() : input->rewind();
        worst = worse(worst, rc);
        if (pass == 1 && !o.hold.empty()) {
            holdForSignal(o.hold);
        }
        if (pass == 1 && output != nullptr) {
            worst = worse(worst, output->initRecord(fields.get()));
            worst = worse(worst, output->open(input->getInputSize()));
        }
        if (o.passes > 1) {
            *listing << "--- pass " << pass << "\n";
        }
        if (rc >= 0 && o.skip != 0) {
            int skipped = input->skipRecord(o.skip);
            std::cerr << "skipRecord(" << o.skip << "): " << skipped << "\n";
        }
        while (rc >= 0 && input->getNextRecord()) {
            printRecord(*listing, *fields);
            if (pass == 1 && output != nullptr) {
                worst = worse(worst, output->putRecord2());
            }
        }
        std::cerr << "pass " << pass << ": state " << input->getState() << ", records "
                  << input->getRecordNumber() << ", input size " << input->getInputSize() << "\n";
        if (input->getState() == 2) {
            worst = worse(worst, -2);
        }
        if (pass == 1 && output != nullptr) {
            worst = worse(worst, output->close());
        }
        if (rc < 0 || input->getState() == 2) {
            break;
        }
    }
    input->close();
    listing->flush();
    // Warnings reported while reading count as well.
    worst = worse(worst, ZYRMsg::cvSeverestReturnCode);
    // One write: the lines of the tasks share the launcher's error stream.
    const std::string last = "task " + std::to_string(ZYRDMPI::myTaskId()) + " exits with " +
                             std::to_string(worst) + "\n";
    std::fputs(last.c_str(), stderr);
    ZYRDMPI::finalize();
    return worst & 0xff;
}
