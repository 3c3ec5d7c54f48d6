#pragma once

#include "store/StoreFailure.h"

#include <QRasterWindow>
#include <QString>

#include <memory>

class QAccessibleInterface;
class QTextLayout;

// The window that tells a user who started the app from the desktop why it cannot go
// on: the store could not be opened, is corrupt, was changed by another program or could
// not be moved, or another Brivo holds the data. It shows a heading that says which, the
// message (what happened in a person's words, with the files' paths on lines of their own)
// and a Quit button; Quit, Enter, Esc or closing the window dismisses it. It opens in the
// middle of the screen, and a screen reader reads it as an alert: the heading, the message
// and the Quit button, which the reader can press; it hears the alert as it opens and the
// Quit button as it takes the keyboard. It is drawn with QtGui alone, since it may come up
// before any page or QML engine exists.
class StoreFailureWindow : public QRasterWindow
{
    Q_OBJECT
public:
    StoreFailureWindow(const QString &heading, const QString &message, QWindow *parent = nullptr);
    ~StoreFailureWindow() override;

    QString heading() const { return m_heading; }
    QString message() const { return m_message; }
    // The Quit button, in window coordinates.
    QRect quitButtonRect() const;
    // The lines the message is drawn in at the window's width.
    QStringList messageLines() const;

    // The sentence that heads the window for a store failure.
    static QString headingFor(StoreFailure failure);

    // Shows the window and returns once the user dismissed it. On a platform nobody can
    // see (offscreen, minimal) it returns at once: there the message on standard error is
    // all.
    static void showAndWait(const QString &heading, const QString &message);
    // The store's failure handler: the window for that failure, with what a person reads
    // of it (the diagnostic message went to standard error).
    static void showStoreFailure(StoreFailure failure, const QString &message, const QString &explanation);
    // Shows the window and returns once it was dismissed or the application was told to
    // end (a session-end signal ends every loop, this one's included).
    void waitForDismissal();
    // Hides the window and reports it dismissed, as Quit does; once only.
    void dismiss();
    // The window as a screen reader meets it among the application's windows.
    QAccessibleInterface *accessibleRoot() const override;

signals:
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void exposeEvent(QExposeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

private:
    class ReaderWatch;
    // Tells a screen reader that the alert is up, and that its Quit button has the keyboard
    // when the window has it; once, as the window is first shown, and again for a reader
    // that comes in while it is up (the accessibility bridge connects after the window).
    void announce();
    void readerCameIn();
    void sayShown();
    // Lays the heading and the message out at the window's width.
    void layOut();
    // The height the window needs to show everything at width.
    int heightFor(int width) const;

    QString m_heading;
    QString m_message;
    std::unique_ptr<QTextLayout> m_headingLayout;
    std::unique_ptr<QTextLayout> m_messageLayout;
    bool m_dismissed = false;
    bool m_announced = false;
    // A reader was told the alert is up: only then may it hear of the button's focus, or it
    // would read a button of an alert it does not know of.
    bool m_shownToReader = false;
    std::unique_ptr<ReaderWatch> m_readerWatch;
    // What a screen reader knows as the Quit button (the button itself is only drawn).
    QObject *m_quitButton = nullptr;
};
