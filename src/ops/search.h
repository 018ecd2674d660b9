// Search and statistics over a picked range of the current curve: crossings
// of a value, the integral, maxima and minima, means and deviations, and the
// list window that shows the last results.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/config.h"
#include "model/searchresults.h"
#include "ui/menu.h"

// Evaluates the points first..second (1-based arrays x and y, first <=
// second) in display units; fills searchResults.
void EvaluateRange(int mode, const float* x, const float* y, int first, int second, float searchValue);

// The lines of the result window ("   Parameter:" and one per result).
std::vector<std::string> SearchResultLines();

// The result window, or "Es liegen keine Werte vor" / the failure message.
void ShowSearchResults();

// Key I: the "Suche X(Y)" dialog.
void SearchCommand();

// What a row of the "Suche X(Y)" dialog does: evaluate a picked range in a
// mode, edit the value to find, or show the last results.
struct SearchChoice {
    enum class Kind : uint8_t { Evaluate, Value, Show };
    Kind kind = Kind::Evaluate;
    SearchMode mode = kSearchMinima;
};

inline constexpr std::array<Row<SearchChoice>, 8> kSearchRows{{
    {"Suche X(Y)", 7, 172, {}, Then::Close, nullptr, {SearchChoice::Kind::Evaluate, kSearchXOfY}},
    {"Suche Y(X)", 7, 173, {}, Then::Close, nullptr, {SearchChoice::Kind::Evaluate, kSearchYOfX}},
    {"Finde", 1, 174, &config.searchValue, Then::Close, nullptr, {SearchChoice::Kind::Value}},
    {"Integriere", 1, 175, {}, Then::Close, nullptr, {SearchChoice::Kind::Evaluate, kSearchIntegral}},
    {"Maxima suchen", 2, 176, {}, Then::Close, nullptr, {SearchChoice::Kind::Evaluate, kSearchMaxima}},
    {"Minima suchen", 2, 177, {}, Then::Close, nullptr, {SearchChoice::Kind::Evaluate, kSearchMinima}},
    {"Mittelwerte", 1, 178, {}, Then::Close, nullptr, {SearchChoice::Kind::Evaluate, kSearchMeans}},
    {"Werte anzeigen", 9, 179, {}, Then::Close, nullptr, {SearchChoice::Kind::Show}},
}};
