#include "app/form_main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QWindow>

#include <algorithm>

#include "app/about_box.h"
#include "app/copy_print_menu.h"
#include "app/csv_file_flow.h"
#include "app/entry_list.h"
#include "app/form_forward.h"
#include "app/form_report.h"
#include "window_text/forward_texts.h"
#include "app/widget_helpers.h"
#include "window_text/captions.h"
#include "app/x11_desktop.h"
#include "calc/calculation.h"
#include "platform/version.h"
#include "text/units.h"

namespace vorkelan {
namespace {

// Character code of Enter as the key handler sees it.
constexpr int kEnterKey = 13;

// The one local .csv file (letter case ignored) that a drag carries, or an
// empty text for anything else: several files, a folder, a web address.
QString DraggedCsvFile(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls()) return {};
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
    const QString path = urls.front().toLocalFile();
    return path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? path : QString();
}

// The client area's layout at 96 pixels per inch: each control with its
// object name, its rectangle and what it shows before the settings are read.
template <typename Control>
struct ControlLayout {
    Control* TFormMain::*member;
    const char* name;
    QRect place;
};

constexpr Qt::Alignment kCentredBottom = Qt::AlignHCenter | Qt::AlignBottom;
constexpr Qt::Alignment kRightCentred = Qt::AlignRight | Qt::AlignVCenter;

// Captions: over the columns centred at the bottom; the row captions right-
// aligned, 3 pixels wide until their text widens them to the left
// (setRowCaption); the two lists' captions.
struct LabelLayout : ControlLayout<QLabel> {
    Qt::Alignment alignment;
};
const LabelLayout kLabels[] = {
    {{&TFormMain::LabelLat, "LabelLat", {84, 13, 149, 16}}, kCentredBottom},
    {{&TFormMain::LabelLon, "LabelLon", {224, 13, 149, 16}}, kCentredBottom},
    {{&TFormMain::LabelAlt, "LabelAlt", {360, 13, 149, 16}}, kCentredBottom},
    {{&TFormMain::LabelFirstSt, "LabelFirstSt", {86, 34, 3, 15}}, kRightCentred},
    {{&TFormMain::LabelSecondSt, "LabelSecondSt", {86, 61, 3, 15}}, kRightCentred},
    {{&TFormMain::LabelElliDist, "LabelElliDist", {84, 88, 149, 16}}, kCentredBottom},
    {{&TFormMain::LabelM2MDist, "LabelM2MDist", {224, 88, 149, 16}}, kCentredBottom},
    {{&TFormMain::LabelDiff, "LabelDiff", {360, 88, 149, 16}}, kCentredBottom},
    {{&TFormMain::LabelLen, "LabelLen", {86, 109, 3, 15}}, kRightCentred},
    {{&TFormMain::LabelForwardAzi, "LabelForwardAzi", {86, 136, 3, 15}}, kRightCentred},
    {{&TFormMain::LabelBackAzi, "LabelBackAzi", {86, 163, 3, 15}}, kRightCentred},
    {{&TFormMain::LabelReport, "LabelReport", {8, 187, 80, 16}}, Qt::AlignCenter},
    {{&TFormMain::LabelDegForm, "LabelDegForm", {102, 191, 125, 16}}, kCentredBottom},
    {{&TFormMain::LabelDistUnit, "LabelDistUnit", {245, 191, 115, 16}}, kCentredBottom},
};

// The six inputs with the default line, then the nine result boxes row by row.
struct EditLayout : ControlLayout<QLineEdit> {
    const char* text;
};
constexpr int kBoxWidth = 131, kBoxHeight = 20;
const EditLayout kEdits[] = {
    {{&TFormMain::EditLat1, "EditLat1", {92, 32, kBoxWidth, kBoxHeight}}, "35 39 31.04"},
    {{&TFormMain::EditLon1, "EditLon1", {228, 32, kBoxWidth, kBoxHeight}}, "139 44 43.6"},
    {{&TFormMain::EditAlt1, "EditAlt1", {364, 32, kBoxWidth, kBoxHeight}}, "0"},
    {{&TFormMain::EditLat2, "EditLat2", {92, 59, kBoxWidth, kBoxHeight}}, "35.71006 N"},
    {{&TFormMain::EditLon2, "EditLon2", {228, 59, kBoxWidth, kBoxHeight}}, "139.810697 E"},
    {{&TFormMain::EditAlt2, "EditAlt2", {365, 58, kBoxWidth, kBoxHeight}}, "0"},
    {{&TFormMain::EditDistb, "EditDistb", {92, 107, kBoxWidth, kBoxHeight}}, ""},
    {{&TFormMain::EditDist, "EditDist", {228, 107, kBoxWidth, kBoxHeight}}, ""},
    {{&TFormMain::EditDistd, "EditDistd", {364, 107, kBoxWidth, kBoxHeight}}, ""},
    {{&TFormMain::EditDir12b, "EditDir12b", {92, 134, kBoxWidth, kBoxHeight}}, ""},
    {{&TFormMain::EditDir12, "EditDir12", {228, 134, kBoxWidth, kBoxHeight}}, ""},
    {{&TFormMain::EditDir12d, "EditDir12d", {364, 134, kBoxWidth, kBoxHeight}}, ""},
    {{&TFormMain::EditDir21b, "EditDir21b", {92, 161, kBoxWidth, kBoxHeight}}, ""},
    {{&TFormMain::EditDir21, "EditDir21", {228, 161, kBoxWidth, kBoxHeight}}, ""},
    {{&TFormMain::EditDir21d, "EditDir21d", {364, 161, kBoxWidth, kBoxHeight}}, ""},
};

// Buttons keep their English captions in both languages.
struct ButtonLayout : ControlLayout<QPushButton> {
    const char* text;
};
const ButtonLayout kButtons[] = {
    {{&TFormMain::ButtonCalc, "ButtonCalc", {381, 207, 50, 25}}, "Calc"},
    {{&TFormMain::ButtonExit, "ButtonExit", {445, 207, 50, 25}}, "Exit"},
    {{&TFormMain::Button1, "Button1", {8, 210, 80, 20}}, "Copy/print"},
};

// The angle-format and length-unit lists, under their captions.
constexpr QRect kDegFormList{102, 210, 125, 23};
constexpr QRect kDistUnitList{245, 210, 115, 23};

// The copy/print menu's items, in menu order.
struct MenuItemLayout {
    QAction* TFormMain::*member;
    const char* name;
    const char* text;
};
const MenuItemLayout kPopupItems[] = {
    {&TFormMain::Copytext1, "Copytext1", "Copy text"},   {&TFormMain::Printtext1, "Printtext1", "Print text"},
    {&TFormMain::Copyform1, "Copyform1", "Copy form"},   {&TFormMain::Printform1, "Printform1", "Print form"},
    {&TFormMain::Cancel1, "Cancel1", "Cancel"},
};

// Settles both lists of the window as a calculation would, so that the
// window shows what a CSV file run then offers, and gives their texts.
CsvFileFlow::ListTexts SettleListsForRun(TFormMain& form)
{
    form.UpdateUnitCaptions();
    const UnitState& units = form.State().Units;
    return {std::string(kAngleFormatTexts[static_cast<std::size_t>(units.AngleFormatIndex)]),
            std::string(LengthUnitEntries()[static_cast<std::size_t>(units.LengthUnitIndex)])};
}

}  // namespace

