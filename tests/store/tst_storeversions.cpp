#include "StoreFailures.h"
#include "StoreFileContents.h"
#include "StoreRuns.h"
#include "TestSupport.h"
#include "store/StoreSchema.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>

// Every store version this app has declared, as a store of that version really is: a file
// made by that version, kept as SQL text beside the tests (tests/data/store/version-N.sql:
// its tables, indexes and version as that version wrote them, and rows that hold a value
// in every column). Opened by this build, each keeps every row and every value and gains
// exactly what the versions after it declare; the store of this build's own version opens
// as it is. A new version adds its file, and so a row to the table below; a version that
// is out never changes its file.
namespace {

QString versionFile(int version)
{
    return testDataPath(QStringLiteral("store/version-%1.sql").arg(version));
}

// A connection of the test's own to the file at path, closed and removed with the object.
class Connection
{
public:
    explicit Connection(const QString &path)
        : m_name(QStringLiteral("store-versions-%1").arg(++s_count))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        m_open = db.open();
    }
    ~Connection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    bool isOpen() const { return m_open; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

    // The rows of a query, each a list of its values; an error's text in errorText.
    QList<QVariantList> rows(const QString &sql, QString *errorText = nullptr) const
    {
        QList<QVariantList> rows;
        QSqlQuery query(db());
        if (!query.exec(sql)) {
            if (errorText)
                *errorText = query.lastError().text();
            return rows;
        }
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i)
                row.append(query.value(i));
            rows.append(row);
        }
        return rows;
    }
    QVariant scalar(const QString &sql) const
    {
        const QList<QVariantList> found = rows(sql);
        return found.isEmpty() ? QVariant() : found.constFirst().value(0);
    }

private:
    static inline int s_count = 0;
    QString m_name;
    bool m_open = false;
};

// A value as the test compares it: its kind (none, number, text, bytes) and its contents.
QString shown(const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    switch (value.metaType().id()) {
    case QMetaType::QByteArray:
        return QStringLiteral("X'%1'").arg(QString::fromLatin1(value.toByteArray().toHex()));
    case QMetaType::QString:
        return QLatin1Char('\'') + value.toString() + QLatin1Char('\'');
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 17);
    default:
        return value.toString();
    }
}

// A value written as SQL writes it, so that reading it back gives the same value and kind.
QString literal(const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    switch (value.metaType().id()) {
    case QMetaType::QByteArray:
        return QStringLiteral("X'%1'").arg(QString::fromLatin1(value.toByteArray().toHex()));
    case QMetaType::QString: {
        const QString text = value.toString();
        // One statement a line: a text with a line break (or any control character) is
        // written as its bytes.
        static const QRegularExpression control(QStringLiteral("[\\x00-\\x1f]"));
        if (text.contains(control))
            return QStringLiteral("CAST(X'%1' AS TEXT)").arg(QString::fromLatin1(text.toUtf8().toHex()));
        return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''"))
            + QLatin1Char('\'');
    }
    case QMetaType::Double: {
        QString number = QString::number(value.toDouble(), 'g', 17);
        if (!number.contains(QLatin1Char('.')) && !number.contains(QLatin1Char('e')))
            number += QStringLiteral(".0");
        return number;
    }
    default:
        return value.toString();
    }
}

// A store's tables, each with its columns (name, type, whether it may be NULL, default) and
// its rows in the order of their keys, and its indexes; read by a connection of its own.
struct Snapshot
{
    int version = -1;
    std::map<QString, QStringList> columns; // "name TYPE notnull default", in the table's order
    std::map<QString, QStringList> names; // column names, in the table's order
    std::map<QString, QList<QVariantList>> rows; // every column, "pk" first
    QStringList indexes;
    QString integrity;
    QString error;

