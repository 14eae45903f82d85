// The object pattern of registered mining-base classes (creation, copies,
// deletion with the in-use check, the destructor) on a small class of its
// own, and the sort key record.
#include "api/core/ZYRObjectPatternT.h"
#include "api/prep/ZYRSortSpec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Severity 99 and number -1 stand for "no exception", so a test that expects severity 0 fails on
// an empty holder instead of passing by accident.
struct Event {
    short severity = 99;
    long number = -1;
    std::string insert;
};

// Reads the exception without clearing it; whoever owns the holder still has to do that. A null
// pointer gives the defaults.
Event eventOf(ZYRException* e) {
    Event out;
    if (e == nullptr)
        return out;
    ZYR_ExceptionType type;
    e->get(type, out.number);
    out.severity = e->getSeverity();
    e->getInfo(out.insert);
    return out;
}

// A registered class on the pattern; it counts its destructions and the
// drops of its own use relations.
class Widget : public ZYRMiningClass {
public:
    static constexpr ZYR_MiningClass cvPatternClass = 43;
    static constexpr long cvInvalidObjectMsg = 1380;
    static constexpr long cvNotFoundMsg = 1381;
    static constexpr long cvCopyMsg = 1382;
    static Widget* pcvOriginalPtr;
    using Pattern = ZYRObjectPatternT<Widget>;

    // The counters live outside the widgets because they are read after the widgets are destroyed.
    // A copied widget shares the pointer, so original and copies add to the same numbers.
    struct Counts {
        int deaths = 0;
        int relationDrops = 0;
    };

    // Registers under the name; failWith < 0 refuses before registering.
    Widget(short& rc, const std::string& name, ZYRMiningBase* base, Counts* counts,
           short failWith = 0)
        : counts_(counts) {
        ivClassType = cvPatternClass;
        ivName = name;
        pivMiningBase = base;
        rc = failWith;
        // Name, class number and mining base are set before this point, since the pattern's
        // look-ups go by them. A negative failWith skips the registration altogether.
        if (rc >= 0)
            rc = Pattern::createElement(base, this);
        // The result is kept in the object because destroy reads it: a widget whose registration
        // failed is negative there and takes the path for invalid objects.
        ivRc = rc;
    }
    // Takes over name, mining base and return code but does not register, which is exactly what
    // makes the new object a copy in the pattern's sense.
    Widget(const Widget&) = default;
    ~Widget() override {
        // This has to run in Widget's own destructor: once the base class destructor runs, the
        // dynamic_cast in getElement would no longer recognise this object as a Widget and the
        // look-up would give null.
        Pattern::destroy(*this);
        ++counts_->deaths;
    }

    short checkRc() override { return Pattern::checkRc(*this); }
    short deleteObject() override { return Pattern::deleteObject(*this); }
    short save(std::ostream& out) override { return saveBasic(out); }
    // Only counts. Since destroy calls it just for an object it treats as the registered one, the
    // counter shows which path a destructor took.
    void deleteUseRelations() { ++counts_->relationDrops; }
    // Changes validity after construction and leaves the registration alone, so a test can make a
    // registered widget or a copy invalid.
    void setRc(short rc) { ivRc = rc; }

private:
    Counts* counts_;
};

Widget* Widget::pcvOriginalPtr = nullptr;

// Every case runs on a real, new mining base in a directory of its own.
class ObjectPattern : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/zyrpatXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ::setenv("ZYR_MNB_DIR", dir_.c_str(), 1);
        ZYRBase::cvMnbDir.clear();
        ASSERT_EQ(ZYRMiningBase::createObject("T", base_), 0);
    }
    void TearDown() override {
        delete base_;
        // The holder is static and outlives the fixture; clearing it keeps the exception of one
        // case out of the next.
        ZYRException::clear(ZYRBase::pcvException);
        std::filesystem::remove_all(dir_);
    }
    long numberOfElements() const {
        return static_cast<long>(base_->getExtend(Widget::cvPatternClass).size());
    }
    // Reading also resets the bit, so a call just before the tested step discards the marks left
    // by the preparation.
    int takeChangeBit() {
        const int bit = base_->queryChange();
        base_->setChangeBit(0);
        return bit;
    }
    Widget* make(const std::string& name) {
        Widget* w = nullptr;
        EXPECT_EQ(Widget::Pattern::createObject(w, name, base_, &counts_), 0);
        return w;
    }

    ZYRMiningBase* base_ = nullptr;
    Widget::Counts counts_;
    std::string dir_;
};

TEST(SortSpec, DefaultAndValues) {
    const ZYRSortSpec plain;
    EXPECT_EQ(plain.fieldName, "");
    EXPECT_EQ(plain.sortFlag, 1);
    const ZYRSortSpec down("AGE", 0);
    const ZYRSortSpec copy = down;
    EXPECT_EQ(copy.fieldName, "AGE");
    EXPECT_EQ(copy.sortFlag, 0);
}

