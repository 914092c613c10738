#include "release/ReleaseManifest.h"
#include "release/ReleasePaths.h"
#include "release/ReleaseSigning.h"
#include "release/ReleaseVersion.h"
#include "release/UpdateInfo.h"

#include <QCryptographicHash>
#include <QTest>

#include <openssl/evp.h>
#include <openssl/pem.h>

// The release format shared by zelvo-release and the updater: versions, the paths a release
// may name, the manifest's text, Ed25519 keys and signatures, and mainappupdate.inf.
class TestReleaseFormat : public QObject {
    Q_OBJECT

private slots:
    void versions_data();
    void versions();
    void paths_data();
    void paths();
    void manifest_writtenThenRead_isTheSame();
    void manifest_refused_data();
    void manifest_refused();
    void signature_verifiesOnlyTheSignedBytesUnderTheSigningKey();
    void keys_pemRoundTrip();
    void keys_refused_data();
    void keys_refused();
    void signatureFile_data();
    void signatureFile();
    void updateInfo_data();
    void updateInfo();
};

void TestReleaseFormat::versions_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<int>("order"); // 2: a is no version

    QTest::newRow("newer") << QByteArray("2.1") << QByteArray("2.0") << 1;
    QTest::newRow("older") << QByteArray("1.9") << QByteArray("2.0") << -1;
    QTest::newRow("equal") << QByteArray("2.0") << QByteArray("2.0") << 0;
    QTest::newRow("trailing zeros are equal") << QByteArray("2.00") << QByteArray("2.0") << 0;
    QTest::newRow("no fraction equals .0") << QByteArray("2") << QByteArray("2.0") << 0;
    QTest::newRow("2.10 is 2.1, as the program reads it") << QByteArray("2.10") << QByteArray("2.1") << 0;
    QTest::newRow("2.9 is newer than 2.10") << QByteArray("2.9") << QByteArray("2.10") << 1;
    QTest::newRow("2.05 is older than 2.5") << QByteArray("2.05") << QByteArray("2.5") << -1;
    QTest::newRow("10 is newer than 9.99") << QByteArray("10") << QByteArray("9.99") << 1;
    QTest::newRow("leading zeros do not count") << QByteArray("002.1") << QByteArray("2.1") << 0;
    QTest::newRow("a long fraction") << QByteArray("2.00000001") << QByteArray("2.0") << 1;
    for (const char *bad : {"", ".", "2.", ".5", "2.1.1", "2,1", "-2", "+2", " 2", "2a", "v2"})
        QTest::newRow(qPrintable(QStringLiteral("no version: \"%1\"").arg(QLatin1String(bad))))
            << QByteArray(bad) << QByteArray("2.0") << 2;
}

void TestReleaseFormat::versions()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(int, order);

    QCOMPARE(IsReleaseVersion(a), order != 2);
    if (order != 2) {
        QCOMPARE(CompareReleaseVersions(a, b), order);
        QCOMPARE(CompareReleaseVersions(b, a), -order);
    }
}