Startup StartupOfThisProcess()
{
    Startup startup;
    startup.ProgramPath = Utf8(QCoreApplication::applicationFilePath());
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) startup.Arguments.push_back(Utf8(args[i]));
    return startup;
}

TFormMain::TFormMain(Startup startup, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      startup_(std::move(startup))
{
    setObjectName("FormMain");
    setWindowTitle("Veltrano calculation");
    setFont(DesignFont());
    CreateMenuBar();
    ClientArea = new QWidget(this);
    ClientArea->setObjectName("ClientArea");
    CreateControls();
    CreatePopupMenu();
    CsvFile = new CsvFileFlow(
        *this, [this] { return state_.UiLanguage; }, [this] { return SettleListsForRun(*this); });
    AddSettingsSection(*CsvFile);
    setAcceptDrops(true);
    ChainTabOrder();
    ConnectControls();
    FormCreate();
}

TFormMain::~TFormMain()
{
    // A run still under way stops, and its thread ends, before anything goes.
    CsvFile->Abandon();
    // Focus moves while the children go; no list may start a calculation then.
    StopEntryList(ComboBoxDeg);
    StopEntryList(ComboBoxUnit);
    FormReport = nullptr;
    FormForwardOnEllipsoid = FormForwardInSpace = nullptr;
    FormPlaneCoordinates = nullptr;
}

void TFormMain::CreateControls()
{
    for (const LabelLayout& layout : kLabels) {
        QLabel* label = new QLabel(ClientArea);
        label->setObjectName(layout.name);
        label->setGeometry(layout.place);
        label->setAlignment(layout.alignment);
        this->*layout.member = label;
    }
    // The label that would open the report stays hidden: View, Report does.
    LabelReport->setText("Report");
    LabelReport->setCursor(Qt::PointingHandCursor);
    LabelReport->hide();
    for (const EditLayout& layout : kEdits) {
        QLineEdit* edit = new QLineEdit(QString::fromUtf8(layout.text), ClientArea);
        edit->setObjectName(layout.name);
        edit->setGeometry(layout.place);
        this->*layout.member = edit;
    }
    for (const ButtonLayout& layout : kButtons)
        this->*layout.member = NewCommandButton(ClientArea, layout.name, layout.place, layout.text);
    // A change of either list computes.
    ComboBoxDeg = MakeEntryList(ClientArea, "ComboBoxDeg", kDegFormList, kAngleFormatTexts, kDefaultAngleFormatText,
                                [this] { ButtonCalcClick(); });
    ComboBoxUnit = MakeEntryList(ClientArea, "ComboBoxUnit", kDistUnitList, LengthUnitEntries(), kDefaultLengthUnitText,
                                 [this] { ButtonCalcClick(); });
}

void TFormMain::CreatePopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    for (const MenuItemLayout& layout : kPopupItems) {
        QAction* action = PopupMenu1->addAction(QString::fromUtf8(layout.text));
        action->setObjectName(layout.name);
        this->*layout.member = action;
    }
}

