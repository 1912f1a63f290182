/*
 * Checks the counted text object PString and the arrays that hold its handles or other items. A
 * handle is a plain pointer that static functions fill, share and release: sharing raises
 * refCount, and writing through a shared handle first gives it an object of its own. A null handle
 * and an empty text are different values, and the tests keep them apart. Pointer comparisons and
 * refCount tell sharing from copying, so a change to when counts move will show up here even if
 * the texts stay right.
 */
#include "core/PString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Holds a handle for the length of a test and releases it at the end.
struct Held {
    PString* handle = nullptr;
    // Runs also when a failed ASSERT leaves the test early, so handles do not leak. A handle that
    // stayed null needs no special case.
    ~Held() { PString::release(handle); }
};

std::string textOf(const PString* handle) {
    const char* text = PString::text(handle);
    // The marker keeps a null text distinct from "", and std::string must not be built from a null
    // pointer.
    return text ? text : "<null>";
}

TEST(PString, AssignNTakesAPrefixAndReleasesForNothing) {
    Held text;
    PString::assignN(text.handle, "abcdef", 3);
    EXPECT_EQ(textOf(text.handle), "abc");
    // The count is a limit, not a length: 10 stops at the NUL behind "xy".
    PString::assignN(text.handle, "xy", 10);
    EXPECT_EQ(textOf(text.handle), "xy");
    // A count of zero releases the handle and leaves it null, not an empty text. A null source
    // does the same whatever the count.
    PString::assignN(text.handle, "xy", 0);
    EXPECT_EQ(text.handle, nullptr);
    PString::fromText(text.handle, "z");
    PString::assignN(text.handle, nullptr, 4);
    EXPECT_EQ(text.handle, nullptr);
}

TEST(PString, ConcatJoinsTextsAndTakesNullAsEmpty) {
    // The returned handle already carries a reference, which Held takes over and releases.
    Held two{PString::concat2("C:\\", "App")};
    EXPECT_EQ(textOf(two.handle), "C:\\App");
    Held three{PString::concat3("a", nullptr, "c")};
    EXPECT_EQ(textOf(three.handle), "ac");
    // Two nulls still give an object with an empty text here, while concat further down gives a
    // null handle for two nulls.
    Held empty{PString::concat2(nullptr, nullptr)};
    EXPECT_EQ(textOf(empty.handle), "");
}

TEST(PString, ConcatSharesTheFirstTextWhenNothingIsAdded) {
    Held first;
    PString::fromText(first.handle, "C:\\App");
    // With nothing to add, concat returns the same object and counts one more reference, so both
    // Held locals must release it.
    Held same{PString::concat(first.handle, "")};
    EXPECT_EQ(same.handle, first.handle);
    EXPECT_EQ(first.handle->refCount.load(), 2u);
    Held joined{PString::concat(first.handle, "\\bin")};
    EXPECT_EQ(textOf(joined.handle), "C:\\App\\bin");
    Held copy{PString::concat(nullptr, "x")};
    EXPECT_EQ(textOf(copy.handle), "x");
    Held none{PString::concat(nullptr, nullptr)};
    EXPECT_EQ(none.handle, nullptr);
}

} // namespace

TEST(PString, FromTextKeepsEmptyAndNullApart) {
    Held empty, none;
    PString::fromText(empty.handle, "");
    PString::fromText(none.handle, nullptr);
    ASSERT_NE(empty.handle, nullptr);
    EXPECT_STREQ(PString::text(empty.handle), "");
    EXPECT_EQ(empty.handle->refCount.load(), 1u);
    EXPECT_EQ(none.handle, nullptr);
    EXPECT_EQ(PString::text(none.handle), nullptr);
}

TEST(PString, ReleasingTheLastOfTwoHandlesFreesOnce) {
    PString* first = nullptr;
    PString::fromText(first, "shared");
    PString* second = nullptr;
    // Both handles now point to one object, so the first release may only lower the count and null
    // its own handle.
    PString::copyHandle(second, first);
    EXPECT_EQ(first->refCount.load(), 2u);
    PString::release(first);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second->refCount.load(), 1u);
    EXPECT_EQ(textOf(second), "shared");
    PString::release(second);  // the sanitizer build reports a double or missing free
    EXPECT_EQ(second, nullptr);
    PString::release(second);  // a null handle is nothing to do
    EXPECT_EQ(second, nullptr);
}

