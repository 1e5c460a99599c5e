/*
 * Builds the history window's context from the program's parts and the given database, then opens
 * the window.
 */
#include "history/ui/historyentry.h"

namespace olva::history {

void OpenHistory(QWidget* parent, const ProgramParts& parts, store::Database& db,
                 const std::string& custNo, std::function<void(std::int64_t mkey)> openVisit,
                 bool closeOnVisit) {
    // The context refers to db, the coefficients, the order, the report header and the message
    // presenter; `now` stays empty, so the print date falls back to NowDateTime.
    HistoryContext context{
        .db = db,
        .custNo = custNo,
        .coefficients = parts.meridians.Coefficients(),
        .order = parts.meridians.Order(),
        .reportHeader = parts.settings.user.reportHeader,
        .messages = parts.messages,
        .playTone = parts.playTone,
        .openVisit = std::move(openVisit),
        .pictureFolder = parts.dataFolder,
        .now = {},
        .closeOnVisit = closeOnVisit,
    };
    OpenHistoryWindow(parent, context);
}

}  // namespace olva::history
