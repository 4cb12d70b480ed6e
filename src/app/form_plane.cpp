/*
 * Builds and runs the plane coordinates window. It has two stations, each with a plane system
 * list, three inputs and six result boxes, plus a row for the line's results, the height and geoid
 * choices, the two unit lists and a column of buttons, all at fixed pixel positions. Compute
 * settles the unit lists and clears the last fault and results. It then builds a Frames (one
 * projection per station and an optional geoid grid) and runs CalculateStations. A failure is kept
 * in fault_; success keeps a hand-over line in line_. Captions and results are shown from units_,
 * axes_, fault_ and out_. Settings are read and written in the single key order of TextsToStore.
 */
#include "app/form_plane.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <deque>
#include <vector>

#include "app/entry_list.h"
#include "app/station_choice.h"
#include "app/widget_helpers.h"
#include "projection/plane_projection.h"
#include "projection/plane_system.h"
#include "projection/projection_error.h"
#include "window_text/box_summary.h"

namespace vorkelan {
namespace {

using projection::HeightKind;

// Layout at 96 pixels per inch, as the forward windows': four columns of
// boxes, captions 19 pixels above each box, row captions right-aligned on
// x = 89. Each station takes three rows (its inputs, two rows of results),
// the line one, the height choices one.
constexpr int kColumns = 4;
// Columns stand 136 pixels apart, a 131-pixel box plus a 5-pixel gap: 92 + 136 = 228, 228 + 136 =
// 364.
constexpr int kColumnX[kColumns] = {92, 228, 364, 500};
constexpr int kBoxWidth = 131;
constexpr int kBoxHeight = 20;
constexpr int kListHeight = 23;
constexpr int kCaptionAbove = 19;
constexpr int kCaptionInset = 9;  // a caption is 18 pixels wider than its box, centred over it
constexpr int kCaptionHeight = 16;
// Per station: row 0 holds the inputs, rows 1 and 2 the results (Cell::row indexes this). Rows are
// 46 apart, and the second station starts 54 below the first's last row (124 + 54 = 178).
constexpr int kStationRowY[kPlaneStations][3] = {{32, 78, 124}, {178, 224, 270}};
constexpr int kLineRowY = 324;
constexpr int kHeightsRowY = 370;
// The geoid list spans the second and third columns.
constexpr int kGeoidListWidth = kColumnX[2] + kBoxWidth - kColumnX[1];
// The message stands under the grid, two lines tall.
constexpr QRect kErrorGeometry{92, 399, kColumnX[3] + kBoxWidth - 92, 32};
// Both unit lists share this row, under the first two columns.
constexpr int kUnitListY = 453;
constexpr QRect kDegFormList{kColumnX[0], kUnitListY, kBoxWidth, kListHeight};
constexpr QRect kDistUnitList{kColumnX[1], kUnitListY, kBoxWidth, kListHeight};
// The buttons stand in a column right of the grid: the commands at the top,
// Close at the bottom beside the lists.
constexpr int kButtonX = kColumnX[3] + kBoxWidth + 14;
constexpr int kButtonWidth = 125;  // wide enough for "From main window"
constexpr int kButtonHeight = 25;
// Command buttons are 31 apart: a 25-pixel button plus a 6-pixel gap.
constexpr int kCalcY = 30, kToMainWindowY = 61, kFromMainWindowY = 92, kCopyTextY = 123;
// One pixel above the lists' row, so the 25-pixel button (452 to 477) frames the 23-pixel lists
// (453 to 476).
constexpr int kCloseY = kUnitListY - 1;
// The client area ends 11 pixels right of and below the last control.
constexpr int kClientWidth = kButtonX + kButtonWidth + 11;
// Worked through: kButtonX = 500 + 131 + 14 = 645, so the width is 645 + 125 + 11 = 781. The
// height is 452 + 25 + 11 = 488.
constexpr int kClientHeight = kCloseY + kButtonHeight + 11;

// Where each of a station's results stands: its row below the inputs (1 or
// 2) and its column, in PlaneStationResult order. The coordinates' column
// holds the latitude and longitude, then the convergence and the scale
// factor; the altitude's the ellipsoidal height, then the geoid height
// (h = H + N).
struct Cell {
    // row indexes a station's kStationRowY entry (1 or 2 for results); column indexes kColumnX.
    int row, column;
};
// Traced: latitude (1,1), longitude (1,2), ellipsoidal height (1,3), geoid height (2,3),
// convergence (2,1), scale factor (2,2). So row 1 reads lat, lon, h and row 2 reads convergence,
// scale, N.
constexpr Cell kStationResultCells[kPlaneStationResults] = {{1, 1}, {1, 2}, {1, 3}, {2, 3}, {2, 1}, {2, 2}};

// Station-major order, at index station * kPlaneInputsPerStation + k: k 0 and 1 go in columns 1
// and 2, the altitude in column 3.
const char* const kInputNames[kPlaneInputCount] = {"EditFirst1", "EditSecond1", "EditAlt1",
                                                   "EditFirst2", "EditSecond2", "EditAlt2"};
// The first station's six results, then the second's (index station * kPlaneStationResults + k),
// then the line's three after all station results.
const char* const kResultNames[kPlaneResultCount] = {
    "EditLat1",        "EditLon1",         "EditEllipsoidalHeight1", "EditGeoidHeight1",
    "EditConvergence1", "EditScaleFactor1", "EditLat2",              "EditLon2",
    "EditEllipsoidalHeight2", "EditGeoidHeight2", "EditConvergence2", "EditScaleFactor2",
    "EditGridDistance", "EditGridBearing", "EditLineScaleFactor"};
const char* const kSystemListNames[kPlaneStations] = {"ComboBoxSystem1", "ComboBoxSystem2"};

// The main window's default stations in jp9 (JGD2011 / Japan Plane
// Rectangular CS IX), to 0.1 mm, with ellipsoidal heights of 0: To main
// window first shows the main window's own default line.
const char* const kDefaultInputs[kPlaneInputCount] = {"-37870.5126", "-7957.6032", "0",
                                                      "-32167.2211", "-2048.2151", "0"};

// Keeps only what the captions and field names need from a system: its axis order and metres per
// unit.
PlaneAxes AxesOf(const projection::PlaneSystem& system) { return {system.axisOrder, system.metresPerUnit}; }

// Example: a box at (92, 32), 131 wide, gets its caption at (83, 13), 149 by 16. Bottom alignment
// puts the text just above the box.
QLabel* BoxCaption(QWidget* parent, int x, int y, int width)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    label->setGeometry(x - kCaptionInset, y - kCaptionAbove, width + 2 * kCaptionInset, kCaptionHeight);
    return label;
}

}  // namespace

