/*
 * Drives FileChooserModel against real files in a temporary home. init() points HOME at that
 * directory and empties it before each case and data row, and cleanup() puts the old value back,
 * so the cases share the directory but not its contents. chooserRows() flattens the model to
 * strings, so that one comparison covers order, kind and name.
 */
#include "ui/FileChooserModel.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Writes exactly one byte, which the "1 bytes" check of the detail line relies on.
void touchChooserFile(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("x");
}

// A folder gets the prefix "dir:", so a folder named A-folder.png reads "dir:A-folder.png" and
// cannot pass for a file of that name.
QStringList chooserRows(const FileChooserModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        rows << (model.data(index, FileChooserModel::IsFolderRole).toBool() ? QStringLiteral("dir:")
                                                                            : QString())
                + model.data(index, FileChooserModel::NameRole).toString();
    }
    return rows;
}
} // namespace

// The folder a file chooser shows and where it opens: the pictures folder of a fresh home
// is made, folders come first, only the files the filters name are listed, and a typed name
// becomes a file of the folder with its suffix.
class TestFileChooserModel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QByteArray m_realHome;

private slots:
    void init()
    {
        m_realHome = qgetenv("HOME");
        QVERIFY(m_home.isValid());
        // On Unix Qt takes the home folder from HOME, and encodeName() gives the path in the bytes
        // the file system uses.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        // One QTemporaryDir serves the whole class, so what the last case or row left, such as a
        // file at Pictures, has to go before the next one starts.
        QDir(m_home.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_home.path()));
    }
    void cleanup() { qputenv("HOME", m_realHome); }

    void opensOnThePicturesFolder_data()
    {
        QTest::addColumn<QString>("before"); // what stands at ~/Pictures
        // Relative to the home folder; empty stands for the home folder itself.
        QTest::addColumn<QString>("start");
        QTest::newRow("fresh home: made") << ""
                                          << "Pictures";
        QTest::newRow("already there") << "folder"
                                       << "Pictures";
        QTest::newRow("a file in its place: home") << "file"
                                                   << "";
    }
    void opensOnThePicturesFolder()
    {
        QFETCH(QString, before);
        QFETCH(QString, start);
        const QString pictures = m_home.filePath(QStringLiteral("Pictures"));
        // The "fresh home" row has an empty value and takes neither branch, so Pictures is absent
        // when startFolder() is called.
        if (before == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(pictures));
        else if (before == QLatin1String("file"))
            touchChooserFile(pictures);

        const QString expected = QDir::cleanPath(start.isEmpty() ? m_home.path() : pictures);
        QCOMPARE(FileChooserModel::startFolder(), expected);
        // The right path is not enough: in the "fresh home" row this holds only if startFolder()
        // also made the folder on disk.
        QVERIFY(QFileInfo(expected).isDir());

        // A chooser given no folder, or one that is gone, opens there too.
        FileChooserModel model;
        model.setFolder(QUrl());
        QCOMPARE(model.folder(), QUrl::fromLocalFile(expected));
        model.setFolder(QUrl::fromLocalFile(m_home.filePath(QStringLiteral("gone"))));
        QCOMPARE(model.folder(), QUrl::fromLocalFile(expected));
        QCOMPARE(model.folderText(), start.isEmpty() ? QStringLiteral("~") : QStringLiteral("~/Pictures"));
    }

    void listsFoldersThenMatchingFiles()
    {
        const QDir home(m_home.path());
        QVERIFY(home.mkpath(QStringLiteral("b-folder")));
        // A folder named like a picture must still be listed among the folders.
        QVERIFY(home.mkpath(QStringLiteral("A-folder.png")));
        QVERIFY(home.mkpath(QStringLiteral(".hidden-folder")));
        // Alpha.PNG shows that the filters ignore case, notes.txt that they leave files out, and
        // .secret.png that a hidden file stays out even when its name matches.
        for (const char *name : { "zeta.png", "Alpha.PNG", "notes.txt", ".secret.png", "beta.jpg" })
            touchChooserFile(home.filePath(QLatin1String(name)));

        FileChooserModel model;
        model.setNameFilters({ QStringLiteral("*.png"), QStringLiteral("*.jpg") });
        model.setFolder(QUrl::fromLocalFile(home.path()));
        // Filters apply to files alone: b-folder matches neither pattern and is listed all the
        // same.
        QCOMPARE(chooserRows(model),
            QStringList({ "dir:A-folder.png", "dir:b-folder", "Alpha.PNG", "beta.jpg", "zeta.png" }));
        QCOMPARE(
            model.data(model.index(0), FileChooserModel::DetailRole).toString(), QStringLiteral("Folder"));
        // A file's line names its size and when it changed, without seconds.
        const QString detail = model.data(model.index(2), FileChooserModel::DetailRole).toString();
        // Row 2 is Alpha.PNG, the first row after the two folders.
        QVERIFY2(detail.startsWith(QStringLiteral("1 bytes · ")), qPrintable(detail));
        // The pattern finds a time with seconds, such as 9:05:07, while 9:05 passes.
        QVERIFY2(
            !detail.contains(QRegularExpression(QStringLiteral("\\d:\\d\\d:\\d\\d"))), qPrintable(detail));

        // Into a folder and back up.
        model.enter(1);
        QCOMPARE(model.folderText(), QStringLiteral("~/b-folder"));
        // b-folder is empty, and the model adds no row for the parent folder; going up is a
        // separate call.
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(model.canGoUp());
        model.goUp();
        QCOMPARE(model.folderText(), QStringLiteral("~"));
        model.enter(2); // a file: nothing happens
        QCOMPARE(model.folderText(), QStringLiteral("~"));

        // No filter: every file.
        model.setNameFilters({});
        // Two folders and four files: notes.txt now counts as well, while the two names with a
        // leading dot stay hidden without a filter too.
        QCOMPARE(chooserRows(model).size(), 6);
    }

    void typedNames_data()
    {
        QTest::addColumn<QString>("typed");
        // Empty means the name can be used. The file column then holds the resulting file name,
        // and is empty for a refused name.
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("file");
        QTest::newRow("suffix added") << "Soup"
                                      << ""
                                      << "Soup.png";
        // The suffix is recognised in either case, so the result is not "Soup.PNG.png".
        QTest::newRow("suffix kept") << "Soup.PNG"
                                     << ""
                                     << "Soup.PNG";
        // Blanks go at both ends, while the one between the words stays.
        QTest::newRow("blanks trimmed") << "  Soup bowl "
                                        << ""
                                        << "Soup bowl.png";
        QTest::newRow("blank") << "   "
                               << "Type a name for the file."
                               << "";
        QTest::newRow("a slash") << "a/b"
                                 << "A file name cannot contain \u201C/\u201D."
                                 << "";
        QTest::newRow("dots") << ".."
                              << "A file name cannot be \u201C.\u201D or \u201C..\u201D."
                              << "";
        // Refused only because typedNames() makes a folder "cards" before it asks.
        QTest::newRow("a folder's name") << "cards"
                                         << "A folder of that name is here: type another name."
                                         << "";
    }
    void typedNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        QFETCH(QString, file);
        QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("cards")));
        FileChooserModel model;
        model.setFolder(QUrl::fromLocalFile(m_home.path()));
        QCOMPARE(model.nameProblem(typed), problem);
        // Refused names stop at the message; fileUrl() is asked only about names that can be used.
        if (!file.isEmpty())
            QCOMPARE(model.fileUrl(typed, QStringLiteral("png")), QUrl::fromLocalFile(m_home.filePath(file)));
    }

    void knowsWhatSavingWouldReplace()
    {
        touchChooserFile(m_home.filePath(QStringLiteral("Tea.png")));
        FileChooserModel model;
        model.setFolder(QUrl::fromLocalFile(m_home.path()));
        // The name is completed with the suffix before the disk is looked at, so "Tea" finds
        // Tea.png, and "Tea.png" does not turn into "Tea.png.png".
        QVERIFY(model.exists(QStringLiteral("Tea"), QStringLiteral("png")));
        QVERIFY(model.exists(QStringLiteral("Tea.png"), QStringLiteral("png")));
        QVERIFY(!model.exists(QStringLiteral("Coffee"), QStringLiteral("png")));
    }
};

QTEST_GUILESS_MAIN(TestFileChooserModel)
#include "tst_filechoosermodel.moc"
