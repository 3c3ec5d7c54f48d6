#pragma once

#include <QString>
#include <QUrl>

// The addresses behind the settings page's legal rows. Each is a deployment setting
// (brivo.conf or BRIVO_* variables) with a default; an address that is not a proper
// https page or mail address gives an empty URL, which the page reports instead of
// opening.
class ImportantDocuments
{
public:
    ImportantDocuments() = delete;

    // Setting "termsAndConditionsUrl"; default: the store's standard licence agreement.
    static QUrl termsAndConditions();
    // Setting "privacyPolicyUrl"; default: the makers' privacy page.
    static QUrl privacyPolicy();
    // A mailto: URL of setting "supportEmail" (no default: empty when not set).
    static QUrl supportEmail();

    static QString defaultTermsAndConditions();
    static QString defaultPrivacyPolicy();

    // An absolute https URL from text, else empty.
    static QUrl webPage(const QString &text);
    // mailto: of a plain address (one @, no spaces, no query), else empty.
    static QUrl mailTo(const QString &address);
};
