#include "description/StaticElementReader.h"

#include <gtest/gtest.h>

#include "description/DescriptionAttributes.h"
#include "tests/description/DialogTestSupport.h"

namespace {

class StaticElementReaderTest : public DescriptionTest {};

TEST_F(StaticElementReaderTest, ElementNamesGiveKinds) {
    parse("<D><Text/><image/><HLine/><RichEditText/><Progress/><List/><TaskLB/><Border/><SlideShow/>"
          "<HtmlEditText/><PlainEditText/><Field>V</Field><Button x='1' y='1'>b</Button><Other/></D>");
    DialogRecord dialog = dialogAt("D");
    EXPECT_EQ(readStaticElements(context(), dialog), 0);
    ASSERT_EQ(dialog.staticElements.count, 11);
    for (int32_t i = 0; i < 11; ++i)
        EXPECT_EQ(dialog.staticElements[i].kind, static_cast<uint32_t>(10 + i));
    EXPECT_TRUE(console.has(
        "WARNING: The initialization of the RichEditText could be very slow, use the HtmlEditText instead"));
}

TEST_F(StaticElementReaderTest, TextAndLayout) {
    parse("<D><Text Name='T' Details='d' Condition='c' HAlign='center' VAlign='bottom' FontSize='9' "
          "FontWeight='Light' BkgColour='0x010203' FgColour='Group:None'>one\\ntwo \\\\n three\\</Text>"
          "<Image w='5'/></D>");
    DialogRecord dialog = dialogAt("D");
    readStaticElements(context(), dialog);
    const StaticElementRecord& text = dialog.staticElements[0];
    EXPECT_STREQ(text.text, "one\r\ntwo \\\r\n three\\");
    EXPECT_STREQ(text.name, "T");
    EXPECT_STREQ(text.details, "d");
    EXPECT_STREQ(text.condition, "c");
    EXPECT_EQ(text.layout.x, 0);
    EXPECT_EQ(text.layout.horizontalAlignment, kAlignCentre);
    EXPECT_EQ(text.layout.verticalAlignment, kAlignBottom);
    EXPECT_EQ(text.layout.fontSize, 9);
    EXPECT_EQ(text.layout.fontWeight, kFontWeightLight);
    EXPECT_EQ(text.layout.colours[0].background, 0xFF030201u);
    EXPECT_EQ(text.layout.colours[0].foreground, kColourNotSet);
    EXPECT_EQ(text.layout.colours[1].background, kColourNotSet);
    const StaticElementRecord& image = dialog.staticElements[1];
    EXPECT_EQ(image.layout.width, 5);
    EXPECT_EQ(image.layout.height, 0);
}

} // namespace
