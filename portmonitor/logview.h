#pragma once

#include "logtext.h"

#include <QAbstractScrollArea>
#include <QPoint>

/**
 * \brief The log window's read-only memo: a LogText shown line by line.
 *
 * Only the lines in sight are decoded and drawn, so a large log opens at
 * once. The text can be selected with the mouse (Ctrl+A selects all) and
 * copied (Ctrl+C, or the context menu); there is no text cursor, for
 * nothing can be typed. Expects a fixed-pitch font.
 */
class LogView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit LogView(QWidget *parent = nullptr);

    /// Shows \a text in place of what was shown, keeping the scroll place.
    void SetText(LogText text);
    const LogText &Text() const { return m_text; }
    void Clear() { SetText(LogText()); }

    /// The selected text, lines joined by "\n".
    QString SelectedText() const;
    void SelectAll();
    void Copy() const;

    /// The empty room around the text, in pixels.
    static constexpr int Margin = 4;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // A place in the text: x is the column, y the line.
    QPoint placeAt(const QPoint &viewportPoint) const;
    void updateScrollBars();
    int lineHeight() const;
    int charWidth() const;

    LogText m_text;
    QPoint m_anchor { -1, -1 };
    QPoint m_end { -1, -1 };
};