// The projections and the geoid grid of one calculation, made afresh each
// time (some 30 µs each), so that a grid file replaced on disk is read anew.
struct FormPlane::Frames {
    // Empty for a station whose system could not be set up; MakeFrames stops before Stations is
    // used in that case.
    std::array<std::optional<projection::PlaneProjection>, kPlaneStations> planes;
    std::optional<projection::GeoidGrid> geoid;

    // Precondition: both planes are made, since each one is dereferenced. The grid pointer is null
    // when no geoid model was chosen (ellipsoidal heights).
    std::array<StationFrame, kPlaneStations> Stations()
    {
        projection::GeoidGrid* grid = geoid ? &*geoid : nullptr;
        return {StationFrame{&*planes[0], grid}, StationFrame{&*planes[1], grid}};
    }
};

FormPlane::FormPlane(QWidget* parent) : CalculationWindow(parent)
{
    setObjectName("FormPlane");

    // Results cannot be typed into, and show so: their background is the
    // window's, not an input's.
    QPalette resultColours = palette();
    // A single copy of the palette is shared by every result box through the lambda below, which
    // captures it by reference while the constructor runs.
    resultColours.setColor(QPalette::Base, resultColours.color(QPalette::Window));
    // Creates result box index and its caption together, so results and resultCaptions keep the
    // same indices.
    const auto resultBox = [&](std::size_t index, int x, int y) {
        QLineEdit* box = new QLineEdit(this);
        box->setObjectName(kResultNames[index]);
        box->setReadOnly(true);
        box->setPalette(resultColours);
        box->setGeometry(x, y, kBoxWidth, kBoxHeight);
        results[index] = box;
        resultCaptions[index] = BoxCaption(this, x, y, kBoxWidth);
    };

    // Row caption heights in the order the rows are used everywhere: origin, destination, line,
    // heights.
    const int rowCaptionY[4] = {kStationRowY[0][0], kStationRowY[1][0], kLineRowY, kHeightsRowY};
    for (std::size_t row = 0; row < rowCaptions.size(); ++row) {
        rowCaptions[row] = new QLabel(this);
        rowCaptions[row]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Each row caption is placed with its right edge on kRowCaptionRightEdge and a nominal
        // 3-pixel width. Its text is set later in ShowCaptions through SetRowCaption.
        rowCaptions[row]->setGeometry(kRowCaptionRightEdge - 3, rowCaptionY[row] + 2, 3, kRowCaptionHeight);
    }
    for (std::size_t station = 0; station < kPlaneStations; ++station) {
        const int* rowY = kStationRowY[station];
        // One pixel above the input row, as with every 23-pixel list beside a 20-pixel box.
        // Choosing an entry recomputes.
        systemLists[station] = MakeEntryList(this, kSystemListNames[station],
                                             QRect(kColumnX[0], rowY[0] - 1, kBoxWidth, kListHeight),
                                             PlaneSystemEntries(), kDefaultPlaneSystem, [this] { Compute(); });
        systemCaptions[station] = BoxCaption(this, kColumnX[0], rowY[0], kBoxWidth);
        for (std::size_t k = 0; k < kPlaneInputsPerStation; ++k) {
            const std::size_t index = station * kPlaneInputsPerStation + k;
            // Inputs fill columns 1 to 3; column 0 belongs to the system list.
            const int x = kColumnX[k + 1];
            inputs[index] = new QLineEdit(QString::fromUtf8(kDefaultInputs[index]), this);
            inputs[index]->setObjectName(kInputNames[index]);
            inputs[index]->setGeometry(x, rowY[0], kBoxWidth, kBoxHeight);
            inputCaptions[index] = BoxCaption(this, x, rowY[0], kBoxWidth);
        }
        for (std::size_t k = 0; k < kPlaneStationResults; ++k) {
            const Cell cell = kStationResultCells[k];
            resultBox(station * kPlaneStationResults + k, kColumnX[cell.column], rowY[cell.row]);
        }
    }
    // The line's results follow all station results, in columns 1 to 3 of the line row.
    for (std::size_t k = 0; k < kPlaneLineResults; ++k)
        resultBox(kPlaneStations * kPlaneStationResults + k, kColumnX[k + 1], kLineRowY);

    // The height choices: which heights are typed, and the geoid.
    comboBoxHeights = new QComboBox(this);
    comboBoxHeights->setObjectName("ComboBoxHeights");
    comboBoxHeights->setGeometry(kColumnX[0], kHeightsRowY - 1, kBoxWidth, kListHeight);
    // Two placeholder entries whose texts ShowCaptions writes. Index 0 is ellipsoidal heights and
    // index 1 heights above the geoid, as ChosenHeightKind reads them.
    comboBoxHeights->addItems({QString(), QString()});
    labelHeightKind = BoxCaption(this, kColumnX[0], kHeightsRowY, kBoxWidth);
    labelHeightKind->setObjectName("LabelHeightKind");
    comboBoxGeoid = new QComboBox(this);
    comboBoxGeoid->setObjectName("ComboBoxGeoid");
    comboBoxGeoid->setGeometry(kColumnX[1], kHeightsRowY - 1, kGeoidListWidth, kListHeight);
    // Only the default geoid at first; ShowGeoidChoice adds the chosen file's entry as index 1.
    comboBoxGeoid->addItem(QString());
    labelGeoid = BoxCaption(this, kColumnX[1], kHeightsRowY, kGeoidListWidth);
    labelGeoid->setObjectName("LabelGeoid");
    // The geoid controls are enabled or disabled first, so the recomputation sees the new height
    // kind.
    connect(comboBoxHeights, &QComboBox::currentIndexChanged, this, [this] {
        ShowGeoidChoice();
        Compute();
    });
    connect(comboBoxGeoid, &QComboBox::currentIndexChanged, this, &FormPlane::Compute);

    labelError = new QLabel(this);
    labelError->setObjectName("LabelError");
    labelError->setGeometry(kErrorGeometry);
    labelError->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labelError->setWordWrap(true);
    QPalette errorColours = labelError->palette();
    errorColours.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
    labelError->setPalette(errorColours);

    const auto caption = [this](QLabel*& member, const char* name, const QRect& list) {
        // The caption is placed as if the box started one pixel lower, which matches a list drawn
        // one pixel above its row.
        member = BoxCaption(this, list.x(), list.y() + 1, list.width());
        member->setObjectName(name);
    };
    caption(labelDegForm, "LabelDegForm", kDegFormList);
    caption(labelDistUnit, "LabelDistUnit", kDistUnitList);
    comboBoxDeg = MakeEntryList(this, "ComboBoxDeg", kDegFormList, kAngleFormatTexts, kDefaultAngleFormatText,
                                [this] { Compute(); });
    comboBoxUnit = MakeEntryList(this, "ComboBoxUnit", kDistUnitList, LengthUnitEntries(), kDefaultLengthUnitText,
                                 [this] { Compute(); });

    const auto button = [this](QPushButton*& member, const char* name, const QRect& place, const char* text) {
        member = NewCommandButton(this, name, place, text);
    };
    // Buttons keep their English captions in both languages, as the main
    // window's do.
    const auto commandAt = [](int y) { return QRect(kButtonX, y, kButtonWidth, kButtonHeight); };
    button(buttonGeoidFile, "ButtonGeoidFile", QRect(kColumnX[3], kHeightsRowY - 2, kBoxWidth, kButtonHeight),
           "Geoid file…");
    button(buttonCalc, "ButtonCalc", commandAt(kCalcY), "Calc");
    button(buttonToMainWindow, "ButtonToMainWindow", commandAt(kToMainWindowY), "To main window");
    button(buttonFromMainWindow, "ButtonFromMainWindow", commandAt(kFromMainWindowY), "From main window");
    button(buttonCopyText, "ButtonCopyText", commandAt(kCopyTextY), "Copy text");
    button(buttonClose, "ButtonClose", commandAt(kCloseY), "Close");
    connect(buttonGeoidFile, &QPushButton::clicked, this, &FormPlane::ChooseGeoidFile);
    connect(buttonCalc, &QPushButton::clicked, this, &FormPlane::Compute);
    connect(buttonToMainWindow, &QPushButton::clicked, this, &FormPlane::ToMainWindow);
    // This button only emits mainStationsWanted; it changes no input and computes nothing here.
    connect(buttonFromMainWindow, &QPushButton::clicked, this, &FormPlane::mainStationsWanted);
    connect(buttonCopyText, &QPushButton::clicked, this, &FormPlane::CopyText);
    connect(buttonClose, &QPushButton::clicked, this, &QWidget::close);

    // Tab order: each station's system and inputs, the height choices, the
    // results, the unit lists, then the buttons.
    std::vector<QWidget*> tabOrder;
    for (std::size_t station = 0; station < kPlaneStations; ++station) {
        tabOrder.push_back(systemLists[station]);
        for (std::size_t k = 0; k < kPlaneInputsPerStation; ++k)
            tabOrder.push_back(inputs[station * kPlaneInputsPerStation + k]);
    }
    // The height choices follow the inputs, since they shape how the inputs are read.
    tabOrder.insert(tabOrder.end(), {comboBoxHeights, comboBoxGeoid, buttonGeoidFile});
    tabOrder.insert(tabOrder.end(), results.begin(), results.end());
    tabOrder.insert(tabOrder.end(), {comboBoxDeg, comboBoxUnit, buttonCalc, buttonToMainWindow, buttonFromMainWindow,
                                     buttonCopyText, buttonClose});
    ChainTabOrder(tabOrder);
    inputs[0]->setFocus();
    for (QLineEdit* box : inputs) ComputeOnReturnIn(box);
    for (QLineEdit* box : results) ComputeOnReturnIn(box);

    // From the client constants above: 781 by 488, fixed.
    setFixedSize(kClientWidth, kClientHeight);
    // SettleLists fixes units_ and shows captions, ShowGeoidChoice enables the geoid controls to
    // match the heights list, and ApplyLanguage shows captions and the empty results.
    SettleLists();
    ShowGeoidChoice();
    ApplyLanguage(language_);
}