TEST_F(ObjectPattern, CreationRegistersAndFailuresLeaveNothing) {
    Widget* w = make("A");
    ASSERT_NE(w, nullptr);
    Widget* found = nullptr;
    EXPECT_EQ(Widget::Pattern::getElement(base_, "A", found), 0);
    EXPECT_EQ(found, w);

    // Starts as a non-null pointer to show that createObject overwrites it with null on failure.
    // The widget w itself is not touched.
    Widget* refused = w;
    EXPECT_EQ(Widget::Pattern::createObject(refused, std::string("B"), base_, &counts_,
                                            static_cast<short>(-2)),
              -2);
    EXPECT_EQ(refused, nullptr);
    // A mining base that refuses every registration (its state is negative).
    short brokenRc = 0;
    ZYRMiningBase broken(brokenRc, "");
    ASSERT_LT(brokenRc, 0);
    EXPECT_LT(Widget::Pattern::createObject(refused, std::string("C"), &broken, &counts_), 0);
    EXPECT_EQ(refused, nullptr);
    // One death for B, refused through failWith, and one for C, refused by the broken base:
    // createObject deletes the object it has just made in both cases.
    EXPECT_EQ(counts_.deaths, 2);
    EXPECT_EQ(numberOfElements(), 1);
    // A second object under a taken name cannot register either.
    EXPECT_LT(Widget::Pattern::createObject(refused, std::string("A"), base_, &counts_), 0);
    // The refused second "A" is destroyed with a negative return code. Its destroy looks up the
    // name, finds w and not itself, and so leaves the entry of w in place.
    EXPECT_EQ(numberOfElements(), 1);
    Widget::Pattern::zyrDelete(w);
    Widget::Pattern::zyrDelete(nullptr);
    EXPECT_EQ(numberOfElements(), 0);
}

TEST_F(ObjectPattern, OriginalPtrTellsTheRegisteredObjectFromItsCopies) {
    Widget* w = make("A");
    Widget copy(*w);
    Widget* original = nullptr;
    ZYRException* slot = nullptr;

    EXPECT_EQ(Widget::Pattern::originalPtr(*w, original, slot, 1), 0);
    EXPECT_EQ(original, w);
    EXPECT_EQ(slot, nullptr);

    // Finding another object is a success with a remark: the result is 0 and the slot carries an
    // exception of severity 0, so callers must not take a filled slot for a failure.
    EXPECT_EQ(Widget::Pattern::originalPtr(copy, original, slot, 1), 0);
    EXPECT_EQ(original, w);
    const Event info = eventOf(slot);
    EXPECT_EQ(info.number, 1382);
    EXPECT_EQ(info.severity, 0);
    EXPECT_EQ(info.insert, "A");
    ZYRException::clear(slot);

    short rc = 0;
    Widget stranger(rc, "B", nullptr, &counts_);
    stranger.setRc(0);
    // The look-up's own failure stands in the session's holder.
    EXPECT_LT(Widget::Pattern::originalPtr(stranger, original, slot, 1), 0);
    EXPECT_EQ(eventOf(ZYRBase::pcvException).number, 1102);
    // getElement writes to the session's holder whatever slot the caller passed, so the slot stays
    // null when the look-up itself fails.
    EXPECT_EQ(slot, nullptr);

    Widget::Pattern::zyrDelete(w);
    // The copy still has its name and mining base after the registered widget is gone, so the
    // look-up runs and finds nothing. mustExist alone decides whether that is -2 with a message or
    // a silent 0.
    EXPECT_EQ(Widget::Pattern::originalPtr(copy, original, slot, 1), -2);
    EXPECT_EQ(original, nullptr);
    EXPECT_EQ(eventOf(slot).number, 1381);
    ZYRException::clear(slot);
    EXPECT_EQ(Widget::Pattern::originalPtr(copy, original, slot, 0), 0);
    EXPECT_EQ(slot, nullptr);
}

TEST_F(ObjectPattern, DeletingACopyDestroysBothAndUnregisters) {
    Widget* w = make("A");
    // The copy must come from new, because deleteObject ends with deleting the object it was
    // called on.
    Widget* copy = new Widget(*w);
    takeChangeBit();
    EXPECT_EQ(copy->deleteObject(), 0);
    EXPECT_EQ(counts_.deaths, 2);
    // Two deaths but one drop: while deleteObject runs, pcvOriginalPtr is set, and the copy's
    // destroy sees that its own address differs and returns early.
    EXPECT_EQ(counts_.relationDrops, 1);
    EXPECT_EQ(numberOfElements(), 0);
    EXPECT_EQ(takeChangeBit(), 1);
    // A pointer left behind would make later destructors skip their look-up and compare with an
    // object that no longer exists.
    EXPECT_EQ(Widget::pcvOriginalPtr, nullptr);
}

