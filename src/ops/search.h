// Search and statistics over a picked range of the current curve: crossings
// of a value, the integral, maxima and minima, means and deviations, and the
// list window that shows the last results.
#pragma once

#include <string>
#include <vector>

#include "model/searchresults.h"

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
