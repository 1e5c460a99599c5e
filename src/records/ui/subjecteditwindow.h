#pragma once
// Adding or changing one subject. Mode 1 edits the subject current in the records
// window, mode 2 adds one from the records window, mode 3 from the save window.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>

#include "model/messages.h"
#include "model/tonekind.h"
#include "records/subjecteditsession.h"
#include "store/database.h"
#include "records/subjectrecord.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace olva::records {

class TypedDateEdit;

class SubjectEditWindow : public QDialog, private SubjectEditView {
    Q_OBJECT
public:
    // subjectKey: the row edited in mode 1; defaultMale: the sex preset in modes 2 and 3.
    SubjectEditWindow(SubjectEditContext context, SubjectEditMode mode, std::int64_t subjectKey,
                      bool defaultMale, QWidget* parent = nullptr);

    // False when the subject could not be read (the message was shown): do not show it.
    bool Opened() const { return opened_; }
    // Set only when a new subject was posted.
    bool Added() const { return session_.Added(); }
    // The row and number written by the last successful save.
    std::int64_t SavedKey() const { return session_.SavedKey(); }
    const std::string& SavedNumber() const { return session_.SavedNumber(); }

    QLineEdit* NumberInput() const { return number_; }
    QLineEdit* NameInput() const { return name_; }
    QCheckBox* BirthBox() const { return birthBox_; }
    TypedDateEdit* BirthPicker() const { return birth_; }
    QLineEdit* AddressInput() const { return address_; }
    QLineEdit* EmailInput() const { return email_; }
    QLineEdit* TelInput() const { return tel_; }
    QLineEdit* MobileInput() const { return mobile_; }
    QLineEdit* FaxInput() const { return fax_; }
    QRadioButton* MaleOption() const { return male_; }
    QRadioButton* FemaleOption() const { return female_; }
    QPlainTextEdit* RemarksInput() const { return remarks_; }
    QPushButton* SaveButton() const { return save_; }
    QPushButton* LeaveButton() const { return leave_; }
    QLabel* StatusLine() const { return status_; }

    void Save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowNumber(const std::string& number) override;
    void ShowForm(const SubjectForm& form) override;
    void Focus(SubjectInput input) override;
    void Close() override { accept(); }
    void BirthBoxToggled(bool checked);
    void FocusNextInput(QWidget* from);
    SubjectTexts Texts() const;

    SubjectEditContext context_;
    SubjectEditSession session_;
    bool opened_ = true;

    QLineEdit* number_;
    QLineEdit* name_;
    QCheckBox* birthBox_;
    TypedDateEdit* birth_;
    QLineEdit* address_;
    QLineEdit* email_;
    QLineEdit* tel_;
    QLineEdit* mobile_;
    QLineEdit* fax_;
    QRadioButton* male_;
    QRadioButton* female_;
    QPlainTextEdit* remarks_;
    QPushButton* save_;
    QPushButton* leave_;
    QLabel* status_;
};

}  // namespace olva::records
