#pragma once
// "档案资料导入/导出作业": exports the main database's programmes and case data to a transfer
// database "OvTran.mdb" in a chosen folder and imports one, appending or replacing. A thin
// window over TransferSession, which holds the rules.

#include <QDialog>
#include <filesystem>
#include <functional>
#include <memory>

#include "model/messages.h"
#include "model/tonekind.h"
#include "transfer/transfer.h"

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace olva::store {
class Database;
}  // namespace olva::store

namespace olva::transfer {

class FolderChooser;
class TransferListModel;

struct TransferContext {
    store::Database& db;
    std::filesystem::path dataFolder;
    MessagePresenter& messages;
    // Plays a signal tone of the instrument; may be empty.
    ToneFn playTone;
    // Lets pending window events run during an action; QApplication's when empty.
    std::function<void()> pumpEvents;
};

class TransferWindow : public QDialog, private TransferView {
    Q_OBJECT
public:
    explicit TransferWindow(TransferContext context, QWidget* parent = nullptr);
    ~TransferWindow() override;

    enum Page { kExportPage, kImportPage };
    void ShowPage(Page page);

    QAction* ExportAction() const { return export_; }
    QAction* ImportAction() const { return import_; }
    QAction* LeaveAction() const { return leave_; }
    QCheckBox* ExportProgrammes() const { return exportProgrammes_; }
    QCheckBox* ExportCases() const { return exportCases_; }
    QCheckBox* ImportProgrammes() const { return importProgrammes_; }
    QCheckBox* ImportCases() const { return importCases_; }
    QRadioButton* AppendMode() const { return append_; }
    QRadioButton* ReplaceMode() const { return replace_; }
    QTableView* ProgrammeList() const { return programmeList_; }
    QTableView* SubjectList() const { return subjectList_; }
    QLabel* ProgrammeCount() const { return programmeCount_; }
    QLabel* SubjectCount() const { return subjectCount_; }
    FolderChooser* Destination() const { return destination_; }
    FolderChooser* Source() const { return source_; }
    QListWidget* Files() const { return files_; }
    QProgressBar* Progress() const { return progress_; }
    QLabel* StatusLine() const { return status_; }
    TransferSession& Session() { return *session_; }

    void Export();
    void Import();

protected:
    void closeEvent(QCloseEvent* event) override;

public slots:
    void reject() override;

private:
    void SetProgress(int units) override;
    void SetLeaveEnabled(bool enabled) override;

    QWidget* BuildExportPage();
    QWidget* BuildImportPage();
    void FillLists();
    void PageChanged(int index);
    void ExportBoxesChanged();
    void ImportChoiceChanged();
    void ListFiles(const QString& folder);
    void ApplyButtons(const TransferButtons& buttons);
    void ReportError(const std::exception& e);
    TransferChoice ExportChoice() const;
    TransferChoice ImportChoice() const;

    TransferContext context_;
    std::unique_ptr<TransferSession> session_;
    QAction* export_ = nullptr;
    QAction* import_ = nullptr;
    QAction* leave_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QCheckBox* exportProgrammes_ = nullptr;
    QCheckBox* exportCases_ = nullptr;
    QCheckBox* importProgrammes_ = nullptr;
    QCheckBox* importCases_ = nullptr;
    QRadioButton* append_ = nullptr;
    QRadioButton* replace_ = nullptr;
    QTableView* programmeList_ = nullptr;
    QTableView* subjectList_ = nullptr;
    TransferListModel* programmeModel_ = nullptr;
    TransferListModel* subjectModel_ = nullptr;
    QLabel* programmeCount_ = nullptr;
    QLabel* subjectCount_ = nullptr;
    FolderChooser* destination_ = nullptr;
    FolderChooser* source_ = nullptr;
    QListWidget* files_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    bool running_ = false;
    bool listsFailed_ = false;
};

// Opens the window modally.
void OpenTransferWindow(QWidget* parent, TransferContext context);

}  // namespace olva::transfer
