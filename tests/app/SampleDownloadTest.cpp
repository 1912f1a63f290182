// The sample installation with its material-library download switched on: its downloader installed
// from the package, the folder proposed at start-up, the download dialog run by the dialog flow, inline
// as the console runs it and on a worker thread as the graphical interface does (where its button stops it).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/AppMaterialLibraryServices.h"
#include "app/MtlLibDirectory.h"
#include "core/SystemDirectoriesShell.h"
#include "platform/Environment.h"
#include "tests/app/DialogManagerTestSupport.h"
#include "tests/app/DownloadServer.h"
#include "tests/app/DownloadTestSupport.h"

namespace {

const std::string& kReadme = kServedReadme;
const std::string& kReadmeSha = kServedReadmeSha;

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SampleDownload : public DialogRunFixture {
protected:
    void SetUp() override {
        DialogRunFixture::SetUp();
        www_ = folder_ + "/www";
        std::filesystem::create_directories(www_ + "/stall");
        std::ofstream(www_ + "/readme.txt") << kReadme;
        std::filesystem::create_directories(host("drive_c/server"));
        server_ = std::make_unique<DownloadServer>(www_, host("drive_c/server"), "C:\\server");
        Platform::setEnvironmentVariable("TARVO_MTLLIB_MANIFEST_URL", server_->url("manifest.txt"));
    }

    void TearDown() override {
        Platform::setEnvironmentVariable("TARVO_MTLLIB_MANIFEST_URL", "");
        DialogRunFixture::TearDown();
        server_.reset();
    }

    // The sample's description with the download switched on, and its files with the built downloader.
    void openSample() {
        const std::filesystem::path sample = SampleFiles::sampleFolder();
        std::string xml = fileText(sample / "install.xml");
        const std::string off = R"(<Value Name="DOWNLOAD_MATERIALS" DataType="value">0</Value>)";
        xml.replace(xml.find(off), off.size(), R"(<Value Name="DOWNLOAD_MATERIALS" DataType="value">1</Value>)");
        // The embedded add-on is another test's: this package goes without it.
        const std::string addon = R"(<InstallationBinary Alias="addon">sample-addon-setup.exe</InstallationBinary>)";
        xml.erase(xml.find(addon), addon.size());
        std::vector<std::pair<std::string, std::string>> payload;
        for (const auto& [alias, path] : std::vector<std::pair<std::string, std::string>>{
                 {"binviewer.exe", "bin/viewer.exe"}, {"viewer-core", "bin/core.dll"}, {"readme", "docs/readme.txt"},
                 {"license", "docs/license.txt"}, {"license-shared", "docs/license.txt"},
                 {"export-plugin", "plugins/export.dll"}, {"settings", "config/settings.ini"}})
            payload.emplace_back(alias, fileText(sample / "payload" / path));
        payload.emplace_back("uninstaller", "the uninstaller");
        payload.emplace_back("MtlLibDownloaderSO", fileText(DOWNLOADER_LIBRARY));
        payload.emplace_back("tarvo-networking", fileText(NETWORKING_LIBRARY));
        open(xml, payload);
        installer->setMaterialLibraryServices(std::make_unique<AppMaterialLibraryServices>());
    }

    std::string downloadFolderHost() {
        PString* documents = nullptr;
        EXPECT_EQ(KUtils::getShellFolderPath(KUtils::kCsidlPersonal, documents), 0u);
        std::string path = std::string(PString::text(documents)).substr(3) + "\\Kelp Material Library";
        PString::release(documents);
        std::replace(path.begin(), path.end(), '\\', '/');
        return "drive_c/" + path;
    }

    std::string www_;
    std::unique_ptr<DownloadServer> server_;
};

TEST_F(SampleDownload, AConsoleRunInstallsTheDownloaderAndDownloadsIntoTheProposedFolder) {
    std::ofstream(www_ + "/manifest.txt") << kReadmeSha << " 22 readme.txt\n";
    openSample();
    run();
    EXPECT_EQ(ui.pageNames(), (std::vector<std::string>{"Welcome", "License", "Destination", "Installing",
                                                        "CopyProgress", "RegisterApplication", "MtllibDownload",
                                                        "Finish"}));
    EXPECT_TRUE(hostExists("drive_c/Program Files/Tarvo/Sample Viewer/bin/tarvo_mtllib_downloader.so"));
    EXPECT_EQ(variable("MTLLIB_DOWNLOAD_STATUS"), "0") << log.text;
    EXPECT_EQ(readHostFile(downloadFolderHost() + "/readme.txt"), kReadme);
    EXPECT_EQ(storedMaterialLibraryDir(), variable("MTLLIB_DOWNLOAD_DIR"));
    EXPECT_NE(std::find(ui.running.begin(), ui.running.end(), "Downloaded readme.txt"), ui.running.end());
    EXPECT_EQ(dialogs->hasErrors(), 0);
}

TEST_F(SampleDownload, OnAWorkerThreadTheStopButtonAbortsTheDownload) {
    std::ofstream(www_ + "/manifest.txt") << kReadmeSha << " 22 readme.txt\n" << kReadmeSha << " 1048576 stall/big.bin\n";
    ui.asynchronous = true;
    ui.graphical = 1;
    openSample();
    ui.script = [](DialogManager& flow) {
        flow.showFirstDialog();
        for (int page = 0; page < 3; ++page)  // to the installation
            flow.shiftDialog(1);
    };
    ASSERT_EQ(dialogs->initAndRunUI(error_), nullptr) << errorText();
    ASSERT_EQ(ui.takeEvent(), DialogManager::kInitialisedEvent);
    ASSERT_EQ(dialogs->runUI(error_), nullptr) << errorText();
    ASSERT_EQ(ui.takeEvent(), DialogManager::kStepDoneEvent);  // the installation
    dialogs->onInstallationFinished();                          // AutoNext: the download starts on the worker
    const std::string partial = downloadFolderHost() + "/stall/big.bin.partial";
    for (int waited = 0; waited < 3000 && !hostExists(partial); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(hostExists(partial));
    dialogs->performButtonActions("AbortMtlDownload");  // waits until the download has stopped
    EXPECT_FALSE(hostExists(partial)) << "the stopped file is deleted";
    ASSERT_EQ(ui.takeEvent(), DialogManager::kStepDoneEvent);
    dialogs->onInstallationFinished();
    EXPECT_EQ(variable("MTLLIB_DOWNLOAD_STATUS"), "2");
    EXPECT_EQ(storedMaterialLibraryDir(), "<none>");
    EXPECT_EQ(ui.pageNames().back(), "Finish");
}

} // namespace
