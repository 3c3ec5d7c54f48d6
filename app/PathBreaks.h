#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Paths in a message that wraps between words: a line of the message that is a path (a
// file's place, on a line of its own) breaks only right after a folder's separator, never
// inside a name at its hyphens or dots. A name too wide for a whole line by itself (a
// narrow window) starts a line of its own and breaks after its dots and hyphens, or
// anywhere in a piece still too wide. The text gains only marks that are not drawn: word
// joiners, zero-width spaces and line separators; a reader is given the plain text.
class PathBreaks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // text as it is to be drawn in font, in lines of width; text as it is without a width.
    Q_INVOKABLE QString wrappable(const QString &text, const QFont &font, qreal width) const;
    static QString wrappableText(const QString &text, const QFont &font, qreal width);
    // The text without the marks wrappableText adds.
    static QString plain(QString text);
};