FormPlane::~FormPlane()
{
    // Focus moves while the children go; no list may start a calculation then.
    for (QComboBox* list : {systemLists[0], systemLists[1], comboBoxDeg, comboBoxUnit}) StopEntryList(list);
    // These two lists are plain combo boxes, so their signals are blocked instead. This keeps
    // their connections from calling ShowGeoidChoice or Compute during teardown.
    comboBoxHeights->blockSignals(true);
    comboBoxGeoid->blockSignals(true);
}

void FormPlane::ShowOver(const QWidget& owner) { vorkelan::ShowOver(*this, owner); }

HeightKind FormPlane::ChosenHeightKind() const
{
    // Only index 1 means above the geoid; 0, and -1 with nothing chosen, give ellipsoidal heights.
    return comboBoxHeights->currentIndex() == 1 ? HeightKind::AboveGeoid : HeightKind::Ellipsoidal;
}

PlaneTexts FormPlane::TextsToStore() const
{
    // Key order: per station the system text and its three inputs, then the height kind, the geoid
    // choice, the geoid file path, the angle format and the length unit. LoadSettings reads the
    // same order, so both must change together.
    PlaneTexts out;
    std::size_t key = 0;
    for (std::size_t station = 0; station < kPlaneStations; ++station) {
        out[key++] = Utf8(systemLists[station]->currentText());
        for (std::size_t k = 0; k < kPlaneInputsPerStation; ++k)
            out[key++] = Utf8(inputs[station * kPlaneInputsPerStation + k]->text());
    }
    out[key++] = HeightKindKey(ChosenHeightKind());
    out[key++] = GeoidChoiceKey(comboBoxGeoid->currentIndex() == 1);
    out[key++] = Utf8(geoidFile_);
    out[key++] = Utf8(comboBoxDeg->currentText());
    out[key++] = Utf8(comboBoxUnit->currentText());
    return out;
}

