/*
 * Keeps one widget entry and derives from it what the view draws. Each show method ends in set(),
 * which replaces state, date and figures together; ring share and calorie text are recomputed from
 * the figures on each read. The stored state also gates open().
 */
#include "widget/WidgetViewModel.h"

#include "widget/WidgetRing.h"

WidgetViewModel::WidgetViewModel(QObject *parent)
    : QObject(parent)
{
}

QString WidgetViewModel::stateName(int kind)
{
    // Any other number, unknown ones included, becomes placeholder, for which open() returns
    // false.
    switch (kind) {
    case WidgetState<GeneralInfoData>::active:
        return QStringLiteral("active");
    case WidgetState<GeneralInfoData>::notOnboarded:
        return QStringLiteral("notOnboarded");
    default:
        return QStringLiteral("placeholder");
    }
}

void WidgetViewModel::set(const QString &state, const QDateTime &date, const DayFigures &figures)
{
    m_state = state;
    m_date = date;
    m_figures = figures;
    // Comes after all three assignments because bindings may re-read the properties during the
    // emit.
    emit entryChanged();
}

void WidgetViewModel::showEntry(const DayFiguresEntry &entry)
{
    set(stateName(entry.state.kind), entry.date, entry.state.figures);
}

void WidgetViewModel::showGeneral(const QString &state, qint64 caloriesLeft, qint64 caloriesGoal)
{
    set(state, QDateTime::currentDateTime(),
        { .totalCaloriesGoal = caloriesGoal, .caloriesLeft = caloriesLeft });
}

void WidgetViewModel::showDetail(const QString &state, const QVariantMap &figures)
{
    set(state, QDateTime::currentDateTime(), DayFigures::fromQml(figures));
}

double WidgetViewModel::progress() const
{
    // The shared ring's rule: a goal of 0 never divides.
    return WidgetRing::progress(m_figures.totalCaloriesGoal, m_figures.caloriesLeft);
}

QString WidgetViewModel::caloriesText() const
{
    return WidgetRing::caloriesText(m_figures.caloriesLeft);
}

bool WidgetViewModel::open(const QUrl &link)
{
    if (m_state != QLatin1String("active"))
        return false;
    // Stored before opened, the notifier of lastOpened, and kept even when no launcher is set and
    // the result is false.
    m_lastOpened = link;
    emit opened(link);
    return m_launcher ? m_launcher(link) : false;
}
