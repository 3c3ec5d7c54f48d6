#pragma once

#include <QLoggingCategory>

// Diagnostics of the services layer (preferences, remote configuration, sign-in,
// analytics, referral codes). The app prints only each line's text, as before the
// category existed.
Q_DECLARE_LOGGING_CATEGORY(lcServices)
