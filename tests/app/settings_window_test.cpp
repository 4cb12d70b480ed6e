// Start-up of the main window with its settings file: what the first
// activation loads, what closing saves, and where the window ends up.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

#include <clocale>
#include <optional>

#include "app/csv_file_flow.h"
#include "app_fixture.h"
#include "platform/file_locks.h"
#include "platform/ini_file.h"
#include "platform/version.h"
#include "settings/settings_keys.h"
#include "settings/settings_rules.h"

using namespace vorkelan;
using namespace vorkelan::test;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The "key=" names and "[section]" lines of a UTF-16LE settings file, in order.
QStringList namesInFile(const QString& path)
{
    const QByteArray bytes = fileBytes(path);
    if (!bytes.startsWith("\xFF\xFE")) return {"not UTF-16LE"};
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                            (bytes.size() - 2) / 2);
    QStringList names;
    for (const QString& line : text.split("\r\n", Qt::SkipEmptyParts))
        names << (line.startsWith('[') ? line : line.section('=', 0, 0));
    return names;
}

}  // namespace

class SettingsWindowTest : public QObject {
    Q_OBJECT

    std::optional<QTemporaryDir> dir_;
    Forms forms_;
    QString ini_;

    // Both windows started with the settings file ini_; activates the main
    // window under the given locale unless told not to.
    TFormMain& start(const char* locale = "C.UTF-8", bool activate = true)
    {
        qputenv("LC_ALL", locale);
        forms_ = CreateForms(startupIn(*dir_));
        if (activate) {
            forms_.FormMain->show();
            if (!QTest::qWaitForWindowActive(forms_.FormMain.get())) forms_.FormMain->FormActivate();
        }
        return *forms_.FormMain;
    }
    void stop()
    {
        if (forms_.FormMain) forms_.FormMain->close();
        forms_ = {};
    }
    std::string key(const char* section, const char* name)
    {
        return ReadProfileString(ini_.toStdString(), section, name, "<missing>");
    }
    void put(const char* section, const char* name, const char* value)
    {
        QVERIFY(CreateUtf16ProfileIfMissing(ini_.toStdString()));
        QVERIFY(WriteProfileString(ini_.toStdString(), section, name, value));
    }
    QRect workArea() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // Closes the window as stop() does; the text of the message box that
    // closing shows, which is then answered with OK, or "" when none shows.
    QString stopAndTakeBox()
    {
        QString shown;
        QObject context;
        QTimer::singleShot(0, &context, [&shown] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->accept();
            }
        });
        stop();
        return shown;
    }