void FormPlane::LoadSettings(const LoadedSettings& loaded)
{
    if (!loaded.iniFileName.empty()) {
        // The texts as they stand are passed as defaults for keys missing from the file.
        const PlaneTexts texts = ReadPlaneTexts(loaded.iniFileName, TextsToStore());
        // The lists are written as the program writes them: nothing is
        // computed until the user asks.
        const QSignalBlocker heights(comboBoxHeights), geoid(comboBoxGeoid);
        std::size_t key = 0;
        for (std::size_t station = 0; station < kPlaneStations; ++station) {
            SetEntryListText(systemLists[station], texts[key++]);
            for (std::size_t k = 0; k < kPlaneInputsPerStation; ++k)
                inputs[station * kPlaneInputsPerStation + k]->setText(Qs(texts[key++]));
        }
        // The cast assumes HeightKind's values match the list indices ChosenHeightKind uses (1 for
        // above the geoid).
        comboBoxHeights->setCurrentIndex(static_cast<int>(HeightKindFromKey(texts[key++])));
        const bool useFile = UsesGeoidFileFromKey(texts[key++]);
        geoidFile_ = Qs(texts[key++]);
        // Runs before the geoid index is set, so the file's entry exists at index 1. Without a
        // stored path, index 0 is chosen.
        ShowGeoidChoice();
        comboBoxGeoid->setCurrentIndex(useFile && !geoidFile_.isEmpty() ? 1 : 0);
        SetEntryListText(comboBoxDeg, texts[key++]);
        SetEntryListText(comboBoxUnit, texts[key++]);
        // The axes of the stored systems are found so the captions fit them, without computing
        // anything.
        FindAxes();
        SettleLists();
    }
    // Font and language are applied even when no settings file is known.
    setFont(loaded.font);
    ApplyLanguage(loaded.language);
}

