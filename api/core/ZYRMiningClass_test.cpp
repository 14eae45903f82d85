// The mining-class root: class names, renaming within a mining base, the
// update marks, deletion and the common head in the mining-base file.
#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRMiningClass.h"
#include "api/minbase/ZYRMiningBase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace {

// A null exception gives -1, which no case here expects, so a missing message shows up as a failed
// comparison and not as a null dereference.
long numberOf(ZYRException* e) {
    if (e == nullptr)
        return -1;
    ZYR_ExceptionType type;
    long number = 0;
    e->get(type, number);
    return number;
}

// A mining-base object of a given class.
class Fixture : public ZYRMiningClass {
public:
    // Fills the protected members directly and does not register the object; a case that needs it
    // found by name calls registerObject afterwards.
    Fixture(ZYRMiningBase* base, ZYR_MiningClass cls, const std::string& name,
            int* deaths = nullptr)
        : deaths_(deaths) {
        pivMiningBase = base;
        ivClassType = cls;
        ivName = name;
        // The base constructor leaves the state at -2, under which setName and deleteObject refuse
        // to work.
        ivRc = 0;
    }
    // Cases keep most fixtures on the stack, so they die before TearDown deletes the mining base.
    // Each one therefore takes itself out of the base here, registered or not; one without a base
    // skips the step.
    ~Fixture() override {
        if (deaths_ != nullptr)
            ++*deaths_;
        if (pivMiningBase != nullptr)
            deleteElement(pivMiningBase, this);
    }
    // Any negative state is reported as -2 with 1200: a state of -1 makes deleteObject return -2,
    // not -1.
    short checkRc() override {
        if (ivRc >= 0)
            return 0;
        return assignException(pcvException, -2, 1200);
    }
    short save(std::ostream& out) override { return saveBasic(out); }

    void setRc(short rc) { ivRc = rc; }
    // Sets the stamps past the usual setters. Call it after setComment, which would overwrite the
    // modified stamp with the current time.
    void setHead(long imported, const std::string& importName, const ZYRTimeStamp& created,
                 const ZYRTimeStamp& modified, const std::string& text) {
        ivImported = imported;
        ivImportName = importName;
        ivCreated = created;
        ivModified = modified;
        ivText.set(text);
    }
    void setModified(const ZYRTimeStamp& stamp) { ivModified = stamp; }
    const ZYRText& reservedText() const { return ivText; }

private:
    int* deaths_;
};

// Every case runs on a real, new mining base in a directory of its own.
class MiningClass : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zyrmcXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ::setenv("ZYR_MNB_DIR", dir_.c_str(), 1);
        // This static outlives a case, so it is emptied to keep an earlier case's directory from
        // carrying over into this one.
        ZYRBase::cvMnbDir.clear();
        ASSERT_EQ(ZYRMiningBase::createObject("T", base_), 0);
    }
    // The mining base goes before its directory. The last exception is shared by all cases, so it
    // is cleared lest the next case read a stale message.
    void TearDown() override {
        delete base_;
        ZYRException::clear(ZYRBase::pcvException);
        std::filesystem::remove_all(dir_);
    }
    // Reads and resets in one step, so a second call reports only what changed since the first.
    // Cases also call it just to drop the mark that their setup left.
    int takeChangeBit() {
        const int bit = base_->queryChange();
        base_->setChangeBit(0);
        return bit;
    }
    // Counts from class 1 upwards; an object of class 0 would not be included.
    long numberOfElements() {
        long n = 0;
        for (ZYR_MiningClass cls = 1; cls <= ZYRMiningBase::cvMaxMiningClass; ++cls)
            n += static_cast<long>(base_->getExtend(cls).size());
        return n;
    }
    // A failed ASSERT leaves only this helper; the calling case runs on.
    void registerObject(ZYRMiningClass& object) { ASSERT_EQ(createElement(base_, &object), 0); }
    // The result code is ignored: the pointer starts as null, and null is what the cases take as
    // not found.
    ZYRMiningClass* lookUp(const std::string& name, ZYR_MiningClass cls) {
        ZYRMiningClass* found = nullptr;
        ZYRGetElement(base_, name, cls, found);
        return found;
    }

    ZYRMiningBase* base_ = nullptr;
    std::string dir_;
};

// A fixed stamp from the past. Comparing with it proves a refresh even when the whole case runs
// within one tick of the clock.
const ZYRTimeStamp cvOld(1999, 1, 100);

