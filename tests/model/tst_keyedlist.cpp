/*
 * Tests TKeyedList, which owns its items through std::unique_ptr, keeps a byte-array key per entry
 * and looks keys up ignoring letter case. It also tests TStringList, which keys plain names the
 * same way. Run replays short scripts of changes. Scripts that look up before their changes check
 * how the index follows each change, and scripts without a look-up check the unindexed path. The
 * random test compares indexOf with a SameTextIgnoringCase scan after every change, and TCounted
 * counts live objects to show when the list destroys what it owns.
 */
#include "model/KeyedList.h"
#include "util/CodePage.h"

#include <QRandomGenerator>
#include <QTest>

using ByteList = QList<QByteArray>;

namespace {

// All instances share one counter: construction adds one and destruction subtracts one, so the
// counter equals the number of live objects.
struct TCounted {
    explicit TCounted(int *alive) : alive(alive) { ++*alive; }
    ~TCounted() { --*alive; }
    int *alive;
};

// Payload with an id only; the tests here compare keys and positions, never ids.
struct TItem {
    int id = 0;
};

// Runs a script of changes on a list. Steps: "+key" appends, "-i" removes entry i,
// "=i key" gives entry i a new key, "^i key" inserts key before entry i, "?key" looks key up (so the index exists from there on),
// "clear" empties the list.
void Run(TKeyedList<TItem> &list, const QStringList &steps)
{
    // Gives every appended or inserted item the next id, starting at 0.
    int next = 0;
    for (const QString &step : steps) {
        // Everything after the step's first character. For '=' and '^' it holds the position and
        // the key, separated by the first blank.
        const QByteArray arg = step.mid(1).toLatin1();
        switch (step.at(0).toLatin1()) {
        case '+':
            list.append(arg, std::make_unique<TItem>(TItem{next++}));
            break;
        case '-':
            list.removeAt(arg.toInt());
            break;
        case '=': {
            // "=2 b" splits into position 2 and key b. Only the first blank splits, so a key may
            // itself contain blanks.
            const qsizetype blank = arg.indexOf(' ');
            list.setKey(arg.left(blank).toInt(), arg.mid(blank + 1));
            break;
        }
        case '^': {
            const qsizetype blank = arg.indexOf(' ');
            list.insert(arg.left(blank).toInt(), arg.mid(blank + 1),
                        std::make_unique<TItem>(TItem{next++}));
            break;
        }
        // The result is dropped because the call is made only for its effect on the index. A bare
        // "?" looks up the empty key.
        case '?':
            list.indexOf(arg);
            break;
        default:
            // A step with any other leading character fails here unless it is exactly clear.
            QCOMPARE(step, QStringLiteral("clear"));
            list.clear();
        }
    }
}

} // namespace

class TestKeyedList : public QObject {
    Q_OBJECT

private slots:
    void indexOf_afterChanges_findsFirstMatchIgnoringCase_data();
    void indexOf_afterChanges_findsFirstMatchIgnoringCase();
    void indexOf_randomChanges_agreesWithLinearScan();
    void indexesOf_withAndWithoutIndex_findsFirstMatches_data();
    void indexesOf_withAndWithoutIndex_findsFirstMatches();
    void removeAndClear_destroyOwnedObjects();
    void stringList_replaceAndRemove_keepFirstMatch();
};

