#pragma once

#include <QPointer>
#include <QSize>
#include <QSizePolicy>
#include <QWidget>

// Holds one widget in its place in a layout, the widget filling the holder. A label asks for
// a new layout at every new text, though its size hints may stay the same (an elided label's
// do); the request climbs every layout up to the window, and a tab widget on the way then
// repaints itself whole, with all it holds. Here the request stops, unless the held widget's
// size hints or policy did change.
class TLayoutStop : public QWidget {
public:
    // Puts a holder in held's place in its parent's layout, and held into it.
    static TLayoutStop *hold(QWidget &held);

    QSize sizeHint() const override { return m_hint; }
    QSize minimumSizeHint() const override { return m_minimumHint; }

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TLayoutStop(QWidget &held, QWidget *parent);
    // Whether the held widget's hints differ from those last taken; takes them.
    bool takeHints();

    QPointer<QWidget> m_held; // a child: gone only when deleted on its own
    QSize m_hint;
    QSize m_minimumHint;
};
