/*
 * Exercises PStringBuilder through its calls and its visible fields: buffer sizing, borrowed
 * buffers, appends, joins, filtering and copies. A builder given neither text nor buffer has a
 * null text until something is appended. Capacity includes the closing NUL, so the expected sizes
 * start from the text length plus one and are then rounded up to blocks or raised by the growth
 * factor. The tests share no state, and their text helper maps a null text to a visible marker so
 * that it never compares equal to an empty one.
 */
#include "core/PStringBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/TextFunctions.h"

namespace {

std::string textOf(const PStringBuilder& builder) {
    return builder.getText() ? builder.getText() : "<null>";
}

} // namespace

// The block size is held between 16 and 2^30. A factor of 1 or -2 becomes 0, which leaves growth
// to the block rule, and 5000 is cut to 1024. No buffer exists after construction, hence the null
// text.
TEST(PStringBuilder, ConstructionClampsBlockSizeAndFactor) {
    struct Case {
        int64_t block;
        float factor;
        int64_t wantBlock;
        float wantFactor;
    } const cases[] = {
        {1024, 0.0f, 1024, 0.0f}, {1, 1.0f, 16, 0.0f},           {int64_t{1} << 40, 1.7f, int64_t{1} << 30, 1.7f},
        {128, 5000.0f, 128, 1024.0f}, {-5, -2.0f, 16, 0.0f},
    };
    for (const Case& c : cases) {
        PStringBuilder builder(c.block, c.factor);
        EXPECT_EQ(builder.getBlockSize(), c.wantBlock);
        EXPECT_EQ(builder.growthFactor, c.wantFactor);
        EXPECT_EQ(builder.getText(), nullptr);
    }
    PStringBuilder fromText("hello world, 17 b");  // 17 bytes: block 32
    // With its NUL the text takes 18 bytes, and the next multiple of 16 is 32. An empty text falls
    // back to a block of 1024.
    EXPECT_EQ(fromText.getBlockSize(), 32);
    EXPECT_EQ(fromText.capacity, 32);
    EXPECT_EQ(textOf(fromText), "hello world, 17 b");
    EXPECT_EQ(PStringBuilder("").getBlockSize(), 1024);
}

TEST(PStringBuilder, CapacityGrowsInBlocksOrByTheFactor) {
    struct Case {
        int64_t block;
        float factor;
        int64_t startCapacity;  // reached first with a text of startCapacity - 1 bytes
        int64_t textLength;
        int64_t capacity;
    } const cases[] = {
        {1024, 0.0f, 0, 1023, 1024},
        {1024, 0.0f, 1024, 1024, 2048},
        {16, 1.7f, 160, 160, 272},  // 160 x 1.7 = 272, a multiple of 16 already
        {16, 1.7f, 160, 600, 608},  // the block rule wins when it gives more
        {100, 1.5f, 100, 100, 200},
    };
    for (const Case& c : cases) {
        PStringBuilder builder(c.block, c.factor);
        if (c.startCapacity > 0) {
            // One byte stays free for the NUL, so 159 characters fill a capacity of 160 exactly.
            // The ASSERT stops the test if that start is wrong, because the growth checked below
            // is worked out from it.
            builder.appendRepeated('x', c.startCapacity - 1);
            ASSERT_EQ(builder.capacity, c.startCapacity);
        }
        // Adds just what is missing to reach the wanted length. In the second row 1023 characters
        // are present; one more needs 1025 bytes with the NUL, so the capacity goes to 2048.
        builder.appendRepeated('y', c.textLength - builder.getLength());
        // In the last row 100 x 1.5 is only 150, while 101 bytes need two blocks of 100, so 200 is
        // expected.
        EXPECT_EQ(builder.capacity, c.capacity) << "block " << c.block << " factor " << c.factor;
        EXPECT_EQ(builder.getLength(), c.textLength);
        EXPECT_EQ(builder.getText()[c.textLength], '\0');
    }
}

