#include "tests/e2e/wizard/WizardDriver.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/gui/GuiTestSupport.h"

namespace {

constexpr int kPageWidth = 760;

std::string quotedForShell(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

} // namespace

void WizardDriver::SetUp() {
    ProductRun::SetUp();
    const std::optional<std::string> display = Platform::getEnvironmentVariable("DISPLAY");
    display_ = display ? *display : std::string();
    ASSERT_FALSE(display_.empty()) << "the wizard's end-to-end tests need a display (they run under xvfb-run)";
}

void WizardDriver::TearDown() {
    if (process_.isStarted() && process_.wait(0) != 0)
        process_.terminate(255);
    ProductRun::TearDown();
}

std::string WizardDriver::run(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t read = fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, read);
        pclose(pipe);
    }
    return output;
}

std::string WizardDriver::packSample(const std::string& extraFileSet,
                                     const std::vector<std::pair<std::string, uint64_t>>& zeroFiles) {
    const std::filesystem::path payload = host("drive_c/build/payload");
    std::filesystem::create_directories(payload);
    std::filesystem::copy(SAMPLE_PAYLOAD, payload, std::filesystem::copy_options::recursive);
    for (const auto& [name, size] : zeroFiles) {
        std::ofstream(payload / name, std::ios::binary) << name;
        std::filesystem::resize_file(payload / name, size);
    }
    std::ifstream in(std::string(SAMPLE_FOLDER) + "/install.xml", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string xml = text.str();
    if (!extraFileSet.empty())
        xml.insert(xml.find("    <FileSet Name=\"Uninstaller\""), extraFileSet);
    writeHostFile("drive_c/build/install.xml", xml);
    std::filesystem::copy(std::string(SAMPLE_FOLDER) + "/addon", host("drive_c/build/addon"),
                          std::filesystem::copy_options::recursive);
    const std::string stub = onDriveZ(INSTALLER_PROGRAM);
    // The uninstaller is the program with the pictures of the removal pages, as the demo packs it.
    std::filesystem::copy(std::string(SAMPLE_FOLDER) + "/uninstaller", host("drive_c/build/uninstaller"),
                          std::filesystem::copy_options::recursive);
    EXPECT_EQ(pack({"build", "--stub", stub, "--description", "C:\\build\\uninstaller\\install.xml", "--payload",
                    "C:\\build\\payload", "--output", "C:\\build\\payload\\setup.exe"})
                  .code,
              0);
    EXPECT_EQ(pack({"build", "--stub", stub, "--description", "C:\\build\\addon\\install.xml", "--payload",
                    "C:\\build\\addon\\payload", "--output", "C:\\build\\payload\\sample-addon-setup.exe"})
                  .code,
              0);
    const Result packed = pack({"build", "--stub", stub, "--description", "C:\\build\\install.xml", "--payload",
                                "C:\\build\\payload", "--output", "C:\\build\\sample-setup.exe", "--level", "1"});
    EXPECT_EQ(packed.code, 0) << packed.err;
    // Packing ran with the display switched off; the wizard needs it back.
    Platform::setEnvironmentVariable("DISPLAY", display_);
    return "C:\\build\\sample-setup.exe";
}

void WizardDriver::start(const std::string& commandLine) {
    Platform::setEnvironmentVariable("DISPLAY", display_);
    Platform::ProcessStartInfo info;
    info.commandLine = commandLine;
    std::filesystem::create_directories(host("drive_c/e2e"));
    info.workingDirectory = "C:\\e2e";
    info.standardOutput = "C:\\e2e\\wizard-out.txt";
    info.standardError = "C:\\e2e\\wizard-err.txt";
    info.discardInput = true;
    ASSERT_EQ(Platform::startProcess(info, process_), 0u) << commandLine;
}

void WizardDriver::startInstaller(const std::vector<std::string>& arguments, const std::string& installer) {
    std::string line = "\"" + installer + "\"";
    for (const std::string& argument : arguments)
        line += " " + argument;
    start(line);
}

int WizardDriver::waitForExit(std::chrono::milliseconds limit) {
    if (process_.wait(static_cast<uint32_t>(limit.count())) != 0)
        return -1000;
    return static_cast<int>(process_.exitCode());
}

bool WizardDriver::hasEnded() { return process_.wait(0) == 0; }

bool WizardDriver::windowShown(const std::string& title) {
    return !run("xdotool search --onlyvisible --name " + quotedForShell(title) + " 2>/dev/null").empty();
}

bool WizardDriver::waitForWindow(const std::string& title, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        std::istringstream found(run("xdotool search --onlyvisible --name " + quotedForShell(title) + " 2>/dev/null"));
        std::string id, last;
        while (found >> id)
            last = id;
        if (!last.empty()) {
            std::istringstream shell(run("xdotool getwindowgeometry --shell " + last));
            std::string line;
            wxRect area;
            while (std::getline(shell, line)) {
                const size_t equals = line.find('=');
                if (equals == std::string::npos)
                    continue;
                const std::string name = line.substr(0, equals);
                const int value = std::atoi(line.c_str() + equals + 1);
                if (name == "X")
                    area.x = value;
                else if (name == "Y")
                    area.y = value;
                else if (name == "WIDTH")
                    area.width = value;
                else if (name == "HEIGHT")
                    area.height = value;
            }
            if (area.width > 1 && area.height > 1) {
                window_ = area;
                scale_ = double(area.width) / kPageWidth;
                return true;
            }
        }
        pause(100);
    }
    return false;
}

