// The plane coordinates window: its boxes show what the calculation gives
// for the same texts (GSI's worked example among them, with the sign of the
// convergence in each caption language), the stations go to the main window
// and come back from it, errors are said and never shown as results, the
// geoid grid file is chosen once and remembered with the rest of the
// window, and everything fits in both languages.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <cmath>
#include <optional>

#include "../core/gtx_grid.h"
#include "app/form_plane.h"
#include "app/widget_helpers.h"
#include "app_fixture.h"
#include "platform/ini_file.h"
#include "projection/plane_projection.h"
#include "settings/settings_keys.h"
#include "text/angle_format.h"
#include "text/angle_text.h"

using namespace vorkelan;
using namespace vorkelan::test;

// Registering TUiLanguage as a metatype lets it serve as a QTest data column, so addColumn and
// QFETCH can carry the window language through the data rows.
Q_DECLARE_METATYPE(vorkelan::TUiLanguage)

namespace {

using projection::GeoidGrid;
using projection::HeightKind;
using projection::PlaneProjection;


// Writes the texts into the input boxes in box order: the first three are the origin's and the
// next three the destination's, as coreFor reads them. The list needs at least kPlaneInputCount
// entries, since every index up to that count is read.
void setInputs(FormPlane& w, const QStringList& texts)
{
    for (std::size_t i = 0; i < kPlaneInputCount; ++i) w.inputs[i]->setText(texts[static_cast<qsizetype>(i)]);
}
// Sets the edit text rather than choosing an index, so any typed name reaches the window as
// written, including mixed case such as "JP9" and names no list entry has, such as "jp20".
void setSystems(FormPlane& w, const QString& first, const QString& second)
{
    w.systemLists[0]->setEditText(first);
    w.systemLists[1]->setEditText(second);
}
// Collects the input texts in box order, so the result compares directly with the QStringList a
// data row typed in.
QStringList inputTexts(const FormPlane& w)
{
    QStringList out;
    for (const QLineEdit* box : w.inputs) out << box->text();
    return out;
}
// A default-constructed array holds only empty strings, so the error and restart tests compare
// against it to prove that no result box shows anything.
std::array<std::string, kPlaneResultCount> resultTexts(const FormPlane& w)
{
    std::array<std::string, kPlaneResultCount> out;
    for (std::size_t i = 0; i < kPlaneResultCount; ++i) out[i] = text(w.results[i]);
    return out;
}
// The results are laid out station by station, each station's block holding kPlaneStationResults
// boxes. The destination's result r is therefore at kPlaneStationResults + r, and the line's
// results follow both stations' blocks.
const QLineEdit* stationResult(const FormPlane& w, std::size_t station, PlaneStationResult r)
{
    return w.results[station * kPlaneStationResults + static_cast<std::size_t>(r)];
}

// What the calculation itself gives for the window's texts and lists, with
// the geoid grid file geoidPath (EGM96 when empty) where heights are above
// the geoid.
StationsOutput coreFor(const FormPlane& w, const QString& geoidPath = {})
{
    // Each system is looked up from its list's text exactly as the window shows it, so a test that
    // types a name checks the same lookup the window makes.
    PlaneProjection first(projection::FindPlaneSystem(text(w.systemLists[0])));
    PlaneProjection second(projection::FindPlaneSystem(text(w.systemLists[1])));
    std::optional<GeoidGrid> grid;
    // A grid is loaded only when heights are above the geoid. A path passed for ellipsoidal
    // heights is ignored, which lets the tests pass smallGeoid_ for every row.
    if (w.ChosenHeightKind() == HeightKind::AboveGeoid)
        grid.emplace(geoidPath.isEmpty() ? projection::DefaultGeoidModel()
                                         : projection::GeoidModelFromFile(geoidPath.toStdString()));
    // Null for ellipsoidal heights; when a grid is loaded, both stations' frames share it.
    GeoidGrid* const geoid = grid ? &*grid : nullptr;
    std::array<std::string, kPlaneInputCount> in;
    for (std::size_t i = 0; i < kPlaneInputCount; ++i) in[i] = text(w.inputs[i]);
    StationsOutput out;
    // The origin takes texts 0 to 2 and the destination 3 to 5. The units come from the window's
    // own angle format and unit lists, so the expected texts use the same format and unit as the
    // boxes.
    CalculateStations({{{{in[0], in[1], in[2]}, {in[3], in[4], in[5]}}}},
                      SettleUnits(text(w.comboBoxDeg), text(w.comboBoxUnit)).units,
                      {StationFrame{&first, geoid}, StationFrame{&second, geoid}}, out);
    return out;
}

// The GSI worked example for zone IX: 36°06′13.58925″ N, 140°05′16.27815″ E,
// where the convergence is about +0°08′59.9″ (grid north east of true north).
const QStringList kGsiExample{"11543.6883", "22916.2436", "0", "0", "0", "0"};

}  // namespace

