#pragma once

// The reasons the tests provoke, as each system numbers them, in the system's own words.

#include "platform/native_file.h"

#include <string>

#ifdef _WIN32
#include <windows.h>
enum : int {
    kNoSuchFile = ERROR_FILE_NOT_FOUND,
    kNoSuchFolder = ERROR_PATH_NOT_FOUND,
    kNotAFolder = ERROR_PATH_NOT_FOUND,
    kIsAFolder = ERROR_ACCESS_DENIED,
    kDenied = ERROR_ACCESS_DENIED,
    kReadOnlyDisk = ERROR_WRITE_PROTECT,
    kFileInTheFoldersWay = ERROR_ALREADY_EXISTS,  // a folder made where a file of its name stands
};
#else
#include <cerrno>
enum : int {
    kNoSuchFile = ENOENT,
    kNoSuchFolder = ENOENT,
    kNotAFolder = ENOTDIR,
    kIsAFolder = EISDIR,
    kDenied = EACCES,
    kReadOnlyDisk = EROFS,
    kFileInTheFoldersWay = ENOTDIR,
};
#endif

inline std::string Reason(int code)
{
    return TSystemError {code}.Message();
}

// The reason as a message shows it, as one sentence: Windows ends its own with a full stop.
inline std::string ShownReason(int code)
{
    const std::string reason = Reason(code);
    return reason.ends_with('.') ? reason : reason + ".";
}
