#pragma once

#include <QString>

// Where the app keeps its files: the data root (BRIVO_DATA_ROOT or the user's data
// folder), the app-group container shared with the widget, the documents folder and
// the application-support folder. Folders are created 0700 on first use.
class Sandbox
{
public:
    // The root every other folder lies under.
    static QString dataRoot();
    // The container shared by the app and the widget, named by the app-group identifier.
    static QString appGroupContainer(const QString &groupIdentifier);
    static QString documentsDirectory();
    static QString applicationSupportDirectory();
    // Creates the folder (and its parents) with owner-only access; false when it cannot.
    static bool ensureDirectory(const QString &path);
    // Restricts a file the app wrote to its owner.
    static void restrictFile(const QString &path);
    // True when name is a bare file name (no separator, not "." or "..", not empty).
    static bool isBareFileName(const QString &name);
};
