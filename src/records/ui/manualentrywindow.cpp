#include "records/ui/manualentrywindow.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/datetime.h"
#include "records/ui/manualentrygrid.h"
#include "widgets/captions.h"
#include "widgets/qtformat.h"

namespace olva::records {
namespace {

QDateTime ToQDateTime(double value) {
    const CalendarDateTime c = DecodeDateTime(value);
    return QDateTime(QDate(c.year, c.month, c.day), QTime(c.hour, c.minute, c.second));
}

double FromQTime(const QTime& t) {
    return EncodeDateTime({1899, 12, 30, t.hour(), t.minute(), t.second()});
}

// The picture of a potential: a bolt, blue for standard and red for high.
QIcon PotentialIcon(bool high) {
    QPixmap pixmap(28, 28);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = high ? QColor(220, 30, 30) : QColor(30, 90, 220);
    p.setPen(QPen(base.darker(130), 1.2));
    p.setBrush(base.lighter(160));
    p.drawEllipse(QRectF(1, 1, 26, 26));
    QPainterPath bolt;
    bolt.moveTo(16, 4);
    bolt.lineTo(8, 15);
    bolt.lineTo(13.5, 15);
    bolt.lineTo(11, 24);
    bolt.lineTo(20, 12);
    bolt.lineTo(14.5, 12);
    bolt.closeSubpath();
    p.setBrush(QColor(255, 214, 0));
    p.setPen(QPen(base.darker(160), 1));
    p.drawPath(bolt);
    p.end();
    return QIcon(pixmap);
}

QToolButton* ToolButton(QToolBar* bar, const QString& caption, const QString& hint) {
    auto* button = new QToolButton(bar);
    button->setText(caption);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Toolbar buttons do not take the focus, so the grid keeps its current cell.
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumHeight(34);
    button->setStyleSheet(QStringLiteral("QToolButton { font-weight: bold; padding: 4px 10px; }"));
    bar->addWidget(button);
    return button;
}

}  // namespace

ManualEntryWindow::ManualEntryWindow(const ManualEntryContext& context, MeasurementRecord& record,
                                     QWidget* parent)
    : QDialog(parent), context_(context), session_(context, record) {
    Build();
    Fill();
}

ManualEntryWindow::ManualEntryWindow(const ManualEntryContext& context, store::Database& db,
                                     ManualEntryMode mode, const SubjectRecord& subject,
                                     std::int64_t mkey, QWidget* parent)
    : QDialog(parent), context_(context), session_(context, db, mode, subject, mkey) {
    Build();
    Fill();
    store_->setEnabled(session_.CanStore());
}

void ManualEntryWindow::Build() {
    setWindowTitle(Q(session_.Title()));
    setModal(true);

    auto* bar = new QToolBar(this);
    store_ = ToolButton(bar, QStringLiteral("储  存"), QStringLiteral("确认储存数据资料"));
    clear_ = ToolButton(bar, QStringLiteral("清  除"), QStringLiteral("清除表中数据资料"));
    abandon_ = ToolButton(bar, Padded(kGiveUpCaption, 4, 4), QStringLiteral("放弃修改资料"));
    connect(store_, &QToolButton::clicked, this, &ManualEntryWindow::Store);
    connect(clear_, &QToolButton::clicked, this, &ManualEntryWindow::Clear);
    connect(abandon_, &QToolButton::clicked, this, &QDialog::reject);

    caption_ = new QLabel(Q(session_.Caption()), this);
    QFont captionFont = caption_->font();
    captionFont.setPointSize(captionFont.pointSize() + 3);
    captionFont.setBold(true);
    caption_->setFont(captionFont);
    caption_->setStyleSheet(QStringLiteral("QLabel { color: #000080; }"));
    auto* subtitle = new QLabel(QStringLiteral("Meridian Energy Values"), this);
    subtitle->setStyleSheet(QStringLiteral("QLabel { color: #606060; font-style: italic; }"));

    grid_ = new ManualEntryGrid(context_.order, this);
    grid_->SetInvalidReporter(
        [this](const std::string& text) { context_.messages.ShowMessage(kInformImportant, text); });
    connect(grid_, &ManualEntryGrid::ValueEntered, this, [this] { clear_->setEnabled(true); });

    QHBoxLayout* limbs = LimbBand(*grid_, kManualEntryGridSize, this);

    dateBox_ = new QCheckBox(this);
    date_ = new QDateEdit(this);
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(DisplayLocale().dateFormat(QLocale::ShortFormat));
    time_ = new QTimeEdit(this);
    time_->setDisplayFormat(LongTimeFormat());
    connect(dateBox_, &QCheckBox::toggled, this, &ManualEntryWindow::SetDateBox);
    date_->installEventFilter(this);

    potential_ = new QPushButton(QStringLiteral("测量电位"), this);
    potential_->setFocusPolicy(Qt::NoFocus);
    potential_->setIconSize(QSize(24, 24));
    auto* menu = new QMenu(potential_);
    standard_ = menu->addAction(QStringLiteral("标准电位"));
    high_ = menu->addAction(QStringLiteral("高电位"));
    standard_->setCheckable(true);
    high_->setCheckable(true);
    potential_->setMenu(menu);
    connect(standard_, &QAction::triggered, this, [this] { SetPotential(false); });
    connect(high_, &QAction::triggered, this, [this] { SetPotential(true); });

    notes_ = new QPlainTextEdit(this);
    notes_->setMinimumHeight(110);

    status_ = new QLabel(this);
    status_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status_->setWordWrap(true);
    status_->setText(Q(session_.StatusText()));

    auto* titles = new QHBoxLayout;
    titles->addWidget(caption_);
    titles->addSpacing(12);
    titles->addWidget(subtitle);
    titles->addStretch();
    auto* when = new QHBoxLayout;
    when->addWidget(new QLabel(QStringLiteral("测量日期:"), this));
    when->addWidget(dateBox_);
    when->addWidget(date_);
    when->addSpacing(16);
    when->addWidget(new QLabel(QStringLiteral("测量时间:"), this));
    when->addWidget(time_);
    when->addSpacing(24);
    when->addWidget(potential_);
    when->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(titles);
    layout->addLayout(limbs);
    layout->addWidget(grid_);
    layout->addLayout(when);
    layout->addWidget(new QLabel(QStringLiteral("症状描述与处置"), this));
    layout->addWidget(notes_);
    layout->addWidget(status_);
}

bool ManualEntryWindow::eventFilter(QObject* watched, QEvent* event) {
    // Entering the date picker applies the date box to the time picker again.
    if (watched == date_ &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress)) {
        time_->setEnabled(dateBox_->isChecked());
    }
    return QDialog::eventFilter(watched, event);
}

