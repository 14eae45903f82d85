// Field statistics driver: reads one field definition as a parameter file
// holds it (the name line, then the type and cardinality keywords followed by
// the field's own keywords), reads a values file (one value a line, a blank
// line is a missing value), runs the statistics passes as the statistics
// filter does, and prints the field's statistics text form, its
// parameter-file part and its mining-base record. Messages go to the message
// file named by the caller.
#include "tests/kernel/fields_driver.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The index is the ZYR_FieldType value, used both to parse the type keyword and to print it back.
// Index 3 has no keyword, so its empty entry keeps the later ones in place.
const char* const typeKeywords[] = {"cat", "cont", "discr-num", "", "num", "bin"};

struct Value {
    std::string text;
    bool missing;
};

// A missing numeric value is stored as 0.0 with valid flag 0, and a missing categorical one as a
// null text. For other numeric text the flag set by the conversion is passed on with the number.
void setValue(ZYRField& field, const Value& v) {
    if (field.isNumeric()) {
        int valid = 0;
        double x = v.missing ? 0.0 : zyrStringToReal(v.text.c_str(), valid);
        field.castNumeric()->setValue(x, v.missing ? 0 : valid);
    } else {
        field.castCategorical()->setCurrentText(v.missing ? nullptr : v.text.c_str());
    }
}

// One pass: the first one counts continuous or discrete statistics and
// follows a "num" field that turns continuous; later ones only the
// continuous second-pass buckets.
void runPass(ZYRField& field, const std::vector<Value>& values, int pass, long& switchedAt) {
    for (std::size_t r = 0; r < values.size(); ++r) {
        setValue(field, values[r]);
        // The type is read again for each record because updateDiscrStatistics can change it
        // during the pass; the records after the switch then go to the continuous statistics.
        if (field.getFieldType() == ZYR_FT_CONTINUOUS) {
            if (pass == 0) {
                field.castNumeric()->updateContStatistics();
            } else {
                field.castNumeric()->updateContStatistics2();
            }
        } else if (pass == 0) {
            int switched = 0;
            field.updateDiscrStatistics(switched);
            if (switched) {
                // Record numbers start at 1, so a switch at r = 4 is stored as 5 and 0 can mean
                // that no switch happened.
                switchedAt = static_cast<long>(r) + 1;
            }
        }
    }
}

void printStatistics(ZYRField& field) {
    if (field.isNumeric() && field.castNumeric()->getContinuousStatistics() != nullptr) {
        std::cout << "Continuous statistics:\n" << *field.castNumeric()->getContinuousStatistics();
    } else if (field.getDiscreteStatistics() != nullptr) {
        std::cout << "Discrete statistics:\n" << *field.getDiscreteStatistics();
    }
    if (field.isNumeric()) {
        long count = 0;
        double mean = 0;
        double variance = 0;
        double minimum = 0;
        double maximum = 0;
        int rc = field.castNumeric()->numericStats(count, mean, variance, minimum, maximum);
        std::cout << "numericStats: " << rc << " count " << count << " mean " << mean
                  << " variance " << variance << " minimum " << minimum << " maximum " << maximum
                  << "\n";
    }
    // The array and each string in it belong to this function, so every text is freed after
    // printing and the array last.
    ZYRArray<char*>* texts = field.getAllStringValues();
    if (texts != nullptr) {
        std::cout << "Values: " << texts->numberOfElements() << "\n";
        for (long i = 0; i < texts->numberOfElements(); ++i) {
            std::cout << i << " " << texts->get(i) << "\n";
            delete[] texts->get(i);
        }
        delete texts;
    }
}

} // namespace