void FormPlane::SaveSettings(SavedSettings& settings) const
{
    PlaneTexts texts = TextsToStore();
    // Each text is cut to its first line through FirstLine before it joins the saved settings.
    for (std::string& text : texts) text = FirstLine(Qs(text));
    settings.Plane = std::move(texts);
}

void FormPlane::ApplyLanguage(TUiLanguage language)
{
    language_ = language;
    ShowCaptions();
    ShowResults();
}

void FormPlane::SettleLists()
{
    units_ = SettleUnitLists(comboBoxDeg, comboBoxUnit);
    ShowCaptions();
}

void FormPlane::ShowCaptions()
{
    // Captions depend on the systems' axes, the height kind, the settled units and the language,
    // so any change in these must be followed by this call.
    const PlaneCaptions c = PlaneCaptionsFor(axes_, ChosenHeightKind(), units_, language_);
    setWindowTitle(Qs(c.title));
    const std::string* const rows[] = {&c.origin, &c.destination, &c.line, &c.heights};
    for (std::size_t row = 0; row < rowCaptions.size(); ++row) SetRowCaption(rowCaptions[row], Qs(*rows[row]));
    for (std::size_t station = 0; station < kPlaneStations; ++station) {
        systemCaptions[station]->setText(Qs(c.system));
        for (std::size_t k = 0; k < kPlaneInputsPerStation; ++k)
            inputCaptions[station * kPlaneInputsPerStation + k]->setText(Qs(c.inputs[station][k]));
        for (std::size_t k = 0; k < kPlaneStationResults; ++k)
            resultCaptions[station * kPlaneStationResults + k]->setText(Qs(c.stationResults[k]));
    }
    for (std::size_t k = 0; k < kPlaneLineResults; ++k)
        resultCaptions[kPlaneStations * kPlaneStationResults + k]->setText(Qs(c.lineResults[k]));
    labelHeightKind->setText(Qs(c.heightKind));
    labelGeoid->setText(Qs(c.geoid));
    for (int i = 0; i < 2; ++i) comboBoxHeights->setItemText(i, Qs(c.heightKinds[static_cast<std::size_t>(i)]));
    comboBoxGeoid->setItemText(0, Qs(c.defaultGeoid));
    labelDegForm->setText(Qs(c.LabelDegForm));
    labelDistUnit->setText(Qs(c.LabelDistUnit));
    // The fault message uses the same axes and language, so it is rewritten with the captions.
    ShowFault();
}

