#include "core/PDualString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

TEST(PDualString, EachFormIsMadeOnFirstUse) {
    const char* utf8 = "C:\\Temp\\\xE2\x82\xAC";
    PDualString fromUtf8(utf8);
    EXPECT_EQ(fromUtf8.utf8(), utf8);  // borrowed, not copied
    EXPECT_EQ(fromUtf8.wideSize(), 10u);  // nine units and the NUL
    const char16_t* wide = fromUtf8.wide();
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::u16string(wide), u"C:\\Temp\\\u20AC");
    EXPECT_EQ(fromUtf8.wide(), wide);  // converted once
    EXPECT_EQ(fromUtf8.wideSize(), 10u);  // nine units and the NUL

    PDualString fromWide(u"\u00E9t\u00E9");
    EXPECT_EQ(fromWide.wideSize(), 4u);
    EXPECT_EQ(std::string(fromWide.utf8()), "\xC3\xA9t\xC3\xA9");
    PString* handle = nullptr;
    fromWide.toString(handle);
    EXPECT_STREQ(PString::text(handle), "\xC3\xA9t\xC3\xA9");

    PDualString fromHandle(handle);
    EXPECT_EQ(fromHandle.utf8(), PString::text(handle));
    PString::release(handle);

    PDualString none(static_cast<const char*>(nullptr));
    EXPECT_EQ(none.utf8(), nullptr);
    EXPECT_EQ(none.wide(), nullptr);
    EXPECT_EQ(none.wideSize(), 0u);
    EXPECT_EQ(none.toString(handle), nullptr);
    PDualString noHandle(static_cast<const PString*>(nullptr));
    EXPECT_EQ(noHandle.utf8(), nullptr);
}

TEST(PDualString, CopiesArePaddedAndAlwaysTerminated) {
    struct Case {
        size_t size;
        std::u16string wide;
        std::string utf8;
    } const cases[] = {
        {8, u"abc", "abc"},
        {4, u"abc", "abc"},
        {3, u"ab", "ab"},  // too long: cut so that the last unit stays a NUL
        {1, u"", ""},
    };
    for (const Case& c : cases) {
        for (int borrowedWide = 0; borrowedWide < 2; ++borrowedWide) {
            PDualString text = borrowedWide ? PDualString(u"abc") : PDualString("abc");
            char16_t wide[8];
            std::fill(std::begin(wide), std::end(wide), u'#');
            text.copyWide(wide, c.size);
            EXPECT_EQ(std::u16string(wide), c.wide) << c.size;
            EXPECT_EQ(wide[c.size - 1], u'\0');
            for (size_t i = std::u16string(wide).size(); i < c.size; ++i)
                EXPECT_EQ(wide[i], u'\0') << "padded with NULs";
            char narrow[8];
            std::fill(std::begin(narrow), std::end(narrow), '#');
            text.copyUtf8(narrow, c.size);
            EXPECT_EQ(std::string(narrow), c.utf8) << c.size;
            EXPECT_EQ(narrow[c.size - 1], '\0');
        }
    }
}