TEST(PString, WritingASharedTextLeavesTheOtherHolderAlone) {
    Held mine, theirs;
    PString::fromText(mine.handle, "original");
    PString::copyHandle(theirs.handle, mine.handle);
    // The object has two holders, so assign must detach: mine gets a new object, and theirs is
    // left as the sole holder with a count of 1.
    PString::assign(mine.handle, "changed");
    EXPECT_EQ(textOf(mine.handle), "changed");
    EXPECT_EQ(textOf(theirs.handle), "original");
    EXPECT_NE(mine.handle, theirs.handle);
    EXPECT_EQ(theirs.handle->refCount.load(), 1u);

    // Shares again, which also releases the "original" object theirs was holding. The append below
    // must then detach just as assign did.
    PString::copyHandle(theirs.handle, mine.handle);
    PString::append(mine.handle, "!");
    EXPECT_EQ(textOf(mine.handle), "changed!");
    EXPECT_EQ(textOf(theirs.handle), "changed");
}

TEST(PString, AssignAndAppendOnNullHandlesAndNullTexts) {
    Held held;
    PString::append(held.handle, nullptr);
    EXPECT_EQ(held.handle, nullptr);
    // Appending to a null handle creates the object, while the null text above created nothing.
    PString::append(held.handle, "ab");
    EXPECT_EQ(textOf(held.handle), "ab");
    PString::append(held.handle, "cd");
    EXPECT_EQ(textOf(held.handle), "abcd");
    PString::assign(held.handle, PString::text(held.handle));  // its own text: nothing
    EXPECT_EQ(textOf(held.handle), "abcd");
    PString::assign(held.handle, nullptr);
    EXPECT_EQ(held.handle, nullptr);
}

TEST(PString, OwnTextAsSourceSurvivesTheBufferMoving) {
    Held held;
    PString::fromText(held.handle, "0123456789");
    // The source lies inside the buffer that has to grow from 10 to 20 characters, so it must be
    // copied before the old buffer goes away.
    PString::append(held.handle, PString::text(held.handle));
    EXPECT_EQ(textOf(held.handle), "01234567890123456789");
    // Offset 15 of 20 leaves "56789". The source is a tail of the text being replaced, so it must
    // be read before it is overwritten or freed.
    PString::assign(held.handle, PString::text(held.handle) + 15);
    EXPECT_EQ(textOf(held.handle), "56789");
}

TEST(PString, AppendToAnObjectWithoutText) {
    Held held;
    // A non-null handle may also have no text at all, so callers of PString::text cannot take a
    // non-null handle as proof of a text.
    held.handle = new PString(0);
    ASSERT_NE(held.handle, nullptr);
    EXPECT_EQ(PString::text(held.handle), nullptr);
    PString::append(held.handle, "x");
    EXPECT_EQ(textOf(held.handle), "x");
}

TEST(PString, MakeUniqueKeepsOrDropsTheText) {
    Held held, other;
    PString::fromText(held.handle, "abcdef");
    PString::copyHandle(other.handle, held.handle);
    // The object is shared, so this handle gets its own copy, cut to three characters, while the
    // other keeps all six.
    char* buffer = PString::makeUnique(held.handle, 3, true);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(textOf(held.handle), "abc");
    EXPECT_EQ(textOf(other.handle), "abcdef");
    EXPECT_EQ(held.handle->refCount.load(), 1u);

    PString::copyHandle(other.handle, held.handle);
    // With false the old text is not carried over, and the new buffer starts as an empty string.
    buffer = PString::makeUnique(held.handle, 10, false);
    ASSERT_NE(buffer, nullptr);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(textOf(other.handle), "abc");
}

TEST(PString, MoveAssignTakesTheObjectWithoutCounting) {
    Held target, source;
    PString::fromText(target.handle, "old");
    PString::fromText(source.handle, "new");
    PString* object = source.handle;
    PString::moveAssign(target.handle, source.handle);
    EXPECT_EQ(target.handle, object);
    EXPECT_EQ(source.handle, nullptr);
    EXPECT_EQ(object->refCount.load(), 1u);
    // Moving a handle onto itself must change nothing. Releasing the target first or nulling the
    // source last would lose the text.
    PString::moveAssign(target.handle, target.handle);
    EXPECT_EQ(textOf(target.handle), "new");
}