void TestKeyedList::indexOf_afterChanges_findsFirstMatchIgnoringCase_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("keys");    // the list's keys afterwards
    QTest::addColumn<QStringList>("queries"); // "key=position"

    // ALPHA matches alpha too, but Alpha at 0 comes first.
    QTest::newRow("duplicate keys: the first")
        << QStringList{"+Alpha", "+beta", "+ALPHA"} << QStringList{"Alpha", "beta", "ALPHA"}
        << QStringList{"alpha=0", "BETA=1", "gamma=-1"};
    // With the index built, -0 removes a, so b moves to 0 and A, the remaining match, is found at
    // 1.
    QTest::newRow("removing the first duplicate finds the next at its new place")
        << QStringList{"+a", "+b", "+A", "?a", "-0"} << QStringList{"b", "A"}
        << QStringList{"a=1", "b=0"};
    // x is gone entirely, and y and z must be reported one position lower than before.
    QTest::newRow("removing an earlier entry renumbers later ones")
        << QStringList{"+x", "+y", "+z", "?x", "-0"} << QStringList{"y", "z"}
        << QStringList{"x=-1", "y=0", "z=1"};
    // Removing the later a at 2 and then the earlier a at 0 leaves no match.
    QTest::newRow("removing the last entry") << QStringList{"+a", "+b", "+a", "?a", "-2", "-0"}
                                             << QStringList{"b"} << QStringList{"a=-1", "b=0"};
    QTest::newRow("appending after a look-up")
        << QStringList{"+a", "?a", "+b", "+A"} << QStringList{"a", "b", "A"}
        << QStringList{"a=0", "B=1"};
    // Renaming entry 0 to b puts a match ahead of B at 2, so b must now be found at 0, and x has
    // no entry left.
    QTest::newRow("new key ahead of an existing match becomes the first")
        << QStringList{"+x", "+y", "+B", "?b", "=0 b"} << QStringList{"b", "y", "B"}
        << QStringList{"b=0", "x=-1", "y=1"};
    // Entry 2 is renamed b behind B. After -0 removes B, the renamed entry at 1 is the only match.
    QTest::newRow("new key behind an existing match stays second")
        << QStringList{"+B", "+y", "+x", "?b", "=2 b", "-0"} << QStringList{"y", "b"}
        << QStringList{"b=1", "x=-1"};
    // Renaming k at 0 to z leaves K at 2 as the first match for k.
    QTest::newRow("key moved away uncovers the next match")
        << QStringList{"+k", "+m", "+K", "?k", "=0 z"} << QStringList{"z", "m", "K"}
        << QStringList{"k=2", "z=0"};
    QTest::newRow("key changed in case only")
        << QStringList{"+Abc", "?abc", "=0 ABC"} << QStringList{"ABC"} << QStringList{"abc=0"};
    // Entry 3 becomes A, so a matches at 0, 2 and 3. After -0 the list is q, a, A, and the first
    // match is a at 1.
    QTest::newRow("key inserted between two matches keeps their order")
        << QStringList{"+a", "+q", "+a", "+q", "?a", "=3 A", "-0"} << QStringList{"q", "a", "A"}
        << QStringList{"a=1", "q=0"};
    // Inserting a at 1 puts it ahead of A, which moves to 2, and y moves from 2 to 3.
    QTest::newRow("inserted ahead of a match becomes the first, later entries move on")
        << QStringList{"+x", "+A", "+y", "?a", "^1 a"} << QStringList{"x", "a", "A", "y"}
        << QStringList{"a=1", "y=3", "x=0"};
    // The inserted a at 1 trails A at 0. Once A is removed it is at 0, and y stays at 1.
    QTest::newRow("inserted behind a match stays second")
        << QStringList{"+A", "+y", "?a", "^1 a", "-0"} << QStringList{"a", "y"}
        << QStringList{"a=0", "y=1"};
    // Inserting at position count, here 1, appends. Q inserted at 0 then precedes q, so q finds Q
    // at 0.
    QTest::newRow("inserted at the end, and before the first look-up")
        << QStringList{"+p", "^1 q", "^0 Q", "?q"} << QStringList{"Q", "p", "q"}
        << QStringList{"q=0", "p=1"};
    // A key from before clear must not be found afterwards.
    QTest::newRow("cleared list then reused") << QStringList{"+a", "+b", "?a", "clear", "+b"}
                                              << QStringList{"b"} << QStringList{"a=-1", "b=0"};
    // No look-up happens before the queries, so the answers come from a list that had no index
    // during its changes.
    QTest::newRow("changes before the first look-up")
        << QStringList{"+a", "+A", "-0", "=0 c", "+a"} << QStringList{"c", "a"}
        << QStringList{"a=1", "C=0"};
    // The Latin-1 capital letters must fold to their small forms.
    QTest::newRow("accented capitals fold") << QStringList{QString::fromLatin1("+\xC9T\xC9")}
                                            << QStringList{QString::fromLatin1("\xC9T\xC9")}
                                            << QStringList{QString::fromLatin1("\xE9t\xE9=0")};
}