    static Snapshot of(const QString &path)
    {
        Snapshot snapshot;
        const Connection connection(path);
        if (!connection.isOpen()) {
            snapshot.error = QStringLiteral("cannot open ") + path;
            return snapshot;
        }
        snapshot.version = connection.scalar(QStringLiteral("PRAGMA user_version")).toInt();
        snapshot.integrity = connection.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        const QList<QVariantList> objects = connection.rows(QStringLiteral(
            "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name"));
        for (const QVariantList &object : objects) {
            const QString name = object.at(1).toString();
            if (object.at(0).toString() == QLatin1String("index")) {
                snapshot.indexes.append(name);
                continue;
            }
            if (object.at(0).toString() != QLatin1String("table"))
                continue;
            QStringList names;
            QStringList columns;
            for (const QVariantList &column :
                connection.rows(QStringLiteral("PRAGMA table_info(%1)").arg(quotedIdentifier(name)))) {
                names.append(column.at(1).toString());
                columns.append(
                    QStringLiteral("%1 %2 %3 %4")
                        .arg(column.at(1).toString(), column.at(2).toString())
                        .arg(column.at(3).toInt() ? QStringLiteral("not-null") : QStringLiteral("null"))
                        .arg(column.at(4).isNull() ? QStringLiteral("no-default") : column.at(4).toString()));
            }
            snapshot.names[name] = names;
            snapshot.columns[name] = columns;
            QString error;
            snapshot.rows[name] = connection.rows(
                QStringLiteral("SELECT * FROM %1 ORDER BY \"pk\"").arg(quotedIdentifier(name)), &error);
            if (!error.isEmpty())
                snapshot.error = error;
        }
        return snapshot;
    }

    // The table's columns as a set: an upgrade appends what it adds, a new store has the
    // declared order, and the app names every column it reads.
    QStringList columnSet(const QString &table) const
    {
        QStringList set = columns.count(table) ? columns.at(table) : QStringList();
        set.sort();
        return set;
    }
    QStringList tables() const
    {
        QStringList list;
        for (const auto &[name, unused] : columns)
            list.append(name);
        return list;
    }
};

// Makes the store at path from the SQL text of a version: one statement a line, "--"
// lines are notes. What went wrong, or nothing.
QString load(const QString &sqlFile, const QString &path)
{
    QFile file(sqlFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("cannot read ") + sqlFile;
    QDir().mkpath(QFileInfo(path).path());
    const Connection connection(path);
    if (!connection.isOpen())
        return QStringLiteral("cannot make ") + path;
    QSqlQuery query(connection.db());
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1String("--")))
            continue;
        if (!query.exec(line))
            return QStringLiteral("%1: %2 (%3)").arg(sqlFile, query.lastError().text(), line.left(120));
    }
    return {};
}

