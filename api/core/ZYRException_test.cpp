// Exceptions, holders and catalogue texts of the object model.
#include "api/core/ZYRApiException.h"
#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRBase.h"
#include "api/core/ZYRCliException.h"
#include "api/core/ZYRKovclException.h"
#include "api/core/ZYRMessageCatalogue.h"
#include "kernel/base/ZYRMsg.h"
#include "platform/msgcat/ZYRCatText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <system_error>
#include <unistd.h>

// Live heap blocks of the whole process, to see that a holder deletes what
// it replaces.
static std::atomic<long> liveBlocks{0};

// Counts each successful allocation. A request for 0 bytes becomes 1, because malloc(0) may return
// null, which would be taken here for exhausted memory.
void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    ++liveBlocks;
    return p;
}
// A null pointer is not counted, as no allocation stands against it; otherwise the count would
// drift downwards.
void operator delete(void* p) noexcept {
    if (p != nullptr) {
        --liveBlocks;
        std::free(p);
    }
}
// The sized form forwards to the plain one, so a block is taken off the count once, whichever form
// the compiler calls.
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

// An exception that counts its destructions.
class CountedException : public ZYRApiException {
public:
    // The counter is held by reference and must outlive the exception, since the destructor writes
    // to it.
    explicit CountedException(int& deaths) : ZYRApiException(4, 1, -2), deaths_(deaths) {}
    ~CountedException() override { ++deaths_; }

private:
    int& deaths_;
};

// Puts the session's debug switch and catalogue cache back after a test.
class SessionGuard : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the pointer is kept, which is enough to undo a test that points it at a string of
        // its own.
        savedCatalogue_ = ZYRMsg::pcvMessageCatalogue;
        const char* debug = std::getenv("ZYR_DEBUG");
        hadDebug_ = debug != nullptr;
        // The value is copied because later setenv and unsetenv calls may invalidate what getenv
        // returned. The flag tells an unset variable from an empty one.
        if (hadDebug_)
            savedDebug_ = debug;
        const char* bin = std::getenv("ZYR_BIN_DIR");
        hadBin_ = bin != nullptr;
        if (hadBin_)
            savedBin_ = bin;
        unsetenv("ZYR_DEBUG");
        // The cached switch and catalogue names are reset after the environment is changed, so a
        // test starts from fresh state and a ZYR_DEBUG it sets itself still takes effect.
        ZYRBase::cvDebugMode = -1;
        ZYRApiException::cvMessageCatalogue.clear();
        ZYRMessageCatalogue::ivMsgCat.clear();
    }
    void TearDown() override {
        // The holder is emptied first, so an exception left by a test, even by one that stopped at
        // an ASSERT, is released.
        ZYRException::clear(holder_);
        ZYRMsg::pcvMessageCatalogue = savedCatalogue_;
        if (hadDebug_)
            setenv("ZYR_DEBUG", savedDebug_.c_str(), 1);
        else
            unsetenv("ZYR_DEBUG");
        if (hadBin_)
            setenv("ZYR_BIN_DIR", savedBin_.c_str(), 1);
        else
            unsetenv("ZYR_BIN_DIR");
        // Reset again so that the names and the switch cached by this test do not reach the next
        // one.
        ZYRBase::cvDebugMode = -1;
        ZYRApiException::cvMessageCatalogue.clear();
        ZYRMessageCatalogue::ivMsgCat.clear();
    }

    static std::string builtCatalogue() {
        const char* bin = std::getenv("ZYR_BIN_DIR");
        return std::string(bin != nullptr ? bin : ".") + "/zyr.cat";
    }

    ZYRException* holder_ = nullptr;

private:
    const char* savedCatalogue_ = nullptr;
    bool hadDebug_ = false, hadBin_ = false;
    std::string savedDebug_, savedBin_;
};

const char* const cvEmptyNameText = "The name is empty or consists of blanks only.";

