// Variables of the process environment by UTF-8 name, and EnvVariable: one variable read once and kept,
// with a default for when it is unset or empty.
//
//   static KUtils::EnvVariable downloadDir("KELP_MTLIB_DOWNLOAD_DIR", "");
//   PString* directory = nullptr;
//   downloadDir.getValue(directory);
#pragma once

#include <mutex>

#include "core/PString.h"

namespace KUtils {

// Sets a variable; a null or empty value removes it. 0, or the run time's error number (EINVAL, ENOMEM);
// -1 for a null or empty name.
int setEnvVariable(const char* name, const char* value);

// The value in `out`; false (and `out` untouched) when the variable is unset or empty.
bool getEnvVariable(const char* name, PString*& out);

class EnvVariable {
public:
    // Both texts are borrowed and must outlive the object (they are literals where it is used).
    EnvVariable(const char* name, const char* defaultValue);
    EnvVariable(const EnvVariable&) = delete;
    EnvVariable& operator=(const EnvVariable&) = delete;
    ~EnvVariable();

    // A new handle to the value read on the first call, or to the default when the variable was unset or
    // empty then (null for a null default). Safe from several threads.
    PString*& getValue(PString*& out);

private:
    const char* name_;
    const char* defaultValue_;
    std::once_flag read_;
    PString* value_ = nullptr;
};

} // namespace KUtils
