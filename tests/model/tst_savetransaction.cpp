/*
 * Drives the save of categories.dat, Projects.dat and Hours.dat through TSaveTransaction against
 * real files. The files live in a temporary folder, or in a small mounted file system where a full
 * or read-only disk is needed. Each test writes known old contents, loads them through TData, adds
 * new content, saves and then reads the files back byte for byte. Failures are forced from outside
 * the code under test: a file-size limit, a nearly full disk, folder permissions or a folder
 * standing where a file should be. Each is undone before the files are checked.
 */
#include "common/FailingDisk.h"
#include "files_support.h"
#include "model/SaveTransaction.h"
#include "model/UProjects.h"
#include "util/FileError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <unistd.h>

// Saving the three data files together: every write failure fails the whole save before any
// file is replaced, with a plain message; read-only files are left alone; replaced files keep
// their permissions; a damaged file is kept beside it before the first save replaces it.

namespace {

// The names are joined straight onto appDir, so every appDir built below ends in a slash.
const QString kCategories = QStringLiteral("categories.dat");
const QString kProjects = QStringLiteral("Projects.dat");
const QString kHours = QStringLiteral("Hours.dat");

// The contents every test starts from, so a failed or skipped save shows up as these exact bytes
// still on disk.
const QByteArray kOldCategories = "Old\r\n";
const QByteArray kOldProjects = "Header^Old^Old^^^\r\n^False^,^old task^,^^,^^,^^\r\nEndProject\r\n";
const QByteArray kOldHours = "1/1/2020^9:00 AM^old action^\r\n";

// The book and day planner of one application directory, with new content in memory.
struct TData {
    // Both models point at the same folder, so one AddDataFiles call can register all three files
    // from a single directory.
    explicit TData(const QString &appDir) : book(appDir), hours(appDir) {}
    TProjects book;
    THours hours;

    // Must run before change(), so the save writes the old content plus the new. For example,
    // categories.dat becomes "Old\r\nNew\r\n".
    void load()
    {
        book.LoadCategories();
        book.LoadProjects();
        hours.LoadHours();
    }
    // A new category, and one project of `tasks` tasks of about 100 bytes each.
    void change(int tasks)
    {
        book.Categories.append("New");
        auto project = std::make_unique<TProject>();
        project->Name = "New";
        project->Category = "New";
        // Each task carries 70 bytes of notes plus its description and two dates, so the tasks
        // count sets the file size. For example, 50 tasks give about 5 KB and 40000 tasks about 4
        // MB.
        for (int t = 0; t < tasks; ++t) {
            const QByteArray description = "task " + QByteArray::number(t);
            project->Tasks.append(description,
                                  TTask(false, description,
                                                          QByteArray(70, 'n'), "1/2/2020",
                                                          "3/4/2020"));
        }
        // Passes ownership of the project to the book under the key "New".
        book.append("New", std::move(project));
        hours.append(TToDoHour("2/2/2020", "10:00 AM", "new action"));
    }
    QList<TSaveTransaction::TSkipped> save()
    {
        // A fresh transaction on each call, so a second save in one test starts with no state from
        // the first.
        TSaveTransaction transaction;
        AddDataFiles(transaction, book, hours);
        // Throws TFileError when a write fails; the tests catch it rather than read a return
        // value.
        transaction.run();
        // The files left alone because they are read-only or failed to load. An empty list means
        // all three were saved.
        return transaction.skipped();
    }
};

void WriteOldFiles(const QString &appDir)
{
    QVERIFY(WriteBytes(appDir + kCategories, kOldCategories));
    QVERIFY(WriteBytes(appDir + kProjects, kOldProjects));
    QVERIFY(WriteBytes(appDir + kHours, kOldHours));
}

// The owner's, the group's and the others' permissions (not this user's view of them).
QFileDevice::Permissions Mode(const QString &path)
{
    // The mask keeps the Owner, Group and Other bits and drops the User bits, which Qt fills in
    // from the current user's access. Two files set to ReadOwner | ReadGroup therefore compare
    // equal whoever runs the test.
    return QFile::permissions(path) & QFileDevice::Permissions(0x7077);
}

} // namespace

