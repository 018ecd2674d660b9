// The graphics library: a framebuffer of 8-bit palette indices behind the
// classic set of operations; drivers differ only in how the picture is shown
// and where input comes from. Integer pixel coordinates, y downwards; all
// drawing is relative to the current viewport and clipped to it when the
// viewport asks for clipping.
#pragma once

#include <cstdint>
#include <string>

// Driver numbers handed to InitGraph.
constexpr int Detect = 0;
constexpr int VGA = 9;
constexpr int VgaLo = 0, VgaMed = 1, VgaHi = 2; // 640x200, 640x350, 640x480

// GraphResult codes (negative: the library's own failures).
constexpr int grOk = 0;
constexpr int grNoInitGraph = -1;
constexpr int grNotDetected = -2;
constexpr int grFileNotFound = -3;
constexpr int grInvalidDriver = -4;
constexpr int grNoLoadMem = -5;
constexpr int grNoScanMem = -6;
constexpr int grNoFloodMem = -7;
constexpr int grFontNotFound = -8;
constexpr int grNoFontMem = -9;
constexpr int grInvalidMode = -10;
constexpr int grError = -11;
constexpr int grIOerror = -12;
constexpr int grInvalidFont = -13;
constexpr int grInvalidFontNum = -14;

// Write modes and text settings.
constexpr int CopyPut = 0;
constexpr int XorPut = 1;
constexpr int DefaultFont = 0; // built-in 8x8 bitmap font; 1..10 stroke fonts
constexpr int HorizDir = 0;
constexpr int VertDir = 1;
constexpr int LeftText = 0, CenterText = 1, RightText = 2;
constexpr int BottomText = 0, TopText = 2; // vertical: 0 bottom, 1 centre, 2 top
constexpr int SolidFill = 1;
constexpr int EmptyFill = 0;

struct ViewPortType {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool clip = true;
};

// Start and stop. InitGraph sets driver to the driver actually used (or to a
// negative error) and leaves the result in GraphResult.
void InitGraph(int& driver, int& mode, const std::string& driverPath);
void CloseGraph();
void GraphDefaults();
int GraphResult();                              // last result, reset to grOk by reading it
std::string GraphErrorMsg(int code);            // positive codes: "Graphics error (N)"
int InstallUserDriver(const std::string& name); // "VESA16", "HEADLESS", ...
int GetGraphMode();
std::string GetModeName(int mode);
std::string GetDriverName();
bool GraphicsActive();
// The data file loaded last (its name as the program holds it, code page
// 437): a window's title names it after the program, "Kurvo - peak.txt";
// also for windows opened later. HEADLESS shows no title.
void SetWindowTitle(const std::string& fileName);

// Geometry of the whole screen (not of the viewport).
int GetMaxX();
int GetMaxY();
int GetMaxColor();

void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
void GetViewSettings(ViewPortType& view);
void ClearViewPort();

// Colours: palette indices 0..GetMaxColor().
void SetColor(int colour);
int GetColor();
void SetBkColor(int colour);
int GetBkColor();
// Sets palette entry index to the 8-bit-per-channel colour r, g, b (the
// program hands 6-bit DAC values shifted up; the library takes them as given).
void SetRGBPalette(int index, int r, int g, int b);
void GetRGBPalette(int index, int& r, int& g, int& b);

void SetWriteMode(int mode);
void SetFillStyle(int pattern, int colour);

void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);
void Line(int x1, int y1, int x2, int y2);
void LineTo(int x, int y);
void MoveTo(int x, int y);
int GetX();
int GetY();
void Rectangle(int x1, int y1, int x2, int y2);
void Bar(int x1, int y1, int x2, int y2);

// Text: font 0 is the built-in 8x8 font magnified by size; fonts 1..10 are
// the .chr stroke fonts found in the driver path. A stroke font that cannot
// be loaded leaves the previous font in use and sets GraphResult.
void SetTextStyle(int font, int direction, int size);
void SetTextJustify(int horizontal, int vertical);
void GetTextSettings(int& font, int& direction, int& size, int& horizontal, int& vertical);
void OutText(const std::string& text);
void OutTextXY(int x, int y, const std::string& text);
int TextWidth(const std::string& text);
int TextHeight(const std::string& text);

// Images: the library's own format, a 6-byte header (width - 1, height - 1,
// reserved, each 16-bit) followed by four bit planes per row. ImageSize is 0
// when the image would not fit a 64 KB buffer.
unsigned ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, void* buffer);
void PutImage(int x, int y, const void* buffer, int mode);

// The raw framebuffer (for snapshots and tests): GetMaxX()+1 by GetMaxY()+1
// palette indices, row by row.
const uint8_t* FrameBuffer();
