// Tests of the kernel array: capacities, the initial value beyond the count,
// insertion and removal, copies and assignment, and the text form.
#include "kernel/base/ZYRArray.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

template <class T> std::vector<T> elements(const ZYRArray<T>& a) {
    std::vector<T> v;
    for (long k = 0; k < a.numberOfElements(); ++k) {
        v.push_back(a[k]);
    }
    return v;
}

// Every slot from the count to the capacity holds the initial value.
template <class T> bool tailIsInit(const ZYRArray<T>& a) {
    for (long k = a.numberOfElements(); k < a.size(); ++k) {
        if (!(a.array()[k] == a.initValue())) {
            return false;
        }
    }
    return true;
}

ZYRArray<double> make(std::initializer_list<double> values, double init = 0.0, long cap = 0) {
    ZYRArray<double> a(init, cap);
    for (double v : values) {
        a.addAsLast(v);
    }
    return a;
}

TEST(ZYRArray, CapacityStartsAtTwoAndDoubles) {
    ZYRArray<double> small(0.0, 0);
    EXPECT_EQ(small.size(), 2);
    EXPECT_EQ(small.numberOfElements(), 0);
    EXPECT_EQ(ZYRArray<double>(0.0, 5).size(), 5);

    std::vector<long> capacities;
    for (int k = 0; k < 5; ++k) {
        small.addAsLast(k + 1.0);
        capacities.push_back(small.size());
        EXPECT_TRUE(tailIsInit(small));
    }
    EXPECT_EQ(capacities, (std::vector<long>{2, 2, 4, 4, 8}));
    EXPECT_EQ(elements(small), (std::vector<double>{1, 2, 3, 4, 5}));

    ZYRArray<long> empty;
    EXPECT_EQ(empty.size(), 0);
    EXPECT_EQ(empty.array(), nullptr);
    empty.addAsLast(7);
    EXPECT_EQ(empty.size(), 2);
    EXPECT_EQ(empty.get(0), 7);
}

TEST(ZYRArray, ReadsOutsideTheElementsGiveTheInitialValue) {
    ZYRArray<double> a = make({1.5, 2.5}, -9.0);
    EXPECT_EQ(a.get(-1), -9.0);
    EXPECT_EQ(a.get(2), -9.0);
    EXPECT_EQ(a[-1], -9.0);
    EXPECT_EQ(a[5], -9.0);
    EXPECT_EQ(a.get(1), 2.5);
    EXPECT_EQ(a.find(2.5), 1);
    EXPECT_EQ(a.find(3.0), -1);
    EXPECT_EQ(a.check(1), 1);
    EXPECT_EQ(a.check(2), 0);
}

TEST(ZYRArray, AddAndReplaceAtPositions) {
    ZYRArray<long> a(0, 0);
    EXPECT_EQ(a.replaceAtPosition(5, 9), 0);
    EXPECT_EQ(elements(a), (std::vector<long>{0, 0, 0, 0, 0, 9}));
    EXPECT_EQ(a.replaceAtPosition(1, 4), 0);
    EXPECT_EQ(a.replaceAtPosition(1, 5), 4);
    EXPECT_EQ(a.replaceAtPosition(-1, 6), 0);
    EXPECT_EQ(elements(a), (std::vector<long>{0, 5, 0, 0, 0, 9}));

    a.addAtPosition(0, 1);
    a.addAtPosition(-3, 2);
    a.addAtPosition(9, 3);
    EXPECT_EQ(elements(a), (std::vector<long>{1, 0, 5, 0, 0, 0, 9, 0, 0, 3}));
    EXPECT_TRUE(tailIsInit(a));
}

TEST(ZYRArray, Removal) {
    struct Case {
        std::vector<double> before;
        long position;
        double removed;
        std::vector<double> after;
    };
    const Case cases[] = {
        {{1, 0, 0, 7}, 3, 7, {1}},       // removing the last drops trailing initial values
        {{1, 0, 0, 7}, 1, 0, {1, 0, 7}}, // elsewhere only the one element goes
        {{1, 2}, 2, 0, {1, 2}},          // outside: nothing happens
        {{1, 2}, -1, 0, {1, 2}},         {{0, 0}, 1, 0, {}},
    };
    for (const Case& c : cases) {
        ZYRArray<double> a(0.0, 0);
        for (double v : c.before) {
            a.addAsLast(v);
        }
        EXPECT_EQ(a.removeAtPosition(c.position), c.removed);
        EXPECT_EQ(elements(a), c.after);
        EXPECT_TRUE(tailIsInit(a));
    }

    ZYRArray<double> b = make({0, 3, 0, 0, 4});
    b.removeInitValues();
    EXPECT_EQ(elements(b), (std::vector<double>{3, 4}));
    EXPECT_TRUE(tailIsInit(b));

    long cap = b.size();
    b.removeAll();
    EXPECT_EQ(b.numberOfElements(), 0);
    EXPECT_EQ(b.size(), cap);
    EXPECT_TRUE(tailIsInit(b));
}

TEST(ZYRArray, InsertComparesByEquality) {
    ZYRArray<long> numbers(0, 0);
    numbers.insert(4);
    numbers.insert(4);
    EXPECT_EQ(elements(numbers), (std::vector<long>{4}));

    // Texts are pointers: an equal text at another address is another element.
    char first[] = "abc";
    char second[] = "abc";
    ZYRArray<char*> texts(nullptr, 0);
    texts.insert(first);
    texts.insert(first);
    texts.insert(second);
    EXPECT_EQ(texts.numberOfElements(), 2);
    EXPECT_EQ(texts.find(second), 1);
}