void FormPlane::ShowGeoidChoice()
{
    // The file's entry stands second in the list once a file was chosen.
    ShowGeoidFileEntry(comboBoxGeoid, geoidFile_);
    // The geoid matters only for heights above it.
    const bool aboveGeoid = ChosenHeightKind() == HeightKind::AboveGeoid;
    comboBoxGeoid->setEnabled(aboveGeoid);
    buttonGeoidFile->setEnabled(aboveGeoid);
}

std::optional<projection::GeoidModel> FormPlane::ChosenGeoidModel() const
{
    if (ChosenHeightKind() != HeightKind::AboveGeoid) return std::nullopt;
    // A bad or unreadable file surfaces as a SetupError, which MakeFrames turns into a geoid
    // fault.
    if (comboBoxGeoid->currentIndex() == 1) return projection::GeoidModelFromFile(Utf8(geoidFile_));
    return projection::DefaultGeoidModel();
}

// A system name that is not found leaves that station's previous axes in place.
void FormPlane::FindAxes()
{
    for (std::size_t station = 0; station < kPlaneStations; ++station) {
        try {
            axes_[station] = AxesOf(projection::FindPlaneSystem(Utf8(systemLists[station]->currentText())));
        } catch (const projection::SetupError&) {
        }
    }
}

// Both stations are tried even after one fails, so axes_ follows every system that can be set up.
// Only the first failure's message is kept. Example: an unknown first system with a valid second
// one keeps the second's axes and reports the first's error. The geoid is loaded only when both
// planes exist.
bool FormPlane::MakeFrames(Frames& frames)
{
    bool made = true;
    for (std::size_t station = 0; station < kPlaneStations; ++station) {
        try {
            frames.planes[station].emplace(projection::FindPlaneSystem(Utf8(systemLists[station]->currentText())));
            axes_[station] = AxesOf(frames.planes[station]->System());
        } catch (const projection::SetupError& e) {
            // The captions keep the axes of the system named last.
            if (made) fault_ = Fault{Fault::Kind::System, {}, e.what()};
            made = false;
        }
    }
    if (!made) return false;
    try {
        if (const std::optional<projection::GeoidModel> model = ChosenGeoidModel()) frames.geoid.emplace(*model);
    } catch (const projection::SetupError& e) {
        fault_ = Fault{Fault::Kind::Geoid, {}, e.what()};
        return false;
    }
    return true;
}

