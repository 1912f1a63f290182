/*
 * Checks error chains: linked, reference-counted records in which each error points to its cause.
 * Records are made, pushed in front of a chain or wrapped around one, then read back as text or as
 * codes by position. Releasing a record drops one holder and moves on to its cause only when the
 * record itself is freed. The texts of system and run-time errors are tested alongside.
 */
#include "core/ErrorChain.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Memory.h"

namespace {

// Copies the text and releases the handle, so a call can be compared directly without leaking.
std::string takeText(PString* handle) {
    std::string text = PString::text(handle) ? PString::text(handle) : "<null>";
    PString::release(handle);
    return text;
}

std::string formatted(const KUtils::ErrorRecord* chain, size_t size) {
    // The eight spare bytes are guards: a write past the given size would overwrite the first '#'.
    std::string buffer(size + 8, '#');
    const size_t length = KUtils::formatErrorChain(chain, buffer.data(), size);
    EXPECT_EQ(buffer[length], '\0');
    EXPECT_EQ(buffer[size], '#') << "wrote past the buffer";
    return buffer.substr(0, length);
}

// A chain of three: Outer::run (-1) <- Middle::step (-2, no message) <- no source (5).
KUtils::ErrorRecord* threeRecords() {
    KUtils::ErrorRecord* chain = nullptr;
    // Without a source the text has no bracketed part, only "5: root cause".
    KUtils::makeError(chain, nullptr, 5, "root %s", "cause");
    KUtils::pushError(chain, "Middle::step", -2, nullptr);
    KUtils::ErrorRecord* outer = nullptr;
    // wrapError takes over the caller's reference and sets chain to null, so only outer has to be
    // released.
    KUtils::wrapError(outer, chain, "Outer::run", -1, "failed after %d tries", 3);
    EXPECT_EQ(chain, nullptr);
    return outer;
}

int freedRecords = 0;
// Set as the release function of a record, it counts the free and still returns the memory.
void countingFree(void* block) {
    ++freedRecords;
    KUtils::memFree(block);
}

} // namespace

TEST(ErrorChain, TextOfAChainInBothForms) {
    KUtils::ErrorRecord* chain = threeRecords();
    const std::string expected = "[Outer::run] -1: failed after 3 tries | [Middle::step] -2 | 5: root cause";
    EXPECT_EQ(takeText(KUtils::getErrorText(chain)), expected);
    EXPECT_EQ(formatted(chain, 200), expected);

    EXPECT_EQ(takeText(KUtils::getErrorText(nullptr)), "No error");
    EXPECT_EQ(formatted(nullptr, 100), "No error");
    EXPECT_EQ(formatted(nullptr, 4), "No ");
    KUtils::releaseError(chain);
}

