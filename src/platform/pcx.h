// Monochrome PCX pictures: the run-length coding of the printer's PCX
// output, and pictures held in memory measured and drawn on the screen in
// one colour (the title screen's and the screen saver's picture).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Draws the black pixels of the picture in colour with the top left corner
// at x, y; white pixels are transparent. 0 drawn, 221 not a 1-bit,
// one-plane, run-length coded picture of version 3, 203 too large.
int DrawPcxPicture(const std::vector<uint8_t>& pcx, int x, int y, int colour);
// Width and height of the picture (xmax - xmin, ymax - ymin); 0 when the
// header is a PCX header, else 221 with both sizes 0.
int PcxPictureSize(const std::vector<uint8_t>& pcx, int& width, int& height);

// The 128-byte header of a printer bitmap converted to PCX: rowBytes bytes
// per row, rows rows, 300 dpi.
std::vector<uint8_t> PcxHeader(int rowBytes, int rows);
// Appends the run-length code of one row.
void PcxEncodeRow(const uint8_t* row, int length, std::string& out);
