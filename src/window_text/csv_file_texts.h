// Texts of the window's run of a CSV file through the batch engine: the
// names of the calculations it offers (every one of calc/calculation_kind.h),
// the name it suggests for the results, and what its dialogs say, in the two
// caption languages. No Qt: the dialogs copy these into their widgets. The
// CSV file itself is the command line's in both languages; only the dialogs
// around it change.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_job.h"
#include "calc/calculation_kind.h"
#include "text/ui_language.h"

namespace vorkelan {

// The name the settings file keeps a calculation under, as the command
// line's options name it: "inverse" (its default), "forward",
// "forward-space", "stations", "convert-to", "convert-from".
std::string_view CsvCalculationKey(CalculationKind kind);
// The calculation a settings text names; the main window's own (Inverse)
// for a text that names none.
CalculationKind CsvCalculationFromKey(std::string_view key);

// A calculation's name in the dialogs and the forward windows' titles:
// "Distance and azimuths".
std::string_view CsvCalculationName(CalculationKind kind, TUiLanguage language);

// The name suggested for the results of inputFileName (a name without its
// folder): "-results" before its ".csv" (any letter case), or in place of
// whatever other extension it has, with ".csv" after it.
//   stations.csv -> stations-results.csv, LIST.CSV -> LIST-results.CSV,
//   points.txt -> points-results.csv, points -> points-results.csv
std::string SuggestedResultsName(std::string_view inputFileName);

// Captions of the dialogs, by caption language. Buttons keep their English
// texts, as the windows' buttons do.
struct CsvFileCaptions {
    std::string_view title;        // of the run dialog, the progress dialog and the message boxes
    std::string_view openTitle;    // the file dialog for the input
    std::string_view saveTitle;    // the save dialog for the results
    std::string_view csvFiles;     // file type of the input dialog: "CSV files"
    std::string_view allFiles;     //                                 "All files"
    // The run dialog: its rows, the note under the calculation when the
    // file's header chose it, and the check box for plain numbers.
    std::string_view calculation, columns, angleFormat, unit;
    std::string_view setByHeader;
    std::string_view raw;
    std::string_view input, results;  // before the two file names
    std::string_view cancelling;      // once Cancel was pressed
};
const CsvFileCaptions& CsvFileCaptionsFor(TUiLanguage language);

// What a run computes with, as the save dialog, the progress dialog and the
// summary show it, the list texts in their own letter case, followed by the
// coordinate system of a calculation on plane coordinates and the geoid's
// file name where heights are above it:
//   Azimuth format dd mm ss.ssss, distance unit meter
//   Plain numbers (metres and decimal degrees), distance unit feet
//   Azimuth format dd mm ss.ssss, distance unit meter, coordinate system jp9,
//   heights above the geoid egm96_15.gtx
std::string CsvRunSettingsText(const batch::BatchJob& job, TUiLanguage language);

// The save dialog's one file type, the calculation and what it computes with:
//   Distance and azimuths — Azimuth format dd mm ss.ssss, distance unit meter (*.csv)
std::string CsvResultsFilter(const batch::BatchJob& job, TUiLanguage language);

// The question before a run writes over an existing file, named without its
// folder.
std::string CsvReplaceQuestion(std::string_view fileName, TUiLanguage language);

// The refusal of the input file named for the results.
std::string CsvResultsAreInputText(std::string_view fileName, TUiLanguage language);

// The progress dialog's line under its bar:
//   123,456 records, 0:07 elapsed
std::string CsvProgressText(std::int64_t records, double elapsedSeconds, TUiLanguage language);

// What a completed run leaves for the summary.
struct CsvRunSummary {
    std::string resultsName;          // the output file's name, without its folder
    batch::BatchJob job;              // the calculation and what it computed with
    std::int64_t recordsComputed = 0;
    std::int64_t recordsWithErrors = 0;
    double elapsedSeconds = 0;
    // The first messages about records, each "line N: …" as the command
    // line writes it after "vorkelan-cli: ", and how many there were in all.
    std::vector<std::string> firstMessages;
    std::int64_t messageCount = 0;
};

// The summary box's text: where the results went, the calculation and what
// it computed with, the two counts, the time taken and the first messages,
// with how many more there were.
std::string CsvSummaryText(const CsvRunSummary& summary, TUiLanguage language);

// A run that failed as a whole: the engine's one-line reason after a first
// line that says the file was not calculated.
std::string CsvFailureText(std::string_view failure, TUiLanguage language);

// "Open folder" found nothing to open the results' folder with (no
// xdg-open, or it could not be started): the folder, and what is missing.
std::string CsvOpenFolderFailureText(std::string_view folder, TUiLanguage language);

}  // namespace vorkelan
