#pragma once
// The condition controls of the programme editor: "条件资料" and the groups "体能精神状态
// 条件", "个别经络条件", "五行条件" and "年龄条件". They show a ConditionControls and read
// one back; the code itself is built by the editor's rules.

#include <QWidget>
#include <array>

#include "programmes/conditioncontrols.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace olva::programmes {

class ConditionPanel : public QWidget {
    Q_OBJECT
public:
    explicit ConditionPanel(QWidget* parent = nullptr);

    void Show(const ConditionControls& controls, const QString& name, const QString& note,
              bool required);
    ConditionControls Controls() const;
    QString Name() const;
    QString Note() const;
    bool Required() const;
    // Enabled only in the two condition modes.
    void SetEditable(bool editable);

    // Position n (1 ... 22): its must box and its option boxes (second is null at 3 and 5).
    QCheckBox* Must(int n) const { return must_[n - 1]; }
    QCheckBox* First(int n) const { return first_[n - 1]; }
    QCheckBox* Second(int n) const { return second_[n - 1]; }
    QCheckBox* EnergyRange() const { return range_; }
    QComboBox* EnergyComparison() const { return comparison_; }
    QSpinBox* EnergyValue() const { return energy_; }
    QCheckBox* AgeAtLeast() const { return ageAtLeast_; }
    QCheckBox* AgeAtMost() const { return ageAtMost_; }
    QSpinBox* AgeLow() const { return ageLow_; }
    QSpinBox* AgeHigh() const { return ageHigh_; }
    QCheckBox* SexCondition() const { return sex_; }
    QRadioButton* Male() const { return male_; }
    QRadioButton* Female() const { return female_; }
    QLineEdit* NameEdit() const { return name_; }
    QLineEdit* NoteEdit() const { return note_; }
    QCheckBox* RequiredBox() const { return required_; }

private:
    QGroupBox* BuildStateGroup();
    QGroupBox* BuildMeridianGroup();
    QGroupBox* BuildElementGroup();
    QGroupBox* BuildAgeGroup();
    void AddRow(QGridLayout* grid, int row, int n, const QString& mustCaption,
                const QString& first, const QString& second);
    void UpdateEnabling();

    std::array<QCheckBox*, kMustPositions> must_{};
    std::array<QCheckBox*, kMustPositions> first_{};
    std::array<QCheckBox*, kMustPositions> second_{};
    QCheckBox* range_ = nullptr;
    QComboBox* comparison_ = nullptr;
    QSpinBox* energy_ = nullptr;
    QCheckBox* ageAtLeast_ = nullptr;
    QCheckBox* ageAtMost_ = nullptr;
    QSpinBox* ageLow_ = nullptr;
    QSpinBox* ageHigh_ = nullptr;
    QCheckBox* sex_ = nullptr;
    QRadioButton* male_ = nullptr;
    QRadioButton* female_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* note_ = nullptr;
    QCheckBox* required_ = nullptr;
    QList<QGroupBox*> groups_;
    bool editable_ = false;
    bool quiet_ = false;
};

}  // namespace olva::programmes
