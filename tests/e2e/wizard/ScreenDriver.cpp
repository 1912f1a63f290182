/*
 * Drives a window on an X display from outside its process: xdotool finds the window and sends the
 * clicks and keys, and the pixels are read back from the screen. waitForWindow has to succeed
 * first, because it stores the position and scale that clicks and pictures are computed from.
 * Waiting is done by comparing pictures, so a test can act, wait for a change and then save what
 * is shown. A window that moves or changes size later has to be looked up again.
 */
#include "tests/e2e/wizard/ScreenDriver.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "tests/gui/GuiTestSupport.h"

namespace {

// The width that page coordinates refer to. A window 1140 pixels wide gives a scale of 1.5.
constexpr int kPageWidth = 760;

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

} // namespace

// Returns what the command printed. The exit status is dropped, and a pipe that cannot be opened
// gives an empty string, which callers read as nothing found.
std::string ScreenDriver::run(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t read = fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, read);
        pclose(pipe);
    }
    return output;
}

// xdotool prints one id for each match, so any output at all means the window is visible. It
// treats the title as a regular expression.
bool ScreenDriver::windowShown(const std::string& title) {
    return !run("xdotool search --onlyvisible --name " + quotedForShell(title) + " 2>/dev/null").empty();
}

// Looks about every 100 ms until the window has a usable size. On a timeout it returns false and
// leaves the stored position and scale as they were; a limit of zero does not look at all.
bool ScreenDriver::waitForWindow(const std::string& title, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        std::istringstream found(run("xdotool search --onlyvisible --name " + quotedForShell(title) + " 2>/dev/null"));
        std::string id, last;
        // Several windows can match the title; the last id listed is the one used.
        while (found >> id)
            last = id;
        if (!last.empty()) {
            std::istringstream shell(run("xdotool getwindowgeometry --shell " + last));
            std::string line;
            wxRect area;
            while (std::getline(shell, line)) {
                // The output has lines such as WIDTH=1140; the name is the part before the sign
                // and the number starts one character after it.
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
            // A window that is not laid out yet can report a size of 1 or less. Accepting it would
            // give a useless scale, so the search goes on.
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

void ScreenDriver::clickAt(int x, int y) {
    // Page units become screen pixels, rounded to the nearest: with the window at 40 and a scale
    // of 1.5, x = 101 gives 40 + int(152.0) = 192.
    const int screenX = window_.x + int(x * scale_ + 0.5), screenY = window_.y + int(y * scale_ + 0.5);
    // No --sync: a pointer already there (the next page's button under the last one) never reports a move.
    run("xdotool mousemove " + std::to_string(screenX) + " " + std::to_string(screenY) + " sleep 0.1 click 1");
}

void ScreenDriver::clickBottomMiddle() {
    // The 12 pixels above the lower edge are screen pixels and do not grow with the scale.
    run("xdotool mousemove " + std::to_string(window_.x + window_.width / 2) + " " +
        std::to_string(window_.y + window_.height - 12) + " sleep 0.1 click 1");
}

// The text is not quoted, so the shell splits it at spaces and "Tab Return" is sent as two keys.
void ScreenDriver::key(const std::string& keys) { run("xdotool key --delay 60 " + keys); }

void ScreenDriver::typeText(const std::string& text) { run("xdotool type --delay 30 " + quotedForShell(text)); }

wxImage ScreenDriver::window(const wxRect& area) {
    // An empty area stands for the whole window; any other is in page units and is scaled like a
    // click.
    if (area.IsEmpty())
        return guitest::readScreen(window_);
    return guitest::readScreen(wxRect(window_.x + int(area.x * scale_), window_.y + int(area.y * scale_),
                                      int(area.width * scale_), int(area.height * scale_)));
}

bool ScreenDriver::samePixels(const wxImage& a, const wxImage& b) {
    // The sizes are compared before the data, since std::equal reads as many bytes from the second
    // picture as the first one has, three for each pixel.
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + size_t(a.GetWidth()) * a.GetHeight() * 3, b.GetData());
}

// Waits until two pictures taken 60 ms apart are equal. After 40 attempts, at least 2.4 seconds,
// it gives up and returns the last one, so a window that keeps moving does not block the test.
wxImage ScreenDriver::settled() {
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

// Take the earlier picture before the action that should change the window. After a timeout the
// current picture is returned, and the caller can compare it to see that nothing changed.
wxImage ScreenDriver::waitForChange(const wxImage& before, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (!samePixels(window(), before))
            return settled();
        pause(40);
    }
    return window();
}

wxImage ScreenDriver::shoot(const std::string& name, const std::string& row, bool settle) {
    // Without settling, the picture is taken at once, which suits a window that keeps changing.
    const wxImage image = settle ? settled() : window();
    const std::string folder = screenshotFolder();
    std::filesystem::create_directories(folder);
    image.SaveFile(folder + "/" + name + ".png", wxBITMAP_TYPE_PNG);
    guitest::addToSheet(row, name, image.Scale(image.GetWidth() / 2, image.GetHeight() / 2, wxIMAGE_QUALITY_HIGH));
    return image;
}

// Inside single quotes the shell takes everything literally except the quote itself, which is
// closed, escaped and opened again: it's becomes 'it'\''s'.
std::string ScreenDriver::quotedForShell(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string ScreenDriver::screenshotFolder() {
    const char* chosen = std::getenv("WIZARD_E2E_SCREENS");
    // A variable that is set but empty counts as not set, so the folder chosen at build time is
    // used.
    return chosen && *chosen ? chosen : WIZARD_E2E_SCREENSHOTS;
}
