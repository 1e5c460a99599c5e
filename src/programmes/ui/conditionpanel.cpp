#include "programmes/ui/conditionpanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace olva::programmes {
namespace {

// Captions of the meridian rows, positions 6 ... 17, and the element rows, 18 ... 22.
const char* const kMeridianCaptions[] = {"肺    经", "大肠经", "心包经", "三焦经",
                                         "心    经", "小肠经", "脾    经", "胃    经",
                                         "肝    经", "胆    经", "肾    经", "膀胱经"};
const char* const kElementCaptions[] = {"      木", "      火", "      土", "      金", "      水"};

}  // namespace

ConditionPanel::ConditionPanel(QWidget* parent) : QWidget(parent) {
    auto* data = new QGroupBox("条件资料", this);
    name_ = new QLineEdit(data);
    name_->setMaxLength(24);
    note_ = new QLineEdit(data);
    note_->setMaxLength(50);
    required_ = new QCheckBox("必需条件", data);
    auto* dataLayout = new QGridLayout(data);
    dataLayout->addWidget(new QLabel("条件名称:", data), 0, 0);
    dataLayout->addWidget(name_, 0, 1);
    dataLayout->addWidget(required_, 0, 2);
    dataLayout->addWidget(new QLabel("条件说明:", data), 1, 0);
    dataLayout->addWidget(note_, 1, 1, 1, 2);
    groups_ << data;

    auto* left = new QVBoxLayout;
    left->addWidget(BuildStateGroup());
    left->addWidget(BuildElementGroup());
    left->addWidget(BuildAgeGroup());
    left->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(BuildMeridianGroup(), 0, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(data);
    layout->addLayout(columns, 1);
    SetEditable(false);
}

void ConditionPanel::AddRow(QGridLayout* grid, int row, int n, const QString& mustCaption,
                            const QString& first, const QString& second) {
    QWidget* owner = grid->parentWidget();
    must_[n - 1] = new QCheckBox(mustCaption, owner);
    grid->addWidget(must_[n - 1], row, 0);
    first_[n - 1] = new QCheckBox(first, owner);
    grid->addWidget(first_[n - 1], row, 1);
    if (!second.isEmpty()) {
        second_[n - 1] = new QCheckBox(second, owner);
        grid->addWidget(second_[n - 1], row, 2);
    }
}

QGroupBox* ConditionPanel::BuildStateGroup() {
    auto* group = new QGroupBox("体能精神状态条件", this);
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(2);
    AddRow(grid, 0, kPositionEnergy, "体能状态", "虚弱", "亢奋");
    range_ = new QCheckBox("范围", group);
    comparison_ = new QComboBox(group);
    comparison_->addItems({"等于 =", "大于 >", "小于 <"});
    comparison_->setCurrentIndex(-1);
    energy_ = new QSpinBox(group);
    energy_->setRange(0, kEnergyValueMax);
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(range_);
    rangeRow->addWidget(comparison_);
    rangeRow->addWidget(energy_);
    grid->addLayout(rangeRow, 1, 1, 1, 3);
    AddRow(grid, 2, kPositionMental, "精神状态", "衰弱", "亢奋");
    AddRow(grid, 3, kPositionMuscles, "肌骨系统", "异常", QString());
    AddRow(grid, 4, kPositionMetabolism, "新陈代谢", "减弱", "增强");
    AddRow(grid, 5, kPositionAutonomic, "自律神经", "异常", QString());
    connect(range_, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
    groups_ << group;
    return group;
}

QGroupBox* ConditionPanel::BuildMeridianGroup() {
    auto* group = new QGroupBox("个别经络条件", this);
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < 12; ++i) {
        AddRow(grid, i, kPositionFirstMeridian + i, kMeridianCaptions[i], "虚证", "实证");
    }
    groups_ << group;
    return group;
}

QGroupBox* ConditionPanel::BuildElementGroup() {
    auto* group = new QGroupBox("五行条件", this);
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < 5; ++i) {
        AddRow(grid, i, kPositionFirstElement + i, kElementCaptions[i], "虚证", "实证");
    }
    groups_ << group;
    return group;
}

