#include "services/ReferralCodes.h"

#include "platform/AccountScope.h"
#include "platform/AuthClient.h"
#include "platform/Clock.h"
#include "platform/DocumentStore.h"
#include "services/ServicesLog.h"

#include <QPointer>
#include <QPromise>
#include <QTextBoundaryFinder>

#include <memory>

namespace {

int userPerceivedLength(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

// The code the user typed stays out of the log, as their other answers do.
void logFailure(const QString &description)
{
    qCInfo(lcServices).noquote() << QStringLiteral("Could not refer conversion to code <redacted>: ")
            + description;
}

} // namespace

QVariantMap ReferralConversion::toDictionary() const
{
    return { { QStringLiteral("id"), id.toString(QUuid::WithoutBraces).toUpper() },
        { QStringLiteral("date"), date }, { QStringLiteral("email"), email },
        { QStringLiteral("user_id"), userId }, { QStringLiteral("code"), code } };
}

ReferralCodes::ReferralCodes(
    DocumentStore &documents, AuthClient &auth, const Clock &clock, const AccountScope *accounts)
    : m_documents(&documents)
    , m_auth(&auth)
    , m_clock(&clock)
    , m_accounts(accounts)
{
}

QFuture<void> ReferralCodes::registerConversion(const QString &code) const
{
    return QFuture<void>(recordConversion(code));
}

QFuture<bool> ReferralCodes::recordConversion(const QString &code) const
{
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QFuture<bool> future = promise->future();
    const auto settle = [promise](bool settled) {
        promise->addResult(settled);
        promise->finish();
    };

    if (userPerceivedLength(code) < 2) {
        settle(true);
        return future;
    }
    // The code names one document; a code that would be read as a path (or as no
    // name at all) is not written anywhere, now or on a later try.
    if (!DocumentPath::isValidSegment(code)) {
        logFailure(QStringLiteral("the code cannot name a document."));
        settle(true);
        return future;
    }

    const QUuid conversionId = QUuid::createUuid();
    DocumentStore *documents = m_documents;
    const Clock *clock = m_clock;
    // The conversion is the user's signed in now: it names them, and ends with them.
    const AccountScope::Ticket account = m_accounts ? m_accounts->ticket() : AccountScope::Ticket();
    const std::optional<AuthUser> user = m_auth->currentUser();
    const DocumentPath codeDocument
        = DocumentPath::root().collection(QStringLiteral("referrals")).document(code);
    const QPointer<const AccountScope> accounts(m_accounts);
    documents->setData(codeDocument, {}, false,
        [code, conversionId, codeDocument, settle, documents, clock, account, user, accounts](
            const std::optional<DocumentError> &error) {
            if (error) {
                logFailure(error->localizedDescription);
                settle(false);
                return;
            }
            // The conversion names the user: while their account may be about to go (a
            // deletion of it runs), it waits to learn whether it stays.
            const auto writeConversion
                = [code, conversionId, codeDocument, settle, documents, clock, account, user] {
                      if (!account.live()) {
                          logFailure(QStringLiteral("the account it was for signed out."));
                          settle(false);
                          return;
                      }
                      ReferralConversion conversion;
                      conversion.id = conversionId;
                      conversion.date = clock->now();
                      conversion.code = code;
                      if (user) {
                          conversion.userId = user->uid;
                          conversion.email = user->email.value_or(QString());
                      }
                      const DocumentPath conversionDocument
                          = codeDocument.collection(QStringLiteral("conversions"))
                                .document(conversionId.toString(QUuid::WithoutBraces).toUpper());
                      documents->setData(conversionDocument, conversion.toDictionary(), false,
                          [code, settle](const std::optional<DocumentError> &error) {
                              if (error)
                                  logFailure(error->localizedDescription);
                              settle(!error);
                          });
                  };
            if (accounts)
                accounts->whenReleased(writeConversion);
            else
                writeConversion();
        });
    return future;
}
