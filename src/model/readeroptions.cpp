// The one reader options record of the run and its start state.
#include "model/readeroptions.h"

ReaderOptions readerOptions;
std::string loadName;

void ResetReaderOptions()
{
    readerOptions = ReaderOptions{};
    loadName.clear();
}
