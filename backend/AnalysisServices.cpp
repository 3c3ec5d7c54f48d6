/*
 * Default in-memory services around an analysis: recorded notices, a register of running tasks and
 * a relay of the application's quit signal.
 */
#include "backend/AnalysisServices.h"

#include <QCoreApplication>

void AnalysisNotifier::add(const AnalysisNotice &notice, Completion completion)
{
    m_posted.append(notice);
    // Runs before add returns, so the caller must be ready for its completion by then.
    if (completion)
        completion(std::nullopt);
}

BackgroundTasks::TaskId BackgroundTasks::begin(const QString &name)
{
    const TaskId id = m_next++;
    m_active.insert(id, name);
    m_history.append(name);
    return id;
}

void BackgroundTasks::end(TaskId id)
{
    // An unknown or already ended id changes nothing; the history keeps the name.
    m_active.remove(id);
}

QStringList BackgroundTasks::activeNames() const
{
    QStringList names = m_active.values();
    names.sort();
    return names;
}

AppTermination::AppTermination(QCoreApplication *app, QObject *parent)
    : QObject(parent)
{
    if (app)
        connect(app, &QCoreApplication::aboutToQuit, this, &AppTermination::willTerminate);
}
