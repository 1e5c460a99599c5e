#pragma once
// How the main window and the measuring window open the save and records windows, and
// how the program opens the records library's windows over its shared parts.

#include "records/recordscontext.h"
#include "records/ui/manualentrywindow.h"
#include "widgets/programparts.h"

class QWidget;

namespace olva::records {

enum class RecordsOpener;

// Opens the records window modally. True when a stored measurement was loaded as the
// current measurement: the caller then resets the view state the analysis and measuring
// windows keep for the current measurement, as after a new measurement.
bool OpenRecordsWindow(QWidget* parent, RecordsContext& context, RecordsOpener opener);

// Opens the save window modally. True when the current measurement was stored (its MKEY
// and number are then set, and the current subject is the chosen subject).
bool OpenSaveMeasurementWindow(QWidget* parent, RecordsContext& context);

// The save and records windows' context over the program's parts and the main database,
// with the manual entry window behind the records window's two buttons; a new or loaded
// measurement sends the analysis back to its first page. The history and the CSV export
// are the caller's to add.
RecordsContext RecordsContextFor(const ProgramParts& parts, store::Database& db);
// The manual entry window's context over the program's parts.
ManualEntryContext ManualEntryContextFor(const ProgramParts& parts);

// Import and export through the transfer database, and backups of the main database;
// nothing opens without a main database.
void OpenTransfer(QWidget* parent, const ProgramParts& parts);
void OpenBackup(QWidget* parent, const ProgramParts& parts);

}  // namespace olva::records
