#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class PathModel;
class PendingLogsViewModel;
struct Exercise;
struct Food;

// Says what an analysis brings later, out of the keyboard's way, as the main view's polite
// notice (the focus stays where it is): its start once its card is queued, and its end,
// the entry logged with its name and calories or the failure its card shows. Its progress
// is not said: the card holds the figure for whoever asks.
class AnalysisHeard : public QObject
{
    Q_OBJECT

public:
    // queue and path are not owned.
    AnalysisHeard(PendingLogsViewModel &queue, PathModel &path, QObject *parent = nullptr);
    ~AnalysisHeard() override;

    static QString started(bool food);
    static QString logged(const Food &food);
    static QString logged(const Exercise &exercise);
    static QString failed(const QString &title, const QString &message);

private:
    void say(const QString &text);

    QPointer<PathModel> m_path;
    QList<QMetaObject::Connection> m_connections;
};