// With a positive step the capacity becomes the next multiple above the count, even when the count
// is itself a multiple: 100 with step 100 gives 200. An exact request gives 7 for 7, step -1 gives
// 5 for 5, and a count that fits leaves the capacity alone.
TEST(PStringArray, ResizeFollowsTheGrowthRule) {
    struct Case {
        int32_t step;
        int32_t startCapacity;
        int32_t newCount;
        bool exact;
        int32_t capacity;
    } const cases[] = {
        {100, 0, 1, false, 100},  {100, 0, 100, false, 200}, {0, 3, 7, false, 12},
        {-1, 0, 5, false, 5},     {100, 0, 7, true, 7},      {16, 32, 20, false, 32},
    };
    for (const Case& c : cases) {
        PStringArray array(c.step);
        if (c.startCapacity > 0) {
            // An exact resize sets the starting capacity without the step rounding it up.
            ASSERT_TRUE(array.resize(c.startCapacity, true));
        }
        ASSERT_TRUE(array.resize(c.newCount, c.exact));
        EXPECT_EQ(array.capacity, c.capacity) << "step " << c.step << " to " << c.newCount;
        EXPECT_EQ(array.count, c.newCount);
    }
}

TEST(PStringArray, ShrinkingAndGrowingWithinTheCapacityKeepsHandles) {
    PStringArray array(4);
    ASSERT_TRUE(array.resize(3));
    PString::fromText(array[0], "a");
    PString::fromText(array[1], "b");
    PString::fromText(array[2], "c");
    PString* third = array[2];
    // Shrinking lowers the count but keeps the handles behind it, so growing back finds the same
    // objects in their slots.
    ASSERT_TRUE(array.resize(1));
    ASSERT_TRUE(array.resize(3));
    EXPECT_EQ(array[2], third);
    EXPECT_EQ(textOf(array[1]), "b");

    // Growing beyond the capacity carries the used handles and releases the rest.
    ASSERT_TRUE(array.resize(1));
    // Only the one handle within the count moves to the new block. It moves without being counted
    // again, so its refCount stays 1.
    ASSERT_TRUE(array.resize(9));
    EXPECT_EQ(textOf(array[0]), "a");
    EXPECT_EQ(array[1], nullptr);
    EXPECT_EQ(array[2], nullptr);
    EXPECT_EQ(array[0]->refCount.load(), 1u);
}

TEST(PStringArray, CopyCountsTheHandlesAndDestroyItemsEmpties) {
    PStringArray array(8);
    ASSERT_TRUE(array.resize(2));
    PString::fromText(array[0], "x");
    {
        // The copy has its own slots but shares the objects, and its destructor gives the
        // references back.
        PStringArray copy(array);
        EXPECT_EQ(copy.count, 2);
        EXPECT_EQ(copy[0], array[0]);
        EXPECT_EQ(array[0]->refCount.load(), 2u);
    }
    EXPECT_EQ(array[0]->refCount.load(), 1u);
    array.destroyItems();
    EXPECT_EQ(array.count, 0);
    EXPECT_EQ(array.capacity, 0);
    EXPECT_EQ(array.items, nullptr);
    EXPECT_EQ(array.growthStep, 8);
}

TEST(PIntArray, SetCountCopiesTheItemsAndRefusesImpossibleCounts) {
    PIntArray numbers(2);
    for (int32_t i = 0; i < 10; ++i) {
        // Growth happens only when the count exceeds the capacity, so the tenth item still fits in
        // 10.
        ASSERT_TRUE(numbers.setCount(numbers.count + 1));
        numbers[numbers.count - 1] = i * i;
    }
    EXPECT_EQ(numbers.capacity, 10);  // 2, 4, 6, 8, 10: the next multiple above each new count
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(numbers[i], i * i);
    // A refused count must leave the array as it was.
    EXPECT_FALSE(numbers.setCount(-1));
    EXPECT_EQ(numbers.count, 10);
}

TEST(PStringPair, CopiesCountAndClearReleases) {
    PStringPair pair;
    PString::fromText(pair.first, "name");
    PString::fromText(pair.second, "value");
    PStringPairArray pairs(2);
    ASSERT_TRUE(pairs.setCount(1));
    // Assigning a pair shares both texts, so each object gains a reference.
    pairs[0] = pair;
    EXPECT_EQ(pair.first->refCount.load(), 2u);
    // Five items exceed the first capacity, so the pair really is moved.
    ASSERT_TRUE(pairs.setCount(5));  // moves into a new block without changing counts
    EXPECT_EQ(pair.first->refCount.load(), 2u);
    EXPECT_EQ(textOf(pairs[0].second), "value");
    pair.clear();
    EXPECT_EQ(pair.first, nullptr);
    EXPECT_EQ(pairs[0].first->refCount.load(), 1u);
}
