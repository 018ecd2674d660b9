// The one search results record of the run and its start state.
#include "model/searchresults.h"

SearchResults searchResults;

void ResetSearchResults() { searchResults = SearchResults{}; }
