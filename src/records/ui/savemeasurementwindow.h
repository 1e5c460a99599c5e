#pragma once
// Storing the current measurement under a subject picked from the list or added here.

#include <QDialog>
#include <exception>

#include "records/subjectlist.h"
#include "records/ui/recordscontext.h"

class QLabel;
class QPushButton;

namespace olva::records {

class SubjectListPanel;

class SaveMeasurementWindow : public QDialog {
    Q_OBJECT
public:
    explicit SaveMeasurementWindow(RecordsContext& context, QWidget* parent = nullptr);

    bool Stored() const { return stored_; }
    // False when the subject list could not be read (the message was shown): the window
    // is then not shown at all.
    bool Opened() const { return opened_; }
    // True while a subject is chosen.
    bool HasChosen() const { return chosenKey_ != 0; }

    SubjectListPanel* Panel() const { return panel_; }
    QPushButton* StoreButton() const { return store_; }
    QPushButton* AddButton() const { return add_; }
    QPushButton* LeaveButton() const { return leave_; }
    QLabel* NumberLabel() const { return number_; }
    QLabel* NameLabel() const { return name_; }
    QLabel* BirthLabel() const { return birth_; }
    QLabel* SexLabel() const { return sex_; }

    void StoreChosen();
    void AddSubject();
    void RowDoubleClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Choose(const SubjectRecord* subject, bool enableStore);
    void ReportError(const std::exception& e);
    void ShowChosen(const SubjectRecord* subject);

    RecordsContext& context_;
    SubjectList list_;
    SubjectListPanel* panel_;
    QPushButton* store_;
    QPushButton* add_;
    QPushButton* leave_;
    QLabel* number_;
    QLabel* name_;
    QLabel* birth_;
    QLabel* sex_;
    std::int64_t chosenKey_ = 0;
    bool stored_ = false;
    bool opened_ = true;
    bool focusSearch_ = false;
};

}  // namespace olva::records
