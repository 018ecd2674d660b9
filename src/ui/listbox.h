// The list box: a paged, scrolling list of fixed-length entries with a
// highlight, used for cursor values, file lists and fit results.
#pragma once

#include <string>
#include <vector>

#include "ui/savearea.h"

// Where the lines of result windows go besides the screen (a batch run
// prints them); text in code page 437, nullptr for nowhere.
void SetResultHook(void (*hook)(const std::string& line));

class ListBox {
public:
    // Creates the box; with entries it is saved under and drawn at once,
    // without (nullptr) nothing is saved or drawn until SetItems.
    void Open(const std::vector<std::string>* entries, int entrySize, int cols, int rows, int selection, int xPercent,
              int yPercent);
    // Replaces the contents and redraws from the first page.
    void SetItems(const std::vector<std::string>& entries, int entrySize, int selection);
    void Select(int k);
    // Modal selection: 1..count, 0 after Esc. The box stays on the screen.
    int Run();
    // Restores the screen under the box.
    void Close();
    // For a window of results (fit parameters, search results): each entry
    // as the box holds it goes to the trace as "line TEXT" and to the result
    // hook.
    void ReportResults() const;

    int Selection() const { return selection_; }
    int Top() const { return top_; }
    int Count() const { return static_cast<int>(entries_.size()); }
    bool IsOpen() const { return open_; }
    void Geometry(int& x1, int& y1, int& x2, int& y2) const
    {
        x1 = x1_;
        y1 = y1_;
        x2 = x2_;
        y2 = y2_;
    }

private:
    void Draw();
    void DrawHighlight(int colour) const;

    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    int cw_ = 8, lh_ = 12;
    int top_ = 0;
    int entrySize_ = 0;
    std::vector<std::string> entries_;
    bool hasItems_ = false;
    int selection_ = 1;
    int rows_ = 1, cols_ = 1;
    bool open_ = false;
    SaveArea area_;
};