// Selects how the data-driven failure test makes the save fail. Each value is set up in its own
// case of the switch.
enum class Failure {
    LastBufferedBytes,
    MidFileOfSeveralBlocks,
    DiskFull,
    FolderNotWritable,
    SecondFileIsAFolder,
};

class TestSaveTransaction : public QObject {
    Q_OBJECT

private slots:
    // Rows give the failure kind, the number of tasks that sizes Projects.dat, and the message the
    // save must throw.
    void failure_replacesNoFile_andSaysWhatHappened_data();
    void failure_replacesNoFile_andSaysWhatHappened();
    void readOnlyFile_isLeftUntouched_othersAreSaved();
    void unreadableFile_isLeftUntouched_othersAreSaved();
    void replacedFile_keepsItsPermissions_data();
    void replacedFile_keepsItsPermissions();
    void damagedFile_firstSaveKeepsItBeside_laterSavesLeaveTheCopy();
    void damagedFile_olderCopyIsNeverOverwritten();
    void largeBook_isWrittenInBookOrder();
};

void TestSaveTransaction::failure_replacesNoFile_andSaysWhatHappened_data()
{
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<int>("tasks");
    QTest::addColumn<QString>("message");

    // Projects.dat is the second of the three files: categories.dat was written whole by
    // then, and must not be replaced either.
    const QString tooLarge = QStringLiteral(
        "Projects.dat is larger than this disk allows for one file, so it could not be saved.");
    QTest::newRow("write fails in the last buffered bytes")
        << Failure::LastBufferedBytes << 50 << tooLarge;
    QTest::newRow("write fails after N bytes, several blocks in")
        << Failure::MidFileOfSeveralBlocks << 40000 << tooLarge;
    QTest::newRow("disk full") << Failure::DiskFull << 2000
                               << QStringLiteral("There is not enough space on the disk to save "
                                                 "Projects.dat.");
    // The message is empty here because it depends on whether the test runs as root and on the
    // temporary path. It is filled in during the test.
    QTest::newRow("folder cannot be written") << Failure::FolderNotWritable << 10 << QString();
    QTest::newRow("second file is a folder")
        << Failure::SecondFileIsAFolder << 10
        << QStringLiteral("Projects.dat is a folder, not a file, so it could not be saved.");
}

