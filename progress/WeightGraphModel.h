#pragma once

#include "model/WeightLog.h"
#include "progress/ChartScale.h"
#include "services/AppEnvironment.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimeZone>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class Clock;

// What the weight chart draws from every stored entry and the entries of the chosen
// range, in the preferred unit: which form (the line, a level line, nothing), the
// points in plot fractions, the scales with their marks, and the labels a tap shows.
class WeightGraphModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList logs READ logsVariant WRITE setLogsVariant NOTIFY inputChanged)
    Q_PROPERTY(QVariantList filteredByDate READ filteredVariant WRITE setFilteredVariant NOTIFY inputChanged)
    Q_PROPERTY(bool metric READ metric WRITE setMetric NOTIFY inputChanged)
    // Gives the clock whose time zone decides the days of the axis.
    Q_PROPERTY(AppEnvironment *environment READ environment WRITE setEnvironment NOTIFY inputChanged)
    Q_PROPERTY(Form form READ form NOTIFY inputChanged)
    // [{x, y, weight}] of the points the last tap labels: x from the left and y from the
    // bottom of the plot, as fractions.
    Q_PROPERTY(QVariantList labeledPoints READ labeledPoints NOTIFY pointsChanged)
    // [{y, label}] of the vertical axis, [{x, label}] of the horizontal one.
    Q_PROPERTY(QVariantList yTicks READ yTicks NOTIFY inputChanged)
    Q_PROPERTY(QVariantList xTicks READ xTicks NOTIFY inputChanged)
    Q_PROPERTY(double yMin READ yMin NOTIFY inputChanged)
    Q_PROPERTY(double yMax READ yMax NOTIFY inputChanged)
    // The plotted weight of the level-line forms.
    Q_PROPERTY(qint64 levelWeight READ levelWeight NOTIFY inputChanged)
    Q_PROPERTY(QString unitText READ unitText NOTIFY inputChanged)
    // What the chart draws, in words, for a screen reader: the range's dates and weights.
    Q_PROPERTY(QString summary READ summary NOTIFY inputChanged)
    // Changes with every new input, for drawings that ask polyline().
    Q_PROPERTY(int revision READ revision NOTIFY inputChanged)

public:
    enum Form { Nothing, Line, SingleLevel, LatestLevel };
    Q_ENUM(Form)

    struct Domain
    {
        double lower = 0;
        double upper = 0;
        bool operator==(const Domain &) const = default;
    };

    explicit WeightGraphModel(QObject *parent = nullptr);
    // The clock's zone decides days; without a clock (nor an environment giving one) days are UTC.
    explicit WeightGraphModel(const Clock *clock, QObject *parent = nullptr);
    AppEnvironment *environment() const { return m_environment; }
    void setEnvironment(AppEnvironment *environment);

    void setLogs(const QList<WeightLog> &logs);
    void setFilteredByDate(const QList<WeightLog> &logs);
    bool metric() const { return m_metric; }
    void setMetric(bool metric);

    Form form() const;
    // The weight as drawn: in the preferred unit, as it shows there (BodyMeasures::shownIn).
    static qint64 plotted(const WeightLog &log, bool metric);
    // The vertical scale of the line: the lowest and highest plotted weights of every
    // entry, widened by half their spread (rounded down); equal weights w give w ± 5.
    static Domain lineDomain(const QList<WeightLog> &logs, bool metric);
    // The same rule for any lowest and highest weight, then the gridlines the chart draws
    // over it: about three, whole units apart, the range widened to hold two when the
    // spread leaves fewer.
    static Domain spreadDomain(double low, double high);
    static ChartScale::Axis lineScale(double low, double high);
    // The drawn vertical range of the form, holding its gridlines.
    Domain verticalDomain() const;
    double yMin() const { return verticalDomain().lower; }
    double yMax() const { return verticalDomain().upper; }
    qint64 levelWeight() const;
    QString unitText() const { return m_metric ? QStringLiteral("kg") : QStringLiteral("lbs"); }
    // By form: "4 entries from 2 March 2026 to 30 March 2026: 80 kg to 76 kg, lowest 75 kg,
    // highest 81 kg"; "One entry in this range: 76 kg on 30 March 2026"; "No entry in this
    // range, the latest: 76 kg on 2 January 2025"; "No weight entries".
    QString summary() const;
    int revision() const { return m_revision; }

    // A tap at fractions of the plot (x from the left, y from the top): the date and the
    // whole weight the scales give there, none outside the plot. Only the line form
    // takes taps.
    Q_INVOKABLE void tap(double xFraction, double yFraction);
    std::optional<QDateTime> selectedDate() const { return m_selectedDate; }
    std::optional<qint64> selectedWeight() const { return m_selectedWeight; }
    // Whether the selection labels a point: same calendar day and within 5.
    bool isLabeled(const WeightLog &log) const;

    // The line's points in plot fractions (x from the left, y from the bottom), in the
    // range's order.
    QList<QPointF> linePoints() const;
    // The same in pixels of a plot of the given size (y from the top), for drawing.
    Q_INVOKABLE QVariantList polyline(double width, double height) const;
    QVariantList labeledPoints() const;
    QVariantList yTicks() const;
    QVariantList xTicks() const;

signals:
    void inputChanged();
    void pointsChanged();

private:
    QVariantList logsVariant() const;
    void setLogsVariant(const QVariantList &logs);
    QVariantList filteredVariant() const;
    void setFilteredVariant(const QVariantList &logs);
    void changed();
    // The vertical scale of the form and its gridlines.
    ChartScale::Axis verticalScale() const;
    // The horizontal scale of the line: the first and last dates of the range.
    std::pair<QDateTime, QDateTime> dateDomain() const;

    const Clock *m_clock = nullptr;
    QPointer<AppEnvironment> m_environment;
    QTimeZone zone() const;
    QList<WeightLog> m_logs;
    QList<WeightLog> m_filtered;
    bool m_metric = false;
    int m_revision = 0;
    std::optional<QDateTime> m_selectedDate;
    std::optional<qint64> m_selectedWeight;
};
