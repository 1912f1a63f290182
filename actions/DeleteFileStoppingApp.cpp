// Deleting a file that a running program may hold: a program file (".exe") whose program runs is stopped
// first, and the deletion waits until it has gone or the timeout has passed.
#include "actions/windows/Wini.h"

#include <chrono>
#include <string>
#include <thread>

#include "platform/Files.h"
#include "description/InstallerUI.h"

namespace {

constexpr size_t kNameLimit = 199;

} // namespace

bool Wini::deleteFileStoppingApp(InstallerUI* ui, const char* path, int32_t timeout) {
    if (!path)
        return false;
    const std::string text = path;
    if (text.find(".exe") == std::string::npos)
        return false;
    const size_t separator = text.find_last_of("\\/");
    const std::string name = text.substr(separator == std::string::npos ? 0 : separator + 1).substr(0, kNameLimit);
    // The first attempt asks the program to stop, the second ends it.
    if (isAppRunning(name.c_str(), nullptr) &&
        (stopApplication(name.c_str(), true, nullptr) || stopApplication(name.c_str(), false, nullptr))) {
        const int32_t step = timeout < 1000 ? timeout / 20 : 50;
        for (int32_t waited = 0; isAppRunning(name.c_str(), nullptr) && waited <= timeout; waited += step) {
            std::this_thread::sleep_for(std::chrono::milliseconds(step));
            if (ui)
                ui->processEvents();
            if (step <= 0)
                break;
        }
    }
    return Platform::deleteFile(text) == 0;
}
