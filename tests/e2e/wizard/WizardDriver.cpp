/*
 * Packs the sample into an installer, starts programs on the test's display and polls for their
 * end. SetUp keeps the display's name, which packSample and start put back into the environment. A
 * test packs first, then starts; process_ carries the started program from start to waitForExit,
 * hasEnded and TearDown.
 */
#include "tests/e2e/wizard/WizardDriver.h"

#include <fstream>
#include <sstream>


void WizardDriver::SetUp() {
    ProductRun::SetUp();
    const std::optional<std::string> display = Platform::getEnvironmentVariable("DISPLAY");
    display_ = display ? *display : std::string();
    ASSERT_FALSE(display_.empty()) << "the wizard's end-to-end tests need a display (they run under xvfb-run)";
}

// A wait of 0 ms only polls: non-zero means the program still runs, so it is ended before the base
// class tears down its part.
void WizardDriver::TearDown() {
    if (process_.isStarted() && process_.wait(0) != 0)
        process_.terminate(255);
    ProductRun::TearDown();
}

std::string WizardDriver::packSample(const std::string& extraFileSet,
                                     const std::vector<std::pair<std::string, uint64_t>>& zeroFiles) {
    const std::filesystem::path payload = host("drive_c/build/payload");
    std::filesystem::create_directories(payload);
    std::filesystem::copy(SAMPLE_PAYLOAD, payload, std::filesystem::copy_options::recursive);
    // The name written first makes equally long files differ; resizing fills the rest with zeros.
    // "large1.bin" gives 10 bytes of text, then zeros up to 100,000,001 bytes.
    for (const auto& [name, size] : zeroFiles) {
        std::ofstream(payload / name, std::ios::binary) << name;
        std::filesystem::resize_file(payload / name, size);
    }
    std::ifstream in(std::string(SAMPLE_FOLDER) + "/install.xml", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string xml = text.str();
    // The sample's description must hold this exact text, indentation included: otherwise find
    // gives npos and insert throws std::out_of_range.
    if (!extraFileSet.empty())
        xml.insert(xml.find("    <FileSet Name=\"Uninstaller\""), extraFileSet);
    writeHostFile("drive_c/build/install.xml", xml);
    std::filesystem::copy(std::string(SAMPLE_FOLDER) + "/addon", host("drive_c/build/addon"),
                          std::filesystem::copy_options::recursive);
    const std::string stub = onDriveZ(INSTALLER_PROGRAM);
    // The uninstaller is the program with the pictures of the removal pages, as the demo packs it.
    std::filesystem::copy(std::string(SAMPLE_FOLDER) + "/uninstaller", host("drive_c/build/uninstaller"),
                          std::filesystem::copy_options::recursive);
    // This and the add-on's installer are written into the payload folder, so both must be packed
    // before the sample that takes its files from there.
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
    // The folder must exist before the start, as it is the working directory and receives both
    // output files.
    std::filesystem::create_directories(host("drive_c/e2e"));
    info.workingDirectory = "C:\\e2e";
    info.standardOutput = "C:\\e2e\\wizard-out.txt";
    info.standardError = "C:\\e2e\\wizard-err.txt";
    info.discardInput = true;
    ASSERT_EQ(Platform::startProcess(info, process_), 0u) << commandLine;
}

// Only the installer's path is quoted; an argument containing spaces must bring its own quotes.
void WizardDriver::startInstaller(const std::vector<std::string>& arguments, const std::string& installer) {
    std::string line = "\"" + installer + "\"";
    for (const std::string& argument : arguments)
        line += " " + argument;
    start(line);
}

// Running out of time leaves the program running, so a test may wait again; TearDown ends what
// remains.
int WizardDriver::waitForExit(std::chrono::milliseconds limit) {
    if (process_.wait(static_cast<uint32_t>(limit.count())) != 0)
        return -1000;
    return static_cast<int>(process_.exitCode());
}

bool WizardDriver::hasEnded() { return process_.wait(0) == 0; }

