#include "records/ui/recordsentry.h"

#include "model/datetime.h"
#include "records/ui/backupwindow.h"
#include "records/ui/recordswindow.h"
#include "records/ui/savemeasurementwindow.h"
#include "transfer/ui/transferwindow.h"

namespace olva::records {

bool OpenRecordsWindow(QWidget* parent, RecordsContext& context, RecordsOpener opener) {
    RecordsWindow window(context, opener, parent);
    if (!window.Opened()) return false;
    window.exec();
    return window.Loaded();
}

bool OpenSaveMeasurementWindow(QWidget* parent, RecordsContext& context) {
    SaveMeasurementWindow window(context, parent);
    if (!window.Opened()) return false;
    window.exec();
    return window.Stored();
}

ManualEntryContext ManualEntryContextFor(const ProgramParts& parts) {
    ProgramState& state = parts.state;
    return {
        .messages = parts.messages,
        .order = parts.meridians.Order(),
        .now = {},
        .resetViewState = [&state] { state.analysis.ResetForNewMeasurement(); },
    };
}

RecordsContext RecordsContextFor(const ProgramParts& parts, store::Database& db) {
    ProgramState& state = parts.state;
    return {
        .db = db,
        .record = state.record,
        .subject = state.subject,
        .sort = state.sort,
        .messages = parts.messages,
        .order = parts.meridians.Order(),
        .playTone = parts.playTone,
        .now = {},  // the real date-time, as everywhere in the program
        .manualEntry = ManualEntryHook(db, ManualEntryContextFor(parts)),
    };
}

void OpenTransfer(QWidget* parent, const ProgramParts& parts) {
    store::Database* db = parts.mainDatabase();
    if (!db) return;
    transfer::OpenTransferWindow(parent, {
                                   .db = *db,
                                   .dataFolder = parts.dataFolder,
                                   .messages = parts.messages,
                                   .playTone = parts.playTone,
                                   .pumpEvents = [&pump = parts.pump] { pump.ProcessEvents(); },
                               });
}

void OpenBackup(QWidget* parent, const ProgramParts& parts) {
    store::Database* db = parts.mainDatabase();
    if (!db) return;
    ProgramState& state = parts.state;
    OpenBackupWindow(parent, {
                                 .db = *db,
                                 .dataFolder = parts.dataFolder,
                                 .messages = parts.messages,
                                 .playTone = parts.playTone,
                                 // The loaded measurement and subject belonged to the
                                 // replaced content.
                                 .afterRestore =
                                     [&state] {
                                         state.record.MKEY = 0;
                                         state.subject = CurrentSubject{};
                                     },
                                 .now = {},
                             });
}

}  // namespace olva::records
