// Where a program keeps its data: beside itself in a build tree, in the
// shared data folder when it runs from where the package installs it.
#include "data/datafolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class DataFolderTest : public QObject {
    Q_OBJECT
  private slots:
    void ChoosesFolder_data();
    void ChoosesFolder();
};

// Each row names the folder the executable runs from, relative to a temporary root, and whether
// that counts as installed. Only paths that lead to root/usr/bin count, including one written with
// a trailing separator and one reached through the bin link. build/usr/bin ends the same way but
// is a different folder.
void DataFolderTest::ChoosesFolder_data() {
    QTest::addColumn<QString>("executableDir");
    QTest::addColumn<bool>("installed");
    QTest::newRow("build tree") << "build/bin" << false;
    QTest::newRow("folder named like the installed one") << "build/usr/bin" << false;
    QTest::newRow("installed") << "usr/bin" << true;
    QTest::newRow("installed, written with a separator at the end") << "usr/bin/" << true;
    QTest::newRow("installed, reached through a link") << "bin" << true;
}

void DataFolderTest::ChoosesFolder() {
    QFETCH(QString, executableDir);
    QFETCH(bool, installed);
    QTemporaryDir root;
    const QDir dir(root.path());
    QVERIFY(dir.mkpath(QStringLiteral("build/bin")) && dir.mkpath(QStringLiteral("build/usr/bin")));
    QVERIFY(dir.mkpath(QStringLiteral("usr/bin")));
    // The link makes root/bin a second name for root/usr/bin, and the row that uses it expects the
    // installed data folder.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("usr/bin")), dir.filePath(QStringLiteral("bin"))));

    const QString from = dir.filePath(executableDir);
    const QString data = dir.filePath(QStringLiteral("var/lib/orva"));
    QCOMPARE(DataFolder(from, dir.filePath(QStringLiteral("usr/bin")), data),
             installed ? data : from);
}

QTEST_GUILESS_MAIN(DataFolderTest)
#include "datafolder_test.moc"
