// Port output: copying a finished output file to a printer or plotter
// port (LPT1-4, COM1-4), each a byte stream to a device file.
#pragma once

#include <string>

// The device file of port 0..7 (Lpt1..Lpt4, Com1..Com4): KURVO_LPT1 ...
// KURVO_COM4 when set, else /dev/lp0-3 and /dev/ttyS0-3; empty for others.
std::string PortDeviceName(int port);

// Copies the file (name on disk) to the port. 0, or 151 (no such device),
// 159 (no space left), 160 (the device accepts nothing for the time-out or
// fails), 105 (no port of that number), 2 (the file cannot be read), or the
// error number of opening the port.
int SendFileToPort(const std::string& diskName, int port);
// Deletes the file; 0 or 2 when it does not exist.
int DeleteTempFile(const std::string& diskName);

// The time a waiting byte may stay unaccepted, 10 s (tests shorten it); the
// same time-out holds for every output into a pipe or device.
void SetPortTimeout(int milliseconds);
