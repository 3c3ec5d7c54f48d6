#pragma once

#include <QLoggingCategory>

// Diagnostics of start-up and the app shell; QT_LOGGING_RULES="brivo.app.debug=true" and the like filter
// them.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