void TFormMain::ChainTabOrder()
{
    // Calc first, then Exit, the inputs, the results row by row, the two
    // lists and the copy/print button.
    QWidget* const tabOrder[] = {ButtonCalc, ButtonExit,  EditLat1,   EditLon1,   EditAlt1,   EditLat2,   EditLon2,
                                 EditAlt2,   EditDistb,   EditDist,   EditDistd,  EditDir12b, EditDir12,  EditDir12d,
                                 EditDir21b, EditDir21,   EditDir21d, ComboBoxDeg, ComboBoxUnit, Button1};
    vorkelan::ChainTabOrder(tabOrder);
    ButtonCalc->setFocus();
}

void TFormMain::ConnectControls()
{
    connect(ButtonCalc, &QPushButton::clicked, this, &TFormMain::ButtonCalcClick);
    connect(ButtonExit, &QPushButton::clicked, this, &TFormMain::ButtonExitClick);
    connect(Button1, &QPushButton::clicked, this, &TFormMain::Button1Click);
    connect(Copytext1, &QAction::triggered, this, &TFormMain::Copytext1Click);
    connect(Printtext1, &QAction::triggered, this, &TFormMain::Printtext1Click);
    connect(Copyform1, &QAction::triggered, this, &TFormMain::Copyform1Click);
    connect(Printform1, &QAction::triggered, this, &TFormMain::Printform1Click);
    // Enter in the inputs and a click on the report label reach eventFilter;
    // so do the tool tips of every control, through the hint switch.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void TFormMain::AddSettingsSection(SettingsSection& section) { settingsSections_.push_back(&section); }

void TFormMain::CreateMenuBar()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName("MainMenu1");
    // Always in the window, also where the desktop offers a menu bar of its
    // own: the window's layout counts on it.
    MainMenu1->setNativeMenuBar(false);
    auto menu = [this](QMenu*& member, const char* name) {
        member = MainMenu1->addMenu(QString());
        member->setObjectName(name);
    };
    auto item = [](QAction*& member, QMenu* menu, const char* name) {
        member = menu->addAction(QString());
        member->setObjectName(name);
    };
    menu(File1, "File1");
    // Commands on files go above Exit, with a separator between.
    item(CalculateCsvFile1, File1, "CalculateCsvFile1");
    File1->addSeparator();
    item(Exit1, File1, "Exit1");
    menu(View1, "View1");
    item(Report1, View1, "Report1");
    menu(Calculation1, "Calculation1");
    item(ForwardOnEllipsoid1, Calculation1, "ForwardOnEllipsoid1");
    item(ForwardInSpace1, Calculation1, "ForwardInSpace1");
    item(PlaneCoordinates1, Calculation1, "PlaneCoordinates1");
    menu(Help1, "Help1");
    item(About1, Help1, "About1");
    connect(CalculateCsvFile1, &QAction::triggered, this, &TFormMain::CalculateCsvFile1Click);
    connect(Exit1, &QAction::triggered, this, &TFormMain::ButtonExitClick);
    connect(Report1, &QAction::triggered, this, &TFormMain::LabelReportClick);
    connect(ForwardOnEllipsoid1, &QAction::triggered, this, &TFormMain::ForwardOnEllipsoid1Click);
    connect(ForwardInSpace1, &QAction::triggered, this, &TFormMain::ForwardInSpace1Click);
    connect(PlaneCoordinates1, &QAction::triggered, this, &TFormMain::PlaneCoordinates1Click);
    connect(About1, &QAction::triggered, this, &TFormMain::About1Click);

    // The menu bar keeps the font it was made with, as a main menu keeps the
    // system's menu font whatever the window's font, and is as tall as the
    // taller of its two languages need. So the window's outer size is
    // settled before the settings choose the language and place the window
    // by that size, and it stays.
    QFont menuFont = MainMenu1->font();
    menuFont.setResolveMask(QFont::AllPropertiesResolved);
    MainMenu1->setFont(menuFont);
    int height = 0;
    for (TUiLanguage language : {TUiLanguage::Japanese, TUiLanguage::English}) {
        ApplyMenuCaptions(language);
        height = std::max(height, MainMenu1->sizeHint().height());
    }
    MainMenu1->setFixedHeight(height);
}

