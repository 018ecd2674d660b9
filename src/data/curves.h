// Discarding the newest file from the curve table (the table itself is in
// model/curves.h).
#pragma once

#include "model/curves.h"

// Removes the curves of the newest name entry (wherever they stand; the
// others keep their order), then resets or rescales and redraws.
void DiscardLastFile();
// The table part of DiscardLastFile alone: false when there was nothing to discard.
bool DiscardLastFileData();
