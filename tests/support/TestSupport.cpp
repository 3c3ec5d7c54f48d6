/*
 * Backs the shared test helpers: a scope guard that swaps the BRIVO_DATA_ROOT variable, a fixture
 * path builder, and two searches that walk a QQuickItem tree depth first, leaving out the whole
 * subtree below an item that is not visible.
 */
#include "TestSupport.h"

#include <QQuickItem>

ScopedDataRoot::ScopedDataRoot()
    : m_previous(qgetenv("BRIVO_DATA_ROOT"))
{
    qputenv("BRIVO_DATA_ROOT", m_dir.path().toLocal8Bit());
}

ScopedDataRoot::~ScopedDataRoot()
{
    qputenv("BRIVO_DATA_ROOT", m_previous);
}

QString testDataPath(const QString &relative)
{
    return QStringLiteral(BRIVO_TEST_DATA_DIR "/") + relative;
}

namespace {
void collectShownTexts(QQuickItem *item, QStringList &texts)
{
    if (!item->isVisible())
        return;
    if (item->inherits("QQuickText"))
        texts.append(item->property("text").toString());
    for (QQuickItem *child : item->childItems())
        collectShownTexts(child, texts);
}
} // namespace

QStringList shownTexts(QQuickItem *item)
{
    QStringList texts;
    // A null item gives an empty list; the recursion itself needs a non-null one.
    if (item)
        collectShownTexts(item, texts);
    return texts;
}

QQuickItem *shownItemOfClass(QQuickItem *item, const char *className)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->inherits(className))
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = shownItemOfClass(child, className))
            return found;
    return nullptr;
}