TEST(ExceptionNames, SeveritiesAndComponents) {
    // -1, -2 and 7 have no case of their own and show the default "(E)"; only -3 among the
    // negative values is "(S)".
    const std::pair<short, const char*> severities[] = {{0, "(I)"},  {1, "(W)"}, {-1, "(E)"},
                                                        {-2, "(E)"}, {7, "(E)"}, {-3, "(S)"}};
    for (const auto& [value, name] : severities)
        EXPECT_EQ(ZYRException::severity(value), name) << value;

    // 3 and 5 are gaps inside the range, 12 and -1 lie outside it; all four must end in the
    // default name.
    const std::pair<ZYR_Component, const char*> components[] = {{0, "Data Access API"},
                                                                {1, "Processing Library"},
                                                                {2, "Kernel"},
                                                                {3, "Unknown Component"},
                                                                {4, "Environment Layer API"},
                                                                {5, "Unknown Component"},
                                                                {6, "KOV Class Library"},
                                                                {7, "Vantra Call Level Interface"},
                                                                {8, "Result API"},
                                                                {9, "Graphical User Interface"},
                                                                {12, "Unknown Component"},
                                                                {-1, "Unknown Component"}};
    for (const auto& [value, name] : components)
        EXPECT_EQ(ZYRException::componentName(value), name) << value;
}

TEST_F(SessionGuard, ApiExceptionTakesItsTextFromTheBuiltCatalogue) {
    ASSERT_TRUE(std::filesystem::exists(builtCatalogue()));
    // The return value is the severity passed in, so a caller can return the result of the
    // assignment directly.
    EXPECT_EQ(assignException(holder_, -1, 1016), -1);
    ASSERT_NE(holder_, nullptr);
    ZYR_ExceptionType type;
    ZYR_Component component;
    long number = 0;
    short severity = 0;
    std::string text;
    holder_->get(type, component, number, severity, text);
    EXPECT_EQ(type, ZYR_ApiExceptionType);
    EXPECT_EQ(component, 4);
    EXPECT_EQ(number, 1016);
    EXPECT_EQ(severity, -1);
    EXPECT_EQ(text, cvEmptyNameText);

    // Inserts are put in; the same text is had outside an exception.
    assignException(holder_, -2, 1050, "-7");
    // The holder was not cleared between the two assignments: the second replaces the exception
    // for 1016, and the insert "-7" lands inside the sentence.
    holder_->get(type, number, text);
    EXPECT_EQ(text, "The memory size -7 is negative.");
    long n = 1050;
    ZYRMessageCatalogue::getMessageText(n, text, "-7");
    EXPECT_EQ(text, "The memory size -7 is negative.");
}

TEST_F(SessionGuard, KernelNumbersFallBackToTheKernelsTexts) {
    // 2098 is a message of the kernel's message service, not of the API.
    std::string raw;
    // The raw text is read straight from the catalogue, so the expected value follows its wording
    // instead of repeating it here.
    ASSERT_TRUE(ZYRCatText::lookup(builtCatalogue().c_str(), 1, 2098, raw));
    // The eight remaining entries are null, matching an exception that was given one insert.
    const char* inserts[9] = {"f"};
    assignException(holder_, -2, 0, 2098, "f");
    ZYR_ExceptionType type;
    long number;
    std::string text;
    holder_->get(type, number, text);
    EXPECT_EQ(text, ZYRCatText::format(raw, inserts));
    // Guards against a false match: the default text would mean that the number was not found at
    // all.
    EXPECT_NE(text, ZYRApiException::cvDefaultText);
}

TEST_F(SessionGuard, MissingCatalogueGivesTheDefaultText) {
    // A writable array, because mkdtemp replaces the X characters in place.
    char dir[] = "/tmp/zyrapi_nocat_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string missing = std::string(dir) + "/zyr.cat";
    // The string must stay alive while the look-ups below run, since the global holds only a
    // pointer to its characters.
    ZYRMsg::pcvMessageCatalogue = missing.c_str();
    setenv("ZYR_BIN_DIR", dir, 1);

    assignException(holder_, -1, 1016);
    ZYR_ExceptionType type;
    long number = 0;
    std::string text;
    holder_->get(type, number, text);
    // The number survives although its text cannot be found, so a caller can still identify the
    // failure.
    EXPECT_EQ(number, 1016);
    EXPECT_EQ(text, "(E) An exception occurred in the KOV Data Mining API.");
    // The name is reported even though no such file exists.
    EXPECT_EQ(ZYRApiException::getMessageCatalogue(), missing);
    long n = 1016;
    ZYRMessageCatalogue::getMessageText(n, text);
    EXPECT_EQ(text, "(E) An exception occurred in the KOV Data Mining API.");
    rmdir(dir);
}

