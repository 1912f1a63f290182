/*
 * Runs a real wizard inside a test: a description is packed into an installer file, opened, and
 * started on the test program's own event loop. The installer, the interface and the dialog
 * manager refer to one another through raw pointers, so they are built in dependency order and
 * taken down in a fixed order. Tests then read and set variables through the installer's variable
 * manager and look up controls through the interface.
 */
#include "tests/wizard/WizardFixture.h"

#include <wx/app.h>
#include <wx/settings.h>

#include "description/VariableManager.h"
#include "gui/ScaledFonts.h"
#include "gui/scale/DisplayScale.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/image/ImageFixtures.h"

std::vector<uint8_t> solidPng(int width, int height, uint8_t red, uint8_t green, uint8_t blue, int alpha) {
    PngFixture png;
    png.width = width;
    png.height = height;
    // Only a negative alpha means no channel: 0 gives a fully transparent picture, so 8 x 8 pixels
    // make 256 samples instead of 192.
    png.colourType = alpha < 0 ? 2 : 6;  // RGB, RGB with alpha
    for (int i = 0; i < width * height; ++i) {
        png.samples.insert(png.samples.end(), {red, green, blue});
        if (alpha >= 0)
            png.samples.push_back(static_cast<uint16_t>(alpha));
    }
    return encodePng(png);
}

std::string describeWizard(const std::string& dialogs, const std::string& extra) {
    // SHOW starts at 0, so a condition such as '[SHOW]' == '1' fails until a test sets it.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<TarvoGroupInstallation>
  <ProductDesc><Fullname>Wizard Test</Fullname></ProductDesc>
  <DefValues><Value Name="SHOW" DataType="value">0</Value></DefValues>
)" + extra + "\n  <Dialogs>\n" +
           dialogs + "\n  </Dialogs>\n</TarvoGroupInstallation>\n";
}

void WizardFixture::startWizard(const std::string& description, std::vector<Pack::PackEntry> files) {
    // The page's lengths at 100 %, so that the description's positions are the window's.
    measureDisplayScaleWith(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    setDisplayScale(1.0, 1.0);
    Pack::PackManifest manifest;
    manifest.entries.push_back(SampleFiles::entry("install.xml", SampleFiles::bytesOf(description), "",
                                                  Pack::BlobKind::Header));
    for (Pack::PackEntry& file : files)
        manifest.entries.push_back(std::move(file));
    const std::string path = writeInstaller(manifest);
    installer = std::make_unique<Wini>(true);
    // As the program does for its graphical interface: the colour theme is read then.
    installer->setGraphicalUI(1);
    // A failed ASSERT leaves only this function; the test body still runs on.
    ASSERT_EQ(installer->getVariableManager()->init(error_, "HostInstallation", installer.get(), nullptr), nullptr);
    ASSERT_EQ(openPackage(*installer, path), nullptr) << errorText();
    gui = std::make_unique<WxGUI>(0);
    gui->installer = installer.get();
    dialogs = std::make_unique<DialogManager>(installer.get(), gui.get(), nullptr);
    gui->setDialogManager(dialogs.get());
    events = std::make_unique<wxEvtHandler>();
    bindDialogManagerEvents(*events, dialogs.get());
    gui->setApplicationHandler(events.get());
    ASSERT_EQ(dialogs->initInstaller(error_), nullptr) << errorText();
    ASSERT_EQ(gui->startUI(), 0);
    ASSERT_NE(gui->frame, nullptr);
    settle();
}

// The null checks cover a start that broke off halfway and a second call from TearDown.
void WizardFixture::stopWizard() {
    if (gui && gui->frame)
        gui->frame->Destroy();
    // Destroy only schedules a top-level window's deletion, so the loop runs while the objects
    // behind the frame still exist.
    guitest::settle();
    dialogs.reset();
    if (installer)
        installer->shutdown();
    // Holds a plain pointer to the installer, so it goes first.
    gui.reset();
    installer.reset();
    events.reset();
}

void WizardFixture::TearDown() {
    stopWizard();
    InstallerPackageFixture::TearDown();
}

void WizardFixture::settle() {
    // Handling one event may post another, hence several rounds.
    for (int round = 0; round < 5; ++round) {
        wxTheApp->ProcessPendingEvents();
        guitest::settle();
    }
}

PageControl* WizardFixture::control(const char* name) { return gui ? gui->findNamedControl(name) : nullptr; }

std::string WizardFixture::variable(const char* name) const {
    // Zeroed, so a lookup that writes nothing reads as an empty string.
    char value[1024] = {};
    installer->getVariableManager()->getValue(name, value, sizeof value);
    return value;
}

void WizardFixture::setVariable(const char* name, const char* value) {
    installer->getVariableManager()->setValue(name, value);
}
