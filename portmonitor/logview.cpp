/*
 * Paints a scrollable, selectable text straight from a LogText, fetching each line at the moment
 * it is drawn, hit-tested or copied. The vertical scroll bar counts lines and the horizontal one
 * pixels; painting and placeAt both convert through those values, lineHeight and charWidth, so the
 * two must stay in step. A selection is a pair of places, m_anchor where it began and m_end where
 * it stands now, in either order, and a negative line means none. Mouse and key handlers change
 * that state, then request a repaint.
 */
#include "logview.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

LogView::LogView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    // paintEvent draws only text and highlight, so the automatic fill has to wipe the previous
    // picture first.
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

void LogView::SetText(LogText text)
{
    m_text = std::move(text);
    // The old places refer to lines and columns the new text may not have, so they are dropped
    // with it.
    m_anchor = m_end = QPoint(-1, -1);
    updateScrollBars();
    viewport()->update();
}

int LogView::lineHeight() const
{
    // Kept at 1 or more because callers divide by it, as they do by charWidth.
    return qMax(1, fontMetrics().lineSpacing());
}

int LogView::charWidth() const
{
    return qMax(1, fontMetrics().horizontalAdvance(u'M'));
}

void LogView::updateScrollBars()
{
    // Only whole lines count: a 208 pixel viewport with 16 pixel lines shows (208 - 8) / 16 = 12,
    // so 100 lines give a range of 0 to 88.
    const int visible = qMax(1, (viewport()->height() - 2 * Margin) / lineHeight());
    verticalScrollBar()->setRange(0, int(qMax<qsizetype>(0, m_text.LineCount() - visible)));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
    // The product is formed in qsizetype and capped before narrowing, so a huge line cannot
    // overflow int.
    const int width = int(qMin<qsizetype>(m_text.LongestLine() * charWidth() + 2 * Margin, 1 << 24));
    horizontalScrollBar()->setRange(0, qMax(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(charWidth());
}

void LogView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void LogView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateScrollBars();
}

void LogView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.setFont(font());
    const int height = lineHeight();
    const int ascent = fontMetrics().ascent();
    const int left = Margin - horizontalScrollBar()->value();
    const qsizetype first = verticalScrollBar()->value();
    // The two extra lines cover the division's remainder and the line cut off at the bottom edge.
    const qsizetype count = viewport()->height() / height + 2;
    QPoint from = m_anchor, to = m_end;
    if (to.y() < from.y() || (to.y() == from.y() && to.x() < from.x()))
        std::swap(from, to);
    for (qsizetype i = first; i < first + count && i < m_text.LineCount(); ++i) {
        const int top = Margin + int(i - first) * height;
        const QString line = m_text.Line(i);
        // The selected part of this line, if any, in columns.
        if (from.y() >= 0 && i >= from.y() && i <= to.y() && from != to) {
            const int a = i == from.y() ? from.x() : 0;
            // One column beyond the text marks the selected line break, so a 5-character line
            // highlights up to column 6 and an empty line still shows a cell.
            const int b = i == to.y() ? to.x() : int(line.size()) + 1;
            if (b > a) {
                painter.fillRect(left + a * charWidth(), top, (b - a) * charWidth(), height,
                    palette().brush(QPalette::Highlight));
            }
            painter.setPen(palette().color(QPalette::Text));
            painter.drawText(left, top + ascent, line.left(a));
            painter.setPen(palette().color(QPalette::HighlightedText));
            painter.drawText(left + a * charWidth(), top + ascent, line.mid(a, b - a));
            painter.setPen(palette().color(QPalette::Text));
            painter.drawText(left + b * charWidth(), top + ascent, line.mid(b));
            continue;
        }
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(left, top + ascent, line);
    }
}

QPoint LogView::placeAt(const QPoint &p) const
{
    if (m_text.LineCount() == 0)
        return { 0, 0 };
    // A point above the viewport gives the first visible line, one below the text the last line.
    const qsizetype line = qBound(qsizetype(0),
        qsizetype(verticalScrollBar()->value() + qMax(0, p.y() - Margin) / lineHeight()), m_text.LineCount() - 1);
    const int x = p.x() - Margin + horizontalScrollBar()->value();
    // Rounds to the nearest gap between characters: at 8 pixels a character, x = 11 gives column 1
    // and x = 12 gives column 2.
    const int column = qBound(0, (x + charWidth() / 2) / charWidth(), int(m_text.Line(line).size()));
    return { column, int(line) };
}

void LogView::mousePressEvent(QMouseEvent *event)
{
    // Other buttons leave the selection alone, so the context menu can still copy it.
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    m_anchor = m_end = placeAt(event->position().toPoint());
    viewport()->update();
}

void LogView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || m_anchor.y() < 0)
        return;
    const QPoint p = event->position().toPoint();
    // Dragging past an edge scrolls on.
    if (p.y() < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (p.y() > viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Taken after the scroll, so the selection reaches the line just brought into view.
    m_end = placeAt(p);
    viewport()->update();
}

QString LogView::SelectedText() const
{
    QPoint from = m_anchor, to = m_end;
    if (from.y() < 0 || from == to)
        return {};
    if (to.y() < from.y() || (to.y() == from.y() && to.x() < from.x()))
        std::swap(from, to);
    QStringList lines;
    for (int i = from.y(); i <= to.y(); ++i) {
        const QString line = m_text.Line(i);
        const int a = i == from.y() ? from.x() : 0;
        // Selecting from column 3 of "abcdef" to column 2 of "xyz" below it yields "def" and "xy".
        lines << (i == to.y() ? line.mid(a, to.x() - a) : line.mid(a));
    }
    return lines.join(u'\n');
}

void LogView::SelectAll()
{
    if (m_text.LineCount() == 0)
        return;
    m_anchor = { 0, 0 };
    m_end = { int(m_text.Line(m_text.LineCount() - 1).size()), int(m_text.LineCount() - 1) };
    viewport()->update();
}

void LogView::Copy() const
{
    const QString text = SelectedText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void LogView::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Copy) {
        Copy();
    } else if (event == QKeySequence::SelectAll) {
        SelectAll();
    } else if (event->key() == Qt::Key_Home) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    } else if (event->key() == Qt::Key_End) {
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    } else {
        QAbstractScrollArea::keyPressEvent(event);
        // Returns before accept(), leaving the base class's verdict on the event intact.
        return;
    }
    event->accept();
}

void LogView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *copy = menu.addAction(tr("&Copy"), this, &LogView::Copy);
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(!SelectedText().isEmpty());
    QAction *all = menu.addAction(tr("Select All"), this, &LogView::SelectAll);
    all->setShortcut(QKeySequence::SelectAll);
    menu.exec(event->globalPos());
}
