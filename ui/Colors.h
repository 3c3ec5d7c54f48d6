#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The app's palette of named colours. QML reads each as a constant property named
// after its asset ("AccentColor" is Colors.accentColor); colours kept only by name,
// such as "FixedButtonTopBorder", come from named().
class Colors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QColor accentColor MEMBER m_accentColor CONSTANT)
    Q_PROPERTY(QColor accentRed MEMBER m_accentRed CONSTANT)
    Q_PROPERTY(QColor addSavedFoodBg MEMBER m_addSavedFoodBg CONSTANT)
    Q_PROPERTY(QColor backgroundColor MEMBER m_backgroundColor CONSTANT)
    Q_PROPERTY(QColor borderColor MEMBER m_borderColor CONSTANT)
    Q_PROPERTY(QColor carbsColor MEMBER m_carbsColor CONSTANT)
    Q_PROPERTY(QColor darkGrayColor MEMBER m_darkGrayColor CONSTANT)
    Q_PROPERTY(QColor darkGrayTextColor MEMBER m_darkGrayTextColor CONSTANT)
    Q_PROPERTY(QColor darkerGrayText MEMBER m_darkerGrayText CONSTANT)
    Q_PROPERTY(QColor dividerColor MEMBER m_dividerColor CONSTANT)
    Q_PROPERTY(QColor fatColor MEMBER m_fatColor CONSTANT)
    Q_PROPERTY(QColor figmaGray MEMBER m_figmaGray CONSTANT)
    Q_PROPERTY(QColor grayedTextColor MEMBER m_grayedTextColor CONSTANT)
    Q_PROPERTY(QColor healthScoreGreenColor MEMBER m_healthScoreGreenColor CONSTANT)
    Q_PROPERTY(QColor healthScoreRedColor MEMBER m_healthScoreRedColor CONSTANT)
    Q_PROPERTY(QColor healthScoreYellowColor MEMBER m_healthScoreYellowColor CONSTANT)
    Q_PROPERTY(QColor inactiveColor MEMBER m_inactiveColor CONSTANT)
    Q_PROPERTY(QColor mainBackgroundColor MEMBER m_mainBackgroundColor CONSTANT)
    Q_PROPERTY(QColor nearToWhiteColor MEMBER m_nearToWhiteColor CONSTANT)
    Q_PROPERTY(QColor primaryColor MEMBER m_primaryColor CONSTANT)
    Q_PROPERTY(QColor proteinColor MEMBER m_proteinColor CONSTANT)
    Q_PROPERTY(QColor shadowColor MEMBER m_shadowColor CONSTANT)
    Q_PROPERTY(QColor sliderGrayColor MEMBER m_sliderGrayColor CONSTANT)
    Q_PROPERTY(QColor streakColor MEMBER m_streakColor CONSTANT)
    Q_PROPERTY(QColor widgetBackground MEMBER m_widgetBackground CONSTANT)
    Q_PROPERTY(QColor lightBorder MEMBER m_lightBorder CONSTANT)
    Q_PROPERTY(QColor newFoodPointer MEMBER m_newFoodPointer CONSTANT)
    // Has no constant of its own in the palette; exposed too for the bottom bars' hairline.
    Q_PROPERTY(QColor fixedButtonTopBorder MEMBER m_fixedButtonTopBorder CONSTANT)

public:
    explicit Colors(QObject *parent = nullptr);

    // The colour of a named asset, e.g. "AccentColor" or "FixedButtonTopBorder";
    // transparent for a name the app does not have.
    static QColor color(const QString &assetName);
    static bool contains(const QString &assetName);
    // Every asset name, palette constants first.
    static QStringList assetNames();

    Q_INVOKABLE QColor named(const QString &assetName) const { return color(assetName); }

private:
    QColor m_accentColor;
    QColor m_accentRed;
    QColor m_addSavedFoodBg;
    QColor m_backgroundColor;
    QColor m_borderColor;
    QColor m_carbsColor;
    QColor m_darkGrayColor;
    QColor m_darkGrayTextColor;
    QColor m_darkerGrayText;
    QColor m_dividerColor;
    QColor m_fatColor;
    QColor m_figmaGray;
    QColor m_grayedTextColor;
    QColor m_healthScoreGreenColor;
    QColor m_healthScoreRedColor;
    QColor m_healthScoreYellowColor;
    QColor m_inactiveColor;
    QColor m_mainBackgroundColor;
    QColor m_nearToWhiteColor;
    QColor m_primaryColor;
    QColor m_proteinColor;
    QColor m_shadowColor;
    QColor m_sliderGrayColor;
    QColor m_streakColor;
    QColor m_widgetBackground;
    QColor m_lightBorder;
    QColor m_newFoodPointer;
    QColor m_fixedButtonTopBorder;
};