TEST(MiningClassNames, ClassNamesAndUnknownNumbers) {
    // 42 is the last number with a class name: 43 and 44 are valid class numbers and still give
    // "unknown type", as do 0 and -1 below the range.
    const std::pair<ZYR_MiningClass, const char*> cases[] = {
        {1, "ZYRData"},       {5, "ZYRTaxonomyRelation"}, {32, "ZYRGetRandomSample"},
        {41, "ZYRResultSet"}, {42, "ZYRResult"},          {0, "unknown type"},
        {43, "unknown type"}, {44, "unknown type"},       {-1, "unknown type"}};
    for (const auto& [cls, name] : cases)
        EXPECT_EQ(ZYRMiningClass::classNameAsString(cls), name) << cls;
}

TEST(MiningClassNames, UserFacingNamesComeFromTheirOwnCatalogueSet) {
    EXPECT_EQ(ZYRMiningClass::classTypeAsString(32), "Get random sample");
    // 10 is also a kernel message number; the class name must not mix.
    EXPECT_EQ(ZYRMiningClass::classTypeAsString(10), "Similar sequence settings");
    // A number without a catalogue entry gives an empty text, not a placeholder such as "unknown
    // type".
    EXPECT_EQ(ZYRMiningClass::classTypeAsString(43), "");
}

TEST_F(MiningClass, RenamingMovesTheObjectInItsClass) {
    Fixture object(base_, 8, "A");
    Fixture other(base_, 8, "B");
    // Holds the target name in class 9. Names need to be unique only within a class, so this must
    // not block renaming the class 8 object to "C".
    Fixture sameNameOtherClass(base_, 9, "C");
    registerObject(object);
    registerObject(other);
    registerObject(sameNameOtherClass);
    object.setModified(cvOld);
    takeChangeBit();

    EXPECT_EQ(object.setName("C"), 0);
    EXPECT_EQ(object.getName(), "C");
    EXPECT_EQ(lookUp("C", 8), &object);
    EXPECT_EQ(lookUp("A", 8), nullptr);
    EXPECT_EQ(lookUp("C", 9), &sameNameOtherClass);
    EXPECT_NE(object.getModified(), cvOld);
    EXPECT_EQ(takeChangeBit(), 1);
}

TEST_F(MiningClass, RenamingRefusals) {
    Fixture object(base_, 8, "A");
    Fixture other(base_, 8, "B");
    registerObject(object);
    registerObject(other);
    object.setModified(cvOld);

    // A taken name and a line break give -1, an empty name -2. A line break cannot be allowed
    // because the name takes exactly one line of the common head in the file.
    struct Case {
        const char* name;
        short rc;
        long message;
    } cases[] = {{"B", -1, 1000}, {"", -2, 1001}, {"a\nb", -1, 1017}, {"a\rb", -1, 1017}};
    for (const Case& c : cases) {
        EXPECT_EQ(object.setName(c.name), c.rc) << c.name;
        EXPECT_EQ(numberOf(ZYRBase::pcvException), c.message) << c.name;
        EXPECT_EQ(object.getName(), "A");
        EXPECT_EQ(lookUp("A", 8), &object);
    }
    // The message carries the refused name as its insert, so the user sees which name was taken.
    std::string insert;
    object.setName("B");
    ZYRBase::pcvException->getInfo(insert);
    EXPECT_EQ(insert, "B");

    // The current name changes nothing, not even the stamp.
    EXPECT_EQ(object.setName("A"), 0);
    EXPECT_EQ(object.getModified(), cvOld);
    // Still two elements: neither the refusals nor renaming to the current name lost an object or
    // entered one twice.
    EXPECT_EQ(numberOfElements(), 2);

    // Blanks are kept as given.
    EXPECT_EQ(object.setName(" A "), 0);
    EXPECT_EQ(lookUp(" A ", 8), &object);
}

TEST_F(MiningClass, TaxonomyRelationsAndUnusableObjectsKeepTheirNames) {
    Fixture relation(base_, 5, "rel");
    // The refusal is a positive 1 with severity 1, so a caller that tests only for negative codes
    // does not notice that the name stayed.
    EXPECT_EQ(relation.setName("other"), 1);
    EXPECT_EQ(numberOf(ZYRBase::pcvException), 1130);
    EXPECT_EQ(ZYRBase::pcvException->getSeverity(), 1);
    EXPECT_EQ(relation.getName(), "rel");
    // The key of class 5 is the relation's child category, which an object
    // that is no taxonomy relation does not have: not its own name.
    EXPECT_EQ(relation.keyName(), "");

    Fixture broken(base_, 8, "X");
    broken.setRc(-2);
    EXPECT_EQ(broken.setName("Y"), -2);
    EXPECT_EQ(broken.getName(), "X");
}

