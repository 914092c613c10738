#pragma once

#include <QHeaderView>

// A list's column header whose sort arrow points as desktop lists point it: up while the
// column is sorted ascending (the smallest at the top), down while descending. Qt's own
// header draws the two the other way round.
class TSortHeader : public QHeaderView {
    Q_OBJECT

public:
    using QHeaderView::QHeaderView;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;
};
