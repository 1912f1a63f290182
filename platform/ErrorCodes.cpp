#include "platform/ErrorCodes.h"

namespace Platform {

namespace {

struct ErrorText {
    uint32_t code;
    const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {kErrorSuccess, "The operation completed successfully."},
    {kErrorInvalidFunction, "Incorrect function."},
    {kErrorFileNotFound, "The system cannot find the file specified."},
    {kErrorPathNotFound, "The system cannot find the path specified."},
    {kErrorTooManyOpenFiles, "The system cannot open the file."},
    {kErrorAccessDenied, "Access is denied."},
    {kErrorInvalidHandle, "The handle is invalid."},
    {kErrorNotEnoughMemory, "Not enough memory resources are available to process this command."},
    {kErrorInvalidData, "The data is invalid."},
    {kErrorOutOfMemory, "Not enough memory resources are available to complete this operation."},
    {kErrorInvalidDrive, "The system cannot find the drive specified."},
    {kErrorNotSameDevice, "The system cannot move the file to a different disk drive."},
    {kErrorNoMoreFiles, "There are no more files."},
    {kErrorWriteProtect, "The media is write protected."},
    {kErrorNotReady, "The device is not ready."},
    {kErrorReadFault, "The system cannot read from the specified device."},
    {kErrorGenFailure, "A device attached to the system is not functioning."},
    {kErrorSharingViolation,
     "The process cannot access the file because it is being used by another process."},
    {kErrorLockViolation,
     "The process cannot access the file because another process has locked a portion of the file."},
    {kErrorHandleEof, "Reached the end of the file."},
    {kErrorHandleDiskFull, "The disk is full."},
    {kErrorNotSupported, "The request is not supported."},
    {kErrorFileExists, "The file exists."},
    {kErrorCannotMake, "The directory or file cannot be created."},
    {kErrorInvalidParameter, "The parameter is incorrect."},
    {kErrorBrokenPipe, "The pipe has been ended."},
    {kErrorDiskFull, "There is not enough space on the disk."},
    {kErrorCallNotImplemented, "This function is not supported on this system."},
    {kErrorInsufficientBuffer, "The data area passed to a system call is too small."},
    {kErrorInvalidName, "The filename, directory name, or volume label syntax is incorrect."},
    {kErrorModNotFound, "The specified module could not be found."},
    {kErrorProcNotFound, "The specified procedure could not be found."},
    {kErrorNegativeSeek, "An attempt was made to move the file pointer before the beginning of the file."},
    {kErrorSeekOnDevice, "The file pointer cannot be set on the specified device or file."},
    {kErrorDirNotEmpty, "The directory is not empty."},
    {kErrorBadPathname, "The specified path is invalid."},
    {kErrorBusy, "The requested resource is in use."},
    {kErrorAlreadyExists, "Cannot create a file when that file already exists."},
    {kErrorBadExeFormat, "%1 is not a valid Win32 application."},
    {kErrorEnvironmentVariableNotFound, "The system could not find the environment option that was entered."},
    {kErrorFileNameExcedRange, "The filename or extension is too long."},
    {kErrorFileTooLarge, "The file size exceeds the limit allowed and cannot be saved."},
    {kErrorMoreData, "More data is available."},
    {kWaitTimeout, "The wait operation timed out."},
    {kErrorNoMoreItems, "No more data is available."},
    {kErrorDirectory, "The directory name is invalid."},
    {kErrorElevationRequired, "The requested operation requires elevation."},
    {kErrorBadDb, "The configuration registry database is corrupt."},
    {kErrorBadKey, "The configuration registry key is invalid."},
    {kErrorCantOpen, "The configuration registry key could not be opened."},
    {kErrorCantRead, "The configuration registry key could not be read."},
    {kErrorCantWrite, "The configuration registry key could not be written."},
    {kErrorRegistryIoFailed,
     "An I/O operation initiated by the registry failed unrecoverably. The registry could not read in, or "
     "write out, or flush, one of the files that contain the system's image of the registry."},
    {kErrorKeyDeleted, "Illegal operation attempted on a registry key that has been marked for deletion."},
    {kErrorIoDevice, "The request could not be performed because of an I/O device error."},
    {kErrorServiceNotActive, "The service has not been started."},
    {kErrorNoAssociation, "No application is associated with the specified file for this operation."},
    {kErrorNotFound, "Element not found."},
    {kErrorCancelled, "The operation was canceled by the user."},
    {kErrorPrivilegeNotHeld, "A required privilege is not held by the client."},
    {kErrorTimeout, "This operation returned because the timeout period expired."},
    {kErrorCantResolveFileName, "The name of the file cannot be resolved by the system."},
};

} // namespace

const char* errorText(uint32_t code) {
    for (const ErrorText& entry : kErrorTexts)
        if (entry.code == code)
            return entry.text;
    return nullptr;
}

} // namespace Platform
