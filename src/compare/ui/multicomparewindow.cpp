#include "compare/ui/multicomparewindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "charts/chartformat.h"
#include "compare/ui/comparechartpanel.h"
#include "compare/ui/compareprinting.h"
#include "compare/ui/compareselectwindow.h"
#include "widgets/captions.h"
#include "widgets/hiddenwhile.h"
#include "records/subjectrecord.h"
#include "widgets/qtformat.h"
#include "widgets/screenfit.h"

namespace olva::compare {

MultiCompareWindow::MultiCompareWindow(CompareContext& context, CompareSelection& selection,
                                       QWidget* parent)
    : QDialog(parent),
      context_(context),
      selection_(selection),
      printing_(std::make_unique<ComparePrinting>(
          this, context.records.messages, [&context](ToneKind t) { context.records.Tone(t); })) {
    setWindowTitle("多重能量比对");
    setModal(true);

    auto* caption = new QLabel("多重能量比对图", this);
    caption->setAlignment(Qt::AlignCenter);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    chart_ = new CompareChartPanel(
        [this](ChartCanvas& canvas, const ChartParams& params) {
            DrawMultiCompareChart(canvas, ChartInput(), params);
        },
        this);
    chart_->SetDesignSize(QSize(965, 554));
    // The legend's numbers name their entries with their dates.
    chart_->SetTip([this](int x, int y) {
        const int t = MultiCompareLegendAt(static_cast<int>(chart_->width() / chart_->Scale()), selection_.Count(), x, y);
        if (t == 0) return QString();
        const CompareEntry& e = selection_.At(t);
        return Q(std::to_string(t) + ": " + records::TrimBlanks(e.number) + "  " +
                 MultiCompareEntryText(e, SystemDateTimeFormat()));
    });

    list_ = new QListWidget(this);
    list_->setFixedWidth(250);
    auto* box = new QGroupBox("受测者资料", this);
    auto* grid = new QGridLayout(box);
    const char* names[6] = {"编号:", "姓名:", "体能:", "电位:", "日期:", "时间:"};
    for (int f = 0; f < 6; ++f) {
        grid->addWidget(new QLabel(names[f], box), f, 0);
        record_[f] = new QLabel(box);
        record_[f]->setMinimumWidth(110);
        grid->addWidget(record_[f], f, 1);
    }
    box->setFixedWidth(250);

    const char* captions[kButtonCount] = {kLoadCaption, kPrintCaption, kPdfCaption, kPrintSetupCaption,
                                           kLeaveCaption};
    auto* side = new QVBoxLayout;
    side->addWidget(list_, 1);
    side->addWidget(box);
    for (int b = 0; b < kButtonCount; ++b) {
        buttons_[b] = new QPushButton(captions[b], this);
        buttons_[b]->setAutoDefault(false);
        buttons_[b]->setMinimumHeight(30);
        side->addWidget(buttons_[b]);
    }
    status_ = new QLabel(this);
    status_->setFrameShape(QFrame::StyledPanel);

    auto* chartColumn = new QVBoxLayout;
    chartColumn->addWidget(caption);
    chartColumn->addWidget(chart_, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(chartColumn, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(status_);
    FitToScreen(*this, QSize(1220, 660));

    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ItemClicked(list_->row(item)); });
    connect(buttons_[kChoose], &QPushButton::clicked, this, &MultiCompareWindow::ChooseRecords);
    connect(buttons_[kPrint], &QPushButton::clicked, this, &MultiCompareWindow::Print);
    connect(buttons_[kPdf], &QPushButton::clicked, this, [this] {
        printing_->ExportPdf(kMultiCompareJobTitle, "Olva 多重能量比对.pdf", LayOut());
    });
    connect(buttons_[kPrinterSetup], &QPushButton::clicked, this,
            [this] { printing_->PrinterSetup(); });
    connect(buttons_[kLeave], &QPushButton::clicked, this, &QDialog::reject);

    FillList();
}

MultiCompareWindow::~MultiCompareWindow() = default;

void MultiCompareWindow::FillList() {
    list_->clear();
    for (const std::string& item : MultiCompareListItems(selection_, SystemDateTimeFormat())) {
        list_->addItem(Q(item));
    }
    selected_ = 0;
    ShowEntry(nullptr);
    status_->setText(MultiCompareStatusText(selection_));
    chart_->update();
}

void MultiCompareWindow::ShowEntry(const CompareEntry* e) {
    for (QLabel* l : record_) l->clear();
    if (!e) return;
    record_[0]->setText(Q(e->number));
    record_[1]->setText(Q(e->name));
    record_[2]->setText(Q(FormatFixed(e->average, 7, 1)));
    const bool high = e->potential == PotentialMode::kHigh;
    record_[3]->setText(high ? "高电位" : "标准");
    record_[3]->setStyleSheet(high ? "color: rgb(255,0,0);" : "color: rgb(0,128,0);");
    record_[4]->setText(ShortDateText(e->MeDate));
    record_[5]->setText(LongTimeText(e->MeDate));
}

void MultiCompareWindow::ItemClicked(int row) {
    const int n = row + 1;
    selected_ = n >= 1 && n <= selection_.Count() ? n : 0;
    ShowEntry(selected_ ? &selection_.At(selected_) : nullptr);
    list_->setCurrentRow(row);
    chart_->update();
}

void MultiCompareWindow::ChooseRecords() {
    HideWhile(*this, [this] {
        if (chooser_) {
            chooser_();
            return;
        }
        CompareSelectWindow choose(context_, selection_, this);
        choose.exec();
    });
    FillList();
}

MultiCompareChartInput MultiCompareWindow::ChartInput() const {
    MultiCompareChartInput in;
    in.selection = &selection_;
    in.selected = selected_;
    in.order = context_.records.order;
    return in;
}

CompareLayOut MultiCompareWindow::LayOut() const {
    ComparePrintHeader header;
    header.organisationLine1 = context_.organisationLine1;
    header.organisationLine2 = context_.organisationLine2;
    header.printedAt = context_.records.Now();
    header.format = SystemDateTimeFormat();
    const MultiCompareChartInput input = ChartInput();
    return [header, input](RecordedPages& pages, const ReportPage& page, PrintJobView& view) {
        return LayOutMultiCompare(pages, page, input, header, view);
    };
}

bool MultiCompareWindow::Print() { return printing_->Print(kMultiCompareJobTitle, LayOut()); }

bool MultiCompareWindow::WritePdf(const QString& file) {
    return printing_->WritePdf(file, kMultiCompareJobTitle, LayOut());
}

void OpenMultiCompareWindow(QWidget* parent, CompareContext& context,
                            CompareSelection& selection) {
    MultiCompareWindow window(context, selection, parent);
    window.exec();
}

}  // namespace olva::compare