void TestSaveTransaction::failure_replacesNoFile_andSaysWhatHappened()
{
    QFETCH(Failure, failure);
    QFETCH(int, tasks);
    QFETCH(QString, message);

    // A full disk needs its own small file system. Root ignores folder permissions, so root also
    // needs a read-only mount to make the folder unwritable.
    const bool needsMount = failure == Failure::DiskFull
                         || (failure == Failure::FolderNotWritable && ::geteuid() == 0);
    // A 1 MiB file system, created even when unused. Mounting may be refused, in which case
    // whyNot() explains why.
    TSmallFileSystem disk(1 << 20);
    QTemporaryDir temp;
    if (needsMount && !disk.mounted())
        QSKIP(qPrintable(disk.whyNot()));
    // Every path in the test hangs off appDir, so switching it here moves all files onto the
    // mounted disk.
    const QString appDir = needsMount ? disk.appDir() : temp.path() + QLatin1Char('/');

    WriteOldFiles(appDir);
    TData data(appDir);
    data.load();
    data.change(tasks);
    // Replaced after load(), so the loaded book still came from the real file. Only the save meets
    // the folder.
    if (failure == Failure::SecondFileIsAFolder) {
        QVERIFY(QFile::remove(appDir + kProjects));
        QVERIFY(QDir().mkdir(appDir + kProjects));
    }
    std::unique_ptr<TFileSizeLimit> limit;
    switch (failure) {
    case Failure::LastBufferedBytes:
    case Failure::MidFileOfSeveralBlocks: {
        // What the new Projects.dat would be, written where nothing can fail.
        QTemporaryDir elsewhere;
        TData probe(elsewhere.path() + QLatin1Char('/'));
        probe.change(tasks);
        probe.book.SaveProjects();
        const qint64 size = QFileInfo(elsewhere.filePath(kProjects)).size();
        // More than 4 KiB, so the failure lands after at least one full buffer has gone out, not
        // on the first write.
        QVERIFY(size > 4 * 1024);
        // With a 5000-byte probe, the last-bytes case allows 4990 bytes and the mid-file case
        // allows 2500.
        const qint64 allowed = failure == Failure::LastBufferedBytes ? size - 10 : size / 2;
        if (failure == Failure::MidFileOfSeveralBlocks)
            QVERIFY(size > 3 * (1 << 20));
        // The limit lives in limit until it is reset after the save. This keeps it from affecting
        // the reads that check the files.
        limit = std::make_unique<TFileSizeLimit>(rlim_t(allowed));
        QVERIFY(limit->active());
        break;
    }
    case Failure::DiskFull:
        // Leaves 64 KiB free. The small categories.dat still fits, but a Projects.dat of 2000
        // tasks (about 200 KB) does not, so the message names Projects.dat.
        QVERIFY(disk.fillLeaving(64 * 1024));
        break;
    case Failure::FolderNotWritable:
        if (::geteuid() == 0) {
            QVERIFY(disk.makeReadOnly());
            message = QStringLiteral("The disk that holds categories.dat is read-only, so it "
                                     "could not be saved.");
        } else {
            // Without write permission on the folder no new file can be created there.
            // categories.dat is the first file the save writes, so it is the one named.
            QVERIFY(QFile::setPermissions(temp.path(), QFileDevice::ReadOwner
                                                           | QFileDevice::ExeOwner));
            message = QStringLiteral("You are not allowed to save files in the folder %1, so "
                                     "categories.dat could not be saved.")
                          .arg(QDir::toNativeSeparators(temp.path()));
        }
        break;
    case Failure::SecondFileIsAFolder:
        break;
    }
    // Taken after all setup, so a folder standing in for Projects.dat counts among the expected
    // entries.
    const QStringList before = EntriesOf(appDir);

    try {
        data.save();
        // Reached only when run() returns normally, which this test counts as a failure.
        QFAIL("the save did not fail");
    } catch (const TFileError &error) {
        QCOMPARE(error.message(), message);
    }
    // Both the limit and the folder permissions are lifted before the checks. The reads can then
    // succeed, and QTemporaryDir can delete the folder afterwards.
    limit.reset();
    QFile::setPermissions(temp.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                           | QFileDevice::ExeOwner);

    QCOMPARE(EntriesOf(appDir), before); // no temporary file left behind
    QCOMPARE(ReadBytes(appDir + kCategories), kOldCategories);
    QCOMPARE(ReadBytes(appDir + kHours), kOldHours);
    // When Projects.dat is a folder there are no bytes to compare; the entry listing above already
    // shows it was not replaced.
    if (failure != Failure::SecondFileIsAFolder)
        QCOMPARE(ReadBytes(appDir + kProjects), kOldProjects);
}

void TestSaveTransaction::readOnlyFile_isLeftUntouched_othersAreSaved()
{
    QTemporaryDir temp;
    const QString appDir = temp.path() + QLatin1Char('/');
    WriteOldFiles(appDir);
    // Owner and group may read; nobody may write. The save must report the file and keep both its
    // bytes and this mode.
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(appDir + kProjects, readOnly));
    TData data(appDir);
    data.load();
    data.change(3);

    const QList<TSaveTransaction::TSkipped> skipped = data.save();

    QCOMPARE(skipped.size(), 1);
    QCOMPARE(skipped.first().path, appDir + kProjects);
    QVERIFY(skipped.first().readOnly);
    QCOMPARE(skipped.first().text,
             QStringLiteral("Projects.dat is read-only, so it was left untouched and your "
                            "changes to it are not saved."));
    QCOMPARE(ReadBytes(appDir + kProjects), kOldProjects);
    QCOMPARE(Mode(appDir + kProjects), readOnly);
    // The other two files were saved even though Projects.dat was skipped.
    QCOMPARE(ReadBytes(appDir + kCategories), QByteArray("Old\r\nNew\r\n"));
    QVERIFY(ReadBytes(appDir + kHours).endsWith("new action^\r\n"));
}

