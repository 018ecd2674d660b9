// One stream of KeyCodes from keyboard and mouse, the screen saver when
// idle, and the blinking insertion mark of the line editor.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/keys.h"

KeyCode ReadInput();
bool InputPending();
// One turn of the input wait: window events, script lines that are no
// events, the blinking mark; pauses briefly when nothing is waiting.
void InputIdle();
void ClearInput();
KeyCode PollMouse();
KeyCode UpCaseKey(KeyCode key);

void MouseReset();
bool MousePresent();
void MouseGetPosition(int& x, int& y);
void MouseSetPosition(int x, int y);
void MouseSetRange(int x1, int y1, int x2, int y2);

// The screen saver's picture: a monochrome PCX image in memory, or empty.
void SetSaverPicture(const std::vector<uint8_t>* picture);
void ScreenSaver();
// Mouse forgotten, insertion mark gone, no saver picture (tests).
void ResetInputState();

void ShowInsertionMark();
void PauseInsertionMark();
void ResumeInsertionMark();
void HideInsertionMark();
bool InsertionMarkActive();
// True while the mark is drawn on the screen (tests).
bool InsertionMarkShown();
