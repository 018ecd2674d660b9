// The one function state record of the run and its start state.
#include "model/functionstate.h"

FunctionState functionState;

void ResetFunctionState() { functionState = FunctionState{}; }
