// The batch calculation: station pairs from CSV in, the window's nine result
// texts (or their numbers, or the report text) out, one record at a time.
#pragma once

#include <string>

#include "calc/captions.h"
#include "cli/output_buffer.h"
#include "cli/progress.h"

namespace vorkelan::cli {

enum class OutputMode {
    Texts,   // CSV with the result texts as the window shows them
    Raw,     // CSV with the results as shortest round-trip numbers
    Report,  // the report text of every calculation
};

struct BatchOptions {
    UnitSettlement settled;  // angle format, length unit, English captions
    OutputMode mode = OutputMode::Texts;
    // The progress line to keep up while the records go by, or none.
    ProgressLine* progress = nullptr;
};

// Exit statuses of the command line.
inline constexpr int kExitOk = 0;
inline constexpr int kExitRecordErrors = 1;  // some record could not be computed
inline constexpr int kExitFailure = 2;       // bad usage, unreadable input, failed output

// Reads every record from inFd and writes its line(s) to out; messages about
// records go to standard error, named by input line (past the progress line,
// when there is one, which is wiped before RunBatch returns). inputName names the
// input in a read-error message. Returns the exit status.
int RunBatch(int inFd, const std::string& inputName, const BatchOptions& options, OutputBuffer& out);

}  // namespace vorkelan::cli
