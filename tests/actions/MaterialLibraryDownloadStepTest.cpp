// The installer's material-library download step over stand-in services: what it gathers and hands to
// the download, the status variable it sets by the outcome, and when it stores the directory.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "actions/windows/Wini.h"
#include "description/MaterialLibraryServices.h"
#include "description/VariableRecord.h"
#include "tests/description/VariableTestSupport.h"
#include "tests/support/TemporaryMachine.h"

namespace {

struct DownloadRecord {
    int32_t result = 0;  // what the download answers
    int32_t downloads = 0;
    int32_t downloadersMade = 0;
    std::string libraryPath;
    uint32_t proxyMode = 0;
    std::string directory;
    std::string stored = "<none>";
};

class StandInDownloader : public MaterialLibraryDownloader {
public:
    explicit StandInDownloader(DownloadRecord& record) : record_(record) {}
    int32_t download(const char* libraryPath, InstallerUI*, PConsole*, int32_t, const DownloadRequest& request) override {
        ++record_.downloads;
        record_.libraryPath = libraryPath;
        record_.proxyMode = request.proxyMode;
        record_.directory = PString::text(request.downloadDirectory);
        return record_.result;
    }
    void abort(bool) override {}

private:
    DownloadRecord& record_;
};

class StandInServices : public MaterialLibraryServices {
public:
    StandInServices(DownloadRecord& record, bool storeFails) : record_(record), storeFails_(storeFails) {}
    std::unique_ptr<MaterialLibraryDownloader> createDownloader() override {
        ++record_.downloadersMade;
        return std::make_unique<StandInDownloader>(record_);
    }
    KUtils::ErrorRecord* proposeDirectory(KUtils::ErrorRecord*& error, PString*&) override { return error; }
    KUtils::ErrorRecord* storeDirectory(KUtils::ErrorRecord*& error, const char* directory) override {
        if (storeFails_)
            return KUtils::makeError(error, "setPathToMTLLib", -1, "getRegKeyHandle: (5) Access is denied.");
        record_.stored = directory;
        return error;
    }

private:
    DownloadRecord& record_;
    bool storeFails_;
};

class MaterialLibraryDownloadStep : public TemporaryMachine {
protected:
    void SetUp() override {
        TemporaryMachine::SetUp();
        installer_.setLogSink(&log_, 2);
        KUtils::ErrorRecord* error = nullptr;
        ASSERT_EQ(installer_.getVariableManager()->init(error, "HostInstallation", &installer_, &log_), nullptr);
    }

    void describe(const std::string& fileSets, bool storeFails = false) {
        installer_.setMaterialLibraryServices(std::make_unique<StandInServices>(record_, storeFails));
        const std::string xml = "<TarvoGroupInstallation><InstallerControlVariables><MtllibDldDir>MTLDIR</MtllibDldDir>"
                                "<MtllibDldStatus>MTLSTATUS</MtllibDldStatus></InstallerControlVariables>" +
                                fileSets + "</TarvoGroupInstallation>";
        KUtils::ErrorRecord* error = nullptr;
        ASSERT_EQ(installer_.description().parseTextStrict(error, xml.c_str(), -1, PXML::kAllChecks), nullptr);
        installer_.readControlVariables();
    }

    void describeWithDownloader(bool storeFails = false) {
        describe(R"(<FileSet Name="D"><FN Dest="C:\App" Alias="MtlLibDownloaderSO">bin/downloader.so</FN></FileSet>)",
                 storeFails);
        installer_.getVariableManager()->setValue("MTLDIR", "C:\\Materials");
    }

    std::string status() {
        char buffer[kVariableValueSize] = {};
        return installer_.getVariableManager()->getValue("MTLSTATUS", buffer, sizeof buffer) == kVariableNotFound
                   ? "<none>"
                   : std::string(buffer);
    }

