#include "compare/ui/comparetwowindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "charts/chartformat.h"
#include "compare/comparetwotable.h"
#include "compare/ui/comparechartpanel.h"
#include "compare/ui/comparelists.h"
#include "compare/ui/compareprinting.h"
#include "model/datetime.h"
#include "records/recordlisttext.h"
#include "records/subjectedit.h"
#include "widgets/captions.h"
#include "widgets/qtformat.h"
#include "records/ui/subjectlistwidget.h"
#include "widgets/screenfit.h"

namespace olva::compare {

namespace {

CompareRecord RecordOne(const CompareContext& c) {
    return MakeCompareRecord(c.records.subject.CustNo, c.records.subject.Name, c.records.record,
                             c.coefficients);
}

QGroupBox* DataBox(const QString& caption, std::array<QLabel*, 6>& labels, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    auto* grid = new QGridLayout(box);
    const char* names[6] = {"编号", "姓名:", "体能:", "电位:", "日期:", "时间:"};
    for (int f = 0; f < 6; ++f) {
        grid->addWidget(new QLabel(names[f], box), f / 2, (f % 2) * 2);
        labels[f] = new QLabel(box);
        labels[f]->setMinimumWidth(110);
        grid->addWidget(labels[f], f / 2, (f % 2) * 2 + 1);
    }
    return box;
}

}  // namespace

CompareTwoWindow::CompareTwoWindow(CompareContext& context, QWidget* parent)
    : QDialog(parent),
      context_(context),
      session_(RecordOne(context), context.records.order, *this),
      printing_(std::make_unique<ComparePrinting>(
          this, context.records.messages, [&context](ToneKind t) { context.records.Tone(t); })) {
    setWindowTitle("能量比对");
    setModal(true);

    lists_ = new CompareLists(context_.records, this);
    auto* dataPanel = new QWidget(this);
    auto* dataLayout = new QVBoxLayout(dataPanel);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    dataLayout->addWidget(DataBox("1. 原始资料", data_[0], dataPanel));
    dataLayout->addWidget(DataBox("2.比对资料", data_[1], dataPanel));
    dataLayout->addStretch(1);

    auto* caption = new QLabel("经络能量比对图", this);
    caption->setAlignment(Qt::AlignCenter);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    chart_ = new CompareChartPanel(
        [this](ChartCanvas& canvas, const ChartParams& params) {
            DrawCompareTwoChart(canvas, session_.ChartInput(), params);
        },
        this);
    chart_->SetDesignSize(QSize(965, 470));
    // Under the chart: both records' compensated values and their difference.
    table_ = new CompareChartPanel(
        [this](ChartCanvas& canvas, const ChartParams& params) {
            CompareTableBox box;
            box.x = 4;
            box.y = 2;
            box.width = params.panelWidth - 8;
            box.fontPointSize = 8;
            DrawCompareTwoTable(canvas, session_.ChartInput(), box,
                                [](double date) { return ShortDateText(date).toStdString(); });
        },
        this);
    table_->setFixedHeight(kCompareTableRows * 22 + 6);

    status_ = new QLabel(kCompareTwoStatus, this);
    status_->setFrameShape(QFrame::StyledPanel);

    const char* captions[kButtonCount] = {"长条图", "曲线图", kPrintCaption,
                                           kPdfCaption, kPrintSetupCaption, kLeaveCaption};
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(status_, 1);
    for (int b = 0; b < kButtonCount; ++b) {
        buttons_[b] = new QPushButton(captions[b], this);
        buttons_[b]->setAutoDefault(false);
        buttons_[b]->setMinimumSize(88, 30);
        buttonRow->addWidget(buttons_[b]);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(lists_, 1);
    top->addWidget(dataPanel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 2);
    layout->addWidget(caption);
    layout->addWidget(chart_, 3);
    layout->addWidget(table_);
    layout->addLayout(buttonRow);
    FitToScreen(*this, QSize(1240, 1000));

    connect(lists_, &CompareLists::MeasurementActivated, this, &CompareTwoWindow::ChooseRecord2);
    connect(buttons_[kBars], &QPushButton::clicked, this, [this] { SetCurve(false); });
    connect(buttons_[kCurve], &QPushButton::clicked, this, [this] { SetCurve(true); });
    connect(buttons_[kPrint], &QPushButton::clicked, this, &CompareTwoWindow::Print);
    connect(buttons_[kPdf], &QPushButton::clicked, this, [this] {
        const std::string number = records::TrimBlanks(session_.Record1().number);
        printing_->ExportPdf(
            kCompareTwoJobTitle,
            Q("Olva 能量比对" + (number.empty() ? "" : "_" + number) + ".pdf"), LayOut());
    });
    connect(buttons_[kPrinterSetup], &QPushButton::clicked, this,
            [this] { printing_->PrinterSetup(); });
    connect(buttons_[kLeave], &QPushButton::clicked, this, &QDialog::reject);

    session_.Open();
    lists_->Open();
    lists_->Subjects()->View()->setFocus();
}

CompareTwoWindow::~CompareTwoWindow() = default;

void CompareTwoWindow::ShowRecord(int index, const CompareRecord* r) {
    std::array<QLabel*, 6>& labels = data_[static_cast<std::size_t>(index - 1)];
    for (QLabel* l : labels) l->clear();
    if (!r) return;
    labels[0]->setText(Q(r->number));
    labels[1]->setText(Q(r->name));
    labels[2]->setText(Q(FormatFixed(r->indices.Average, 3, 1)));
    labels[3]->setText(PotentialWord(r->potential));
    labels[3]->setStyleSheet(r->potential == PotentialMode::kHigh ? "color: rgb(255,0,0);"
                                                                  : "color: rgb(0,128,0);");
    labels[4]->setText(r->MeDate > 0 ? ShortDateText(r->MeDate) : QString());
    labels[5]->setText(r->MeDate > 0 ? LongTimeText(r->MeDate) : QString());
}

void CompareTwoWindow::ChooseRecord2() {
    const std::optional<records::MeasurementRow> row = lists_->CurrentMeasurement();
    const records::SubjectRecord* subject = lists_->CurrentSubject();
    if (!row || !subject) return;
    session_.ChooseRecord2(MakeCompareRecord(subject->CustNo, subject->Name,
                                             records::RecordOfRow(*row), context_.coefficients));
}

void CompareTwoWindow::SetCurve(bool curve) { session_.SetCurve(curve); }

void CompareTwoWindow::RedrawChart() {
    chart_->update();
    table_->update();
}

CompareLayOut CompareTwoWindow::LayOut() const {
    ComparePrintHeader header;
    header.organisationLine1 = context_.organisationLine1;
    header.organisationLine2 = context_.organisationLine2;
    header.printedAt = context_.records.Now();
    header.format = SystemDateTimeFormat();
    const CompareTwoChartInput input = session_.ChartInput();
    return [header, input](RecordedPages& pages, const ReportPage& page, PrintJobView& view) {
        return LayOutCompareTwo(pages, page, input, header, view);
    };
}

bool CompareTwoWindow::Print() { return printing_->Print(kCompareTwoJobTitle, LayOut()); }

bool CompareTwoWindow::WritePdf(const QString& file) {
    return printing_->WritePdf(file, kCompareTwoJobTitle, LayOut());
}

void OpenCompareTwoWindow(QWidget* parent, CompareContext& context) {
    CompareTwoWindow window(context, parent);
    window.exec();
}

}  // namespace olva::compare
