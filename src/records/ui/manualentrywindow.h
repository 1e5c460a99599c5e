#pragma once
// ManualEntryWindow: the 24 point values of a measurement typed by hand with its date,
// time, potential and notes (modes 2 and 3), or the values of a stored measurement
// corrected (mode 1). Nothing is written before "储  存"; abandoning writes nothing.

#include <QDialog>
#include <cstdint>
#include <functional>

#include "model/measurementrecord.h"
#include "model/meridianmodel.h"
#include "model/messages.h"
#include "store/database.h"
#include "records/manualentry.h"
#include "records/manualentrysession.h"
#include "records/subjectrecord.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;
class QToolButton;

namespace olva::records {

class ManualEntryGrid;

class ManualEntryWindow : public QDialog {
    Q_OBJECT
public:
    // Mode 3: the current measurement.
    ManualEntryWindow(const ManualEntryContext& context, MeasurementRecord& record,
                      QWidget* parent = nullptr);
    // Mode 1 (the stored row with that key) or 2 (a new row of the subject).
    ManualEntryWindow(const ManualEntryContext& context, store::Database& db, ManualEntryMode mode,
                      const SubjectRecord& subject, std::int64_t mkey, QWidget* parent = nullptr);

    ManualEntryMode Mode() const { return session_.Mode(); }
    bool Stored() const { return session_.Stored(); }

    // "储  存", "清  除", "    放  弃    ".
    void Store();
    void Clear();

    ManualEntryGrid* Grid() const { return grid_; }
    QToolButton* StoreButton() const { return store_; }
    QToolButton* ClearButton() const { return clear_; }
    QToolButton* AbandonButton() const { return abandon_; }
    QCheckBox* DateBox() const { return dateBox_; }
    QDateEdit* DatePicker() const { return date_; }
    QTimeEdit* TimePicker() const { return time_; }
    QPushButton* PotentialButton() const { return potential_; }
    QAction* PotentialChoice(bool high) const { return high ? high_ : standard_; }
    QPlainTextEdit* Notes() const { return notes_; }
    QLabel* Caption() const { return caption_; }
    QLabel* StatusLine() const { return status_; }
    bool HighPotential() const { return session_.Buffer().high; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void Fill();
    void SetPotential(bool high);
    void ShowPicked(double dateTime);
    void SetDateBox(bool ticked);

    ManualEntryContext context_;
    ManualEntrySession session_;

    ManualEntryGrid* grid_ = nullptr;
    QToolButton* store_ = nullptr;
    QToolButton* clear_ = nullptr;
    QToolButton* abandon_ = nullptr;
    QCheckBox* dateBox_ = nullptr;
    QDateEdit* date_ = nullptr;
    QTimeEdit* time_ = nullptr;
    QPushButton* potential_ = nullptr;
    QAction* standard_ = nullptr;
    QAction* high_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QLabel* caption_ = nullptr;
    QLabel* status_ = nullptr;
};

// Opens the window modally in mode 3 over the current measurement; true when stored.
bool OpenManualEntryWindow(QWidget* parent, const ManualEntryContext& context,
                           MeasurementRecord& record);
// Opens it in mode 1 or 2 over the main database; true when stored.
bool OpenManualEntryWindow(QWidget* parent, const ManualEntryContext& context, store::Database& db,
                           ManualEntryMode mode, const SubjectRecord& subject, std::int64_t mkey);

// The records window's hook for "修改资料" (mode 1) and "资料新增" (mode 2).
std::function<void(int mode, const SubjectRecord& subject, std::int64_t mkey)> ManualEntryHook(
    store::Database& db, ManualEntryContext context);

}  // namespace olva::records
