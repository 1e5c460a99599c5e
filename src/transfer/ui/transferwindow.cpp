/*
 * Builds the modal transfer dialog from four parts. A toolbar holds export, import and leave. The
 * export page chooses what to export and where, and the import page chooses what to import, how
 * and from where. A footer shows the data folder, a progress bar and a status line. The work
 * itself runs in a TransferSession, which receives this window as its TransferView; SetProgress
 * and SetLeaveEnabled are the window's side of that view. running_ is set around each action, and
 * while it is set, button updates and every way of closing are ignored. After each action and each
 * page switch, the lists are read again and the buttons recomputed from the checked boxes.
 */
#include "transfer/ui/transferwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "records/failure.h"
#include "store/database.h"
#include "store/schema.h"
#include "transfer/ui/folderchooser.h"
#include "transfer/ui/transferlistmodel.h"
#include "widgets/captions.h"
#include "widgets/qtformat.h"
#include "widgets/screenfit.h"

namespace olva::transfer {
namespace {

QString FolderText(const std::filesystem::path& folder) {
    // A separator is appended when missing, e.g. /home/user becomes /home/user/.
    QString text = QDir::toNativeSeparators(Q(folder.string()));
    if (!text.endsWith(QDir::separator())) text += QDir::separator();
    return text;
}

QTableView* ListView(TransferListModel* model) {
    auto* view = new QTableView;
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->setDefaultSectionSize(20);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

void SetHint(QAction* action, const QString& hint) {
    action->setToolTip(hint);
    action->setStatusTip(hint);
}

}  // namespace

TransferWindow::TransferWindow(TransferContext context, QWidget* parent)
    : QDialog(parent), context_(std::move(context)) {
    setWindowTitle("档案资料导入/导出作业");
    setModal(true);
    FitToScreen(*this, QSize(860, 640));
    TransferParts parts{context_.dataFolder, context_.db, context_.messages, context_.playTone,
                        context_.pumpEvents, {}, true};
    // A context without an event pump gets one that runs QApplication::processEvents, so pending
    // events are handled during a long action.
    if (!parts.pumpEvents) parts.pumpEvents = [] { QApplication::processEvents(); };
    // The session is created before the pages, so it exists before any signal connected below can
    // reach Export or Import.
    session_ = std::make_unique<TransferSession>(std::move(parts), static_cast<TransferView&>(*this));

    auto* layout = new QVBoxLayout(this);
    auto* toolbar = new QToolBar;
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    export_ = toolbar->addAction("资料导出");
    SetHint(export_, "开始将选取的资料导出至外部档案");
    import_ = toolbar->addAction("导入资料");
    SetHint(import_, "开始将外部档案资料导入至系统中");
    toolbar->addSeparator();
    leave_ = toolbar->addAction(Padded(kLeaveCaption, 2, 2));
    SetHint(leave_, "离开导入/导出作业");
    layout->addWidget(toolbar);
    connect(export_, &QAction::triggered, this, &TransferWindow::Export);
    connect(import_, &QAction::triggered, this, &TransferWindow::Import);
    // Leave goes through close, and QDialog ends a close in reject (see below).
    connect(leave_, &QAction::triggered, this, &QDialog::close);

    pages_ = new QTabWidget;
    pages_->addTab(BuildExportPage(), "导出");
    pages_->setTabToolTip(0, "资料导出设定");
    pages_->addTab(BuildImportPage(), "导入");
    pages_->setTabToolTip(1, "资料导入作业设定");
    layout->addWidget(pages_, 1);

    auto* bottom = new QGridLayout;
    bottom->addWidget(new QLabel("系统工作目录:"), 0, 0);
    auto* folder = new QLabel(FolderText(context_.dataFolder));
    folder->setObjectName("DataFolder");
    bottom->addWidget(folder, 0, 1);
    bottom->addWidget(new QLabel("完成比例:"), 1, 0);
    progress_ = new QProgressBar;
    // The bar counts in kTransferProgressUnits, the units SetProgress receives.
    progress_->setRange(0, kTransferProgressUnits);
    progress_->setValue(0);
    progress_->setFormat("%p%");
    bottom->addWidget(progress_, 1, 1);
    status_ = new QLabel;
    status_->setObjectName("StatusLine");
    status_->setFrameShape(QFrame::StyledPanel);
    status_->setWordWrap(true);
    bottom->addWidget(status_, 2, 0, 1, 2);
    bottom->setColumnStretch(1, 1);
    layout->addLayout(bottom);

    // Both trees start at the user's home folder; removable media head the list of places.
    const QString home = QDir::homePath();
    // SetFolder emits FolderChosen. The source chooser's signal is already connected by
    // BuildImportPage, so the second call lists the transfer files of home.
    destination_->SetFolder(home);
    source_->SetFolder(home);
    FillLists();
    // ShowPage(kExportPage) emits nothing, because adding the first tab already made that index
    // current. PageChanged is therefore called directly after it.
    connect(pages_, &QTabWidget::currentChanged, this, &TransferWindow::PageChanged);
    ShowPage(kExportPage);
    PageChanged(kExportPage);
}

TransferWindow::~TransferWindow() = default;

QWidget* TransferWindow::BuildExportPage() {
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);

