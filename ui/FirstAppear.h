#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Runs its action once, the first time the item it sits in appears on screen (visible
// in a shown window). A page covered by another page in a StackView and uncovered
// again does not run it again; a page pushed anew is a new instance and does.
//
//     FirstAppear { onAction: model.load() }
class FirstAppear : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasAppeared READ hasAppeared NOTIFY hasAppearedChanged)

public:
    explicit FirstAppear(QQuickItem *parent = nullptr);

    bool hasAppeared() const { return m_hasAppeared; }

signals:
    void action();
    void hasAppearedChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void watchWindow(QQuickWindow *window);
    void check();

    bool m_hasAppeared = false;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowVisible;
};
