#include "analysis/ui/printpage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "analysis/ui/qtcolour.h"
#include "widgets/captions.h"

namespace olva {

HeaderSpaceSpin::HeaderSpaceSpin(QWidget* parent) : QSpinBox(parent) {
    setAlignment(Qt::AlignRight);
    SetUnit(HeaderSpaceUnit::kCentimetres);
}

void HeaderSpaceSpin::SetUnit(HeaderSpaceUnit unit) {
    unit_ = unit;
    setRange(0, HeaderSpaceSpinMaximum(unit));
    // A new suffix also writes the text anew: it depends on the unit even where the
    // position stays the same.
    setSuffix(" " + Q(HeaderSpaceUnitName(unit)));
}

QString HeaderSpaceSpin::textFromValue(int value) const {
    return Q(HeaderSpaceDisplay(HeaderSpaceMillimetres(value, unit_), unit_)).trimmed();
}

int HeaderSpaceSpin::valueFromText(const QString& text) const {
    QString number = text;
    number.remove(suffix()).replace(',', '.');
    bool ok = false;
    const double shown = number.trimmed().toDouble(&ok);
    if (!ok) return value();
    // Both units show tenths: 1 mm in centimetres, 0.1 inch in inches.
    return static_cast<int>(std::lround(shown * 10));
}

QValidator::State HeaderSpaceSpin::validate(QString& text, int&) const {
    QString number = text;
    number.remove(suffix()).replace(',', '.');
    number = number.trimmed();
    if (number.isEmpty() || number == ".") return QValidator::Intermediate;
    bool ok = false;
    const double shown = number.toDouble(&ok);
    if (!ok) return QValidator::Invalid;
    const long position = std::lround(shown * 10);
    return position >= minimum() && position <= maximum() ? QValidator::Acceptable
                                                          : QValidator::Intermediate;
}

PrintPage::PrintPage(QWidget* parent) : QWidget(parent), printer_(nullptr) {
    print_ = new QPushButton("打  印", this);
    print_->setToolTip("开始打印");
    pdf_ = new QPushButton(kPdfCaption, this);
    pdf_->setToolTip("将报表输出为PDF文件");
    setup_ = new QPushButton("打印设定", this);
    summary_ = new QPushButton("患者摘要", this);
    summary_->setToolTip("给受测者的一页摘要：评估、超出范围的经络、建议疗程与前次比较");
    auto* summaryMenu = new QMenu(summary_);
    summaryPrint_ = summaryMenu->addAction("打印患者摘要");
    summaryPdf_ = summaryMenu->addAction("患者摘要输出PDF");
    summary_->setMenu(summaryMenu);
    for (QPushButton* b : {print_, pdf_, setup_, summary_}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(34);
    }
    connect(setup_, &QPushButton::clicked, this, &PrintPage::OpenPrinterSetup);

    auto* right = new QVBoxLayout;
    right->addWidget(BuildReportParts());
    right->addWidget(BuildPageSettings());
    right->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(print_);
    buttons->addWidget(pdf_);
    buttons->addWidget(setup_);
    right->addLayout(buttons);
    auto* summaryRow = new QHBoxLayout;
    summaryRow->addWidget(summary_);
    summaryRow->addStretch(1);
    right->addLayout(summaryRow);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(BuildOptionBoxes(), 1);
    layout->addLayout(right);
    SetOptions(ParsePrintOptions(""));
}

PrintPage::~PrintPage() { delete printer_; }

QWidget* PrintPage::BuildOptionBoxes() {
    auto* group = new QGroupBox("打印数据选项", this);
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(6);
    constexpr int kRows = 10;
    for (int b = 0; b < kPrintOptionBoxCount; ++b) {
        auto* box = new QCheckBox(Q(PrintBoxLabel(b)), group);
        boxes_[b] = box;
        grid->addWidget(box, b % kRows, b / kRows);
        connect(box, &QCheckBox::toggled, this, &PrintPage::ApplyEnables);
    }
    grid->setRowStretch(kRows, 1);
    return group;
}

QWidget* PrintPage::BuildReportParts() {
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* form = new QGroupBox("数据打印形式", panel);
    detailed_ = new QRadioButton("详细数据", form);
    compact_ = new QRadioButton("精简数据", form);
    auto* formLayout = new QHBoxLayout(form);
    formLayout->addWidget(detailed_);
    formLayout->addWidget(compact_);

    auto* parts = new QGroupBox("报表内容", panel);
    reportTitle_ = new QCheckBox("报表抬头", parts);
    subjectData_ = new QCheckBox("受测者资料", parts);
    fullBlock_ = new QRadioButton("完整", parts);
    simpleBlock_ = new QRadioButton("简易", parts);
    compensated_ = new QCheckBox("补偿後数据值", parts);
    auto* blockGroup = new QButtonGroup(parts);
    blockGroup->addButton(fullBlock_);
    blockGroup->addButton(simpleBlock_);
    auto* partsLayout = new QGridLayout(parts);
    partsLayout->addWidget(reportTitle_, 0, 0);
    partsLayout->addWidget(subjectData_, 1, 0);
    partsLayout->addWidget(fullBlock_, 1, 1);
    partsLayout->addWidget(simpleBlock_, 1, 2);
    partsLayout->addWidget(compensated_, 2, 0, 1, 3);
    connect(subjectData_, &QCheckBox::toggled, this, &PrintPage::ApplyEnables);

    auto* mode = new QGroupBox("打印模式", panel);
    colour_ = new QRadioButton("彩色", mode);
    monochrome_ = new QRadioButton("单色", mode);
    auto* modeLayout = new QHBoxLayout(mode);
    modeLayout->addWidget(colour_);
    modeLayout->addWidget(monochrome_);

    auto* size = new QGroupBox("打印字形大小", panel);
    smallFont_ = new QRadioButton("小型", size);
    normalFont_ = new QRadioButton("正常", size);
    auto* sizeLayout = new QHBoxLayout(size);
    sizeLayout->addWidget(smallFont_);
    sizeLayout->addWidget(normalFont_);

    layout->addWidget(form);
    layout->addWidget(parts);
    auto* row = new QHBoxLayout;
    row->addWidget(mode);
    row->addWidget(size);
    layout->addLayout(row);
    return panel;
}

QWidget* PrintPage::BuildPageSettings() {
    auto* group = new QGroupBox(this);
    headerSpace_ = new QCheckBox("页首空间", group);
    firstPage_ = new QRadioButton("第一页", group);
    everyPage_ = new QRadioButton("每一页", group);
    auto* pages = new QButtonGroup(group);
    pages->addButton(firstPage_);
    pages->addButton(everyPage_);
    spinner_ = new HeaderSpaceSpin(group);
    spinner_->setMinimumWidth(110);
    centimetres_ =
        new QRadioButton(Q(HeaderSpaceUnitName(HeaderSpaceUnit::kCentimetres)), group);
    inches_ = new QRadioButton(Q(HeaderSpaceUnitName(HeaderSpaceUnit::kInches)), group);
    auto* units = new QButtonGroup(group);
    units->addButton(centimetres_);
    units->addButton(inches_);

    auto* grid = new QGridLayout(group);
    grid->addWidget(headerSpace_, 0, 0);
    grid->addWidget(firstPage_, 0, 1);
    grid->addWidget(everyPage_, 0, 2);
    grid->addWidget(spinner_, 1, 0);
    grid->addWidget(centimetres_, 1, 1);
    grid->addWidget(inches_, 1, 2);

    connect(headerSpace_, &QCheckBox::toggled, this, &PrintPage::ApplyEnables);
    connect(centimetres_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) UnitChosen(HeaderSpaceUnit::kCentimetres);
    });
    connect(inches_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) UnitChosen(HeaderSpaceUnit::kInches);
    });
    connect(spinner_, &QSpinBox::valueChanged, this,
            [this] { headerSpaceMm_ = spinner_->Millimetres(); });
    return group;
}

