/*
 * Feeds short XML texts to Pack::readWellFormedXml and checks both outcomes. A refused text must
 * give an error, its line and an empty element list; an accepted one must give its elements in
 * document order. Lines count from 1, and each test case stands alone without shared state.
 */
#include "tools/pack/WellFormedXml.h"

#include <gtest/gtest.h>

namespace {

// What the well-formed reading refuses, with the line it names; the installer's parser lets each pass.
TEST(WellFormedXml, RefusesWhatXmlForbidsAtItsLine) {
    struct Case {
        const char* text;
        int32_t line;
        const char* error;
    };
    const Case cases[] = {
        {"<a>\n<b>x</b>\n</c>", 3, "the closing tag </c> does not close <a> of line 1"},
        {"<a>\n<b x \"1\"/></a>", 2, "the attribute x has no \"=\""},
        {"<a x='1' x='2'/>", 1, "the attribute x is given twice"},
        {"<a><!-- a -- b --></a>", 1, "\"--\" inside a comment"},
        {"<a>&nbsp;</a>", 1, "unknown entity \"&nbsp;\""},
        {"<a>AT&T</a>", 1, "\"&\" that starts no reference"},
        {"<a/>\ntext", 2, "text after the root element"},
        {"<a x='<'/>", 1, "\"<\" inside the value of the attribute x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Pack::WellFormedReading reading = Pack::readWellFormedXml(c.text);
        // A substring search, so the reading may word more around the expected part; the line
        // below must match exactly.
        EXPECT_NE(reading.error.find(c.error), std::string::npos) << reading.error;
        EXPECT_EQ(reading.errorLine, c.line);
        EXPECT_TRUE(reading.elements.empty());
    }
}

TEST(WellFormedXml, ReadsElementsWithTheirLinesAttributesAndDecodedTexts) {
    const Pack::WellFormedReading reading = Pack::readWellFormedXml(
        "\xEF\xBB\xBF<?xml version='1.0'?>\n<!-- head -->\n<a k=\"v &amp; w\">\n  <b>&#65;&lt;<![CDATA[<c>]]></b>\n"
        "  loose\n  <d/>\n</a>\n");
    ASSERT_EQ(reading.error, "");
    ASSERT_EQ(reading.elements.size(), 3u);
    EXPECT_EQ(reading.elements[0].line, 3);
    EXPECT_EQ(reading.elements[0].attributes[0].second, "v & w");
    EXPECT_EQ(reading.elements[0].textLineBesideChildren, 5);
    // The three pieces join in order: &#65; gives A, &lt; gives <, and the CDATA section adds <c>
    // verbatim.
    EXPECT_EQ(reading.elements[1].text, "A<<c>");
    EXPECT_TRUE(reading.elements[1].hasCharacterReference);
    EXPECT_TRUE(reading.elements[1].hasCdata);
    EXPECT_EQ(reading.elements[2].parent, 0);
    EXPECT_EQ(reading.elements[2].line, 6);
}

} // namespace
