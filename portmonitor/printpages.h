#pragma once

#include "logstatistics.h"

#include <QList>
#include <QStringList>

/// Lines on one printed page, the form feed that ends each page included.
inline constexpr int LinesPerPage = 60;

/**
 * \brief The printed log as pages of text lines.
 *
 * A first page header, the memo's lines indented by 7 blanks with a
 * continuation header on each further page, and the 14-line summary, which
 * moves to a page of its own when fewer than 14 lines are left. Every page
 * holds at most LinesPerPage lines; a renderer prints each page's lines from
 * the top and starts a new sheet between pages.
 */
QList<QStringList> BuildPrintPages(const QStringList &memoLines,
                                   const TLogStatistics &statistics);
