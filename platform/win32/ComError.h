// COM on the calling thread for the services built on it (shell links, the firewall), and the Windows error
// code that a failed COM call's HRESULT stands for.
#pragma once

#include <cstdint>

#include <windows.h>

namespace Platform::Win32 {

// The code of a Win32 HRESULT itself; E_NOTIMPL as "not supported on this system" (120), so that a service
// that exists only as a stub says so; any other failure as "not supported" (50) unless it is one of the
// few generic ones with a Win32 meaning.
uint32_t errorFromHresult(HRESULT result);

// Initialises COM (apartment-threaded) for its lifetime on this thread; `error()` is nonzero when that
// failed. A thread that runs COM in another mode already keeps it: that is fine for the calls here.
class ComScope {
public:
    ComScope();
    ~ComScope();
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    uint32_t error() const { return error_; }

private:
    bool initialised_ = false;
    uint32_t error_ = 0;
};

} // namespace Platform::Win32