// The SQL text of the store at path, as load() reads it: its tables, then its indexes, its
// version, then every row.
QString dump(const QString &path, int version)
{
    const Connection connection(path);
    QStringList lines {
        QStringLiteral("-- The store as version %1 of the app makes it: its tables, indexes and version as "
                       "that version writes them,")
            .arg(version),
        QStringLiteral("-- and rows that hold a value in every column. Once version %1 is out, this file "
                       "never changes.")
            .arg(version),
    };
    const QList<QVariantList> objects = connection.rows(QStringLiteral(
        "SELECT sql, type, name FROM sqlite_master WHERE sql IS NOT NULL ORDER BY type = 'index', name"));
    for (const QVariantList &object : objects)
        lines.append(object.at(0).toString());
    lines.append(QStringLiteral("PRAGMA user_version = %1").arg(version));
    for (const QVariantList &object : objects) {
        if (object.at(1).toString() != QLatin1String("table"))
            continue;
        const QString table = quotedIdentifier(object.at(2).toString());
        QStringList names;
        for (const QVariantList &column : connection.rows(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
            names.append(quotedIdentifier(column.at(1).toString()));
        for (const QVariantList &row :
            connection.rows(QStringLiteral("SELECT * FROM %1 ORDER BY \"pk\"").arg(table))) {
            QStringList values;
            for (const QVariant &value : row)
                values.append(literal(value));
            lines.append(
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(table, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
        }
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// A value of the column's kind for a row, as the app writes that kind, different in every
// row and column and from the column's default.
QVariant sampleValue(const QString &table, const AttributeDescription &column, int row, int index)
{
    const QString seed = QStringLiteral("%1.%2 %3").arg(table, column.name).arg(row);
    switch (column.type) {
    case AttributeType::Text:
        // Quotes, letters beyond ASCII and a line break travel too.
        return row == 1 ? QStringLiteral("Crème brûlée's %1").arg(seed)
                        : QStringLiteral("%1\nits second line").arg(seed);
    case AttributeType::Uuid:
        return StoreValue::uuidText(
            QUuid::createUuidV5(QUuid(QStringLiteral("{6ba7b810-9dad-11d1-80b4-00c04fd430c8}")), seed));
    case AttributeType::Date:
        return StoreValue::fromDate(QDateTime(QDate(2026, 5, row), QTime(8, index, 30, 250), Qt::UTC));
    case AttributeType::Int32:
        return StoreValue::fromInt32(100 * row + index + 1);
    case AttributeType::Double:
        return StoreValue::fromDouble(row + (index + 1) / 3.0);
    case AttributeType::Boolean:
        return StoreValue::fromBool(!column.defaultValue.toBool());
    case AttributeType::Binary:
        return QStringLiteral("[{\"name\":\"%1\",\"calories\":%2}]").arg(seed).arg(row * 10).toUtf8();
    }
    return {};
}

// Makes, at path, the store of this build's version with three rows in every table: two
// with a value in every column, and one between them with every column left as a new row
// leaves it (NULL, or the column's default).
void makeStoreOfThisVersion(const QString &root, const QString &path)
{
    {
        UseDataRoot use(root);
        PersistenceController store(kTestAppGroup, false);
    }
    const Connection connection(path);
    QSqlQuery query(connection.db());
    for (const EntityDescription *table : PersistenceController::entities()) {
        for (int row = 1; row <= 3; ++row) {
            QStringList names { QStringLiteral("\"pk\"") };
            QStringList marks { QStringLiteral("?") };
            QVariantList values { row };
            for (qsizetype i = 0; i < table->attributes.size(); ++i) {
                const AttributeDescription &column = table->attributes.at(i);
                if (row == 2)
                    continue;
                names.append(quotedIdentifier(column.name));
                marks.append(QStringLiteral("?"));
                values.append(sampleValue(table->name, column, row, int(i)));
            }
            query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(quotedIdentifier(table->name), names.join(QStringLiteral(", ")),
                                  marks.join(QStringLiteral(", "))));
            for (qsizetype i = 0; i < values.size(); ++i)
                query.bindValue(int(i), values.at(i));
            if (!query.exec())
                qWarning().noquote() << query.lastError().text();
        }
    }
}

// Every row of every table as the app reads it: each stored row's column values, in the
// entity's attribute order.
template<class Row> QList<QVariantList> appRows(ManagedObjectContext &context)
{
    QList<QVariantList> rows;
    for (const auto &row : context.fetch<Row>(Row::fetchRequest()))
        rows.append(row->values());
    return rows;
}
const std::map<QString, std::function<QList<QVariantList>(ManagedObjectContext &)>> &appReaders()
{
    static const std::map<QString, std::function<QList<QVariantList>(ManagedObjectContext &)>> readers {
        { FoodEntity::entityDescription().name, &appRows<FoodEntity> },
        { SavedFoodEntity::entityDescription().name, &appRows<SavedFoodEntity> },
        { ExerciseEntity::entityDescription().name, &appRows<ExerciseEntity> },
        { WeightLogEntity::entityDescription().name, &appRows<WeightLogEntity> },
        { StreaksDayEnity::entityDescription().name, &appRows<StreaksDayEnity> },
    };
    return readers;
}

// The lines of rows, sorted: the app fetches in no promised order.
QStringList sortedLines(const QList<QVariantList> &rows)
{
    QStringList lines;
    for (const QVariantList &row : rows) {
        QStringList values;
        for (const QVariant &value : row)
            values.append(shown(value));
        lines.append(values.join(QStringLiteral(" | ")));
    }
    lines.sort();
    return lines;
}

} // namespace

class TestStoreVersions : public QObject
{
    Q_OBJECT

private slots:
    // Every version up to this build's has its store, and the one of this build's version is
    // the store this build makes. Where it is missing or not, the store this build makes is
    // written beside it as version-N.sql.actual.
    void everyVersionHasItsStore()
    {
        const int current = PersistenceController::schemaVersion;
        for (int version = 1; version <= current; ++version) {
            const QString file = versionFile(version);
            QVERIFY2(QFileInfo::exists(file) || version == current,
                qPrintable(
                    QStringLiteral("%1 is missing: the store of a version that is out must stay").arg(file)));
            if (!QFileInfo::exists(file))
                continue;
            ScopedDataRoot root;
            const QString path = storeIn(root.path());
            const QString failed = load(file, path);
            QVERIFY2(failed.isEmpty(), qPrintable(failed));
            const Snapshot snapshot = Snapshot::of(path);
            QVERIFY2(snapshot.error.isEmpty(), qPrintable(snapshot.error));
            QCOMPARE(snapshot.version, version);
            // Every column of every table holds, in some row, a value that is neither NULL
            // nor the column's default: a value an upgrade loses shows.
            for (const QString &table : snapshot.tables()) {
                const QStringList &names = snapshot.names.at(table);
                for (qsizetype c = 0; c < names.size(); ++c) {
                    const QString definition = snapshot.columns.at(table).at(c);
                    const QString fallback = definition.section(QLatin1Char(' '), 3);
                    const bool held = std::any_of(snapshot.rows.at(table).cbegin(),
                        snapshot.rows.at(table).cend(), [&](const QVariantList &row) {
                            return !row.at(c).isNull() && row.at(c).toString() != fallback;
                        });
                    QVERIFY2(held,
                        qPrintable(QStringLiteral("%1: no row of %2 holds a value in %3")
                                       .arg(file, table, names.at(c))));
                }
            }
        }

        // The store this build makes, with its rows.
        ScopedDataRoot root;
        const QString made = storeIn(root.path());
        makeStoreOfThisVersion(root.path(), made);
        const Snapshot ours = Snapshot::of(made);
        QVERIFY2(ours.error.isEmpty(), qPrintable(ours.error));
        const QString file = versionFile(current);
        bool same = QFileInfo::exists(file);
        if (same) {
            ScopedDataRoot loaded;
            QVERIFY(load(file, storeIn(loaded.path())).isEmpty());
            const Snapshot kept = Snapshot::of(storeIn(loaded.path()));
            same = kept.tables() == ours.tables();
            for (const QString &table : ours.tables())
                same = same && kept.columnSet(table) == ours.columnSet(table);
        }
        if (!same) {
            QFile out(file + QStringLiteral(".actual"));
            if (out.open(QIODevice::WriteOnly | QIODevice::Text))
                out.write(dump(made, current).toUtf8());
            QFAIL(qPrintable(QStringLiteral(
                "%1 is not the store this build makes at version %2; the one it makes is in %1.actual. "
                "A new version: move that file over it. A version that is out: its store never changes, so "
                "a new table or column needs a new version (BRIVO_COLUMN_ADDED_IN, schemaVersion).")
                                 .arg(file)
                                 .arg(current)));
        }
    }

    // Each store version's file, opened by this build: the store is taken, not refused;
    // every row keeps every value; each column a later version declares is there, holding
    // the column's default (or nothing) in the rows that were there; each table a later
    // version declares is there, empty; the tables, columns and indexes are those of a
    // store this build makes; the app reads every row; the file is sound; and opened again
    // at its new version, nothing changes.
    void eachVersionOpensWithEveryRow_data()
    {
        QTest::addColumn<int>("version");
        for (int version = 1; version <= PersistenceController::schemaVersion; ++version) {
            if (version == PersistenceController::schemaVersion)
                QTest::addRow("version %d (this build's) opens as it is", version) << version;
            else
                QTest::addRow("version %d upgraded to %d", version, PersistenceController::schemaVersion)
                    << version;
        }
    }
    void eachVersionOpensWithEveryRow()
    {
        QFETCH(int, version);
        const QString file = versionFile(version);
        if (!QFileInfo::exists(file))
            QFAIL(qPrintable(file + QStringLiteral(" is missing (see everyVersionHasItsStore)")));
        ScopedDataRoot root;
        const QString path = storeIn(root.path());
        const QString failed = load(file, path);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const Snapshot before = Snapshot::of(path);
        QCOMPARE(before.version, version);

        // A store this build makes, for what the upgraded one must have.
        ScopedDataRoot freshRoot;
        {
            UseDataRoot use(freshRoot.path());
            PersistenceController fresh(kTestAppGroup, false);
        }
        const Snapshot fresh = Snapshot::of(storeIn(freshRoot.path()));

        std::map<QString, QStringList> readByApp;
        UseDataRoot use(root.path());
        {
            RecordingFailureHandler refused;
            try {
                PersistenceController store(kTestAppGroup, false);
                QVERIFY2(store.logNotice().isEmpty(), qPrintable(store.logNotice()));
                for (const EntityDescription *table : PersistenceController::entities()) {
                    const auto reader = appReaders().find(table->name);
                    QVERIFY2(reader != appReaders().cend(),
                        qPrintable(table->name + QStringLiteral(" has no reader in appReaders()")));
                    readByApp[table->name] = sortedLines(reader->second(store.viewContext()));
                }
            } catch (const StoreFailed &failure) {
                QFAIL(qPrintable(QStringLiteral("a store of version %1 was refused: %2")
                                     .arg(version)
                                     .arg(failure.message)));
            }
        }

        const Snapshot after = Snapshot::of(path);
        QVERIFY2(after.error.isEmpty(), qPrintable(after.error));
        QCOMPARE(after.version, PersistenceController::schemaVersion);
        QCOMPARE(after.integrity, QStringLiteral("ok"));
        // The tables, columns and indexes of a store this build makes.
        QCOMPARE(after.tables(), fresh.tables());
        for (const QString &table : fresh.tables())
            QCOMPARE(after.columnSet(table), fresh.columnSet(table));
        QCOMPARE(after.indexes, fresh.indexes);

        for (const EntityDescription *table : PersistenceController::entities()) {
            const QString &name = table->name;
            const bool had = before.rows.count(name) > 0;
            QVERIFY2(had || table->since > version,
                qPrintable(QStringLiteral("%1 came with version %2, yet the store of version %3 lacks it")
                               .arg(name)
                               .arg(table->since)
                               .arg(version)));
            // What the app must read: each kept row with every value it had, each added column
            // at its default (or nothing); a table new since then, empty.
            QList<QVariantList> expected;
            const QList<QVariantList> kept = had ? before.rows.at(name) : QList<QVariantList>();
            QCOMPARE(after.rows.at(name).size(), kept.size());
            for (qsizetype r = 0; r < kept.size(); ++r) {
                const QVariantList &old = kept.at(r);
                const QVariantList &now = after.rows.at(name).at(r);
                QVariantList values;
                for (const AttributeDescription &column : table->attributes) {
                    const qsizetype was = before.names.at(name).indexOf(column.name);
                    const qsizetype is = after.names.at(name).indexOf(column.name);
                    const QString where = QStringLiteral("%1.%2, row %3")
                                              .arg(name, column.name)
                                              .arg(old.constFirst().toInt());
                    if (was >= 0) {
                        QVERIFY2(shown(now.at(is)) == shown(old.at(was)),
                            qPrintable(QStringLiteral("%1: %2 became %3")
                                           .arg(where, shown(old.at(was)), shown(now.at(is)))));
                    } else {
                        QVERIFY2(column.since > version,
                            qPrintable(QStringLiteral("%1 is declared as of version %2, yet the store of "
                                                      "version %3 lacks it")
                                           .arg(where)
                                           .arg(column.since)
                                           .arg(version)));
                        const QVariant fallback = column.defaultValue.isValid()
                            ? StoreValue::toColumn(column.type, column.defaultValue)
                            : QVariant();
                        QVERIFY2(shown(now.at(is)) == shown(fallback),
                            qPrintable(QStringLiteral("%1, added: %2 instead of %3")
                                           .arg(where, shown(now.at(is)), shown(fallback))));
                    }
                    values.append(now.at(is));
                }
                expected.append(values);
            }
            QCOMPARE(readByApp.at(name), sortedLines(expected));
        }

        // Opened again at its new version, nothing changes.
        {
            PersistenceController again(kTestAppGroup, false);
        }
        const Snapshot reopened = Snapshot::of(path);
        QCOMPARE(reopened.version, after.version);
        QCOMPARE(reopened.columns, after.columns);
        for (const QString &table : after.tables())
            QCOMPARE(sortedLines(reopened.rows.at(table)), sortedLines(after.rows.at(table)));
    }
};

QTEST_GUILESS_MAIN(TestStoreVersions)
#include "tst_storeversions.moc"
