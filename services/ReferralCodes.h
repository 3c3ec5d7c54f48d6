#pragma once

#include <QDateTime>
#include <QFuture>
#include <QString>
#include <QUuid>
#include <QVariantMap>

class AccountScope;
class AuthClient;
class Clock;
class DocumentStore;

// One sign-up that came with a referral code, as written under the code's document.
struct ReferralConversion
{
    QUuid id;
    QDateTime date;
    QString email; // the signed-in user's address, or ""
    QString userId; // the signed-in user's id, or ""
    QString code;

    // "id" (upper-case UUID text), "date" (timestamp), "email", "user_id", "code".
    QVariantMap toDictionary() const;
};

// Records in the document database that a new user finished onboarding with a
// referral code: referrals / code (no fields) / conversions / conversion id.
class ReferralCodes
{
public:
    // The collaborators outlive every conversion started here: the document database
    // written to, the sign-in whose user the conversion names, the clock that dates it,
    // and the accounts whose end ends the conversions started for them (none: nothing
    // ends them).
    ReferralCodes(DocumentStore &documents, AuthClient &auth, const Clock &clock,
        const AccountScope *accounts = nullptr);

    // Writes the code document, then the conversion document, one after the other. The
    // conversion names the user signed in as it starts, and is not written once that
    // account ended (the future then answers false). Codes shorter than two characters
    // are ignored; a code that cannot name a single document is refused with a log line.
    // Failures are logged and swallowed. The future finishes on the main thread when the
    // work has ended.
    QFuture<void> registerConversion(const QString &code) const;
    // The same, answering whether the code is settled: true when both documents were
    // written or there is nothing to write (a short code, or one that cannot name a
    // document), false when a write failed and a later try may succeed.
    QFuture<bool> recordConversion(const QString &code) const;

private:
    DocumentStore *m_documents;
    AuthClient *m_auth;
    const Clock *m_clock;
    const AccountScope *m_accounts;
};
