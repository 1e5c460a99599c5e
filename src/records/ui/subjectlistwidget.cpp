#include "records/ui/subjectlistwidget.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "model/datetime.h"
#include "widgets/qtformat.h"
#include "records/ui/subjecttablemodel.h"

namespace olva::records {
namespace {

// The left and right padding of a header section (see ListHeaderStyle).
constexpr int kHeaderPaddingPx = 4;

QPixmap IconPixmap(SearchIcon icon) {
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = icon == SearchIcon::kUnavailable ? QColor(160, 160, 160)
                  : icon == SearchIcon::kReady     ? QColor(40, 100, 200)
                  : icon == SearchIcon::kFound     ? QColor(0, 150, 0)
                                                   : QColor(210, 30, 30);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(1, 1, 16, 16));
    p.setPen(QPen(Qt::white, 2));
    switch (icon) {
        case SearchIcon::kUnavailable: p.drawLine(5, 9, 13, 9); break;
        case SearchIcon::kReady:
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(5, 5, 6, 6));
            p.drawLine(10, 10, 13, 13);
            break;
        case SearchIcon::kFound:
            p.drawLine(5, 9, 8, 12);
            p.drawLine(8, 12, 13, 6);
            break;
        case SearchIcon::kNotFound:
            p.drawLine(6, 6, 12, 12);
            p.drawLine(12, 6, 6, 12);
            break;
    }
    return pixmap;
}

}  // namespace

QString ListHeaderStyle(bool focused) {
    QString gradient = focused
                           ? "stop:0 rgb(255,159,53), stop:1 rgb(255,216,172)"
                           : "stop:0 rgb(213,222,242), stop:1 rgb(204,215,238)";
    return "QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, " +
           gradient + "); border: none; border-right: 1px solid rgb(160,160,160); "
           "border-bottom: 1px solid rgb(160,160,160); padding: 0 " +
           QString::number(kHeaderPaddingPx) + "px; }";
}

SubjectListWidget::SubjectListWidget(SubjectList& list, std::function<double()> now,
                                   QWidget* parent)
    : QWidget(parent), list_(list), now_(std::move(now)) {
    model_ = new SubjectTableModel(list_, now_, this);
    view_ = new QTableView(this);
    view_->setModel(model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSortingEnabled(false);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(20);
    QHeaderView* header = view_->horizontalHeader();
    header->setFixedHeight(30);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setHighlightSections(false);
    for (int c = 0; c < kSubjectColumnCount; ++c) view_->setColumnWidth(c, SubjectColumnAt(c).width);
    // The birth date column widens where the display font needs more room for a whole
    // date than its usual width.
    const int dateWidth = view_->fontMetrics().horizontalAdvance(ShortDateText(EncodeDate(2000, 12, 28))) + 10;
    view_->setColumnWidth(4, std::max(view_->columnWidth(4), dateWidth));
    // Header texts are centred and the sort mark sits at the section's right edge: a column
    // is at least its text plus the mark's room on both sides, so the mark never covers a
    // narrow header ("性别", "年龄").
    const int markRoom = header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) +
                         2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) +
                         kHeaderPaddingPx;
    for (int c = 0; c < kSubjectColumnCount; ++c) {
        const int textWidth =
            header->fontMetrics().horizontalAdvance(QString::fromUtf8(SubjectColumnAt(c).header));
        view_->setColumnWidth(c, std::max(view_->columnWidth(c), textWidth + 2 * markRoom));
    }
    SetHeaderFocused(false);

    box_ = new QLineEdit(this);
    button_ = new QPushButton("查询", this);
    iconLabel_ = new QLabel(this);
    sample_ = new QLabel(this);
    count_ = new QLabel(this);
    count_->setFont(QFont("Monospace"));
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(iconLabel_);
    searchRow->addWidget(box_, 1);
    searchRow->addWidget(button_);
    searchRow->addWidget(sample_);
    searchRow->addStretch(1);
    searchRow->addWidget(count_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(searchRow);
    layout->addWidget(view_, 1);

    KeepCurrentRowMarked(view_);
    connect(header, &QHeaderView::sectionClicked, this, &SubjectListWidget::ClickHeader);
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (syncing_ || !current.isValid()) return;
                list_.SetCurrentRow(current.row());
                emit CurrentChanged();
            });
    connect(view_, &QTableView::doubleClicked, this, [this] { emit RowDoubleClicked(); });
    connect(box_, &QLineEdit::textEdited, this, &SubjectListWidget::TextEdited);
    connect(button_, &QPushButton::clicked, this, &SubjectListWidget::RunSearch);
    box_->installEventFilter(this);
    view_->installEventFilter(this);
    SetIcon(SearchIcon::kUnavailable);
}

