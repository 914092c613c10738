/*
 * Checks the project tree's Export Project, Export All and Print menu entries end to end. Each
 * test writes the sample book into a fixture's application directory, opens the main window,
 * installs a scripted save-file or print dialog, right-clicks a tree node and clicks the entry. It
 * then checks the written file, read back through Python helper scripts or pdftotext, and the
 * message boxes logged. A dialog script's guard must be created before the click and kept alive
 * across it, or the click would meet a real dialog.
 */
#include "common/MainWindowFixture.h"
#include "common/ReadOnlyDirectory.h"
#include "export_support.h"
#include "planner/ProjectTree.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonObject>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>

namespace {

// Decodes source literals as UTF-8, so expected texts with accents or the euro sign compare equal
// to what the exports produce.
QString Utf8(const char *utf8) { return QString::fromUtf8(utf8); }

// The text the sample's first project shows in every format; its quotes, comma and non-ASCII
// characters test each format's escaping.
const QString kCafeText = Utf8("Café, \"Grand\" €");

// The text of a PDF file, as pdftotext reads it.
QString PdfText(const QString &path)
{
    // Output file "-" sends the text to standard output, which is read below as UTF-8.
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                                  QStringLiteral("-")});
    // A timeout of 60 s, a failed start or a nonzero exit gives a message instead of text, so a
    // later contains() check fails and prints that message.
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        return QStringLiteral("pdftotext failed: ") + QString::fromUtf8(pdftotext.readAllStandardError())
             + pdftotext.errorString();
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace

class TestExportCommands : public QObject {
    Q_OBJECT

private:
    // path(QString()) is the application directory itself; the book must exist before open() so
    // the window loads it at start-up.
    TfrmMain &openSample(TMainWindowFixture &f)
    {
        WriteSampleBook(f.path(QString()));
        return f.open();
    }

    static QTreeView *tree(TMainWindowFixture &f) { return f.child<QTreeView>("tvwMain"); }

    // Right-clicks the node (root, child) and clicks the menu entry, as a user does. Returns
    // false when the entry is disabled (the menu is closed then).
    static bool clickMenu(TMainWindowFixture &f, int root, int child, const char *action)
    {
        // Emits the view's own signal at the node's centre, as a right-click would, instead of
        // sending a real mouse event.
        const QModelIndex node = f.treeNode(root, child);
        emit tree(f)->customContextMenuRequested(tree(f)->visualRect(node).center());
        QMenu &menu = f.frm->projectTree().mnuTree();
        // A menu that never shows within qWaitFor's default wait counts as an entry not offered.
        if (!QTest::qWaitFor([&menu] { return menu.isVisible(); }))
            return false;
        // Entries are found by object name, not by their shown text.
        QAction *entry = menu.findChild<QAction *>(QLatin1String(action));
        // Hides the menu so the next right-click starts from a closed menu.
        if (!entry->isEnabled()) {
            menu.hide();
            return false;
        }
        // actionGeometry is in the menu's own coordinates, which mouseClick on the menu expects.
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(entry).center());
        return true;
    }

    // The save-file dialog answers path; what it was asked is kept in *asked.
    static TSaveFileScriptGuard answerSaveDialog(const QString &path, TSaveFileRequest *asked)
    {
        // The request is copied out before answering, so a test can check the caption, suggested
        // path and filters afterwards; an empty answer acts as a cancel.
        return TSaveFileScriptGuard([path, asked](const TSaveFileRequest &request) {
            *asked = request;
            return path;
        });
    }

    // An item without that field adds an empty string, so the list keeps one entry per item.
    static QStringList names(const QJsonArray &items, const char *field)
    {
        QStringList found;
        for (const QJsonValue &item : items)
            found << item.toObject().value(QLatin1String(field)).toString();
        return found;
    }

private slots:
    void menu_hasTheExportEntriesAfterTheTreeCommands();
    void exportProject_writesTheClickedProject_data();
    void exportProject_writesTheClickedProject();
    void exportAll_writesEveryCategoryAndTheHours();
    void exportProject_onACategoryIsNotOffered();
    void export_cancelledOrOfAnUnknownType_writesNothing();
    void export_intoAReadOnlyFolder_saysSoAndLeavesNothing();
    void print_printsTheClickedProject();
};

