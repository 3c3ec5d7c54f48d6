/*
 * Defines the single lcBackend category that the backend's logging statements share.
 */
#include "backend/BackendLog.h"

Q_LOGGING_CATEGORY(lcBackend, "brivo.backend", QtInfoMsg)
