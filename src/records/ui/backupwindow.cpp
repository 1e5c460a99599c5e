#include "records/ui/backupwindow.h"

#include <QDir>
#include <algorithm>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "model/datetime.h"
#include "store/database.h"
#include "widgets/screenfit.h"

namespace olva::records {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QString DateText(const CalendarDateTime& when) {
    return QStringLiteral("%1-%2-%3")
        .arg(when.year, 4, 10, QChar('0'))
        .arg(when.month, 2, 10, QChar('0'))
        .arg(when.day, 2, 10, QChar('0'));
}

QString TimeText(const store::BackupEntry& entry) {
    if (entry.kind == store::BackupKind::kDaily) return QString();
    return QStringLiteral("%1:%2:%3")
        .arg(entry.when.hour, 2, 10, QChar('0'))
        .arg(entry.when.minute, 2, 10, QChar('0'))
        .arg(entry.when.second, 2, 10, QChar('0'));
}

}  // namespace

BackupWindow::BackupWindow(BackupContext context, QWidget* parent)
    : QDialog(parent), context_(std::move(context)) {
    setWindowTitle("数据备份与还原");
    setModal(true);
    FitToScreen(*this, QSize(640, 460));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("备份文件夹: %1\n每天第一次启动时自动备份，保留最新的 %2 份。")
            .arg(QDir::toNativeSeparators(Q(store::BackupFolder(context_.dataFolder).string())))
            .arg(store::kBackupsKept)));
    list_ = new QTableWidget(0, 4);
    list_->setHorizontalHeaderLabels({"日期", "时间", "种类", "大小"});
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(list_, 1);
    status_ = new QLabel;
    status_->setObjectName("StatusLine");
    status_->setWordWrap(true);
    layout->addWidget(status_);
    auto* buttons = new QHBoxLayout;
    backup_ = new QPushButton("立即备份");
    restore_ = new QPushButton("还原");
    auto* leave = new QPushButton("  离  开  ");
    buttons->addWidget(backup_);
    buttons->addWidget(restore_);
    buttons->addStretch(1);
    buttons->addWidget(leave);
    layout->addLayout(buttons);
    connect(backup_, &QPushButton::clicked, this, &BackupWindow::BackupNow);
    connect(restore_, &QPushButton::clicked, this, &BackupWindow::RestoreSelected);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QTableWidget::itemSelectionChanged, this,
            [this] { restore_->setEnabled(!list_->selectedItems().isEmpty()); });
    Refresh();
}

double BackupWindow::Now() const { return context_.now ? context_.now() : NowDateTime(); }

void BackupWindow::Refresh() {
    entries_ = store::ListBackups(context_.dataFolder);
    list_->setRowCount(static_cast<int>(entries_.size()));
    const QLocale locale;
    for (int row = 0; row < list_->rowCount(); ++row) {
        const store::BackupEntry& e = entries_[static_cast<size_t>(row)];
        const QString cells[] = {DateText(e.when), TimeText(e), Q(store::BackupKindText(e.kind)),
                                 locale.formattedDataSize(static_cast<qint64>(e.bytes), 1,
                                                          QLocale::DataSizeTraditionalFormat)};
        for (int column = 0; column < 4; ++column) {
            list_->setItem(row, column, new QTableWidgetItem(cells[column]));
        }
    }
    list_->resizeColumnsToContents();
    // An empty time column (daily backups only) keeps room for its caption and a time.
    for (int column = 0; column < 3; ++column) {
        list_->setColumnWidth(column, std::max(list_->columnWidth(column), 96));
    }
    if (!entries_.empty()) list_->selectRow(0);
    restore_->setEnabled(!list_->selectedItems().isEmpty());
}

void BackupWindow::BackupNow() {
    try {
        const std::filesystem::path path =
            store::WriteBackup(context_.db, context_.dataFolder, store::BackupKind::kManual, Now());
        status_->setText(QStringLiteral("已备份: %1").arg(QDir::toNativeSeparators(Q(path.string()))));
    } catch (const std::exception& e) {
        if (context_.playTone) context_.playTone(ToneKind::kNotice);
        context_.messages.ShowMessage(kInformAttention, std::string("无法备份数据库。\n") + e.what());
    }
    Refresh();
}

void BackupWindow::RestoreSelected() {
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(entries_.size())) return;
    const BackupEntry entry = entries_[static_cast<size_t>(row)];
    if (context_.playTone) context_.playTone(ToneKind::kWarning);
    // Several backups of one day may exist: the backup is named by its date, time and kind.
    const QString when = QStringLiteral("%1 的%2备份")
                             .arg((DateText(entry.when) + " " + TimeText(entry)).trimmed(),
                                  Q(store::BackupKindText(entry.kind)));
    if (!context_.messages.ShowMessage(
            kAskAttention, QStringLiteral("确定要用 %1还原数据库吗？\n现有的数据会先备份，"
                                          "然后由这个备份取代。")
                               .arg(when)
                               .toStdString())) {
        return;
    }
    try {
        const std::filesystem::path saved =
            store::RestoreBackup(context_.db, entry.path, context_.dataFolder, Now());
        if (context_.afterRestore) context_.afterRestore();
        context_.messages.ShowMessage(
            kInformImportant, "数据库已还原。\n还原前的数据已备份为 " + saved.filename().string());
        status_->setText(QStringLiteral("已还原: %1").arg(when));
    } catch (const std::exception& e) {
        if (context_.playTone) context_.playTone(ToneKind::kNotice);
        context_.messages.ShowMessage(kInformImportant,
                                      std::string("无法还原数据库，原有的数据保持不变。\n") + e.what());
    }
    Refresh();
}

void OpenBackupWindow(QWidget* parent, BackupContext context) {
    BackupWindow window(std::move(context), parent);
    window.exec();
}

}  // namespace olva::records
