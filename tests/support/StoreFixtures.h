#pragma once

#include "platform/Clock.h"
#include "platform/Shared.h"
#include "store/ManagedObjectContext.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QtGlobal>

#include <memory>

struct Exercise;
struct Food;
class PersistenceController;

// Records every log line while it lives (qDebug/qInfo/qWarning), so tests can compare
// diagnostic output line by line.
class LogCapture
{
public:
    LogCapture()
    {
        s_lines = &m_lines;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    const QStringList &lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (s_lines)
            s_lines->append(message);
    }
    static inline QStringList *s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

// The app group test stores live in.
inline const QString kTestAppGroup = QStringLiteral("group.com.ostrel.Brivo");

// A store (in memory by default) on the given clock (not owned; the system clock
// without one), installed as the shared one while the fixture lives for code that still
// asks for it. It stands for the store wherever an operation takes one.
//
// Its store is made and reached in StoreFixtures.cpp, so that a test that only hands it on
// does not include the store's header and is not rebuilt when that changes.
class ScopedStore
{
public:
    explicit ScopedStore(bool inMemory = true, const Clock *clock = nullptr);
    ~ScopedStore();
    ScopedStore(const ScopedStore &) = delete;
    ScopedStore &operator=(const ScopedStore &) = delete;

    PersistenceController &controller() { return *m_controller; }
    operator PersistenceController &() { return *m_controller; }
    ManagedObjectContext &context();
    QSqlDatabase database() { return context().database(); }

    // Runs one statement on the store's connection with bound values.
    bool exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(database());
        query.prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        return query.exec();
    }
    // The first column of the first row of a query, or an invalid value.
    QVariant scalar(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(database());
        query.prepare(sql);
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        if (!query.exec() || !query.next())
            return {};
        return query.value(0);
    }
    int rows(const QString &entity)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(entity)).toInt();
    }

private:
    std::unique_ptr<PersistenceController> m_controller;
    ScopedShared<PersistenceController> m_installed;
};

// A plain analysed food: an unbookmarked original.
Food sampleFood(const QString &name = QStringLiteral("Oat bowl"),
    const QDateTime &date = QDateTime(QDate(2026, 12, 14), QTime(8, 30), Qt::UTC));

// A 30-minute run.
Exercise sampleExercise(const QDateTime &date = QDateTime(QDate(2026, 12, 14), QTime(7, 0), Qt::UTC));
