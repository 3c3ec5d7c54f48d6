#pragma once

#include <QRasterWindow>
#include <QString>

// The window that tells a user who started the app from the desktop why it cannot go
// on: the store could not be opened or is corrupt. It shows the message (which names
// the file) and a Quit button; Quit, Enter, Esc or closing the window dismisses it. It
// is drawn with QtGui alone, since it may come up before any page or QML engine exists.
class StoreFailureWindow : public QRasterWindow
{
    Q_OBJECT
public:
    explicit StoreFailureWindow(const QString &message, QWindow *parent = nullptr);

    QString message() const { return m_message; }
    // The Quit button, in window coordinates.
    QRect quitButtonRect() const;

    // Shows message and returns once the user dismissed it. On a platform nobody can see
    // (offscreen, minimal) it returns at once: there the message on standard error is all.
    static void showAndWait(const QString &message);
    // Shows the window and returns once it was dismissed or the application was told to
    // end (a session-end signal ends every loop, this one's included).
    void waitForDismissal();

signals:
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void dismiss();

    QString m_message;
    bool m_dismissed = false;
};
