// Stand-ins for entry points of other subsystems that have not landed yet
// (see pending.h); each disappears with the arrival of the real one.
#include "core/pending.h"

#ifndef KURVO_HAVE_READER
ReaderOptions readerOptions;
String79 loadName;
void LoadDataFile() {}
void LoadCommand() {}
#endif

#ifndef KURVO_HAVE_GRAPHICFILE
void GraphicFileCommand() {}
#endif

#ifndef KURVO_HAVE_OUTPUT
void OutputMenu() {}
#endif
