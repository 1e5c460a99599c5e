#include "widgets/filedialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QStringList>
#include <QTranslator>
#include <QTreeView>

#include "model/messages.h"

namespace olva {
namespace {

#if defined(Q_OS_WIN)
constexpr bool kProgramsHaveExtensions = true;
constexpr const char* kAllFilesPattern = "*.*";
#else
constexpr bool kProgramsHaveExtensions = false;
constexpr const char* kAllFilesPattern = "*";
#endif

QString AllFiles() {
    return QStringLiteral("所有文件 (%1)").arg(QLatin1String(kAllFilesPattern));
}

QString Suffix(FileKind kind) {
    switch (kind) {
        case FileKind::kPdf: return QStringLiteral("pdf");
        case FileKind::kCsv: return QStringLiteral("csv");
        default: return {};
    }
}

}  // namespace

QString FileFilter(FileKind kind) {
    switch (kind) {
        case FileKind::kProgram:
            if (!kProgramsHaveExtensions) return AllFiles();
            return QStringList{QStringLiteral("程序 (*.exe *.com *.bat)"),
                               QStringLiteral("可执行文件 (*.exe)"),
                               QStringLiteral("命令文件 (*.com)"),
                               QStringLiteral("批处理文件 (*.bat)")}
                .join(QStringLiteral(";;"));
        case FileKind::kAnyFile:
            return AllFiles();
        case FileKind::kPicture:
            return QStringLiteral("图片 (*.bmp *.png *.jpg *.jpeg);;") + AllFiles();
        case FileKind::kPdf:
            return QStringLiteral("PDF 文件 (*.pdf)");
        case FileKind::kCsv:
            return QStringLiteral("CSV 文件 (*.csv)");
    }
    return AllFiles();
}

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, QFileDialog::AcceptMode mode,
                                            const QString& title, const QString& start,
                                            FileKind kind) {
    UseChineseToolkitTexts();
    auto dialog = std::make_unique<QFileDialog>(parent, title, QString(), FileFilter(kind));
    // The desktop's own dialog would speak the desktop's language and ignore the labels.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setAcceptMode(mode);
    const bool saving = mode == QFileDialog::AcceptSave;
    dialog->setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (saving) {
        // Replacing a file is asked in the message window (ChooseFileToSave).
        dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog->setDefaultSuffix(Suffix(kind));
    }
    if (!start.isEmpty()) {
        const QFileInfo startAt(start);
        if (startAt.isDir()) {
            dialog->setDirectory(start);
        } else {
            dialog->setDirectory(startAt.absolutePath());
            if (saving) dialog->selectFile(startAt.fileName());
        }
    }
    dialog->setLabelText(QFileDialog::LookIn,
                         saving ? QStringLiteral("保存位置：") : QStringLiteral("查找范围："));
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("文件名："));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("文件类型："));
    dialog->setLabelText(QFileDialog::Accept,
                         saving ? QStringLiteral("保存") : QStringLiteral("打开"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    // Size, type and date are shown whole; the name takes the rest.
    if (auto* details = dialog->findChild<QTreeView*>()) {
        for (int column = 1; column < details->header()->count(); ++column) {
            details->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        }
    }
    dialog->resize(760, 480);
    return dialog;
}

QString ChooseFileToOpen(QWidget* parent, const QString& title, const QString& start,
                         FileKind kind) {
    const auto dialog = MakeFileDialog(parent, QFileDialog::AcceptOpen, title, start, kind);
    if (dialog->exec() != QDialog::Accepted) return {};
    const QStringList files = dialog->selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}

QString ChooseFileToSave(QWidget* parent, MessagePresenter& messages, const QString& title,
                         const QString& suggested, FileKind kind) {
    // A name without a folder starts in the documents folder (the home folder when there
    // is none).
    QString proposal = suggested;
    if (!suggested.isEmpty() && QFileInfo(suggested).fileName() == suggested) {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
        proposal = QDir(folder).filePath(suggested);
    }
    for (;;) {
        const auto dialog = MakeFileDialog(parent, QFileDialog::AcceptSave, title, proposal, kind);
        if (dialog->exec() != QDialog::Accepted) return {};
        const QStringList files = dialog->selectedFiles();
        if (files.isEmpty()) return {};
        const QString file = files.front();
        if (!QFileInfo::exists(file) ||
            messages.ShowMessage(kAskAttention, ReplaceFileQuestion(file).toStdString())) {
            return file;
        }
        proposal = file;
    }
}

QString ReplaceFileQuestion(const QString& file) {
    return "文件 " + QFileInfo(file).fileName() + " 已经存在，要覆盖它吗？";
}

bool UseChineseToolkitTexts() {
    static QPointer<QTranslator> installed;
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return false;
    if (installed) return true;
    auto* texts = new QTranslator(app);
    if (!texts->load(QStringLiteral("qtbase_zh_CN"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(texts)) {
        delete texts;
        return false;
    }
    installed = texts;
    return true;
}

}  // namespace olva
