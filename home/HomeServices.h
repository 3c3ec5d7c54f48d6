#pragma once

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// What the home page works with of its own besides its models: the health data's file,
// whose folder the steps card offers to open (none with a private store). The app-wide
// objects (the clock, haptics, the scheduler, the link opener) come with the page's
// environment. The composition root makes one; tests and previews make their own.
class HomeServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the composition root.")
    Q_PROPERTY(QString healthFilePath READ healthFilePath CONSTANT)

public:
    explicit HomeServices(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    QString healthFilePath() const { return healthFile; }

    QString healthFile;
};
