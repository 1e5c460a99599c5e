#include "programmes/ui/programmesentry.h"

#include "programmes/ui/programmeeditorwindow.h"

namespace olva::programmes {

void OpenProgrammes(QWidget* parent, const ProgramParts& parts) {
    store::Database* db = parts.mainDatabase();
    if (!db) return;
    OpenProgrammeEditor(parent, {
                                    .db = *db,
                                    .messages = parts.messages,
                                    .playTone = parts.playTone,
                                    .launch = parts.launch,
                                });
}

}  // namespace olva::programmes
