#include "toolkit/SortHeader.h"

#include <QPainter>
#include <QPolygonF>
#include <QStyleOptionHeader>

// The style draws no arrow of its own; paintSection draws it.
void TSortHeader::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    option->sortIndicator = QStyleOptionHeader::None;
}

// A small filled triangle in the caption's colour, in the section's top margin.
void TSortHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // The style leaves the painter clipped to nothing after a section.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (!isSortIndicatorShown() || logicalIndex != sortIndicatorSection())
        return;
    const qreal half = 4, height = 4, top = rect.top() + 1.5;
    const qreal centre = rect.left() + rect.width() / 2.0;
    const bool up = sortIndicatorOrder() == Qt::AscendingOrder;
    const QPolygonF arrow = up ? QPolygonF({{centre - half, top + height}, {centre + half, top + height}, {centre, top}})
                               : QPolygonF({{centre - half, top}, {centre + half, top}, {centre, top + height}});
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(QPalette::ButtonText));
    painter->drawPolygon(arrow);
    painter->restore();
}