    auto* sourceGroup = new QGroupBox("导出的来源数据");
    auto* grid = new QGridLayout(sourceGroup);
    exportProgrammes_ = new QCheckBox("专家疗程数据");
    exportCases_ = new QCheckBox("病例检测数据");
    // The models are children of the window, not of the views.
    programmeModel_ = new TransferListModel({"编号", "疗程名称"}, this);
    subjectModel_ = new TransferListModel({"编号", "姓名", "地址"}, this);
    programmeList_ = ListView(programmeModel_);
    subjectList_ = ListView(subjectModel_);
    programmeCount_ = new QLabel;
    subjectCount_ = new QLabel;
    for (QLabel* count : {programmeCount_, subjectCount_}) {
        QFont mono = count->font();
        mono.setFamily("monospace");
        count->setFont(mono);
    }
    grid->addWidget(exportProgrammes_, 0, 0);
    grid->addWidget(programmeCount_, 0, 1, Qt::AlignRight);
    grid->addWidget(programmeList_, 1, 0, 1, 2);
    grid->addWidget(exportCases_, 2, 0);
    grid->addWidget(subjectCount_, 2, 1, Qt::AlignRight);
    grid->addWidget(subjectList_, 3, 0, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setRowStretch(3, 2);
    layout->addWidget(sourceGroup, 3);

    auto* right = new QVBoxLayout;
    destination_ = new FolderChooser("导出到下列路径", "导出目的地:");
    right->addWidget(destination_, 1);
    right->addWidget(new QLabel(QStringLiteral("档案名称:   %1").arg(store::kTransferFile)));
    layout->addLayout(right, 2);

    // The lists and counts start hidden and are shown only while their box is checked.
    programmeList_->hide();
    subjectList_->hide();
    programmeCount_->hide();
    subjectCount_->hide();
    connect(exportProgrammes_, &QCheckBox::toggled, this, [this](bool on) {
        programmeList_->setVisible(on);
        programmeCount_->setVisible(on);
        ExportBoxesChanged();
    });
    connect(exportCases_, &QCheckBox::toggled, this, [this](bool on) {
        subjectList_->setVisible(on);
        subjectCount_->setVisible(on);
        ExportBoxesChanged();
    });
    return page;
}

QWidget* TransferWindow::BuildImportPage() {
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);

    auto* left = new QVBoxLayout;
    auto* choices = new QGroupBox("导入的资料选项");
    auto* choiceLayout = new QVBoxLayout(choices);
    importProgrammes_ = new QCheckBox("专家疗程资料");
    importCases_ = new QCheckBox("病例检测资料");
    choiceLayout->addWidget(importProgrammes_);
    choiceLayout->addWidget(importCases_);
    left->addWidget(choices);
    auto* modes = new QGroupBox("导入方式");
    auto* modeLayout = new QVBoxLayout(modes);
    append_ = new QRadioButton("附加至数据库中");
    replace_ = new QRadioButton("取代原有数据库资料");
    append_->setChecked(true);
    modeLayout->addWidget(append_);
    modeLayout->addWidget(replace_);
    left->addWidget(modes);
    left->addStretch(1);
    layout->addLayout(left, 2);

    auto* right = new QVBoxLayout;
    source_ = new FolderChooser("由下列路径导入", "由此处导入:");
    right->addWidget(source_, 2);
    files_ = new QListWidget;
    files_->setObjectName("TransferFiles");
    right->addWidget(files_, 1);
    layout->addLayout(right, 3);