TEST(ErrorChain, FormatIntoASmallBufferCutsAtARecordFragment) {
    KUtils::ErrorRecord* chain = threeRecords();
    const std::string first = "[Outer::run] -1: failed after 3 tries";
    // The size includes the terminator. Separators may be cut anywhere, but a source or a code is
    // written whole or not at all. With 20 extra bytes, " | [Middle::step] " takes 18 and the
    // terminator one; the single byte left cannot hold "-2", so the text ends there.
    struct Case {
        size_t size;
        std::string text;
    } const cases[] = {
        {first.size() + 1, first},
        {first.size() + 4, first + " | "},            // the second source does not fit whole
        {first.size() + 3, first + " |"},             // the separator is cut to what remains
        {first.size() + 2, first + " "},
        {first.size() + 20, first + " | [Middle::step] "},
        {10, ""},                                     // even the first source fragment does not fit
        {1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatted(chain, c.size), c.text) << "size " << c.size;
    KUtils::releaseError(chain);
}

TEST(ErrorChain, MessagesAreCutTo510Characters) {
    const std::string longMessage(600, 'm');
    KUtils::ErrorRecord* chain = nullptr;
    KUtils::makeError(chain, "Long::message", -1, "%s", longMessage.c_str());
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(std::strlen(chain->message), 510u);
    EXPECT_EQ(chain->refCount, 1u);
    EXPECT_EQ(chain->next, nullptr);
    KUtils::releaseError(chain);
}

TEST(ErrorChain, CodesByPosition) {
    KUtils::ErrorRecord* chain = threeRecords();
    EXPECT_EQ(KUtils::getErrorCode(chain), -1);
    EXPECT_EQ(KUtils::getErrorCode(chain, 1), -2);
    EXPECT_EQ(KUtils::getErrorCode(chain, 2), 5);
    // Positions past the end, negative ones and an empty chain all give 0, the same as a record
    // whose code is 0 would.
    EXPECT_EQ(KUtils::getErrorCode(chain, 3), 0);
    EXPECT_EQ(KUtils::getErrorCode(chain, -1), 0);
    EXPECT_EQ(KUtils::getErrorCode(nullptr), 0);
    KUtils::releaseError(chain);

    KUtils::ErrorRecord* cause = nullptr;
    KUtils::ErrorRecord* wrapped = nullptr;
    // Wrapping an empty cause gives a chain of one record.
    KUtils::wrapError(wrapped, cause, "Only::one", -3, "alone");
    EXPECT_EQ(KUtils::getErrorCode(wrapped, 1), 0);
    EXPECT_EQ(wrapped->next, nullptr);
    KUtils::releaseError(wrapped);
}

TEST(ErrorChain, ReleasingFreesOnlyWhatNoHolderCounts) {
    KUtils::ErrorRecord* chain = threeRecords();
    for (KUtils::ErrorRecord* record = chain; record; record = record->next)
        record->releaseFunction = countingFree;

    // A second holder of the middle record keeps it and its cause alive.
    KUtils::ErrorRecord* middle = nullptr;
    // The middle record now has two holders: the outer record's next pointer and this variable.
    KUtils::assignError(middle, chain->next);
    EXPECT_EQ(middle->refCount, 2u);
    // Assigning a holder to itself must leave the count at 2.
    KUtils::assignError(middle, middle);
    EXPECT_EQ(middle->refCount, 2u);

    freedRecords = 0;
    // Only the outer record goes; the middle one drops to a single holder, which stops the release
    // there.
    KUtils::releaseError(chain);
    EXPECT_EQ(chain, nullptr);
    EXPECT_EQ(freedRecords, 1);
    // The last holder leaves, so the middle record and its cause are freed: 1 + 2 = 3.
    KUtils::releaseError(middle);
    EXPECT_EQ(freedRecords, 3);
    // The pointer was set to null by the first release, so a second one does nothing.
    KUtils::releaseError(middle);
    EXPECT_EQ(freedRecords, 3);
}

TEST(ErrorChain, AssignReleasesTheOldChain) {
    KUtils::ErrorRecord* first = nullptr;
    KUtils::makeError(first, "A::a", -1, "first");
    KUtils::ErrorRecord* second = nullptr;
    KUtils::makeError(second, "B::b", -2, "second");
    KUtils::ErrorRecord* holder = nullptr;
    KUtils::assignError(holder, first);
    // The holder gives up first before it keeps second, so each variable below still has its own
    // reference to release.
    KUtils::assignError(holder, second);  // first drops back to one holder
    EXPECT_EQ(first->refCount, 1u);
    EXPECT_EQ(second->refCount, 2u);
    KUtils::releaseError(holder);
    KUtils::releaseError(first);
    KUtils::releaseError(second);
}

TEST(ErrorChain, SystemAndRunTimeErrorTexts) {
    // The expected wording is that of an English Windows, without the line break that the system
    // puts at the end of its messages.
    EXPECT_EQ(takeText(KUtils::getWin32ErrorText(2u)), "(2) The system cannot find the file specified.");
    // Code 0 gives no text at all here, while errno 0 below still gives its number.
    EXPECT_EQ(KUtils::getWin32ErrorText(0u), nullptr);
    EXPECT_EQ(takeText(KUtils::getLastErrorText(5u)), "(5) Access is denied.");
    // The code is printed as unsigned decimal, and one unknown to the system leaves just the
    // number and a space.
    EXPECT_EQ(takeText(KUtils::getWin32ErrorText(0xFFFFFFF0u)), "(4294967280) ");

    EXPECT_EQ(takeText(KUtils::getErrnoText(ENOENT)), "(2) " + std::string(std::strerror(ENOENT)));
    EXPECT_EQ(takeText(KUtils::getErrnoText(0)), "(0) ");
    PString* out = nullptr;
    KUtils::getErrnoText(out, EACCES);
    // rfind with position 0 tests for a prefix, which leaves the wording after the number open.
    EXPECT_EQ(takeText(out).rfind("(13) ", 0), 0u);
}

TEST(ErrorChain, LongChainsReleaseWithoutDeepRecursion) {
    KUtils::ErrorRecord* chain = nullptr;
    // A release that called itself once per record would need 200000 nested calls and could
    // exhaust the stack.
    for (int i = 0; i < 200000; ++i)
        ASSERT_NE(KUtils::pushError(chain, "Deep::chain", -i, nullptr), nullptr);
    KUtils::releaseError(chain);
    EXPECT_EQ(chain, nullptr);
}
