#include "platform/win32/ComError.h"

#include "platform/ErrorCodes.h"

#include <objbase.h>

namespace Platform::Win32 {

uint32_t errorFromHresult(HRESULT result) {
    if (SUCCEEDED(result))
        return kErrorSuccess;
    if (HRESULT_FACILITY(result) == FACILITY_WIN32)
        return static_cast<uint32_t>(HRESULT_CODE(result));
    switch (result) {
    case E_NOTIMPL:
        return kErrorCallNotImplemented;
    case E_OUTOFMEMORY:
        return kErrorOutOfMemory;
    case E_INVALIDARG:
    case E_POINTER:
        return kErrorInvalidParameter;
    case E_ACCESSDENIED:
        return kErrorAccessDenied;
    default:
        return kErrorNotSupported;
    }
}

ComScope::ComScope() {
    const HRESULT result = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    if (SUCCEEDED(result))
        initialised_ = true;
    else if (result != RPC_E_CHANGED_MODE)
        error_ = errorFromHresult(result);
}

ComScope::~ComScope() {
    if (initialised_)
        ::CoUninitialize();
}

} // namespace Platform::Win32
