#pragma once

#include <QHeaderView>

// A list's column header that shows its sort as desktop lists do: a small arrow centred above
// the caption, pointing up while the column is sorted ascending (the smallest at the top) and
// down while descending. Qt's own header points the arrows the other way round and puts them
// beside the caption, where a narrow column ("Done") has no room for both.
class TSortHeader : public QHeaderView {
    Q_OBJECT

public:
    using QHeaderView::QHeaderView;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};