TEST_F(SessionGuard, DebugModeWritesOneLinePerExceptionAndTheCatalogueOnce) {
    // Blanks around the word and the capital letter are deliberate: the switch must accept them.
    setenv("ZYR_DEBUG", " On ", 1);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    assignException(holder_, -1, 1016);
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string out = ::testing::internal::GetCapturedStdout();
    // The parts are number, severity name, component name and text, so 1016 with severity -1
    // starts "1016 (E) Environment Layer API: ".
    EXPECT_EQ(err, std::string("1016 (E) Environment Layer API: ") + cvEmptyNameText + "\n");
    // The catalogue name goes to standard output and the exception line to standard error, hence
    // the two captures.
    EXPECT_EQ(out, "API messagecatalog " + ZYRApiException::getMessageCatalogue() + "\n");

    // Later look-ups use the cached name and say nothing more.
    ::testing::internal::CaptureStdout();
    ZYR_ExceptionType type;
    long number;
    std::string text;
    holder_->get(type, number, text);
    // An empty capture shows that the second look-up did not announce the catalogue again.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST(ExceptionHolders, AssigningReplacesAndDeletesTheHeldException) {
    int deaths = 0;
    // The holder owns this object, so its destructor must run when the next assignment replaces
    // it.
    ZYRException* holder = new CountedException(deaths);
    assignException(holder, -2, 1001);
    EXPECT_EQ(deaths, 1);

    // The counts are read into locals before any EXPECT runs, as the test macros may allocate
    // memory themselves.
    const long before = liveBlocks.load();
    // One exception is created and one deleted, so the count must end where it began; a leaked
    // predecessor would leave it higher.
    assignException(holder, -1, 1000, "x");
    const long after = liveBlocks.load();
    // The first exception went when the second came.
    EXPECT_EQ(after, before);
    long number = 0;
    ZYR_ExceptionType type;
    holder->get(type, number);
    EXPECT_EQ(number, 1000);
    const long held = liveBlocks.load();
    ZYRException::clear(holder);
    const long cleared = liveBlocks.load();
    EXPECT_EQ(holder, nullptr);
    // A difference of exactly one also shows that this exception, with its short insert "x", owns
    // no further heap block.
    EXPECT_EQ(cleared, held - 1);
}

TEST(ExceptionHolders, MoveBetweenHolders) {
    int deaths = 0;
    ZYRException* shared = new CountedException(deaths);
    ZYRException* a = shared;
    ZYRException* b = shared;
    // Both holders have the same pointer, so nothing may be deleted and the source keeps its value
    // instead of becoming null.
    ZYRException::move(a, b);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(a, shared);
    EXPECT_EQ(b, shared);

    int otherDeaths = 0;
    ZYRException* c = new CountedException(otherDeaths);
    ZYRException* moved = c;
    // This deletes the object in b, which a still points to; a must not be used from here on.
    ZYRException::move(c, b);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(b, moved);
    EXPECT_EQ(c, nullptr);
    ZYRException* empty = nullptr;
    // Moving from an empty holder still releases the target's exception, so b ends up null.
    ZYRException::move(empty, b);
    EXPECT_EQ(otherDeaths, 1);
    EXPECT_EQ(b, nullptr);
}

