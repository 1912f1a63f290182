/*
 * Feeds short XML descriptions to Pack::readPackageDescription and checks what comes back: files
 * to pack, embedded installations, aliases needed at the start, warnings, or the reason for a
 * refusal. wrapped() puts a body inside the expected root element, and readOf() parses the text
 * and returns all outputs in one Read. The tests of good input assert read.ok first, so an
 * unexpected refusal stops them with its reason before a list is indexed. The last test runs a
 * table of bad input, where each case must fail with its own message.
 */
#include "tools/pack/DescriptionFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::HasSubstr;

std::string wrapped(const std::string& body) {
    return "<TarvoGroupInstallation>" + body + "</TarvoGroupInstallation>";
}

// The outputs of one parse, kept together so that a test can hold them as one const value.
// Warnings can come with a successful read, as in the image test, whereas error explains why ok is
// false.
struct Read {
    bool ok = false;
    Pack::PackageDescription description;
    std::vector<std::string> warnings;
    std::string error;
};

// Each call starts from an empty Read, so nothing gathered for one text can leak into the next,
// which the table-driven test relies on.
Read readOf(const std::string& text) {
    Read read;
    read.ok = Pack::readPackageDescription(text.c_str(), read.description, read.warnings, read.error);
    return read;
}

TEST(DescriptionFiles, FilesGetTheAliasesTheInstallerDerives) {
    // Eight FN elements go in and four files come out. The empty one, the one in the set without a
    // Name and the one below a Group are passed over. The second dir/sub/app.exe has the alias and
    // path of the first, so it is merged instead of being refused as a clash.
    const Read read = readOf(wrapped(R"(
        <FileSet Name="a">
          <FN Dest="[D]">dir/sub/app.exe</FN>
          <FN>C:\abs\tool.dll</FN>
          <FN Alias="named">docs\readme.txt</FN>
          <FN></FN>
          <FN>plain.txt</FN>
          <FN>dir/sub/app.exe</FN>
        </FileSet>
        <FileSet><FN>unnamed/set.txt</FN></FileSet>
        <FileSet Name="b"><Group><FN>nested/deeper.txt</FN></Group></FileSet>)"));
    ASSERT_TRUE(read.ok) << read.error;
    struct Expected {
        const char* alias;
        const char* path;
        const char* sourceName;
    };
    // Without an Alias attribute the alias is the path with its separators and colon dropped:
    // C:\abs\tool.dll becomes Cabstool.dll. A given Alias is taken as it stands. sourceName is the
    // last path component whichever separator the path uses.
    const Expected expected[] = {
        {"dirsubapp.exe", "dir/sub/app.exe", "app.exe"},
        {"Cabstool.dll", "C:\\abs\\tool.dll", "tool.dll"},
        {"named", "docs\\readme.txt", "readme.txt"},
        {"plain.txt", "plain.txt", "plain.txt"},
    };
    // This has to be an ASSERT, because the loop below indexes files by the size of the expected
    // table and would run past a shorter list.
    ASSERT_EQ(read.description.files.size(), std::size(expected))
        << "no empty FN, no set without a name, no FN that is not a set's child, each alias once";
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(read.description.files[i].alias, expected[i].alias);
        EXPECT_EQ(read.description.files[i].path, expected[i].path);
        EXPECT_EQ(read.description.files[i].sourceName, expected[i].sourceName);
    }
}

TEST(DescriptionFiles, ImagesOfTheStartAreTheOnesAFilePacks) {
    // An image is matched by alias, not by path: imgsplash.png finds img/splash.png through its
    // derived alias, and logo finds img/logo.png through its given one. imgsplash.png is named
    // twice but listed once. unknown.png matches no file, which gives a warning and leaves the
    // read successful.
    const Read read = readOf(wrapped(R"(
        <Installation><SplashScreen width="1" height="1">imgsplash.png</SplashScreen></Installation>
        <Dialogs><Dialog><Image>logo</Image><Image>unknown.png</Image><Image>imgsplash.png</Image></Dialog></Dialogs>
        <FileSet Name="ui"><FN>img/splash.png</FN><FN Alias="logo">img/logo.png</FN></FileSet>)"));
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.description.startAliases, (std::vector<std::string>{"imgsplash.png", "logo"}));
    ASSERT_EQ(read.warnings.size(), 1u);
    EXPECT_THAT(read.warnings[0], HasSubstr("the Image image \"unknown.png\" is packed by no FN element"));
}