void FormPlane::Compute()
{
    // The captions, which follow the lists and the systems, are shown at
    // the end.
    units_ = SettleUnitLists(comboBoxDeg, comboBoxUnit);
    // Fault, line and results are cleared before anything is built, so a failure leaves empty
    // results and nothing to hand over.
    fault_ = {};
    line_.reset();
    out_ = {};
    Frames frames;
    if (MakeFrames(frames)) {
        std::array<std::string, kPlaneInputCount> in;
        for (std::size_t i = 0; i < kPlaneInputCount; ++i) in[i] = Utf8(inputs[i]->text());
        // Inputs are grouped three per station, in the order of kInputNames.
        CalculateStations({{{{in[0], in[1], in[2]}, {in[3], in[4], in[5]}}}}, units_, frames.Stations(), out_);
        if (out_.error)
            fault_ = Fault{Fault::Kind::Input, out_.error, {}};
        else
            line_ = PlaneHandOver(out_);
    }
    ShowCaptions();
    ShowResults();
}

void FormPlane::ShowResults()
{
    const std::array<std::string, kPlaneResultCount> texts = PlaneResultTexts(out_, units_, language_);
    for (std::size_t i = 0; i < kPlaneResultCount; ++i) {
        results[i]->setText(Qs(texts[i]));
        // The cursor goes back to the start so the beginning of a long text shows in the narrow
        // box.
        results[i]->setCursorPosition(0);
    }
}

void FormPlane::ShowFault()
{
    // A path too long for the two lines still shows whole in the tip.
    const QString message = FaultMessage();
    labelError->setText(message);
    labelError->setToolTip(message);
}

QString FormPlane::FaultMessage() const
{
    // Input faults name the plane window's own fields, which depend on the axes and height kind.
    // MainWindow faults name the main window's fields. kNoStationField gives an empty field name.
    switch (fault_.kind) {
    case Fault::Kind::None:
        return {};
    case Fault::Kind::Input:
        return Qs(StationErrorMessage(
            fault_.station,
            fault_.station.field == kNoStationField ? std::string()
                                                    : PlaneFieldName(fault_.station.field, axes_, ChosenHeightKind(), language_),
            language_));
    case Fault::Kind::MainWindow:
        return Qs(StationErrorMessage(
            fault_.station,
            fault_.station.field == kNoStationField ? std::string() : MainWindowFieldName(fault_.station.field, language_),
            language_));
    case Fault::Kind::System:
        return Qs(PlaneSystemErrorMessage(fault_.reason, language_));
    case Fault::Kind::Geoid:
        return Qs(GeoidErrorMessage(fault_.reason, language_));
    }
    return {};
}

void FormPlane::ToMainWindow()
{
    // Recomputed first, so the line handed over matches the inputs as they now stand. An input
    // error hands over nothing.
    Compute();
    if (line_) emit stationsHandedOver(*line_);
}

