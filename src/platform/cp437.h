// Code page 437 inside the program, UTF-8 at its edges (source literals,
// terminal, trace, file names on disk).
#pragma once

#include <string>

// UTF-8 text to code page 437 bytes; characters the code page lacks become '?'.
std::string Cp437(const std::string& utf8);
// Code page 437 bytes to UTF-8 (codes 1-31 and 127 as their PC glyphs would
// be too surprising in a terminal, so they pass through as control bytes).
std::string ToUtf8(const std::string& cp437);
// The Unicode code point a code page 437 byte shows as (0x00-0xFF).
char32_t Cp437ToUnicode(unsigned char c);
// The code page 437 byte for a code point, or 0 when there is none.
unsigned char UnicodeToCp437(char32_t u);
// A file name from the disk (UTF-8 or any bytes) for display: characters
// outside code page 437 become a stand-in (code 254).
std::string FileNameForDisplay(const std::string& diskName);

// Names from the disk that code page 437 cannot spell: the program shows and
// edits their display form and opens them by the real name remembered here,
// path segment by path segment.
// The display form of a name from the disk; remembers the real name when
// the two differ.
std::string DisplayNameOf(const std::string& diskName);
// The name on the disk for a name the program holds: the remembered real
// name of each path segment, else the segment converted to UTF-8.
std::string DiskNameOf(const std::string& cp437Name);

// a..z to A..Z; every other byte (umlauts included) stays as it is.
char UpperAscii(char c);
std::string UpperAscii(std::string text);
