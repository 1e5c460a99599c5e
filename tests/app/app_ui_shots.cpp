// Pictures of the message window, the settings window and the file choosers for looking at by eye:
// olva_app_ui_shots <folder> writes one PNG per window into the folder.

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QFileDialog>
#include <filesystem>

#include "app/ui/messagewindow.h"
#include "app/ui/settingswindow.h"
#include "widgets/filedialogs.h"

namespace {

void Save(QWidget& w, const QDir& folder, const QString& name) {
    w.show();
    QApplication::processEvents();
    QApplication::processEvents();
    w.grab().save(folder.filePath(name));
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());

    const struct {
        int kind;
        const char* text;
        const char* name;
    } messages[] = {
        {olva::kAskAttention, "您确定要结束本系统吗?", "message-kind2.png"},
        {olva::kAskInquiry, "是否储存本次测量资料?", "message-kind1.png"},
        {olva::kInformImportant, "无法写入设定档 OvDefCn6c.ini\n请检查资料夹的权限。",
         "message-kind6.png"},
        {olva::kInformImportant,
         "数据库正被另一个程序使用（例如备份工具或第二个本程序），这次的动作没有完成。"
         "请关闭该程序后再试一次，测量资料仍保留在画面上。\n详细信息：database is locked "
         "(/home/practitioner/.local/share/torvix/olva/olva6.mdb)",
         "message-long.png"},
        {olva::kInformImportant,
         "知识库档案 /home/practitioner/.local/share/torvix/olva/olvaCn.mdb "
         "已损坏或不完整，系统无法读取它。\n请结束本系统，删除这个档案后再启动本系统，"
         "系统会放回随附的原版档案。\n详细信息：database disk image is malformed",
         "message-damaged-knowledge.png"},
        {olva::kInformImportant,
         "无法锁定资料夹 /home/practitioner/.local/share/torvix/olva/："
         "/home/practitioner/.local/share/torvix/olva/olva.lock 是一个资料夹，不是档案；"
         "请将它删除或改名（Is a directory）",
         "message-lock-cause.png"},
    };
    // A notice longer than the screen's share scrolls.
    std::string veryLong;
    for (int i = 1; i <= 60; ++i) {
        veryLong += "第" + std::to_string(i) + "项：数据库正被另一个程序使用，请稍后再试一次。";
    }
    {
        olva::MessageWindow w;
        w.Prepare(olva::kInformAttention, QString::fromStdString(veryLong));
        Save(w, folder, QStringLiteral("message-very-long.png"));
    }
    for (const auto& m : messages) {
        olva::MessageWindow w;
        w.Prepare(m.kind, QString::fromUtf8(m.text));
        Save(w, folder, QString::fromLatin1(m.name));
        w.hide();
    }

    olva::Settings settings = olva::DefaultSettings("2026-12-12");
    olva::SilentMessages none(false);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "olva-shots";
    olva::SettingsWindow window(settings, data, none, nullptr, [](auto&, auto&) {});
    Save(window, folder, QStringLiteral("settings-user.png"));
    window.pages()->setCurrentIndex(1);
    Save(window, folder, QStringLiteral("settings-buttons.png"));

    // The file choosers, with Qt's own texts in Chinese as the program has them.
    olva::UseChineseToolkitTexts();
    const struct {
        QFileDialog::AcceptMode mode;
        olva::FileKind kind;
        const char* title;
        const char* name;
    } dialogs[] = {
        {QFileDialog::AcceptOpen, olva::FileKind::kProgram, "设定执行程序或功能", "file-program.png"},
        {QFileDialog::AcceptOpen, olva::FileKind::kPicture, "选择照片", "file-picture.png"},
        {QFileDialog::AcceptSave, olva::FileKind::kPdf, "输出PDF", "file-pdf.png"},
    };
    for (const auto& d : dialogs) {
        auto dialog = olva::MakeFileDialog(nullptr, d.mode, QString::fromUtf8(d.title),
                                           QStringLiteral("/usr/bin"), d.kind);
        dialog->resize(720, 460);
        dialog->show();
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents();
            QThread::msleep(20);
        }
        dialog->grab().save(folder.filePath(QString::fromLatin1(d.name)));
    }
    return 0;
}
