// ZYRDataCursorAux: reading the data-source part and building the input
// with its computed fields and record filter.
#include "kernel/input/ZYRDataCursorAux.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/db/ZYRVantraDataCursorTS.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/fields/ZYRTerm.h"
#include "kernel/input/ZYRFlatFileDataCursor.h"
#include "kernel/input/ZYRInputText.h"
#include "kernel/input/ZYRMatrixDataCursor.h"
#include "kernel/input/ZYRPipeDataCursor.h"
#include "kernel/input/ZYRRecordFilter.h"

#include <fstream>
#include <string>

namespace {

bool isNumericType(ZYR_FieldType t) {
    return t == ZYR_FT_CONTINUOUS || t == ZYR_FT_DISCRETE_NUMERIC || t == ZYR_FT_NUMERIC;
}

// Builds one computed field from its lines and adds it to the input.
short readComputedField(std::istream& par, ZYRDataSourceInput* input) {
    char* line = nullptr;
    if (ZYRBuffer::getLine(par, line, 1, 1) != 0) {
        delete[] line;
        return -2;
    }
    std::string name(line);
    delete[] line;
    ZYR_FieldType type = ZYR_FT_NONE;
    ZYR_Cardinality card = ZYR_SINGLE;
    short rc = zyrReadFieldParams(par, type, card);
    if (rc != 0) {
        return rc;
    }
    ZYRField* field = nullptr;
    if (isNumericType(type)) {
        ZYRTerm<double>* term = nullptr;
        rc = ZYRTerm<double>::readTerm(par, name.c_str(), type, card, input, term);
        if (rc < 0) {
            return rc;
        }
        field = new ZYRNumericField(rc, par, name.c_str(), type, term);
    } else {
        ZYRTerm<char*>* term = nullptr;
        rc = ZYRTerm<char*>::readTerm(par, name.c_str(), type, card, input, term);
        if (rc < 0) {
            return rc;
        }
        field = new ZYRCategoricalField(rc, par, name.c_str(), type, term);
    }
    field->setCardinality(card);
    field->setComputedField(1);
    if (rc < 0) {
        delete field;
        return rc;
    }
    input->addComputedField(field);
    return rc;
}

} // namespace

short zyrReadFieldParams(std::istream& in, ZYR_FieldType& type, ZYR_Cardinality& card) {
    static const char* const typeWords[] = {"cont", "num", "cat", "discr-num", "bin"};
    static const long typeValues[] = {ZYR_FT_CONTINUOUS, ZYR_FT_NUMERIC, ZYR_FT_CATEGORICAL,
                                      ZYR_FT_DISCRETE_NUMERIC, ZYR_FT_BINARY};
    static const char* const cardWords[] = {"single", "multiple"};
    static const long cardValues[] = {ZYR_SINGLE, ZYR_MULTIPLE};
    long t = 0;
    if (!ZYRBuffer::checkTokens(in, 5, typeWords, typeValues, t, -2)) {
        return -2;
    }
    long c = 0;
    if (!ZYRBuffer::checkTokens(in, 2, cardWords, cardValues, c, -2)) {
        return -2;
    }
    type = static_cast<ZYR_FieldType>(t);
    card = static_cast<ZYR_Cardinality>(c);
    return 0;
}

short ZYRDataCursorAux::readFieldParams(std::istream& in, ZYR_FieldType& type,
                                        ZYR_Cardinality& card) {
    return zyrReadFieldParams(in, type, card);
}

short ZYRDataCursorAux::createDataSourceInput2(std::istream& in, const char* name,
                                               ZYRDataSourceInput*& input, ZYR_CursorType type) {
    input = nullptr;
    if (!ZYRBuffer::checkToken(in, "datatype", -2)) {
        return -2;
    }
    static const char* const dataTypes[] = {"UVXFILE", "PIPE", "MATRIX", "Vantra"};
    static const long dataTypeValues[] = {0, 1, 2, 3};
    long dataType = 0;
    if (!ZYRBuffer::checkTokens(in, 4, dataTypes, dataTypeValues, dataType, -2)) {
        return -2;
    }
    short rc = 0;
    switch (dataType) {
    case 0:
        input = new ZYRFlatFileDataCursor(rc, in, name, type, nullptr, 0);
        break;
    case 1:
        // Every task reads the whole output of the command.
        input = new ZYRPipeDataCursor(rc, in, name, ZYR_CT_AUXILIARY);
        break;
    case 2:
        input = new ZYRMatrixDataCursor(rc, in, name, type);
        break;
    default:
        input = new ZYRVantraDataCursorTS(rc, in, name, type);
        break;
    }
    return rc;
}

short ZYRDataCursorAux::createDataSourceInput(std::istream& par, ZYRDataSourceInput*& input,
                                              ZYR_CursorType type) {
    input = nullptr;
    char* line = nullptr;
    if (ZYRBuffer::getLine(par, line, 1, 1) != 0) {
        delete[] line;
        return -2;
    }
    std::string name(line);
    delete[] line;
    short rc = 0;
    if (ZYRBuffer::checkOptionalToken(par, "output-parameter-file")) {
        char* fileName = nullptr;
        if (ZYRBuffer::getLine(par, fileName, 1, 1) != 0) {
            delete[] fileName;
            return -2;
        }
        std::ifstream file(fileName, std::ios::in | std::ios::binary);
        if (!file) {
            rc = ZYRMsg::exception(-2, 0, 2087, fileName);
            delete[] fileName;
            return rc;
        }
        long position = -1;
        if (!(file >> position) || position < 0 || !file.seekg(position)) {
            rc = ZYRMsg::exception(-2, 0, 2087, fileName);
            delete[] fileName;
            return rc;
        }
        delete[] fileName;
        rc = createDataSourceInput2(file, name.c_str(), input, type);
        // A token the section's readers took from the file must not reach
        // the parameter stream.
        ZYRBuffer::cvTokenInAuxBuffer = 0;
    } else {
        rc = createDataSourceInput2(par, name.c_str(), input, type);
    }
    if (rc < 0) {
        return rc;
    }
    long count = 0;
    if ((rc = ZYRInputText::readKeywordLong(par, "computed-fields", count)) != 0) {
        return rc;
    }
    for (long i = 0; i < count; ++i) {
        if ((rc = readComputedField(par, input)) < 0) {
            return rc;
        }
    }
    long disjunctions = 0;
    if ((rc = ZYRInputText::readKeywordLong(par, "record-filter-disjunctions", disjunctions)) !=
        0) {
        return rc;
    }
    ZYRRecordFilter* filter = nullptr;
    if (disjunctions >= 1) {
        filter = new ZYRRecordFilter(rc, disjunctions, par, input);
        if (rc < 0) {
            delete filter;
            return rc;
        }
    }
    input->setRecordFilter(filter);
    return rc;
}
