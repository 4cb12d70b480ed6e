// The two forward windows: what Calc, Return and the lists show, the errors,
// the Copy text summary, and the line handed to the main window, which must
// compute back what was typed.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <random>

#include "app/form_forward.h"
#include "app/widget_helpers.h"
#include "app_fixture.h"
#include "calc/forward.h"
#include "calc/forward_errors.h"
#include "text/angle_text.h"

using namespace vorkelan;
using namespace vorkelan::test;

Q_DECLARE_METATYPE(vorkelan::CalculationKind)

namespace {

std::array<std::string, 3> resultTexts(const FormForward& w)
{
    return {text(w.results[0]), text(w.results[1]), text(w.results[2])};
}

// What the calculation itself gives for the window's inputs and lists.
std::array<std::string, 3> coreResultsFor(const FormForward& w)
{
    std::array<std::string, FormForward::kInputCount> in;
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = text(w.inputs[i]);
    const UnitState units = SettleUnits(text(w.comboBoxDeg), text(w.comboBoxUnit)).units;
    if (w.Mode() == CalculationKind::ForwardOnEllipsoid) {
        ForwardOnEllipsoidOutput out;
        CalculateForwardOnEllipsoid({in[0], in[1], in[2], in[3], in[4], in[5]}, units, out);
        return {out.lat2, out.lon2, out.backAzimuth};
    }
    ForwardInSpaceOutput out;
    CalculateForwardInSpace({in[0], in[1], in[2], in[3], in[4], in[5]}, units, out);
    return {out.lat2, out.lon2, out.h2};
}

void setInputs(FormForward& w, const QStringList& texts)
{
    for (std::size_t i = 0; i < FormForward::kInputCount; ++i) w.inputs[i]->setText(texts[static_cast<qsizetype>(i)]);
}

QString decimal(double x) { return QString::number(x, 'g', 17); }

// Angle difference in arc-seconds, brought into ±180°.
double arcSecondsBetween(double aDeg, double bDeg) { return std::remainder(aDeg - bDeg, 360.0) * 3600; }

}  // namespace

class ForwardWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    Forms forms_;
    TFormMain* main_ = nullptr;

    FormForward& window(CalculationKind mode)
    {
        return mode == CalculationKind::ForwardOnEllipsoid ? *forms_.FormForwardOnEllipsoid : *forms_.FormForwardInSpace;
    }

    void addModes()
    {
        QTest::addColumn<CalculationKind>("mode");
        QTest::newRow("along the ellipsoid") << CalculationKind::ForwardOnEllipsoid;
        QTest::newRow("in space") << CalculationKind::ForwardInSpace;
    }

