// Use relations and the registry of used objects; typed pointers and their
// deleters.
#include "api/core/ZYRUseRel.h"
#include "api/core/ZYRUseRelT.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Stand-in users: each holds its relations and destroys them with itself.
template <int Kind> struct Subject {
    explicit Subject(int* deaths = nullptr) : deaths(deaths) {}
    // The count rises before the relation member is destroyed, since a destructor's body runs
    // ahead of its members' destructors. The counter is borrowed and must outlive the subject.
    ~Subject() {
        if (deaths != nullptr)
            ++*deaths;
    }
    // Owned by the subject, so deleting the subject unregisters the relation.
    // ZYRUseRel::deleteReferences relies on this to see the entry shrink.
    std::unique_ptr<ZYRUseRel> relation;
    int* deaths;
};
typedef Subject<0> UserA;
typedef Subject<1> UserB;
typedef Subject<14> FieldUser;

} // namespace

// A specialisation has to stand in the namespace of its template and ahead of the first use, so
// the unnamed namespace is closed here and reopened below.
template <> struct ZYRTypedPointerType<UserA> { static constexpr ZYRTypedPointer::Type value = 0; };
template <> struct ZYRTypedPointerType<UserB> { static constexpr ZYRTypedPointer::Type value = 1; };
template <> struct ZYRTypedPointerType<FieldUser> {
    // Lies in the range 12 to 16 that mayHaveDeleter refuses, so a FieldUser can be detached from
    // its object but not deleted through its relation.
    static constexpr ZYRTypedPointer::Type value = 14;
};

namespace {

// Returns a subject that uses object. The caller takes ownership, or drops the pointer and leaves
// the subject to ZYRUseRel::deleteReferences.
template <class T> T* user(void* object, int* deaths = nullptr) {
    T* subject = new T(deaths);
    subject->relation.reset(ZYRUseRelT<T>::create(subject, object));
    return subject;
}

class UseRelations : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is shared by the whole process, so the tests compare with this starting
        // count and not with zero.
        startCount_ = ZYRUseRel::numberOfReferences();
        // The deleter receives a void pointer and must cast it back to the exact class, or the
        // subject's destructor, and with it the unregistering, would not run.
        ZYRTypedPointer::registerDeleter(0, [](void* p) { delete static_cast<UserA*>(p); });
        ZYRTypedPointer::registerDeleter(1, [](void* p) { delete static_cast<UserB*>(p); });
    }
    void TearDown() override {
        ZYRTypedPointer::registerDeleter(0, nullptr);
        ZYRTypedPointer::registerDeleter(1, nullptr);
        // The locals of the test body are gone by now, so an entry above the starting count means
        // that a relation was left registered.
        EXPECT_EQ(ZYRUseRel::numberOfReferences(), startCount_);
    }
    long startCount_ = 0;
    // Only the addresses matter, as registry keys; the values are not read.
    int objectA_ = 0, objectB_ = 0;
};

TEST_F(UseRelations, NullObjectsAreNotRegistered) {
    ZYRUseRel empty;
    EXPECT_EQ(empty.getObject(), nullptr);
    std::unique_ptr<UserA> a(user<UserA>(nullptr));
    ASSERT_NE(a->relation, nullptr);
    EXPECT_EQ(ZYRUseRel::isReferenced(nullptr), 0);
    EXPECT_EQ(ZYRUseRel::numberOfReferences(), startCount_);
}

TEST_F(UseRelations, OneEntryPerUsedObject) {
    std::unique_ptr<UserA> first(user<UserA>(&objectA_));
    std::unique_ptr<UserA> second(user<UserA>(&objectA_));
    // Two relations share the one entry of objectA_, so the count rises by 1, not by 2.
    EXPECT_EQ(ZYRUseRel::numberOfReferences(), startCount_ + 1);
    std::set<void*> relations;
    EXPECT_EQ(ZYRUseRel::getReferences(&objectA_, relations), 1);
    EXPECT_EQ(relations.size(), 2u);

    first.reset();
    EXPECT_EQ(ZYRUseRel::isReferenced(&objectA_), 1);
    ZYRUseRel::getReferences(&objectA_, relations);
    EXPECT_EQ(relations.size(), 1u);
    second.reset();
    EXPECT_EQ(ZYRUseRel::isReferenced(&objectA_), 0);
    EXPECT_EQ(ZYRUseRel::numberOfReferences(), startCount_);
}

TEST_F(UseRelations, UpdateMovesTheRelation) {
    std::unique_ptr<UserB> b(user<UserB>(&objectA_));
    b->relation->update(&objectB_);
    EXPECT_EQ(ZYRUseRel::isReferenced(&objectA_), 0);
    // No type has the number -5, so a 1 afterwards proves that the call wrote the subject's type.
    ZYRTypedPointer::Type type = -5;
    EXPECT_EQ(ZYRUseRel::isReferenced(&objectB_, type), 1);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(b->relation->getObject(), &objectB_);
    b->relation->update(nullptr);
    EXPECT_EQ(ZYRUseRel::isReferenced(&objectB_), 0);
}

