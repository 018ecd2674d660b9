// The ConfigBlock: every setting that survives a run, edited in place by the
// dialogs and saved as one 1150-byte little-endian image (kurvo.cfg).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/pstring.h"

// The picture output's resolution when the file holds none (0).
constexpr int16_t kDefaultPictureDpi = 300;

// Field order and widths are those of the file; ConfigToBytes/ConfigFromBytes
// serialise them one by one at fixed offsets (see config.cpp).
struct ConfigBlock {
    String79 header;              //   0 "Kurvo Konfiguration Ver. "
    int32_t version = 331;        //  80
    int16_t curvesPerFile = 1;    //  84 "Kurvenanzahl:"
    String79 extension;           //  86 current data file extension "krv"
    String79 searchMask;          // 166 "Such-Maske:" "*.*"
    uint8_t fileType = 0;         // 246 "Datei-Typ:" 0..11
    bool autoDetect = true;       // 247 "Auto-Detekt:"
    uint8_t textHJustify = 0;     // 248 new free texts: 0 Links, 1 Zentriert, 2 Rechts
    uint8_t textVJustify = 0;     // 249 0 Unten, 1 Zentriert, 2 Oben
    uint8_t textDirection = 0;    // 250 0 Horizontal, 1 Vertical
    uint8_t reserved251 = 0;      // 251
    String79 cadExtension;        // 252 "scr"
    float cadWidth = 120.0f;      // 332
    float cadHeight = 80.0f;      // 336
    float cadTextHeight = 3.0f;   // 340
    String79 texExtension;        // 344 "tex"
    float texWidth = 120.0f;      // 424
    float texHeight = 80.0f;      // 428
    String79 texFont;             // 432 "\rm"
    int16_t texFontSize = 12;     // 512
    bool texInputFile = false;    // 514 "\input{}-File:"
    bool texEmlines = true;       // 515 "EMLine-\specials:"
    String79 printerExtension;    // 516 "prn"
    int16_t printerWidth = 120;   // 596 mm
    int16_t printerHeight = 80;   // 598 mm
    uint8_t printerPort = 0;      // 600 0..7 Lpt1..Lpt4, Com1..Com4
    uint8_t reserved601 = 0;      // 601
    int16_t printerFont = 1;      // 602 1..10
    int16_t printerTextSize = 12; // 604 pt
    bool printerToFile = true;    // 606
    uint8_t printerType = 0;      // 607 0 HP-Laserjet, 1 HP-Deskjet, 2 PCX-File
    String79 psExtension;         // 608 "ps"
    int16_t psWidth = 120;        // 688 mm
    int16_t psHeight = 80;        // 690 mm
    int16_t psXOffset = 30;       // 692 mm
    int16_t psYOffset = 100;      // 694 mm
    bool psEncapsulated = true;   // 696
    bool psColour = false;        // 697 "Farbe:" curves in their screen colours (0 = all black)
    int16_t psFont = 1;           // 698 1..10
    int16_t psTextSize = 12;      // 700 pt
    bool psToFile = true;         // 702
    uint8_t psPort = 0;           // 703 0..7
    int16_t symbolSize = 3;       // 704 "Symbolgröße:"
    int16_t errorBarStep = 1;     // 706 "jeder wievielte Balken:"
    float plotWidth = 250.0f;     // 708 mm
    float plotHeight = 170.0f;    // 712 mm
    float plotXOffset = 0.0f;     // 716 mm
    float plotYOffset = 0.0f;     // 720 mm
    float penSpeed = 40.0f;       // 724 cm/s
    int16_t plotFont = 6;         // 728 1..10
    float plotTextSize = 5.0f;    // 730 mm
    int16_t plotPen = 0;          // 734 0 = one pen per curve colour
    String79 plotExtension;       // 736 "plt"
    bool plotToFile = true;       // 816
    uint8_t plotPort = 4;         // 817 0..7 (4 = Com1)
    std::array<int16_t, 5> reserved818{640, 480, 18, 1, 16}; // 818, read by nothing
    String79 programName;                                    // 828 "Programmname:"
    String79 commandLine;                                    // 908 "Kommandozeile:"
    uint8_t reserved988 = 1;                                 // 988, read by nothing
    uint8_t pictureFormat = 0;                               // 989 "Format:" 0 PDF, 1 SVG, 2 PNG
    uint8_t reserved990 = 0;                                 // 990, read by nothing
    int16_t pictureDpi = kDefaultPictureDpi;                 // 991 "Auflösung (dpi):"; stored as 0 when 300
    uint8_t reserved993 = 0x40;                              // 993, read by nothing
    int16_t polynomialDegree = 2;                            // 994
    int16_t fitCurvePoints = 100;                            // 996 "Punkte der Fitkurve:"
    int16_t filterRatio = 8;                                 // 998 "Tastverh./Grenzfrq.:"
    int16_t filterHalfWidth = 20;                            // 1000 "Halbe Filterbreite:"
    int16_t splinePoints = 10;                               // 1002 "Spline-Zwischenpunkte:"
    float searchValue = 0.0f;                                // 1004 "Finde"
    int16_t curveA = 1;                                      // 1008 "Kurve A:"
    int16_t curveB = 1;                                      // 1010 "Kurve B:"
    String79 formula;                                        // 1012 "Funktion y(x) = "
    std::array<float, 5> parameters{};                       // 1092 a..e
    std::array<bool, 5> fitParameter{};                      // 1112 "Parameter A fitten:" ..
    uint8_t reserved1117 = 0;                                // 1117
    // 1118: background, text, frame, popup text, popup frame, hotkey,
    // popup background, highlight bar, cursor, curve 1 .. curve 7.
    std::array<int16_t, 16> colours{1, 14, 14, 0, 0, 4, 7, 4, 11, 14, 15, 10, 12, 13, 11, 7};

    ConfigBlock();
};

constexpr unsigned kConfigSize = 1150;
constexpr int32_t kConfigVersion = 331;

// Indices into ConfigBlock::colours.
enum ColourIndex : int {
    ColBackground = 0,
    ColText,
    ColFrame,
    ColPopupText,
    ColPopupFrame,
    ColHotkey,
    ColPopupBackground,
    ColHighlight,
    ColCursor,
    ColCurve1
};

// The one configuration of the run: every saved setting. Written by the
// dialogs in place (through their rows), by LoadConfig at start-up and by the
// command line switches; ConfigFromBytes clamps string lengths to 79, and the
// colours are the 16 palette numbers of the screen. ResetConfig gives the
// start values of a run without a configuration file.
extern ConfigBlock config;

void ResetConfig();
// The file image and back. ConfigFromBytes takes the bytes present (a short
// image leaves the rest as it is) and clamps string lengths above 79.
std::array<uint8_t, kConfigSize> ConfigToBytes(const ConfigBlock& block);
void ConfigFromBytes(ConfigBlock& block, const uint8_t* bytes, size_t size);

// The saved header: backspace, "Kurvo Konfiguration Ver. 3.31", CR LF NUL 26.
void RebuildConfigHeader(ConfigBlock& block);
// True when the serialised fields follow each other without gap or overlap
// and end at 1150.
bool ConfigLayoutValid();