void TFormMain::ApplyMenuCaptions(TUiLanguage language)
{
    const MenuCaptions& c = MenuCaptionsFor(language);
    File1->setTitle(Qs(c.file));
    CalculateCsvFile1->setText(Qs(c.calculateCsvFile));
    Exit1->setText(Qs(c.exit));
    View1->setTitle(Qs(c.view));
    Report1->setText(Qs(c.report));
    Calculation1->setTitle(Qs(c.calculation));
    ForwardOnEllipsoid1->setText(Qs(c.forwardOnEllipsoid));
    ForwardInSpace1->setText(Qs(c.forwardInSpace));
    PlaneCoordinates1->setText(Qs(c.planeCoordinates));
    Help1->setTitle(Qs(c.help));
    About1->setText(Qs(c.about));
}

void TFormMain::FormCreate()
{
    // The client area ends 30 pixels right of and 11 pixels below the Exit
    // button; the window can then be neither resized nor maximised.
    const int clientWidth = ButtonExit->x() + ButtonExit->width() + 30;
    const int clientHeight = ButtonExit->y() + ButtonExit->height() + 11;
    // The menu bar lies above the client area, outside it: the window grows
    // by the menu bar's height and nothing in the client area moves.
    const int menuHeight = MainMenu1->height();
    MainMenu1->setGeometry(0, 0, clientWidth, menuHeight);
    ClientArea->setGeometry(0, menuHeight, clientWidth, clientHeight);
    setFixedSize(clientWidth, menuHeight + clientHeight);

    // Centred on the screen when first shown, by the outer frame that the
    // window manager will draw around the window (menu bar and client area):
    // the placement at the first activation, which goes by the frame, then
    // leaves it where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        const QMargins frame = FrameMarginsBeforeShow(*this);
        const int outerWidth = frame.left() + width() + frame.right();
        const int outerHeight = frame.top() + height() + frame.bottom();
        const QPoint framePosition(area.left() + (area.width() - outerWidth) / 2,
                                   area.top() + (area.height() - outerHeight) / 2);
        // move() puts the inside of the window at its point plus the frame
        // offset Qt knows already, which is none before the window has been
        // shown: aim the inside within the frame announced.
        const QPoint knownOffset = geometry().topLeft() - pos();
        move(framePosition + QPoint(frame.left(), frame.top()) - knownOffset);
    }
}