TEST_F(UseRelations, RemovedReferencesLeaveTheUsersAlive) {
    int deaths = 0;
    std::unique_ptr<UserA> a(user<UserA>(&objectA_, &deaths));
    std::unique_ptr<UserB> b(user<UserB>(&objectA_, &deaths));
    ZYRUseRel::removeReferences(&objectA_);
    EXPECT_EQ(ZYRUseRel::isReferenced(&objectA_), 0);
    EXPECT_EQ(a->relation->getObject(), nullptr);
    EXPECT_EQ(b->relation->getObject(), nullptr);
    EXPECT_EQ(deaths, 0);
    // A relation that uses objectA_ afresh is not disturbed by the old ones.
    std::unique_ptr<UserA> c(user<UserA>(&objectA_));
    // The detached relations hold a null object, so their destructors look nothing up. Had they
    // kept the address, they would find the entry that now belongs to c.
    a.reset();
    b.reset();
    EXPECT_EQ(ZYRUseRel::isReferenced(&objectA_), 1);
}

TEST_F(UseRelations, DeleteReferencesDeletesTheUsersAndEnds) {
    int deaths = 0;
    // The pointer is dropped on purpose: from here the subject is reached only through its
    // registered relation.
    user<UserA>(&objectA_, &deaths);
    user<UserB>(&objectA_, &deaths);
    std::unique_ptr<FieldUser> field(user<FieldUser>(&objectA_, &deaths));
    user<UserA>(&objectA_, &deaths);
    ZYRUseRel::deleteReferences(&objectA_);
    // Two UserA and one UserB died. The field user shares the counter but adds to it only when its
    // unique_ptr goes out of scope.
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(ZYRUseRel::isReferenced(&objectA_), 0);
    // Fields are deleted by their owners; their relation is only detached.
    EXPECT_EQ(field->relation->getObject(), nullptr);
}

TEST_F(UseRelations, TypedReferencesSkipOtherClasses) {
    std::unique_ptr<UserA> a1(user<UserA>(&objectA_));
    std::unique_ptr<UserB> b(user<UserB>(&objectA_));
    std::unique_ptr<UserA> a2(user<UserA>(&objectA_));
    // Starts with a null element to show that getReferences empties the set before filling it.
    std::set<UserA*> users{nullptr};
    ZYRException* holder = nullptr;
    EXPECT_EQ(ZYRUseRelT<UserA>::getReferences(&objectA_, users, holder), 0);
    EXPECT_EQ(users, (std::set<UserA*>{a1.get(), a2.get()}));
    EXPECT_EQ(holder, nullptr);
    ZYRTypedPointer::Type type = -5;
    ZYRUseRel::isReferenced(&objectA_, type);
    EXPECT_EQ(type, 0);
    ZYRUseRelT<UserA>::getReferences(&objectB_, users, holder);
    EXPECT_TRUE(users.empty());
}

TEST(TypedPointers, CastAndDeleters) {
    UserA a;
    ZYRTypedPointer pointer(&a);
    EXPECT_EQ(pointer.getType(), 0);
    UserA* asA = nullptr;
    // Starts non-null, so the null expected below must come from cast. The pointer is never
    // dereferenced.
    UserB* asB = reinterpret_cast<UserB*>(&a);
    pointer.cast(asA);
    pointer.cast(asB);
    EXPECT_EQ(asA, &a);
    EXPECT_EQ(asB, nullptr);

    // Types without a class of their own, and fields, never get a deleter.
    for (ZYRTypedPointer::Type type : {12, 13, 14, 15, 16, 19, 20, -1, 27}) {
        EXPECT_EQ(ZYRTypedPointer::mayHaveDeleter(type), 0) << type;
        // A null result could also mean that an accepted type had no earlier deleter, which is why
        // mayHaveDeleter is checked as well.
        EXPECT_EQ(ZYRTypedPointer::registerDeleter(type, [](void*) {}), nullptr);
    }
    EXPECT_EQ(ZYRTypedPointer::mayHaveDeleter(26), 1);
    // No deleter registered: nothing happens. The classes of the library
    // register theirs at load, so the test takes type 0's away for a moment.
    ZYRTypedPointer::Deleter previous = ZYRTypedPointer::registerDeleter(0, nullptr);
    EXPECT_EQ(ZYRTypedPointer(&a).isDeletable(), 0);
    // The object is on the stack, so deletePointer must return without calling anything.
    ZYRTypedPointer(&a).deletePointer();
    ZYRTypedPointer::registerDeleter(0, previous);
    EXPECT_EQ(ZYRTypedPointer(nullptr, 0).isDeletable(), 0);
}

} // namespace
