/*
 * Connects the analysis window and the explanation browser to the program's shared parts.
 * AnalysisContextFor gathers references and callbacks into an AnalysisContext, OpenAnalysisWindow
 * runs the window modally over such a context, and OpenExplanation opens the browser only when a
 * knowledge base is available.
 */
#include "analysis/ui/analysisentry.h"

#include "analysis/ui/analysiswindow.h"
#include "analysis/ui/explanationwindow.h"
#include "model/datetime.h"

namespace olva {

// An empty `now` falls back to the system clock, so a context can carry its own clock and the
// window and session still read time through this one method.
double AnalysisContext::Now() const { return now ? now() : NowDateTime(); }

bool OpenAnalysisWindow(QWidget* parent, AnalysisContext& context) {
    // The false result tells the caller that no window appeared, so it need not hide and reshow
    // itself.
    if (!IsComplete(context.record)) return false;
    AnalysisWindow window(context, parent);
    window.exec();
    return true;
}

AnalysisContext AnalysisContextFor(const ProgramParts& parts, store::Database& db) {
    ProgramState& state = parts.state;
    // The designated fields must keep the declaration order of AnalysisContext. openHistory and
    // askReportHeader keep their empty defaults here for the caller to set.
    return {
        .db = db,
        .record = state.record,
        .subject = state.subject,
        .options = parts.settings.analysis,
        .reportHeader = parts.settings.user.reportHeader,
        .meridians = parts.meridians,
        .choices = state.analysis,
        .messages = parts.messages,
        .playTone = parts.playTone,
        .now = {},
        .storeOptions = parts.Keep(&Settings::analysis),
        .pictureFolder = parts.dataFolder,
        .maker = parts.makerProgrammes(),
        .launch = parts.launch,
        .knowledge = parts.knowledgeBase(),
    };
}

void OpenExplanation(QWidget* parent, const ProgramParts& parts) {
    store::Database* knowledge = parts.knowledgeBase();
    // Without a knowledge base there is nothing to browse, so no window opens and no message is
    // shown.
    if (!knowledge) return;
    ExplanationContext context{
        .knowledge = *knowledge,
        .messages = parts.messages,
        .playTone = parts.playTone,
    };
    OpenExplanationWindow(parent, context);
}

}  // namespace olva
