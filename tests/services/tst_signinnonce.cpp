/*
 * Checks the static nonce functions of UserAuthModel on their own, without a model or a client.
 * The alphabet is tested first, then the nonces drawn from it for length, characters, variety and
 * coverage, and last the digest against fixed values.
 */
#include <QtTest>

#include "services/UserAuthModel.h"

#include <QSet>

// The nonce of Sign in with Apple and its SHA-256 digest.
class TestSignInNonce : public QObject
{
    Q_OBJECT
private slots:
    void alphabetHas64DistinctTokenSafeCharacters()
    {
        const QString alphabet = UserAuthModel::nonceAlphabet();
        QCOMPARE(alphabet.size(), 64);
        // The set drops duplicates, so a repeated character would give fewer than 64 and would
        // also be drawn more often than the rest.
        QCOMPARE(QSet<QChar>(alphabet.begin(), alphabet.end()).size(), 64);
        for (const QChar c : alphabet)
            QVERIFY2(c.isLetterOrNumber() || c == '-' || c == '_' || c == '.', qPrintable(QString(c)));
    }

    void nonceLengthAndCharacters_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("sign-in") << 32;
        QTest::newRow("one") << 1;
        QTest::newRow("odd") << 7;
        QTest::newRow("long") << 257;
    }
    void nonceLengthAndCharacters()
    {
        QFETCH(int, length);
        const QString alphabet = UserAuthModel::nonceAlphabet();
        const QString nonce = UserAuthModel::makeNonce(length);
        QCOMPARE(nonce.size(), length);
        for (const QChar c : nonce)
            QVERIFY(alphabet.contains(c));
    }

    void noncesDiffer()
    {
        // There are 64 to the power of 32 possible nonces, so a repeat among 200 points to the
        // generator and not to chance.
        QSet<QString> seen;
        for (int i = 0; i < 200; ++i)
            seen.insert(UserAuthModel::makeNonce(32));
        QCOMPARE(seen.size(), 200);
    }

    void everyCharacterCanAppear()
    {
        // 64 equally likely characters: 20000 draws miss one with negligible probability,
        // but a mapping that skips part of the alphabet would show.
        QSet<QChar> seen;
        // 625 rounds of 32 characters make the 20000 draws.
        for (int i = 0; i < 20000 / 32; ++i) {
            const QString nonce = UserAuthModel::makeNonce(32);
            seen.unite(QSet<QChar>(nonce.begin(), nonce.end()));
        }
        QCOMPARE(seen.size(), 64);
    }

    void sha256_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        QTest::newRow("abc") << "abc"
                             << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
        QTest::newRow("empty") << ""
                               << "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
        // One character but two bytes in UTF-8, so this digest comes out only if the text is
        // hashed in that encoding.
        QTest::newRow("utf-8") << QStringLiteral("é")
                               << "4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c";
        QTest::newRow("nonce-like") << "0123456789ABCDEFGHIJKLMNOPQRSTUV"
                                    << "41ba696bc2822924f7cba0ce211bfddfe653ceb3c981255a1775bebf110bf42d";
    }
    void sha256()
    {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        // Digests are compared as text, so hashNonce has to return lowercase hex.
        QCOMPARE(UserAuthModel::hashNonce(text), digest);
    }
};

QTEST_GUILESS_MAIN(TestSignInNonce)
#include "tst_signinnonce.moc"