    CapturingConsole log_;
    DownloadRecord record_;
    Wini installer_{true};
};

TEST_F(MaterialLibraryDownloadStep, TheOutcomeSetsTheStatusAndOnlySuccessStoresTheDirectory) {
    const struct {
        int32_t downloaded;
        int32_t result;
        const char* status;
        const char* stored;
    } cases[] = {{0, 0, "0", "C:\\Materials"}, {1, -1, "1", "<none>"}, {2, -1, "2", "<none>"}, {-7, -1, "1", "<none>"}};
    describeWithDownloader();
    for (const auto& entry : cases) {
        record_.result = entry.downloaded;
        record_.stored = "<none>";
        EXPECT_EQ(installer_.downloadMtlLib(nullptr), entry.result) << entry.downloaded;
        EXPECT_EQ(status(), entry.status) << entry.downloaded;
        EXPECT_EQ(record_.stored, entry.stored) << entry.downloaded;
        EXPECT_EQ(record_.libraryPath, "C:\\App\\downloader.so");
        EXPECT_EQ(record_.directory, "C:\\Materials");
        EXPECT_EQ(record_.proxyMode, kProxyNone) << "no system proxy: a direct connection";
    }
}

TEST_F(MaterialLibraryDownloadStep, TheDownloaderIsMadeOnceAndKept) {
    describeWithDownloader();
    EXPECT_EQ(installer_.downloadMtlLib(nullptr), 0);
    EXPECT_EQ(installer_.downloadMtlLib(nullptr), 0);
    EXPECT_EQ(record_.downloads, 2);
    EXPECT_EQ(record_.downloadersMade, 1);
}

TEST_F(MaterialLibraryDownloadStep, AFailedStoreIsLoggedAndFailsTheStep) {
    describeWithDownloader(true);
    EXPECT_EQ(installer_.downloadMtlLib(nullptr), -1);
    EXPECT_EQ(status(), "0");
    EXPECT_TRUE(log_.has("Could not set save MtlLib path to registry: [setPathToMTLLib] -1: getRegKeyHandle: (5) "
                         "Access is denied."));
}

TEST_F(MaterialLibraryDownloadStep, ADescriptionWithoutTheDownloaderEndsTheStep) {
    describe("");
    installer_.getVariableManager()->setValue("MTLDIR", "C:\\Materials");
    EXPECT_EQ(installer_.downloadMtlLib(nullptr), -1) << "the location query's answer";
    EXPECT_TRUE(log_.has("Could not obtain mtmlib shared library location."));
    EXPECT_EQ(record_.downloads, 0);
    EXPECT_EQ(status(), "<none>") << "the status is written only once the download ran";
}

TEST_F(MaterialLibraryDownloadStep, AMissingDownloadDirectoryEndsTheStep) {
    describe(R"(<FileSet Name="D"><FN Dest="C:\App" Alias="MtlLibDownloaderSO">downloader.so</FN></FileSet>)");
    EXPECT_EQ(installer_.downloadMtlLib(nullptr), -1);
    EXPECT_TRUE(log_.has("Could not obtain material library download location."));
    EXPECT_EQ(record_.downloads, 0);
    EXPECT_EQ(status(), "<none>");
}

TEST(TextListsEqual, ListsAreEqualWhenEveryTextIsPresentAndTheSame) {
    const char* ab[] = {"a", "b"};
    const char* abCopy[] = {"a", "b"};
    const char* ac[] = {"a", "c"};
    const char* withNull[] = {"a", nullptr};
    const char* empty[] = {nullptr};
    EXPECT_TRUE(Installer::textListsEqual(2, ab, 2, abCopy));
    EXPECT_TRUE(Installer::textListsEqual(0, empty, 0, empty));
    EXPECT_FALSE(Installer::textListsEqual(2, ab, 2, ac));
    EXPECT_FALSE(Installer::textListsEqual(2, ab, 1, ab));
    EXPECT_FALSE(Installer::textListsEqual(2, withNull, 2, withNull));
    EXPECT_FALSE(Installer::textListsEqual(0, nullptr, 0, empty));
}

} // namespace
