/*
 * Checks the ways a PXML document travels through streams and files: parsing from a stream at the
 * top level or under a parent, writing to a stream, and doing both by file name. Memory buffers
 * serve the plain cases, a scripted stream produces failures on demand, and the file tests run on
 * a temporary machine whose drive_c folder appears as C:. Errors come back as a chain with the
 * outermost record first, and the tests compare its whole text. Reading that text also releases
 * the chain, so a test that wants the error code must fetch it before.
 */
#include "core/Pxml.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/PBufStream.h"
#include "core/PFileStream.h"
#include "tests/core/PxmlTestSupport.h"
#include "tests/support/TemporaryMachine.h"

using KUtils::ErrorRecord;
using PxmlTesting::describeTags;
using PxmlTesting::takeErrorText;

namespace {

// A stream of a given text that can be told to fail its opening or its reading, or to deliver less.
class ScriptedStream : public PStream {
public:
    explicit ScriptedStream(std::string text) : text_(std::move(text)) {}

    bool failOpen = false;
    bool failRead = false;
    // The marker is -2 because -1 is itself one of the sizes under test.
    int64_t reportedSize = -2;  // -2: the text's size
    int closes = 0;

    // A refused opening leaves the inherited openCount_ alone, so the count stays 0 without a
    // matching Close.
    ErrorRecord* Open(ErrorRecord*& error) override {
        if (failOpen)
            return KUtils::makeError(error, "ScriptedStream::Open", 5, "locked");
        ++openCount_;
        return nullptr;
    }
    ErrorRecord* Close(ErrorRecord*&) override {
        ++closes;
        // The count stops at 0, so closing a stream that is not open cannot make it negative.
        if (openCount_ > 0)
            --openCount_;
        return nullptr;
    }
    ErrorRecord* Flush(ErrorRecord*&) override { return nullptr; }
    ErrorRecord* Write(ErrorRecord*& error, const void*, uint32_t, uint32_t& written) override {
        written = 0;
        return KUtils::makeError(error, "ScriptedStream::Write", 112, "disk full");
    }
    // No position is kept: each call delivers the text from its start, which lets one stream be
    // parsed twice. A request for more than the text holds gets a short count and no error.
    ErrorRecord* Read(ErrorRecord*& error, void* buffer, uint32_t count, uint32_t& got) override {
        got = 0;
        if (failRead)
            return KUtils::makeError(error, "ScriptedStream::Read", 23, "bad sector");
        got = static_cast<uint32_t>(std::min<size_t>(count, text_.size()));
        std::memcpy(buffer, text_.data(), got);
        return nullptr;
    }
    ErrorRecord* Seek(ErrorRecord*&, int64_t) override { return nullptr; }
    ErrorRecord* SeekOff(ErrorRecord*&, int64_t) override { return nullptr; }
    ErrorRecord* SeekEnd(ErrorRecord*&, int64_t) override { return nullptr; }
    int64_t GetSize() override { return reportedSize == -2 ? static_cast<int64_t>(text_.size()) : reportedSize; }
    int64_t GetPosition() override { return 0; }
    bool IsEOF() override { return false; }

private:
    std::string text_;
};

using PxmlFiles = TemporaryMachine;

} // namespace

TEST(PxmlStreams, ParsesAMemoryStreamAndAlwaysClosesIt) {
    std::string text = "<r><a>1</a></r>";
    // The stream is handed over once closed and once already open. The count must be 0 after both,
    // so the parser also ends an opening made by the caller.
    for (bool openBefore : {false, true}) {
        PBufStream stream;
        ErrorRecord* error = nullptr;
        stream.SetBuffer(error, text.data(), static_cast<int32_t>(text.size()));
        if (openBefore)
            stream.Open(error);
        PXML xml;
        EXPECT_EQ(xml.ParseStreamStrict(error, stream, PXML::kAllChecks), nullptr);
        EXPECT_EQ(describeTags(xml), "r@-1 a@0=\"1\"");
        EXPECT_EQ(stream.GetOpenCount(), 0);
    }
}

TEST(PxmlStreams, InsertsAStreamUnderAParent) {
    PXML xml;
    ErrorRecord* error = nullptr;
    ASSERT_EQ(xml.parseTextStrict(error, "<r><s/></r>", -1, PXML::kAllChecks), nullptr);
    ScriptedStream stream("<c>1</c><c>2</c>");
    // Parent 1 is s, and the two new elements become tags 2 and 3.
    EXPECT_EQ(xml.ParseAndInsertStreamStrict(error, stream, 1, PXML::kAllChecks), nullptr);
    EXPECT_EQ(describeTags(xml), "r@-1 s@0=\"\" c@1=\"1\" c@1=\"2\"");
    // The table now holds tags 0 to 3, so 4 is the first index without a tag. The stream can be
    // used again because the parser closed it and its Read starts over.
    EXPECT_EQ(xml.ParseAndInsertStreamStrict(error, stream, 4, PXML::kAllChecks), error);
    EXPECT_EQ(takeErrorText(error), "4: Trying to insert XML with non-existent parent tag");
}

