#pragma once

#include <QLoggingCategory>

// Diagnostics of navigation and shared views; QT_LOGGING_RULES="brivo.ui.debug=true" and the like filter
// them.
Q_DECLARE_LOGGING_CATEGORY(lcUi)
