/*
 * Builds a new icon from the source's 16 and 32 pixel pixmaps, each with a filled circle in its
 * lower right quarter. A size the source cannot give starts from a transparent blank.
 */
#include "toolkit/MarkedIcon.h"

#include <QPainter>
#include <QPixmap>

QIcon WithCornerMark(const QIcon &icon, const QColor &colour)
{
    QIcon marked;
    for (const int size : {16, 32}) {
        QPixmap pixmap = icon.pixmap(size, size);
        if (pixmap.isNull()) {
            pixmap = QPixmap(size, size);
            pixmap.fill(Qt::transparent);
        }
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // A white ring keeps the mark apart from the picture under it.
        const qreal side = pixmap.deviceIndependentSize().width();
        // At 16 pixels the mark is the 8 by 8 square at (8, 8), ringed with a 1 pixel pen.
        const qreal diameter = side * 0.5;
        const QRectF mark(side - diameter, side - diameter, diameter, diameter);
        painter.setPen(QPen(Qt::white, side / 16.0));
        painter.setBrush(colour);
        painter.drawEllipse(mark.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.end();
        marked.addPixmap(pixmap);
    }
    return marked;
}