TEST(PxmlStreams, StreamFailuresAndTheirMessages) {
    struct Case {
        bool failOpen;
        bool failRead;
        int64_t reportedSize;
        const char* error;
        int32_t code;
    };
    // A failed read shows its cause twice, once quoted inside the outer message and once as a
    // record of its own. With a reported size of 20 the 7 bytes of the text are a mismatch, which
    // has code 3 and no outer record. The sizes -1 and 2^33 = 8589934592 are refused as sizes; the
    // latter does not fit the 32-bit count that Read takes.
    static const Case cases[] = {
        {true, false, -2,
         "[PXML::ParseAndInsertStreamStrict] -1: The provided stream could not be opened | [ScriptedStream::Open] 5: locked",
         -1},
        {false, true, -2,
         "[PXML::ParseAndInsertStreamStrict] -1: Error occurred while reading the input stream: "
         "[ScriptedStream::Read] 23: bad sector | [ScriptedStream::Read] 23: bad sector",
         -1},
        {false, false, 20, "3: Read data does not match file size (read: 7, file size: 20)", 3},
        {false, false, -1, "[PXML::ParseAndInsertStreamStrict] -1: Invalid stream size (-1)", -1},
        {false, false, int64_t{1} << 33, "[PXML::ParseAndInsertStreamStrict] -1: Invalid stream size (8589934592)", -1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.error);
        ScriptedStream stream("<a></a>");
        stream.failOpen = test.failOpen;
        stream.failRead = test.failRead;
        stream.reportedSize = test.reportedSize;
        PXML xml;
        ErrorRecord* error = nullptr;
        EXPECT_NE(xml.ParseStreamStrict(error, stream, PXML::kAllChecks), nullptr);
        EXPECT_EQ(KUtils::getErrorCode(error), test.code);
        EXPECT_EQ(takeErrorText(error), test.error);
        // Holds for both kinds of failure: a stream that never opened and one that opened and then
        // failed.
        EXPECT_EQ(stream.GetOpenCount(), 0);
        EXPECT_EQ(xml.getTagCount(), 0);
    }
}

TEST(PxmlStreams, WriteToStreamWritesCrLfAndReportsAFullStream) {
    PXML xml;
    ErrorRecord* error = nullptr;
    // Flags of 0 leave out the single-root check, which would refuse c as a second top-level
    // element.
    ASSERT_EQ(xml.parseTextStrict(error, "<a><b>x\ny</b></a><c/>", -1, 0), nullptr);
    // A child is indented by one space per level, and the bare line feed inside the text of b is
    // written as CR LF too.
    const std::string expected = "<a>\r\n <b>x\r\ny</b>\r\n</a>\r\n<c></c>\r\n";
    // The buffer has exactly the 34 bytes expected. A missing byte would leave a '#' at the end,
    // and one too many would not fit.
    std::string buffer(expected.size(), '#');
    PBufStream stream;
    stream.SetBuffer(error, buffer.data(), static_cast<int32_t>(buffer.size()));
    EXPECT_EQ(xml.writeToStream(error, stream), 0);
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(buffer, expected);
    EXPECT_EQ(stream.GetOpenCount(), 0);

    std::string small(10, '#');
    PBufStream full;
    full.SetBuffer(error, small.data(), static_cast<int32_t>(small.size()));
    // The message counts 10 of all 34 bytes, so the document reaches the stream as one write and
    // not line by line. A result of 1 means that writing failed, while -1 below means that the
    // stream did not open.
    EXPECT_EQ(xml.writeToStream(error, full), 1);
    EXPECT_EQ(takeErrorText(error), "[PXML::writeToStream] 1: Failed writing the XML document | "
                                    "[PStream::WriteBuffer] -1: 10 of " +
                                        std::to_string(expected.size()) + " bytes written");

    ScriptedStream closed("");
    closed.failOpen = true;
    EXPECT_EQ(xml.writeToStream(error, closed), -1);
    EXPECT_EQ(takeErrorText(error),
              "[PXML::writeToStream] -1: The provided stream could not be opened | [ScriptedStream::Open] 5: locked");
}

