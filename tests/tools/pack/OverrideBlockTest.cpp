/*
 * Covers the command-line override rules kept in a fixed-size block inside the stub. A rule's text
 * is parsed into conditions and implications, encoded into a block, written over the unwritten
 * block of an executable and read back for listing. The block goes from Unwritten to Written once,
 * and a file without a block, or with two, is refused. The first tests work on byte vectors, and
 * the last one takes the same path through the build and list commands.
 */
#include "tools/pack/OverrideBlock.h"

#include "tests/tools/pack/PackSampleSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::HasSubstr;

// A stub-like executable: some code bytes, the unwritten block, some more bytes.
std::vector<uint8_t> executableWithBlock() {
    // The block starts at offset 700 and is followed by 300 bytes. The two different fill values
    // let a test see whether a write ran over either edge.
    std::vector<uint8_t> bytes(700, 0x90);
    const std::vector<uint8_t> block = Pack::unwrittenOverrideBlock();
    bytes.insert(bytes.end(), block.begin(), block.end());
    bytes.insert(bytes.end(), 300, 0xCC);
    return bytes;
}

TEST(OverrideBlock, ParsesConditionsAndImplications) {
    struct Case {
        const char* text;
        std::vector<std::string> conditions;
        std::vector<std::string> implications;
    };
    // The first colon splits conditions from implications, so the one in C:\setup\a.xml stays part
    // of its value. Commas separate the items and leading dashes are dropped, so --gui=0 is stored
    // as gui=0. A rule may have no conditions, and an item may have an empty value, as in x=.
    const Case cases[] = {
        {":gui=0,auto", {}, {"gui=0", "auto"}},
        {"auto,-quiet=1:--gui=0", {"auto", "quiet=1"}, {"gui=0"}},
        {"auto:configFile=C:\\setup\\a.xml", {"auto"}, {"configFile=C:\\setup\\a.xml"}},
        {"x=:y=", {"x="}, {"y="}},
    };
    for (const Case& item : cases) {
        Pack::OverrideRule rule;
        std::string error;
        ASSERT_TRUE(Pack::parseOverrideRule(item.text, rule, error)) << item.text << ": " << error;
        EXPECT_EQ(rule.conditions, item.conditions) << item.text;
        EXPECT_EQ(rule.implications, item.implications) << item.text;
    }
}

TEST(OverrideBlock, RefusesRulesItCannotWrite) {
    // One "a" and 32 more make 33 items, which is too many for one side of a rule.
    std::string many = "a";
    for (int i = 0; i < 32; ++i)
        many += ",a";
    // In order: no colon, nothing after the colon, an empty item between commas, a value without a
    // name, a dash without a name, and too many implications.
    for (const std::string& text : {std::string("gui=0"), std::string("auto:"), std::string("auto,,x:gui"),
                                    std::string(":=1"), std::string(":-"), ":" + many}) {
        Pack::OverrideRule rule;
        std::string error;
        EXPECT_FALSE(Pack::parseOverrideRule(text, rule, error)) << text;
        EXPECT_FALSE(error.empty());
    }
    std::vector<uint8_t> block;
    std::string error;
    // An empty list of rules is refused, and so are 33 rules, even though each of them is short.
    EXPECT_FALSE(Pack::encodeOverrideBlock({}, block, error));
    EXPECT_FALSE(Pack::encodeOverrideBlock(std::vector<Pack::OverrideRule>(33, {{}, {"gui=0"}}), block, error));
    // These two calls pin the size limit: a value of 4079 bytes fits and one of 4080 does not,
    // which leaves 17 of the 4096 bytes for everything else in the block.
    EXPECT_FALSE(Pack::encodeOverrideBlock({{{}, {std::string(4080, 'v')}}}, block, error));
    EXPECT_THAT(error, HasSubstr("4096"));
    EXPECT_TRUE(Pack::encodeOverrideBlock({{{}, {std::string(4079, 'v')}}}, block, error)) << error;
    EXPECT_EQ(block.size(), Pack::kOverrideBlockSize);
}

TEST(OverrideBlock, WritesTheRulesIntoTheStubsBlockAndReadsThemBack) {
    std::vector<uint8_t> bytes = executableWithBlock();
    std::vector<Pack::OverrideRule> rules;
    EXPECT_EQ(Pack::readOverrideBlock(bytes, rules), Pack::OverrideBlockState::Unwritten);
    std::string error;
    ASSERT_TRUE(Pack::writeOverrideRules({"auto,quiet=1:gui=0", ":backup=0"}, bytes, error)) << error;
    // The rules overwrite the block in place, so the size stays at 5096 and nothing behind the
    // block moves. Bytes 699 and 4796 are its direct neighbours and must keep their fill values.
    EXPECT_EQ(bytes.size(), 700u + 4096u + 300u);
    EXPECT_EQ(bytes[699], 0x90);
    EXPECT_EQ(bytes[700 + 4096], 0xCC);
    ASSERT_EQ(Pack::readOverrideBlock(bytes, rules), Pack::OverrideBlockState::Written);
    ASSERT_EQ(rules.size(), 2u);
    // Conditions are alternatives, joined by "or": one that holds is enough. A rule without
    // conditions is shown as "always".
    EXPECT_EQ(Pack::describeOverrideRule(rules[0]), "when -auto or -quiet=1: -gui=0");
    EXPECT_EQ(Pack::describeOverrideRule(rules[1]), "always: -backup=0");
    EXPECT_EQ(Pack::listOverrideRules(bytes), "override 1: when -auto or -quiet=1: -gui=0\noverride 2: always: -backup=0\n");
    EXPECT_FALSE(Pack::writeOverrideRules({":gui=0"}, bytes, error));  // written already
    EXPECT_THAT(error, HasSubstr("no unwritten"));
}

