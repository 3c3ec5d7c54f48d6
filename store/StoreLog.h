#pragma once

#include <QLoggingCategory>

// The store's diagnostics (opening and moving the store, bookmark steps, photo files,
// cloud failures); switch them with the rule "brivo.store".
Q_DECLARE_LOGGING_CATEGORY(lcStore)