void TestKeyedList::indexOf_afterChanges_findsFirstMatchIgnoringCase()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, queries);

    TKeyedList<TItem> list;
    Run(list, steps);

    QStringList actualKeys;
    for (int i = 0; i < list.count(); ++i)
        actualKeys << QString::fromLatin1(list.key(i));
    QCOMPARE(actualKeys, keys);
    for (const QString &query : queries) {
        // Each query splits at its first = into a key and an expected position.
        const qsizetype eq = query.indexOf(QLatin1Char('='));
        QVERIFY2(list.indexOf(query.left(eq).toLatin1()) == query.mid(eq + 1).toInt(),
                 qPrintable(query));
    }
}

// Many mixed changes on a list with few distinct keys, every look-up checked against a plain
// scan from the front.
void TestKeyedList::indexOf_randomChanges_agreesWithLinearScan()
{
    // Few distinct keys, including case pairs and two bytes above 127 that SameTextIgnoringCase
    // judges, so duplicates and case-only matches are frequent.
    const ByteList variants{"a", "A", "b", "B", "c", "\xC0", "\xE0", "d"};
    // Fixed seed, so each run replays the same 4000 steps.
    QRandomGenerator random(20240611);
    TKeyedList<TItem> list;
    ByteList keys; // the expected keys, in order

    for (int step = 0; step < 4000; ++step) {
        const QByteArray key = variants.at(random.bounded(int(variants.size())));
        // op 0 to 4 appends, 5 and 6 remove, 7 and 8 rename, 9 inserts, and 10 clears one time in
        // 20. An empty list always appends.
        const int op = random.bounded(11);
        if (op < 5 || keys.isEmpty()) {
            list.append(key, std::make_unique<TItem>());
            keys.append(key);
        } else if (op < 7) {
            const int i = random.bounded(int(keys.size()));
            list.removeAt(i);
            keys.removeAt(i);
        } else if (op < 9) {
            const int i = random.bounded(int(keys.size()));
            list.setKey(i, key);
            keys[i] = key;
        } else if (op < 10) {
            // The bound includes count, so inserts at the end are covered too.
            const int i = random.bounded(int(keys.size()) + 1);
            list.insert(i, key, std::make_unique<TItem>());
            keys.insert(i, key);
        } else if (random.bounded(20) == 0) {
            list.clear();
            keys.clear();
        }

        // Every variant is queried after every step. Because the first query builds the index, the
        // later steps check that each change keeps the index matching the keys.
        for (const QByteArray &query : variants) {
            int expected = -1;
            for (int i = 0; i < keys.size() && expected < 0; ++i)
                if (SameTextIgnoringCase(keys.at(i), query))
                    expected = i;
            // On a mismatch, indexOf is called again only to put the wrong answer into the
            // message.
            if (list.indexOf(query) != expected)
                QFAIL(qPrintable(QStringLiteral("step %1: %2 found at %3, expected %4")
                                     .arg(step)
                                     .arg(QString::fromLatin1(query))
                                     .arg(list.indexOf(query))
                                     .arg(expected)));
        }
    }
}