void TFormMain::ApplyLanguageCaptions(TUiLanguage language)
{
    const LanguageCaptions& c = LanguageCaptionsFor(language);
    LabelLat->setText(Qs(c.LabelLat));
    LabelLon->setText(Qs(c.LabelLon));
    SetRowCaption(LabelFirstSt, Qs(c.LabelFirstSt));
    SetRowCaption(LabelSecondSt, Qs(c.LabelSecondSt));
    SetRowCaption(LabelLen, Qs(c.LabelLen));
    SetRowCaption(LabelForwardAzi, Qs(c.LabelForwardAzi));
    SetRowCaption(LabelBackAzi, Qs(c.LabelBackAzi));
    LabelDegForm->setText(Qs(c.LabelDegForm));
    LabelDistUnit->setText(Qs(c.LabelDistUnit));
    ApplyMenuCaptions(language);
}

void TFormMain::UpdateUnitCaptions()
{
    const UnitSettlement settled = SettleUnits(Utf8(ComboBoxDeg->currentText()), Utf8(ComboBoxUnit->currentText()));
    ShowSettlement(settled, UnitCaptionsFor(settled.units, state_.UiLanguage));
}

void TFormMain::ShowSettlement(const UnitSettlement& settled, const UnitCaptions& captions)
{
    // A text that names an entry (letter case ignored) stays as typed; only a
    // text that names none is replaced by the entry it settled to.
    ShowSettledText(ComboBoxDeg, settled.ComboBoxDegText);
    ShowSettledText(ComboBoxUnit, settled.ComboBoxUnitText);
    state_.Units = settled.units;
    LabelAlt->setText(Qs(captions.LabelAlt));
    LabelElliDist->setText(Qs(captions.LabelElliDist));
    LabelM2MDist->setText(Qs(captions.LabelM2MDist));
    LabelDiff->setText(Qs(captions.LabelDiff));
    if (captions.LabelLen) SetRowCaption(LabelLen, Qs(*captions.LabelLen));
}

void TFormMain::ButtonCalcClick()
{
    CalcInput in;
    in.stations = InputTexts();
    in.ComboBoxDegText = Utf8(ComboBoxDeg->currentText());
    in.ComboBoxUnitText = Utf8(ComboBoxUnit->currentText());
    // The core settles the two list texts first; the window shows that, then
    // the nine results and the report.
    const CalcOutput out = Calculate(in, state_.Calc);
    ShowSettlement(out.settled, UnitCaptionsFor(out.settled.units, state_.UiLanguage));

    const std::array<QLineEdit*, kResultCount> boxes = ResultBoxes();
    for (std::size_t i = 0; i < kResultCount; ++i) {
        boxes[i]->setText(Qs(out.fields[i].text));
        boxes[i]->setCursorPosition(0);
    }

    if (FormReport) {
        QStringList lines;
        for (const std::string& line : state_.Calc.report.Lines()) lines.push_back(Qs(line));
        FormReport->Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    }
}

std::array<QLineEdit*, kResultCount> TFormMain::ResultBoxes() const
{
    return {EditDistb, EditDir12b, EditDir21b, EditDist, EditDir12, EditDir21, EditDistd, EditDir12d, EditDir21d};
}