TEST(DescriptionFiles, EmbeddedInstallationsNeedAFileAndAnAlias) {
    // Repeating an element with the same alias and the same path counts once, so three elements
    // give two installations. The same alias with a different path is an error, which the table of
    // refusals below covers.
    const Read read = readOf(wrapped(R"(<InstallationBinary Alias="one">one.exe</InstallationBinary>
                                        <InstallationBinary Alias="one">one.exe</InstallationBinary>
                                        <InstallationBinary Alias="two">sub/two.exe</InstallationBinary>)"));
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.description.installations.size(), 2u);
    EXPECT_EQ(read.description.installations[1].alias, "two");
    EXPECT_EQ(read.description.installations[1].path, "sub/two.exe");
}

TEST(DescriptionFiles, AnFnOfTheDescriptionInstallsTheDescriptionItself) {
    const Read read = readOf(wrapped(R"(<FileSet Name="u"><FN Dest="[INSTALLDIR]\uninstall">install.xml</FN>
                                        <FN>setup.exe</FN></FileSet>)"));
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.description.files.size(), 1u);  // the header's install.xml serves the first
    EXPECT_EQ(read.description.files[0].alias, "setup.exe");
}

TEST(DescriptionFiles, UnfitDescriptionsAreRefusedWithTheReason) {
    // One byte over the limit. The expected message below spells the limit out as 258, so a change
    // of the constant needs a change of that text too.
    const std::string longAlias(Pack::maxDescribedAliasLength + 1, 'l');
    struct Case {
        std::string text;
        const char* message;
    };
    // Some cases depend on derived aliases: a/b and ab both end up as "ab" and so clash. The path
    // a\..\..\secret enters one folder and climbs two, so it ends outside although it does not
    // start with a parent step. Install.XML clashes although it is the set's only file, because
    // the description itself already takes the alias install.xml.
    const Case cases[] = {
        {"<TarvoGroupInstallation><FileSet>", "the description does not parse"},
        {"<Other/>", "the description's root element is \"Other\", not \"TarvoGroupInstallation\""},
        {wrapped(R"(<FileSet Name="a"><FN Alias="x">a.txt</FN><FN Alias="x">b.txt</FN></FileSet>)"),
         "the alias \"x\" names two files: \"a.txt\" and \"b.txt\""},
        {wrapped(R"(<FileSet Name="a"><FN>a/b</FN><FN>ab</FN></FileSet>)"), "the alias \"ab\" names two files"},
        {wrapped(R"(<FileSet Name="a"><FN Alias="">a.txt</FN></FileSet>)"), "FN \"a.txt\" has an empty alias"},
        {wrapped(R"(<FileSet Name="a"><FN Alias=")" + longAlias + R"(">a.txt</FN></FileSet>)"),
         "its alias is longer than 258 bytes"},
        {wrapped(R"(<FileSet Name="a"><FN Alias="install.xml">docs/install.xml</FN></FileSet>)"),
         "which is the description's own"},
        {wrapped(R"(<InstallationBinary Alias="x"></InstallationBinary>)"), "names no installation file"},
        {wrapped(R"(<InstallationBinary>x.exe</InstallationBinary>)"), "the InstallationBinary \"x.exe\" has no alias"},
        {wrapped(R"(<InstallationBinary Alias="x">a.exe</InstallationBinary><InstallationBinary Alias="x">b.exe</InstallationBinary>)"),
         "the installation alias \"x\" names two files"},
        {wrapped(R"(<FileSet Name="a"><FN>../secret.txt</FN></FileSet>)"), "FN \"../secret.txt\" leaves the payload folder"},
        {wrapped(R"(<FileSet Name="a"><FN Alias="s">a\..\..\secret</FN></FileSet>)"), "leaves the payload folder"},
        {wrapped(R"(<InstallationBinary Alias="x">../x.exe</InstallationBinary>)"), "leaves the payload folder"},
        {wrapped(R"(<FileSet Name="a"><FN Alias="a|b">a.txt</FN></FileSet>)"),
         "its alias \"a|b\" cannot be extracted: it is no plain file name"},
        {wrapped(R"(<FileSet Name="a"><FN Alias="~installer-pack-1">a.txt</FN></FileSet>)"), "extract's temporary files"},
        {wrapped(R"(<FileSet Name="a"><FN>README</FN><FN>readme</FN></FileSet>)"),
         "the aliases \"README\" and \"readme\" differ only in case"},
        {wrapped(R"(<FileSet Name="a"><FN>Install.XML</FN></FileSet>)"), "\"install.xml\" and \"Install.XML\" differ only in case"},
    };
    // EXPECT keeps the loop going after a failed case, and the text streamed with it tells which
    // case failed.
    for (const Case& c : cases) {
        const Read read = readOf(c.text);
        EXPECT_FALSE(read.ok) << c.text;
        EXPECT_THAT(read.error, HasSubstr(c.message)) << c.text;
    }
}

} // namespace
