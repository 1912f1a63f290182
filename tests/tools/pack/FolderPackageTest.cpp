#include "tools/pack/FolderPackage.h"

#include "package/Md5.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

class FolderPackage : public TemporaryMachine {};

// Files that share a size are told apart by their digests, whether a file is small enough to be read for
// its digest when its size is taken or large enough to be read for it only once another file of its size
// turns up; each digest is that of the file's bytes.
TEST_F(FolderPackage, FilesOfOneSizeAreStoredOnceWhenTheirBytesAreEqual) {
    const std::string large(100 << 10, 'L');
    std::string otherLarge = large;
    otherLarge.back() = 'M';
    const std::map<std::string, std::string> files = {
        {"a.txt", "same bytes"}, {"b.txt", "same bytes"}, {"c.txt", "diff bytes"},
        {"l1.bin", large},       {"l2.bin", large},       {"l3.bin", otherLarge},
        {"alone.txt", "a size no other file has"}};
    std::string xml = "<TarvoGroupInstallation><FileSet Name='all'>";
    for (const auto& [name, bytes] : files) {
        writeHostFile("drive_c/product/" + name, bytes);
        xml += "<FN Dest='[INSTALLDIR]'>" + name + "</FN>";
    }
    writeHostFile("drive_c/product/install.xml", xml + "</FileSet></TarvoGroupInstallation>");

    Pack::FolderPackageOptions options;
    options.descriptionPath = "C:\\product\\install.xml";
    Pack::PackManifest manifest;
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(Pack::manifestFromFolder(options, manifest, warnings, error)) << error;
    std::map<std::string, std::string> duplicateOf;
    for (const Pack::PackEntry& entry : manifest.entries) {
        if (entry.alias == "install.xml")
            continue;
        duplicateOf[entry.alias] = entry.duplicateOf;
        if (!entry.duplicateOf.empty() || !entry.file || !entry.file->digestKnown)
            continue;
        const std::string& bytes = files.at(entry.alias);
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        EXPECT_EQ(entry.file->digest, MD5::digest(std::span(data, bytes.size()))) << entry.alias;
        EXPECT_EQ(entry.file->size, bytes.size()) << entry.alias;
    }
    // The files of a set are packed in the order the installer installs them, the last element first: the
    // later of two equal files is stored and the earlier one refers to it.
    EXPECT_EQ(duplicateOf, (std::map<std::string, std::string>{{"a.txt", "b.txt"},
                                                              {"alone.txt", ""},
                                                              {"b.txt", ""},
                                                              {"c.txt", ""},
                                                              {"l1.bin", "l2.bin"},
                                                              {"l2.bin", ""},
                                                              {"l3.bin", ""}}));
}

} // namespace