TEST(PStringBuilder, CallerBufferIsUsedThenLeftToItsOwner) {
    char callerBuffer[128] = "kept";
    {
        // The flag tells the builder to keep what the buffer holds, so it starts at length 4 and
        // appends behind it.
        PStringBuilder builder(callerBuffer, sizeof callerBuffer, PStringBuilder::kBorrowedHoldsText);
        EXPECT_EQ(builder.getLength(), 4);
        builder.append(" more");
        EXPECT_EQ(builder.getText(), callerBuffer);
        EXPECT_STREQ(callerBuffer, "kept more");
        // 9 + 200 characters do not fit in 128 bytes. The builder must switch to a buffer of its
        // own, carry the first nine characters along and drop both borrowed flags.
        builder.appendRepeated('z', 200);
        EXPECT_NE(builder.getText(), callerBuffer);
        EXPECT_EQ(builder.flags & (PStringBuilder::kBorrowedBuffer | PStringBuilder::kBorrowedHoldsText), 0u);
        EXPECT_EQ(std::string(builder.getText()).substr(0, 9), "kept more");
        EXPECT_EQ(builder.getLength(), 209);
    }  // the sanitizer build would report freeing the caller's buffer
    // Without the holds-text flag the old contents are discarded, and the constructor itself
    // writes the NUL into the caller's memory.
    PStringBuilder emptied(callerBuffer, sizeof callerBuffer, 0);
    EXPECT_EQ(callerBuffer[0], '\0');
    EXPECT_EQ(emptied.getLength(), 0);

    // A caller's text that fills its buffer without a NUL is cut to fit instead of read past the end.
    char unterminated[8];
    std::fill(std::begin(unterminated), std::end(unterminated), 'u');
    // Eight bytes hold at most seven characters and a NUL, so the last 'u' is overwritten.
    PStringBuilder cut(unterminated, sizeof unterminated, PStringBuilder::kBorrowedHoldsText);
    EXPECT_EQ(cut.getLength(), 7);
    EXPECT_EQ(unterminated[7], '\0');
}

TEST(PStringBuilder, AppendsOfEveryKind) {
    PString* handle = nullptr;
    PString::fromText(handle, "<h>");
    PStringBuilder other("[o]");
    PStringBuilder builder(16);
    builder.append("a").append(nullptr).append("");
    // The count is an upper limit: 2 takes "bc", 0 takes nothing, and 10 stops at the NUL behind
    // "gh".
    builder.appendN("bcdef", 2).appendN("x", 0).appendN("gh", 10);
    // A NUL is not stored, alone or repeated; inside the text it would hide whatever follows from
    // readers that stop at the first NUL.
    builder.appendChar('i').appendChar('\0');
    builder.appendRepeated('-', 3).appendRepeated('\0', 3);
    builder.appendString(handle).appendString(nullptr);
    builder += other;
    builder += "!";
    // -255 in base 16 appears as FF without a sign. Base 17 adds nothing, so the space before it
    // is followed directly by the next number.
    builder.appendInt(-42).appendChar(' ').appendIntBase(-255, 16).appendChar(' ').appendIntBase(7, 17);
    builder.appendUInt64(18446744073709551615ull);
    EXPECT_EQ(textOf(builder), "abcghi---<h>[o]!-42 FF 18446744073709551615");
    PString::release(handle);
}

TEST(PStringBuilder, AppendFormatGrowsWhenTheTextDoesNotFit) {
    PStringBuilder builder(16);
    builder.append("start:");
    const std::string longText(100, 'q');
    // Adds 106 characters behind the six already there, far more than one 16-byte block holds, so
    // formatting has to grow the buffer and still deliver the whole text.
    builder.appendFormat("%s|%d", longText.c_str(), 12345);
    EXPECT_EQ(textOf(builder), "start:" + longText + "|12345");
    builder.appendFormat("%s", "");
    builder.appendFormat(nullptr);
    EXPECT_EQ(builder.getLength(), static_cast<int64_t>(6 + 100 + 6));

    PStringBuilder fresh(16);
    fresh.appendFormat("%03d", 7);
    EXPECT_EQ(textOf(fresh), "007");
}

TEST(PStringBuilder, OwnTextAsSourceSurvivesGrowth) {
    PStringBuilder builder(16);
    builder.append("0123456789abcdef");
    // The source is the builder's own buffer. The doubled text needs 33 bytes, and a growth that
    // freed the old block before copying would leave the source pointer dangling.
    builder.append(builder.getText());
    EXPECT_EQ(textOf(builder), "0123456789abcdef0123456789abcdef");
    // Only two characters remain from offset 30 of 32. The new bytes start on the NUL that ends
    // the source, so the length must be settled as 2 before writing, or the copy would run on into
    // its own output.
    builder.appendN(builder.getText() + 30, 5);
    EXPECT_EQ(textOf(builder), "0123456789abcdef0123456789abcdefef");
    builder.appendBuilder(builder);
    EXPECT_EQ(builder.getLength(), 68);
}

