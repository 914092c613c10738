#include "toolkit/ElidedLabel.h"
#include "toolkit/LayoutStop.h"

#include <QApplication>
#include <QGridLayout>
#include <QPaintEvent>
#include <QTabWidget>
#include <QtTest>

class TestLayoutStop : public QObject {
    Q_OBJECT

private slots:
    void newText_laysOutAndPaintsNothingAroundTheLabel();
    void newSizeHint_reachesTheLayout();
};

namespace {

// Counts the layout requests a widget gets, and where it paints.
class TEventCounter : public QObject {
public:
    int layouts = 0;
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        layouts += event->type() == QEvent::LayoutRequest;
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

// A window of two tabs, the first holding a label in a grid with another label, as the
// planner's header does.
struct THeaderWindow {
    QTabWidget tabs;
    QWidget page;
    TElidedLabel *label = nullptr;
    QLabel *beside = nullptr;

    THeaderWindow()
    {
        auto *grid = new QGridLayout(&page);
        label = new TElidedLabel(&page);
        label->setText(QStringLiteral("Project Name:  "));
        beside = new QLabel(QStringLiteral("Progress:"), &page);
        grid->addWidget(label, 0, 0);
        grid->addWidget(beside, 1, 0);
        grid->setRowStretch(2, 1); // the labels' rows as high as they ask
        tabs.addTab(&page, QStringLiteral("Tasks"));
        tabs.addTab(new QWidget, QStringLiteral("Calendar"));
        TLayoutStop::hold(*label);
        tabs.resize(400, 200);
        tabs.show();
    }
};

} // namespace

// A new text repaints the label alone: the tab widget around it neither lays itself out
// again nor repaints beyond the label (it paints its background under it), and the label
// keeps its place and text.
void TestLayoutStop::newText_laysOutAndPaintsNothingAroundTheLabel()
{
    THeaderWindow window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.tabs));
    QApplication::processEvents();
    const QRect place = window.label->geometry();
    const QPoint where = window.label->mapTo(&window.tabs, QPoint(0, 0));
    TEventCounter tabs, label;
    window.tabs.installEventFilter(&tabs);
    window.label->installEventFilter(&label);

    window.label->setText(QStringLiteral("Project Name:  A much longer name than before"));
    QTest::qWait(50);

    QCOMPARE(tabs.layouts, 0);
    const QRect labelInTabs(where, window.label->size());
    QVERIFY2(labelInTabs.contains(tabs.painted.boundingRect()),
             qPrintable(QStringLiteral("painted %1,%2 %3x%4")
                            .arg(tabs.painted.boundingRect().x()).arg(tabs.painted.boundingRect().y())
                            .arg(tabs.painted.boundingRect().width()).arg(tabs.painted.boundingRect().height())));
    QVERIFY(!label.painted.isEmpty());
    QCOMPARE(window.label->text(), QStringLiteral("Project Name:  A much longer name than before"));
    QCOMPARE(window.label->geometry(), place);
    QCOMPARE(window.label->mapTo(&window.tabs, QPoint(0, 0)), where);
}

// A change that does alter the label's size hints still lays out its neighbours.
void TestLayoutStop::newSizeHint_reachesTheLayout()
{
    THeaderWindow window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.tabs));
    QApplication::processEvents();
    const int besideTop = window.beside->y();
    QFont larger = window.label->font();
    larger.setPointSize(larger.pointSize() * 3);
    window.label->setFont(larger);
    QTRY_VERIFY(window.beside->y() > besideTop);
    QVERIFY(window.label->height() >= window.label->sizeHint().height());
}

QTEST_MAIN(TestLayoutStop)
#include "tst_layoutstop.moc"
