#include <QtTest>

#include "platform/LogOutput.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcApp, "brivo.sample")
Q_LOGGING_CATEGORY(lcOther, "other.sample")

struct Line
{
    QString category;
    QString text;
};
QList<Line> lines;

void record(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    lines.append({ QString::fromLatin1(context.category), message });
}

} // namespace

// The app's own categories print as plain lines; other categories keep their name.
class TestLogOutput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // What LogOutput hands its lines to, in place of the default output.
        qInstallMessageHandler(&record);
        LogOutput::install();
    }

    void categories_data()
    {
        QTest::addColumn<bool>("app");
        QTest::addColumn<QString>("printedCategory");
        QTest::newRow("brivo.*") << true << "default";
        QTest::newRow("someone else's") << false << "other.sample";
    }
    void categories()
    {
        QFETCH(bool, app);
        QFETCH(QString, printedCategory);
        lines.clear();
        if (app)
            qCInfo(lcApp).noquote() << "➡️ went into migrate stores";
        else
            qCWarning(lcOther).noquote() << "➡️ went into migrate stores";
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().category, printedCategory);
        QCOMPARE(lines.first().text, QStringLiteral("➡️ went into migrate stores"));
        // The pattern of Qt's default output shows no category for these.
        QCOMPARE(qFormatLogMessage(QtInfoMsg,
                     QMessageLogContext(nullptr, 0, nullptr, qPrintable(lines.first().category)),
                     lines.first().text)
                     .startsWith(QStringLiteral("➡️")),
            app);
    }
};

QTEST_GUILESS_MAIN(TestLogOutput)
#include "tst_logoutput.moc"
