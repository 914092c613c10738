/*
 * Tests ContrastRatio against fixed colour pairs with their expected ratios, and checks that a
 * TStatusColours object takes its overdue and done colours from qproperty settings in the applied
 * skin, emitting changed when they move. Each skin goes through ApplySkin, so the tests share
 * application-wide style state.
 */
#include "toolkit/Skin.h"
#include "toolkit/StatusColours.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

class TestStatusColours : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function, so that a replacement skin from one test never carries into
    // the next.
    void cleanup() { ApplySkin(BuiltInSkin()); }
    void contrastRatio_asWcagDefinesIt_data();
    void contrastRatio_asWcagDefinesIt();
    void skin_setsTheColoursAndANewSkinChangesThem();
};

void TestStatusColours::contrastRatio_asWcagDefinesIt_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("either way round") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::newRow("alike") << QColor(0x12, 0x34, 0x56) << QColor(0x12, 0x34, 0x56) << 1.0;
    // The grey that just passes for text on white, and the one that just fails.
    QTest::newRow("#767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
    QTest::newRow("#777777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
    QTest::newRow("pure red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
}

void TestStatusColours::contrastRatio_asWcagDefinesIt()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    // The ratio is compared within 0.01, so the two-decimal expectations such as 4.54 pass; on
    // failure the message shows the computed value.
    QVERIFY2(qAbs(ContrastRatio(a, b) - ratio) < 0.01, qPrintable(QString::number(ContrastRatio(a, b))));
}

// The built-in skin names both colours; a replacement skin that names others changes them and
// says so; one that names none keeps what was there.
void TestStatusColours::skin_setsTheColoursAndANewSkinChangesThem()
{
    ApplySkin(BuiltInSkin());
    QWidget window;
    auto *colours = new TStatusColours(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The colours object must stay hidden even though its window is shown.
    QVERIFY(!colours->isVisible());
    QCOMPARE(colours->overdueColour(), QColor(0xb4, 0x23, 0x18));
    QCOMPARE(colours->doneColour(), QColor(0x64, 0x6e, 0x7e));

    QSignalSpy changed(colours, &TStatusColours::changed);
    ApplySkin(QStringLiteral("TStatusColours { qproperty-overdueColour: #990000; qproperty-doneColour: #555555; }"));
    // The new skin may reach the object only after events are handled, so this polls until it
    // does.
    QTRY_COMPARE(colours->overdueColour(), QColor(0x99, 0, 0));
    QCOMPARE(colours->doneColour(), QColor(0x55, 0x55, 0x55));
    // Only at least one signal is required, not an exact count.
    QVERIFY(changed.count() >= 1);

    // This skin names no TStatusColours properties, so the colours set before must survive it;
    // processEvents lets any restyling happen before the check.
    ApplySkin(QStringLiteral("QWidget { color: black; }"));
    QApplication::processEvents();
    QCOMPARE(colours->overdueColour(), QColor(0x99, 0, 0));
}

QTEST_MAIN(TestStatusColours)
#include "tst_statuscolours.moc"
