#include "description/SplashScreen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/Memory.h"
#include "description/InstallExchangeInfo.h"
#include "description/InstallerUI.h"
#include "tests/description/DialogTestSupport.h"

namespace {

// A package of one image.
class OneImagePackage : public InstallExchangeInfo {
public:
    KUtils::ErrorRecord* GetAliasData(KUtils::ErrorRecord*& error, const char* alias, AliasData& data) override {
        asked.push_back(alias);
        if (std::strcmp(alias, "splash.png") != 0)
            return KUtils::makeError(error, "DecompressManager::extractFile", 2, "No such alias: %s", alias);
        const char bytes[] = "PNG!";
        data.data.reset(static_cast<char*>(KUtils::memAlloc(sizeof bytes)));
        std::memcpy(data.data.get(), bytes, sizeof bytes);
        data.size = emptyImage ? 0 : 4;
        return error;
    }

    std::vector<std::string> asked;
    bool emptyImage = false;
};

class SplashInterface : public InstallerUI {
public:
    explicit SplashInterface(int32_t graphical) : graphical_(graphical) {}

    DialogManager* getDialogManager() override { return nullptr; }
    int32_t yieldToEventLoop() override { return 0; }
    int32_t setProgress(uint32_t) override { return 0; }
    void setProgressInfoText(const char*) override {}
    int32_t setStatusText(const char*) override { return 0; }
    int32_t refreshUnlessInstalling() override { return 0; }
    int32_t appendRunningText(const char*, bool) override { return 0; }
    void clearRunningText() override {}
    int32_t askQuestion(const char*, int32_t) override { return 0; }
    int32_t isGraphical() override { return graphical_; }
    int32_t getSecondSetting() override { return 0; }
    void showMessage(const char*, const char*, int32_t, uint32_t) override {}
    void showSplashScreen(const SplashImage& image, int32_t width, int32_t height) override {
        shown = std::string(reinterpret_cast<const char*>(image.data), static_cast<size_t>(image.size)) + " " +
                std::to_string(width) + "x" + std::to_string(height);
    }

    std::string shown;

private:
    int32_t graphical_;
};

class SplashScreenTest : public DescriptionTest {
protected:
    void show(const std::string& splash, InstallerUI* ui) {
        parse("<TarvoGroupInstallation><Installation>" + splash + "</Installation></TarvoGroupInstallation>");
        readSplashScreen(document(), package, &console, ui);
    }

    OneImagePackage package;
};

TEST_F(SplashScreenTest, GraphicalInterfaceShowsTheImage) {
    SplashInterface ui(1);
    show("<SplashScreen Width='400' HEIGHT='240'>splash.png</SplashScreen>", &ui);
    EXPECT_EQ(ui.shown, "PNG! 400x240");
}

TEST_F(SplashScreenTest, NothingWithoutElementOrGraphicalInterface) {
    SplashInterface console(0);
    show("<SplashScreen width='400' height='240'>splash.png</SplashScreen>", &console);
    show("<SplashScreen width='400' height='240'>splash.png</SplashScreen>", nullptr);
    SplashInterface ui(1);
    show("<Other/>", &ui);
    EXPECT_TRUE(package.asked.empty());
    EXPECT_EQ(ui.shown, "");
}

TEST_F(SplashScreenTest, MissingImageOrSizesAreWarnedAbout) {
    SplashInterface ui(1);
    show("<SplashScreen width='400' height='240'>missing.png</SplashScreen>", &ui);
    EXPECT_TRUE(console.has(
        "WARNING: SplashScreen specified but splash image data was not found or is empty: alias=missing.png, size=0"));
    show("<SplashScreen width='400'>splash.png</SplashScreen>", &ui);
    show("<SplashScreen width='400' height='0px'>splash.png</SplashScreen>", &ui);
    EXPECT_TRUE(console.has("WARNING: SplashScreen dimensions are invalid or not specified."));
    package.emptyImage = true;
    show("<SplashScreen width='400' height='240'>splash.png</SplashScreen>", &ui);
    EXPECT_TRUE(console.has(
        "WARNING: SplashScreen specified but splash image data was not found or is empty: alias=splash.png, size=0"));
    EXPECT_EQ(ui.shown, "");
}

} // namespace