TEST_F(ObjectPattern, AnObjectInUseIsNotDeleted) {
    const struct {
        ZYRTypedPointer::Type user;
        long message;
    } cases[] = {{18, 1556}, {3, 1557}};
    for (const auto& c : cases) {
        Widget* w = make("A");
        Widget* copy = new Widget(*w);
        int subject = 0;
        {
            // The relation lasts until the end of this block. Only the address of subject matters,
            // as the identity of the user.
            ZYRUseRel use(ZYRTypedPointer(&subject, c.user), w);
            EXPECT_EQ(copy->deleteObject(), -2);
            const Event refused = eventOf(ZYRBase::pcvException);
            EXPECT_EQ(refused.number, c.message);
            EXPECT_EQ(refused.insert, "A");
            // The use check comes before the first delete, so a refusal leaves both widgets alive
            // and the same copy can try again below.
            EXPECT_EQ(counts_.deaths, 0);
            EXPECT_EQ(numberOfElements(), 1);
            EXPECT_EQ(Widget::pcvOriginalPtr, nullptr);
        }
        EXPECT_EQ(copy->deleteObject(), 0);
        EXPECT_EQ(counts_.deaths, 2);
        // Both passes expect exactly two deaths, so the counters start again from zero.
        counts_ = {};
    }
}

TEST_F(ObjectPattern, DestructorsOfCopiesAndOfTheRegisteredObject) {
    Widget* w = make("A");
    { Widget copy(*w); }
    EXPECT_EQ(numberOfElements(), 1);
    EXPECT_EQ(counts_.relationDrops, 0);

    // Users of the registered object lose it when it goes.
    int subject = 0;
    ZYRUseRel use(ZYRTypedPointer(&subject, 3), w);
    // A plain delete, outside deleteObject, is not refused by a use. Widget has no cvDeletesUsers,
    // so the user is detached and stays alive with a null object.
    delete w;
    EXPECT_EQ(use.getObject(), nullptr);
    EXPECT_EQ(counts_.relationDrops, 1);
    EXPECT_EQ(numberOfElements(), 0);
}

TEST_F(ObjectPattern, InvalidObjectsAndAMissingMiningBase) {
    Widget* w = make("A");
    w->setRc(-2);
    EXPECT_EQ(w->checkRc(), -2);
    EXPECT_EQ(eventOf(ZYRBase::pcvException).number, 1380);
    // The return code is tested before any look-up, so an invalid widget cannot be removed this
    // way and is deleted directly below.
    EXPECT_EQ(w->deleteObject(), -2);
    EXPECT_EQ(eventOf(ZYRBase::pcvException).number, 1380);
    EXPECT_EQ(counts_.deaths, 0);
    delete w;
    // An invalid object counts as registered; the registered one, made
    // invalid after it was stored, leaves the base, which would otherwise
    // keep a pointer to a destroyed object.
    EXPECT_EQ(counts_.relationDrops, 1);
    EXPECT_EQ(numberOfElements(), 0);
    // An invalid copy leaves the registered object where it is.
    Widget* kept = make("B");
    {
        // With a negative return code the copy's destroy treats it as its own registered object
        // and drops its relations, but the base entry goes only if the look-up found this very
        // object.
        Widget copy(*kept);
        copy.setRc(-2);
    }
    EXPECT_EQ(numberOfElements(), 1);
    delete kept;
    EXPECT_EQ(numberOfElements(), 0);

    Widget* none = nullptr;
    EXPECT_EQ(Widget::Pattern::getElement(nullptr, "A", none), -2);
    EXPECT_EQ(eventOf(ZYRBase::pcvException).number, 1102);
    EXPECT_EQ(Widget::Pattern::createElement(nullptr, none), -2);
    EXPECT_EQ(Widget::Pattern::deleteElement(nullptr, none), -2);
    EXPECT_EQ(eventOf(ZYRBase::pcvException).number, 1102);
}

TEST_F(ObjectPattern, DeletingAnUnregisteredObjectDestroysItAndReportsTheLookUp) {
    short rc = 0;
    Widget* lone = new Widget(rc, "", base_, &counts_, static_cast<short>(0));
    // The empty name was registered; take it out again to have an object
    // that the base does not hold.
    ASSERT_EQ(Widget::Pattern::deleteElement(base_, lone), 0);
    // An empty name ends originalPtr with 0 and no object, so deleteObject destroys the widget
    // itself and reports success.
    EXPECT_EQ(lone->deleteObject(), 0);
    EXPECT_EQ(counts_.deaths, 1);

    Widget* w = make("A");
    Widget* copy = new Widget(*w);
    ASSERT_EQ(Widget::Pattern::deleteElement(base_, w), 0);
    // Here the name is not empty but unknown to the base: the result is -2, yet the copy is
    // destroyed all the same and must not be used again.
    EXPECT_EQ(copy->deleteObject(), -2);
    EXPECT_EQ(eventOf(ZYRBase::pcvException).number, 1381);
    EXPECT_EQ(counts_.deaths, 2);
    // Still allocated, since deleteObject could not find it through the base.
    delete w;
}

} // namespace
