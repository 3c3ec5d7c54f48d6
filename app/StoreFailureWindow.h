#pragma once

#include "store/Persistence.h"

#include <QRasterWindow>
#include <QString>

#include <memory>

class QAccessibleInterface;
class QTextLayout;

// The window that tells a user who started the app from the desktop why it cannot go
// on: the store could not be opened, is corrupt, was changed by another program or could
// not be moved, or another Brivo holds the data. It shows a sentence that says which, the
// message (which names the file) and a Quit button; Quit, Enter, Esc or closing the window
// dismisses it. It opens in the middle of the screen, and a screen reader reads it as an
// alert: the sentence, the message and the Quit button, which the reader can press. It is drawn with QtGui
// alone, since it may come up before any page or QML engine exists.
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
    static QString headingFor(PersistenceController::Failure failure);

    // Shows the window and returns once the user dismissed it. On a platform nobody can
    // see (offscreen, minimal) it returns at once: there the message on standard error is
    // all.
    static void showAndWait(const QString &heading, const QString &message);
    // The store's failure handler: the window for that failure.
    static void showStoreFailure(PersistenceController::Failure failure, const QString &message);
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
    bool event(QEvent *event) override;

private:
    // Lays the heading and the message out at the window's width.
    void layOut();
    // The height the window needs to show everything at width.
    int heightFor(int width) const;

    QString m_heading;
    QString m_message;
    std::unique_ptr<QTextLayout> m_headingLayout;
    std::unique_ptr<QTextLayout> m_messageLayout;
    bool m_dismissed = false;
    // What a screen reader knows as the Quit button (the button itself is only drawn).
    QObject *m_quitButton = nullptr;
};
