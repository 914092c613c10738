/*
 * hold swaps a widget out of its parent's layout for a holder and reparents the widget into it.
 * The holder answers the layout with hints cached by takeHints. Layout requests from the child
 * reach the holder's event, which passes them upward through updateGeometry only when the cached
 * hints changed. resizeEvent keeps the held widget covering the holder.
 */
#include "toolkit/LayoutStop.h"

#include <QEvent>
#include <QLayout>

TLayoutStop::TLayoutStop(QWidget &held, QWidget *parent) : QWidget(parent), m_held(&held)
{
    takeHints();
}

TLayoutStop *TLayoutStop::hold(QWidget &held)
{
    QWidget *parent = held.parentWidget();
    QLayout *layout = parent ? parent->layout() : nullptr;
    if (!layout)
        return nullptr;
    auto *holder = new TLayoutStop(held, parent);
    delete layout->replaceWidget(&held, holder);
    // Read before setParent, because reparenting hides a widget.
    const bool hidden = held.isHidden();
    held.setParent(holder);
    held.setGeometry(holder->rect());
    held.setVisible(!hidden);
    holder->setVisible(!hidden);
    return holder;
}

bool TLayoutStop::takeHints()
{
    if (!m_held)
        return false;
    const QSize hint = m_held->sizeHint();
    const QSize minimumHint = m_held->minimumSizeHint();
    const bool policyChanged = m_held->sizePolicy() != sizePolicy();
    const bool changed = policyChanged || hint != m_hint || minimumHint != m_minimumHint;
    m_hint = hint;
    m_minimumHint = minimumHint;
    if (policyChanged)
        setSizePolicy(m_held->sizePolicy()); // asks for a layout itself
    return changed;
}

bool TLayoutStop::event(QEvent *event)
{
    // Posted layout requests from the held child arrive here; when the hints are unchanged nothing
    // goes up, and the request ends at this widget.
    if (event->type() == QEvent::LayoutRequest && takeHints())
        updateGeometry();
    return QWidget::event(event);
}

void TLayoutStop::resizeEvent(QResizeEvent *event)
{
    // m_held is null once the held widget has been deleted on its own.
    if (m_held)
        m_held->setGeometry(rect());
    QWidget::resizeEvent(event);
}
