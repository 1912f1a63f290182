#include "core/Pxml.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/core/PxmlTestSupport.h"

using PxmlTesting::describeTags;
using PxmlTesting::takeErrorText;

namespace {

constexpr uint32_t kAll = PXML::kAllChecks;
constexpr uint32_t kNone = 0;

struct ParseCase {
    const char* input;
    uint32_t flags;
    const char* error;  // the whole chain's text, "" for success
    int32_t code;       // of the first record
    const char* tags;   // describeTags of the document afterwards
};

void runCases(const ParseCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const ParseCase& test = cases[i];
        SCOPED_TRACE(std::string("input: ") + test.input + " flags: " + std::to_string(test.flags));
        PXML xml;
        KUtils::ErrorRecord* error = nullptr;
        KUtils::ErrorRecord* returned = xml.parseTextStrict(error, test.input, -1, test.flags);
        EXPECT_EQ(returned, error);
        EXPECT_EQ(KUtils::getErrorCode(error), test.code);
        EXPECT_EQ(takeErrorText(error), test.error);
        EXPECT_EQ(describeTags(xml), test.tags);
    }
}

} // namespace

TEST(PxmlParser, ElementsTextsAttributesAndSkippedParts) {
    static const ParseCase cases[] = {
        {"", kAll, "", 0, ""},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- one -->\n<!-- two -->\n", kAll, "", 0, ""},
        {"<a> \t\r\n inner  text \n\t</a>", kAll, "", 0, "a@-1=\"inner  text\""},
        {"<a x=\"  spaced  \" y='it\"s'/>", kAll, "", 0, "a@-1{x=  spaced  ,y=it\"s}=\"\""},
        {"<a><b/><c></c><d /></a>", kAll, "", 0, "a@-1 b@0=\"\" c@0=\"\" d@0=\"\""},
        {"<a>lost<b>x</b>dropped</a>", kAll, "", 0, "a@-1 b@0=\"x\""},
        {"<a q=\"&lt;&amp;&quot;\">&amp;lt; &#65; &nbsp; & &gt</a>", kAll, "", 0,
         "a@-1{q=<&\"}=\"&lt; &#65; &nbsp; & &gt\""},
        {"<a>one<!-- between -->two</a>", kAll, "", 0, "a@-1=\"two\""},
        // Three dashes do not close a comment: <b/> lies inside it.
        {"<a><!-- c ---> <b/> --> z</a>", kAll, "", 0, "a@-1=\"z\""},
        {"<a><!---->y</a>", kAll, "", 0, "a@-1=\"y\""},
        // Nothing of a processing instruction becomes text.
        {"<a><?pi data?>text</a>", kAll, "", 0, "a@-1=\"text\""},
        // Without "=", and with a second name before the value.
        {"<a b \"1\"/>", kAll, "", 0, "a@-1{b=1}=\"\""},
        {"<a b c=\"2\"/>", kAll, "", 0, "a@-1{b=2}=\"\""},
        {"<a n=\"1\" n=\"2\"/>", kAll, "", 0, "a@-1{n=1,n=2}=\"\""},
        {"<x:y a:b=\"1\" _c='2'/><!-- -->", kAll, "", 0, "x:y@-1{a:b=1,_c=2}=\"\""},
        {"<\xC3\xA9l\xC3\xA9ment a1-.b=\"v\"/>", kAll, "", 0, "\xC3\xA9l\xC3\xA9ment@-1{a1-.b=v}=\"\""},
        {"<a/ >", kNone, "", 0, "a@-1"},
        // A closing tag of an element with children is compared with nothing.
        {"<a><b></b></x>", kAll, "", 0, "a@-1 b@0=\"\""},
        // Closing tags with no element of the parse open are passed over.
        {"</x><a></a></a></b>", kAll, "", 0, "a@-1=\"\""},
        {"<a>x</a> trailing text", kAll, "", 0, "a@-1=\"x\""},
    };
    runCases(cases, std::size(cases));
}