TEST(ZYRArray, AppendAddsTheOthersElements) {
    ZYRArray<long> a(0, 0);
    a.addAsLast(1);
    ZYRArray<long> b(0, 0);
    b.addAsLast(2);
    b.addAsLast(3);
    a.append(&b);
    a.append(static_cast<const ZYRArray<long>*>(nullptr));
    EXPECT_EQ(elements(a), (std::vector<long>{1, 2, 3}));
    a.append(a);
    EXPECT_EQ(elements(a), (std::vector<long>{1, 2, 3, 1, 2, 3}));
    EXPECT_TRUE(tailIsInit(a));
}

TEST(ZYRArray, CopyIsTightAndAssignmentNeverShrinks) {
    ZYRArray<double> source = make({1, 2, 3}, 0.0, 8);
    ASSERT_EQ(source.size(), 8);
    ZYRArray<double> copy(source);
    EXPECT_EQ(copy.size(), 3);
    EXPECT_EQ(elements(copy), (std::vector<double>{1, 2, 3}));
    copy.addAsLast(4);
    EXPECT_EQ(copy.size(), 6);
    EXPECT_TRUE(tailIsInit(copy));

    ZYRArray<double> emptySource(5.0, 0);
    ZYRArray<double> emptyCopy(emptySource);
    EXPECT_EQ(emptyCopy.size(), 2);
    EXPECT_EQ(emptyCopy.initValue(), 5.0);
    emptyCopy.addAsLast(1.0);
    EXPECT_EQ(emptyCopy.get(0), 1.0);

    // A copy of a default-constructed array must still be usable.
    ZYRArray<long> none;
    ZYRArray<long> noneCopy(none);
    noneCopy.addAsLast(3);
    EXPECT_EQ(noneCopy.get(0), 3);

    ZYRArray<double> big(-1.0, 16);
    big.addAsLast(9);
    big = source;
    EXPECT_EQ(big.size(), 16);
    EXPECT_EQ(big.initValue(), 0.0);
    EXPECT_EQ(elements(big), (std::vector<double>{1, 2, 3}));
    EXPECT_TRUE(tailIsInit(big));

    ZYRArray<double> tiny(0.0, 2);
    tiny = source;
    EXPECT_EQ(tiny.size(), 8);
    EXPECT_EQ(elements(tiny), (std::vector<double>{1, 2, 3}));

    big = big;
    EXPECT_EQ(elements(big), (std::vector<double>{1, 2, 3}));
}

TEST(ZYRArray, StreamAndShowSelfText) {
    ZYRArray<long> a(0, 4);
    a.addAsLast(1);
    a.addAsLast(2);
    std::ostringstream os;
    os << a;
    EXPECT_EQ(os.str(), "Number of elements: 2\nSize: 4\n1 2 \n");

    ZYRArray<double> d(0.5, 0);
    testing::internal::CaptureStdout();
    d.show_self();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nNumber of Elements :\t\t0\nSize of Array :\t\t\t2\nInitial Value :\t\t\t"
              "0.500000000000\n\n");
}

TEST(ZYRArrayIO, SaveAndLoadTheTextForms) {
    ZYRArray<double> a = make({1.5, 2});
    std::ostringstream os;
    ZYRArrayIO<double>::saveNumeric(os, &a);
    ZYRArrayIO<double>::saveNumeric(os, nullptr);
    EXPECT_EQ(os.str(), "2 0 1.5 2\n-1\n");

    std::istringstream is(os.str());
    ZYRArray<double>* back = ZYRArrayIO<double>::loadNumeric(is);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(elements(*back), (std::vector<double>{1.5, 2}));
    EXPECT_EQ(back->initValue(), 0.0);
    EXPECT_EQ(back->size(), 2);
    delete back;
    EXPECT_EQ(ZYRArrayIO<double>::loadNumeric(is), nullptr);

    std::istringstream old("0 2 1.5 2");
    ZYRArray<double>* basic = new ZYRArray<double>(7.0, 3);
    ZYRArrayIO<double>::loadBasic(old, basic);
    ASSERT_NE(basic, nullptr);
    EXPECT_EQ(elements(*basic), (std::vector<double>{1.5, 2}));
    EXPECT_EQ(basic->initValue(), 0.0);
    delete basic;
}

TEST(ZYRArrayIO, IntegerAndEnumerationForms) {
    enum Weighting { None = 0, Some = 1, All = 2 };
    ZYRArray<Weighting> w(None, 0);
    w.addAsLast(All);
    w.addAsLast(Some);
    std::ostringstream os;
    ZYRArrayIO<Weighting>::saveNumeric(os, &w);
    EXPECT_EQ(os.str(), "2 0 2 1\n");
    std::istringstream is(os.str());
    ZYRArray<Weighting>* back = ZYRArrayIO<Weighting>::loadNumeric(is);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->get(0), All);
    EXPECT_EQ(back->get(1), Some);
    delete back;
}

TEST(ZYRArrayIO, IncompleteTextGivesNoArray) {
    const char* texts[] = {"", "3 0 1 2", "x", "2 zz 1 2"};
    for (const char* text : texts) {
        std::istringstream is(text);
        EXPECT_EQ(ZYRArrayIO<long>::loadNumeric(is), nullptr) << text;
    }
    std::istringstream old("0 3 1");
    ZYRArray<double>* basic = nullptr;
    ZYRArrayIO<double>::loadBasic(old, basic);
    ASSERT_NE(basic, nullptr);
    EXPECT_TRUE(old.fail());
    delete basic;
}

} // namespace