// A file in the place of the data file that cannot be read, even by root: a folder.
void TestSaveTransaction::unreadableFile_isLeftUntouched_othersAreSaved()
{
    QTemporaryDir temp;
    const QString appDir = temp.path() + QLatin1Char('/');
    WriteOldFiles(appDir);
    // Turning Hours.dat into a folder makes LoadHours throw. A real file is then put back, so the
    // save finds a readable Hours.dat. It must still leave the file alone because its load failed.
    QVERIFY(QFile::remove(appDir + kHours));
    QVERIFY(QDir().mkdir(appDir + kHours));
    TData data(appDir);
    data.book.LoadCategories();
    data.book.LoadProjects();
    QVERIFY_THROWS_EXCEPTION(TFileError, data.hours.LoadHours());
    QVERIFY(QDir().rmdir(appDir + kHours));
    QVERIFY(WriteBytes(appDir + kHours, kOldHours));
    data.change(3);

    const QList<TSaveTransaction::TSkipped> skipped = data.save();

    QCOMPARE(skipped.size(), 1);
    // Not readOnly: the skip comes from the failed load, not from the file's mode, and the message
    // starts with the file name instead.
    QVERIFY(!skipped.first().readOnly);
    QVERIFY(skipped.first().text.startsWith(QStringLiteral("Hours.dat was left untouched")));
    QCOMPARE(ReadBytes(appDir + kHours), kOldHours);
    QCOMPARE(ReadBytes(appDir + kCategories), QByteArray("Old\r\nNew\r\n"));
}

void TestSaveTransaction::replacedFile_keepsItsPermissions_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("owner only") << int(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QTest::newRow("group and others may read")
        << int(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
               | QFileDevice::ReadOther);
    QTest::newRow("group may write")
        << int(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
               | QFileDevice::WriteGroup);
}

void TestSaveTransaction::replacedFile_keepsItsPermissions()
{
    QFETCH(int, mode);
    const auto permissions = QFileDevice::Permissions(mode);
    QTemporaryDir temp;
    const QString appDir = temp.path() + QLatin1Char('/');
    WriteOldFiles(appDir);
    // All three files get the same mode, so each replacement must carry it over, not take the
    // default mode of a new file.
    for (const QString &name : {kCategories, kProjects, kHours})
        QVERIFY(QFile::setPermissions(appDir + name, permissions));
    TData data(appDir);
    data.load();
    data.change(3);

    QVERIFY(data.save().isEmpty());

    for (const QString &name : {kCategories, kProjects, kHours}) {
        // Each file holds some new text: "New" for the category and project, "new action" for the
        // hour.
        QVERIFY2(ReadBytes(appDir + name).contains("new") || ReadBytes(appDir + name).contains("New"),
                 qPrintable(name));
        QCOMPARE(Mode(appDir + name), permissions);
    }
}