    // Every change of an import box or of the source folder recomputes the buttons. A new folder
    // first relists its transfer files, since the button state depends on whether any were found.
    connect(importProgrammes_, &QCheckBox::toggled, this, &TransferWindow::ImportChoiceChanged);
    connect(importCases_, &QCheckBox::toggled, this, &TransferWindow::ImportChoiceChanged);
    connect(source_, &FolderChooser::FolderChosen, this, [this](const QString& folder) {
        ListFiles(folder);
        ImportChoiceChanged();
    });
    return page;
}

void TransferWindow::FillLists() {
    TransferLists lists;
    try {
        lists = ReadTransferLists(context_.db);
        // Clearing the flag on success means a later failure is reported again.
        listsFailed_ = false;
    } catch (const std::exception& e) {
        // Said once; the lists stay empty until the database can be read again.
        if (!listsFailed_) ReportError(e);
        listsFailed_ = true;
    }
    // After a failure, lists keeps its default value and the two models receive its rows. The
    // columns follow the headers set in BuildExportPage.
    std::vector<QStringList> programmes, subjects;
    programmes.reserve(lists.programmes.size());
    for (const auto& p : lists.programmes) programmes.push_back({Q(p.proNo), Q(p.proName)});
    subjects.reserve(lists.subjects.size());
    for (const auto& s : lists.subjects) subjects.push_back({Q(s.custNo), Q(s.name), Q(s.addr)});
    programmeModel_->SetRows(std::move(programmes));
    subjectModel_->SetRows(std::move(subjects));
    programmeCount_->setText(Q(TransferCountLabel(programmeModel_->rowCount())));
    subjectCount_->setText(Q(TransferCountLabel(subjectModel_->rowCount())));
}

void TransferWindow::ShowPage(Page page) { pages_->setCurrentIndex(page); }

void TransferWindow::PageChanged(int index) {
    status_->setText(index == kExportPage ? kExportStatus : kImportStatus);
    // Entering either page reads the lists again, so data changed by an import appear on the
    // export page.
    FillLists();
    if (index == kExportPage) {
        ApplyButtons(ExportPageButtons(ExportChoice()));
    } else {
        // The last argument is true when a page is entered and false when only a choice changes
        // (see ImportChoiceChanged).
        ApplyButtons(ImportPageButtons(ImportChoice(), files_->count() == 0, true));
    }
}

void TransferWindow::ExportBoxesChanged() {
    // Box changes touch the buttons only while the export page is current.
    if (pages_->currentIndex() == kExportPage) ApplyButtons(ExportPageButtons(ExportChoice()));
}

void TransferWindow::ImportChoiceChanged() {
    if (pages_->currentIndex() == kImportPage) {
        ApplyButtons(ImportPageButtons(ImportChoice(), files_->count() == 0, false));
    }
}

void TransferWindow::ListFiles(const QString& folder) {
    files_->clear();
    for (const auto& file : TransferFilesIn(folder.toStdString())) {
        files_->addItem(QDir::toNativeSeparators(Q(file.string())));
    }
}

void TransferWindow::ApplyButtons(const TransferButtons& buttons) {
    // While an action runs, the buttons stay as SetLeaveEnabled left them.
    if (running_) return;
    export_->setEnabled(buttons.exportEnabled);
    import_->setEnabled(buttons.importEnabled);
}

TransferChoice TransferWindow::ExportChoice() const {
    return {exportProgrammes_->isChecked(), exportCases_->isChecked()};
}

TransferChoice TransferWindow::ImportChoice() const {
    return {importProgrammes_->isChecked(), importCases_->isChecked()};
}

void TransferWindow::Export() {
    // A trigger during an action, or with no box checked, does nothing.
    if (running_ || !ExportChoice().Any()) return;
    running_ = true;
    try {
        // The destination is trimmed of surrounding spaces. An exception from the session is
        // reported, and running_ is cleared in every case before the buttons are recomputed.
        session_->Export(ExportChoice(), destination_->Folder().trimmed().toStdString());
    } catch (const std::exception& e) {
        ReportError(e);
    }
    running_ = false;
    PageChanged(pages_->currentIndex());
}

void TransferWindow::Import() {
    if (running_ || !ImportChoice().Any()) return;
    running_ = true;
    try {
        session_->Import(ImportChoice(),
                         replace_->isChecked() ? ImportMode::kReplace : ImportMode::kAppend,
                         source_->Folder().trimmed().toStdString());
    } catch (const std::exception& e) {
        ReportError(e);
    }
    running_ = false;
    // The source folder's files are listed again before the buttons are recomputed, so the import
    // button follows the folder as it is now.
    ListFiles(source_->Folder());
    PageChanged(pages_->currentIndex());
}

void TransferWindow::SetProgress(int units) { progress_->setValue(units); }

void TransferWindow::SetLeaveEnabled(bool enabled) {
    leave_->setEnabled(enabled);
    // Disabling turns export and import off; enabling leaves them as they were, so they come back
    // only through ApplyButtons after the action.
    export_->setEnabled(enabled && export_->isEnabled());
    import_->setEnabled(enabled && import_->isEnabled());
    // Disabling the pages keeps the choices and folders from changing during an action.
    pages_->setEnabled(enabled);
}

void TransferWindow::ReportError(const std::exception& e) {
    records::FailureReporter(context_.messages).Report(e, records::FailedAction::kTransfer);
}

void TransferWindow::closeEvent(QCloseEvent* event) {
    if (running_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TransferWindow::reject() {
    // Every way of closing comes here (leave, the frame, Escape); not while an action runs.
    if (running_) return;
    // The folder trees go back to the data folder, which stays the program's current folder.
    const QString folder = Q(context_.dataFolder.string());
    destination_->SetFolder(folder);
    source_->SetFolder(folder);
    // Both SetFolder calls emit FolderChosen, so the source list is rebuilt for the data folder
    // before the dialog closes.
    QDir::setCurrent(folder);
    QDialog::reject();
}

void OpenTransferWindow(QWidget* parent, TransferContext context) {
    // exec runs the dialog's own event loop and returns when the dialog closes, and the window
    // lives on the stack only for that time.
    TransferWindow window(std::move(context), parent);
    window.exec();
}

}  // namespace olva::transfer
