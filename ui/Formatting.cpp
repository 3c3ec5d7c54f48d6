#include "ui/Formatting.h"

#include "platform/Clock.h"

namespace {

// A time format without its seconds (and fractions), with the separator before them: the
// short time of a log row names hours and minutes only, but some locales, the C locale of
// many desktops among them, put seconds in their short format ("HH:mm:ss").
QString withoutSeconds(const QString &format)
{
    QString kept;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            // Quoted text is copied as it stands.
            const qsizetype end = format.indexOf(u'\'', i + 1);
            const qsizetype stop = end < 0 ? format.size() : end + 1;
            kept += format.mid(i, stop - i);
            i = stop;
        } else if (c == u's' || c == u'z') {
            while (
                !kept.isEmpty() && !kept.back().isLetter() && kept.back() != u'\'' && !kept.back().isSpace())
                kept.chop(1);
            while (
                i < format.size() && (format.at(i) == u's' || format.at(i) == u'z' || format.at(i) == u'.'))
                ++i;
        } else {
            kept += c;
            ++i;
        }
    }
    return kept;
}

} // namespace

QString Formatting::timeString(const QDateTime &date, const QLocale &locale)
{
    const QTime time = date.toTimeZone(Clock::current().timeZone()).time();
    return locale.toString(time, withoutSeconds(locale.timeFormat(QLocale::ShortFormat)));
}

QDateTime Formatting::endOfDay(const QDateTime &date)
{
    return endOfDay(date, Clock::current().timeZone());
}

QDateTime Formatting::endOfDay(const QDateTime &date, const QTimeZone &zone)
{
    // One second before the start of the next local day: on a day that loses or gains an
    // hour this is still 23:59:59 local time, and a next day whose midnight does not exist
    // starts at its first real instant.
    const QDate day = date.toTimeZone(zone).date();
    return day.addDays(1).startOfDay(zone).addSecs(-1);
}

QString Formatting::numericDate(QDate date, const QLocale &locale)
{
    // The short form of many locales has a two-digit year ("M/d/yy"); widen every run of
    // year letters to four so the century is never guessed.
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // A short form with names in it (the C locale's "d MMM yyyy") is not numeric: the
    // month/day/year order the POSIX locale writes its dates in takes its place.
    if (format.contains(QLatin1String("MMM")) || format.contains(QLatin1String("ddd")))
        format = QStringLiteral("M/d/yyyy");
    QString wide;
    for (qsizetype i = 0; i < format.size();) {
        if (format.at(i) == u'\'') {
            // Quoted text is copied as it stands.
            const qsizetype end = format.indexOf(u'\'', i + 1);
            const qsizetype stop = end < 0 ? format.size() : end + 1;
            wide += format.mid(i, stop - i);
            i = stop;
        } else if (format.at(i) == u'y') {
            while (i < format.size() && format.at(i) == u'y')
                ++i;
            wide += QStringLiteral("yyyy");
        } else {
            wide += format.at(i++);
        }
    }
    return locale.toString(date, wide);
}

std::optional<qint64> Formatting::parseWholeNumber(const QString &text, const QLocale &locale)
{
    QString digits;
    const QString group = locale.groupSeparator();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (c.isSpace() || (!group.isEmpty() && text.mid(i, group.size()) == group))
            i += c.isSpace() ? 0 : group.size() - 1;
        else
            return std::nullopt;
    }
    if (digits.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}