private slots:
    void init()
    {
        forms_ = CreateForms(startupIn(dir_));
        main_ = forms_.FormMain.get();
    }
    void cleanup() { forms_ = {}; }

    // Each menu entry opens its own window, over the main window and not
    // modal; Close only hides it.
    void menuOpensTheWindow_data() { addModes(); }
    void menuOpensTheWindow()
    {
        QFETCH(CalculationKind, mode);
        main_->show();
        QVERIFY(QTest::qWaitForWindowExposed(main_));
        FormForward& w = window(mode);
        const QSize size = w.size();
        w.showMaximized();  // the size holds also against maximising
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.size(), size);
        w.hide();
        (mode == CalculationKind::ForwardOnEllipsoid ? main_->ForwardOnEllipsoid1 : main_->ForwardInSpace1)->trigger();
        QVERIFY(w.isVisible());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(window(mode == CalculationKind::ForwardOnEllipsoid ? CalculationKind::ForwardInSpace : CalculationKind::ForwardOnEllipsoid).isHidden());
        QCOMPARE(w.windowTitle(), mode == CalculationKind::ForwardOnEllipsoid ? QString("Forward along the ellipsoid")
                                                                    : QString("Forward in space"));
        w.buttonClose->click();
        QVERIFY(w.isHidden());
        QVERIFY(main_->isVisible());
    }

    // The second forward window opens beside the first, not over it, and
    // both lie in the work area; with the other one hidden, a window opens
    // over the main window again.
    void secondWindowOpensBesideTheFirst_data() { addModes(); }
    void secondWindowOpensBesideTheFirst()
    {
        QFETCH(CalculationKind, mode);
        const CalculationKind otherMode = mode == CalculationKind::ForwardOnEllipsoid ? CalculationKind::ForwardInSpace : CalculationKind::ForwardOnEllipsoid;
        QAction* const opener[] = {main_->ForwardOnEllipsoid1, main_->ForwardInSpace1};
        const auto open = [&](CalculationKind m) { opener[m == CalculationKind::ForwardOnEllipsoid ? 0 : 1]->trigger(); };
        main_->show();
        QVERIFY(QTest::qWaitForWindowExposed(main_));
        const QRect area = main_->screen()->availableGeometry();
        FormForward& first = window(mode);
        FormForward& second = window(otherMode);
        open(mode);
        const QRect firstFrame = first.frameGeometry();
        QVERIFY(area.contains(firstFrame));
        QVERIFY(firstFrame.intersects(main_->frameGeometry()));
        open(otherMode);
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        QCOMPARE(first.frameGeometry(), firstFrame);
        QVERIFY(area.contains(second.frameGeometry()));
        QCOMPARE(second.frameGeometry().topLeft(), PlaceBeside(firstFrame, second.frameGeometry().size(), area));
        QVERIFY(second.frameGeometry() != firstFrame);

        // Where the work area has room, they do not overlap at all.
        second.close();
        first.move(area.topLeft());
        open(otherMode);
        QVERIFY(!second.frameGeometry().intersects(first.frameGeometry()));
        QVERIFY(area.contains(second.frameGeometry()));

        first.close();
        second.close();
        open(otherMode);
        QVERIFY((second.frameGeometry().center() - main_->frameGeometry().center()).manhattanLength() <= 2);
    }

    void placeBeside_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("first");
        QTest::addColumn<QPoint>("place");
        const QSize size(633, 250);
        const QRect screen(0, 0, 1280, 800);
        QTest::newRow("room on the right") << screen << QRect(QPoint(10, 100), size) << QPoint(643, 100);
        QTest::newRow("room on the left only") << screen << QRect(QPoint(647, 100), size) << QPoint(14, 100);
        QTest::newRow("no room beside: below") << screen << QRect(QPoint(324, 100), size) << QPoint(324, 350);
        QTest::newRow("no room beside or below: above") << screen << QRect(QPoint(324, 500), size) << QPoint(324, 250);
        QTest::newRow("second monitor, right of the first")
            << QRect(1280, 0, 1280, 800) << QRect(QPoint(1290, 100), size) << QPoint(1923, 100);
        // 800 x 600 holds no second window beside the first: the place that
        // covers least of it, moved into the work area (36 rows of it).
        QTest::newRow("no room anywhere") << QRect(0, 0, 800, 600) << QRect(QPoint(83, 188), QSize(633, 224))
                                          << QPoint(83, 376);
        QTest::newRow("first partly off the work area")
            << screen << QRect(QPoint(-200, 700), size) << QPoint(433, 550);
    }
    // The place of a second window the size of the first.
    void placeBeside()
    {
        QFETCH(QRect, area);
        QFETCH(QRect, first);
        QTEST(PlaceBeside(first, first.size(), area), "place");
    }

    // Escape closes a forward window, wherever the focus is in it; the main
    // window stays.
    void escapeCloses_data()
    {
        QTest::addColumn<CalculationKind>("mode");
        QTest::addColumn<int>("focus");  // an input, a result, the angle-format list
        for (CalculationKind mode : {CalculationKind::ForwardOnEllipsoid, CalculationKind::ForwardInSpace})
            for (int focus = 0; focus < 3; ++focus)
                QTest::newRow(qPrintable(QString("%1, %2")
                                             .arg(mode == CalculationKind::ForwardOnEllipsoid ? "ellipsoid" : "space")
                                             .arg(QStringList{"input", "result", "list"}[focus])))
                    << mode << focus;
    }
    void escapeCloses()
    {
        QFETCH(CalculationKind, mode);
        QFETCH(int, focus);
        main_->show();
        FormForward& w = window(mode);
        (mode == CalculationKind::ForwardOnEllipsoid ? main_->ForwardOnEllipsoid1 : main_->ForwardInSpace1)->trigger();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QWidget* const target[] = {w.inputs[3], w.results[0], w.comboBoxDeg};
        target[focus]->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(w.isHidden());
        QVERIFY(main_->isVisible());
    }

    // Closing the main window ends the program even while a forward window
    // is open.
    void closingTheMainWindowEndsTheProgram()
    {
        main_->show();
        main_->ForwardInSpace1->trigger();
        QVERIFY(window(CalculationKind::ForwardInSpace).isVisible());
        QTimer::singleShot(0, main_, &QWidget::close);
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });  // the loop did not end
        QCOMPARE(QCoreApplication::exec(), 0);
    }

    // The defaults are the main window's default line: Calc gives its
    // destination, and the boxes show what the calculation gives.
    void calcShowsTheCalculation_data() { addModes(); }
    void calcShowsTheCalculation()
    {
        QFETCH(CalculationKind, mode);
        FormForward& w = window(mode);
        QCOMPARE(resultTexts(w), (std::array<std::string, 3>{}));
        w.buttonCalc->click();
        QCOMPARE(resultTexts(w), coreResultsFor(w));
        QCOMPARE(text(w.results[0]), std::string("N 35°42'36.21600\""));
        QCOMPARE(text(w.results[1]), std::string("E139°48'38.50920\""));
        QVERIFY(w.labelError->text().isEmpty());
        for (QLineEdit* result : w.results) QVERIFY(result->isReadOnly());
    }

    void returnComputes_data()
    {
        QTest::addColumn<CalculationKind>("mode");
        QTest::addColumn<int>("box");  // index among the inputs, then the results
        for (CalculationKind mode : {CalculationKind::ForwardOnEllipsoid, CalculationKind::ForwardInSpace})
            for (int box = 0; box < 9; ++box)
                QTest::newRow(qPrintable(QString("%1 box %2").arg(mode == CalculationKind::ForwardOnEllipsoid ? "ellipsoid" : "space")
                                             .arg(box)))
                    << mode << box;
    }

    // Return or Enter in any box computes and never reaches the box.
    void returnComputes()
    {
        QFETCH(CalculationKind, mode);
        QFETCH(int, box);
        FormForward& w = window(mode);
        QLineEdit* edit = box < 6 ? w.inputs[box] : w.results[box - 6];
        QSignalSpy returnPressed(edit, &QLineEdit::returnPressed);
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!w.results[0]->text().isEmpty());
        QCOMPARE(returnPressed.count(), 0);
        w.inputs[3]->setText("10");
        QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(resultTexts(w), coreResultsFor(w));
    }

    // Either list recomputes in what it names; the captions name the unit.
    void listsRecompute()
    {
        FormForward& w = window(CalculationKind::ForwardInSpace);
        w.comboBoxDeg->setCurrentIndex(1);
        QCOMPARE(resultTexts(w), coreResultsFor(w));
        QCOMPARE(text(w.results[0]), std::string("N 35.710060000°"));
        w.comboBoxUnit->setEditText("FEET");
        QCOMPARE(text(w.comboBoxUnit), std::string("FEET"));
        QCOMPARE(resultTexts(w), coreResultsFor(w));
        QCOMPARE(text(w.boxCaptions[2]), std::string("Altitude(ft)"));
        QCOMPARE(text(w.boxCaptions[5]), std::string("Sight distance(ft)"));
        w.comboBoxUnit->setEditText("kilometer");
        QCOMPARE(text(w.boxCaptions[2]), std::string("Altitude(m)"));
        QCOMPARE(text(w.boxCaptions[5]), std::string("Sight distance(km)"));
    }

    void errors_data()
    {
        QTest::addColumn<CalculationKind>("mode");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<TUiLanguage>("language");
        QTest::addColumn<QString>("message");
        const auto e = CalculationKind::ForwardOnEllipsoid;
        const auto s = CalculationKind::ForwardInSpace;
        const QString lat = "35 39 31.04", lon = "139 44 43.6";
        QTest::newRow("negative distance") << e << QStringList{lat, lon, "0", "45", "-5", "0"} << TUiLanguage::English
                                           << "distance is negative";
        QTest::newRow("negative distance, Japanese")
            << e << QStringList{lat, lon, "0", "45", "-5", "0"} << TUiLanguage::Japanese << u8"距離が負の値です";
        QTest::newRow("shorter than the height difference")
            << e << QStringList{lat, lon, "0", "45", "10", "100"} << TUiLanguage::English
            << "distance is shorter than the height difference";
        QTest::newRow("latitude beyond the pole") << e << QStringList{"90 0 1", lon, "0", "45", "10", "0"}
                                                  << TUiLanguage::English << u8"origin latitude is outside ±90°";
        QTest::newRow("unreadable azimuth") << e << QStringList{lat, lon, "0", "abc", "10", "0"}
                                            << TUiLanguage::English << "cannot read azimuth";
        QTest::newRow("zenith distance below the horizon's far side")
            << s << QStringList{lat, lon, "0", "45", "180 0 1", "10"} << TUiLanguage::English
            << u8"zenith distance is outside 0° to 180°";
        QTest::newRow("no distance, Japanese") << s << QStringList{lat, lon, "0", "45", "90", ""}
                                               << TUiLanguage::Japanese << u8"距離を読み取れません";
        QTest::newRow("origin height with a unit") << s << QStringList{lat, lon, "25 m", "45", "90", "10"}
                                                   << TUiLanguage::English << "cannot read origin height";
        QTest::newRow("destination height with a letter O, Japanese")
            << e << QStringList{lat, lon, "0", "45", "10", "1O"} << TUiLanguage::Japanese
            << u8"目的地の標高を読み取れません";
        QTest::newRow("latitude and longitude swapped") << e << QStringList{"139.8 E", "35.7 N", "0", "45", "10", "0"}
                                                        << TUiLanguage::English << "origin latitude is marked east or west";
    }

    // Every caption, button text, result and message fits its control, in
    // both languages, every unit and every format: nothing is cut off.
    void everythingFits_data() { addModes(); }
    void everythingFits()
    {
        QFETCH(CalculationKind, mode);
        FormForward& w = window(mode);
        // Far south and west, and 9999 units away (in space the destination
        // then lies thousands of kilometres below the ellipsoid).
        if (mode == CalculationKind::ForwardOnEllipsoid)
            setInputs(w, {"-89 59 59", "-179 59 59", "1000", "225", "9999", "1000"});
        else
            setInputs(w, {"-89 59 59", "-179 59 59", "1000", "225", "90 30", "9999"});
        for (TUiLanguage language : {TUiLanguage::English, TUiLanguage::Japanese}) {
            w.ApplyLanguage(language);
            for (int format = 0; format < w.comboBoxDeg->count(); ++format) {
                w.comboBoxDeg->setCurrentIndex(format);
                for (int unit = 0; unit < w.comboBoxUnit->count(); ++unit) {
                    w.comboBoxUnit->setCurrentIndex(unit);
                    QVERIFY(!w.results[0]->text().isEmpty());
                    std::vector<const QLineEdit*> boxes(w.inputs.begin(), w.inputs.end());
                    boxes.insert(boxes.end(), w.results.begin(), w.results.end());
                    const QString overflow = overflowIn(w, boxes);
                    QVERIFY2(overflow.isEmpty(), qPrintable(overflow));
                }
            }
            for (int fault = 1; fault <= int(ForwardFault::CannotCompute); ++fault)
                for (int field = 1; field <= int(ForwardField::ZenithDistance); ++field) {
                    const QString message = QString::fromStdString(ForwardErrorMessage(
                        {ForwardFault(fault), ForwardField(field)}, language));
                    QVERIFY2(w.labelError->fontMetrics().horizontalAdvance(message) <= w.labelError->width(),
                             qPrintable(message));
                }
        }
    }

    // An error shows the calculation's message in the window's language and
    // no result; To main window then leaves the main window alone; the next
    // good calculation clears the message.
    void errors()
    {
        QFETCH(CalculationKind, mode);
        QFETCH(QStringList, inputs);
        QFETCH(TUiLanguage, language);
        FormForward& w = window(mode);
        w.ApplyLanguage(language);
        w.buttonCalc->click();
        setInputs(w, inputs);
        const NineBoxes before = boxesOf(*main_);
        const QString mainLat2 = main_->EditLat2->text();
        w.buttonToMainWindow->click();
        QTEST(w.labelError->text(), "message");
        QCOMPARE(resultTexts(w), (std::array<std::string, 3>{}));
        QVERIFY(boxesOf(*main_) == before);
        QCOMPARE(main_->EditLat2->text(), mainLat2);

        w.inputs[5]->setText(mode == CalculationKind::ForwardOnEllipsoid ? "0" : "10");
        w.inputs[4]->setText(mode == CalculationKind::ForwardOnEllipsoid ? "10" : "90");
        w.inputs[3]->setText("45");
        w.inputs[2]->setText("0");
        w.inputs[1]->setText("139");
        w.inputs[0]->setText("35");
        QTest::keyClick(w.inputs[0], Qt::Key_Return);
        QVERIFY(w.labelError->text().isEmpty());
        QVERIFY(!w.results[0]->text().isEmpty());
    }

    // The summary repeats the rows as shown, CR LF after every line.
    void copyText()
    {
        FormForward& w = window(CalculationKind::ForwardOnEllipsoid);
        w.inputs[5]->setText("12.5");
        w.buttonCalc->click();
        w.buttonCopyText->click();
        const QStringList expected{"Forward along the ellipsoid",
                                   "Origin:",
                                   "  Latitude= 35 39 31.04",
                                   "  Longitude= 139 44 43.6",
                                   "  Altitude(m)= 0",
                                   "Line:",
                                   "  Forward az.= 45 57 55.7767",
                                   "  Ellipsoidal dis.(m)= 8213.5161",
                                   "  Back az.= " + w.results[2]->text(),
                                   "Destination:",
                                   "  Latitude= " + w.results[0]->text(),
                                   "  Longitude= " + w.results[1]->text(),
                                   "  Altitude(m)= 12.5"};
        const QString copied = QGuiApplication::clipboard()->text();
        QVERIFY(copied.endsWith("\r\n"));
        QCOMPARE(crLfLines(copied), expected);

        FormForward& space = window(CalculationKind::ForwardInSpace);
        space.ApplyLanguage(TUiLanguage::Japanese);
        space.buttonCalc->click();
        const QStringList lines = crLfLines(space.SummaryText());
        QCOMPARE(lines.size(), 13);
        QCOMPARE(lines[0], QString(u8"空間の順算"));
        QCOMPARE(lines[5], QString(u8"測線:"));
        QCOMPARE(lines[7], QString(u8"  天頂距離= 90 02 12.9435"));
        // The height is right-aligned in its box; the summary drops the blanks.
        QCOMPARE(lines[12], QString(u8"  標 高(m)= 0.0000"));
    }

    void toMainWindowRoundTrip_data()
    {
        QTest::addColumn<QString>("forwardUnit");
        QTest::addColumn<QString>("mainUnit");
        QTest::addColumn<QString>("format");
        QTest::newRow("metres in both") << "meter" << "meter" << "dd mm ss.ssss";
        QTest::newRow("feet here, metres there") << "feet" << "meter" << "dd.dddddddd";
        QTest::newRow("kilometres here, nautical miles there") << "kilometer" << "nautical mile" << "ddmm.mmmmmm";
    }

    // Along the ellipsoid, on seeded random lines of 10 m to 15,000 km on the
    // raised ellipsoid (the nearly antipodal ones, where the main window's
    // iteration need not settle, left out): the main window reads back the
    // very doubles handed over, and its ellipsoidal distance and forward
    // azimuth give back S within 0.1 mm and the azimuth within 0.03″.
    void toMainWindowRoundTrip()
    {
        QFETCH(QString, forwardUnit);
        QFETCH(QString, mainUnit);
        QFETCH(QString, format);
        FormForward& w = window(CalculationKind::ForwardOnEllipsoid);
        w.comboBoxUnit->setEditText(forwardUnit);
        w.comboBoxDeg->setEditText(format);
        main_->ComboBoxUnit->setEditText(mainUnit);
        const UnitState here = SettleUnits(format.toStdString(), forwardUnit.toStdString()).units;
        const UnitState there = SettleUnits("", mainUnit.toStdString()).units;

        std::mt19937_64 random(20261213);
        std::uniform_real_distribution<double> latitude(-89.9, 89.9), longitude(-180, 180), azimuth(0, 360),
            logLength(1, 7.176), height(-100, 3000);
        double worstDistanceMm = 0, worstAzimuthSec = 0;
        constexpr int kLines = 400;
        for (int i = 0; i < kLines; ++i) {
            const double lat1 = latitude(random), lon1 = longitude(random), az = azimuth(random);
            const double h1 = height(random), h2 = height(random);
            // The line on the (raised) ellipsoid, s′ = √(S² − (h2 − h1)²),
            // from 10 m to 15,000 km.
            const double lengthM = std::pow(10.0, logLength(random));
            const double distanceM = std::hypot(lengthM, h2 - h1);
            setInputs(w, {decimal(lat1), decimal(lon1), decimal(h1 / (here.heightsInMetres ? 1 : here.LengthUnitFactor)),
                          decimal(az), decimal(distanceM / here.LengthUnitFactor),
                          decimal(h2 / (here.heightsInMetres ? 1 : here.LengthUnitFactor))});
            w.buttonToMainWindow->click();
            QVERIFY2(w.labelError->text().isEmpty(), qPrintable(w.labelError->text()));

            ForwardOnEllipsoidOutput fwd;
            std::array<std::string, 6> in;
            for (std::size_t k = 0; k < 6; ++k) in[k] = text(w.inputs[k]);
            CalculateForwardOnEllipsoid({in[0], in[1], in[2], in[3], in[4], in[5]}, here, fwd);
            QCOMPARE(ParseAngleText(text(main_->EditLat2)), fwd.lat2Deg);
            QCOMPARE(ParseAngleText(text(main_->EditLon2)), fwd.lon2Deg);
            QCOMPARE(text(main_->EditLat1), in[0]);
            QCOMPARE(text(main_->EditLon1), in[1]);
            const double mainFactor = there.heightsInMetres ? 1 : there.LengthUnitFactor;
            QVERIFY(std::fabs(ReadHeightText(text(main_->EditAlt1)).value() * mainFactor - fwd.h1M) <= 1e-12 * 3000);
            QVERIFY(std::fabs(ReadHeightText(text(main_->EditAlt2)).value() * mainFactor - fwd.h2M) <= 1e-12 * 3000);

            const CalcOutput back = coreResultFor(*main_);
            QCOMPARE(show(boxesOf(*main_)), show(boxesOf(back)));
            const double sM = ReadNumberText(in[4]).value() * here.LengthUnitFactor;
            const double distanceMm = std::fabs(back[ResultBox::Distb].value - sM) * 1000;
            const double azimuthSec = std::fabs(arcSecondsBetween(back[ResultBox::Dir12b].value, ParseAngleText(in[3])));
            QVERIFY2(distanceMm <= 0.1, qPrintable(QString("line %1: S off by %2 mm").arg(i).arg(distanceMm)));
            // The main window's iteration stops once its longitude on the
            // auxiliary sphere changes by less than 5e-13 rad, some 3 µm
            // sideways: below about 20 m that is more than 0.03″ (0.066″ at
            // 10 m).
            const double limitSec = lengthM >= 20 ? 0.03 : 0.07;
            QVERIFY2(azimuthSec <= limitSec,
                     qPrintable(QString("line %1: azimuth off by %2\"").arg(i).arg(azimuthSec)));
            worstDistanceMm = std::max(worstDistanceMm, distanceMm);
            worstAzimuthSec = std::max(worstAzimuthSec, azimuthSec);
        }
        qInfo("%d lines, worst: S %.5f mm, azimuth %.5f\"", kLines, worstDistanceMm, worstAzimuthSec);
    }

    // In space: the main window's mark-to-mark distance gives back D, and
    // its report the line's local north, east and up components.
    void toMainWindowInSpace()
    {
        FormForward& w = window(CalculationKind::ForwardInSpace);
        setInputs(w, {"-33 51 25.1", "151 12 54.3", "57.25", "123 45 6.789", "87 30", "1234.5678"});
        w.buttonToMainWindow->click();
        QVERIFY(w.labelError->text().isEmpty());
        const CalcOutput back = coreResultFor(*main_);
        QCOMPARE(show(boxesOf(*main_)), show(boxesOf(back)));
        QVERIFY(std::fabs(back[ResultBox::Dist].value - 1234.5678) < 1e-5);
        QCOMPARE(memoLines(*forms_.FormReport).join('\n').contains("ZD =  + 87°30'00.0000"), true);
    }
};

QTEST_MAIN(ForwardWindowTest)
#include "forward_window_test.moc"