void ManualEntryWindow::Fill() {
    const ManualEntryBuffer& buffer = session_.Buffer();
    clear_->setEnabled(false);
    grid_->ShowValues(buffer.values);
    dateBox_->setChecked(buffer.dateBox);
    SetDateBox(buffer.dateBox);
    ShowPicked(buffer.pickerDateTime);
    notes_->setPlainText(QString::fromStdString(buffer.notes));
    SetPotential(buffer.high);
    grid_->SetCurrent({1, 1});
    grid_->setFocus();
    clear_->setEnabled(std::any_of(buffer.values.begin(), buffer.values.end(),
                                   [](double v) { return v != 0; }));
}

void ManualEntryWindow::ShowPicked(double dateTime) {
    const QDateTime at = ToQDateTime(dateTime);
    date_->setDate(at.date());
    time_->setTime(at.time());
}

void ManualEntryWindow::SetDateBox(bool ticked) {
    session_.Buffer().dateBox = ticked;
    date_->setEnabled(ticked);
    time_->setEnabled(ticked);
}

void ManualEntryWindow::SetPotential(bool high) {
    session_.Buffer().high = high;
    standard_->setChecked(!high);
    high_->setChecked(high);
    potential_->setIcon(PotentialIcon(high));
}

void ManualEntryWindow::Clear() {
    if (!context_.messages.ShowMessage(kAskInquiry, kManualClearQuestion)) return;
    session_.Clear();
    grid_->ShowValues(session_.Buffer().values);
    grid_->SetCurrent({1, 1});
    clear_->setEnabled(false);
    grid_->setFocus();
    SetPotential(false);
    dateBox_->setChecked(true);
    SetDateBox(true);
    ShowPicked(session_.Buffer().pickerDateTime);
}

void ManualEntryWindow::Store() {
    // The cell being typed in counts as it will be shown: 0.09 or less is no value.
    if (!grid_->NormaliseAll()) return;
    std::optional<std::array<double, kPointCount>> values = grid_->StoredValues();
    if (!values) return;
    ManualEntryResult result;
    result.values = *values;
    result.MeDate = StoredDateTime(dateBox_->isChecked(), FromQDate(date_->date()),
                                   FromQTime(time_->time()));
    result.high = session_.Buffer().high;
    result.notes = notes_->toPlainText().toStdString();
    if (session_.Store(result).Ok() && session_.Stored()) accept();
}

bool OpenManualEntryWindow(QWidget* parent, const ManualEntryContext& context,
                           MeasurementRecord& record) {
    ManualEntryWindow window(context, record, parent);
    window.exec();
    return window.Stored();
}

bool OpenManualEntryWindow(QWidget* parent, const ManualEntryContext& context, store::Database& db,
                           ManualEntryMode mode, const SubjectRecord& subject, std::int64_t mkey) {
    ManualEntryWindow window(context, db, mode, subject, mkey, parent);
    window.exec();
    return window.Stored();
}

std::function<void(int, const SubjectRecord&, std::int64_t)> ManualEntryHook(
    store::Database& db, ManualEntryContext context) {
    return [&db, context](int mode, const SubjectRecord& subject, std::int64_t mkey) {
        OpenManualEntryWindow(nullptr, context, db,
                              mode == 1 ? ManualEntryMode::kModify : ManualEntryMode::kAdd, subject,
                              mkey);
    };
}

}  // namespace olva::records
