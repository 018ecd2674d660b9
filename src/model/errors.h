// German texts of DOS, file, device and run-time error numbers.
#pragma once

#include <string>

std::string ErrorText(int number);
