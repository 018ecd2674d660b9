// The temporaries being written, removed when SIGTERM, SIGINT or SIGHUP ends
// the program before they are finished.
#pragma once

#include <string>

// A temporary has been created at path (relative names are taken from the
// current directory now): from here until ForgetTemporary a signal that
// ends the program removes it first. The handler is in place only while a
// temporary is registered, and a signal the program ignores (nohup) stays
// ignored. At most four are held at once; a further one is not registered.
void RememberTemporary(const std::string& path);
// The temporary is finished (renamed or removed): no longer removed on a signal.
void ForgetTemporary(const std::string& path);
