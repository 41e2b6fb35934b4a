#pragma once

#include "platform/safe_file.h"

// The window writes its files on its own thread, between one input and the next: a named pipe
// that no program reads is refused at once rather than waited for, which would freeze the window
// until one came.
inline constexpr TPipeWithoutReader kWindowPipeWithoutReader = TPipeWithoutReader::Refuse;