// Each test gets freshly created forms. dir_ lasts for the whole test case, so the grid written
// once in initTestCase stays available to every test, while the settings file is removed after
// each one. forms_ owns the windows; main_ and plane_ only point into it and are cleared together
// with it.
class PlaneWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    Forms forms_;
    TFormMain* main_ = nullptr;
    FormPlane* plane_ = nullptr;
    QString smallGeoid_;

    // LC_ALL is set before the forms are created, so the language the forms start in follows this
    // locale; the captions test depends on that.
    void start(const char* locale = "C.UTF-8")
    {
        qputenv("LC_ALL", locale);
        forms_ = CreateForms(startupIn(dir_));
        main_ = forms_.FormMain.get();
        plane_ = forms_.FormPlaneCoordinates.get();
    }
    // Started and activated, so that the settings are read.
    void startActivated(const char* locale = "C.UTF-8")
    {
        start(locale);
        // When the window does not become active within the wait, FormActivate is called directly,
        // so the settings are read either way.
        main_->show();
        if (!QTest::qWaitForWindowActive(main_)) main_->FormActivate();
    }
    // The restart test reads the settings file right after this returns, so closing the main
    // window and dropping the forms is what writes the window's state to the file.
    void stop()
    {
        if (main_) main_->close();
        forms_ = {};
        main_ = nullptr;
        plane_ = nullptr;
    }
    // List entry 1 is "above the geoid"; after it is chosen, ChosenHeightKind reports AboveGeoid.
    // The sloped grid then replaces EGM96 for the computation.
    void useSmallGeoid(FormPlane& w)
    {
        w.comboBoxHeights->setCurrentIndex(1);
        w.UseGeoidFile(smallGeoid_);
    }

