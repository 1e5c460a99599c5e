/*
 * Builds and fills page "体能状况": a left column with the subject block, five assessment rows and the
 * value table, and a right column with the balance table, the record list and "趋势分析". Show takes
 * one Shown bundle and passes its parts to MakeSubjectBlock, MakeAssessmentLines,
 * MakeMeasuringTimeTexts and the two table panels. It writes only text, colours, visibility and
 * bar values into widgets built once in the constructor. The indices are kept in indices_ so the
 * balance figure can be redrawn whenever its combo box changes, without a new Show.
 */
#include "analysis/ui/bodyconditionpage.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "analysis/ui/balancetablepanel.h"
#include "widgets/bar.h"
#include "widgets/lamp.h"
#include "analysis/ui/qtcolour.h"
#include "analysis/ui/recordlistview.h"
#include "analysis/ui/valuetablepanel.h"

namespace olva {
namespace {

// The order must match SubjectField below; these captions also become the fields' object names and
// are the keys SubjectField looks up.
constexpr const char* kSubjectCaptions[7] = {
    "编号:", "姓名:", "生日:", "电话:", "性别:", "年龄:", "测量方式:"};
// Indexes kSubjectCaptions and subjectFields_ alike; kPotential is the "测量方式:" field.
enum SubjectField { kNumber, kName, kBirth, kPhone, kSex, kAge, kPotential };

constexpr const char* kAssessmentCaptions[5] = {
    "身体能量:", "精神状态比值:", "左右肌骨系统:", "新陈代谢功能:", "自律神经平衡度:"};

// Gives a style-sheet fragment: red with bold, for instance, yields "color: rgb(255,0,0);
// font-weight: bold;", and without bold the fourth argument is empty.
QString ColourStyle(Rgb c, bool bold = false) {
    return QString("color: rgb(%1,%2,%3);%4")
        .arg(c.r)
        .arg(c.g)
        .arg(c.b)
        .arg(bold ? " font-weight: bold;" : "");
}

}  // namespace

BodyConditionPage::BodyConditionPage(QWidget* parent) : QWidget(parent) {
    values_ = new ValueTablePanel(this);
    balances_ = new BalanceTablePanel(this);
    records_ = new RecordListView(this);

    auto* valuesBox = new QGroupBox(this);
    auto* valuesLayout = new QVBoxLayout(valuesBox);
    valuesLayout->addWidget(values_);

    auto* left = new QVBoxLayout;
    left->setSpacing(14);
    left->addWidget(BuildSubjectBlock());
    left->addWidget(BuildAssessments());
    left->addWidget(valuesBox);
    // The stretch keeps the three blocks packed at the top when the page is taller than they need.
    left->addStretch(1);

    auto* right = new QVBoxLayout;
    right->addWidget(balances_);
    // The record list takes whatever height the balance table and the button leave over.
    right->addWidget(records_, 1);
    // The subject's course over all its visits, beside the list of them.
    history_ = new QPushButton("趋势分析", this);
    history_->setAutoDefault(false);
    history_->setMinimumHeight(30);
    right->addWidget(history_);

    auto* layout = new QHBoxLayout(this);
    // Only the left column stretches; the right column keeps its natural width.
    layout->addLayout(left, 1);
    layout->addLayout(right);
}

QWidget* BodyConditionPage::BuildSubjectBlock() {
    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(6);
    for (int i = 0; i < 7; ++i) {
        auto* caption = new QLabel(kSubjectCaptions[i], box);
        auto* field = new QLabel(box);
        field->setObjectName(kSubjectCaptions[i]);
        // The measuring-mode field gets a wider minimum than the others.
        field->setMinimumWidth(i == kPotential ? 110 : 90);
        field->setStyleSheet("color: rgb(0,0,128);");
        subjectFields_[i] = field;
        // Fields 0 to 3 go on row 0 and fields 4 to 6 on row 1, each caption and field pair taking
        // two columns; for example i = 5 (age) lands on row 1 with its caption in column 2 and its
        // field in column 3.
        const int row = i < 4 ? 0 : 1;
        const int column = (i < 4 ? i : i - 4) * 2;
        grid->addWidget(caption, row, column, Qt::AlignRight);
        grid->addWidget(field, row, column + 1);
    }
    // The note goes after the last pair, in column 7, which takes the spare width; it stays hidden
    // until Show reports a high potential.
    highNote_ = new QLabel(Q(kHighPotentialNote), box);
    highNote_->setStyleSheet(ColourStyle(colours::kRed));
    highNote_->hide();
    grid->addWidget(highNote_, 1, 7);
    grid->setColumnStretch(7, 1);
    return box;
}

QWidget* BodyConditionPage::BuildAssessments() {
    auto* box = new QGroupBox("身体能量状态分析", this);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(9);
    for (int i = 0; i < 5; ++i) {
        auto* caption = new QLabel(kAssessmentCaptions[i], box);
        assessmentLabels_[i] = caption;
        AssessmentRow& row = assessments_[i];
        row.values = new QLabel(box);
        row.ratio = new QLabel(box);
        row.range = new QLabel(box);
        row.text = new QLabel(box);
        // The bars start with an empty QColor; Show gives each one its line's colour.
        row.bar = new Bar(Bar::Look::kLevel, QColor(), box);
        row.bar->setFixedWidth(110);
        row.values->setStyleSheet("color: rgb(0,0,128);");
        row.ratio->setStyleSheet("color: rgb(0,0,255); font-weight: bold;");
        row.range->setStyleSheet("color: rgb(128,128,128);");
        grid->addWidget(caption, i, 0, Qt::AlignRight);
        grid->addWidget(row.values, i, 1, Qt::AlignRight);
        grid->addWidget(row.ratio, i, 2);
        grid->addWidget(row.range, i, 3);
        grid->addWidget(row.bar, i, 4);
        grid->addWidget(row.text, i, 5);
    }
    grid->setColumnStretch(5, 1);
    // The balance figure spans all five rows in column 6, to the right of the stretching text
    // column.
    grid->addWidget(BuildBalanceFigure(), 0, 6, 5, 1);
    return box;
}

QWidget* BodyConditionPage::BuildBalanceFigure() {
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(frame);
    layout->setSpacing(4);

    // Created with an empty colour, so the lamp shows off until Show finds low energy.
    lamp_ = new Lamp(16, {}, frame);
    auto* lampRow = new QHBoxLayout;
    lampRow->addWidget(lamp_);
    lampRow->addWidget(new QLabel("平均能量过低", frame));
    lampRow->addStretch(1);

    figureLabel_ = new QLabel(frame);
    figureLabel_->setAlignment(Qt::AlignCenter);
    figureValue_ = new QLabel(frame);
    figureValue_->setAlignment(Qt::AlignCenter);
    QFont big = figureValue_->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    figureValue_->setFont(big);
    figureValue_->setStyleSheet("color: rgb(0,0,255);");
    figureValue_->setMinimumWidth(110);

    figureChoice_ = new QComboBox(frame);
    // One entry per mode, so the combo index equals the mode number and can be read back as the
    // mode.
    for (int mode = 0; mode < kBalanceFigureModeCount; ++mode) {
        figureChoice_->addItem(Q(olva::BalanceFigureChoice(mode)));
    }

    layout->addLayout(lampRow);
    layout->addWidget(figureLabel_);
    layout->addWidget(figureValue_);
    layout->addStretch(1);
    layout->addWidget(figureChoice_);
    // Changing the choice redraws the figure from the stored indices_ alone.
    connect(figureChoice_, &QComboBox::currentIndexChanged, this, [this] { ShowBalanceFigure(); });
    return frame;
}

// A linear search over the seven captions; any other text gives nullptr.
QLabel* BodyConditionPage::SubjectField(const QString& caption) const {
    for (int i = 0; i < 7; ++i) {
        if (caption == kSubjectCaptions[i]) return subjectFields_[i];
    }
    return nullptr;
}

void BodyConditionPage::Show(const Shown& s) {
    // Stored first because ShowBalanceFigure, called further down, reads indices_.
    indices_ = s.indices;
    const SubjectBlock block = MakeSubjectBlock(s.record, s.subject, s.now, s.format);
    subjectFields_[kNumber]->setText(Q(block.number));
    subjectFields_[kName]->setText(Q(block.name));
    subjectFields_[kBirth]->setText(Q(block.birth));
    subjectFields_[kPhone]->setText(Q(block.phone));
    subjectFields_[kSex]->setText(Q(block.sex));
    subjectFields_[kSex]->setStyleSheet(ColourStyle(block.sexColour, true));
    subjectFields_[kAge]->setText(Q(block.age));
    subjectFields_[kPotential]->setText(Q(block.potential));
    subjectFields_[kPotential]->setStyleSheet(ColourStyle(block.potentialColour, true));
    highNote_->setVisible(block.highPotentialNote);

    // The lines depend on the subject's sex as well as the indices; row i shows line i.
    const auto lines = MakeAssessmentLines(s.indices, s.subject.Sex);
    for (int i = 0; i < 5; ++i) {
        const AssessmentLine& line = lines[i];
        AssessmentRow& row = assessments_[i];
        row.values->setText(Q(line.values));
        row.ratio->setText(Q(line.ratio));
        row.range->setText(Q(line.range));
        row.text->setText(Q(line.text));
        row.bar->SetColour(ToQColor(line.barColour));
        row.bar->SetValue(line.bar, line.barMaximum);
    }
    // Red when the mean energy is low, otherwise the empty colour that leaves the lamp off.
    lamp_->SetColour(s.indices.LowEnergy ? QColor(255, 0, 0) : QColor());
    ShowBalanceFigure();
    values_->Show(s.record, s.indices, s.meridians.Positions(),
                  MakeMeasuringTimeTexts(s.record, s.subject, s.format));
    balances_->Show(s.indices, s.meridians.Order());
}

// The mode is validated before it becomes the index. ShowBalanceFigure is called explicitly
// because setCurrentIndex emits currentIndexChanged only when the index actually changes.
void BodyConditionPage::SetBalanceFigureMode(int mode) {
    figureChoice_->setCurrentIndex(ValidBalanceFigureMode(mode));
    ShowBalanceFigure();
}

int BodyConditionPage::BalanceFigureMode() const {
    // The index goes through ValidBalanceFigureMode, just as in SetBalanceFigureMode.
    return ValidBalanceFigureMode(figureChoice_->currentIndex());
}

void BodyConditionPage::ShowBalanceFigure() {
    const int mode = BalanceFigureMode();
    figureLabel_->setText(Q(olva::BalanceFigureLabel(mode)));
    figureValue_->setText(Q(olva::BalanceFigureValue(indices_, mode)));
    // Mode 0 hides both label and value, leaving only the combo box; their texts are set anyway.
    figureLabel_->setVisible(mode != 0);
    figureValue_->setVisible(mode != 0);
}

}  // namespace olva
