#include "tools/pack/PackageLocator.h"

#include "package/PackageFormat.h"
#include "tests/support/TemporaryMachine.h"
#include "tests/tools/pack/PackageChecker.h"
#include "tools/pack/PackageBuilder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using PackCheck::Bytes;
using testing::HasSubstr;

Pack::PackManifest smallManifest(bool withInstallation) {
    Pack::PackManifest manifest;
    Pack::PackEntry description;
    description.alias = "install.xml";
    description.data = PackCheck::bytesOf("<x/>");
    description.blob = Pack::BlobKind::Header;
    manifest.entries.push_back(description);
    Pack::PackEntry data = description;
    data.alias = "data.bin";
    data.blob = Pack::BlobKind::Data;
    manifest.entries.push_back(data);
    if (withInstallation) {
        Pack::EmbeddedInstallation inner{"inner", {}};
        std::string error;
        EXPECT_TRUE(Pack::buildPackage(smallManifest(false), inner.package, error)) << error;
        manifest.installations.push_back(inner);
    }
    return manifest;
}

class PackageLocatorTest : public TemporaryMachine {
protected:
    std::string write(const std::string& name, const Bytes& bytes) {
        writeHostFile("drive_c/" + name, std::string(bytes.begin(), bytes.end()));
        return "C:\\" + name;
    }
};

TEST_F(PackageLocatorTest, FindsThePackageOfAnInstallerOrOfAPackageAlone) {
    Bytes installer;
    std::string error;
    // A stub larger than one read whose marker straddles the end of the first read, with a marker-like text
    // before it whose offset points at no package.
    std::size_t marker = 0;
    Bytes stub = PackCheck::makeStub(3 << 20, PackCheck::allCapabilities(), marker);
    const std::size_t straddling = (1 << 20) - 10;
    std::copy_n(stub.begin() + std::ptrdiff_t(marker), PackageFormat::offsetMarkerSize,
                stub.begin() + std::ptrdiff_t(straddling));
    std::fill_n(stub.begin() + std::ptrdiff_t(marker), PackageFormat::offsetMarkerSize, uint8_t(0));
    const std::string decoy = std::string("\x00\x10\x00\x00", 4) + std::string(PackageFormat::offsetMarkerTail);
    std::copy(decoy.begin(), decoy.end(), stub.begin() + 10);
    ASSERT_TRUE(Pack::buildInstaller(stub, smallManifest(true), installer, error)) << error;
    Pack::LocatedPackage located;
    ASSERT_TRUE(Pack::locatePackage(write("setup.exe", installer).c_str(), located, error)) << error;
    EXPECT_EQ(located.offset, int64_t(stub.size()));
    EXPECT_TRUE(located.installer);

    Bytes package;
    ASSERT_TRUE(Pack::buildPackage(smallManifest(true), package, error)) << error;
    ASSERT_TRUE(Pack::locatePackage(write("package.bin", package).c_str(), located, error)) << error;
    EXPECT_EQ(located.offset, 0);
    EXPECT_FALSE(located.installer);

    EXPECT_FALSE(Pack::locatePackage(write("stub.exe", stub).c_str(), located, error));
    EXPECT_THAT(error, HasSubstr("it is no installer"));
    EXPECT_FALSE(Pack::locatePackage("C:\\missing.exe", located, error));
    EXPECT_THAT(error, HasSubstr("cannot open it"));
}

TEST_F(PackageLocatorTest, ExtentCoversBlobsAndInstallationsOrFails) {
    std::string error;
    Bytes package;
    ASSERT_TRUE(Pack::buildPackage(smallManifest(true), package, error)) << error;
    Bytes file(700 + package.size() + 50, 0x55);
    std::copy(package.begin(), package.end(), file.begin() + 700);
    int64_t size = 0;
    ASSERT_TRUE(Pack::packageExtent(file, 700, size, error)) << error;
    EXPECT_EQ(size, int64_t(package.size()));

    Bytes cut(file.begin(), file.begin() + std::ptrdiff_t(700 + package.size() - 1));
    EXPECT_FALSE(Pack::packageExtent(cut, 700, size, error));
    EXPECT_THAT(error, HasSubstr("runs past the end of the file"));
    EXPECT_FALSE(Pack::packageExtent(file, 699, size, error));
    EXPECT_THAT(error, HasSubstr("no package header at offset 699"));

    Pack::PackManifest joined = smallManifest(false);
    joined.entries.erase(joined.entries.begin());
    joined.separateHeaderBlob = false;
    ASSERT_TRUE(Pack::buildPackage(joined, package, error)) << error;
    EXPECT_FALSE(Pack::packageExtent(package, 0, size, error));
    EXPECT_THAT(error, HasSubstr("no separate header blob"));
}

} // namespace