void FormPlane::FromMainWindow(const StationTexts& main, const UnitState& mainUnits)
{
    // The main window's texts are converted with the same systems, geoid and units this window
    // would compute with. The inputs change only on success; Compute then builds its own frames
    // again.
    units_ = SettleUnitLists(comboBoxDeg, comboBoxUnit);
    Frames frames;
    fault_ = {};
    if (MakeFrames(frames)) {
        const PlaneInputsFromMain converted = ConvertMainStations(main, mainUnits, units_, frames.Stations());
        if (!converted.error) {
            for (std::size_t i = 0; i < kPlaneInputCount; ++i) {
                inputs[i]->setText(Qs(converted.texts[i]));
                inputs[i]->setCursorPosition(0);
            }
            Compute();
            return;
        }
        fault_ = Fault{Fault::Kind::MainWindow, converted.error, {}};
    }
    // Nothing to show for the inputs as they stand beside the message.
    out_ = {};
    // On failure the inputs stay as they were, but their old results and hand-over line are
    // dropped.
    line_.reset();
    ShowCaptions();
    ShowResults();
}

void FormPlane::ChooseGeoidFile()
{
    // Only one dialog at a time: a click while it is open does nothing. The finished handler
    // clears the pointer only if it still refers to this dialog.
    if (geoidFileDialog_) return;
    QFileDialog* dialog = NewGeoidFileDialog(this, geoidFile_, language_);
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        if (geoidFileDialog_ == dialog) geoidFileDialog_ = nullptr;
    });
    connect(dialog, &QFileDialog::fileSelected, this, &FormPlane::UseGeoidFile);
    geoidFileDialog_ = dialog;
    dialog->open();
}

void FormPlane::UseGeoidFile(const QString& path)
{
    // The path is stored absolute.
    geoidFile_ = QFileInfo(path).absoluteFilePath();
    ShowGeoidChoice();
    {
        // The index change is made without signals, so Compute runs once below rather than twice.
        const QSignalBlocker blocker(comboBoxGeoid);
        comboBoxGeoid->setCurrentIndex(1);
    }
    Compute();
}

QString FormPlane::SummaryText() const
{
    // The texts as shown, row by row: each station's system, inputs and
    // results, the line, the height choices.
    std::deque<std::string> texts;  // owns every caption and text until the summary is built
    const auto box = [&texts](const QLabel* caption, const QString& text) {
        texts.push_back(Utf8(caption->text()));
        const std::string_view captionText = texts.back();
        texts.push_back(Utf8(text));
        return SummaryBox{captionText, texts.back()};
    };
    // Four rows, as the row captions: origin, destination, line, heights.
    std::array<std::vector<SummaryBox>, 4> boxes;
    for (std::size_t station = 0; station < kPlaneStations; ++station) {
        boxes[station].push_back(box(systemCaptions[station], systemLists[station]->currentText()));
        for (std::size_t k = 0; k < kPlaneInputsPerStation; ++k) {
            const std::size_t i = station * kPlaneInputsPerStation + k;
            boxes[station].push_back(box(inputCaptions[i], inputs[i]->text()));
        }
        for (std::size_t k = 0; k < kPlaneStationResults; ++k) {
            const std::size_t i = station * kPlaneStationResults + k;
            boxes[station].push_back(box(resultCaptions[i], results[i]->text()));
        }
    }
    for (std::size_t k = 0; k < kPlaneLineResults; ++k) {
        const std::size_t i = kPlaneStations * kPlaneStationResults + k;
        boxes[2].push_back(box(resultCaptions[i], results[i]->text()));
    }
    boxes[3].push_back(box(labelHeightKind, comboBoxHeights->currentText()));
    boxes[3].push_back(box(labelGeoid, comboBoxGeoid->currentText()));

    // The row caption texts are kept in an array that lives until BuildBoxSummary has built the
    // text.
    std::array<std::string, 4> rowTexts;
    std::array<SummaryRow, 4> rows;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        rowTexts[row] = Utf8(rowCaptions[row]->text());
        rows[row] = {rowTexts[row], boxes[row]};
    }
    return Qs(BuildBoxSummary(Utf8(windowTitle()), rows));
}

// The clipboard gets the same summary text that SummaryText builds.
void FormPlane::CopyText() { QGuiApplication::clipboard()->setText(SummaryText()); }

}  // namespace vorkelan
