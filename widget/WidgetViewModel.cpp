#include "widget/WidgetViewModel.h"

#include "widget/WidgetRing.h"

WidgetViewModel::WidgetViewModel(QObject *parent)
    : QObject(parent)
{
}

QString WidgetViewModel::stateName(int kind)
{
    switch (kind) {
    case WidgetState<GeneralInfoData>::active:
        return QStringLiteral("active");
    case WidgetState<GeneralInfoData>::notOnboarded:
        return QStringLiteral("notOnboarded");
    default:
        return QStringLiteral("placeholder");
    }
}

void WidgetViewModel::set(const QString &state, const QDateTime &date, const DetailInfoWidgetData &data)
{
    m_state = state;
    m_date = date;
    m_detail = data;
    emit entryChanged();
}

void WidgetViewModel::showEntry(const GeneralInfoEntry &entry)
{
    DetailInfoWidgetData data;
    data.totalCaloriesGoal = entry.state.figures.caloriesGoal;
    data.caloriesLeft = entry.state.figures.caloriesLeft;
    set(stateName(entry.state.kind), entry.date, data);
}

void WidgetViewModel::showEntry(const DetailInfoEntry &entry)
{
    set(stateName(entry.state.kind), entry.date, entry.state.figures);
}

void WidgetViewModel::showGeneral(const QString &state, qint64 caloriesLeft, qint64 caloriesGoal)
{
    DetailInfoWidgetData data;
    data.totalCaloriesGoal = caloriesGoal;
    data.caloriesLeft = caloriesLeft;
    set(state, QDateTime::currentDateTime(), data);
}

void WidgetViewModel::showDetail(const QString &state, const QVariantMap &figures)
{
    DetailInfoWidgetData data;
    data.totalCaloriesGoal = figures.value(QStringLiteral("totalCaloriesGoal")).toLongLong();
    data.caloriesLeft = figures.value(QStringLiteral("caloriesLeft")).toLongLong();
    data.proteinConsumed = figures.value(QStringLiteral("proteinConsumed")).toLongLong();
    data.proteinGoal = figures.value(QStringLiteral("proteinGoal")).toLongLong();
    data.carbConsumed = figures.value(QStringLiteral("carbConsumed")).toLongLong();
    data.carbGoal = figures.value(QStringLiteral("carbGoal")).toLongLong();
    data.fatConsumed = figures.value(QStringLiteral("fatConsumed")).toLongLong();
    data.fatGoal = figures.value(QStringLiteral("fatGoal")).toLongLong();
    set(state, QDateTime::currentDateTime(), data);
}

double WidgetViewModel::progress() const
{
    // The shared ring's rule: a goal of 0 never divides.
    return WidgetRing::progress(m_detail.totalCaloriesGoal, m_detail.caloriesLeft);
}

QString WidgetViewModel::caloriesText() const
{
    return WidgetRing::caloriesText(m_detail.caloriesLeft);
}

QVariantMap WidgetViewModel::detail() const
{
    return m_detail.toVariantMap();
}

bool WidgetViewModel::open(const QUrl &link)
{
    if (m_state != QLatin1String("active"))
        return false;
    m_lastOpened = link;
    emit opened(link);
    return m_launcher ? m_launcher(link) : false;
}
