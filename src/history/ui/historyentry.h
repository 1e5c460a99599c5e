#pragma once
// How the records window and the analysis window open "历次趋势分析" for a subject.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "model/meridianmodel.h"
#include "model/messages.h"
#include "model/tonekind.h"
#include "settings/settings.h"
#include "store/database.h"
#include "widgets/programparts.h"

class QWidget;

namespace olva::history {

struct HistoryContext {
    store::Database& db;
    std::string custNo;                    // the subject on display
    const CoefficientTable& coefficients;  // in force
    const DisplayOrder& order;             // meridian display order
    // The report header of the printed pages.
    const ReportHeader& reportHeader;
    MessagePresenter& messages;
    // Plays a signal tone of the instrument (1 before a notice); may be empty.
    ToneFn playTone;
    // Opens one stored measurement (its MKEY) in the analysis window. The history window
    // hides while it is open and shows itself again afterwards, read anew (the notes may
    // have changed). Empty: a double-click does nothing.
    std::function<void(std::int64_t mkey)> openVisit;
    // As the analysis context has it; not needed by the history charts.
    std::filesystem::path pictureFolder;
    // The present local date-time, for the print date; NowDateTime when empty.
    std::function<double()> now = {};
    // True when the window that opened this one shows the visit itself (the analysis
    // window): the window then closes once a visit was handed to openVisit.
    bool closeOnVisit = false;
};

// Opens the history window modally and returns when it is closed. A subject number that
// names no subject, or a database that cannot be read, is told with the message window.
void OpenHistoryWindow(QWidget* parent, HistoryContext& context);

// The history of the subject with that number over the program's parts and the main
// database `db`, with the coefficients, order and report header in force; each visit
// chosen there is handed to openVisit (closing the history first when closeOnVisit).
void OpenHistory(QWidget* parent, const ProgramParts& parts, store::Database& db,
                 const std::string& custNo, std::function<void(std::int64_t mkey)> openVisit,
                 bool closeOnVisit);

}  // namespace olva::history