int zyrkFieldsRun(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: zyrk_fields DEFINITION VALUES MESSAGE-FILE\n";
        return 2;
    }
    std::string traceFile = std::string(argv[3]) + ".trc";
    // Messages are set up before the field is constructed, so that those reported while reading
    // the definition reach the caller's file.
    ZYRMsg::init(nullptr, argv[3], nullptr, 0, traceFile.c_str());

    std::ifstream def(argv[1]);
    std::ifstream data(argv[2]);
    if (!def || !data) {
        std::cerr << "zyrk_fields: cannot open " << (def ? argv[2] : argv[1]) << "\n";
        return 2;
    }
    std::vector<Value> values;
    std::string line;
    while (std::getline(data, line)) {
        values.push_back({line, zyrIsNullOrOnlyBlanks(line.c_str()) != 0});
    }

    std::string name;
    // Taking the whole name line leaves the stream at the type keyword. The two tokens are read
    // next, and the field constructor continues from the same position with the field's own
    // keywords.
    std::getline(def, name);
    char* typeWord = nullptr;
    char* cardinalityWord = nullptr;
    ZYRBuffer::readToken(def, typeWord);
    ZYRBuffer::readToken(def, cardinalityWord);
    long type = -1;
    for (long t = 0; t < 6; ++t) {
        // "discr-num" gives 2 and "bin" gives 5; an unknown word leaves type at -1.
        if (t != 3 && std::strcmp(typeWord, typeKeywords[t]) == 0) {
            type = t;
        }
    }
    delete[] typeWord;
    if (type < 0) {
        std::cerr << "zyrk_fields: unknown field type\n";
        delete[] cardinalityWord;
        return 2;
    }
    // Any word other than "multiple" counts as single.
    long cardinality = std::strcmp(cardinalityWord, "multiple") == 0 ? 1 : 0;
    delete[] cardinalityWord;

    short rc = 0;
    ZYRFieldDescr* descriptor = new ZYRFieldDescr(12);
    std::unique_ptr<ZYRField> field;
    // The data type decides the class: types stored as reals become numeric fields, the others
    // categorical. Both constructors report their result through rc, which is printed even when
    // the read failed.
    if (ZYRGeneralField::fieldTypeToDataType(static_cast<ZYR_FieldType>(type)) == ZYR_DT_REAL) {
        field = std::make_unique<ZYRNumericField>(rc, def, name.c_str(),
                                                  static_cast<ZYR_FieldType>(type), descriptor);
    } else {
        field = std::make_unique<ZYRCategoricalField>(rc, def, name.c_str(),
                                                      static_cast<ZYR_FieldType>(type), descriptor);
    }
    field->setCardinality(cardinality);
    std::cout << "Field: " << name << "\nRead: " << rc << "\n";
    if (rc < 0) {
        return 1;
    }
    // Recognise missing values, as the programs do on their inputs.
    field->setAlwaysValid(0);

    if (field->getFieldType() == ZYR_FT_CONTINUOUS) {
        field->castNumeric()->initStatistics();
    } else {
        // The qualified call runs the ZYRField version even when the object is a ZYRNumericField,
        // which a discrete numeric field is.
        field->ZYRField::initStatistics();
    }
    long switchedAt = 0;
    runPass(*field, values, 0, switchedAt);
    if (switchedAt > 0) {
        std::cout << "Switched to continuous at record " << switchedAt << "\n";
    }
    int passes = 1;
    // The type is tested again because the first pass may have turned the field continuous.
    if (field->getFieldType() == ZYR_FT_CONTINUOUS) {
        ZYRNumericField* numeric = field->castNumeric();
        numeric->completeContStatistics();
        // At least one second-stage pass runs, and more follow while completeContStatistics2
        // returns 0. If it returns 0 once and then nonzero, passes goes from 1 to 3.
        do {
            runPass(*field, values, passes, switchedAt);
            ++passes;
        } while (numeric->completeContStatistics2() == 0);
    } else {
        field->completeDiscrStatistics();
    }
    std::cout << "Passes: " << passes << "\nType: " << static_cast<long>(field->getFieldType())
              << "\n";
    printStatistics(*field);

    std::cout << "Parameter-file part:\n"
              << name << "\n"
              << typeKeywords[field->getFieldType()] << " "
              << (field->getCardinality() ? "multiple" : "single");
    field->writeFieldParFormat(std::cout, 0);
    std::cout << "Mining-base record:\n";
    field->writeFieldMnbFormat(std::cout);
    return 0;
}
