#include "platform/FileNames.h"

#include "platform/FileNameCase.h"

namespace Platform {

std::u32string fileNameKey(std::string_view name) {
    return foldFileName(name);
}

} // namespace Platform