TEST_F(MiningClass, AFailedRegistrationPutsTheOldNameBack) {
    // An object of no class has no slot: its registration under the new
    // name fails after the look-ups passed.
    Fixture object(base_, 0, "A");
    EXPECT_EQ(object.setName("Z"), -2);
    EXPECT_EQ(numberOf(ZYRBase::pcvException), 1114);
    EXPECT_EQ(object.getName(), "A");
    EXPECT_EQ(lookUp("Z", 0), nullptr);
}

TEST_F(MiningClass, UpdateMarksNeedAMiningBase) {
    Fixture object(base_, 8, "A");
    object.setModified(cvOld);
    EXPECT_EQ(object.setUpdateMarks(), 0);
    EXPECT_NE(object.getModified(), cvOld);
    EXPECT_EQ(takeChangeBit(), 1);

    // With no mining base there is nothing to mark as changed, hence 1102; the fixture's
    // destructor skips its removal for the same reason.
    Fixture orphan(nullptr, 8, "A");
    EXPECT_EQ(orphan.setUpdateMarks(), -2);
    EXPECT_EQ(numberOf(ZYRBase::pcvException), 1102);

    EXPECT_EQ(object.setComment("two\nlines"), 0);
    // Breaks are counted, not lines: "two\nlines" has one break and two lines.
    EXPECT_EQ(object.getComment().getNumberOfLineBreaks(), 1);
    EXPECT_EQ(takeChangeBit(), 1);
    ZYR_MiningClass cls = 0;
    std::string name, comment, created, modified;
    object.get(cls, name, comment, created, modified);
    EXPECT_EQ(cls, 8);
    EXPECT_EQ(name, "A");
    EXPECT_EQ(comment, "two\nlines");
    EXPECT_EQ(created, object.getCreated().asString());
}

TEST_F(MiningClass, DeleteObjectRefusesUnusableObjects) {
    int deaths = 0;
    // Must come from the heap, because deleteObject ends in the object deleting itself. The
    // counter lives outside the object so that it can still be read afterwards.
    auto* object = new Fixture(base_, 8, "A", &deaths);
    object->setRc(-1);
    EXPECT_EQ(object->deleteObject(), -2);
    EXPECT_EQ(numberOf(ZYRBase::pcvException), 1200);
    EXPECT_EQ(deaths, 0);
    // Makes the object usable again so that the next call can free it; the pointer must not be
    // used after that.
    object->setRc(0);
    EXPECT_EQ(object->deleteObject(), 0);
    EXPECT_EQ(deaths, 1);
}

TEST_F(MiningClass, CommonHeadIsWrittenAndReadItemByItem) {
    Fixture object(base_, 8, "Obj 1");
    object.setComment("c1\nc2");
    object.setHead(1, "Orig", ZYRTimeStamp(1998, 32, 45296), ZYRTimeStamp(1999, 1, 86399), "");
    std::ostringstream out;
    object.saveBasic(out);
    // A text is written as its number of line breaks and then its lines: "c1\nc2" becomes 1, c1,
    // c2. The empty reserved text still takes two lines, a 0 and a blank one.
    EXPECT_EQ(out.str(), "Obj 1\n"
                         "1\nc1\nc2\n"
                         "1\n"
                         "Orig\n"
                         "1998 32 45296\n"
                         "1999 1 86399\n"
                         "0\n\n");

    Fixture back(base_, 8, "");
    // The extra line checks that loadBasic stops exactly at the end of the head. If it left the
    // reserved text's blank line unread, the next getline would return "" and not "tail".
    std::istringstream in(out.str() + "tail\n");
    EXPECT_EQ(back.loadBasic(in), 0);
    EXPECT_EQ(back.getName(), "Obj 1");
    EXPECT_EQ(back.getComment().getText(), "c1\nc2");
    EXPECT_EQ(back.getImported(), 1);
    EXPECT_EQ(back.getImportName(), "Orig");
    EXPECT_EQ(back.getCreated(), ZYRTimeStamp(1998, 32, 45296));
    EXPECT_EQ(back.getModified(), ZYRTimeStamp(1999, 1, 86399));
    EXPECT_EQ(back.reservedText().getText(), "");
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, "tail");
}

} // namespace
