#pragma once

#include "widget/WidgetLinks.h"
#include "widget/WidgetState.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

// What a widget view draws: the state of its current entry ("active", "notOnboarded",
// "placeholder"), the day's figures (each kind draws those of its card), the ring's share
// and words, and the links its tiles open.
class WidgetViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString state READ state NOTIFY entryChanged)
    Q_PROPERTY(QDateTime entryDate READ entryDate NOTIFY entryChanged)
    Q_PROPERTY(DayFigures figures READ figures NOTIFY entryChanged)
    Q_PROPERTY(double progress READ progress NOTIFY entryChanged)
    Q_PROPERTY(QString caloriesText READ caloriesText NOTIFY entryChanged)
    Q_PROPERTY(bool isOver READ isOver NOTIFY entryChanged)
    Q_PROPERTY(QUrl logCaloriesLink READ logCaloriesLink CONSTANT)
    Q_PROPERTY(QUrl scanFoodLink READ scanFoodLink CONSTANT)
    Q_PROPERTY(QUrl scanBarcodeLink READ scanBarcodeLink CONSTANT)
    Q_PROPERTY(QUrl lastOpened READ lastOpened NOTIFY opened)

public:
    explicit WidgetViewModel(QObject *parent = nullptr);

    void setLauncher(WidgetLinks::Launcher launcher) { m_launcher = std::move(launcher); }

    void showEntry(const DayFiguresEntry &entry);

    // For previews and view tests: an entry of the given state with these figures (by
    // name, as decimal text or numbers; what is missing counts 0).
    Q_INVOKABLE void showGeneral(const QString &state, qint64 caloriesLeft, qint64 caloriesGoal);
    Q_INVOKABLE void showDetail(const QString &state, const QVariantMap &figures);

    QString state() const { return m_state; }
    QDateTime entryDate() const { return m_date; }
    const DayFigures &figures() const { return m_figures; }
    qint64 caloriesLeft() const { return m_figures.caloriesLeft; }
    double progress() const;
    QString caloriesText() const;
    bool isOver() const { return m_figures.over(); }

    QUrl logCaloriesLink() const { return WidgetLinks::logCalories(); }
    QUrl scanFoodLink() const { return WidgetLinks::scanFood(); }
    QUrl scanBarcodeLink() const { return WidgetLinks::scanBarcode(); }
    QUrl lastOpened() const { return m_lastOpened; }

    // Opens the app with link (an empty URL opens it without one). Only active entries
    // open anything: the notice and the skeleton carry no link.
    Q_INVOKABLE bool open(const QUrl &link);

    static QString stateName(int kind);

signals:
    void entryChanged();
    void opened(const QUrl &link);

private:
    void set(const QString &state, const QDateTime &date, const DayFigures &figures);

    QString m_state = QStringLiteral("placeholder");
    QDateTime m_date;
    DayFigures m_figures;
    QUrl m_lastOpened;
    WidgetLinks::Launcher m_launcher;
};