void TestReleaseFormat::paths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("problem");

    QTest::newRow("the program") << "ProjectZelvo" << QString();
    QTest::newRow("in a folder") << "plugins/platforms/libqxcb.so" << QString();
    QTest::newRow("with blanks and a dot") << "docs/read me.txt" << QString();
    QTest::newRow("a hidden name") << ".config" << QString();
    QTest::newRow("a name that only starts like a user's file") << "Projects.dat.txt" << QString();
    QTest::newRow("empty") << "" << "is empty";
    QTest::newRow("absolute") << "/usr/bin/zelvo" << "is absolute";
    QTest::newRow("absolute with a backslash") << "\\zelvo" << "is absolute";
    QTest::newRow("a drive") << "C:/zelvo" << "is absolute";
    QTest::newRow("a drive-relative path") << "C:zelvo" << "is absolute";
    QTest::newRow("parent") << "../zelvo" << "holds \"..\"";
    QTest::newRow("parent inside") << "plugins/../../zelvo" << "holds \"..\"";
    QTest::newRow("current") << "./zelvo" << "holds \".\"";
    QTest::newRow("empty part") << "plugins//zelvo" << "has an empty part";
    QTest::newRow("final slash") << "plugins/" << "has an empty part";
    QTest::newRow("backslash") << "..\\zelvo" << "holds a character that is not allowed in a file name";
    QTest::newRow("a stream name") << "zelvo:stream" << "holds a character that is not allowed in a file name";
    QTest::newRow("a line break") << "zel\nvo" << "holds a character that is not allowed in a file name";
    QTest::newRow("a wildcard") << "zel*vo" << "holds a character that is not allowed in a file name";
    QTest::newRow("ends in a point") << "zelvo." << "has a part that ends in a point or a blank";
    QTest::newRow("ends in a blank") << "zelvo /x" << "has a part that ends in a point or a blank";
    QTest::newRow("a device") << "nul.txt" << "names a device";
    QTest::newRow("a device in a folder") << "docs/COM1" << "names a device";
    QTest::newRow("categories") << "categories.dat" << "names the user's file categories.dat";
    QTest::newRow("projects") << "Projects.dat" << "names the user's file Projects.dat";
    QTest::newRow("projects in capitals") << "PROJECTS.DAT" << "names the user's file PROJECTS.DAT";
    QTest::newRow("hours") << "hours.dat" << "names the user's file hours.dat";
    QTest::newRow("settings") << "dbsettings.dat" << "names the user's file dbsettings.dat";
    QTest::newRow("settings' plain copy") << "dbsettings.sim" << "names the user's file dbsettings.sim";
    QTest::newRow("update info") << "MainAppUpdate.inf" << "names the user's file MainAppUpdate.inf";
    QTest::newRow("skin") << "mainskin.dat" << "names the user's file mainskin.dat";
    QTest::newRow("icon") << "main.ico" << "names the user's file main.ico";
    QTest::newRow("a banner") << "banner1.dat" << "names the user's file banner1.dat";
    QTest::newRow("a banner with a large number") << "BANNER120.DAT" << "names the user's file BANNER120.DAT";
    QTest::newRow("a user's file in a folder") << "old/Hours.dat" << "names the user's file Hours.dat";
    QTest::newRow("a user's file as a folder") << "Projects.dat/x" << "names the user's file Projects.dat";
    QTest::newRow("the work folder") << ".zelvo-update/journal" << "names the updater's work files";
    QTest::newRow("the lock") << ".ZELVO-UPDATE.LOCK" << "names the updater's work files";
    QTest::newRow("the installed manifest") << ".zelvo-installed.manifest" << "names the updater's work files";
    QTest::newRow("too long") << QString(241, QLatin1Char('a')) << "is too long";
}

void TestReleaseFormat::paths()
{
    QFETCH(QString, path);
    QFETCH(QString, problem);

    QCOMPARE(ReleasePathProblem(path), problem);
}

namespace {

TReleaseFile FileOf(const QString &path, const QByteArray &contents, bool executable = false)
{
    return {path, contents.size(), QCryptographicHash::hash(contents, QCryptographicHash::Sha256), executable};
}

TReleaseManifest SampleManifest()
{
    return {"ProjectZelvo", "2.1",
            {FileOf(QStringLiteral("ProjectZelvo"), "program", true),
             FileOf(QStringLiteral("docs/read me.txt"), ""),
             FileOf(QStringLiteral("docs/Überblick.txt"), "text")}};
}

const QByteArray Hash = QByteArray(64, 'a');

} // namespace

void TestReleaseFormat::manifest_writtenThenRead_isTheSame()
{
    const TReleaseManifest manifest = SampleManifest();
    const QByteArray text = WriteManifest(manifest);

    QVERIFY(text.startsWith("zelvo-release 1\nproduct ProjectZelvo\nversion 2.1\nfile 7 "));
    QVERIFY(text.contains(" x ProjectZelvo\n"));
    QVERIFY(text.contains("file 0 e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855 - docs/read me.txt\n"));
    const TManifestReading reading = ParseManifest(text);
    QCOMPARE(reading.error, QString());
    QVERIFY(reading.manifest == manifest);
}

