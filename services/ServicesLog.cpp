/*
 * Defines the logging category that the services write their diagnostics to.
 */
#include "services/ServicesLog.h"

Q_LOGGING_CATEGORY(lcServices, "brivo.services")
