#pragma once

#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QClipboard;

// The clipboard pages copy to. The app is handed the desktop's (DesktopClipboard); a
// test hands it one of its own (MemoryClipboard), which keeps what was copied in the
// process, so that it reads exactly what a page copied, every format of it, and never
// meets what another window or program put on the desktop's.
class Clipboard : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Replaces what the clipboard holds by data, which it takes; false where there is no
    // clipboard (data is then dropped).
    virtual bool setMimeData(QMimeData *data) = 0;
    // What it holds now; null when it holds nothing or there is no clipboard.
    virtual const QMimeData *mimeData() const = 0;
    virtual void clear() = 0;
    // Whether there is a clipboard to copy to.
    virtual bool isAvailable() const = 0;

    // Every format it holds with what each is: the text of a text format, else its size and
    // a digest of its bytes ("image/png 5120 bytes 3f2a..."), in the order of the formats.
    QStringList describe() const;

signals:
    // What it holds changed (also when another program put something on the desktop's).
    void changed();
};

// The desktop's clipboard, through Qt's; without one (no GUI application) nothing can be
// copied.
class DesktopClipboard : public Clipboard
{
    Q_OBJECT

public:
    explicit DesktopClipboard(QClipboard *clipboard, QObject *parent = nullptr);

    bool setMimeData(QMimeData *data) override;
    const QMimeData *mimeData() const override;
    void clear() override;
    bool isAvailable() const override { return !m_clipboard.isNull(); }

private:
    QPointer<QClipboard> m_clipboard;
};

// A clipboard of this process alone.
class MemoryClipboard : public Clipboard
{
    Q_OBJECT

public:
    using Clipboard::Clipboard;

    bool setMimeData(QMimeData *data) override;
    const QMimeData *mimeData() const override { return m_data.get(); }
    void clear() override;
    bool isAvailable() const override { return true; }

private:
    std::unique_ptr<QMimeData> m_data;
};