void TestReleaseFormat::manifest_refused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");

    const QByteArray head = "zelvo-release 1\nproduct ProjectZelvo\nversion 2.1\n";
    const QByteArray file = "file 3 " + Hash + " - a.txt\n";
    QTest::newRow("empty") << QByteArray() << "the manifest is not text with LF line ends";
    QTest::newRow("no final line end") << (head + file).chopped(1) << "the manifest is not text with LF line ends";
    QTest::newRow("CR LF line ends") << QByteArray(head + file).replace("\n", "\r\n") << "the manifest is not text with LF line ends";
    QTest::newRow("a NUL") << head + file + QByteArray(1, '\0') + "\n" << "the manifest is not text with LF line ends";
    QTest::newRow("another format") << "zelvo-release 2\n" + head.mid(16) + file << "the manifest is not in a format this program reads";
    QTest::newRow("no product") << "zelvo-release 1\nversion 2.1\n" + file << "the manifest does not name its product and version";
    QTest::newRow("empty product") << "zelvo-release 1\nproduct \nversion 2.1\n" + file << "the manifest does not name its product and version";
    QTest::newRow("no version") << "zelvo-release 1\nproduct ProjectZelvo\n" + file << "the manifest does not name its product and version";
    QTest::newRow("a version that is no number") << "zelvo-release 1\nproduct ProjectZelvo\nversion 2.1.1\n" + file
                                                 << "the manifest's version is not a decimal number";
    QTest::newRow("no files") << head << "the manifest lists no files";
    QTest::newRow("an unknown line") << head + file + "signer me\n" << "a line is not a file line";
    QTest::newRow("an empty line") << head + file + "\n" << "a line is not a file line";
    QTest::newRow("too few fields") << head + "file 3 " + Hash + " a.txt\n" << "a file line has too few fields";
    QTest::newRow("a negative size") << head + "file -3 " + Hash + " - a.txt\n" << "a file size is not a number";
    QTest::newRow("a size with a sign") << head + "file +3 " + Hash + " - a.txt\n" << "a file size is not a number";
    QTest::newRow("a size that is no number") << head + "file 3k " + Hash + " - a.txt\n" << "a file size is not a number";
    QTest::newRow("a short hash") << head + "file 3 " + Hash.left(63) + " - a.txt\n" << "a SHA-256 is not 64 lowercase hex digits";
    QTest::newRow("an uppercase hash") << head + "file 3 " + QByteArray(64, 'A') + " - a.txt\n" << "a SHA-256 is not 64 lowercase hex digits";
    QTest::newRow("an unknown mode") << head + "file 3 " + Hash + " w a.txt\n" << "a file mode is neither \"x\" nor \"-\"";
    QTest::newRow("a path that is not UTF-8") << head + "file 3 " + Hash + " - a\xff.txt\n" << "a path is not UTF-8 text";
    QTest::newRow("a refused path") << head + "file 3 " + Hash + " - ../a.txt\n" << "the path \"../a.txt\" holds \"..\"";
    QTest::newRow("a user's file") << head + "file 3 " + Hash + " - Hours.dat\n" << "the path \"Hours.dat\" names the user's file Hours.dat";
    QTest::newRow("a path twice") << head + file + file << "a path is named twice";
    QTest::newRow("a path twice in other letter case") << head + file + "file 3 " + Hash + " - A.TXT\n" << "a path is named twice";
    QTest::newRow("a file inside a file") << head + file + "file 3 " + Hash + " - A.txt/b\n"
                                          << "the path \"A.txt/b\" lies inside another file";
}

void TestReleaseFormat::manifest_refused()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);

    QCOMPARE(ParseManifest(text).error, error);
}

void TestReleaseFormat::signature_verifiesOnlyTheSignedBytesUnderTheSigningKey()
{
    const TReleaseKey key = TReleaseKey::generate();
    const TReleaseKey other = TReleaseKey::generate();
    const QByteArray manifest = WriteManifest(SampleManifest());
    const QByteArray signature = key.sign(manifest);
    const TReleaseKey publicKey = *TReleaseKey::fromPem(key.publicPem());

    QCOMPARE(signature.size(), 64);
    QVERIFY(publicKey.verify(manifest, signature));
    QVERIFY(!other.verify(manifest, signature));
    QVERIFY(!publicKey.verify(manifest + "\n", signature));
    QByteArray flipped = manifest;
    flipped[20] = static_cast<char>(flipped[20] ^ 0x20);
    QVERIFY(!publicKey.verify(flipped, signature));
    QByteArray badSignature = signature;
    badSignature[0] = static_cast<char>(badSignature[0] ^ 0x01);
    QVERIFY(!publicKey.verify(manifest, badSignature));
    QVERIFY(!publicKey.verify(manifest, signature.left(63)));
    QVERIFY(!publicKey.verify(manifest, QByteArray()));
}

