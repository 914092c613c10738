/*
 * Checks THours against its Hours.dat file and against a plain list. Before each test, init gives
 * it a fresh temporary directory, and entries are compared through DumpHours lines. The load rows
 * fix the field and line-end rules, and the save test fixes the exact bytes and a round trip. The
 * random test drives every kind of change and checks each look-up against a case-folded linear
 * scan.
 */
#include "book_support.h"
#include "files_support.h"
#include "model/UProjects.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Turns the entries into one string each, in list order, so a failed QCOMPARE shows the whole
// list. The key column shows the stored look-up key, which the tests expect to be day, a hyphen,
// then hour.
QStringList DumpHours(const THours &hours)
{
    QStringList lines;
    for (int i = 0; i < hours.count(); ++i) {
        const TToDoHour h = hours.at(i);
        lines << QStringLiteral("%1|%2|%3 (key %4)")
                     .arg(Show(h.Day), Show(h.Hour), Show(h.Action), Show(hours.key(i).toByteArray()));
    }
    return lines;
}

void AddHour(THours &hours, const QByteArray &day, const QByteArray &hour, const QByteArray &action)
{
    hours.append(TToDoHour(day, hour, action));
}

} // namespace

class TestHours : public QObject {
    Q_OBJECT

private slots:
    void init();
    void loadHours_line_data();
    void loadHours_line();
    void loadHours_sameHourTwice_keepsBothAndFindsFirst();
    void saveHours_writesExactBytesAndReadsBack();
    void store_randomChanges_agreeWithPlainList();

private:
    // Held by pointer so that init can replace the directory before every test function. Resetting
    // the pointer deletes the previous directory and its files.
    std::unique_ptr<QTemporaryDir> m_temp;
    QString m_appDir;
};

void TestHours::init()
{
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
    // Kept with a trailing slash because the tests join file names to it by plain concatenation.
    m_appDir = m_temp->path() + QLatin1Char('/');
}

void TestHours::loadHours_line_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("day, hour and action")
        << QByteArray("10/14/2008^9:00 AM^Call the printer^\r\n")
        << QStringList{"10/14/2008|9:00 AM|Call the printer (key 10/14/2008-9:00 AM)"};
    QTest::newRow("empty action") << QByteArray("1/2/2008^12:00 M^^\r\n")
                                  << QStringList{"1/2/2008|12:00 M| (key 1/2/2008-12:00 M)"};
    QTest::newRow("missing fields are empty")
        << QByteArray("1/2/2008^3:00 PM\r\n1/2/2008\r\n")
        << QStringList{"1/2/2008|3:00 PM| (key 1/2/2008-3:00 PM)", "1/2/2008|| (key 1/2/2008-)"};
    // Only the first three caret-separated fields are read, so the fourth field, b, is dropped.
    QTest::newRow("extra fields ignored: a caret cuts the action")
        << QByteArray("d^h^a^b^\r\n") << QStringList{"d|h|a (key d-h)"};
    QTest::newRow("escaped line breaks come back") << QByteArray("d^h^one\xA5\xA5\xA7\xA7two^\r\n")
                                                   << QStringList{"d|h|one\\r\\ntwo (key d-h)"};
    // The line holding only blanks is skipped. Lines may end in CR LF, a lone CR or a lone LF, and
    // the last line has no ending at all.
    QTest::newRow("blank lines skipped, any line end, no end at the last line")
        << QByteArray("\r\n \t \rd^h^a^\n\r\ne^h^b^")
        << QStringList{"d|h|a (key d-h)", "e|h|b (key e-h)"};
    // Blanks at either end of a field are not trimmed, so they also appear in the key " d- h".
    QTest::newRow("blanks inside a line kept")
        << QByteArray(" d^ h^ a ^") << QStringList{" d| h| a  (key  d- h)"};
}

void TestHours::loadHours_line()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, entries);

    QVERIFY(WriteBytes(m_appDir + QStringLiteral("Hours.dat"), file));
    THours hours(m_appDir);
    AddHour(hours, "kept", "1:00 AM", "before"); // loading appends
    hours.LoadHours();
    // The expected list starts with the entry added before loading, so the comparison fails if
    // LoadHours drops what was there.
    QCOMPARE(DumpHours(hours), QStringList{"kept|1:00 AM|before (key kept-1:00 AM)"} + entries);
}

void TestHours::loadHours_sameHourTwice_keepsBothAndFindsFirst()
{
    // The two lines differ only in the letter case of the hour, so their keys collide under a
    // case-ignoring look-up.
    QVERIFY(WriteBytes(m_appDir + QStringLiteral("Hours.dat"),
                       "1/2/2008^3:00 pm^first^\r\n1/2/2008^3:00 PM^second^\r\n"));
    THours hours(m_appDir);
    hours.LoadHours();
    QCOMPARE(hours.count(), 2);
    // Both spellings find row 0, the first of the two matches; another day finds nothing.
    QCOMPARE(hours.indexOf(PlannerKey("1/2/2008", "3:00 PM")), 0);
    QCOMPARE(hours.indexOf(PlannerKey("1/2/2008", "3:00 pm")), 0);
    QCOMPARE(hours.indexOf(PlannerKey("1/3/2008", "3:00 PM")), -1);

    hours.removeAt(0); // clearing the row shows the second entry
    // A plain string key finds the former row 1 at 0, so look-ups follow the renumbering.
    QCOMPARE(hours.indexOf("1/2/2008-3:00 PM"), 0);
    QCOMPARE(hours.action(0).toByteArray(), QByteArray("second"));
}

