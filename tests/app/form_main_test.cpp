// The main window as a thin shell over the calculation: the nine boxes and
// the report show what the core computes for the window's inputs, on each of
// the four triggers, and the window keeps its fixed size and captions.
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTimer>

#include "app/about_box.h"
#include "app_fixture.h"

using namespace vorkelan;
using namespace vorkelan::test;

class FormMainTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    Forms forms_;
    TFormMain* f_ = nullptr;

private slots:
    void init()
    {
        forms_ = CreateForms(startupIn(dir_));
        f_ = forms_.FormMain.get();
    }
    void cleanup() { forms_ = {}; }

    // The client area keeps its design size; the menu bar lies above it,
    // outside it, so the window grows by the menu bar's height alone.
    void sizeIsFixedAtCreation()
    {
        const int menuHeight = f_->MainMenu1->height();
        QVERIFY(menuHeight >= f_->MainMenu1->sizeHint().height());
        QCOMPARE(f_->MainMenu1->geometry(), QRect(0, 0, 525, menuHeight));
        QCOMPARE(f_->ClientArea->geometry(), QRect(0, menuHeight, 525, 243));
        const QSize window(525, menuHeight + 243);
        QCOMPARE(f_->size(), window);
        QCOMPARE(f_->maximumSize(), window);
        QCOMPARE(f_->windowTitle(), QString("Veltrano calculation"));
        f_->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(f_));
        QCOMPARE(f_->size(), window);
        QVERIFY(forms_.FormReport->isHidden());
        QVERIFY(f_->LabelReport->isHidden());
        QVERIFY(forms_.FormForwardOnEllipsoid->isHidden());
        QVERIFY(forms_.FormForwardInSpace->isHidden());

        // The menu bar keeps its font and height whatever the window's font
        // and language: the window's size is settled before the settings
        // place it.
        const QFont menuFont = f_->MainMenu1->font();
        for (TUiLanguage language : {TUiLanguage::Japanese, TUiLanguage::English}) {
            QFont other = f_->font();
            other.setFamily(language == TUiLanguage::Japanese ? "Noto Sans CJK JP" : "DejaVu Serif");
            f_->setFont(other);
            f_->ApplyLanguageCaptions(language);
            QCOMPARE(f_->MainMenu1->font(), menuFont);
            QVERIFY(f_->MainMenu1->sizeHint().height() <= menuHeight);
            QCOMPARE(f_->size(), window);
            QCOMPARE(f_->ClientArea->geometry(), QRect(0, menuHeight, 525, 243));
        }
    }

    // View, Report opens the report window, which holds the report of the
    // last calculation (the label that would open it stays hidden).
    void menuViewReport()
    {
        f_->show();
        QVERIFY(QTest::qWaitForWindowExposed(f_));
        f_->EditAlt2->setText("25.5");
        QStringList report;
        coreResultFor(*f_, &report);
        f_->ButtonCalc->click();
        QVERIFY(forms_.FormReport->isHidden());
        f_->Report1->trigger();
        QVERIFY(forms_.FormReport->isVisible());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(memoLines(*forms_.FormReport), report);
        QVERIFY(f_->LabelReport->isHidden());
        QCOMPARE(f_->View1->actions(), QList<QAction*>{f_->Report1});

        // Escape closes it, as it closes a dialog.
        QVERIFY(QTest::qWaitForWindowActive(forms_.FormReport.get()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(forms_.FormReport->isHidden());
        QVERIFY(f_->isVisible());
    }

    // The menus in their order, with their entries (a separator as an empty
    // text), in the caption language.
    void menuCaptions_data()
    {
        QTest::addColumn<TUiLanguage>("language");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("English") << TUiLanguage::English
                                 << QStringList{"&File", "&View", "&Calculation", "&Help"}
                                 << QStringList{u8"&Calculate a CSV file…", "", "E&xit", "&Report", u8"Forward along the &ellipsoid…",
                                                u8"Forward in &space…", u8"&Plane coordinates…", "&About"};
        QTest::newRow("Japanese") << TUiLanguage::Japanese
                                  << QStringList{u8"ファイル(&F)", u8"表示(&V)", u8"計算(&C)", u8"ヘルプ(&H)"}
                                  << QStringList{u8"CSVファイルの計算(&C)…", "", u8"終了(&X)", u8"レポート(&R)", u8"楕円体沿いの順算(&E)…",
                                                 u8"空間の順算(&S)…", u8"平面直角座標(&P)…", u8"バージョン情報(&A)"};
    }
    void menuCaptions()
    {
        QFETCH(TUiLanguage, language);
        f_->ApplyLanguageCaptions(language);
        QStringList titles, entries;
        for (QAction* menu : f_->MainMenu1->actions()) {
            titles << menu->text();
            for (QAction* entry : menu->menu()->actions()) entries << entry->text();
        }
        QTEST(titles, "titles");
        QTEST(entries, "entries");
    }

    // Help, About names the program, its version and its licence, and shows
    // the licence's text as it stands in LICENSE.
    void menuHelpAbout()
    {
        f_->FormActivate();
        QString heading, body, licence;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<AboutBox*>(QApplication::activeModalWidget());
            if (!box) return;
            heading = box->heading->text();
            body = box->body->text();
            licence = box->licence->toPlainText();
            box->accept();
        });
        f_->About1->trigger();
        QCOMPARE(heading.toStdString(), "Vorkelan " + f_->State().VersionText);
        QVERIFY2(body.contains("MIT License") && body.contains("The Vorkelan developers"), qPrintable(body));
        QFile file(QStringLiteral(VORKELAN_SOURCE_DIR "/LICENSE"));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QCOMPARE(licence.trimmed(), QString::fromUtf8(file.readAll()).trimmed());
    }

    // File, Exit closes the window as the Exit button does.
    void menuFileExit()
    {
        f_->show();
        QVERIFY(QTest::qWaitForWindowExposed(f_));
        f_->Exit1->trigger();
        QVERIFY(!f_->isVisible());
    }

    void controlsKeepTheirPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        const struct {
            const char* name;
            int x, y, w, h;
        } kPlaces[] = {
            {"LabelLat", 84, 13, 149, 16},      {"LabelLon", 224, 13, 149, 16},     {"LabelAlt", 360, 13, 149, 16},
            {"EditLat1", 92, 32, 131, 20},      {"EditLon1", 228, 32, 131, 20},     {"EditAlt1", 364, 32, 131, 20},
            {"EditLat2", 92, 59, 131, 20},      {"EditLon2", 228, 59, 131, 20},     {"EditAlt2", 365, 58, 131, 20},
            {"LabelElliDist", 84, 88, 149, 16}, {"LabelM2MDist", 224, 88, 149, 16}, {"LabelDiff", 360, 88, 149, 16},
            {"EditDistb", 92, 107, 131, 20},    {"EditDist", 228, 107, 131, 20},    {"EditDistd", 364, 107, 131, 20},
            {"EditDir12b", 92, 134, 131, 20},   {"EditDir12", 228, 134, 131, 20},   {"EditDir12d", 364, 134, 131, 20},
            {"EditDir21b", 92, 161, 131, 20},   {"EditDir21", 228, 161, 131, 20},   {"EditDir21d", 364, 161, 131, 20},
            {"LabelReport", 8, 187, 80, 16},    {"LabelDegForm", 102, 191, 125, 16}, {"LabelDistUnit", 245, 191, 115, 16},
            {"ButtonCalc", 381, 207, 50, 25},   {"ButtonExit", 445, 207, 50, 25},   {"Button1", 8, 210, 80, 20},
            {"ComboBoxDeg", 102, 210, 125, 23}, {"ComboBoxUnit", 245, 210, 115, 23},
        };
        for (const auto& p : kPlaces) QTest::newRow(p.name) << p.name << QRect(p.x, p.y, p.w, p.h);
    }

    // Every control stands where the design puts it within the client area,
    // before and after the captions are written in either language.
    void controlsKeepTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        auto* control = f_->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->parentWidget(), f_->ClientArea);
        QCOMPARE(control->geometry(), place);
        for (TUiLanguage language : {TUiLanguage::Japanese, TUiLanguage::English}) {
            f_->State().UiLanguage = language;
            f_->ApplyLanguageCaptions(language);
            f_->ButtonCalc->click();
            QCOMPARE(control->geometry(), place);
        }
    }

    // Calc has the focus first; Tab then walks Exit, the inputs, the results
    // row by row, the two lists and Copy/print, and comes back to Calc.
    void tabOrder()
    {
        f_->show();
        QVERIFY(QTest::qWaitForWindowActive(f_));
        const QStringList expected{"ButtonCalc", "ButtonExit",  "EditLat1",    "EditLon1",    "EditAlt1",
                                   "EditLat2",   "EditLon2",    "EditAlt2",    "EditDistb",   "EditDist",
                                   "EditDistd",  "EditDir12b",  "EditDir12",   "EditDir12d",  "EditDir21b",
                                   "EditDir21",  "EditDir21d",  "ComboBoxDeg", "ComboBoxUnit", "Button1",
                                   "ButtonCalc"};
        QStringList visited;
        for (int i = 0; i < expected.size(); ++i) {
            QWidget* focus = QApplication::focusWidget();
            // An editable list keeps the focus in its text box.
            while (focus && focus->objectName().isEmpty()) focus = focus->parentWidget();
            visited << (focus ? focus->objectName() : QString("none"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited, expected);
    }

    // Defaults give values in all nine boxes; a second press gives the same
    // texts and the same report.
    void calcShowsTheCoreResults()
    {
        QVERIFY(f_->EditDistb->text().isEmpty());
        QStringList report;
        const CalcOutput expected = coreResultFor(*f_, &report);
        f_->ButtonCalc->click();
        const NineBoxes first = boxesOf(*f_);
        QCOMPARE(show(first), show(boxesOf(expected)));
        for (const std::string& box : {first.Distb, first.Dir12b, first.Dir21b, first.Dist, first.Dir12, first.Dir21,
                                       first.Distd, first.Dir12d, first.Dir21d})
            QVERIFY(!box.empty());
        QVERIFY(report.size() > 3);
        QCOMPARE(memoLines(*forms_.FormReport), report);

        f_->ButtonCalc->click();
        QCOMPARE(show(boxesOf(*f_)), show(first));
        QCOMPARE(memoLines(*forms_.FormReport), report);
    }

    void enterKey_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("computes");
        for (const char* input : {"EditLat1", "EditLon1", "EditAlt1", "EditLat2", "EditLon2", "EditAlt2"})
            QTest::newRow(input) << input << true;
        QTest::newRow("result box EditDist") << "EditDist" << false;
        QTest::newRow("result box EditDir21d") << "EditDir21d" << false;
    }

    // Enter in an input computes and never reaches the box; other keys type.
    void enterKey()
    {
        QFETCH(QString, box);
        QFETCH(bool, computes);
        auto* edit = f_->findChild<QLineEdit*>(box);
        QVERIFY(edit);
        QSignalSpy returnPressed(edit, &QLineEdit::returnPressed);

        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(!f_->EditDistb->text().isEmpty(), computes);
        QCOMPARE(returnPressed.count(), computes ? 0 : 1);
        f_->EditDistb->clear();
        QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(!f_->EditDistb->text().isEmpty(), computes);

        f_->EditDistb->clear();
        edit->setText("1");
        edit->end(false);
        QTest::keyClick(edit, Qt::Key_2);
        QCOMPARE(edit->text(), QString("12"));
        QVERIFY(f_->EditDistb->text().isEmpty());
    }

    void keysPressTheFocusedButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        for (const char* name : {"ButtonCalc", "ButtonExit", "Button1"}) {
            QTest::newRow(qPrintable(QString(name) + " Return")) << name << int(Qt::Key_Return) << Qt::KeyboardModifiers();
            QTest::newRow(qPrintable(QString(name) + " Enter")) << name << int(Qt::Key_Enter)
                                                                << Qt::KeyboardModifiers(Qt::KeypadModifier);
            QTest::newRow(qPrintable(QString(name) + " Space")) << name << int(Qt::Key_Space) << Qt::KeyboardModifiers();
        }
    }

    // Return, Enter and Space each press the button that has the focus:
    // Calc computes, Exit closes the window, Copy/print opens its menu.
    void keysPressTheFocusedButton()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        f_->show();
        QVERIFY(QTest::qWaitForWindowActive(f_));
        auto* target = f_->findChild<QPushButton*>(button);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key), modifiers);
        if (button == "ButtonCalc") QVERIFY(!f_->EditDistb->text().isEmpty());
        if (button == "ButtonExit") QVERIFY(!f_->isVisible());
        if (button == "Button1") {
            QVERIFY(f_->PopupMenu1->isVisible());
            f_->PopupMenu1->close();
        }
    }

    // Picking a format from the list recomputes in that format; typing the
    // start of a unit completes it and recomputes in that unit.
    void listChangesRecompute()
    {
        f_->show();  // completion works on a shown list
        QVERIFY(QTest::qWaitForWindowExposed(f_));
        f_->ComboBoxDeg->setCurrentIndex(1);
        QCOMPARE(text(f_->ComboBoxDeg), std::string("dd.dddddddd"));
        QCOMPARE(show(boxesOf(*f_)), show(boxesOf(coreResultFor(*f_))));
        QVERIFY(f_->EditDir12->text().contains('.'));

        QLineEdit* unitEdit = f_->ComboBoxUnit->lineEdit();
        f_->ComboBoxUnit->setFocus();
        unitEdit->selectAll();
        QTest::keyClicks(unitEdit, "fe");
        QCOMPARE(text(f_->ComboBoxUnit), std::string("feet"));
        QCOMPARE(text(f_->LabelAlt), std::string("Altitude(ft)"));
        QCOMPARE(f_->State().Units.LengthUnitIndex, TLengthUnit::Feet);
        QCOMPARE(show(boxesOf(*f_)), show(boxesOf(coreResultFor(*f_))));
    }

    // Letter case is ignored and the text stays as typed; a text that names
    // no entry waits until editing ends, then settles to the first entry.
    void listTextSettling()
    {
        f_->ComboBoxUnit->setEditText("METER");
        QCOMPARE(text(f_->ComboBoxUnit), std::string("METER"));
        QCOMPARE(f_->State().Units.LengthUnitIndex, TLengthUnit::Meter);
        QVERIFY(!f_->EditDistb->text().isEmpty());

        f_->EditDistb->clear();
        QLineEdit* unitEdit = f_->ComboBoxUnit->lineEdit();
        unitEdit->selectAll();
        QTest::keyClicks(unitEdit, "metre");
        QCOMPARE(text(f_->ComboBoxUnit), std::string("metre"));
        QVERIFY(f_->EditDistb->text().isEmpty());  // still typing: nothing recomputed
        QTest::keyClick(unitEdit, Qt::Key_Return);
        QCOMPARE(text(f_->ComboBoxUnit), std::string("millimeter"));
        QCOMPARE(text(f_->LabelElliDist), std::string("Ellipsoidal dis.(mm)"));
        QCOMPARE(show(boxesOf(*f_)), show(boxesOf(coreResultFor(*f_))));
    }

    void captions_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("alt");
        QTest::addColumn<QString>("elliDist");
        QTest::addColumn<QString>("len");
        QTest::addColumn<QString>("firstSt");
        QTest::newRow("English feet") << false << "feet" << "Altitude(ft)" << "Ellipsoidal dis.(ft)" << "Distance "
                                      << "Origin";
        QTest::newRow("English kilometer") << false << "kilometer" << "Altitude(m)" << "Ellipsoidal dis.(km)"
                                           << "Distance " << "Origin";
        QTest::newRow("Japanese meter") << true << "meter" << u8"標 高(m)" << u8"地表沿面距離(m)" << u8"距 離"
                                        << u8"出発地";
        QTest::newRow("Japanese nautical mile") << true << "nautical mile" << u8"標 高(nm)" << u8"地表沿面距離(nm)"
                                                << u8"距 離" << u8"出発地";
    }

    // Row captions are right-aligned on x = 89 and as wide as their text.
    void captions()
    {
        QFETCH(bool, japanese);
        QFETCH(QString, unit);
        f_->State().UiLanguage = japanese ? TUiLanguage::Japanese : TUiLanguage::English;
        f_->ApplyLanguageCaptions(f_->State().UiLanguage);
        f_->ComboBoxUnit->setEditText(unit);
        f_->UpdateUnitCaptions();
        QTEST(f_->LabelAlt->text(), "alt");
        QTEST(f_->LabelElliDist->text(), "elliDist");
        QTEST(f_->LabelLen->text(), "len");
        QTEST(f_->LabelFirstSt->text(), "firstSt");
        for (const QLabel* row : {f_->LabelFirstSt, f_->LabelSecondSt, f_->LabelLen, f_->LabelForwardAzi,
                                  f_->LabelBackAzi}) {
            QCOMPARE(row->geometry().right() + 1, 89);
            QVERIFY(row->width() >= row->fontMetrics().horizontalAdvance(row->text()));
        }
    }

    // Every caption, list entry and result text fits its control, in both
    // languages and every unit: nothing is cut off.
    void everythingFits()
    {
        f_->EditLat2->setText("-89 59 59.9999");
        f_->EditLon2->setText("-179 59 59.9999");
        for (TUiLanguage language : {TUiLanguage::English, TUiLanguage::Japanese}) {
            f_->State().UiLanguage = language;
            f_->ApplyLanguageCaptions(language);
            for (int unit = 0; unit < f_->ComboBoxUnit->count(); ++unit) {
                f_->ComboBoxUnit->setCurrentIndex(unit);
                for (const QLabel* label : f_->findChildren<QLabel*>()) {
                    QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                             qPrintable(label->objectName() + ": " + label->text()));
                    QVERIFY2(label->fontMetrics().height() <= label->height() + 1,
                             qPrintable(label->objectName() + ": " + label->text()));
                }
                for (const QLineEdit* edit : f_->findChildren<QLineEdit*>()) {
                    // The text area of an edit box: its width less frame and margins.
                    const int room = edit->width() - 8;
                    QVERIFY2(edit->fontMetrics().horizontalAdvance(edit->text()) <= room,
                             qPrintable(edit->objectName() + ": " + edit->text()));
                }
            }
        }
    }

    void stations_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<bool>("allEmpty");
        QTest::newRow("identical stations") << QStringList{"35 39 31.04", "139 44 43.6", "0", "35 39 31.04",
                                                           "139 44 43.6", "0"}
                                            << false;
        QTest::newRow("same point, heights 0 and 10 m")
            << QStringList{"35 39 31.04", "139 44 43.6", "0", "35 39 31.04", "139 44 43.6", "10"} << false;
        QTest::newRow("unreadable latitude") << QStringList{"abc", "139 44 43.6", "0", "35.71006 N",
                                                            "139.810697 E", "0"}
                                             << true;
        QTest::newRow("latitude beyond 90") << QStringList{"95", "139", "0", "35", "139", "0"} << true;
        QTest::newRow("longitude marked north") << QStringList{"35", "35.7 N", "0", "35", "139", "0"} << true;
        QTest::newRow("height with a unit") << QStringList{"35", "139", "25 m", "35.1", "139", "0"} << true;
        QTest::newRow("south by its word") << QStringList{u8"南緯34.5", "135", "", "34.6", "135", ""} << false;
    }

    void stations()
    {
        QFETCH(QStringList, inputs);
        QFETCH(bool, allEmpty);
        f_->ButtonCalc->click();  // a report from an earlier run must not linger
        QLineEdit* edits[] = {f_->EditLat1, f_->EditLon1, f_->EditAlt1, f_->EditLat2, f_->EditLon2, f_->EditAlt2};
        for (int i = 0; i < 6; ++i) edits[i]->setText(inputs[i]);
        f_->ButtonCalc->click();
        const CalcOutput expected = coreResultFor(*f_);
        QCOMPARE(show(boxesOf(*f_)), show(boxesOf(expected)));
        QCOMPARE(expected.AllEmpty(), allEmpty);
        QCOMPARE(memoLines(*forms_.FormReport).isEmpty(), allEmpty);
    }

    // Only an empty height box counts as 0: the same nine texts as with "0".
    // Letters in it empty all nine.
    void emptyHeight()
    {
        f_->EditAlt2->setText("0");
        f_->ButtonCalc->click();
        const NineBoxes withZero = boxesOf(*f_);
        f_->EditAlt2->setText("");
        f_->ButtonCalc->click();
        QCOMPARE(show(boxesOf(*f_)), show(withZero));
        f_->EditAlt2->setText("xyz");
        f_->ButtonCalc->click();
        QCOMPARE(show(boxesOf(*f_)), show(NineBoxes{}));
    }

    // The report window opens without blocking the main window and only
    // hides when closed.
    void reportWindow()
    {
        f_->ButtonCalc->click();
        const QString report = forms_.FormReport->Memo1->toPlainText();
        f_->show();
        f_->LabelReportClick();
        QVERIFY(forms_.FormReport->isVisible());
        QVERIFY(!forms_.FormReport->isModal());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(forms_.FormReport->size(), QSize(425, 358));
        QVERIFY(forms_.FormReport->close());
        QVERIFY(forms_.FormReport->isHidden());
        QCOMPARE(forms_.FormReport->Memo1->toPlainText(), report);
        QVERIFY(f_->isVisible());

        // Closing the main window ends the program even while the report
        // window is open.
        f_->LabelReportClick();
        QTimer::singleShot(0, f_, &QWidget::close);
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });  // the loop did not end
        QCOMPARE(QCoreApplication::exec(), 0);
    }
};

QTEST_MAIN(FormMainTest)
#include "form_main_test.moc"
