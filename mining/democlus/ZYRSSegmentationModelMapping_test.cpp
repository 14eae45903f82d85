// Tests of the similarity matrices that value mappings give to discrete
// fields: the last of two entries of one pair holds, values the field does
// not hold are skipped without entering its dictionary, and a mapping at a
// position that is neither categorical nor discrete numeric is skipped alone.
#include "mining/democlus/ZYRSSegmentationModel.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/input/ZYRDValueMapping.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A registered value mapping over a matrix table of (first, second,
// similarity) rows.
std::unique_ptr<ZYRDValueMapping> mapping(const std::string& name, const char* argKind,
                                          const std::vector<std::vector<std::string>>& rows) {
    // The row count in the header comes from rows.size(), so it cannot disagree with the cells
    // that follow, one to a line and row by row.
    std::string text = name + "\ndatatype MATRIX\n" + std::to_string(rows.size()) + " 3 0\n";
    for (const auto& row : rows) {
        for (const std::string& cell : row) {
            text += cell + "\n";
        }
    }
    text += std::string("datafields 3\nX\n") + argKind + " 1 \nY\n" + argKind +
            " 2 \nS\ncont single 3 \ncomputed-fields 0\nrecord-filter-disjunctions 0\n"
            "argument-fields 2\nX\nY\nvalue-field S\n";
    std::istringstream in(text);
    // This flag is static and outlives a single parse. Clearing it gives each mapping the same
    // starting state, whatever was read before.
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    short rc = 0;
    auto m = std::make_unique<ZYRDValueMapping>(rc, in);
    EXPECT_EQ(rc, 0) << name;
    return m;
}

// Takes the number at the head of each line that begins with a digit; strtol stops at the first
// character that is not part of it. Other lines are passed over, so the result is the message
// numbers in file order.
std::vector<long> messageNumbers(const std::string& file) {
    std::vector<long> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] >= '0' && line[0] <= '9') {
            out.push_back(std::strtol(line.c_str(), nullptr, 10));
        }
    }
    return out;
}

// The list holds bare pointers. The fields stay local to the test and have to outlive the model's
// use of them.
template <class T> ZYRArray<T*> listOf(std::initializer_list<T*> items) {
    ZYRArray<T*> out(nullptr, 2);
    for (T* t : items) {
        out.addAsLast(t);
    }
    return out;
}

TEST(ZYRSSegmentationModel, ValueMappingMatrices) {
    // mkdtemp overwrites the trailing X characters in place, so this has to be a writable array
    // and not a pointer to a literal.
    char dir[] = "/tmp/zyrdclusvmXXXXXX";
    std::string tmp = mkdtemp(dir);
    ZYRMsg::init(nullptr, (tmp + "/msg").c_str(), (tmp + "/last").c_str(), 0,
                 (tmp + "/trc").c_str());

    ZYRNumericField cont("C", 8, ZYR_FT_CONTINUOUS);
    ZYRCategoricalField cat("K", 8, ZYR_FT_CATEGORICAL);
    ZYRNumericField num("N", 8, ZYR_FT_DISCRETE_NUMERIC);
    cat.initStatistics();
    // Three updates with two distinct values, which is why the matrix of K has order 2 further
    // down.
    for (const char* v : {"a", "b", "a"}) {
        cat.setValue(v);
        cat.updateStatistics();
    }
    ZYRArray<double> range(0.0, 2);
    range.addAsLast(1.0);
    range.addAsLast(2.0);
    num.setValueRange(&range);

    ZYRSSegmentationModel model;
    ZYRArray<ZYRNumericField*> none(nullptr, 2);
    ZYRArray<ZYRCategoricalField*> noCat(nullptr, 2);
    model.setFieldLists(listOf<ZYRNumericField>({&cont}), listOf<ZYRNumericField>({&num}),
                        listOf<ZYRCategoricalField>({&cat}), none, none, noCat);
    ZYRArray<double> units(1.0, 2);
    units.addAsLast(1.0);
    model.setDistanceUnits(units, units);
    model.setFieldParameters({"C", "K", "N"}, nullptr, nullptr, nullptr);
    model.calculateScoreBuckets();
    model.calculateSimilarityMatrices();

    // The mappings are passed in the order of the names C, K, N given to setFieldParameters, so
    // this one meets the continuous field.
    auto onCont = mapping("VmCont", "cont single", {{"1", "2", "0.1"}});
    // (b, a) after (a, b) holds; z is no value of K.
    auto onCat =
        mapping("VmCat", "cat single", {{"a", "b", "0.3"}, {"b", "a", "0.7"}, {"a", "z", "0.9"}});
    // The range of N is 1 and 2. The pair (2, 1) therefore lands in element (1, 0) with 0.25,
    // while (1, 3) finds no place for its 3 and its 0.6 is dropped.
    auto onNum = mapping("VmNum", "discr-num single", {{"2", "1", "0.25"}, {"1", "3", "0.6"}});
    model.setSimilarityMappings({onCont.get(), onCat.get(), onNum.get()});
    model.doValueMapping();

    // Comparing the whole vector also fixes the count: the mapping on C gives one message, and the
    // skipped values z and 3 give none.
    EXPECT_EQ(messageNumbers(tmp + "/msg"), std::vector<long>({3147}));
    EXPECT_EQ(model.getCatSimMatrixFlag(0), 1);
    const ZYRTriangularMatrix* k = model.getCatSimMatrix(0);
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(k->getOrder(), 2);
    EXPECT_EQ(k->getElement(0, 0), 1.0);
    EXPECT_EQ(k->getElement(1, 1), 1.0);
    // Both orders of the pair share this one cell of the triangular matrix, so 0.7 has replaced
    // 0.3.
    EXPECT_EQ(k->getElement(1, 0), 0.7);
    std::unique_ptr<ZYRArray<char*>> texts(cat.getAllStringValues());
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->numberOfElements(), 2);
    for (long v = 0; v < texts->numberOfElements(); ++v) {
        // The strings are released one by one here, before the unique_ptr deletes the array that
        // points to them.
        delete[] texts->get(v);
    }
    const ZYRTriangularMatrix* n = model.getDiscNumSimMatrix(0);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->getElement(1, 0), 0.25);
    std::unique_ptr<ZYRArray<double>> values(num.getAllRealValues());
    EXPECT_EQ(values->numberOfElements(), 2);

    std::error_code ec;
    // The error_code overload does not report a failed clean-up by throwing, so it cannot turn a
    // passed test into a failed one.
    std::filesystem::remove_all(tmp, ec);
}

} // namespace