void PrintPage::UnitChosen(HeaderSpaceUnit unit) {
    if (unit == spinner_->Unit()) return;
    const double mm = headerSpaceMm_;
    const QSignalBlocker block(spinner_);
    spinner_->SetUnit(unit);
    spinner_->setValue(HeaderSpaceSpinPosition(mm, unit));
}

void PrintPage::SetOptions(const PrintOptions& o) {
    (o.detailedData ? detailed_ : compact_)->setChecked(true);
    for (int b = 0; b < kPrintOptionBoxCount; ++b) boxes_[b]->setChecked(o.boxes[b]);
    (o.colour ? colour_ : monochrome_)->setChecked(true);
    (o.smallFont ? smallFont_ : normalFont_)->setChecked(true);
    headerSpace_->setChecked(o.headerSpace);
    (o.headerFirstPageOnly ? firstPage_ : everyPage_)->setChecked(true);
    {
        const QSignalBlocker blockCm(centimetres_);
        const QSignalBlocker blockIn(inches_);
        (o.unit == HeaderSpaceUnit::kInches ? inches_ : centimetres_)->setChecked(true);
    }
    headerSpaceMm_ = o.headerSpaceMm;
    {
        const QSignalBlocker block(spinner_);
        spinner_->SetUnit(o.unit);
        spinner_->setValue(HeaderSpaceSpinPosition(o.headerSpaceMm, o.unit));
    }
    reportTitle_->setChecked(o.reportTitle);
    subjectData_->setChecked(o.subjectData);
    compensated_->setChecked(o.compensatedValues);
    (o.fullSubjectBlock ? fullBlock_ : simpleBlock_)->setChecked(true);
    ApplyEnables();
}

PrintOptions PrintPage::Options() const {
    PrintOptions o;
    o.detailedData = detailed_->isChecked();
    for (int b = 0; b < kPrintOptionBoxCount; ++b) o.boxes[b] = boxes_[b]->isChecked();
    o.colour = colour_->isChecked();
    o.smallFont = smallFont_->isChecked();
    o.headerSpace = headerSpace_->isChecked();
    o.headerFirstPageOnly = firstPage_->isChecked();
    o.unit = spinner_->Unit();
    o.headerSpaceMm = headerSpaceMm_;
    o.reportTitle = reportTitle_->isChecked();
    o.subjectData = subjectData_->isChecked();
    o.compensatedValues = compensated_->isChecked();
    o.fullSubjectBlock = fullBlock_->isChecked();
    return o;
}

void PrintPage::ApplyEnables() {
    const PrintOptionEnables e = EnablesOf(Options());
    boxes_[kBoxRyodorakuTexts]->setEnabled(e.ryodorakuTexts);
    boxes_[kBoxCompoundPrescriptions]->setEnabled(e.compoundPrescriptions);
    compensated_->setEnabled(e.compensatedValues);
    fullBlock_->setEnabled(e.subjectBlockKind);
    simpleBlock_->setEnabled(e.subjectBlockKind);
    for (QWidget* w :
         std::initializer_list<QWidget*>{firstPage_, everyPage_, spinner_, centimetres_, inches_}) {
        w->setEnabled(e.headerSpaceControls);
    }
}

QPrinter* PrintPage::ChosenPrinter() {
    if (printer_ == nullptr) printer_ = new QPrinter(QPrinter::HighResolution);
    return printer_;
}

void PrintPage::OpenPrinterSetup() {
    QPrintDialog dialog(ChosenPrinter(), this);
    dialog.setWindowTitle("打印设定");
    dialog.exec();
}

}  // namespace olva
