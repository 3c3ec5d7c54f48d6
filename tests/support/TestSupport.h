#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Helpers shared by tests. Every test process already runs on its own temporary
// data root (scripts/run-test.sh); ScopedDataRoot gives a single case a fresh one.
class ScopedDataRoot
{
public:
    ScopedDataRoot();
    ~ScopedDataRoot();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};

// Absolute path of a fixture under tests/data.
QString testDataPath(const QString &relative);

class QQuickItem;
// The texts a user sees under item, in item-tree order: every visible Text's text.
QStringList shownTexts(QQuickItem *item);
// The first visible item under item (itself included) of the given C++ class, such as
// "QQuickSlider", in item-tree order; null when none is shown.
QQuickItem *shownItemOfClass(QQuickItem *item, const char *className);
