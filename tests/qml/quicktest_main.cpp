// Runs the QML tests of the app's components with every module of the app available.
#include "../support/InputReady.h"
#include "BrivoPlugins.h"
#include "ui/Fonts.h"

#include <QDir>
#include <QLocale>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include <optional>

// Counts the QML engine's warnings so a test can check that creating something
// printed none: compare qmlWarnings.count before and after.
class QmlWarningLog : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QStringList messages READ messages NOTIFY countChanged)

public:
    int count() const { return int(m_messages.size()); }
    QStringList messages() const { return m_messages; }
    void add(const QList<QQmlError> &errors)
    {
        for (const QQmlError &error : errors)
            m_messages.append(error.toString());
        emit countChanged();
    }

signals:
    void countChanged();

private:
    QStringList m_messages;
};

// Lists the QML files a module ships, so a test can check it covers all of them.
class QmlModuleFiles : public QObject
{
    Q_OBJECT

public:
    // Base names of the .qml files of Brivo.<module>, e.g. "WifiErrorPage".
    Q_INVOKABLE QStringList qmlFiles(const QString &module) const
    {
        QStringList names;
        const QDir dir(QStringLiteral(":/qt/qml/Brivo/") + module);
        for (const QString &file : dir.entryList({ QStringLiteral("*.qml") }, QDir::Files, QDir::Name))
            names.append(file.chopped(4));
        return names;
    }
};

// Lets a test run under another default locale (one that groups digits, say) and put the
// old one back afterwards: testLocale.use("en_US") ... testLocale.use("").
class TestLocale : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void use(const QString &name)
    {
        if (!m_saved)
            m_saved = QLocale();
        QLocale::setDefault(name.isEmpty() ? *m_saved : QLocale(name));
    }

private:
    std::optional<QLocale> m_saved;
};

// The C++ tests' wait before an input, for the QML ones (see InputReady.h):
// verify(inputReady.wait(item)) before a click at item or a key to its window; and the
// suite's deadline factor: deadline.ms(5000) for a tryVerify's or tryCompare's timeout.
class InputWait : public QObject
{
    Q_OBJECT
    // The test's window shown and active in an active app: every TestCase starts on it
    // (when: windowShown && inputReady.windowActive), as Qt Quick Test says a window is
    // shown even where it has not become active within its own few seconds.
    Q_PROPERTY(bool windowActive READ windowActive NOTIFY windowActiveChanged)

public:
    InputWait()
    {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &InputWait::windowActiveChanged);
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &InputWait::windowActiveChanged);
    }
    bool windowActive() const
    {
        return InputReady::windowReady(qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow()), true);
    }
    // The item's window shown and active in an active app, the item drawn where it stays.
    Q_INVOKABLE bool wait(QQuickItem *target) const
    {
        return target && InputReady::wait(target->window(), target, true);
    }

signals:
    void windowActiveChanged();
};

class TestDeadline : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE int ms(int milliseconds) const { return Deadline::ms(milliseconds); }
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable() { Fonts::install(); }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        auto *log = new QmlWarningLog;
        log->setParent(engine);
        connect(engine, &QQmlEngine::warnings, log, &QmlWarningLog::add);
        engine->rootContext()->setContextProperty(QStringLiteral("qmlWarnings"), log);
        auto *files = new QmlModuleFiles;
        files->setParent(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("qmlModuleFiles"), files);
        auto *locale = new TestLocale;
        locale->setParent(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("testLocale"), locale);
        auto *ready = new InputWait;
        ready->setParent(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("inputReady"), ready);
        auto *deadline = new TestDeadline;
        deadline->setParent(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("deadline"), deadline);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(brivo, Setup)

#include "quicktest_main.moc"
