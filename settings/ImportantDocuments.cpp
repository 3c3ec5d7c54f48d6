/*
 * Turns configured text into URLs that can be opened. The URL getters read their setting through
 * AppSettings and pass it to webPage() or mailTo(), so the built-in addresses meet the same checks
 * as configured ones.
 */
#include "settings/ImportantDocuments.h"

#include "platform/AppSettings.h"

#include <QRegularExpression>

QString ImportantDocuments::defaultTermsAndConditions()
{
    return QStringLiteral("https://www.apple.com/legal/internet-services/itunes/dev/stdeula/");
}

QString ImportantDocuments::defaultPrivacyPolicy()
{
    return QStringLiteral("https://ostrel.com/brivo/privacy");
}

QUrl ImportantDocuments::termsAndConditions()
{
    return webPage(AppSettings::value(QStringLiteral("termsAndConditionsUrl"), defaultTermsAndConditions()));
}

QUrl ImportantDocuments::privacyPolicy()
{
    return webPage(AppSettings::value(QStringLiteral("privacyPolicyUrl"), defaultPrivacyPolicy()));
}

QUrl ImportantDocuments::supportEmail()
{
    return mailTo(AppSettings::value(QStringLiteral("supportEmail")));
}

QUrl ImportantDocuments::webPage(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return {};
    return url;
}

QUrl ImportantDocuments::mailTo(const QString &address)
{
    // A dot is required after the @, so name@host gives an empty URL.
    static const QRegularExpression plain(QStringLiteral("^[^@\\s?&#/:]+@[^@\\s?&#/:]+\\.[^@\\s?&#/:]+$"));
    const QString trimmed = address.trimmed();
    if (!plain.match(trimmed).hasMatch())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(trimmed);
    return url;
}