QGroupBox* ConditionPanel::BuildAgeGroup() {
    auto* group = new QGroupBox("年龄条件", this);
    ageAtLeast_ = new QCheckBox("大于等于", group);
    ageAtMost_ = new QCheckBox("小于等于", group);
    ageLow_ = new QSpinBox(group);
    ageHigh_ = new QSpinBox(group);
    for (QSpinBox* s : {ageLow_, ageHigh_}) s->setRange(0, kAgeMax);
    sex_ = new QCheckBox("性别条件", group);
    male_ = new QRadioButton("男性", group);
    female_ = new QRadioButton("女性", group);
    male_->setChecked(true);
    auto* grid = new QGridLayout(group);
    grid->addWidget(ageAtLeast_, 0, 0);
    grid->addWidget(ageLow_, 0, 1);
    grid->addWidget(ageAtMost_, 1, 0);
    grid->addWidget(ageHigh_, 1, 1);
    grid->addWidget(sex_, 2, 0);
    auto* sexRow = new QHBoxLayout;
    sexRow->addWidget(male_);
    sexRow->addWidget(female_);
    grid->addLayout(sexRow, 2, 1);
    // The spinners move together so that the lower bound never exceeds the upper one.
    connect(ageLow_, &QSpinBox::valueChanged, this, [this](int low) {
        if (quiet_) return;
        ConditionControls c;
        c.ageLow = ageLow_->value();
        c.ageHigh = ageHigh_->value();
        SetAgeLow(c, low);
        const QSignalBlocker block(ageHigh_);
        ageHigh_->setValue(c.ageHigh);
    });
    connect(ageHigh_, &QSpinBox::valueChanged, this, [this](int high) {
        if (quiet_) return;
        ConditionControls c;
        c.ageLow = ageLow_->value();
        c.ageHigh = ageHigh_->value();
        SetAgeHigh(c, high);
        const QSignalBlocker block(ageLow_);
        ageLow_->setValue(c.ageLow);
    });
    for (QCheckBox* b : {ageAtLeast_, ageAtMost_, sex_}) {
        connect(b, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
    }
    groups_ << group;
    return group;
}

void ConditionPanel::Show(const ConditionControls& c, const QString& name, const QString& note,
                          bool required) {
    quiet_ = true;
    for (int n = 1; n <= kMustPositions; ++n) {
        must_[n - 1]->setChecked(c.must[n - 1]);
        first_[n - 1]->setChecked(c.first[n - 1]);
        if (second_[n - 1]) second_[n - 1]->setChecked(c.second[n - 1]);
    }
    range_->setChecked(c.energyRange);
    comparison_->setCurrentIndex(c.energyRange ? c.energyComparison : -1);
    energy_->setValue(c.energyValue);
    ageAtLeast_->setChecked(c.ageAtLeast);
    ageAtMost_->setChecked(c.ageAtMost);
    ageLow_->setValue(c.ageLow);
    ageHigh_->setValue(c.ageHigh);
    sex_->setChecked(c.sexCondition);
    (c.female ? female_ : male_)->setChecked(true);
    name_->setText(name);
    note_->setText(note);
    required_->setChecked(required);
    quiet_ = false;
    UpdateEnabling();
}

ConditionControls ConditionPanel::Controls() const {
    ConditionControls c;
    for (int n = 1; n <= kMustPositions; ++n) {
        c.must[n - 1] = must_[n - 1]->isChecked();
        c.first[n - 1] = first_[n - 1]->isChecked();
        c.second[n - 1] = second_[n - 1] && second_[n - 1]->isChecked();
    }
    c.energyRange = range_->isChecked();
    c.energyComparison = comparison_->currentIndex();
    c.energyValue = energy_->value();
    c.ageAtLeast = ageAtLeast_->isChecked();
    c.ageAtMost = ageAtMost_->isChecked();
    c.ageLow = ageLow_->value();
    c.ageHigh = ageHigh_->value();
    c.sexCondition = sex_->isChecked();
    c.female = female_->isChecked();
    return c;
}

QString ConditionPanel::Name() const { return name_->text(); }
QString ConditionPanel::Note() const { return note_->text(); }
bool ConditionPanel::Required() const { return required_->isChecked(); }

void ConditionPanel::SetEditable(bool editable) {
    editable_ = editable;
    for (QGroupBox* g : groups_) g->setEnabled(editable);
    UpdateEnabling();
}

void ConditionPanel::UpdateEnabling() {
    // While "范围" is ticked the energy is compared with a value, not graded.
    const bool range = range_->isChecked();
    first_[kPositionEnergy - 1]->setEnabled(!range);
    second_[kPositionEnergy - 1]->setEnabled(!range);
    comparison_->setEnabled(range);
    energy_->setEnabled(range);
    ageLow_->setEnabled(ageAtLeast_->isChecked());
    ageHigh_->setEnabled(ageAtMost_->isChecked());
    male_->setEnabled(sex_->isChecked());
    female_->setEnabled(sex_->isChecked());
}

}  // namespace olva::programmes
