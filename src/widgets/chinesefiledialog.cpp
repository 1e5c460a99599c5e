#include "widgets/chinesefiledialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QTranslator>

#include "model/messages.h"

namespace olva {

void UseChineseToolkitTexts() {
    static QPointer<QTranslator> installed;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || installed) return;
    auto* texts = new QTranslator(app);
    if (texts->load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(texts);
        installed = texts;
    } else {
        delete texts;
    }
}

QString ReplaceFileQuestion(const QString& file) {
    return "文件 " + QFileInfo(file).fileName() + " 已经存在，要覆盖它吗？";
}

QString ChineseSaveFileName(QWidget* parent, MessagePresenter& messages, const QString& title,
                            const QString& suggested, const QString& filter,
                            const QString& suffix) {
    UseChineseToolkitTexts();
    QString proposal = suggested;
    if (!suggested.isEmpty() && QFileInfo(suggested).fileName() == suggested) {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
        proposal = QDir(folder).filePath(suggested);
    }
    for (;;) {
        QFileDialog dialog(parent, title, proposal, filter);
        // The toolkit's own dialog, so that the labels below are the ones shown.
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(suffix);
        dialog.setLabelText(QFileDialog::LookIn, "保存位置:");
        dialog.setLabelText(QFileDialog::FileName, "文件名:");
        dialog.setLabelText(QFileDialog::FileType, "文件类型:");
        dialog.setLabelText(QFileDialog::Accept, "保存");
        dialog.setLabelText(QFileDialog::Reject, "取消");
        if (dialog.exec() != QDialog::Accepted) return {};
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty()) return {};
        const QString file = files.front();
        if (!QFileInfo::exists(file) ||
            messages.ShowMessage(kAskAttention, ReplaceFileQuestion(file).toStdString())) {
            return file;
        }
        proposal = file;
    }
}

}  // namespace olva
