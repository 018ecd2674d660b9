// Entry points of other subsystems the core calls whose headers have not
// landed yet: their own header when it exists, else a stand-in declaration
// (defined in pending.cpp) that goes away when the real one arrives.
#pragma once

#include <cstdint>
#include <string>

#include "core/pstring.h"

#if __has_include("data/reader.h")
#include "data/reader.h"
#define KURVO_HAVE_READER 1
#else
struct ReaderOptions {
    String79 searchMask;
    uint8_t fileType = 0;
    int16_t curvesPerFile = 1;
    bool withXErrors = false;
    bool withYErrors = false;
    bool withX = true;
    bool autoSort = true;
    bool autoDetect = true;
};
extern ReaderOptions readerOptions;
extern String79 loadName;
void LoadDataFile();
void LoadCommand();
#endif

#if __has_include("data/graphicfile.h")
#include "data/graphicfile.h"
#define KURVO_HAVE_GRAPHICFILE 1
#else
void GraphicFileCommand();
#endif

#if __has_include("devices/output.h")
#include "devices/output.h"
#define KURVO_HAVE_OUTPUT 1
#else
void OutputMenu();
#endif