private slots:
    // The grid is written once. testing::slopedGtxGridHeight gives its height at any latitude and
    // longitude, which the calc test checks the shown geoid heights against.
    void initTestCase() { smallGeoid_ = writeSlopedGeoid(dir_.path() + "/small.gtx"); }
    void init() { start(); }
    // Removing the settings file keeps one test's saved window state from reaching the next test's
    // start. LC_ALL is reset because captions starts the forms under a Japanese locale.
    void cleanup()
    {
        stop();
        QFile::remove(dir_.path() + "/vorkelan.ini");
        qputenv("LC_ALL", "C.UTF-8");
    }

    // The menu entry opens the window over the main window, not modal; its
    // size holds against maximising; Close and Escape only hide it.
    void menuOpensTheWindow()
    {
        main_->show();
        QVERIFY(QTest::qWaitForWindowExposed(main_));
        main_->PlaneCoordinates1->trigger();
        FormPlane& w = *plane_;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The window opens without being modal, so the main window stays usable beside it.
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(w.windowTitle(), QString("Plane coordinates"));
        const QSize size = w.size();
        // Maximising must leave the size unchanged, which holds only while the window's size is
        // fixed.
        w.showMaximized();
        QCOMPARE(w.size(), size);
        w.buttonClose->click();
        QVERIFY(w.isHidden());
        main_->PlaneCoordinates1->trigger();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Escape is sent to a focused input box, not to the window itself, so the key has to reach
        // the window from a child widget.
        w.inputs[4]->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(w.isHidden());
        QVERIFY(main_->isVisible());
    }

    // Each row gives the two systems, the six input texts, whether heights are above the geoid,
    // the language, the origin's expected coordinate captions, the start of its convergence text,
    // and whether the line results are filled.
    void calcShowsTheCalculation_data()
    {
        QTest::addColumn<QStringList>("systems");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<bool>("aboveGeoid");
        QTest::addColumn<TUiLanguage>("language");
        QTest::addColumn<QStringList>("coordinateCaptions");  // the origin's two
        QTest::addColumn<QString>("convergence");             // the origin's, as it starts
        QTest::addColumn<bool>("gridLine");
        QTest::newRow("GSI example, English: the convergence γ")
            << QStringList{"jp9", "jp9"} << kGsiExample << false << TUiLanguage::English
            << QStringList{"X(m)", "Y(m)"} << "+  0°08'59.9" << true;
        // "JP9" in the first list checks that system names are found regardless of case. In
        // Japanese the caption names a different angle, so the same convergence is shown with the
        // opposite sign.
        QTest::newRow("GSI example, Japanese: 真北方向角, −γ")
            << QStringList{"JP9", "jp9"} << kGsiExample << false << TUiLanguage::Japanese
            << QStringList{u8"X座標(m)", u8"Y座標(m)"} << "-  0°08'59.9" << true;
        QTest::newRow("UTM, easting first, above the geoid")
            << QStringList{"utm54n", "utm54n"} << QStringList{"409000", "3985000", "25", "412345.678", "3991234.5", "40"}
            << true << TUiLanguage::English << QStringList{"Easting(m)", "Northing(m)"} << "-  0°35'" << true;
        // With two different systems, the row expects all three line boxes to stay empty.
        QTest::newRow("two systems: no line on either plane")
            << QStringList{"jp9", "jp10"} << QStringList{"0", "0", "0", "0", "0", "0"} << false
            << TUiLanguage::English << QStringList{"X(m)", "Y(m)"} << "+  0°00'00.0000" << false;
    }
    // Calc shows each station's conversion and the line exactly as the
    // calculation gives them for the same texts.
    void calcShowsTheCalculation()
    {
        QFETCH(QStringList, systems);
        QFETCH(QStringList, inputs);
        QFETCH(bool, aboveGeoid);
        QFETCH(TUiLanguage, language);
        FormPlane& w = *plane_;
        w.ApplyLanguage(language);
        setSystems(w, systems[0], systems[1]);
        setInputs(w, inputs);
        if (aboveGeoid) useSmallGeoid(w);
        w.buttonCalc->click();
        // The error label is printed on failure, so a refused input shows why.
        QVERIFY2(w.labelError->text().isEmpty(), qPrintable(w.labelError->text()));

        // Passing the small grid's path is harmless for ellipsoidal rows, since coreFor loads a
        // grid only above the geoid.
        const StationsOutput core = coreFor(w, smallGeoid_);
        QVERIFY(!core.error);
        for (std::size_t i = 0; i < kPlaneStations; ++i) {
            const StationOutput& s = core.stations[i];
            QCOMPARE(text(stationResult(w, i, PlaneStationResult::Latitude)), s.lat.text);
            QCOMPARE(text(stationResult(w, i, PlaneStationResult::Longitude)), s.lon.text);
            QCOMPARE(text(stationResult(w, i, PlaneStationResult::EllipsoidalHeight)), s.ellipsoidalHeight.text);
            QCOMPARE(text(stationResult(w, i, PlaneStationResult::GeoidHeight)), s.geoidHeight.text);
            QCOMPARE(text(stationResult(w, i, PlaneStationResult::ScaleFactor)), s.scaleFactor.text);
            // Only the sign differs between the languages. The expected text is formatted with the
            // window's azimuth decimals and signs in degrees, minutes and seconds, so the sign,
            // padding and precision must all match.
            const double shownDeg = language == TUiLanguage::Japanese ? -s.convergence.value : s.convergence.value;
            QCOMPARE(text(stationResult(w, i, PlaneStationResult::Convergence)),
                     FormatAngle(shownDeg, kAzimuthDecimals, kAzimuthSigns, TAngleFormat::DegMinSec));
            // Above the geoid, the height the calculation used must be the small grid's own value
            // at the station, within 1e-5. For ellipsoidal heights, the geoid box must stay empty
            // rather than show a zero.
            if (aboveGeoid)
                QVERIFY(std::fabs(s.geoidHeight.value - testing::slopedGtxGridHeight(s.lat.value, s.lon.value)) < 1e-5);
            else
                QVERIFY(text(stationResult(w, i, PlaneStationResult::GeoidHeight)).empty());
        }
        const std::array<std::string, kPlaneResultCount> shown = resultTexts(w);
        // Results 12 to 14 are the line's grid distance, grid bearing and line scale factor.
        QCOMPARE(shown[12], core.gridDistance.text);
        QCOMPARE(shown[13], core.gridBearing.text);
        QCOMPARE(shown[14], core.lineScaleFactor.text);
        QFETCH(bool, gridLine);
        // The line boxes are filled exactly when the row says the line is computed. In the
        // two-systems row, distance, bearing and scale factor are all empty.
        QCOMPARE(!shown[12].empty(), gridLine);

        QFETCH(QStringList, coordinateCaptions);
        QCOMPARE(w.inputCaptions[0]->text(), coordinateCaptions[0]);
        QCOMPARE(w.inputCaptions[1]->text(), coordinateCaptions[1]);
        // Checked only for the worked example: the origin's first result, its latitude, must
        // reproduce the published value to five decimals of a second.
        if (inputs == kGsiExample) QCOMPARE(text(w.results[0]), std::string("N 36°06'13.58925\""));
        QFETCH(QString, convergence);
        // Only the start of the text is compared. It holds the sign, padding and first digits, so
        // a rounding change in later digits does not break the row.
        QVERIFY2(stationResult(w, 0, PlaneStationResult::Convergence)->text().startsWith(convergence),
                 qPrintable(stationResult(w, 0, PlaneStationResult::Convergence)->text()));
    }

    void toMainWindowComputesThere_data()
    {
        QTest::addColumn<QString>("planeUnit");
        QTest::addColumn<QString>("mainUnit");
        QTest::addColumn<bool>("aboveGeoid");
        // The plane window's unit and the main window's unit are set separately. The last row
        // makes them differ, so heights must be converted between the two.
        QTest::newRow("metres in both, ellipsoidal heights") << "meter" << "meter" << false;
        QTest::newRow("metres in both, above the geoid") << "meter" << "meter" << true;
        QTest::newRow("feet here, nautical miles there") << "feet" << "nautical mile" << true;
    }
    // To main window puts both stations into the main window as the very
    // doubles the calculation found, the heights ellipsoidal, and computes
    // there: with the same unit, the main window's nine boxes are the
    // calculation's nine results for the plane texts.
    void toMainWindowComputesThere()
    {
        QFETCH(QString, planeUnit);
        QFETCH(QString, mainUnit);
        QFETCH(bool, aboveGeoid);
        FormPlane& w = *plane_;
        // The window's unit is typed as edit text, as a user would type it.
        w.comboBoxUnit->setEditText(planeUnit);
        main_->ComboBoxUnit->setEditText(mainUnit);
        setInputs(w, {"-37870.5126", "-7957.6032", "12.5", "-26543.21", "4567.891", "-3.25"});
        if (aboveGeoid) useSmallGeoid(w);
        w.buttonToMainWindow->click();
        QVERIFY(w.labelError->text().isEmpty());

        const StationsOutput core = coreFor(w, smallGeoid_);
        // No angle format is given because only the height unit is used below. HeightMetres turns
        // the main window's height text back into metres.
        const UnitState there = SettleUnits("", mainUnit.toStdString()).units;
        QLineEdit* const lat[] = {main_->EditLat1, main_->EditLat2};
        QLineEdit* const lon[] = {main_->EditLon1, main_->EditLon2};
        QLineEdit* const alt[] = {main_->EditAlt1, main_->EditAlt2};
        for (std::size_t i = 0; i < kPlaneStations; ++i) {
            // Exact equality: the text written into the main window must parse back to the very
            // double the calculation found, not merely to a close value.
            QCOMPARE(ParseAngleText(text(lat[i])), core.stations[i].lat.value);
            QCOMPARE(ParseAngleText(text(lon[i])), core.stations[i].lon.value);
            // Even when the heights were typed above the geoid, the main window receives
            // ellipsoidal heights. These are compared in metres within 1e-9, after the main
            // window's unit is converted back.
            const double hM = there.HeightMetres(ReadNumberText(text(alt[i])).value());
            QVERIFY(std::fabs(hM - core.stations[i].ellipsoidalHeight.value) < 1e-9);
        }
        // Only with the same unit on both sides can the main window's nine results equal those
        // computed from the plane texts. In every row, they must agree with what the main window
        // itself computes for its boxes.
        if (planeUnit == mainUnit) QCOMPARE(show(boxesOf(*main_)), show(boxesOf(core)));
        QCOMPARE(show(boxesOf(*main_)), show(boxesOf(coreResultFor(*main_))));
        // A non-empty distance shows that the main window really computed after receiving the
        // stations.
        QVERIFY(!main_->EditDistb->text().isEmpty());
    }

    void fromMainWindowRoundTrip_data()
    {
        QTest::addColumn<QStringList>("systems");
        QTest::addColumn<QStringList>("mainInputs");
        QTest::addColumn<QString>("mainUnit");
        QTest::addColumn<bool>("aboveGeoid");
        // Main window texts come in several forms: degrees, minutes and seconds separated by
        // spaces, decimal degrees with a hemisphere letter, and plain decimal degrees.
        QTest::newRow("jp9, ellipsoidal")
            << QStringList{"jp9", "jp9"} << QStringList{"35 39 31.04", "139 44 43.6", "0", "35.71006 N", "139.810697 E", "0"}
            << "meter" << false;
        // Heights in feet, read above the geoid, with two different systems, so a height is
        // converted twice and each station goes through its own system.
        QTest::newRow("jp9 and jp10, above the geoid, heights in feet")
            << QStringList{"jp9", "jp10"} << QStringList{"36 30", "140 15", "1000", "36.75", "140.75", "-50"}
            << "feet" << true;
        // The destination lies across the zone edge at 138° E.
        QTest::newRow("utm54n across its zone's edge")
            << QStringList{"utm54n", "utm54n"} << QStringList{"35.25", "138.5", "25", "35.4", "137.6", "75"}
            << "meter" << false;
    }
    // From main window writes the main window's stations into the chosen
    // systems, with the height above the geoid where that is typed; To main
    // window then gives the main window's stations back within 1e-9° and
    // 1 µm.
    void fromMainWindowRoundTrip()
    {
        QFETCH(QStringList, systems);
        QFETCH(QStringList, mainInputs);
        QFETCH(QString, mainUnit);
        QFETCH(bool, aboveGeoid);
        FormPlane& w = *plane_;
        setSystems(w, systems[0], systems[1]);
        if (aboveGeoid) useSmallGeoid(w);
        main_->ComboBoxUnit->setEditText(mainUnit);
        // The order is latitude, longitude, height for the origin, then the same for the
        // destination, so i % 3 == 2 picks out the heights below.
        QLineEdit* const boxes[] = {main_->EditLat1, main_->EditLon1, main_->EditAlt1,
                                    main_->EditLat2, main_->EditLon2, main_->EditAlt2};
        for (int i = 0; i < 6; ++i) boxes[i]->setText(mainInputs[i]);
        const UnitState mainUnits = SettleUnits("", mainUnit.toStdString()).units;
        std::array<double, 6> before;  // degrees and metres
        // Reference values in degrees and metres, taken before anything is written. Heights go
        // through the main window's unit; angles go through the same parser the main window uses.
        for (int i = 0; i < 6; ++i)
            before[i] = i % 3 == 2 ? mainUnits.HeightMetres(ReadNumberText(text(boxes[i])).value())
                                   : ParseAngleText(text(boxes[i]));

        w.buttonFromMainWindow->click();
        QVERIFY2(w.labelError->text().isEmpty(), qPrintable(w.labelError->text()));
        // The calculation is rerun from the texts that From main window wrote. A station can only
        // come back within 1e-9° if the written coordinates carry enough digits.
        const StationsOutput core = coreFor(w, smallGeoid_);
        for (std::size_t i = 0; i < kPlaneStations; ++i) {
            const StationOutput& s = core.stations[i];
            QVERIFY(std::fabs(s.lat.value - before[3 * i]) < 1e-9);
            QVERIFY(std::fabs(s.lon.value - before[3 * i + 1]) < 1e-9);
            QVERIFY(std::fabs(s.ellipsoidalHeight.value - before[3 * i + 2]) < 1e-6);
            // Above the geoid the altitude typed is H = h − N.
            const double typedM = ReadNumberText(text(w.inputs[3 * i + 2])).value();
            // The typed altitude plus the geoid height must give back the main window's
            // ellipsoidal height. With ellipsoidal heights, N counts as 0, so the typed value is h
            // itself.
            QVERIFY(std::fabs(typedM + (aboveGeoid ? s.geoidHeight.value : 0) - before[3 * i + 2]) < 1e-6);
        }
        // From main window also computes, so the origin's latitude box already shows the
        // calculation's text.
        QCOMPARE(resultTexts(w)[0], core.stations[0].lat.text);

        // Back to the main window, then every box is reread in degrees and metres and compared
        // with the values from before the first transfer.
        w.buttonToMainWindow->click();
        double worstDeg = 0, worstM = 0;
        for (int i = 0; i < 6; ++i) {
            const double after = i % 3 == 2 ? mainUnits.HeightMetres(ReadNumberText(text(boxes[i])).value())
                                            : ParseAngleText(text(boxes[i]));
            const double off = std::fabs(after - before[static_cast<std::size_t>(i)]);
            // Heights within 1e-6 m and angles within 1e-9°. On failure, the box number and its
            // text are printed.
            QVERIFY2(off < (i % 3 == 2 ? 1e-6 : 1e-9), qPrintable(QString("box %1: %2").arg(i).arg(boxes[i]->text())));
            double& worst = i % 3 == 2 ? worstM : worstDeg;
            worst = std::max(worst, off);
        }
        // Prints the largest differences seen, to show how close the round trip comes, not only
        // that it passed.
        qInfo("there and back: %.2g° in latitude and longitude, %.2g m in height", worstDeg, worstM);
    }

    void errors_data()
    {
        QTest::addColumn<QStringList>("systems");
        QTest::addColumn<QStringList>("inputs");
        // A "damaged" grid is written as a text file, so opening it as a grid must fail.
        QTest::addColumn<QString>("geoid");     // none, small, or damaged (a file that is no grid)
        // An empty value means the error comes from the plane texts through To main window.
        // Otherwise the value is typed as the main window's origin latitude and From main window
        // is used.
        QTest::addColumn<QString>("mainLat1");  // for From main window; empty: Calc
        QTest::addColumn<TUiLanguage>("language");
        QTest::addColumn<QString>("message");  // part of it
        const QStringList jp9{"jp9", "jp9"};
        const QStringList good{"-37870.5126", "-7957.6032", "0", "-32167.2211", "-2048.2151", "0"};
        // Each copy of good changes exactly one thing, so every row tests a single cause.
        QStringList badX = good, noNorthing = good, farAway = good, south = good, heightWithUnit = good;
        badX[0] = "abc";
        heightWithUnit[5] = "25 m";
        noNorthing[4] = "";
        farAway[0] = "1e8";
        south[3] = "-300000";  // some 33.3° N, south of the small grid
        QTest::newRow("unreadable X") << jp9 << badX << "none" << "" << TUiLanguage::English << "cannot read origin X";
        QTest::newRow("unreadable X, Japanese")
            << jp9 << badX << "none" << "" << TUiLanguage::Japanese << u8"出発地のX座標を読み取れません";
        QTest::newRow("unreadable northing") << QStringList{"jp9", "utm54n"} << noNorthing << "none" << ""
                                             << TUiLanguage::English << "cannot read destination northing";
        QTest::newRow("coordinates outside the system")
            << jp9 << farAway << "none" << "" << TUiLanguage::English
            << "x 100000000, y -7957.6032 in jp9 cannot be converted to latitude and longitude";
        QTest::newRow("no such system") << QStringList{"jp9", "jp20"} << good << "none" << "" << TUiLanguage::English
                                        << "unknown coordinate system \"jp20\"";
        // The Japanese message keeps the system lookup's own text after its Japanese prefix, so
        // only the prefix and the start of that text are matched.
        QTest::newRow("no such system, Japanese") << QStringList{"jp9", "jp20"} << good << "none" << ""
                                                  << TUiLanguage::Japanese << u8"座標系を使えません: unknown";
        QTest::newRow("a system on another ellipsoid") << QStringList{"EPSG:32654", "jp9"} << good << "none" << ""
                                                       << TUiLanguage::English << "not on GRS80";
        QTest::newRow("a point outside the geoid grid")
            << jp9 << south << "small" << "" << TUiLanguage::English << "lies outside the geoid grid small.gtx";
        QTest::newRow("a point outside the geoid grid, Japanese")
            << jp9 << south << "small" << "" << TUiLanguage::Japanese << u8"ジオイド高を求められません: latitude 33.";
        QTest::newRow("a grid that cannot be read")
            << jp9 << good << "damaged" << "" << TUiLanguage::English << "not-a-grid.gtx cannot be read";
        QTest::newRow("a grid that cannot be read, Japanese")
            << jp9 << good << "damaged" << "" << TUiLanguage::Japanese << u8"ジオイドを読めません: the geoid grid file";
        QTest::newRow("the main window's latitude cannot be read")
            << jp9 << good << "none" << "abc" << TUiLanguage::English << "cannot read the main window's origin latitude";
        QTest::newRow("the main window's latitude, Japanese")
            << jp9 << good << "none" << "abc" << TUiLanguage::Japanese << u8"メイン画面の出発地の緯度を読み取れません";
        // A unit typed after the number makes the height unreadable, rather than being taken as
        // metres.
        QTest::newRow("an altitude that is no number") << jp9 << heightWithUnit << "none" << "" << TUiLanguage::English
                                                       << "cannot read destination ellipsoidal ht.";
        QTest::newRow("the main window's latitude beyond 90°")
            << jp9 << good << "none" << "95" << TUiLanguage::English
            << "the main window's origin latitude is outside ±90°";
        QTest::newRow("the main window's latitude marked east, Japanese")
            << jp9 << good << "none" << "139.8 E" << TUiLanguage::Japanese << u8"メイン画面の出発地の緯度に東西の記号があります";
        // The error comes from the main window's station, not from the plane texts, so the geoid
        // must also be checked for positions read from the main window.
        QTest::newRow("the main window's station outside the geoid grid")
            << jp9 << good << "small" << "34.5" << TUiLanguage::English << "latitude 34.5, longitude";
    }
    // An error shows a message in the window's language, in full, and no
    // result at all (never a geoid height of 0); the inputs stay as typed,
    // To main window leaves the main window alone, and the next good
    // calculation clears the message.
    void errors()
    {
        QFETCH(QStringList, systems);
        QFETCH(QStringList, inputs);
        QFETCH(QString, geoid);
        QFETCH(QString, mainLat1);
        QFETCH(TUiLanguage, language);
        FormPlane& w = *plane_;
        w.ApplyLanguage(language);
        // A first good calculation fills the results, so the later empty check proves that the
        // error cleared them rather than that nothing was ever shown.
        w.buttonCalc->click();
        QVERIFY(!w.results[0]->text().isEmpty());
        setInputs(w, inputs);
        setSystems(w, systems[0], systems[1]);
        if (geoid == "small") useSmallGeoid(w);
        // Written at the point of use, so that the window first meets the unreadable file when the
        // heights need it.
        if (geoid == "damaged") {
            const QString damaged = dir_.path() + "/not-a-grid.gtx";
            QFile f(damaged);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("a text, not a grid\n");
            f.close();
            w.comboBoxHeights->setCurrentIndex(1);
            w.UseGeoidFile(damaged);
        }
        // Snapshots of the main window's results and destination latitude, taken before the
        // failing transfer. The checks after it show that a refused transfer changes nothing
        // there.
        const NineBoxes mainBefore = boxesOf(*main_);
        const QString mainLat2 = main_->EditLat2->text();
        if (mainLat1.isEmpty()) {
            w.buttonToMainWindow->click();
        } else {
            main_->EditLat1->setText(mainLat1);
            w.buttonFromMainWindow->click();
        }
        QFETCH(QString, message);
        QVERIFY2(w.labelError->text().contains(message), qPrintable(w.labelError->text()));
        // No result at all may remain, not even station values that could still be computed before
        // the error.
        QCOMPARE(resultTexts(w), (std::array<std::string, kPlaneResultCount>{}));
        // The inputs stay as typed, even for a From main window that failed part way.
        QCOMPARE(inputTexts(w), inputs);
        QVERIFY(boxesOf(*main_) == mainBefore);
        QCOMPARE(main_->EditLat2->text(), mainLat2);
        // The whole message shows, on its two lines at most.
        const QRect needed = w.labelError->fontMetrics().boundingRect(
            QRect(0, 0, w.labelError->width(), 1000), Qt::TextWordWrap, w.labelError->text());
        QVERIFY2(needed.height() <= w.labelError->height(), qPrintable(w.labelError->text()));

        // A good state again, with ellipsoidal heights so that no grid is used. Return in the
        // first input box must then compute and clear the message.
        setSystems(w, "jp9", "jp9");
        setInputs(w, {"0", "0", "0", "1000", "1000", "0"});
        w.comboBoxHeights->setCurrentIndex(0);
        QTest::keyClick(w.inputs[0], Qt::Key_Return);
        QVERIFY2(w.labelError->text().isEmpty(), qPrintable(w.labelError->text()));
        QVERIFY(!w.results[0]->text().isEmpty());
    }

    // Geoid file… opens a file dialog in the caption language; the file
    // chosen becomes the geoid list's second entry and is computed with;
    // EGM96 can be chosen again beside it.
    void geoidFileIsChosenOnce()
    {
        FormPlane& w = *plane_;
        // The file button is enabled only while heights are above the geoid.
        QVERIFY(!w.buttonGeoidFile->isEnabled());  // ellipsoidal heights need no geoid
        w.comboBoxHeights->setCurrentIndex(1);
        QVERIFY(w.buttonGeoidFile->isEnabled());
        QCOMPARE(w.comboBoxGeoid->count(), 1);
        QCOMPARE(w.comboBoxGeoid->currentText(), QString("EGM96 (global)"));
        // Choosing above-geoid heights has already computed with EGM96, without Calc, so result 3
        // (the origin's geoid height) is non-empty.
        const std::string egm96 = text(w.results[3]);
        QVERIFY(!egm96.empty());

        w.buttonGeoidFile->click();
        // The window hands out its dialog, so the test can work it without a native dialog.
        QFileDialog* dialog = w.GeoidFileDialog();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QString("Geoid grid file"));
        dialog->selectFile(smallGeoid_);
        // QFileDialog overrides accept, and calling it through QDialog still dispatches to that
        // override, so the chosen file is handled as it is when the user presses Open.
        static_cast<QDialog*>(dialog)->accept();  // as its Open button does
        QCOMPARE(w.comboBoxGeoid->count(), 2);
        QCOMPARE(w.comboBoxGeoid->currentText(), QString("small.gtx"));
        // The list shows only the file name; the tooltip keeps the full absolute path.
        QCOMPARE(w.comboBoxGeoid->itemData(1, Qt::ToolTipRole).toString(), QFileInfo(smallGeoid_).absoluteFilePath());
        const StationsOutput core = coreFor(w, smallGeoid_);
        // Accepting the file also recomputed: the origin's geoid height now comes from the small
        // grid.
        QCOMPARE(text(w.results[3]), core.stations[0].geoidHeight.text);

        // Switching back to EGM96 recomputes the earlier value and keeps the file as a second
        // entry, so it can be chosen again without the dialog.
        w.comboBoxGeoid->setCurrentIndex(0);
        QCOMPARE(text(w.results[3]), egm96);
        QCOMPARE(w.comboBoxGeoid->count(), 2);
    }

    // Everything comes back at the next start, nothing is computed then; a
    // settings file of an earlier version, without the window's section,
    // loads as it is, gives the window its defaults, and keeps its own keys
    // in their places when the section is added at its end.
    void settingsSurviveARestart()
    {
        // The test's own start is replaced with an activated one, because the settings are read
        // only on activation.
        stop();
        const QString ini = dir_.path() + "/vorkelan.ini";
        startActivated();
        FormPlane& w = *plane_;
        // Mixed case and an EPSG name are saved and restored as typed, not normalised.
        setSystems(w, "UTM54N", "EPSG:6677");
        setInputs(w, {"409000", "3985000", "25", "-1.5", "2.5", "3"});
        useSmallGeoid(w);
        // Format entry 1 is the decimal-degree format whose text is checked after the restart.
        w.comboBoxDeg->setCurrentIndex(1);
        w.comboBoxUnit->setEditText("feet");
        stop();

        startActivated();
        FormPlane& again = *plane_;
        QCOMPARE(text(again.systemLists[0]), std::string("UTM54N"));
        QCOMPARE(text(again.systemLists[1]), std::string("EPSG:6677"));
        QCOMPARE(inputTexts(again), (QStringList{"409000", "3985000", "25", "-1.5", "2.5", "3"}));
        QCOMPARE(again.ChosenHeightKind(), HeightKind::AboveGeoid);
        QCOMPARE(again.comboBoxGeoid->currentText(), QString("small.gtx"));
        QCOMPARE(text(again.comboBoxDeg), std::string("dd.dddddddd"));
        QCOMPARE(text(again.comboBoxUnit), std::string("feet"));
        // The coordinate captions follow the restored UTM system and stay in metres. The height
        // caption reflects both above-geoid heights and the feet unit.
        QCOMPARE(again.inputCaptions[0]->text(), QString("Easting(m)"));
        QCOMPARE(again.inputCaptions[2]->text(), QString("Orthometric ht.(ft)"));
        // Nothing is computed at start, so every result box is empty, even though the inputs are
        // complete.
        QCOMPARE(resultTexts(again), (std::array<std::string, kPlaneResultCount>{}));
        // EGM96 chosen again: the file stays remembered.
        again.comboBoxGeoid->setCurrentIndex(0);
        stop();
        QCOMPARE(ReadProfileString(ini.toStdString(), "Plane", "Geoid", ""), std::string("egm96"));
        startActivated();
        QCOMPARE(plane_->comboBoxGeoid->count(), 2);
        QCOMPARE(plane_->comboBoxGeoid->currentIndex(), 0);
        stop();

        // A file as an earlier version wrote it, with values that name nothing.
        QVERIFY(QFile::remove(ini));
        // A UTF-16 settings file holding only keys of other sections, so the window finds no
        // section of its own.
        QVERIFY(CreateUtf16ProfileIfMissing(ini.toStdString()));
        QVERIFY(WriteProfileString(ini.toStdString(), "Option", "Lat1", "35"));
        QVERIFY(WriteProfileString(ini.toStdString(), "Font", "Font_Name", "Tahoma"));
        QVERIFY(WriteProfileString(ini.toStdString(), "CsvFile", "Calculation", "forward"));
        startActivated();
        // With no section of its own, the window starts from its defaults: jp9, the default origin
        // X and ellipsoidal heights. The main window's key is still read.
        QCOMPARE(text(plane_->systemLists[0]), std::string("jp9"));
        QCOMPARE(inputTexts(*plane_)[0], QString("-37870.5126"));
        QCOMPARE(plane_->ChosenHeightKind(), HeightKind::Ellipsoidal);
        QCOMPARE(plane_->comboBoxGeoid->count(), 1);
        QCOMPARE(main_->EditLat1->text(), QString("35"));
        stop();
        // Stopping writes the window's section while keeping the other sections' keys.
        QCOMPARE(ReadProfileString(ini.toStdString(), "Plane", "System1", ""), std::string("jp9"));
        QCOMPARE(ReadProfileString(ini.toStdString(), "CsvFile", "Calculation", ""), std::string("forward"));

        // Values that name no choice, and a file setting with no file, fall back to ellipsoidal
        // heights and EGM96 instead of failing.
        QVERIFY(WriteProfileString(ini.toStdString(), "Plane", "Heights", "sideways"));
        QVERIFY(WriteProfileString(ini.toStdString(), "Plane", "Geoid", "file"));
        QVERIFY(WriteProfileString(ini.toStdString(), "Plane", "GeoidFile", ""));
        startActivated();
        QCOMPARE(plane_->ChosenHeightKind(), HeightKind::Ellipsoidal);
        QCOMPARE(plane_->comboBoxGeoid->currentIndex(), 0);
    }

    // Both languages' captions, the lists' entries among them.
    void captions_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QStringList>("captions");  // title, rows, the origin's boxes, the line's
        QTest::newRow("English") << QByteArray("C.UTF-8")
                                 << QStringList{"Plane coordinates", "Origin", "Destination", "Line", "Heights",
                                                "Coordinate system", "X(m)", "Y(m)", "Ellipsoidal ht.(m)",
                                                "Latitude", "Longitude", "Ellipsoidal ht.(m)", "Geoid height(m)",
                                                "Convergence", "Scale factor", "Grid distance(m)", "Grid bearing",
                                                "Line scale factor", "Heights are", "ellipsoidal",
                                                "above the geoid", "Geoid model", "EGM96 (global)",
                                                u8"&Plane coordinates…"};
        QTest::newRow("Japanese") << QByteArray("ja_JP.UTF-8")
                                  << QStringList{u8"平面直角座標", u8"出発地", u8"目的地", u8"測線", u8"高さ",
                                                 u8"座標系", u8"X座標(m)", u8"Y座標(m)", u8"楕円体高(m)",
                                                 u8"緯 度", u8"経 度", u8"楕円体高(m)", u8"ジオイド高(m)",
                                                 u8"真北方向角", u8"縮尺係数", u8"平面距離(m)", u8"方向角",
                                                 u8"平均縮尺係数", u8"入力する高さ", u8"楕円体高", u8"標高",
                                                 u8"ジオイドモデル", u8"EGM96 (全球)", u8"平面直角座標(&P)…"};
    }
    void captions()
    {
        QFETCH(QByteArray, locale);
        stop();
        // A fresh start under the row's locale, so the captions come from the language chosen at
        // startup, not from ApplyLanguage.
        startActivated(locale.constData());
        const FormPlane& w = *plane_;
        QStringList shown{w.windowTitle()};
        for (const QLabel* row : w.rowCaptions) shown << row->text();
        shown << w.systemCaptions[0]->text();
        // Only the origin's input captions are taken, and all stations' result captions share the
        // first station's texts; the line's captions follow all station blocks.
        for (std::size_t i = 0; i < kPlaneInputsPerStation; ++i) shown << w.inputCaptions[i]->text();
        for (std::size_t i = 0; i < kPlaneStationResults; ++i) shown << w.resultCaptions[i]->text();
        for (std::size_t i = 0; i < kPlaneLineResults; ++i)
            shown << w.resultCaptions[kPlaneStations * kPlaneStationResults + i]->text();
        shown << w.labelHeightKind->text() << w.comboBoxHeights->itemText(0) << w.comboBoxHeights->itemText(1)
              << w.labelGeoid->text() << w.comboBoxGeoid->itemText(0) << main_->PlaneCoordinates1->text();
        // QTEST compares the collected list with the row's captions column, entry by entry, in
        // order.
        QTEST(shown, "captions");
    }

    // Every caption, button text and result fits its control, in both
    // languages, every unit and every format: nothing is cut off.
    void everythingFits()
    {
        FormPlane& w = *plane_;
        // Far south in UTM beside a system in US survey feet; heights above
        // EGM96, large and in every unit.
        setSystems(w, "utm60s", "EPSG:2229");
        // Large heights of both signs in UTM south beside a system in US survey feet, giving the
        // widest numbers and longest unit captions.
        setInputs(w, {"833978.556", "1116915.044", "9999", "6500000", "1850000", "-9999"});
        // Above the geoid from the start, so every height row is computed once before the loops
        // switch between the two kinds.
        w.comboBoxHeights->setCurrentIndex(1);
        for (TUiLanguage language : {TUiLanguage::English, TUiLanguage::Japanese}) {
            w.ApplyLanguage(language);
            for (int height = 0; height < 2; ++height) {
                // Each list change recomputes by itself: no Calc is clicked in these loops, yet
                // every combination must show results and no error.
                w.comboBoxHeights->setCurrentIndex(height);
                for (int format = 0; format < w.comboBoxDeg->count(); ++format) {
                    w.comboBoxDeg->setCurrentIndex(format);
                    for (int unit = 0; unit < w.comboBoxUnit->count(); ++unit) {
                        w.comboBoxUnit->setCurrentIndex(unit);
                        QVERIFY2(w.labelError->text().isEmpty(), qPrintable(w.labelError->text()));
                        QVERIFY(!w.results[0]->text().isEmpty());
                        // Both input and result boxes are checked. overflowIn returns an empty
                        // string when everything fits, otherwise a description of what is cut off.
                        std::vector<const QLineEdit*> boxes(w.inputs.begin(), w.inputs.end());
                        boxes.insert(boxes.end(), w.results.begin(), w.results.end());
                        const QString overflow = overflowIn(w, boxes, w.labelError);
                        QVERIFY2(overflow.isEmpty(), qPrintable(overflow));
                    }
                }
            }
        }
        // The loops end in Japanese, so the destination's first caption shows the Japanese easting
        // caption with the system's US survey foot unit.
        QCOMPARE(w.inputCaptions[3]->text(), QString(u8"E座標(US ft)"));
    }

    // The summary repeats the rows as shown, CR LF after every line.
    void copyText()
    {
        FormPlane& w = *plane_;
        // Calc with the default inputs, so the summary has values in every row.
        w.buttonCalc->click();
        w.buttonCopyText->click();
        const QStringList lines = crLfLines(QGuiApplication::clipboard()->text());
        QCOMPARE(lines.size(), 30);
        QCOMPARE(lines.mid(0, 7), (QStringList{"Plane coordinates", "Origin:", "  Coordinate system= jp9",
                                               "  X(m)= -37870.5126", "  Y(m)= -7957.6032",
                                               "  Ellipsoidal ht.(m)= 0", "  Latitude= N 35°39'31.04000\""}));
        QCOMPARE(lines[12], "Destination:");
        QCOMPARE(lines[23], "Line:");
        // The box text is trimmed, since the summary line carries the value without the padding
        // the box may show.
        QCOMPARE(lines[24], "  Grid distance(m)= " + w.results[12]->text().trimmed());
        QCOMPARE(lines.mid(27), (QStringList{"Heights:", "  Heights are= ellipsoidal", "  Geoid model= EGM96 (global)"}));
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(PlaneWindowTest)
#include "plane_window_test.moc"
