/*
 * Defines the category without a severity threshold, so debug messages count unless rules disable
 * them.
 */
#include "ui/UiLog.h"

Q_LOGGING_CATEGORY(lcUi, "brivo.ui")
