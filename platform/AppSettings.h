#pragma once

#include <QString>

// Deployment values the makers set per install (backend URLs, keys, tokens, support
// address...). Read from BRIVO_<KEY> in the environment first, then from
// $XDG_CONFIG_HOME/Brivo/brivo.conf. Never compiled in; callers must not print them.
class AppSettings
{
public:
    // key is lower camel case, e.g. "backendBaseUrl" -> BRIVO_BACKEND_BASE_URL.
    static QString value(const QString &key, const QString &fallback = {});
    static QString environmentName(const QString &key);
    static QString configFilePath();
};
