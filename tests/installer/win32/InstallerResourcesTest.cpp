// The resources of the built installer.exe, read back as Windows reads them: the application manifest
// (administrator rights, common controls 6, DPI awareness, the supported systems), the icon and the version.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// Maps the built program afresh for each test, so the tests look only at its resources and never
// start it.
class InstallerResources : public ::testing::Test {
protected:
    void SetUp() override {
        // Both flags map the file without running its code or resolving its imports, so the test
        // needs no administrator rights itself.
        module_ = ::LoadLibraryExW(INSTALLER_PROGRAM, nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        // A fatal failure here skips the test's body, but TearDown still runs, hence its check for
        // null.
        ASSERT_NE(module_, nullptr) << ::GetLastError();
    }
    void TearDown() override {
        if (module_)
            ::FreeLibrary(module_);
    }

    // The raw bytes of a resource, or an empty string when it is missing. They are copied because
    // the locked pointer is good only while the module stays loaded.
    std::string resource(LPCWSTR type, WORD id) const {
        HRSRC found = ::FindResourceW(module_, MAKEINTRESOURCEW(id), type);
        if (!found)
            return {};
        HGLOBAL loaded = ::LoadResource(module_, found);
        const char* data = static_cast<const char*>(::LockResource(loaded));
        return data ? std::string(data, ::SizeofResource(module_, found)) : std::string();
    }

    HMODULE module_ = nullptr;
};

} // namespace

TEST_F(InstallerResources, TheManifestAsksForAdministratorRightsCommonControlsAndDpiAwareness) {
    const std::string manifest = resource(MAKEINTRESOURCEW(24), 1);
    ASSERT_FALSE(manifest.empty());
    for (const char* wanted : {
             "<requestedExecutionLevel level=\"requireAdministrator\" uiAccess=\"false\"/>",
             "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
             ">true/pm</dpiAware>",
             ">PerMonitorV2, PerMonitor</dpiAwareness>",
             "processorArchitecture=\"amd64\"",
             "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>", // 7
             "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>", // 10 and 11
         })
        EXPECT_NE(manifest.find(wanted), std::string::npos) << wanted;
    // Only blanks may follow the closing tag. The tag has 11 characters, so one starting at 500
    // ends at 510, and 510 - 10 gives 500 again; a stray character behind it, or no tag, breaks
    // the equality.
    EXPECT_EQ(manifest.rfind("</assembly>"), manifest.find_last_not_of("\r\n \t") - 10);
}

TEST_F(InstallerResources, TheIconAndTheVersionAreThere) {
    EXPECT_FALSE(resource(MAKEINTRESOURCEW(14), 1).empty()); // the icon group
    // Loaded without LR_SHARED, so the icon is the test's to destroy.
    HICON icon = static_cast<HICON>(::LoadImageW(module_, MAKEINTRESOURCEW(1), IMAGE_ICON, 48, 48, 0));
    EXPECT_NE(icon, nullptr);
    if (icon)
        ::DestroyIcon(icon);

    DWORD ignored = 0;
    // The version functions open the program by its path and do not use module_.
    const DWORD size = ::GetFileVersionInfoSizeW(INSTALLER_PROGRAM, &ignored);
    ASSERT_GT(size, 0u);
    std::string block(size, '\0');
    ASSERT_TRUE(::GetFileVersionInfoW(INSTALLER_PROGRAM, 0, size, block.data()));
    // VerQueryValueW copies nothing: fixed, and name below, point into block, which has to outlive
    // them.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // The major version is in the high word and the minor in the low one: 1.0.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    wchar_t* name = nullptr;
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\StringFileInfo\\040904B0\\OriginalFilename",
                                 reinterpret_cast<void**>(&name), &length));
    EXPECT_STREQ(name, L"installer.exe");
}
