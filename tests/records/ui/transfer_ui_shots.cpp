// Pictures of the transfer window's two pages and the backup window over sample data:
// transfer_ui_shots <folder>. Not a test; run it to look at the windows.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QRadioButton>
#include <QTemporaryDir>
#include <filesystem>

#include "store/backups.h"
#include "store/database.h"
#include "store/schema.h"
#include "store/shippeddatabases.h"
#include "records/ui/backupwindow.h"
#include "transfer/ui/folderchooser.h"
#include "transfer/ui/transferwindow.h"

using namespace olva;
using namespace olva::records;
using namespace olva::transfer;
using namespace olva::store;
namespace fs = std::filesystem;

namespace {

void Save(QWidget& w, const QString& file) {
    // The folder tree is read in the background.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 800) QApplication::processEvents(QEventLoop::AllEvents, 50);
    w.grab().save(file);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? argv[1] : ".";
    QDir().mkpath(out);
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    WriteShippedDatabases(folder);
    fs::copy_file(folder / kTemplateFile, folder / kMainFile);
    Database db(folder / kMainFile, OpenMode::kSharedReadWrite);
    const char* names[] = {"王小明", "李芳", "张伟", "刘静", "陈强", "杨丽", "黄磊", "赵敏"};
    const char* programmes[] = {"肩颈酸痛调理", "失眠安神", "胃脘不适", "腰膝酸软"};
    {
        Transaction tx(db);
        for (int i = 0; i < 4; ++i) {
            Statement s(db, "INSERT INTO OvPro (ProNo, ProName, PrtFG) VALUES (?1, ?2, 0)");
            s.Bind(1, "U" + std::to_string(101 + i)).Bind(2, programmes[i]).Run();
        }
        for (int i = 0; i < 8; ++i) {
            Statement s(db, "INSERT INTO OvCust (CustNo, Name, Addr, PrtFG) VALUES (?1, ?2, ?3, 0)");
            s.Bind(1, "A" + std::to_string(1001 + i))
                .Bind(2, names[i])
                .Bind(3, "北京市海淀区中关村大街" + std::to_string(10 + i) + "号")
                .Run();
        }
        tx.Commit();
    }
    fs::create_directories(folder / "stick");
    fs::copy_file(folder / kTemplateFile, folder / "stick" / kTransferFile);

    SilentMessages messages;
    TransferWindow window({db, folder, messages, {}, {}});
    window.show();
    window.ExportProgrammes()->setChecked(true);
    window.ExportCases()->setChecked(true);
    window.Destination()->SetFolder(QString::fromStdString((folder / "stick").string()));
    Save(window, out + "/transfer_export.png");
    window.ShowPage(TransferWindow::kImportPage);
    window.ImportCases()->setChecked(true);
    window.ReplaceMode()->setChecked(true);
    window.Source()->SetFolder(QString::fromStdString((folder / "stick").string()));
    Save(window, out + "/transfer_import.png");

    WriteBackup(db, folder, BackupKind::kDaily, 46003.3);
    WriteBackup(db, folder, BackupKind::kImport, 46004.61);
    WriteBackup(db, folder, BackupKind::kManual, 46005.4);
    BackupWindow backups({db, folder, messages, {}, {}, {}});
    backups.show();
    Save(backups, out + "/backups.png");
    return 0;
}
