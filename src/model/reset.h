// One reset of every record of the program state.
#pragma once

// Every record of model/ back to its start state: configuration, curve table
// (with baseName and the allocation limit), plot and screen settings, cursor,
// reader options (with loadName), fit state and model table, function state,
// formula code, search results and the floating-point capture. State of the
// higher folders (menus, save areas, key lines, the cursor's curve list, the
// evaluator's plan) has resets of its own there.
void ResetProgramState();