void TestHours::saveHours_writesExactBytesAndReadsBack()
{
    THours hours(m_appDir);
    hours.SaveHours();
    QCOMPARE(ReadBytes(m_appDir + QStringLiteral("Hours.dat")), QByteArray());

    AddHour(hours, "10/14/2008", "9:00 AM", "Call\r\nthe printer");
    AddHour(hours, "10/14/2008", "12:00 M", "");
    AddHour(hours, " 4/ 1/2009", "1:00 PM", "\xE9t\xE9");
    hours.SaveHours();
    // Each entry is written as day^hour^action^ followed by CR LF. The action's own CR LF is
    // written as the escape sequence that the load rows read back as a line break.
    QCOMPARE(Show(ReadBytes(m_appDir + QStringLiteral("Hours.dat"))),
             Show("10/14/2008^9:00 AM^Call\xA5\xA5\xA7\xA7the printer^\r\n"
                  "10/14/2008^12:00 M^^\r\n"
                  " 4/ 1/2009^1:00 PM^\xE9t\xE9^\r\n"));

    THours loaded(m_appDir);
    loaded.LoadHours();
    // Reloading into a new store must give the same entries and keys as the store that was saved.
    QCOMPARE(DumpHours(loaded), DumpHours(hours));
}

// Random appends, insertions, edits and removals, among keys that differ in letter case only, with actions
// long enough that edits and removals make the store rewrite its bytes now and then; looked up
// one by one (through the index, kept up to date) and a few at once (without it).
void TestHours::store_randomChanges_agreeWithPlainList()
{
    // A fixed seed makes every run take the same 3000 steps, so a failure can be repeated.
    QRandomGenerator random(21);
    // The day with a trailing blank, the empty values and the case-only label pairs make many keys
    // collide or nearly collide.
    const QList<QByteArray> days{"1/2/2008", "1/2/2008 ", "x", ""};
    const QList<QByteArray> labels{"9:00 AM", "9:00 am", "12:00 M", ""};
    THours hours(m_appDir);
    QList<TToDoHour> expected;
    const auto firstOf = [&](const QByteArray &key) {
        for (int i = 0; i < int(expected.size()); ++i)
            if (FoldCase(PlannerKey(expected.at(i).Day, expected.at(i).Hour)) == FoldCase(key))
                return i;
        return -1;
    };
    for (int step = 0; step < 3000; ++step) {
        const TToDoHour entry(days.at(random.bounded(int(days.size()))),
                              labels.at(random.bounded(int(labels.size()))),
                              QByteArray(random.bounded(400), 'a') + QByteArray::number(step));
        // op 0 to 2 appends, 3 inserts, 4 to 6 replaces, 7 and 8 remove, and 9 clears, the last
        // only one time in 20. An empty list always appends.
        const int op = random.bounded(10);
        // Always an existing row, so an insert never lands at the end.
        const int i = expected.isEmpty() ? 0 : random.bounded(int(expected.size()));
        if (op < 3 || expected.isEmpty()) {
            hours.append(entry);
            expected.append(entry);
        } else if (op < 4) { // as undoing a cleared hour puts it back
            hours.insert(i, entry);
            expected.insert(i, entry);
        } else if (op < 7) {
            // The day planner edits an entry under its own key, in any letter case; rarely
            // under another key.
            const TToDoHour edit = op == 6 ? entry
                                           : TToDoHour(expected.at(i).Day.toUpper(),
                                                       expected.at(i).Hour, entry.Action);
            hours.replace(i, edit);
            expected[i] = edit;
        } else if (op < 9) {
            hours.removeAt(i);
            expected.removeAt(i);
        } else if (random.bounded(20) == 0) {
            hours.clear();
            expected.clear();
        }
        QCOMPARE(hours.count(), int(expected.size()));
        for (int k = 0; k < int(expected.size()); ++k) {
            const TToDoHour stored = hours.at(k);
            QCOMPARE(stored.Day, expected.at(k).Day);
            QCOMPARE(stored.Hour, expected.at(k).Hour);
            QCOMPARE(stored.Action, expected.at(k).Action);
            // The stored key must equal the key built from the stored day and hour after every
            // change, replacements included.
            QCOMPARE(hours.key(k).toByteArray(), PlannerKey(stored.Day, stored.Hour));
        }
        QList<QByteArray> keys;
        for (const QByteArray &day : days)
            keys.append(PlannerKey(day, labels.at(step % labels.size())));
        QList<int> firsts;
        for (const QByteArray &key : keys)
            firsts.append(firstOf(key));
        // Even steps ask all keys at once and odd steps ask one at a time, so both look-up paths
        // see every kind of history.
        if (step % 2 == 0)
            QCOMPARE(hours.indexesOf(keys), firsts);
        else
            for (int k = 0; k < int(keys.size()); ++k)
                QCOMPARE(hours.indexOf(keys.at(k)), firsts.at(k));
    }
}

QTEST_GUILESS_MAIN(TestHours)
#include "tst_hours.moc"
