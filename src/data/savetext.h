// The end of the commands that write one text file of their own (the value
// table, the graphic file): the name, the overwrite question, the write.
#pragma once

#include <functional>
#include <string>

// Asks "Ausgabedatei: " with the suggested name, asks before overwriting an
// existing file, then writes makeText() through WriteFileSafely. A failed
// write shows its error text (the old file stays); a whole file ends with
// the completion beep. Esc or a declined question ends it without a word.
void SaveTextAs(const std::string& suggested, const std::function<std::string()>& makeText);
