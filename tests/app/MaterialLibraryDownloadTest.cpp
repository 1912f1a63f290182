// The material-library download end to end inside one process: the installer's download step with
// application control's services, the downloader library the build made (installed into the machine
// beside its networking library) and a local HTTP server of the test.
#include "app/AppMaterialLibraryServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "actions/windows/Wini.h"
#include "app/MtlLibDirectory.h"
#include "app/MtlLibDownload.h"
#include "description/VariableRecord.h"
#include "platform/Environment.h"
#include "tests/app/DownloadServer.h"
#include "tests/app/DownloadTestSupport.h"
#include "tests/description/VariableTestSupport.h"
#include "tests/support/TemporaryMachine.h"

namespace {

const std::string kSteel = "steel: density 7850\n";
const std::string kSteelSha = "1c8ed95525b10785e667e9bf42320c25d69c2dbb0c0a6670a29ee4774911ab41";
const std::string& kReadme = kServedReadme;
const std::string& kReadmeSha = kServedReadmeSha;

class MaterialLibraryDownload : public TemporaryMachine {
protected:
    void SetUp() override {
        TemporaryMachine::SetUp();
        www_ = folder_ + "/www";
        std::filesystem::create_directories(www_ + "/metals");
        std::filesystem::create_directories(www_ + "/stall");
        std::ofstream(www_ + "/metals/steel.mat") << kSteel;
        std::ofstream(www_ + "/readme.txt") << kReadme;
        std::filesystem::create_directories(host("drive_c/Program Files/Sample"));
        std::filesystem::copy_file(DOWNLOADER_LIBRARY, host("drive_c/Program Files/Sample/tarvo_mtllib_downloader.so"));
        std::filesystem::copy_file(NETWORKING_LIBRARY, host("drive_c/Program Files/Sample/tarvo_networking.so"));
        std::filesystem::create_directories(host("drive_c/server"));
        server_ = std::make_unique<DownloadServer>(www_, host("drive_c/server"), "C:\\server");
        Platform::setEnvironmentVariable("TARVO_MTLLIB_MANIFEST_URL", server_->url("manifest.txt"));

        installer_.setLogSink(&log_, 2);
        KUtils::ErrorRecord* error = nullptr;
        ASSERT_EQ(installer_.getVariableManager()->init(error, "HostInstallation", &installer_, &log_), nullptr);
        installer_.setMaterialLibraryServices(std::make_unique<AppMaterialLibraryServices>());
        describe(R"(<FileSet Name="Downloader">
                      <FN Dest="C:\Program Files\Sample" Alias="MtlLibDownloaderSO">bin/tarvo_mtllib_downloader.so</FN>
                    </FileSet>)");
        installer_.getVariableManager()->setValue("MTLDIR", "C:\\Materials\\Kelp");
    }

    void TearDown() override {
        Platform::setEnvironmentVariable("TARVO_MTLLIB_MANIFEST_URL", "");
        server_.reset();
        TemporaryMachine::TearDown();
    }

    void describe(const std::string& fileSets) {
        const std::string xml = "<TarvoGroupInstallation><InstallerControlVariables><MtllibDldDir>MTLDIR</MtllibDldDir>"
                                "<MtllibDldStatus>MTLSTATUS</MtllibDldStatus></InstallerControlVariables>" +
                                fileSets + "</TarvoGroupInstallation>";
        KUtils::ErrorRecord* error = nullptr;
        ASSERT_EQ(installer_.description().parseTextStrict(error, xml.c_str(), -1, PXML::kAllChecks), nullptr);
        installer_.readControlVariables();
    }

    void writeManifest(const std::string& lines) { std::ofstream(www_ + "/manifest.txt") << lines; }

    std::string status() {
        char buffer[kVariableValueSize] = {};
        return installer_.getVariableManager()->getValue("MTLSTATUS", buffer, sizeof buffer) == kVariableNotFound
                   ? "<none>"
                   : std::string(buffer);
    }

