// Texts of the image loaders' error codes.
#include "gui/image/ImageLoader.h"

namespace ImageLoader {

// The texts are string literals, so the caller never frees them.
const char* imageErrorText(int32_t code) {
    switch (code) {
    case kNoError:
        return "no error";
    case kCannotOpen:
        return "cannot open file";
    case kReadError:
        return "error reading file";
    case kFormatError:
        return "error in file format";
    case kNoMemory:
        return "cannot allocate memory";
    case kNotSupported:
        return "format is not supported";
    case kInternalError:
        return "internal error";
    case kWriteError:
        return "error writing file";
    default:
        return "unknown error";
    }
}

KUtils::ErrorRecord* pushImageError(KUtils::ErrorRecord*& error, const char* source, int32_t code,
                                    const char* detail) {
    // A null detail and an empty one are treated alike: a kNoMemory record without one reads
    // "cannot allocate memory", with no trailing colon. The detail is passed as an argument and
    // never as the format, so a percent sign in a library's message is copied as it stands.
    if (detail && *detail)
        return KUtils::pushError(error, source, code, "%s: %s", imageErrorText(code), detail);
    return KUtils::pushError(error, source, code, "%s", imageErrorText(code));
}

} // namespace ImageLoader
