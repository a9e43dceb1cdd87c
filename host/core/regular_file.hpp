#pragma once
// Opening a file the user named for reading, refusing anything but a regular
// file before a byte is read: a named pipe, a device or a folder named by
// mistake must fail at once instead of stalling the command that reads it.

#include <string>

#include "core/fd.hpp"
#include "core/result.hpp"

namespace quillora {

/// Opens `path` for reading without blocking (a named pipe with no writer
/// opens at once) and checks the opened descriptor, so the file checked is
/// the file read. Fails with "not a regular file: <path>" for anything else,
/// or with "cannot open <path>: <system's description>".
Result<Fd> open_regular_file(const std::string& path);

/// The path under which this process reopens the file `fd` refers to.
std::string descriptor_path(int fd);

}  // namespace quillora