    // Every file below the download folder, as paths relative to it.
    std::vector<std::string> downloadedFiles() {
        std::vector<std::string> files;
        if (!hostExists("drive_c/Materials/Kelp"))
            return files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(host("drive_c/Materials/Kelp"))) {
            if (entry.is_regular_file())
                files.push_back(std::filesystem::relative(entry.path(), host("drive_c/Materials/Kelp")).string());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    std::string www_;
    std::unique_ptr<DownloadServer> server_;
    CapturingConsole log_;
    DownloadRecordingUI ui_;
    Wini installer_{true};
};

TEST_F(MaterialLibraryDownload, ADownloadFillsTheFolderSetsStatusZeroAndRecordsTheFolder) {
    writeManifest("# Kelp material library\n" + kSteelSha + " 20 metals/steel.mat\n" + kReadmeSha + " 22 readme.txt\n");
    EXPECT_EQ(installer_.downloadMtlLib(&ui_), 0);
    EXPECT_EQ(status(), "0");
    EXPECT_EQ(downloadedFiles(), (std::vector<std::string>{"metals/steel.mat", "readme.txt"}));
    EXPECT_EQ(readHostFile("drive_c/Materials/Kelp/metals/steel.mat"), kSteel);
    EXPECT_EQ(storedMaterialLibraryDir(), "C:\\Materials\\Kelp");
    EXPECT_TRUE(ui_.hasLine("Downloading metals/steel.mat..."));
    EXPECT_TRUE(ui_.hasLine("Downloaded readme.txt"));
    EXPECT_EQ(ui_.percents.back(), 100u);
}

TEST_F(MaterialLibraryDownload, ACorruptedFileIsRemovedNamedAndLeavesTheOldOneInPlace) {
    std::filesystem::create_directories(host("drive_c/Materials/Kelp"));
    std::ofstream(host("drive_c/Materials/Kelp/readme.txt")) << "old";
    writeManifest(kSteelSha + " 20 metals/steel.mat\n" + kSteelSha + " 22 readme.txt\n");
    EXPECT_EQ(installer_.downloadMtlLib(&ui_), -1);
    EXPECT_EQ(status(), "1");
    EXPECT_TRUE(ui_.hasLine("Error: Checksum mismatch of readme.txt: the file was removed"));
    EXPECT_EQ(downloadedFiles(), (std::vector<std::string>{"metals/steel.mat", "readme.txt"}));
    EXPECT_EQ(readHostFile("drive_c/Materials/Kelp/readme.txt"), "old") << "nothing half-written under its name";
    EXPECT_EQ(storedMaterialLibraryDir(), "<none>");
}

TEST_F(MaterialLibraryDownload, AnAbortedDownloadGivesTwoAndWritesNothingToTheRegistry) {
    writeManifest(kSteelSha + " 20 metals/steel.mat\n" + kReadmeSha + " 1048576 stall/big.bin\n");
    ui_.onLine = [&](const std::string& line) {
        if (line == "Downloading stall/big.bin...")
            installer_.abortMtlDownload();  // on the monitor's own thread: it asks, and does not wait
    };
    EXPECT_EQ(installer_.downloadMtlLib(&ui_), -1);
    EXPECT_EQ(status(), "2");
    EXPECT_EQ(downloadedFiles(), (std::vector<std::string>{"metals/steel.mat"}));
    EXPECT_EQ(storedMaterialLibraryDir(), "<none>");
}

TEST_F(MaterialLibraryDownload, AnUnreachableListFailsWithItsAddress) {
    EXPECT_EQ(installer_.downloadMtlLib(&ui_), -1);  // no manifest.txt: 404
    EXPECT_EQ(status(), "1");
    EXPECT_TRUE(ui_.hasLineContaining("Error: Could not download " + server_->url("manifest.txt")));
    EXPECT_TRUE(downloadedFiles().empty());
}

TEST_F(MaterialLibraryDownload, AGivenProxyCarriesTheRequests) {
    writeManifest(kReadmeSha + " 22 readme.txt\n");
    MtlLibDownload downloader;
    DownloadRequest request;
    request.proxyMode = kProxyGiven;
    PString::assign(request.proxyAddress, ("http://" + server_->address()).c_str());
    PString::assign(request.downloadDirectory, "C:\\Materials\\Kelp");
    Platform::setEnvironmentVariable("TARVO_MTLLIB_MANIFEST_URL", "http://materials.invalid/manifest.txt");
    EXPECT_EQ(downloader.download("C:\\Program Files\\Sample\\tarvo_mtllib_downloader.so", &ui_, nullptr, 0, request), 0);
    PString::release(request.proxyAddress);
    PString::release(request.downloadDirectory);
    std::ifstream in(www_ + "/proxied.txt");
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, "http://materials.invalid/manifest.txt");
    EXPECT_EQ(second, "http://materials.invalid/readme.txt");
    EXPECT_EQ(downloadedFiles(), (std::vector<std::string>{"readme.txt"}));
}

} // namespace
