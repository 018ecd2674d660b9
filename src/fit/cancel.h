// The fit command's cancel poll: whether Esc is among the keys pending.
#pragma once

// Reads every pending key; true when one of them was Esc.
bool EscPressed();
