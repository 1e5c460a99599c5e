#include "records/ui/recordsentry.h"

#include "model/datetime.h"
#include "records/ui/recordswindow.h"
#include "records/ui/savemeasurementwindow.h"

namespace olva::records {


bool OpenRecordsWindow(QWidget* parent, RecordsContext& context, RecordsOpener opener) {
    RecordsWindow window(context, opener, parent);
    window.exec();
    return window.Loaded();
}

bool OpenSaveMeasurementWindow(QWidget* parent, RecordsContext& context) {
    SaveMeasurementWindow window(context, parent);
    window.exec();
    return window.Stored();
}

}  // namespace olva::records