void WizardDriver::clickAt(int x, int y) {
    const int screenX = window_.x + int(x * scale_ + 0.5), screenY = window_.y + int(y * scale_ + 0.5);
    // No --sync: a pointer already there (the next page's button under the last one) never reports a move.
    run("xdotool mousemove " + std::to_string(screenX) + " " + std::to_string(screenY) + " sleep 0.1 click 1");
}

void WizardDriver::clickBottomMiddle() {
    run("xdotool mousemove " + std::to_string(window_.x + window_.width / 2) + " " +
        std::to_string(window_.y + window_.height - 12) + " sleep 0.1 click 1");
}

void WizardDriver::key(const std::string& keys) { run("xdotool key --delay 60 " + keys); }

void WizardDriver::typeText(const std::string& text) { run("xdotool type --delay 30 " + quotedForShell(text)); }

wxImage WizardDriver::window(const wxRect& area) {
    if (area.IsEmpty())
        return guitest::readScreen(window_);
    return guitest::readScreen(wxRect(window_.x + int(area.x * scale_), window_.y + int(area.y * scale_),
                                      int(area.width * scale_), int(area.height * scale_)));
}

bool WizardDriver::samePixels(const wxImage& a, const wxImage& b) {
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + size_t(a.GetWidth()) * a.GetHeight() * 3, b.GetData());
}

wxImage WizardDriver::settled() {
    wxImage previous = window();
    for (int attempt = 0; attempt < 40; ++attempt) {
        pause(60);
        wxImage current = window();
        if (samePixels(previous, current))
            return current;
        previous = current;
    }
    return previous;
}

wxImage WizardDriver::waitForChange(const wxImage& before, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (!samePixels(window(), before))
            return settled();
        pause(40);
    }
    return window();
}

void WizardDriver::shoot(const std::string& name, const std::string& caption, bool settle) {
    const wxImage image = settle ? settled() : window();
    std::filesystem::create_directories(WIZARD_E2E_SCREENSHOTS);
    image.SaveFile(std::string(WIZARD_E2E_SCREENSHOTS) + "/" + name + ".png", wxBITMAP_TYPE_PNG);
    guitest::addToSheet(caption, name, image.Scale(image.GetWidth() / 2, image.GetHeight() / 2, wxIMAGE_QUALITY_HIGH));
}