void TFormMain::EditLat1KeyPress(int& key)
{
    if (key != kEnterKey) return;
    key = 0;
    ButtonCalcClick();
}

bool TFormMain::eventFilter(QObject* watched, QEvent* e)
{
    // The window is on the screen, framed and placed by the window manager:
    // the first activation's work may place it now. FormActivate runs once.
    if (watched == windowHandle() && e->type() == QEvent::Expose && windowHandle()->isExposed() &&
        !state_.FirstActivationDone)
        QMetaObject::invokeMethod(this, &TFormMain::FormActivate, Qt::QueuedConnection);
    if (e->type() == QEvent::ToolTip && !showHint_) return true;
    // A control that takes drops of text (an input box, a list) would take
    // a file's path as text: a .csv file is the window's.
    if (watched != this && watched->isWidgetType() && TakeCsvDrop(e)) return true;
    if (e->type() == QEvent::KeyPress) {
        for (QLineEdit* input : {EditLat1, EditLon1, EditAlt1, EditLat2, EditLon2, EditAlt2}) {
            if (watched != input) continue;
            const auto* keyEvent = static_cast<QKeyEvent*>(e);
            int key = (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter) ? kEnterKey : -1;
            EditLat1KeyPress(key);
            return key == 0;
        }
    }
    if (watched == LabelReport && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        LabelReportClick();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

bool TFormMain::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip && !showHint_) return true;
    // The first activation's work runs as soon as the window shows on the
    // screen, also where the window manager never gives the new window the
    // focus (then the settings would load only at the first click, over
    // whatever the user had typed by then): see eventFilter.
    if (e->type() == QEvent::Show && windowHandle()) windowHandle()->installEventFilter(this);
    if (e->type() == QEvent::WindowActivate) FormActivate();
    return QWidget::event(e);
}

void TFormMain::changeEvent(QEvent* e)
{
    // The size fixed at creation holds also against maximising: window
    // systems that ignore the size limits would otherwise enlarge the window.
    if (e->type() == QEvent::WindowStateChange) KeepFixedSize(*this);
    QWidget::changeEvent(e);
}

void TFormMain::closeEvent(QCloseEvent* e)
{
    // A run under way is cancelled, and waited for (a fraction of a
    // second), so that no partial file is left behind.
    CsvFile->Abandon();
    FormCloseQuery();
    e->accept();
}

void TFormMain::dragEnterEvent(QDragEnterEvent* e) { TakeCsvDrop(e); }
void TFormMain::dragMoveEvent(QDragMoveEvent* e) { TakeCsvDrop(e); }
void TFormMain::dropEvent(QDropEvent* e) { TakeCsvDrop(e); }

bool TFormMain::TakeCsvDrop(QEvent* e)
{
    const QEvent::Type type = e->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto* drop = static_cast<QDropEvent*>(e);
    const QString path = DraggedCsvFile(drop->mimeData());
    if (path.isEmpty() || CsvFile->IsBusy()) {
        drop->ignore();
        return false;
    }
    drop->acceptProposedAction();
    if (type == QEvent::Drop) CsvFile->TakeInput(path);
    return true;
}

void TFormMain::FormCloseQuery() { SaveSettings(); }

void TFormMain::LabelReportClick()
{
    if (FormReport) FormReport->ShowOver(*this);
}

void TFormMain::CalculateCsvFile1Click() { CsvFile->ChooseInput(); }

void TFormMain::ForwardOnEllipsoid1Click()
{
    if (FormForwardOnEllipsoid) FormForwardOnEllipsoid->ShowOver(*this, FormForwardInSpace);
}

void TFormMain::ForwardInSpace1Click()
{
    if (FormForwardInSpace) FormForwardInSpace->ShowOver(*this, FormForwardOnEllipsoid);
}

void TFormMain::PlaneCoordinates1Click()
{
    if (FormPlaneCoordinates) FormPlaneCoordinates->ShowOver(*this);
}

