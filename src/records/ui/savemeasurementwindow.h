#pragma once
// Storing the current measurement under a subject picked from the list or added here. A
// thin view over SaveMeasurementSession.

#include <QDialog>

#include "records/recordscontext.h"
#include "records/recordssession.h"

class QLabel;
class QPushButton;

namespace olva::records {

class SubjectListWidget;

class SaveMeasurementWindow : public QDialog, private SaveMeasurementView {
    Q_OBJECT
public:
    explicit SaveMeasurementWindow(RecordsContext& context, QWidget* parent = nullptr);

    bool Stored() const { return session_.Stored(); }
    // True while a subject is chosen.
    bool HasChosen() const { return session_.HasChosen(); }

    SubjectListWidget* Panel() const { return panel_; }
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
    // SaveMeasurementView
    void ShowSubjectList(SubjectListChange change) override;
    void ClearListMark() override;
    void ShowCount(const std::string& text) override;
    void ShowChosen(const SubjectRecord* subject, bool sexWithout) override;
    void SetStoreEnabled(bool enabled) override;
    void FocusSearch(bool search) override;
    void Close() override { accept(); }

    RecordsContext& context_;
    SaveMeasurementSession session_;
    SubjectListWidget* panel_;
    QPushButton* store_;
    QPushButton* add_;
    QPushButton* leave_;
    QLabel* number_;
    QLabel* name_;
    QLabel* birth_;
    QLabel* sex_;
};

}  // namespace olva::records
