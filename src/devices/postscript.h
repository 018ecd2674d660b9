// The PostScript device: the plot as a PostScript or Encapsulated
// PostScript file in millimetres, texts as stroke paths.
#pragma once

#include <string>

#include "devices/vectordevice.h"

class PostScriptDevice : public VectorDevice {
public:
    // diskName is the file on disk; title is the name shown in the header.
    void Open(const std::string& diskName, const std::string& title, float width, float height, float xOffset,
              float yOffset, bool eps, const std::string& fontPath);
    // Ends the file; false when a write failed.
    bool Close();

    void SetColor(int colour) override;
    void PutPixel(float x, float y, int colour) override;

protected:
    void WriteMove(float x, float y) override;
    void WriteDraw(float x, float y) override;

private:
    void PutPoint(float x, float y);
    bool eps_ = true;
};

// The PostScript output run of the output command: the settings of the
// "Postscript-Ausgabe" dialog, Compose, close. The header names the
// target's title.
RunOutcome PostScriptOutputRun(const OutputTarget& target);
