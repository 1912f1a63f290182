#include "platform/SharedLibrary.h"

#include "platform/ErrorCodes.h"
#include "platform/posix/FileSupport.h"

#include <dlfcn.h>
#include <mutex>
#include <sys/stat.h>

namespace Platform {

namespace {

// dlerror() is one text per thread, but dlopen and dlerror are taken as one step here.
std::mutex& loaderLock() {
    static std::mutex lock;
    return lock;
}

bool namesFolder(std::string_view path) {
    return path.find_first_of("\\/:") != std::string_view::npos;
}

} // namespace

uint32_t loadLibrary(std::string_view path, LibraryHandle& libraryOut, std::string* detailOut) {
    libraryOut = nullptr;
    if (path.empty() || path.find('\0') != std::string_view::npos)
        return kErrorInvalidParameter;
    std::string hostPath(path);
    if (namesFolder(path)) {
        MappedPath mapped;
        if (uint32_t error = mapPath(path, mapped); error != kErrorSuccess)
            return error == kErrorPathNotFound ? kErrorModNotFound : error;
        hostPath = mapped.host;
        struct stat status {};
        if (::stat(hostPath.c_str(), &status) != 0) {
            if (detailOut)
                *detailOut = hostPath + ": no such file";
            return kErrorModNotFound;
        }
    }
    std::lock_guard guard(loaderLock());
    void* library = ::dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = ::dlerror();
        if (detailOut)
            *detailOut = reason ? reason : "";
        // A bare name that the search did not find is a missing module; a file that is there is no library.
        return namesFolder(path) ? kErrorBadExeFormat : kErrorModNotFound;
    }
    libraryOut = library;
    return kErrorSuccess;
}

void* getLibrarySymbol(LibraryHandle library, std::string_view name) {
    if (!library || name.empty())
        return nullptr;
    return ::dlsym(library, std::string(name).c_str());
}

bool freeLibrary(LibraryHandle library) {
    return library && ::dlclose(library) == 0;
}

} // namespace Platform
