// The toolkit's style record and its default, the program's own settings.
#include "ui/style.h"

#include "model/screensettings.h"

namespace {

constexpr UiStyle kDefaultStyle{config.colours.data(), &screenSettings.font, &screenSettings.size};

} // namespace

UiStyle uiStyle = kDefaultStyle;

void ResetUiState() { uiStyle = kDefaultStyle; }

int UiColour(ColourIndex which) { return uiStyle.colours[which] & 0xFF; }
