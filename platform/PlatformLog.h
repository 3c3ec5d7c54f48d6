#pragma once

#include <QLoggingCategory>

// Diagnostics of the platform stand-ins; QT_LOGGING_RULES="brivo.platform.debug=true" and the like filter
// them.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