void TestKeyedList::indexesOf_withAndWithoutIndex_findsFirstMatches_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<ByteList>("wanted");
    QTest::addColumn<QList<int>>("expected");
    // The first and third keys differ only in the case of AM, so they match the same queries.
    const QStringList book{"+1/5/2027-1:00 AM", "+1/5/2027-12:00 M", "+1/5/2027-1:00 am",
                           "+1/6/2027-1:00 AM", "+1/7/2027-1:00 PM"};
    // The lower-case query finds 0, not 2, because the first match wins.
    QTest::newRow("each found, first match, case ignored")
        << book << ByteList{"1/5/2027-1:00 am", "1/5/2027-12:00 m", "1/6/2027-1:00 AM"}
        << QList<int>{0, 1, 3};
    // A near key, the empty key and a key one byte longer than an existing key all give -1.
    QTest::newRow("missing keys and other lengths") << book
        << ByteList{"1/5/2027-2:00 AM", "", "1/5/2027-1:00 AMX"} << QList<int>{-1, -1, -1};
    QTest::newRow("the same key twice") << book << ByteList{"1/6/2027-1:00 AM", "1/6/2027-1:00 am"}
                                        << QList<int>{3, 3};
    // After -0 the second book key is at 0, the lower-case key at 1 and the fourth at 2. Then =2 X
    // renames that fourth entry, so its old key gives -1 while x finds it at 2.
    QTest::newRow("after changes") << book + QStringList{"-0", "=2 X"}
                                   << ByteList{"1/5/2027-1:00 AM", "x", "1/6/2027-1:00 AM"}
                                   << QList<int>{1, 2, -1};
    QTest::newRow("empty list") << QStringList{} << ByteList{"a"} << QList<int>{-1};
}

// The same answers whether the index exists or not; asking many keys does not build it.
void TestKeyedList::indexesOf_withAndWithoutIndex_findsFirstMatches()
{
    QFETCH(QStringList, steps);
    QFETCH(ByteList, wanted);
    QFETCH(QList<int>, expected);
    TKeyedList<TItem> scanned;
    Run(scanned, steps);
    // Asking several keys of a list that was never looked up must answer correctly and leave the
    // list unindexed.
    QCOMPARE(scanned.indexesOf(wanted), expected);
    QVERIFY(!scanned.isIndexed());

    TKeyedList<TItem> indexed;
    // The bare ? step builds the index before indexesOf is asked.
    Run(indexed, steps + QStringList{"?"});
    QVERIFY(indexed.isIndexed());
    QCOMPARE(indexed.indexesOf(wanted), expected);
}

void TestKeyedList::removeAndClear_destroyOwnedObjects()
{
    int alive = 0;
    {
        TKeyedList<TCounted> list;
        for (const char *key : {"a", "b", "c", "d"})
            list.append(key, std::make_unique<TCounted>(&alive));
        // removeAt destroys the entry's object, so 4 live objects become 3.
        list.removeAt(1);
        QCOMPARE(alive, 3);
        // takeAt hands the object over: the list shrinks to 2, but 3 objects stay alive until
        // taken is reset.
        std::unique_ptr<TCounted> taken = list.takeAt(0);
        QCOMPARE(list.count(), 2);
        QCOMPARE(alive, 3);
        taken.reset();
        // reset leaves 2 live objects, and clear destroys both.
        list.clear();
        QCOMPARE(alive, 0);
        QVERIFY(list.isEmpty());
        // This object stays in the list, so the list's destructor must bring alive back to 0.
        list.append("e", std::make_unique<TCounted>(&alive));
    }
    QCOMPARE(alive, 0);
}

void TestKeyedList::stringList_replaceAndRemove_keepFirstMatch()
{
    TStringList names;
    for (const char *name : {"Web", "Mail", "web", "Ads"})
        names.append(name);
    QCOMPARE(names.indexOf("WEB"), 0);

    // Replacing Web with Print makes web at 2 the first match for web.
    names.replace(0, "Print");
    QCOMPARE(names.indexOf("web"), 2);
    QCOMPARE(names.indexOf("print"), 0);
    // Removing Mail moves web from 2 to 1.
    names.removeAt(1);
    QCOMPARE(names.indexOf("WEB"), 1);
    QCOMPARE(names.indexOf("mail"), -1);
    QCOMPARE(names.toList(), (ByteList{"Print", "web", "Ads"}));
}

QTEST_GUILESS_MAIN(TestKeyedList)
#include "tst_keyedlist.moc"
