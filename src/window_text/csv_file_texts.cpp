/*
 * Gives the texts for running a CSV file through the batch engine: fixed caption tables per
 * language, the two-way mapping between calculations and their settings keys, the suggested
 * results name, and the messages of the dialogs. CsvRunSettingsText is the shared part:
 * CsvResultsFilter and CsvSummaryText both embed it, so the save dialog and the summary describe a
 * run in the same words. Japanese selects the Japanese texts; any other language value gets
 * English.
 */
#include "window_text/csv_file_texts.h"

#include <cmath>

#include "batch/progress.h"
#include "projection/geoid.h"
#include "text/ascii.h"
#include "text/units.h"

namespace vorkelan {
namespace {

// Members are in CsvFileCaptions order, and the positional initialisation depends on it, so a
// field added to the struct needs its text at the same place in both tables.
constexpr CsvFileCaptions kEnglish{
    "Calculate a CSV file",
    "Calculate a CSV file: the stations",
    "Calculate a CSV file: save the results as",
    "CSV files",
    "All files",
    "Calculation:",
    "Columns:",
    "Azimuth format:",
    "Distance unit:",
    "Set by the header of the file.",
    "Plain numbers (metres and decimal degrees)",
    "Input:",
    "Results:",
    "Cancelling…",
};

constexpr CsvFileCaptions kJapanese{
    "CSVファイルの計算",
    "CSVファイルの計算: 観測点のファイル",
    "CSVファイルの計算: 結果の保存先",
    "CSVファイル",
    "すべてのファイル",
    "計算:",
    "列:",
    "方位書式:",
    "距離単位:",
    "ファイルの見出し行で決まります。",
    "数値のみ (メートルと10進数の度)",
    "入力:",
    "結果:",
    "中止しています…",
};

// Elapsed time in whole seconds, as a clock shows it: "0:07", "1:02:03".
std::string ElapsedText(double seconds) { return batch::FormatTimeLeft(std::floor(seconds)); }

}  // namespace

std::string_view CsvCalculationKey(CalculationKind kind)
{
    switch (kind) {
    case CalculationKind::Inverse: return "inverse";
    case CalculationKind::ForwardOnEllipsoid: return "forward";
    case CalculationKind::ForwardInSpace: return "forward-space";
    case CalculationKind::InverseFromPlane: return "stations";
    case CalculationKind::ConvertToPlane: return "convert-to";
    case CalculationKind::ConvertFromPlane: return "convert-from";
    }
    // Reached only for a value outside the enumerators, which gets an empty key.
    return {};
}

CalculationKind CsvCalculationFromKey(std::string_view key)
{
    // Tries the kinds numbered 0 up to kInputColumns.size() - 1 in turn, so the kinds are taken as
    // consecutive from zero. A key that none of them returns, the empty one included, falls
    // through to Inverse.
    for (std::size_t i = 0; i < kInputColumns.size(); ++i) {
        const auto kind = static_cast<CalculationKind>(i);
        if (CsvCalculationKey(kind) == key) return kind;
    }
    return CalculationKind::Inverse;
}

std::string_view CsvCalculationName(CalculationKind kind, TUiLanguage language)
{
    const bool japanese = language == TUiLanguage::Japanese;
    switch (kind) {
    case CalculationKind::Inverse: return japanese ? "距離と方位" : "Distance and azimuths";
    case CalculationKind::ForwardOnEllipsoid: return japanese ? "楕円体沿いの順算" : "Forward along the ellipsoid";
    case CalculationKind::ForwardInSpace: return japanese ? "空間の順算" : "Forward in space";
    case CalculationKind::InverseFromPlane:
        return japanese ? "平面直角座標からの距離と方位" : "Distance and azimuths from plane coordinates";
    case CalculationKind::ConvertToPlane: return japanese ? "緯度経度から平面直角座標へ" : "Latitude and longitude to plane coordinates";
    case CalculationKind::ConvertFromPlane: return japanese ? "平面直角座標から緯度経度へ" : "Plane coordinates to latitude and longitude";
    }
    return {};
}

std::string SuggestedResultsName(std::string_view inputFileName)
{
    constexpr std::string_view kSuffix = "-results";
    // The last dot splits the stem from the extension: "a.b.csv" gives stem "a.b", and ".csv"
    // alone gives an empty stem and so "-results.csv".
    const std::size_t dot = inputFileName.rfind('.');
    if (dot == std::string_view::npos) return std::string(inputFileName) + std::string(kSuffix) + ".csv";
    const std::string_view stem = inputFileName.substr(0, dot);
    const std::string_view extension = inputFileName.substr(dot);
    // The extension keeps its own letter case, which is how "LIST.CSV" becomes "LIST-results.CSV".
    if (EqualIgnoringCase(extension, ".csv")) return std::string(stem) + std::string(kSuffix) + std::string(extension);
    return std::string(stem) + std::string(kSuffix) + ".csv";
}

const CsvFileCaptions& CsvFileCaptionsFor(TUiLanguage language)
{
    return language == TUiLanguage::Japanese ? kJapanese : kEnglish;
}

std::string CsvRunSettingsText(const batch::BatchJob& job, TUiLanguage language)
{
    // SettleUnits supplies the list texts for the job's format and unit. In raw mode the format
    // text is replaced by the raw caption, but the unit is still named.
    const UnitSettlement settled = SettleUnits(job.angleFormat, job.unit);
    const std::string& format = settled.ComboBoxDegText;
    const std::string& unit = settled.ComboBoxUnitText;
    const bool raw = job.output == batch::OutputMode::Raw;
    const bool japanese = language == TUiLanguage::Japanese;
    std::string text = japanese ? (raw ? std::string(kJapanese.raw) : "方位書式 " + std::string(format)) +
                                      "、距離単位 " + std::string(unit)
                                : (raw ? std::string(kEnglish.raw) : "Azimuth format " + std::string(format)) +
                                      ", distance unit " + std::string(unit);
    // What the stations are given in, where that is more than latitude,
    // longitude and ellipsoidal height.
    if (UsesPlaneSystem(job.calculation)) text += (japanese ? "、座標系 " : ", coordinate system ") + job.planeSystem;
    if (job.heights == projection::HeightKind::AboveGeoid) {
        std::string_view file = job.geoidFile;
        // An empty geoidFile means kDefaultGeoidFile is named instead.
        if (file.empty()) file = projection::kDefaultGeoidFile;
        // Keeps what follows the last '/': for "grids/a.gtx" that is "a.gtx". With no '/', rfind
        // gives npos, npos + 1 wraps to 0, and the whole name stays.
        const std::string name(file.substr(file.rfind('/') + 1));
        text += japanese ? "、標高 (ジオイド " + name + ")" : ", heights above the geoid " + name;
    }
    return text;
}

std::string CsvResultsFilter(const batch::BatchJob& job, TUiLanguage language)
{
    // The calculation name and the settings are joined by an em dash, and the text ends in the
    // "(*.csv)" pattern.
    return std::string(CsvCalculationName(job.calculation, language)) + " — " + CsvRunSettingsText(job, language) +
           " (*.csv)";
}

std::string CsvReplaceQuestion(std::string_view fileName, TUiLanguage language)
{
    const std::string name(fileName);
    if (language == TUiLanguage::Japanese) return "「" + name + "」は既にあります。\n置き換えますか?";
    return "\"" + name + "\" already exists.\nDo you want to replace it?";
}

std::string CsvResultsAreInputText(std::string_view fileName, TUiLanguage language)
{
    const std::string name(fileName);
    if (language == TUiLanguage::Japanese) return "「" + name + "」は入力ファイルです。\n結果には別の名前を付けてください。";
    return "\"" + name + "\" is the input file.\nThe results need a name of their own.";
}

std::string CsvProgressText(std::int64_t records, double elapsedSeconds, TUiLanguage language)
{
    const std::string count = batch::GroupThousands(records);
    if (language == TUiLanguage::Japanese) return count + " 件、経過 " + ElapsedText(elapsedSeconds);
    // English takes the singular only for exactly one record, so 0 reads "0 records"; Japanese has
    // one form.
    return count + (records == 1 ? " record, " : " records, ") + ElapsedText(elapsedSeconds) + " elapsed";
}

std::string CsvSummaryText(const CsvRunSummary& s, TUiLanguage language)
{
    const bool japanese = language == TUiLanguage::Japanese;
    // The blocks are separated by blank lines: first the results name, then the calculation and
    // settings, then the counts and time.
    std::string text = japanese ? "結果は " + s.resultsName + " にあります。\n\n"
                                : "The results are in " + s.resultsName + ".\n\n";
    text += std::string(CsvCalculationName(s.job.calculation, language)) + "\n" + CsvRunSettingsText(s.job, language) +
            "\n\n";
    text += (japanese ? "計算したレコード: " : "Records computed: ") + batch::GroupThousands(s.recordsComputed) + "\n";
    text += (japanese ? "エラーのあったレコード: " : "Records with errors: ") +
            batch::GroupThousands(s.recordsWithErrors) + "\n";
    text += (japanese ? "所要時間: " : "Time taken: ") + ElapsedText(s.elapsedSeconds);
    // A blank line goes before the messages only when there are any.
    if (!s.firstMessages.empty()) text += "\n";
    for (const std::string& message : s.firstMessages) text += "\n" + message;
    // Counts the messages beyond those kept: with messageCount 12 and 10 kept, more is 2 and the
    // text ends "and 2 more messages". If messageCount is not above the kept count, nothing is
    // added.
    const std::int64_t more = s.messageCount - static_cast<std::int64_t>(s.firstMessages.size());
    if (more > 0) {
        const std::string count = batch::GroupThousands(more);
        text += japanese ? "\nほか " + count + " 件のメッセージ"
                         : "\nand " + count + (more == 1 ? " more message" : " more messages");
    }
    return text;
}

std::string CsvFailureText(std::string_view failure, TUiLanguage language)
{
    const std::string_view first =
        language == TUiLanguage::Japanese ? "CSVファイルを計算できませんでした:\n" : "The CSV file was not calculated:\n";
    // The engine's reason goes unchanged on the line after the lead-in.
    return std::string(first) + std::string(failure);
}

std::string CsvOpenFolderFailureText(std::string_view folder, TUiLanguage language)
{
    // The folder stands on its own line, followed after a blank line by what opening it needs.
    if (language == TUiLanguage::Japanese)
        return "フォルダを開くプログラムが見つかりませんでした:\n" + std::string(folder) +
               "\n\nフォルダを開くには xdg-open (Debian パッケージ xdg-utils) とファイルマネージャーが必要です。";
    return "No program could open the folder:\n" + std::string(folder) +
           "\n\nOpening a folder needs xdg-open (Debian package xdg-utils) and a file manager.";
}

}  // namespace vorkelan
