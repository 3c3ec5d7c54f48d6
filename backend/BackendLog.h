#pragma once

#include <QLoggingCategory>

// The backend's diagnostics: exchanges with the backend, the analysis queue's progress
// and its notices. Info and above are on unless the logging rules say otherwise.
Q_DECLARE_LOGGING_CATEGORY(lcBackend)