TEST(OverrideBlock, FindsNoBlockInOtherFilesAndRefusesTwo) {
    // The 5000 bytes are more than a block takes, so Absent comes from the content and not from a
    // file that is too short.
    std::vector<uint8_t> bytes(5000, 0);
    std::vector<Pack::OverrideRule> rules;
    EXPECT_EQ(Pack::readOverrideBlock(bytes, rules), Pack::OverrideBlockState::Absent);
    std::string error;
    EXPECT_FALSE(Pack::writeOverrideRules({":gui=0"}, bytes, error));
    std::vector<uint8_t> twice = executableWithBlock();
    const std::vector<uint8_t> again = executableWithBlock();
    twice.insert(twice.end(), again.begin(), again.end());
    EXPECT_FALSE(Pack::writeOverrideRules({":gui=0"}, twice, error));
    EXPECT_THAT(error, HasSubstr("more than one"));
}

TEST(OverrideBlock, ListsControlCharactersEscaped) {
    // A newline is shown as \x0a and an escape character as \x1b, so a rule read from a file can
    // neither break the listing into false lines nor send control sequences to a terminal.
    EXPECT_EQ(Pack::describeOverrideRule({{"a\nb"}, {"c\x1b[31m"}}), "when -a\\x0ab: -c\\x1b[31m");
}

class OverrideBlockCommand : public PackSample {};

TEST_F(OverrideBlockCommand, BuildWritesTheRulesAndListShowsThem) {
    std::size_t marker = 0;
    // The stub names all capabilities, so the builds below cannot fail for lack of one, and the
    // block is appended by hand.
    std::vector<uint8_t> stub = PackCheck::makeStub(5000, PackCheck::allCapabilities(), marker);
    const std::vector<uint8_t> block = Pack::unwrittenOverrideBlock();
    stub.insert(stub.end(), block.begin(), block.end());
    writeHostFile("drive_c/sample/blockstub.exe", std::string(stub.begin(), stub.end()));
    writeHostFile("drive_c/sample/simple.xml",
                  "<TarvoGroupInstallation><FileSet><FN>readme.txt</FN></FileSet></TarvoGroupInstallation>");
    writeHostFile("drive_c/sample/readme.txt", "read me\n");

    const Run plain = pack({"build", "-s", "C:\\sample\\blockstub.exe", "-d", "C:\\sample\\simple.xml", "-o",
                            "C:\\sample\\plain.exe", "--no-check"});
    // Building without --override is no error on a stub that has a block: the block stays
    // unwritten and list reports no rules.
    ASSERT_EQ(plain.code, 0) << plain.err;
    EXPECT_THAT(pack({"list", "C:\\sample\\plain.exe"}).out, HasSubstr("override rules: none\n"));

    const Run built = pack({"build", "-s", "C:\\sample\\blockstub.exe", "-d", "C:\\sample\\simple.xml", "-o",
                            "C:\\sample\\ruled.exe", "--override", ":gui=0,auto", "--override", "help:quiet=0", "--no-check"});
    ASSERT_EQ(built.code, 0) << built.err;
    const Run listed = pack({"list", "C:\\sample\\ruled.exe"});
    ASSERT_EQ(listed.code, 0) << listed.err;
    EXPECT_THAT(listed.out, HasSubstr("checksum verified"));
    // Rules are numbered from 1 in the order of the --override options.
    EXPECT_THAT(listed.out, HasSubstr("override 1: always: -gui=0 -auto\noverride 2: when -help: -quiet=0\n"));

    // The sample's own stub.exe has no block to write to, so asking for a rule fails as bad input.
    const Run refused = pack({"build", "-s", "C:\\sample\\stub.exe", "-d", "C:\\sample\\simple.xml", "-o",
                              "C:\\sample\\no.exe", "--override", ":gui=0", "--no-check"});
    EXPECT_EQ(refused.code, Pack::kExitInput);
    EXPECT_THAT(refused.err, HasSubstr("no unwritten command-line override block"));
    const Run malformed = pack({"build", "-s", "C:\\sample\\blockstub.exe", "-d", "C:\\sample\\simple.xml", "-o",
                                "C:\\sample\\no.exe", "--override", "gui=0", "--no-check"});
    EXPECT_EQ(malformed.code, Pack::kExitInput);
    // Both refused builds name no.exe as their output, so this one check shows that neither of
    // them left a file.
    EXPECT_FALSE(hostExists("drive_c/sample/no.exe"));
}

} // namespace
