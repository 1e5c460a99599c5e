#include "history/ui/historywindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "compare/ui/compareprinting.h"
#include "history/ui/historychartpanel.h"
#include "history/ui/historytablemodel.h"
#include "model/datetime.h"
#include "widgets/captions.h"
#include "widgets/filedialogs.h"
#include "widgets/hiddenwhile.h"
#include "widgets/qtformat.h"
#include "widgets/screenfit.h"

namespace olva::history {

namespace {

HistorySessionParts PartsOf(HistoryContext& c) {
    HistorySessionParts parts{c.db, c.custNo, c.coefficients, c.messages, c.playTone,
                              SystemDateTimeFormat()};
    return parts;
}

}  // namespace

HistoryWindow::HistoryWindow(HistoryContext& context, QWidget* parent)
    : QDialog(parent),
      context_(context),
      session_(PartsOf(context), *this),
      printing_(std::make_unique<compare::ComparePrinting>(this, context.messages,
                                                           context.playTone)) {
    setWindowTitle("历次趋势分析");
    setModal(true);

    subject_ = new QLabel(this);
    QFont bold = subject_->font();
    bold.setBold(true);
    subject_->setFont(bold);

    auto* choice = new QHBoxLayout;
    choice->addWidget(new QLabel("显示指标:", this));
    for (int f = 0; f < kHistoryFigureCount; ++f) {
        const auto figure = static_cast<HistoryFigure>(f);
        auto* box = new QCheckBox(QString::fromUtf8(InfoOf(figure).name), this);
        box->setChecked(session_.Figures()[static_cast<std::size_t>(f)]);
        connect(box, &QCheckBox::toggled, this,
                [this, figure](bool on) { session_.ShowFigure(figure, on); });
        figureBoxes_[static_cast<std::size_t>(f)] = box;
        choice->addWidget(box);
    }
    choice->addSpacing(24);
    choice->addWidget(new QLabel("变化比较:", this));
    changeFigure_ = new QComboBox(this);
    for (int f = 0; f < kHistoryFigureCount; ++f) {
        changeFigure_->addItem(QString::fromUtf8(InfoOf(static_cast<HistoryFigure>(f)).name));
    }
    changeFigure_->setToolTip("较前次、较首次只与同一电位的测量比较");
    connect(changeFigure_, &QComboBox::currentIndexChanged, this, [this](int f) {
        if (f >= 0 && f < kHistoryFigureCount) session_.SetChangeFigure(static_cast<HistoryFigure>(f));
    });
    choice->addWidget(changeFigure_);
    choice->addStretch(1);

    timeChart_ = new HistoryChartPanel(
        [this](ChartCanvas& canvas, const HistoryChartBox& box) {
            DrawHistoryChart(canvas, session_.History(), session_.Figures(), box);
        },
        this);
    meridianChart_ = new HistoryChartPanel(
        [this](ChartCanvas& canvas, const HistoryChartBox& box) {
            DrawMeridianHistoryChart(canvas, session_.History(), context_.order, box);
        },
        this);
    // The strips keep a height that reads; the page scrolls when they need more room.
    auto* timeScroll = new QScrollArea(this);
    timeScroll->setWidget(timeChart_);
    timeScroll->setWidgetResizable(true);
    timeScroll->setFrameShape(QFrame::NoFrame);
    timeScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    charts_ = new QTabWidget(this);
    charts_->addTab(timeScroll, "指标变化");
    charts_->addTab(meridianChart_, "十二经络");
    charts_->setMinimumHeight(380);

    model_ = new HistoryTableModel(session_, this);
    table_ = new QTableView(this);
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setDefaultSectionSize(22);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->horizontalHeader()->setMinimumSectionSize(72);
    table_->setToolTip(context_.openVisit ? "双击一次测量或按 Enter，在能量分析中打开"
                                          : QString());
    connect(table_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { OpenVisit(index.row()); });
    // Enter opens the visit on the current row, as a double-click does.
    table_->installEventFilter(this);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(charts_);
    split->addWidget(table_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setChildrenCollapsible(false);

    const char* captions[kButtonCount] = {"打印", kPdfCaption, kPrintSetupCaption, "关闭"};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (int b = 0; b < kButtonCount; ++b) {
        buttons_[b] = new QPushButton(captions[b], this);
        buttons_[b]->setAutoDefault(false);
        buttons_[b]->setMinimumSize(96, 30);
        buttons->addWidget(buttons_[b]);
    }
    connect(buttons_[kPrint], &QPushButton::clicked, this, &HistoryWindow::Print);
    connect(buttons_[kPdf], &QPushButton::clicked, this, [this] {
        printing_->ExportPdf(kHistoryJobTitle,
                             Q(DefaultHistoryPdfName(session_.History().subject.CustNo)),
                             LayOut());
    });
    connect(buttons_[kPrinterSetup], &QPushButton::clicked, this,
            [this] { printing_->PrinterSetup(); });
    connect(buttons_[kClose], &QPushButton::clicked, this, &QDialog::reject);
    printing_->SetPdfFileChooser([this](const QString& suggested) {
        return ChooseFileToSave(this, context_.messages, kPdfCaption, suggested, FileKind::kPdf);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(subject_);
    layout->addLayout(choice);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    FitToScreen(*this, QSize(1180, 860));
}

HistoryWindow::~HistoryWindow() = default;

bool HistoryWindow::Load() { return session_.Open(); }

void HistoryWindow::ShowHistory() {
    subject_->setText(Q(session_.SubjectLine()));
    model_->Reset();
    if (session_.RowCount() > 0) table_->scrollToBottom();
    const bool printable = session_.Found();
    buttons_[kPrint]->setEnabled(printable);
    buttons_[kPdf]->setEnabled(printable);
    FitTimeChart();
    timeChart_->update();
    meridianChart_->update();
}

void HistoryWindow::FitTimeChart() {
    int shown = 0;
    for (bool f : session_.Figures()) shown += f ? 1 : 0;
    timeChart_->setMinimumHeight(session_.VisitCount() < 2 ? 0 : HistoryChartMinimumPixels(shown));
}

void HistoryWindow::ShowFigures() {
    model_->Reset();
    FitTimeChart();
    timeChart_->update();
}

bool HistoryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (table_->currentIndex().isValid()) OpenVisit(table_->currentIndex().row());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void HistoryWindow::OpenVisit(int row) {
    const auto mkey = session_.VisitToOpen(row);
    if (!mkey || !context_.openVisit) return;
    if (context_.closeOnVisit) {
        context_.openVisit(*mkey);
        accept();
        return;
    }
    HideWhile(*this, [this, key = *mkey] { context_.openVisit(key); });
    // The notes of the visit may have changed there; nothing else can, but reading again
    // costs one query. The visit opened stays chosen.
    Load();
    for (int r = 0; r < session_.RowCount(); ++r) {
        if (session_.VisitToOpen(r) == mkey) {
            table_->selectRow(r);
            table_->scrollTo(model_->index(r, 0));
            break;
        }
    }
}

std::function<bool(RecordedPages&, const ReportPage&, PrintJobView&)> HistoryWindow::LayOut()
    const {
    HistoryPrintHeader header;
    header.reportTitle = context_.reportHeader.reportTitle;
    header.organisationLine1 = context_.reportHeader.userLine1;
    header.organisationLine2 = context_.reportHeader.userLine2;
    header.printedAt = context_.now ? context_.now() : NowDateTime();
    header.format = SystemDateTimeFormat();
    HistoryPrintInput input;
    input.history = &session_.History();
    input.figures = session_.Figures();
    input.order = context_.order;
    input.changeFigure = session_.ChangeFigure();
    return [header, input](RecordedPages& pages, const ReportPage& page, PrintJobView& view) {
        return LayOutHistory(pages, page, input, header, view);
    };
}

bool HistoryWindow::Print() { return printing_->Print(kHistoryJobTitle, LayOut()); }

bool HistoryWindow::WritePdf(const QString& file) {
    return printing_->WritePdf(file, kHistoryJobTitle, LayOut());
}

void OpenHistoryWindow(QWidget* parent, HistoryContext& context) {
    HistoryWindow window(context, parent);
    if (!window.Load()) return;
    window.exec();
}

}  // namespace olva::history
