#pragma once
// How the records window and the analysis window open "历次趋势分析" for a subject.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "model/meridianmodel.h"
#include "model/messages.h"
#include "model/tonekind.h"
#include "store/database.h"
#include "settings/settings.h"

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

}  // namespace olva::history
