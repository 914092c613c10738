#pragma once

#include <QColor>
#include <QIcon>

// icon with a small round mark of colour in its lower right corner (a tree node that wants
// attention), at 16 and 32 pixels.
QIcon WithCornerMark(const QIcon &icon, const QColor &colour);
