#pragma once

#include <QString>

class QSqlDatabase;

// Reads a store another process writes (the app's, read by the widget program), without
// ever making a file beside it. SQLite's read-only connection otherwise makes the store's
// write-ahead log and its shared-memory index when they are not there, and leaves them:
// a reader that opens the store just as the app closes it (the app removes both) leaves an
// empty log and an index behind, long after the app ended.
namespace ReadOnlyStore {

// Opens db (a QSQLITE connection, not open yet) on the store at path: through its log and
// index while they are there (the app runs, or was killed), reading the index without
// writing it; otherwise (the app closed the store, even while this was opening it) the file
// alone, which then holds every row, as immutable. The error text when it cannot be read.
QString open(QSqlDatabase &db, const QString &path);

} // namespace ReadOnlyStore
