// Search and statistics over a picked range of the current curve: crossings
// of a value, the integral, maxima and minima, means and deviations, and the
// list window that shows the last results.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kMaxSearchResults = 30;

// The results of the last evaluation. Written by EvaluateRange only; count
// is 0..30 and names[1..count], values[1..count] are in use. A cancelled
// pick leaves it as it was.
struct SearchResults {
    uint8_t count = 0;
    std::array<std::string, kMaxSearchResults + 1> names{};   // at most 4 characters
    std::array<long double, kMaxSearchResults + 1> values{};
    bool failed = false;
    std::string message;
};

extern SearchResults searchResults;

void ResetSearchResults();   // tests

// The modes of EvaluateRange.
enum SearchMode : int {
    kSearchMinima = 0, kSearchMaxima = 1, kSearchIntegral = 2,
    kSearchXOfY = 3, kSearchYOfX = 4, kSearchMeans = 5
};

// Evaluates the points first..second (1-based arrays x and y, first <=
// second) in display units; fills searchResults.
void EvaluateRange(int mode, const float* x, const float* y, int first, int second,
                   float searchValue);

// The lines of the result window ("   Parameter:" and one per result).
std::vector<std::string> SearchResultLines();

// The result window, or "Es liegen keine Werte vor" / the failure message.
void ShowSearchResults();

// Key I: the "Suche X(Y)" dialog.
void SearchCommand();

struct DialogItem;
// The 8 items of the "Suche X(Y)" dialog.
DialogItem* SearchDialogItems();