TEST(ExceptionHolders, OutOfMemorySharesThePreBuiltException) {
    ZYRException* a = nullptr;
    ZYRException* b = nullptr;
    const std::bad_alloc exhausted;
    // The requested severity is -2 but the result is -3: running out of memory overrides what the
    // caller asked for.
    EXPECT_EQ(assignException(a, -2, &exhausted), -3);
    EXPECT_EQ(assignException(b, -2, &exhausted), -3);
    EXPECT_EQ(a, ZYRApiException::pcvOutOfMemory);
    // Same address in both holders: no new exception is built at a moment when memory may be
    // exhausted.
    EXPECT_EQ(b, a);

    // Empties a only; b must still be able to use the shared object.
    ZYRException::clear(a);
    int deaths = 0;
    ZYRException* other = new CountedException(deaths);
    // Replacing the shared exception by move, and then assigning and clearing again, covers the
    // ways in which a holder lets go of it.
    ZYRException::move(other, b);
    assignException(b, -1, 1016);
    ZYRException::clear(b);

    ZYR_ExceptionType type;
    ZYR_Component component;
    long number = 0;
    short severity = 0;
    // Reads the shared object after both holders dropped it; number 1003 and severity -3 must be
    // intact.
    ZYRApiException::pcvOutOfMemory->get(type, component, number, severity);
    EXPECT_EQ(number, 1003);
    EXPECT_EQ(severity, -3);
    EXPECT_EQ(component, 4);
}

TEST_F(SessionGuard, LibraryExceptionsKeepTheirIdAndText) {
    // Carries an error code, which becomes the exception's number; the out_of_range further down
    // has none and gives 0.
    const std::system_error denied(EACCES, std::generic_category(), "open");
    setenv("ZYR_DEBUG", "on", 1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(assignException(holder_, -2, &denied), -2);
    // The debug line names the caught object's dynamic type, not its message, and has no leading
    // number.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "(E) KOV Class Library: std::system_error\n");
    ZYR_ExceptionType type;
    ZYR_Component component;
    long number = 0;
    short severity = 0;
    // The insert starts as "x" so that the later check proves getInfo cleared it.
    std::string text, insert = "x";
    holder_->get(type, component, number, severity, text);
    EXPECT_EQ(type, ZYR_KovclExceptionType);
    EXPECT_EQ(component, 6);
    EXPECT_EQ(number, EACCES);
    // The text is compared with what() because its wording comes from the library and the system.
    EXPECT_EQ(text, denied.what());
    holder_->getInfo(insert);
    EXPECT_EQ(insert, "");

    const std::out_of_range range("index");
    assignException(holder_, -1, &range);
    holder_->get(type, number, text);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(text, "index");
}

TEST(ExceptionHolders, CliExceptionsCarryTheDatabasesText) {
    ZYRException* holder = nullptr;
    // The code 2303 and SQLSTATE "42P01" travel separately: get() returns the first, only
    // getSqlState() the second.
    EXPECT_EQ(assignCliException(holder, -2, 2303, "relation does not exist", "42P01"), -2);
    ZYR_ExceptionType type;
    ZYR_Component component;
    long number = 0;
    short severity = 0;
    std::string text;
    holder->get(type, component, number, severity, text);
    EXPECT_EQ(type, ZYR_CliExceptionType);
    EXPECT_EQ(component, 7);
    EXPECT_EQ(number, 2303);
    EXPECT_EQ(text, "relation does not exist");
    // The SQLSTATE is not part of the base interface, so the cast is needed; it relies on the kind
    // checked above.
    EXPECT_EQ(static_cast<ZYRCliException*>(holder)->getSqlState(), "42P01");
    // All nine strings are filled first, so one that getInfo skipped would show up as "x".
    std::string inserts[9];
    for (auto& s : inserts)
        s = "x";
    holder->getInfo(inserts[0], inserts[1], inserts[2], inserts[3], inserts[4], inserts[5],
                    inserts[6], inserts[7], inserts[8]);
    for (const auto& s : inserts)
        EXPECT_EQ(s, "");
    ZYRException::clear(holder);
}

TEST(ExceptionHolders, ApiInsertsAndTheTextConstructor) {
    // Built on the stack without a holder and without a severity; the checks below expect -2 and
    // component 4 as defaults.
    ZYRApiException e(1013, "ZYR_BIN_DIR");
    std::string first, i[9];
    e.getInfo(first);
    EXPECT_EQ(first, "ZYR_BIN_DIR");
    e.getInfo(i[0], i[1], i[2], i[3], i[4], i[5], i[6], i[7], i[8]);
    EXPECT_EQ(i[0], "ZYR_BIN_DIR");
    // One insert was given, so the last of the nine places comes back empty.
    EXPECT_EQ(i[8], "");
    EXPECT_EQ(e.getSeverity(), -2);
    EXPECT_EQ(e.getComponent(), 4);
}

} // namespace