void TFormMain::About1Click()
{
    // Before the first activation the version has not been put in the caption yet.
    const std::string version =
        state_.VersionText.empty() ? "Ver " + GetFileVersionText() : state_.VersionText;
    AboutBox box(AboutTextsFor(state_.UiLanguage, version), this);
    box.exec();
}

void TFormMain::CalcStations(const StationHandOver& line)
{
    // The heights go in the unit the inputs are read in now.
    UpdateUnitCaptions();
    const StationTexts texts = MainWindowTexts(line, state_.Units);
    QLineEdit* const boxes[] = {EditLat1, EditLon1, EditAlt1, EditLat2, EditLon2, EditAlt2};
    for (std::size_t i = 0; i < std::size(boxes); ++i) {
        boxes[i]->setText(Qs(texts.*kStationTextMembers[i]));
        boxes[i]->setCursorPosition(0);
    }
    ButtonCalcClick();
    show();
    raise();
    activateWindow();
}

StationTexts TFormMain::InputTexts() const
{
    return {Utf8(EditLat1->text()), Utf8(EditLon1->text()), Utf8(EditAlt1->text()),
            Utf8(EditLat2->text()), Utf8(EditLon2->text()), Utf8(EditAlt2->text())};
}

void TFormMain::Button1Click()
{
    // The menu opens near the middle of the window, not at the button.
    const QRect frame = frameGeometry();
    PopupMenu1->popup(QPoint(frame.left() + frame.width() / 2 - 76, frame.top() + frame.height() / 2 - 58));
}

void TFormMain::ButtonExitClick() { close(); }

// The summary asks the locale afresh each time, so its azimuth block follows
// the user's locale as it is now, not the language the captions were set in.
void TFormMain::Copytext1Click() { QGuiApplication::clipboard()->setText(ResultTextOf(*this, GetUserDefaultLCID())); }

void TFormMain::Printtext1Click()
{
    RunPrintCommand(this, [this] { PrintText(PrintHostOf(*this), ResultTextOf(*this, GetUserDefaultLCID())); });
}

void TFormMain::Copyform1Click()
{
    RunPrintCommand(this, [this] { CaptureForm(PrintHostOf(*this), true); });
}

void TFormMain::Printform1Click()
{
    RunPrintCommand(this, [this] { CaptureForm(PrintHostOf(*this), false); });
}

Forms CreateForms(Startup startup)
{
    Forms forms;
    forms.FormMain = std::make_unique<TFormMain>(std::move(startup));
    forms.FormReport = std::make_unique<TFormReport>();
    forms.FormMain->FormReport = forms.FormReport.get();
    forms.FormForwardOnEllipsoid = std::make_unique<FormForward>(CalculationKind::ForwardOnEllipsoid);
    forms.FormForwardInSpace = std::make_unique<FormForward>(CalculationKind::ForwardInSpace);
    TFormMain* const main = forms.FormMain.get();
    main->FormForwardOnEllipsoid = forms.FormForwardOnEllipsoid.get();
    main->FormForwardInSpace = forms.FormForwardInSpace.get();
    // Each forward window keeps its own settings section and hands its
    // lines over to the main window, which computes them.
    for (FormForward* forward : {forms.FormForwardOnEllipsoid.get(), forms.FormForwardInSpace.get()}) {
        main->AddSettingsSection(*forward);
        QObject::connect(forward, &FormForward::stationsHandedOver, main, &TFormMain::CalcStations);
    }
    // The plane coordinates window likewise, and it takes the main window's
    // stations, with the unit its heights are read in, when asked.
    forms.FormPlaneCoordinates = std::make_unique<FormPlane>();
    FormPlane* const plane = forms.FormPlaneCoordinates.get();
    main->FormPlaneCoordinates = plane;
    main->AddSettingsSection(*plane);
    QObject::connect(plane, &FormPlane::stationsHandedOver, main, &TFormMain::CalcStations);
    QObject::connect(plane, &FormPlane::mainStationsWanted, main, [main, plane] {
        main->UpdateUnitCaptions();
        plane->FromMainWindow(main->InputTexts(), main->State().Units);
    });
    return forms;
}

}  // namespace vorkelan
