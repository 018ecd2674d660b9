// German texts of DOS, file, device and run-time error numbers, and the
// error number of a system errno value.
#pragma once

#include <cstdint>
#include <string>

std::string ErrorText(int number);

// Whether a failed file operation was reading or creating/writing: the
// same errno tells a different story (a missing name is "file not found"
// when reading but "path not found" when creating, and what is not in the
// table is a read error or a write error).
enum class FileAccess : uint8_t { Read, Write };

// The error number (as ErrorText knows them) of a system errno value.
// Reading: 2 no such file, 3 a missing directory, 4 too many open files, 5
// access denied, 150 a read-only file system, 101 a full disk, 100 anything
// else. Writing: 3 a missing directory or a name that cannot be resolved, 4,
// 5 (also a running program), 150, 151 a pipe or device with nobody at the
// other end, 160 a pipe or device that takes nothing for the time-out, 101 a
// full disk and any other write error.
int DosErrorNumber(int err, FileAccess access);
