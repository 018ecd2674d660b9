// The fit command's cancel poll: whether Esc is among the keys pending.
#include "fit/cancel.h"

#include "platform/keys.h"
#include "ui/input.h"

bool EscPressed()
{
    bool esc = false;
    while (InputPending()) {
        if (ReadInput() == Key::Esc)
            esc = true;
    }
    return esc;
}
