// The text of an error chain for the messages of `installer-pack` and its helpers, which report failures
// as text: the chain on one line, and the chain released; and the text of a system error code.
//
//   if (file.Open(chain)) error = "cannot open it: " + Pack::takeErrorText(chain);
#pragma once

#include "core/ErrorChain.h"

#include <string>

namespace Pack {

inline std::string takeErrorText(KUtils::ErrorRecord*& chain) {
    PString* text = KUtils::getErrorText(chain);
    std::string result = PString::text(text) ? PString::text(text) : "";
    PString::release(text);
    KUtils::releaseError(chain);
    return result;
}

// The system's text of a Windows error code.
inline std::string systemErrorText(uint32_t code) {
    PString* text = KUtils::getWin32ErrorText(code);
    std::string result = PString::text(text) ? PString::text(text) : "";
    PString::release(text);
    return result;
}

} // namespace Pack
