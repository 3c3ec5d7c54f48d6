// Names every static QML module so test executables can load the app's QML.
#include "BrivoPlugins.h"
