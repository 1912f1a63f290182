#include "platform/UsbDevices.h"

#include "platform/ErrorCodes.h"
#include "platform/Machine.h"
#include "platform/posix/Errno.h"
#include "platform/posix/ServiceFault.h"
#include "platform/posix/UsbDeviceList.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <sys/stat.h>

namespace Platform {

namespace {

constexpr const char* kHostDeviceFolder = "/sys/bus/usb/devices";
// A sysfs attribute of the ids is a few characters; a longer one is no id.
constexpr size_t kMaximumAttributeSize = 16;

bool readHexAttribute(const std::string& file, std::string& valueOut) {
    std::ifstream in(file);
    std::string value;
    if (!in || !std::getline(in, value))
        return false;
    if (value.empty() || value.size() > kMaximumAttributeSize)
        return false;
    for (char& c : value) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    valueOut = value;
    return true;
}

} // namespace

uint32_t readUsbIdFile(const std::string& hostFile, std::vector<std::string>& idsOut) {
    std::ifstream in(hostFile, std::ios::binary);
    if (!in) {
        struct stat status {};
        return ::stat(hostFile.c_str(), &status) != 0 ? pathErrorFromErrno(errno, hostFile)
                                                      : kErrorAccessDenied;
    }
    std::vector<std::string> ids;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            ids.push_back(line);
    }
    if (in.bad())
        return kErrorReadFault;
    idsOut = std::move(ids);
    return kErrorSuccess;
}

uint32_t readUsbDeviceFolder(const std::string& hostFolder, std::vector<std::string>& idsOut) {
    DIR* folder = ::opendir(hostFolder.c_str());
    if (!folder)
        return pathErrorFromErrno(errno, hostFolder);
    std::vector<std::string> ids;
    while (dirent* entry = ::readdir(folder)) {
        std::string device = hostFolder + "/" + entry->d_name;
        std::string vendor, product, revision;
        if (entry->d_name[0] == '.' || !readHexAttribute(device + "/idVendor", vendor) ||
            !readHexAttribute(device + "/idProduct", product))
            continue;
        std::string id = "USB\\VID_" + vendor + "&PID_" + product;
        if (readHexAttribute(device + "/bcdDevice", revision))
            id += "&REV_" + revision;
        ids.push_back(std::move(id));
    }
    ::closedir(folder);
    idsOut = std::move(ids);
    return kErrorSuccess;
}

uint32_t listUsbHardwareIds(std::vector<std::string>& idsOut) {
    std::shared_ptr<Machine> machine = Machine::current();
    if (!machine)
        return kErrorNotReady;
    if (uint32_t error = injectedFault(MachineSetting::kUsbFault))
        return error;
    std::string machineFile = machine->root() + "/devices/usb";
    struct stat status {};
    if (::stat(machineFile.c_str(), &status) == 0)
        return readUsbIdFile(machineFile, idsOut);
    uint32_t error = readUsbDeviceFolder(kHostDeviceFolder, idsOut);
    return error == kErrorPathNotFound ? kErrorFileNotFound : error;
}

} // namespace Platform
