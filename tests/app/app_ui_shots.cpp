// Pictures of the message window and the settings window for looking at by eye:
// olva_app_ui_shots <folder> writes one PNG per window into the folder.

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>

#include "app/ui/messagewindow.h"
#include "app/ui/settingswindow.h"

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
    };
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
    return 0;
}
