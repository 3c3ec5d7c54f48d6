/*
 * Keeps the app's colours in one ordered table and serves them by name. A hash built from that
 * table answers the lookups, while the table itself supplies the list of names in order. The
 * constructor runs the same lookup once for each property and stores the results, so QML reads
 * plain members afterwards. The lookups are static and work without a Colors object; both
 * containers are built on first use and not changed again.
 */
#include "ui/Colors.h"

#include <QHash>

#include <utility>
#include <vector>

namespace {

// Light appearance only: the app always shows the light colour scheme.
const std::vector<std::pair<QString, QColor>> &table()
{
    // The order here is the order assetNames() returns. A new entry can be looked up by name at
    // once; to be a QML property it also needs a member, a Q_PROPERTY and a line in the
    // constructor. Values are red, green, blue and an optional alpha: ShadowColor's 0x14 is 20 of
    // 255, black at about 8 percent.
    static const std::vector<std::pair<QString, QColor>> colours = {
        { QStringLiteral("AccentColor"), QColor(0x11, 0x11, 0x14) },
        { QStringLiteral("AccentRed"), QColor(0xE5, 0x48, 0x4D) },
        { QStringLiteral("AddSavedFoodBg"), QColor(0xF2, 0xF2, 0xF5) },
        { QStringLiteral("BackgroundColor"), QColor(0xF6, 0xF6, 0xF8) },
        { QStringLiteral("BorderColor"), QColor(0xE8, 0xE8, 0xEC) },
        { QStringLiteral("CarbsColor"), QColor(0xE9, 0x9A, 0x3C) },
        { QStringLiteral("DarkGrayColor"), QColor(0x3A, 0x3A, 0x3C) },
        { QStringLiteral("DarkGrayTextColor"), QColor(0x48, 0x48, 0x4A) },
        { QStringLiteral("DarkerGrayText"), QColor(0x6B, 0x6B, 0x70) },
        { QStringLiteral("DividerColor"), QColor(0xE5, 0xE5, 0xEA) },
        { QStringLiteral("FatColor"), QColor(0x4A, 0x8A, 0xF0) },
        { QStringLiteral("FigmaGray"), QColor(0x8E, 0x8E, 0x93) },
        { QStringLiteral("GrayedTextColor"), QColor(0x9E, 0x9E, 0xA4) },
        { QStringLiteral("HealthScoreGreenColor"), QColor(0x34, 0xC7, 0x59) },
        { QStringLiteral("HealthScoreRedColor"), QColor(0xFF, 0x3B, 0x30) },
        { QStringLiteral("HealthScoreYellowColor"), QColor(0xF5, 0xC2, 0x00) },
        { QStringLiteral("InactiveColor"), QColor(0xF1, 0xF1, 0xF4) },
        { QStringLiteral("MainBackgroundColor"), QColor(0xF8, 0xF8, 0xFA) },
        { QStringLiteral("NearToWhiteColor"), QColor(0xFB, 0xFB, 0xFC) },
        { QStringLiteral("PrimaryColor"), QColor(0x00, 0x00, 0x00) },
        { QStringLiteral("ProteinColor"), QColor(0xE2, 0x5B, 0x5F) },
        { QStringLiteral("ShadowColor"), QColor(0x00, 0x00, 0x00, 0x14) },
        { QStringLiteral("SliderGrayColor"), QColor(0xC7, 0xC7, 0xCC) },
        { QStringLiteral("StreakColor"), QColor(0xFF, 0x95, 0x00) },
        { QStringLiteral("WidgetBackground"), QColor(0xFF, 0xFF, 0xFF) },
        { QStringLiteral("lightBorder"), QColor(0xEE, 0xEE, 0xF1) },
        { QStringLiteral("NewFoodPointer"), QColor(0xFF, 0x9F, 0x0A) },
        { QStringLiteral("FixedButtonTopBorder"), QColor(0xE2, 0xE2, 0xE6) },
    };
    return colours;
}

const QHash<QString, QColor> &byName()
{
    // Filled once, by the first caller; initialisation of a local static is thread-safe. Names
    // must be unique in the table: for a repeated one the later colour would win here, while
    // assetNames() would list the name twice.
    static const QHash<QString, QColor> index = [] {
        QHash<QString, QColor> h;
        for (const auto &[name, colour] : table())
            h.insert(name, colour);
        return h;
    }();
    return index;
}

} // namespace

// The properties are CONSTANT, with no change signal, so each member must have its final value
// here. A name misspelt in this list would not fail to compile; its property would just be
// transparent.
Colors::Colors(QObject *parent)
    : QObject(parent)
    , m_accentColor(color(QStringLiteral("AccentColor")))
    , m_accentRed(color(QStringLiteral("AccentRed")))
    , m_addSavedFoodBg(color(QStringLiteral("AddSavedFoodBg")))
    , m_backgroundColor(color(QStringLiteral("BackgroundColor")))
    , m_borderColor(color(QStringLiteral("BorderColor")))
    , m_carbsColor(color(QStringLiteral("CarbsColor")))
    , m_darkGrayColor(color(QStringLiteral("DarkGrayColor")))
    , m_darkGrayTextColor(color(QStringLiteral("DarkGrayTextColor")))
    , m_darkerGrayText(color(QStringLiteral("DarkerGrayText")))
    , m_dividerColor(color(QStringLiteral("DividerColor")))
    , m_fatColor(color(QStringLiteral("FatColor")))
    , m_figmaGray(color(QStringLiteral("FigmaGray")))
    , m_grayedTextColor(color(QStringLiteral("GrayedTextColor")))
    , m_healthScoreGreenColor(color(QStringLiteral("HealthScoreGreenColor")))
    , m_healthScoreRedColor(color(QStringLiteral("HealthScoreRedColor")))
    , m_healthScoreYellowColor(color(QStringLiteral("HealthScoreYellowColor")))
    , m_inactiveColor(color(QStringLiteral("InactiveColor")))
    , m_mainBackgroundColor(color(QStringLiteral("MainBackgroundColor")))
    , m_nearToWhiteColor(color(QStringLiteral("NearToWhiteColor")))
    , m_primaryColor(color(QStringLiteral("PrimaryColor")))
    , m_proteinColor(color(QStringLiteral("ProteinColor")))
    , m_shadowColor(color(QStringLiteral("ShadowColor")))
    , m_sliderGrayColor(color(QStringLiteral("SliderGrayColor")))
    , m_streakColor(color(QStringLiteral("StreakColor")))
    , m_widgetBackground(color(QStringLiteral("WidgetBackground")))
    , m_lightBorder(color(QStringLiteral("lightBorder")))
    , m_newFoodPointer(color(QStringLiteral("NewFoodPointer")))
    , m_fixedButtonTopBorder(color(QStringLiteral("FixedButtonTopBorder")))
{
}

QColor Colors::color(const QString &assetName)
{
    // Names match exactly, including case: "AccentColor" is found and "accentColor" is not, though
    // the QML property is spelt that way. "lightBorder" does start with a small letter in the
    // table.
    return byName().value(assetName, QColor(Qt::transparent));
}

// Tells an unknown name from a known one without comparing colours. No entry in the table is fully
// transparent, so a transparent result from color() also means the name is missing.
bool Colors::contains(const QString &assetName)
{
    return byName().contains(assetName);
}

QStringList Colors::assetNames()
{
    QStringList names;
    // Goes through the table and not the hash, whose order is unspecified, so the list is the same
    // on every run, from "AccentColor" to "FixedButtonTopBorder".
    for (const auto &entry : table())
        names.append(entry.first);
    return names;
}
