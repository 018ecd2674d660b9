// The results of the last search or statistics over a range of a curve.
#pragma once

#include <array>
#include <cstdint>
#include <string>

constexpr int kMaxSearchResults = 30;

struct SearchResults {
    uint8_t count = 0;
    std::array<std::string, kMaxSearchResults + 1> names{}; // at most 4 characters
    std::array<long double, kMaxSearchResults + 1> values{};
    bool failed = false;
    std::string message;
};

// The results of the last evaluation. Written by EvaluateRange only; count
// is 0..30 and names[1..count], values[1..count] are in use. A cancelled
// pick leaves it as it was. ResetSearchResults empties it.
extern SearchResults searchResults;

void ResetSearchResults();

// The modes of EvaluateRange.
enum SearchMode : int {
    kSearchMinima = 0,
    kSearchMaxima = 1,
    kSearchIntegral = 2,
    kSearchXOfY = 3,
    kSearchYOfX = 4,
    kSearchMeans = 5
};
