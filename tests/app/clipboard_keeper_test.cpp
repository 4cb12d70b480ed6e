// The clipboard helper is found where the build puts it and where the
// package installs it, and is handed the last copy, text or image. (That the
// copy outlives the window is shown on a real X server: x11/.)
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

#include "app/clipboard_keeper.h"

using namespace vorkelan;

namespace {

void makeProgram(const QString& path)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

}  // namespace

class ClipboardKeeperTest : public QObject {
    Q_OBJECT

private slots:
    void helperIsFoundInTheBuildTreeAndInstalled()
    {
        QTemporaryDir root;
        const QString build = root.filePath("build");
        makeProgram(build + "/vorkelan-clipboard");
        QCOMPARE(ClipboardHelperPath(build), build + "/vorkelan-clipboard");

        // Installed under root in the folders this build installs to.
        const QString bin = root.path() + VORKELAN_INSTALL_BINDIR;
        const QString installed = root.path() + VORKELAN_INSTALL_HELPER_DIR "/vorkelan-clipboard";
        makeProgram(installed);
        QVERIFY(QDir().mkpath(bin));
        QCOMPARE(ClipboardHelperPath(bin), QFileInfo(installed).absoluteFilePath());

        // A file that cannot be run is no helper.
        QVERIFY(QFile::setPermissions(installed, QFile::ReadOwner));
        QCOMPARE(ClipboardHelperPath(bin), QString());
    }

    void helperGetsTextOrImage()
    {
        QMimeData text;
        text.setText(QString::fromUtf8(u8"Origin:\r\n  緯 度= 35 39 31.04\r\n"));
        QCOMPARE(*ClipboardHelperInput(text), QByteArray("text\n") + text.text().toUtf8());

        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::green);
        QMimeData picture;
        picture.setImageData(image);
        const QByteArray input = *ClipboardHelperInput(picture);
        QVERIFY(input.startsWith("image\n\x89PNG"));
        QCOMPARE(QImage::fromData(input.mid(6), "PNG").convertToFormat(QImage::Format_RGB32), image);

        QMimeData other;
        other.setData("application/x-unknown", "x");
        QVERIFY(!ClipboardHelperInput(other));
    }
};

QTEST_MAIN(ClipboardKeeperTest)
#include "clipboard_keeper_test.moc"
