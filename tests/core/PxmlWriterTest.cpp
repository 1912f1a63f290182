#include "core/Pxml.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/core/PxmlTestSupport.h"

using PxmlTesting::StringOutput;

namespace {

// DefValues with two values, a group holding one item, and a second top-level element.
void buildDocument(PXML& xml) {
    ASSERT_EQ(xml.createPath(-1, "DefValues", nullptr, false), 0);
    ASSERT_EQ(xml.createPath(0, "Value", "x<y & \"z\"", true), 1);
    xml.setAttribute(1, "Name", "a&b");
    xml.setAttribute(1, "DataType", "value");
    ASSERT_EQ(xml.createPath(0, "Value", "", true), 2);
    xml.setAttribute(2, "Name", "q\"'>");
    xml.setAttribute(2, "Cleared", nullptr);
    ASSERT_EQ(xml.createPath(0, "Group/Item", "1", false), 4);
    ASSERT_EQ(xml.createPath(-1, "Second", nullptr, false), 5);
}

const char* const kExpectedDocument = "<DefValues>\n"
                                      " <Value Name=\"a&amp;b\" DataType=\"value\">x&lt;y &amp; &quot;z&quot;</Value>\n"
                                      " <Value Name=\"q&quot;&apos;&gt;\" Cleared=\"\"></Value>\n"
                                      " <Group>\n"
                                      "  <Item>1</Item>\n"
                                      " </Group>\n"
                                      "</DefValues>\n";

// Fails every write after the first `allowed` ones.
class FailingOutput : public PXMLOutput {
public:
    explicit FailingOutput(int allowed) : allowed_(allowed) {}
    bool write(const char*, size_t) override { return allowed_-- > 0; }

private:
    int allowed_;
};

} // namespace

TEST(PxmlWriter, WritesADocumentBuiltInCodeByteForByte) {
    PXML xml;
    buildDocument(xml);
    StringOutput output;
    EXPECT_EQ(xml.writeTag(0, output, 0), 0);
    EXPECT_EQ(output.text, kExpectedDocument);

    StringOutput indented;
    EXPECT_EQ(xml.writeTag(3, indented, 40), 0);
    EXPECT_EQ(indented.text, std::string(40, ' ') + "<Group>\n" + std::string(41, ' ') + "<Item>1</Item>\n" +
                                 std::string(40, ' ') + "</Group>\n");
    EXPECT_EQ(xml.writeTag(6, indented, 0), 1);
}

TEST(PxmlWriter, ChildWithTextGivesThreeLines) {
    PXML xml;
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_EQ(xml.parseTextStrict(error, "<a q='say \"hi\"'>\n  <b>text</b>\n</a>", -1, PXML::kAllChecks), nullptr);
    StringOutput output;
    EXPECT_EQ(xml.writeTag(0, output, 0), 0);
    EXPECT_EQ(output.text, "<a q=\"say &quot;hi&quot;\">\n <b>text</b>\n</a>\n");
}

TEST(PxmlWriter, StopsAtTheFirstFailedWrite) {
    PXML xml;
    buildDocument(xml);
    for (int allowed : {0, 1, 5, 20}) {
        FailingOutput output(allowed);
        EXPECT_EQ(xml.writeTag(0, output, 0), 1) << allowed;
    }
}

TEST(PxmlWriter, WrittenTextParsesBackUnchanged) {
    PXML xml;
    buildDocument(xml);
    StringOutput output;
    ASSERT_EQ(xml.writeTag(0, output, 0), 0);
    PXML back;
    KUtils::ErrorRecord* error = nullptr;
    ASSERT_EQ(back.parseTextStrict(error, output.text.c_str(), -1, PXML::kAllChecks), nullptr);
    EXPECT_EQ(PxmlTesting::describeTags(back),
              "DefValues@-1 Value@0{Name=a&b,DataType=value}=\"x<y & \"z\"\" Value@0{Name=q\"'>,Cleared=}=\"\" "
              "Group@0 Item@3=\"1\"");
}

TEST(PxmlWriter, LongValuesGoThroughAnAllocatedBufferWithTheSameResult) {
    for (size_t length : {1023u, 1024u, 5000u}) {
        const std::string value(length, '&');
        PXML xml;
        xml.createPath(-1, "v", value.c_str(), false);
        xml.setAttribute(0, "a", value.c_str());
        StringOutput output;
        ASSERT_EQ(xml.writeTag(0, output, 0), 0);
        std::string encoded;
        for (size_t i = 0; i < length; ++i)
            encoded += "&amp;";
        EXPECT_EQ(output.text, "<v a=\"" + encoded + "\">" + encoded + "</v>\n") << length;
    }
}

TEST(PxmlWriter, EscapeAndUnescapeNeverPassTheCapacity) {
    struct Case {
        const char* source;
        size_t capacity;
        const char* escaped;
        const char* unescaped;
    };
    static const Case cases[] = {
        {"a<b", 64, "a&lt;b", "a<b"},
        {"&<'\">", 64, "&amp;&lt;&apos;&quot;&gt;", "&<'\">"},
        {"&amp;lt;", 64, "&amp;amp;lt;", "&lt;"},
        {"&#65;&copy;&", 64, "&amp;#65;&amp;copy;&amp;", "&#65;&copy;&"},
        {"&quot", 64, "&amp;quot", "&quot"},
        // An entity that does not fit is not cut.
        {"ab&", 5, "ab", "ab&"},
        {"ab&", 8, "ab&amp;", "ab&"},
        {"abcdef", 4, "abc", "abc"},
        {"&amp;&amp;", 2, "", "&"},
        {"x", 1, "", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.source);
        std::string buffer(test.capacity + 4, '#');
        const int64_t length = static_cast<int64_t>(std::strlen(test.source));
        EXPECT_EQ(PXML::escape(buffer.data(), test.capacity, test.source, length), std::strlen(test.escaped));
        EXPECT_STREQ(buffer.c_str(), test.escaped);
        EXPECT_EQ(buffer[test.capacity], '#');
        buffer.assign(test.capacity + 4, '#');
        EXPECT_EQ(PXML::unescape(buffer.data(), test.capacity, test.source, length), std::strlen(test.unescaped));
        EXPECT_STREQ(buffer.c_str(), test.unescaped);
        EXPECT_EQ(buffer[test.capacity], '#');
    }
    char buffer[8] = "keep";
    EXPECT_EQ(PXML::escape(buffer, sizeof buffer, "abc", 0), 0u);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(PXML::unescape(buffer, 0, "abc", 3), 0u);
    // Decoding looks no further than the length it is given.
    EXPECT_EQ(PXML::unescape(buffer, sizeof buffer, "&amp;", 4), 4u);
    EXPECT_STREQ(buffer, "&amp");
}