private slots:
    void init()
    {
        dir_.emplace();
        ini_ = dir_->path() + "/vorkelan.ini";
    }
    void cleanup()
    {
        forms_ = {};
        dir_.reset();
        qputenv("LC_ALL", "C.UTF-8");
    }

    // First run: the file is made holding only the UTF-16 mark, nothing is
    // computed, the window is centred in the work area, and the first save
    // writes every key in its fixed order.
    void firstRun()
    {
        TFormMain& f = start();
        QVERIFY(f.State().FirstActivationDone);
        const std::string version = "Ver " + GetFileVersionText();
        QCOMPARE(f.windowTitle().toStdString(), "Veltrano calculation " + version);
        QCOMPARE(fileBytes(ini_), QByteArray("\xFF\xFE"));
        QVERIFY(boxesOf(f) == NineBoxes{});
        QCOMPARE(text(f.LabelLat), std::string("Latitude"));
        QCOMPARE(text(f.LabelAlt), std::string("Altitude(m)"));
        const QRect area = workArea();
        const QRect frame = f.frameGeometry();
        QCOMPARE(frame.topLeft(), QPoint(area.left() + (area.width() - frame.width()) / 2,
                                         area.top() + (area.height() - frame.height()) / 2));
        QCOMPARE(forms_.FormReport->font().pointSize(), ReportFontSize(9, f.logicalDpiX()));
        QCOMPARE(QLocale().decimalPoint(), QString("."));
        QCOMPARE(std::string(std::setlocale(LC_NUMERIC, nullptr)), std::string("C"));
        QVERIFY(!f.ComboBoxDeg->lineEdit()->hasSelectedText());
        QVERIFY(!f.ComboBoxUnit->lineEdit()->hasSelectedText());

        stop();
        QStringList expected{"[Option]", "Version", "Lat1", "Lon1", "Alt1", "Lat2", "Lon2", "Alt2",
                             "AzFormat", "LengthUnit", "MainTop", "MainLeft",
                             "[Font]", "Char_set", "Font_Name", "Font_Size", "[Forward]"};
        for (const ForwardKeys* keys : {&kForwardEllipsoidKeys, &kForwardSpaceKeys})
            for (std::string_view name : *keys) expected << QString::fromUtf8(name.data(), name.size());
        expected << "[CsvFile]";
        for (std::string_view name : kCsvFileKeys) expected << QString::fromUtf8(name.data(), name.size());
        expected << "[Plane]";
        for (std::string_view name : kPlaneKeys) expected << QString::fromUtf8(name.data(), name.size());
        QCOMPARE(namesInFile(ini_), expected);
        QCOMPARE(key("Option", "Version"), version);
        QCOMPARE(key("Option", "Lat2"), std::string("35.71006 N"));
        QCOMPARE(key("Font", "Char_set"), std::string("0"));
        QCOMPARE(key("Font", "Font_Name"), std::string("Tahoma"));
        QCOMPARE(key("Font", "Font_Size"), std::string("9"));
        QCOMPARE(key("CsvFile", "Calculation"), std::string("inverse"));
        QCOMPARE(key("CsvFile", "AzFormat"), std::string());
        QCOMPARE(key("CsvFile", "Raw"), std::string("0"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("latitudeCaption");
        QTest::addColumn<QString>("charSet");
        QTest::addColumn<QString>("menuTitle");
        QTest::addColumn<QString>("forwardTitle");
        QTest::newRow("English") << QByteArray("en_GB.UTF-8") << "Latitude" << "0" << "&File" << "Forward in space";
        QTest::newRow("Japanese") << QByteArray("ja_JP.UTF-8") << u8"緯 度" << "1" << u8"ファイル(&F)"
                                  << u8"空間の順算";
    }

    // What one run leaves, the next one shows: inputs in any script, list
    // texts, position; the captions follow the locale of the run.
    void roundTrip()
    {
        QFETCH(QByteArray, locale);
        TFormMain& first = start(locale.constData());
        first.EditLat1->setText(u8"35 39 31.04 北");
        first.EditAlt2->setText("12.5");
        first.ComboBoxDeg->setCurrentIndex(1);
        first.ComboBoxUnit->setEditText("FEET");
        const QPoint where = workArea().topLeft() + QPoint(30, 40);
        first.move(where);
        stop();
        QTEST(QString::fromStdString(key("Font", "Char_set")), "charSet");

        TFormMain& second = start(locale.constData());
        QCOMPARE(second.EditLat1->text(), QString(u8"35 39 31.04 北"));
        QCOMPARE(text(second.EditAlt2), std::string("12.5"));
        QCOMPARE(text(second.ComboBoxDeg), std::string("dd.dddddddd"));
        QCOMPARE(text(second.ComboBoxUnit), std::string("FEET"));
        QCOMPARE(second.State().Units.LengthUnitIndex, TLengthUnit::Feet);
        QCOMPARE(second.frameGeometry().topLeft(), where);
        QTEST(second.LabelLat->text(), "latitudeCaption");
        QVERIFY(second.LabelAlt->text().endsWith("(ft)"));
        QVERIFY(boxesOf(second) == NineBoxes{});
        QTEST(second.File1->title(), "menuTitle");
        QTEST(forms_.FormForwardInSpace->windowTitle(), "forwardTitle");
        QCOMPARE(second.ClientArea->geometry(), QRect(0, second.MainMenu1->height(), 525, 243));
        QCOMPARE(second.size(), QSize(525, second.MainMenu1->height() + 243));
    }

    // Qt's own texts (here a message box's buttons) follow the captions'
    // language, and go back to English with English captions.
    void qtTextsFollowTheCaptions()
    {
        const auto buttonTexts = [] {
            QMessageBox box;
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            return QStringList{box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text(),
                               box.button(QMessageBox::Cancel)->text()};
        };
        start("ja_JP.UTF-8");
        // Debian's qt6-translations-l10n (scripts/setup) holds them.
        QCOMPARE(buttonTexts(), (QStringList{u8"はい(&Y)", u8"いいえ(&N)", u8"キャンセル"}));
        QCOMPARE(forms_.FormMain->LabelLat->text(), QString(u8"緯 度"));
        stop();
        start("C.UTF-8");
        QCOMPARE(buttonTexts(), (QStringList{"&Yes", "&No", "Cancel"}));
    }

    // The forward windows' inputs and lists come back at the next start,
    // each window its own; nothing is computed at start.
    void forwardWindowsRoundTrip()
    {
        start();
        FormForward& onEllipsoid = *forms_.FormForwardOnEllipsoid;
        FormForward& inSpace = *forms_.FormForwardInSpace;
        const QStringList ellipsoidTexts{u8"-12 34 56.7 南", "1.5", "20", "300", "1.25", "40"};
        const QStringList spaceTexts{"45", "-7.5", "2", "10 20 30", "95", "15"};
        for (int i = 0; i < 6; ++i) {
            onEllipsoid.inputs[i]->setText(ellipsoidTexts[i]);
            inSpace.inputs[i]->setText(spaceTexts[i]);
        }
        onEllipsoid.comboBoxUnit->setCurrentIndex(3);  // kilometer
        inSpace.comboBoxDeg->setEditText("DDMM.MMMMMM");
        onEllipsoid.buttonCalc->click();
        stop();

        start();
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(forms_.FormForwardOnEllipsoid->inputs[i]->text(), ellipsoidTexts[i]);
            QCOMPARE(forms_.FormForwardInSpace->inputs[i]->text(), spaceTexts[i]);
        }
        QCOMPARE(text(forms_.FormForwardOnEllipsoid->comboBoxUnit), std::string("kilometer"));
        QCOMPARE(text(forms_.FormForwardOnEllipsoid->comboBoxDeg), std::string("dd mm ss.ssss"));
        QCOMPARE(text(forms_.FormForwardInSpace->comboBoxDeg), std::string("DDMM.MMMMMM"));
        QCOMPARE(text(forms_.FormForwardOnEllipsoid->boxCaptions[4]), std::string("Ellipsoidal dis.(km)"));
        QVERIFY(forms_.FormForwardOnEllipsoid->results[0]->text().isEmpty());
    }

    // The choice of the last CSV file run comes back at the next start; a
    // calculation text that names none gives the main window's own, and a
    // file of an earlier version, which kept only the calculation, offers
    // the main window's lists, the default system and ellipsoidal heights.
    void csvFileChoiceRoundTrip()
    {
        start();
        forms_.FormMain->CsvFile->choice = {CalculationKind::ConvertFromPlane, "ddmm.mmmmmm", "feet", true, "utm54n",
                                            projection::HeightKind::AboveGeoid, true, "/srv/grids/geoid.gtx"};
        stop();
        QCOMPARE(key("CsvFile", "Calculation"), std::string("convert-from"));
        QCOMPARE(key("CsvFile", "AzFormat"), std::string("ddmm.mmmmmm"));
        QCOMPARE(key("CsvFile", "LengthUnit"), std::string("feet"));
        QCOMPARE(key("CsvFile", "Raw"), std::string("1"));
        QCOMPARE(key("CsvFile", "System"), std::string("utm54n"));
        QCOMPARE(key("CsvFile", "Heights"), std::string("geoid"));
        QCOMPARE(key("CsvFile", "Geoid"), std::string("file"));
        QCOMPARE(key("CsvFile", "GeoidFile"), std::string("/srv/grids/geoid.gtx"));
        const CsvFileFlow::Choice& back = start().CsvFile->choice;
        QCOMPARE(back.calculation, CalculationKind::ConvertFromPlane);
        QCOMPARE(back.angleFormat, std::string("ddmm.mmmmmm"));
        QCOMPARE(back.unit, std::string("feet"));
        QVERIFY(back.raw);
        QCOMPARE(back.planeSystem, std::string("utm54n"));
        QCOMPARE(back.heights, projection::HeightKind::AboveGeoid);
        QVERIFY(back.useGeoidFile);
        QCOMPARE(back.geoidFile, std::string("/srv/grids/geoid.gtx"));
        stop();
        put("CsvFile", "Calculation", "sideways");
        QCOMPARE(start().CsvFile->choice.calculation, CalculationKind::Inverse);
        stop();

        QFile::remove(ini_);
        put("CsvFile", "Calculation", "forward");
        const CsvFileFlow::Choice& earlier = start().CsvFile->choice;
        QCOMPARE(earlier.calculation, CalculationKind::ForwardOnEllipsoid);
        QCOMPARE(earlier.angleFormat, std::string());
        QCOMPARE(earlier.unit, std::string());
        QVERIFY(!earlier.raw);
        QCOMPARE(earlier.planeSystem, std::string());
        QCOMPARE(earlier.heights, projection::HeightKind::Ellipsoidal);
        QVERIFY(!earlier.useGeoidFile);
    }

    void fontKeys_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("storedCharSet");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("savedCharSet");
        QTest::addColumn<int>("savedSize");
        QTest::newRow("Japanese, Shift-JIS: face and size from the file")
            << QByteArray("ja_JP.UTF-8") << "128" << "Noto Sans CJK JP" << 128 << 12;
        QTest::newRow("Japanese, ANSI: default set and face, size 9")
            << QByteArray("ja_JP.UTF-8") << "0" << "Tahoma" << 1 << 9;
        QTest::newRow("English, 300 keeps its low 8 bits")
            << QByteArray("C.UTF-8") << "300" << "Noto Sans CJK JP" << 44 << 12;
    }

    // The font keys of the language in force; the character set and the
    // size go back to the file as they were read.
    void fontKeys()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QString, storedCharSet);
        QFETCH(QString, family);
        put("Font", "Char_set", storedCharSet.toUtf8().constData());
        put("Font", "Font_Name", "Noto Sans CJK JP");
        put("Font", "Font_Size", "12");
        TFormMain& f = start(locale.constData());
        QCOMPARE(f.font().family(), family);
        QCOMPARE(f.font().pointSize(), 9);
        QFETCH(int, savedSize);
        QCOMPARE(forms_.FormReport->font().family(), family);
        QCOMPARE(forms_.FormReport->font().pointSize(), ReportFontSize(savedSize, f.logicalDpiX()));
        stop();
        QFETCH(int, savedCharSet);
        QCOMPARE(key("Font", "Char_set"), std::to_string(savedCharSet));
        QCOMPARE(key("Font", "Font_Name"), family.toStdString());
        QCOMPARE(key("Font", "Font_Size"), std::to_string(savedSize));
    }

    void placement_data()
    {
        QTest::addColumn<QString>("top");   // stored MainTop, empty: missing
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("where");  // centre, or an edge of the work area
        QTest::newRow("none saved") << "" << "" << "centre";
        QTest::newRow("only MainTop saved") << "100" << "" << "centre";
        QTest::newRow("not a number") << "12px" << "5" << "centre";
        QTest::newRow("hexadecimal") << "0x40" << "$40" << "64,64";
        QTest::newRow("far right and below") << "100000" << "100000" << "bottom right";
        QTest::newRow("far left and above") << "-100000" << "-100000" << "top left";
        QTest::newRow("largest integers less one") << "2147483646" << "-2147483648" << "bottom left";
    }

    // A saved position comes back inside the work area of a screen.
    void placement()
    {
        QFETCH(QString, top);
        QFETCH(QString, left);
        QFETCH(QString, where);
        if (!top.isEmpty()) put("Option", "MainTop", top.toUtf8().constData());
        if (!left.isEmpty()) put("Option", "MainLeft", left.toUtf8().constData());
        TFormMain& f = start();
        const QRect area = workArea();
        const QSize size = f.frameGeometry().size();
        const int right = area.left() + area.width() - size.width();
        const int bottom = area.top() + area.height() - size.height();
        QPoint expected;
        if (where == "centre")
            expected = {area.left() + (area.width() - size.width()) / 2,
                        area.top() + (area.height() - size.height()) / 2};
        else if (where == "bottom right")
            expected = {right, bottom};
        else if (where == "top left")
            expected = area.topLeft();
        else if (where == "bottom left")
            expected = {area.left(), bottom};
        else
            expected = area.topLeft() + QPoint(64, 64);
        QCOMPARE(f.frameGeometry().topLeft(), expected);
    }

    // A box keeps the line break pasted with a spreadsheet cell, and the
    // calculation reads it fine; a settings value is one line, so the box's
    // first line is saved and every key after it is still written.
    void pastedLineBreaksDoNotStopTheSave()
    {
        TFormMain& f = start();
        QGuiApplication::clipboard()->setText("1 2 3\r\n");
        f.EditLat1->selectAll();
        f.EditLat1->paste();
        QCOMPARE(f.EditLat1->text(), QString("1 2 3\r\n"));
        f.ComboBoxUnit->setEditText("feet\n");
        stop();
        QCOMPARE(key("Option", "Lat1"), std::string("1 2 3"));
        QCOMPARE(key("Option", "Lon1"), std::string("139 44 43.6"));
        QCOMPARE(key("Option", "LengthUnit"), std::string("feet"));
        QCOMPARE(key("Font", "Font_Size"), std::string("9"));
        QVERIFY(key("Option", "MainLeft") != "<missing>");
    }

    // Files of old versions lose the Deg_Char key; list texts that name no
    // entry settle to the first entry; later activations load nothing.
    void oldFileAndLaterActivations()
    {
        put("Option", "Version", "Ver 0.90");  // older than this build and than "Ver 2.00"
        put("Option", "LengthUnit", "yard");
        put("Option", "AzFormat", "");
        put("Font", "Deg_Char", "1");
        TFormMain& f = start();
        QCOMPARE(key("Font", "Deg_Char"), std::string("<missing>"));
        QCOMPARE(text(f.ComboBoxUnit), std::string("millimeter"));
        QCOMPARE(text(f.ComboBoxDeg), std::string("dd mm ss.ssss"));
        QVERIFY(boxesOf(f) == NineBoxes{});

        put("Option", "Lat1", "1 2 3");
        f.setWindowTitle("changed");
        f.FormActivate();
        QCOMPARE(text(f.EditLat1), std::string("35 39 31.04"));
        QCOMPARE(f.windowTitle(), QString("changed"));
    }

    // A window manager that never activates the new window: the settings
    // load right after the window is shown all the same, and once only, so a
    // later activation does not replace what the user typed meanwhile.
    void loadsWithoutActivation()
    {
        put("Option", "Lat1", "1 2 3");
        qputenv("LC_ALL", "C.UTF-8");
        forms_ = CreateForms(startupIn(*dir_));
        TFormMain& f = *forms_.FormMain;
        struct NoActivation : QObject {
            bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::WindowActivate; }
        } noActivation;
        f.installEventFilter(&noActivation);
        f.show();
        QTRY_VERIFY(f.State().FirstActivationDone);
        QCOMPARE(text(f.EditLat1), std::string("1 2 3"));
        QCOMPARE(text(f.LabelLat), std::string("Latitude"));
        QVERIFY(f.windowTitle().startsWith("Veltrano calculation Ver "));

        f.removeEventFilter(&noActivation);
        f.EditLat1->setText("typed");
        put("Option", "Lat1", "4 5 6");
        f.hide();
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTest::qWait(20);
        QCOMPARE(text(f.EditLat1), std::string("typed"));
    }

    // A settings file that cannot be created (here a folder stands in its
    // place): the window works with its defaults and shows every caption;
    // closing it says that the settings were not saved, and why.
    void settingsFileCannotBeCreated()
    {
        QVERIFY(QDir().mkdir(ini_));
        TFormMain& f = start();
        QCOMPARE(f.State().IniFileName, ini_.toStdString());
        QCOMPARE(text(f.LabelLat), std::string("Latitude"));
        QCOMPARE(text(f.LabelFirstSt), std::string("Origin"));
        QCOMPARE(text(f.LabelAlt), std::string("Altitude(m)"));
        QCOMPARE(text(f.LabelElliDist), std::string("Ellipsoidal dis.(m)"));
        QCOMPARE(QLocale().decimalPoint(), QString("."));
        QCOMPARE(text(f.EditLat1), std::string("35 39 31.04"));
        QCOMPARE(stopAndTakeBox(), "The settings were not saved:\ncannot write \"" + ini_ + "\": Is a directory");
        QVERIFY(QFileInfo(ini_).isDir());
    }

    // Another program keeps a lock on the settings file (flock(1), holding a
    // shared lock for a minute): closing waits a little, then says so,
    // naming that program, and closes; the file keeps what it held.
    void settingsFileLockedByAnotherProgram()
    {
        TFormMain& f = start("ja_JP.UTF-8");
        f.EditLat1->setText("typed");
        const QByteArray before = fileBytes(ini_);
        QProcess holder;
        holder.start("flock", {"--shared", "--no-fork", ini_, "sleep", "60"});
        QVERIFY(holder.waitForStarted());
        const std::string named = "sleep (process " + std::to_string(holder.processId()) + ")";
        QTRY_VERIFY(DescribeLockHolders(ini_.toStdString()) == std::vector<std::string>{named});
        const QString shown = stopAndTakeBox();
        holder.kill();
        holder.waitForFinished();
        QCOMPARE(shown, QString::fromUtf8(u8"設定を保存できませんでした:\n\"") + ini_ +
                            "\" is locked by another program: " + QString::fromStdString(named));
        QCOMPARE(fileBytes(ini_), before);
    }

    // No settings location: the error is shown, the window works with its
    // defaults, and closing it writes no file anywhere.
    void settingsLocationError()
    {
        // The named folder does not exist, and the fallback folder would have
        // to be made inside a regular file.
        const QString blocker = dir_->path() + "/file";
        QVERIFY(QFile(blocker).open(QIODevice::WriteOnly));
        const QByteArray oldAppData = qgetenv("APPDATA");
        qputenv("APPDATA", blocker.toUtf8());
        Startup startup = startupIn(*dir_);
        startup.Arguments = {(dir_->path() + "/missing/vorkelan.ini").toStdString()};

        QString shown;
        QTimer::singleShot(0, [&shown] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->accept();
            }
        });
        forms_ = CreateForms(startup);
        forms_.FormMain->FormActivate();
        qputenv("APPDATA", oldAppData);

        QVERIFY2(shown.startsWith("Cannot create : " + blocker + "/"), qPrintable(shown));
        TFormMain& f = *forms_.FormMain;
        QVERIFY(f.State().IniFileName.empty());
        QCOMPARE(text(f.LabelLat), std::string("Latitude"));
        QCOMPARE(text(f.LabelAlt), std::string("Altitude(m)"));
        stop();
        QCOMPARE(QDir(dir_->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"file"});
    }
};

QTEST_MAIN(SettingsWindowTest)
#include "settings_window_test.moc"
