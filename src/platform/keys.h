// KeyCode values: ordinary keys are their code page 437 character, extended
// keys 256 + scan code, mouse events 513..519.
#pragma once

#include <cstdint>

using KeyCode = uint16_t;

namespace Key {
constexpr KeyCode Backspace = 8, Tab = 9, Enter = 13, Esc = 27, Space = 32;
constexpr KeyCode F1 = 315, F2 = 316, F3 = 317, F4 = 318, F5 = 319, F6 = 320, F7 = 321, F8 = 322, F9 = 323, F10 = 324;
constexpr KeyCode Home = 327, Up = 328, PgUp = 329, Left = 331, Right = 333, End = 335, Down = 336, PgDn = 337,
                  Ins = 338, Del = 339;
constexpr KeyCode CtrlF10 = 359, CtrlLeft = 371, CtrlRight = 372;
constexpr KeyCode None = 512;
constexpr KeyCode MouseLeft = 513, MouseRight = 514, MouseMiddle = 515;
constexpr KeyCode MouseMoveLeft = 516, MouseMoveRight = 517, MouseMoveUp = 518, MouseMoveDown = 519;
} // namespace Key

// The Enter symbol of the key lines (three PC characters) and the arrows.
#define KEY_ENTER_SYMBOL "\x11\xC4\xD9"
#define KEY_UP_ARROW "\x18"
#define KEY_DOWN_ARROW "\x19"
