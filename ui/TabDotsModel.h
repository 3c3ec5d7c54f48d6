#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// What the page dots under a pager say and which of them the keyboard stops at, when they
// are a control (given the pages' names): each dot is named for its page and where it
// stands ("Steps and exercise, page 2 of 2"), and one Tab stop sits on the dot of the page
// after the one shown (after the last, the first), so Tab meets the page not yet seen,
// under its name. One page alone has nothing to turn to, and no stop.
class TabDotsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY changed)
    Q_PROPERTY(int pageCount READ pageCount WRITE setPageCount NOTIFY changed)
    // The pages' names, first to last; none: the dots only draw.
    Q_PROPERTY(QStringList pageNames READ pageNames WRITE setPageNames NOTIFY changed)
    // Whether the dots are a control: there are names for every page.
    Q_PROPERTY(bool interactive READ interactive NOTIFY changed)
    // Each dot's name as a reader says it, first to last.
    Q_PROPERTY(QStringList dotNames READ dotNames NOTIFY changed)
    // The dot Tab stops at, or -1.
    Q_PROPERTY(int tabStop READ tabStop NOTIFY changed)

public:
    using QObject::QObject;

    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page);
    int pageCount() const { return m_pageCount; }
    void setPageCount(int count);
    QStringList pageNames() const { return m_pageNames; }
    void setPageNames(const QStringList &names);

    bool interactive() const;
    QStringList dotNames() const;
    int tabStop() const;

signals:
    void changed();

private:
    int m_currentPage = 0;
    int m_pageCount = 0;
    QStringList m_pageNames;
};