void TestSaveTransaction::damagedFile_firstSaveKeepsItBeside_laterSavesLeaveTheCopy()
{
    QTemporaryDir temp;
    const QString appDir = temp.path() + QLatin1Char('/');
    WriteOldFiles(appDir);
    // The NUL byte inside project B makes the load keep only one project and mark the file as
    // damaged.
    const QByteArray damaged = QByteArrayLiteral(
        "Header^A^W^^^\r\nEndProject\r\nHeader^B^W^^^\r\n^False^,^b\0lost^,^^,^^,^^\r\n"
        "EndProject\r\nHeader^C^W^^^\r\nEndProject\r\n");
    QVERIFY(WriteBytes(appDir + kProjects, damaged));
    TData data(appDir);
    data.load();
    QCOMPARE(data.book.count(), 1);
    // The load already records where the damaged copy will go, before any save.
    QCOMPARE(data.book.ProjectsState().backupPath, appDir + QStringLiteral("Projects.dat.bak"));

    data.change(1);
    // The first save copies the damaged bytes to Projects.dat.bak before it replaces Projects.dat.
    QVERIFY(data.save().isEmpty());
    QCOMPARE(ReadBytes(appDir + QStringLiteral("Projects.dat.bak")), damaged);
    QVERIFY(ReadBytes(appDir + kProjects).contains("Header^New^"));

    // A second save with a different book must leave the .bak file as it was and make no further
    // copy, as the listing below shows.
    data.book.removeAt(0);
    QVERIFY(data.save().isEmpty());
    QCOMPARE(ReadBytes(appDir + QStringLiteral("Projects.dat.bak")), damaged);
    QCOMPARE(EntriesOf(appDir), (QStringList{kHours, kProjects, QStringLiteral("Projects.dat.bak"),
                                             kCategories}));
}

void TestSaveTransaction::damagedFile_olderCopyIsNeverOverwritten()
{
    QTemporaryDir temp;
    const QString appDir = temp.path() + QLatin1Char('/');
    WriteOldFiles(appDir);
    const QByteArray older("an older copy\r\n");
    QVERIFY(WriteBytes(appDir + QStringLiteral("Projects.dat.bak"), older));
    // A task line before any Header line is what makes this file damaged.
    const QByteArray damaged("^False^,^a task outside any project^,^^,^^,^^\r\n");
    QVERIFY(WriteBytes(appDir + kProjects, damaged));
    TData data(appDir);
    data.load();

    // No change is made, yet the save still runs and writes the damaged file to Projects.dat.bak2.
    // The existing .bak keeps its older bytes.
    QVERIFY(data.save().isEmpty());
    QCOMPARE(ReadBytes(appDir + QStringLiteral("Projects.dat.bak")), older);
    QCOMPARE(ReadBytes(appDir + QStringLiteral("Projects.dat.bak2")), damaged);
}

// A large book is made in pieces side by side; the file still holds the projects and tasks
// in book order, each piece whole.
void TestSaveTransaction::largeBook_isWrittenInBookOrder()
{
    QTemporaryDir temp;
    const QString appDir = temp.path() + QLatin1Char('/');
    TProjects book(appDir);
    QByteArray expected;
    // The task count cycles with p % 7: for example, p = 6 has 300 tasks and p = 7 has none. Empty
    // projects therefore sit between large ones.
    for (int p = 0; p < 300; ++p) {
        auto project = std::make_unique<TProject>();
        project->Name = "P" + QByteArray::number(p);
        expected += "Header^" + project->Name + "^C^^^\r\n";
        for (int t = 0; t < p % 7 * 50; ++t) {
            const QByteArray description = "t" + QByteArray::number(t);
            // Tasks 0, 97, 194 and 291 carry a line break and a caret in their notes, so escaping
            // is checked across pieces.
            const QByteArray notes = "n" + QByteArray::number(p) + (t % 97 == 0 ? "\r\nx^y" : "");
            project->Tasks.append(description,
                                  TTask(t % 2, description, notes, "", ""));
            QByteArray escaped = notes;
            // Builds the expected bytes with the same escaping the file holds: carets doubled and
            // each line-break byte replaced by two bytes.
            escaped.replace("\r", "\xA5\xA5").replace("\n", "\xA7\xA7").replace("^", "^^");
            expected += (t % 2 ? "^True^,^" : "^False^,^") + description + "^,^" + escaped
                      + "^,^^,^^\r\n";
        }
        expected += "EndProject\r\n";
        project->Category = "C";
        const QByteArray name = project->Name;
        book.append(name, std::move(project));
    }
    // Saves directly, without a transaction, so only the order and wholeness of the written pieces
    // is tested.
    book.SaveProjects();
    QCOMPARE(ReadBytes(appDir + kProjects), expected);
}

QTEST_GUILESS_MAIN(TestSaveTransaction)
#include "tst_savetransaction.moc"