void SubjectListWidget::SetHeaderFocused(bool focused) {
    view_->horizontalHeader()->setStyleSheet(ListHeaderStyle(focused));
}

void SubjectListWidget::Open() {
    list_.Open();
    Show(SubjectListChange::kReopened);
}

void SubjectListWidget::Show(SubjectListChange change) {
    switch (change) {
        case SubjectListChange::kReopened:
            model_->Reset();
            UpdateSearchState();
            break;
        case SubjectListChange::kRowsChanged:
            list_.ReadRowsAgain();
            model_->Reset();
            break;
        case SubjectListChange::kMoved:
            break;
    }
    ShowCurrent();
}

void SubjectListWidget::Refresh() {
    list_.ReadRowsAgain();
    model_->Reset();
    ShowCurrent();
}

void SubjectListWidget::ShowCurrent() {
    syncing_ = true;
    view_->horizontalHeader()->setSortIndicator(
        list_.SortColumn(), list_.Descending() ? Qt::DescendingOrder : Qt::AscendingOrder);
    int row = list_.CurrentRow();
    if (row >= 0) {
        QModelIndex index = model_->index(row, 1);
        view_->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Scrolled to the row's first column, so the list keeps its left edge in view.
        view_->scrollTo(model_->index(row, 0));
    } else {
        view_->selectionModel()->clear();
    }
    syncing_ = false;
}

void SubjectListWidget::ClickHeader(int column) {
    try {
        list_.SortOnHeader(column);
    } catch (const std::exception& e) {
        // The order stays as it was; so does the sort mark.
        ShowCurrent();
        if (errorHandler_) errorHandler_(e);
        return;
    }
    model_->Reset();
    UpdateSearchState();
    ShowCurrent();
    emit CurrentChanged();
}

void SubjectListWidget::UpdateSearchState() {
    SubjectSearch kind = list_.SearchKind();
    bool available = kind != SubjectSearch::kNone;
    box_->setEnabled(available);
    box_->setStyleSheet(available ? QString() : "QLineEdit { background: rgb(192,192,192); }");
    button_->setEnabled(available && !box_->text().trimmed().isEmpty());
    SetIcon(available ? SearchIcon::kReady : SearchIcon::kUnavailable);
    if (kind == SubjectSearch::kDate) {
        sample_->setText("范例：" + ShortDateText(now_() - 5000));
        sample_->show();
    } else {
        sample_->hide();
    }
}

void SubjectListWidget::TextEdited() {
    if (list_.SearchKind() == SubjectSearch::kNone) return;
    SetIcon(SearchIcon::kReady);
    button_->setEnabled(!box_->text().trimmed().isEmpty());
}

void SubjectListWidget::RunSearch() {
    if (list_.SearchKind() == SubjectSearch::kNone || box_->text().trimmed().isEmpty()) return;
    SearchOutcome outcome = list_.Search(S(box_->text()), ParseShortDate);
    SetIcon(outcome == SearchOutcome::kFound ? SearchIcon::kFound : SearchIcon::kNotFound);
    if (outcome == SearchOutcome::kFound) {
        ShowCurrent();
        emit CurrentChanged();
    }
    box_->setFocus();
}

void SubjectListWidget::SetIcon(SearchIcon icon) {
    icon_ = icon;
    iconLabel_->setPixmap(IconPixmap(icon));
}

namespace {

// A click below the rows only takes the focus; a control-click marks its row as a plain
// click does.
class RowMarkKeeper : public QObject {
public:
    explicit RowMarkKeeper(QTableView* view) : QObject(view), view_(view) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress &&
            event->type() != QEvent::MouseButtonDblClick) {
            return false;
        }
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex at = view_->indexAt(mouse->position().toPoint());
        if (at.isValid() && !(mouse->modifiers() & Qt::ControlModifier)) return false;
        view_->setFocus(Qt::MouseFocusReason);
        if (at.isValid()) view_->setCurrentIndex(at);
        return true;
    }

private:
    QTableView* view_;
};

}  // namespace

void KeepCurrentRowMarked(QTableView* view) {
    view->viewport()->installEventFilter(new RowMarkKeeper(view));
}

bool SubjectListWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            RunSearch();
            return true;
        }
    }
    if (watched == view_ && event->type() == QEvent::FocusIn) emit FocusEntered();
    return QWidget::eventFilter(watched, event);
}

}  // namespace olva::records
