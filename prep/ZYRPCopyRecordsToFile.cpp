// Copy records to file: the data cursor and the output cursor that the
// kernel built from the data-source and output parts; records stream from
// one to the other through the shared field objects.
#include "prep/ZYRPCopyRecordsToFile.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/input/ZYRDataSourceInput.h"
#include "kernel/input/ZYROutputCursor.h"
#include "kernel/params/ZYRMiningParameters.h"

#include <string>

const char* ZYRPCopyRecordsToFile::ClassName = "ZYRPCopyRecordsToFile";
const char* ZYRPCopyRecordsToFile::FunctionName = "CopyRecordsToFile";

ZYRPCopyRecordsToFile::ZYRPCopyRecordsToFile(short& rc, std::istream& in) {
    rc = ZYRPParameterSettings::load(in, FunctionName);
    traceLine(ClassName, "Return code = " + std::to_string(rc));
}

ZYRPCopyRecordsToFile::~ZYRPCopyRecordsToFile() {
    traceLine((std::string("~") + ClassName).c_str(), "");
    ZYRMiningParameters::reinitStaticVars();
}

short ZYRPCopyRecordsToFile::load(std::istream&) {
    return 0;
}

short ZYRPCopyRecordsToFile::execute() {
    const char* method = "execute";
    auto done = [&](short rc) {
        traceLine(method, "Return code = " + std::to_string(rc));
        return rc;
    };
    traceLine(method, "Input parameters:\n  Connection = (IGNORED)");
    ZYRDataSourceInput* input = ZYRMiningParameters::getDataCursor();
    ZYROutputCursor* output = ZYRMiningParameters::pcvOutputCursor;
    if (input == nullptr || output == nullptr) {
        // Without both parts there is nothing to copy from or to.
        return done(ZYRMsg::exception(-2, 1, 4781));
    }
    traceLine(method, std::string("Input cursor information:\n  Name         = ") +
                          (input->getName() != nullptr ? input->getName() : ""));
    ZYRArray<ZYRField*>* fields = input->getFields();
    std::string names = "Input field names:";
    for (long i = 0; fields != nullptr && i < fields->numberOfElements(); ++i) {
        const char* n = fields->get(i)->getName();
        names += "\n  Field #" + std::to_string(i) + " = " + (n != nullptr ? n : "");
    }
    traceLine(method, names);
    traceLine(method, std::string("Output cursor information:\n  Name = ") +
                          (output->getName() != nullptr ? output->getName() : ""));
    // Validity is read from every record, so that a value that is missing
    // or not valid leaves its columns blank instead of coming out as 0.
    input->allValuesAreValid(0);
    short rc = output->initRecord(fields);
    if (rc != 0) {
        return done(rc);
    }
    rc = input->open();
    if (rc != 0) {
        return done(rc);
    }
    if (output->open(0) != 0) {
        rc = ZYRMsg::exception(-2, 1, 4781);
    } else {
        while (input->getNextRecord()) {
            if (output->putRecord2() < 0) {
                rc = ZYRMsg::exception(-2, 1, 4782);
                break;
            }
        }
        // The loop ends at the end of the data and when the input fails: a
        // failure (the cursor named its line) leaves the copy short.
        if (rc == 0 && input->getState() == 2) {
            const std::string records = std::to_string(input->getRecordNumber());
            rc = ZYRMsg::exception(-2, 1, 4784, input->getName() != nullptr ? input->getName() : "",
                                   records.c_str());
        }
    }
    // A copy whose last records or close failed is not one: the cursor
    // named the file and the reason.
    const short closed = output->close();
    if (rc == 0 && closed < 0) {
        rc = closed;
    }
    input->close();
    return done(rc);
}