TEST(PxmlParser, EachCheckAndItsMessage) {
    static const ParseCase cases[] = {
        // 1: "<" inside a tag.
        {"<a x=\"<\">t</a>", kAll, "1: Opening tag at byte 6 before root tag is closed", 1, ""},
        {"<r><a<b></r>", kAll, "1: Opening tag at byte 5 before previous tag (<r>) is closed", 1, "r@-1"},
        {"<a x=\"<\">t</a>", kAll & ~PXML::kCheckNestedOpening, "", 0, "a@-1{x=<}=\"t\""},
        // 2: the closing name, also a prefix of the open element's name or longer than it.
        {"<r><abc></ab></r>", kAll,
         "1: Closing tag (</ab>) at byte 12 doesn't match last opening tag (<abc>)", 1, "r@-1 abc@0"},
        {"<ab></abc>", kAll, "1: Closing tag (</abc>) at byte 9 doesn't match last opening tag (<ab>)", 1, "ab@-1"},
        {"<ab></abc>", kAll & ~PXML::kCheckClosingName, "", 0, "ab@-1=\"\""},
        {"<a></ a >", kAll, "", 0, "a@-1=\"\""},
        // 4: the text ends inside a tag.
        {"<a", kAll, "1: Reached EOF before closing root tag", 1, ""},
        {"<a><b x='1'", kAll, "1: Reached EOF before closing tag <a>", 1, "a@-1"},
        {"<a><b x='1'", kNone, "", 0, "a@-1 b@0{x=1}"},
        {"<a><b x='1'", PXML::kCheckAllClosed, "1: Root tag (<a>) never closed", 1, "a@-1 b@0{x=1}"},
        // 8: one top-level element, named with the whole content of the second.
        {"<a/>\n< b  x='1' >", kAll, "-1: Multiple root tags: <a> and then <b  x='1'> at byte 6", -1, "a@-1=\"\""},
        {"<a>x</a><b>y</b>", kAll & ~PXML::kCheckSingleRoot, "", 0, "a@-1=\"x\" b@-1=\"y\""},
        // 16: every element closed, naming the first tag.
        {"<a><b></b>", kAll, "1: Root tag (<a>) never closed", 1, "a@-1 b@0=\"\""},
        {"<a><!-- never ends", kAll, "1: Root tag (<a>) never closed", 1, "a@-1"},
        {"<a><!-- never ends", kNone, "", 0, "a@-1"},
        // 32: tag names.
        {"<1a/>", kAll, "-1: Invalid characters in tagname: 1a", -1, ""},
        {"<1a/>", kAll & ~PXML::kCheckTagNames, "", 0, "1a@-1=\"\""},
        {"<!DOCTYPE html>", kAll, "-1: Invalid characters in tagname: !DOCTYPE", -1, ""},
        {"<.a/>", kAll, "-1: Invalid characters in tagname: .a", -1, ""},
        {"<-a/>", kAll, "-1: Invalid characters in tagname: -a", -1, ""},
        {"<a><b%/></a>", kAll, "-1: Tag parent: a (0) | -1: Invalid characters in tagname: b%", -1, "a@-1"},
        // 64: attribute names.
        {"<a 1b=\"x\"/>", kAll, "-1: Invalid attrib name - invalid characters: 1b", -1, ""},
        {"<a b[]=\"x\"/>", kAll & ~PXML::kCheckAttributeNames, "", 0, "a@-1{b[]=x}=\"\""},
        // Failures of a tag's content, checked whatever the flags.
        {"<>", kNone, "-1: Invalid tag name - no name or leading whitespace", -1, ""},
        {"<a>< ></a>", kNone, "-1: Tag parent: a (0) | -1: Invalid tag name - no name or leading whitespace", -1,
         "a@-1"},
        {"<a b/>", kNone, "-1: Invalid attrib name - length overrun (not possible?)", -1, ""},
        {"<a b=1/>", kNone, "-2: Missing opening quotation for attribute: b", -2, ""},
        {"<a b=\"1/>", kNone, "-3: Missing closing quotation for attribute: b", -3, ""},
        {"<r><s><a b='1></s></r>", kNone, "-3: Tag parent: s (1) | -3: Missing closing quotation for attribute: b", -3,
         "r@-1 s@0"},
    };
    runCases(cases, std::size(cases));
}

TEST(PxmlParser, InsertsUnderAParentAndChecksEachParseAlone) {
    PXML xml;
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_EQ(xml.parseTextStrict(error, "<r><s/></r>", -1, kAll), nullptr);
    // Under a parent the level never reaches the top, so two elements are no second root.
    EXPECT_EQ(xml.parseTextStrict(error, "<c>1</c><c k='v'>2</c>", 1, kAll), nullptr);
    // A second parse at the top level adds a second top-level element without complaint.
    EXPECT_EQ(xml.parseTextStrict(error, "<t/>", -1, kAll), nullptr);
    EXPECT_EQ(describeTags(xml), "r@-1 s@0=\"\" c@1=\"1\" c@1{k=v}=\"2\" t@-1=\"\"");

    EXPECT_EQ(xml.parseTextStrict(error, "<u>", 1, kAll), error);
    EXPECT_EQ(takeErrorText(error), "1: Root tag (<s>) never closed");
    EXPECT_EQ(xml.parseTextStrict(error, "<b%/>", 2, kAll), error);
    EXPECT_EQ(takeErrorText(error), "-1: Tag parent: c (2) | -1: Invalid characters in tagname: b%");

    for (int32_t parent : {7, -2}) {
        EXPECT_EQ(xml.parseTextStrict(error, "<v/>", parent, kAll), error);
        EXPECT_EQ(KUtils::getErrorCode(error), 4);
        EXPECT_EQ(takeErrorText(error), "4: Trying to insert XML with non-existent parent tag");
    }
    EXPECT_EQ(xml.getTagCount(), 6);
}

