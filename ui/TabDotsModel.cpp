/*
 * Derives the dots' names and Tab stop from the page, count and names on every read, so nothing
 * can go stale. One shared signal announces a change to any of the inputs.
 */
#include "ui/TabDotsModel.h"

void TabDotsModel::setCurrentPage(int page)
{
    if (page == m_currentPage)
        return;
    m_currentPage = page;
    emit changed();
}

void TabDotsModel::setPageCount(int count)
{
    count = qMax(0, count);
    if (count == m_pageCount)
        return;
    m_pageCount = count;
    emit changed();
}

void TabDotsModel::setPageNames(const QStringList &names)
{
    if (names == m_pageNames)
        return;
    m_pageNames = names;
    emit changed();
}

bool TabDotsModel::interactive() const
{
    // Surplus names do no harm; dotNames reads just the first pageCount.
    return m_pageCount > 0 && m_pageNames.size() >= m_pageCount;
}

QStringList TabDotsModel::dotNames() const
{
    QStringList names;
    if (!interactive())
        return names;
    for (int page = 0; page < m_pageCount; ++page)
        names << tr("%1, page %2 of %3").arg(m_pageNames.at(page)).arg(page + 1).arg(m_pageCount);
    return names;
}

int TabDotsModel::tabStop() const
{
    if (!interactive() || m_pageCount < 2)
        return -1;
    // The page is stored unchecked, so it is bounded here: of 3 pages, 0 leads to 1, while 2 or 7
    // leads to 0.
    const int shown = qBound(0, m_currentPage, m_pageCount - 1);
    return (shown + 1) % m_pageCount;
}
