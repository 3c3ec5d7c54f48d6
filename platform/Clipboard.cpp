/*
 * Puts the desktop's clipboard and an in-process one behind the same interface, and describes the
 * content of either as text lines. Both take ownership of the data they are given.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QCryptographicHash>

QStringList Clipboard::describe() const
{
    QStringList lines;
    const QMimeData *data = mimeData();
    if (!data)
        return lines;
    for (const QString &format : data->formats()) {
        const QByteArray bytes = data->data(format);
        // Line breaks are escaped so that each format stays on one line. Other formats show the
        // first 16 hex digits, 8 bytes, of their SHA-256.
        if (format.startsWith(QLatin1String("text/")))
            lines.append(QStringLiteral("%1 %2").arg(
                format, QString::fromUtf8(bytes).replace(QLatin1Char('\n'), QStringLiteral("\\n"))));
        else
            lines.append(
                QStringLiteral("%1 %2 bytes %3")
                    .arg(format)
                    .arg(bytes.size())
                    .arg(QString::fromLatin1(
                        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16))));
    }
    return lines;
}

DesktopClipboard::DesktopClipboard(QClipboard *clipboard, QObject *parent)
    : Clipboard(parent)
    , m_clipboard(clipboard)
{
    // The change signal comes from QClipboard alone, so setMimeData() and clear() below do not
    // emit it themselves.
    if (clipboard)
        connect(clipboard, &QClipboard::dataChanged, this, &Clipboard::changed);
}

bool DesktopClipboard::setMimeData(QMimeData *data)
{
    if (!m_clipboard) {
        // Ownership passed to this call, so the data is deleted even when it cannot be copied.
        delete data;
        return false;
    }
    m_clipboard->setMimeData(data);
    return true;
}

const QMimeData *DesktopClipboard::mimeData() const
{
    return m_clipboard ? m_clipboard->mimeData() : nullptr;
}

void DesktopClipboard::clear()
{
    if (m_clipboard)
        m_clipboard->clear();
}

bool MemoryClipboard::setMimeData(QMimeData *data)
{
    // Frees the previous data, so pointers obtained from mimeData() earlier are no longer valid.
    // Listeners are told afterwards and read the new content.
    m_data.reset(data);
    emit changed();
    return true;
}

void MemoryClipboard::clear()
{
    m_data.reset();
    emit changed();
}