TEST(PxmlParser, LongNamesValuesAndTextsAreKeptWhole) {
    const std::string name(5000, 'n');
    const std::string value(70000, 'v');
    const std::string text(100000, 't');
    const std::string input = "<" + name + " a='" + value + "' " + name + "=\"&amp;\">" + text + "</" + name + ">";
    PXML xml;
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_EQ(xml.parseTextStrict(error, input.c_str(), -1, kAll), nullptr);
    ASSERT_EQ(xml.getTagCount(), 1);
    EXPECT_EQ(xml.tags[0].name, name);
    EXPECT_EQ(xml.getAttribute(0, "a"), value);
    EXPECT_STREQ(xml.getAttribute(0, name.c_str()), "&");
    EXPECT_EQ(xml.tags[0].text, text);

    // A message that quotes a long name stays within its record.
    PXML bad;
    const std::string badInput = "<a><" + name + "%/></a>";
    ASSERT_NE(bad.parseTextStrict(error, badInput.c_str(), -1, kAll), nullptr);
    EXPECT_EQ(KUtils::getErrorCode(error), -1);
    EXPECT_LT(takeErrorText(error).size(), 2 * KUtils::ErrorRecord::kMessageSize);
}

// Each element knows the line of its "<", comments, declarations and attribute values spanning lines
// included; a failed parse names the line it stopped at.
TEST(PxmlParser, RecordsTheLineOfEachElementAndOfAFailure) {
    PXML xml;
    KUtils::ErrorRecord* error = nullptr;
    const char* text = "<?xml version='1.0'?>\n<!-- a\ncomment -->\n<root>\n  <a x='1\n2'/><b>\n\n</b>\r\n<c/>\n</root>";
    ASSERT_EQ(xml.parseTextStrict(error, text, -1, kAll), nullptr);
    ASSERT_EQ(xml.getTagCount(), 4);
    EXPECT_EQ(xml.tags[0].line, 4);
    EXPECT_EQ(xml.tags[1].line, 5);
    EXPECT_EQ(xml.tags[2].line, 6);
    EXPECT_EQ(xml.tags[3].line, 9);

    struct Failure {
        const char* input;
        int32_t line;
    };
    for (const Failure& failure : {Failure{"<a>\n<b>x</c>\n</a>", 2}, Failure{"<a>\n\n<b x='1>\n</a>", 3},
                                   Failure{"<a>\n<b>\n</b>\n", 4}}) {
        SCOPED_TRACE(failure.input);
        PXML broken;
        int32_t line = 0;
        EXPECT_NE(broken.parseTextStrict(error, failure.input, -1, kAll, &line), nullptr);
        EXPECT_EQ(line, failure.line);
        KUtils::releaseError(error);
    }
}

// A parsed tag's list holds exactly its attributes, their texts in one block of their own size (an entity
// decodes shorter than it is written); what is set afterwards goes beside them.
TEST(PxmlParser, ATagsAttributesTakeTheRoomOfTheirTexts) {
    PXML xml;
    KUtils::ErrorRecord* error = nullptr;
    const std::string longValue(300, 'v');
    const std::string text = "<T><A x=\"1\" yy='&amp;2' z=\"" + longValue + "\"/><B/></T>";
    ASSERT_EQ(xml.parseTextStrict(error, text.c_str(), -1, kAll), nullptr);
    const PXMLAttributeList& a = *xml.tags[1].attributes;
    EXPECT_EQ(a.count(), 3);
    EXPECT_EQ(a.entries.capacity, 3);
    EXPECT_EQ(a.pool.blockCount(), 1);
    EXPECT_EQ(a.pool.usedInCurrentBlock(), 2u + 2u + 3u + 3u + 2u + longValue.size() + 1);
    EXPECT_EQ(xml.tags[2].attributes->entries.capacity, 0);
    EXPECT_EQ(xml.tags[2].attributes->pool.blockCount(), 0);

    ASSERT_EQ(xml.setAttribute(1, "w", "new"), 0);
    ASSERT_EQ(xml.setAttribute(1, "x", "changed"), 0);
    EXPECT_EQ(describeTags(xml), "T@-1 A@0{x=changed,yy=&2,z=" + longValue + ",w=new}=\"\" B@0=\"\"");
}