TEST_F(PxmlFiles, ParseFileStrictReadsAFileAndNamesItInErrors) {
    writeHostFile("drive_c/Setup/install.xml", "<?xml version=\"1.0\"?>\r\n<Root>\r\n  <Name>App</Name>\r\n</Root>\r\n");
    writeHostFile("drive_c/Setup/broken.xml", "<Root><Name></Nam></Root>");
    PXML xml;
    ErrorRecord* error = nullptr;
    EXPECT_EQ(xml.ParseFileStrict(error, "C:\\Setup\\install.xml", PXML::kAllChecks), nullptr);
    EXPECT_EQ(describeTags(xml), "Root@-1 Name@0=\"App\"");

    // The outer record names the file and takes over the code of the parser's record, here 1. Byte
    // 17 counts from 0 and is the ">" of the closing tag: 6 bytes of <Root>, 6 of <Name>, then
    // </Nam> at 12 to 17.
    EXPECT_EQ(xml.ParseFileStrict(error, "C:\\Setup\\broken.xml", PXML::kAllChecks), error);
    EXPECT_EQ(KUtils::getErrorCode(error), 1);
    EXPECT_EQ(takeErrorText(error), "[PXML::ParseFileStrict] 1: Failed parsing XML file: C:\\Setup\\broken.xml | "
                                    "1: Closing tag (</Nam>) at byte 17 doesn't match last opening tag (<Name>)");
    // The complete tags of the failed parse stay.
    EXPECT_EQ(describeTags(xml), "Root@-1 Name@0=\"App\" Root@-1 Name@2");

    EXPECT_EQ(xml.ParseFileStrict(error, "C:\\Setup\\missing.xml", PXML::kAllChecks), error);
    EXPECT_EQ(takeErrorText(error), "[PXML::ParseFileStrict] -1: Could not open file C:\\Setup\\missing.xml for parsing. | "
                                    "[PFileStream::Open] 2: (2) The system cannot find the file specified.");
    // The cast gives both elements the type const char*; a bare nullptr beside a string literal
    // would leave the list's type undeducible.
    for (const char* empty : {static_cast<const char*>(nullptr), ""}) {
        EXPECT_EQ(xml.ParseFileStrict(error, empty, PXML::kAllChecks), error);
        EXPECT_EQ(takeErrorText(error), "[PXML::ParseFileStrict] -1: Empty file name");
    }
}

TEST_F(PxmlFiles, WriteToFileWritesCrLfLines) {
    PXML xml;
    // One call creates both tags and returns the index of the last, Value.
    ASSERT_EQ(xml.createPath(-1, "DefValues/Value", "v", false), 1);
    xml.setAttribute(1, "Name", "n");
    ASSERT_EQ(xml.createPath(-1, "Other", "", false), 2);
    EXPECT_EQ(xml.writeToFile("C:\\Setup\\config.xml"), -1);  // no such folder
    // The file itself is not used; writing it brings the Setup folder into being, so the same call
    // that just failed now succeeds.
    writeHostFile("drive_c/Setup/keep.txt", "");
    EXPECT_EQ(xml.writeToFile("C:\\Setup\\config.xml"), 0);
    EXPECT_EQ(readHostFile("drive_c/Setup/config.xml"),
              "<DefValues>\r\n <Value Name=\"n\">v</Value>\r\n</DefValues>\r\n<Other></Other>\r\n");

    // A document without tags is no error: the file is created with no content.
    PXML empty;
    EXPECT_EQ(empty.writeToFile("C:\\Setup\\empty.xml"), 0);
    EXPECT_TRUE(hostExists("drive_c/Setup/empty.xml"));
    EXPECT_EQ(readHostFile("drive_c/Setup/empty.xml"), "");
    EXPECT_EQ(empty.writeToFile(""), -1);

    // What was written parses back.
    PXML back;
    ErrorRecord* error = nullptr;
    // The written file has two top-level elements, DefValues and Other, so the single-root check
    // must be off to read it back.
    EXPECT_EQ(back.ParseFileStrict(error, "C:\\Setup\\config.xml", PXML::kAllChecks & ~PXML::kCheckSingleRoot), nullptr);
    EXPECT_EQ(describeTags(back), "DefValues@-1 Value@0{Name=n}=\"v\" Other@-1=\"\"");
}

TEST_F(PxmlFiles, AFileInUtf16IsRefusedWithItsEncodingNamed) {
    // The length is given because the literals contain zero bytes, at which a std::string made
    // from the bare pointer would end. Each holds a mark of 2 bytes and four characters of 2
    // bytes, 10 in all.
    const std::string littleEndian("\xFF\xFE<\0R\0/\0>\0", 10);
    const std::string bigEndian("\xFE\xFF\0<\0R\0/\0>", 10);
    writeHostFile("drive_c/Setup/le.xml", littleEndian);
    writeHostFile("drive_c/Setup/be.xml", bigEndian);
    PXML xml;
    ErrorRecord* error = nullptr;
    EXPECT_EQ(xml.ParseFileStrict(error, "C:\\Setup\\le.xml", PXML::kAllChecks), error);
    EXPECT_EQ(takeErrorText(error), "[PXML::ParseFileStrict] -1: Failed parsing XML file: C:\\Setup\\le.xml | "
                                    "-1: The XML text is in UTF-16 (little-endian); only UTF-8 is read");
    // The flags are 0 here, so the refusal does not depend on any of the optional checks.
    EXPECT_EQ(xml.ParseFileStrict(error, "C:\\Setup\\be.xml", 0), error);
    EXPECT_EQ(takeErrorText(error), "[PXML::ParseFileStrict] -1: Failed parsing XML file: C:\\Setup\\be.xml | "
                                    "-1: The XML text is in UTF-16 (big-endian); only UTF-8 is read");
    EXPECT_EQ(xml.tags.count, 0);
}