TEST(PStringBuilder, JoinPutsTheSeparatorBetweenItems) {
    const char* three[] = {"a", "", "c"};
    PStringBuilder joined(16);
    joined.join(three, 3, ", ");
    EXPECT_EQ(textOf(joined), "a, , c");

    PStringBuilder nothing(16);
    // Joining no items must not even create a buffer.
    nothing.join(three, 0, ", ");
    EXPECT_EQ(nothing.getText(), nullptr);

    // Above 64 items the scratch array comes from the heap.
    PStringArray many(0);
    ASSERT_TRUE(many.resize(70));
    // Odd slots stay null and count as empty text, so 70 handles joined with an empty separator
    // give 35 letters.
    for (int32_t i = 0; i < 70; ++i)
        if (i % 2 == 0)
            PString::fromText(many[i], "x");
    PStringBuilder fromHandles(16);
    fromHandles.appendJoinedStrings(many, "");
    EXPECT_EQ(textOf(fromHandles), std::string(35, 'x'));

    GrowableArray<const char*> texts(4);
    ASSERT_TRUE(texts.setCount(2));
    texts[0] = "p";
    // A null item is joined as empty text but still gets its separator.
    texts[1] = nullptr;
    PStringBuilder fromPointers(16);
    fromPointers.appendJoined(texts, ";");
    EXPECT_EQ(textOf(fromPointers), "p;");
}

TEST(PStringBuilder, AppendFilteredKeepsReplacesOrDrops) {
    const KUtils::CharSet letters = KUtils::makeCharRange('a', 'z');
    PStringBuilder replaced(16);
    replaced.appendFiltered("ab1c\x7f", letters, '_');
    EXPECT_EQ(textOf(replaced), "ab_c_");
    PStringBuilder dropped(16);
    // A '\0' replacement means drop, so the five characters shrink to three.
    dropped.appendFiltered("ab1c\x7f", letters, '\0', 0u);
    EXPECT_EQ(textOf(dropped), "abc");
}

TEST(PStringBuilder, CopyClearAndToString) {
    PStringBuilder builder(32, 1.5f);
    builder.append("copy me");
    PStringBuilder copy(builder);
    EXPECT_EQ(textOf(copy), "copy me");
    EXPECT_NE(copy.getText(), builder.getText());
    EXPECT_EQ(copy.capacity, 32);
    EXPECT_EQ(copy.growthFactor, 1.5f);

    PString* out = nullptr;
    PStringBuilder empty(16);
    // Without a buffer toString gives a null handle. The cleared builder below still has its 32
    // bytes and gives a handle to an empty text instead.
    EXPECT_EQ(empty.toString(out), nullptr);
    builder.clear();
    EXPECT_EQ(builder.capacity, 32);
    builder.toString(out);
    ASSERT_NE(out, nullptr);
    EXPECT_STREQ(PString::text(out), "");
    PString::release(out);
    copy.toString(out);
    EXPECT_STREQ(PString::text(out), "copy me");
    PString::release(out);
}

// A text built one byte at a time: the block rule holds for the first blocks, then the buffer grows
// geometrically, so the bytes copied by all growths stay a small multiple of the text.
TEST(PStringBuilder, LongTextGrowsGeometricallyAfterTheFirstBlocks) {
    constexpr int64_t kTextLength = int64_t{16} << 20;
    PStringBuilder builder;
    int64_t growths = 0;
    int64_t copied = 0;
    int64_t capacity = 0;
    for (int64_t i = 0; i < kTextLength; ++i) {
        builder.appendChar('x');
        if (builder.capacity == capacity)
            continue;
        ++growths;
        // Adds the length after the append, one more than the characters that were there to carry
        // over, so the sum errs on the high side.
        copied += builder.getLength();
        if (builder.capacity <= PStringBuilder::kLinearGrowthBlocks * 1024) {
            EXPECT_EQ(builder.capacity, capacity + 1024) << "growth " << growths;
        }
        capacity = builder.capacity;
    }
    EXPECT_EQ(builder.getLength(), kTextLength);
    // Blocks of 1024 alone would need more than 16,000 growths to reach 16 MiB.
    EXPECT_LT(growths, 64);
    EXPECT_LT(copied, 3 * kTextLength);
}