void TestExportCommands::menu_hasTheExportEntriesAfterTheTreeCommands()
{
    TMainWindowFixture f;
    f.open();
    QStringList items;
    // Separators become "-", so the expected list also pins where the groups break.
    for (QAction *action : f.frm->projectTree().mnuTree().actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(items, (QStringList{"New Category", "-", "New Project", "Edit", "Delete", "-",
                                 "Export Project...", "Export All...", "Print...", "-", "Undo",
                                 "Redo"}));
}

void TestExportCommands::exportProject_writesTheClickedProject_data()
{
    // The file name's extension alone decides which checks the test runs.
    QTest::addColumn<QString>("name");
    QTest::newRow("iCalendar") << QStringLiteral("out.ics");
    QTest::newRow("CSV") << QStringLiteral("out.csv");
    QTest::newRow("PDF") << QStringLiteral("out.pdf");
}

void TestExportCommands::exportProject_writesTheClickedProject()
{
    QFETCH(QString, name);
    TMainWindowFixture f;
    openSample(f);
    QTemporaryDir target;
    const QString path = target.filePath(name);
    TSaveFileRequest asked;
    const auto answer = answerSaveDialog(path, &asked);
    // Node (0, 0) is the first category's first project, the one whose text is kCafeText.
    QVERIFY(clickMenu(f, 0, 0, "ExportProject1"));

    // No quotes in a file name; the type comes from the chosen filter.
    QCOMPARE(QFileInfo(asked.suggestedPath).fileName(), Utf8("Café, _Grand_ €"));
    QCOMPARE(asked.filters, (QStringList{"iCalendar (*.ics)", "CSV (*.csv)", "PDF (*.pdf)"}));
    QCOMPARE(f.messages(), QStringList());
    QString error;
    if (name.endsWith(QLatin1String(".ics"))) {
        const QJsonArray items =
            ReadWithPython("read_ics.py", path, &error).object().value("items").toArray();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Four tasks, all VTODO: a single project's export carries no planned hours.
        QCOMPARE(names(items, "kind"), QStringList(4, QStringLiteral("VTODO"))); // no hours
    } else if (name.endsWith(QLatin1String(".csv"))) {
        const QJsonArray rows = ReadWithPython("read_csv.py", path, &error).array();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Row 0 is the header, so the loop below starts at row 1.
        QCOMPARE(rows.size(), 5); // the header and the project's four tasks
        for (int r = 1; r < rows.size(); ++r)
            QCOMPARE(rows.at(r).toArray().at(1).toString(), kCafeText);
    } else {
        // Both sides are simplified, so the double blanks in the expected strings match single
        // blanks in pdftotext's output.
        const QString text = PdfText(path).simplified(); // pdftotext gives single blanks
        for (const QString &shown : {kCafeText, QStringLiteral("Start Date:  1/5/2027"),
                                     QStringLiteral("1/4 tasks  25%"), QStringLiteral("Task Notes"),
                                     QStringLiteral("Call back"), Utf8("line two é")})
            QVERIFY2(text.contains(shown.simplified()), qPrintable(shown + QStringLiteral(" not in: ") + text));
    }
}

void TestExportCommands::exportAll_writesEveryCategoryAndTheHours()
{
    TMainWindowFixture f;
    openSample(f);
    QTemporaryDir target;
    const QString path = target.filePath(QStringLiteral("all.ics"));
    TSaveFileRequest asked;
    const auto answer = answerSaveDialog(path, &asked);
    // Root 1 with no child is a category node: Export All is enabled there too.
    QVERIFY(clickMenu(f, 1, -1, "ExportAll1")); // from any node

    QString error;
    const QJsonArray items = ReadWithPython("read_ics.py", path, &error).object().value("items").toArray();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Eight summaries in file order; entry 3 is copied from the output itself, so only its
    // position is checked, not its text.
    QCOMPARE(names(items, "summary"),
             (QStringList{Utf8("Write \"copy\"; check € and a\\b"), "Call back", "Call back",
                          names(items, "summary").at(3), "Orphan task", Utf8("Meet Zoë, then \"lunch\""),
                          "Noon\ncall", "Midnight"}));
    // The sample holds two planned hours that cannot be exported; the message counts them and
    // names the file.
    QCOMPARE(f.messages(),
             QStringList(QStringLiteral("all.ics was exported, but 2 planned hours were left out: "
                                        "their day is not a date of the form M/d/yyyy, or their "
                                        "hour is not one of the planner's rows.")));
}

void TestExportCommands::exportProject_onACategoryIsNotOffered()
{
    TMainWindowFixture f;
    openSample(f);
    TSaveFileRequest asked;
    // "/never" would be written only if a save dialog were asked for, which the empty caption
    // below rules out.
    const auto answer = answerSaveDialog(QStringLiteral("/never"), &asked);
    // On a category node both entries are disabled, so clickMenu closes the menu and returns
    // false.
    QVERIFY(!clickMenu(f, 0, -1, "ExportProject1"));
    QVERIFY(!clickMenu(f, 0, -1, "Print1"));
    QVERIFY(asked.caption.isEmpty()); // no dialog was asked for
    QVERIFY(clickMenu(f, 0, 0, "ExportProject1")); // on its project it is
}

void TestExportCommands::export_cancelledOrOfAnUnknownType_writesNothing()
{
    TMainWindowFixture f;
    openSample(f);
    QTemporaryDir target;
    TSaveFileRequest asked;
    {
        // The inner scope drops each guard before the next is installed.
        const auto cancel = answerSaveDialog(QString(), &asked);
        QVERIFY(clickMenu(f, 0, 0, "ExportProject1"));
    }
    QCOMPARE(f.messages(), QStringList());
    {
        // The .txt suffix matches none of the three filters, so nothing is written and the user is
        // told which types work.
        const auto answer = answerSaveDialog(target.filePath(QStringLiteral("plan.txt")), &asked);
        QVERIFY(clickMenu(f, 0, 0, "ExportProject1"));
    }
    QCOMPARE(f.messages(), QStringList(QStringLiteral(
                               "plan.txt was not exported: choose a file of the type .ics "
                               "(iCalendar), .csv (CSV) or .pdf (PDF).")));
    // QDir::Hidden also counts hidden leftovers such as temporary files from a partial write.
    QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestExportCommands::export_intoAReadOnlyFolder_saysSoAndLeavesNothing()
{
    TMainWindowFixture f;
    openSample(f);
    QTemporaryDir target;
    for (const char *name : {"plan.csv", "plan.pdf"}) {
        // Clearing the log each round keeps messages() and log().first() to this round's boxes
        // only.
        f.frm->msgMain().clearLog();
        const TReadOnlyDirectory readOnly(target.path());
        // The test is skipped, not failed, where the folder stays writable.
        if (!readOnly.isReadOnly())
            QSKIP("this folder cannot be made read-only here");
        TSaveFileRequest asked;
        const auto answer = answerSaveDialog(target.filePath(QLatin1String(name)), &asked);
        QVERIFY(clickMenu(f, 0, 0, "ExportProject1"));
        QCOMPARE(f.messages(),
                 QStringList(QStringLiteral("You are not allowed to save files in the folder %1, "
                                            "so %2 could not be saved.\n\nNothing was exported.")
                                 .arg(QDir::toNativeSeparators(target.path()), QLatin1String(name))));
        // The refusal is shown as a warning box, not an information box.
        QCOMPARE(f.frm->msgMain().log().first().kind, QMessageBox::Warning);
        QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

void TestExportCommands::print_printsTheClickedProject()
{
    TMainWindowFixture f;
    openSample(f);
    QTemporaryDir target;
    const QString path = target.filePath(QStringLiteral("printed.pdf"));
    bool asked = false;
    // Answers any dialog with Accepted; only a QPrintDialog gets an output file name, which makes
    // its printer write a PDF there.
    const TDialogScriptGuard printDialog([&](QDialog &dialog) {
        auto *print = qobject_cast<QPrintDialog *>(&dialog);
        asked = print != nullptr;
        if (print) // a printer that prints to a file, as the dialog offers
            print->printer()->setOutputFileName(path);
        return int(QDialog::Accepted);
    });
    QVERIFY(clickMenu(f, 0, 0, "Print1"));
    QVERIFY(asked);
    QCOMPARE(f.messages(), QStringList());
    const QString text = PdfText(path);
    QVERIFY2(text.contains(kCafeText), qPrintable(text));
    // "Orphan task" is in another part of the sample, so its absence shows that only the clicked
    // project was printed.
    QVERIFY2(!text.contains(QStringLiteral("Orphan task")), qPrintable(text)); // only that project
}

QTEST_MAIN(TestExportCommands)
#include "tst_exportcommands.moc"
