#pragma once

// The words of a screen as a screen reader meets them: every text drawn on show must be
// read, by its own node of the accessibility tree (a heading, a static text), by a node
// above it that carries the words (a dialog's message, a chart's summary), or by the
// named control whose face it is. Header-only; included by the main-window tests.

#include "app/AccessibilityCheck.h"

#include <QAccessible>
#include <QHash>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QWindow>

#include <functional>

namespace ReaderWords {

// Whitespace folded, as a reader speaks it.
inline QString folded(const QString &text)
{
    QString out = text;
    out.replace(QChar(0x2028), QLatin1Char(' ')).replace(QChar(0x00A0), QLatin1Char(' '));
    return out.simplified();
}

// The words a text item draws, without markup.
inline QString wordsOf(const QQuickItem *item)
{
    const QString text = item->property("text").toString();
    // Text.PlainText is 0, RichText 1, AutoText 2, MarkdownText 3, StyledText 4.
    const int format = item->property("textFormat").isValid() ? item->property("textFormat").toInt() : 0;
    const bool marked = format == 1 || format == 4 || (format == 2 && Qt::mightBeRichText(text));
    return folded(marked ? QTextDocumentFragment::fromHtml(text).toPlainText() : text);
}

// Whether the words say something: a letter or a digit (a lone "✓" or "←" is drawing).
inline bool saysSomething(const QString &words)
{
    static const QRegularExpression letterOrDigit(QStringLiteral("[\\p{L}\\p{N}]"));
    return words.contains(letterOrDigit);
}

// What a reader is told of a node: its name, description and value.
inline QString toldBy(QAccessibleInterface *iface)
{
    QString told
        = AccessibilityCheck::readerName(iface) + QLatin1Char(' ') + iface->text(QAccessible::Description);
    if (QAccessibleValueInterface *value = iface->valueInterface())
        told += QLatin1Char(' ') + value->currentValue().toString();
    told += QLatin1Char(' ') + iface->text(QAccessible::Value);
    return folded(told);
}

inline bool isTextItem(const QQuickItem *item)
{
    return item->inherits("QQuickText") || item->inherits("StrokeLabel");
}

// The texts drawn under root (visible, not transparent, not left out for readers) whose
// words no node on show reads: neither the text's own node nor one above it.
inline QStringList unreadTexts(QWindow *window, QQuickItem *root)
{
    QHash<const QQuickItem *, QAccessibleInterface *> shown;
    for (QAccessibleInterface *iface : AccessibilityCheck::shownInterfaces(window)) {
        if (auto *item = qobject_cast<QQuickItem *>(iface->object()))
            shown.insert(item, iface);
    }
    QStringList unread;
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (!item->isVisible() || item->opacity() <= 0.0)
            return;
        // What a reader is told is not on show (the page beneath a dialog) is not read.
        if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
            iface && iface->state().invisible)
            return;
        if (isTextItem(item) && !AccessibilityCheck::accessible(item, "ignored").toBool()) {
            const QString words = wordsOf(item);
            bool read = !saysSomething(words);
            for (QQuickItem *up = item; up && !read; up = up->parentItem()) {
                // A control's face is read as its name: the name sums up what it draws.
                if (QAccessibleInterface *iface = shown.value(up))
                    read = toldBy(iface).contains(words, Qt::CaseInsensitive)
                        || (AccessibilityCheck::actedOn(iface->role())
                            && !AccessibilityCheck::readerName(iface).isEmpty());
            }
            if (!read)
                unread.append(QStringLiteral("\"%1\" %2").arg(words, AccessibilityCheck::where(item)));
        }
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children)
            walk(child);
    };
    if (root)
        walk(root);
    return unread;
}

} // namespace ReaderWords