void TestReleaseFormat::keys_pemRoundTrip()
{
    const TReleaseKey key = TReleaseKey::generate();
    QVERIFY(key.isPrivate());
    QVERIFY(key.privatePem().startsWith("-----BEGIN PRIVATE KEY-----\n"));
    QVERIFY(key.publicPem().startsWith("-----BEGIN PUBLIC KEY-----\n"));

    const std::optional<TReleaseKey> readPrivate = TReleaseKey::fromPem(key.privatePem());
    const std::optional<TReleaseKey> readPublic = TReleaseKey::fromPem(key.publicPem());
    QVERIFY(readPrivate && readPrivate->isPrivate());
    QVERIFY(readPublic && !readPublic->isPrivate());
    QCOMPARE(readPrivate->publicPem(), key.publicPem());
    QCOMPARE(readPublic->publicPem(), key.publicPem());
    QVERIFY(readPublic->privatePem().isEmpty());
    QVERIFY(readPublic->verify("release", readPrivate->sign("release")));
}

void TestReleaseFormat::keys_refused_data()
{
    QTest::addColumn<QByteArray>("pem");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not PEM") << QByteArray("hello\n");
    QTest::newRow("a damaged key") << TReleaseKey::generate().publicPem().replace("MC", "XX");
    // A key of another kind is no release key, even if it is a valid key.
    EVP_PKEY *ec = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, ec);
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QTest::newRow("an EC key") << QByteArray(data, size);
    BIO_free(bio);
    EVP_PKEY_free(ec);
}

void TestReleaseFormat::keys_refused()
{
    QFETCH(QByteArray, pem);

    QVERIFY(!TReleaseKey::fromPem(pem).has_value());
}

void TestReleaseFormat::signatureFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("valid");

    const QByteArray signature = TReleaseKey::generate().sign("x");
    QTest::newRow("as written") << EncodeSignatureFile(signature) << true;
    QTest::newRow("CR LF after a transfer as text") << signature.toBase64() + "\r\n" << true;
    QTest::newRow("no line end") << signature.toBase64() << true;
    QTest::newRow("too short") << signature.left(63).toBase64() + "\n" << false;
    QTest::newRow("too long") << (signature + "x").toBase64() + "\n" << false;
    QTest::newRow("not Base64") << QByteArray(88, '!') + "\n" << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestReleaseFormat::signatureFile()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, valid);

    const std::optional<QByteArray> signature = DecodeSignatureFile(file);
    QCOMPARE(signature.has_value(), valid);
    if (valid)
        QCOMPARE(EncodeSignatureFile(*signature), file.trimmed() + "\n");
}

void TestReleaseFormat::updateInfo_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QByteArray>("version");

    QTest::newRow("as written") << MakeUpdateInfo("ProjectZelvo", "2.1") << QByteArray("2.1");
    QTest::newRow("other letter case and blanks") << QByteArray("[application]\nversion = 2.2 \n") << QByteArray("2.2");
    QTest::newRow("another section first") << QByteArray("[OTHER]\nVersion=9\n[APPLICATION]\nVersion=2.3\n") << QByteArray("2.3");
    QTest::newRow("only in another section") << QByteArray("[OTHER]\nVersion=9\n") << QByteArray();
    QTest::newRow("missing") << QByteArray("[APPLICATION]\nName=x\n") << QByteArray();
}

void TestReleaseFormat::updateInfo()
{
    QFETCH(QByteArray, ini);
    QFETCH(QByteArray, version);

    QCOMPARE(ReadIniValue(ini, "APPLICATION", "Version"), version);
    QCOMPARE(MakeUpdateInfo("ProjectZelvo", "2.1"), QByteArray("[APPLICATION]\r\nName=ProjectZelvo\r\nVersion=2.1\r\n"));
}

QTEST_MAIN(TestReleaseFormat)
#include "tst_releaseformat.moc"
