#pragma once
// How the main window and the measuring window open the save and records windows.

#include "records/recordscontext.h"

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

}  // namespace olva::records
