// Safe output for every writer: whole files through a temporary that replaces
// the old one only when complete, direct output into pipes and devices that
// never blocks for good, and temporaries that vanish when a signal ends the
// program.
#pragma once

#include <cstddef>
#include <string>

#include "model/errors.h"
#include "platform/tempfiles.h"

// The name a replacement must go to so that the name keeps its meaning: a
// symbolic link is followed to its target (also when that does not exist
// yet); any other name is returned as it is.
std::string ReplacedTarget(const std::string& name);

// Writes text to diskName: a regular file (or a new name) through a
// temporary file beside it (beside a link's target) that replaces it only
// when every byte is written, with the old file's permissions; a device or
// pipe directly, without blocking. An existing file that may not be written
// is refused (5). Returns 0 or the error number.
int WriteFileSafely(const std::string& diskName, const std::string& text);

// Opens diskName for output written straight into it: a new or regular file
// is created or truncated; a pipe or device is opened without blocking, so
// nobody at the other end is an error (ENXIO) instead of a hang. Returns the
// descriptor, or -1 with errno set.
int OpenDirectOutput(const std::string& diskName);
// All size bytes to fd. A pipe or device that accepts nothing for the
// output time-out fails with ETIMEDOUT; a closed pipe with EPIPE (no signal).
// Returns 0 or the errno of the failure.
int WriteFully(int fd, const void* data, size_t size);
// The time an output may make no progress, 10 s (tests shorten it).
void SetOutputTimeout(int milliseconds);

// Creates a new file of its own beside target (in target's directory) under
// a unique hidden name, exclusively; the file is removed if SIGTERM, SIGINT
// or SIGHUP ends the program before ForgetTemporary (platform/tempfiles.h).
// Returns the descriptor (path receives the name) or -1 with errno set.
int CreateTemporaryBeside(const std::string& target, std::string& path);

// Called by WriteFileSafely when its temporary holds half the text (tests
// end the program there).
extern void (*temporaryWriteHook)();
