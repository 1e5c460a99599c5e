#include "widgets/filedialogs.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>
#include <QTreeView>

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
    }
    return AllFiles();
}

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, QFileDialog::AcceptMode mode,
                                            const QString& title, const QString& start,
                                            FileKind kind) {
    auto dialog = std::make_unique<QFileDialog>(parent, title, start, FileFilter(kind));
    // The desktop's own dialog would speak the desktop's language; this one speaks Chinese.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    if (mode == QFileDialog::AcceptSave && kind == FileKind::kPdf) {
        dialog->setDefaultSuffix(QStringLiteral("pdf"));
    }
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("查找范围："));
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("文件名："));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("文件类型："));
    dialog->setLabelText(QFileDialog::Accept, mode == QFileDialog::AcceptOpen
                                                  ? QStringLiteral("打开")
                                                  : QStringLiteral("储存"));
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

namespace {

QString Choose(QWidget* parent, QFileDialog::AcceptMode mode, const QString& title,
               const QString& start, FileKind kind) {
    const auto dialog = MakeFileDialog(parent, mode, title, start, kind);
    if (dialog->exec() != QDialog::Accepted) return {};
    const QStringList files = dialog->selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}

}  // namespace

QString ChooseFileToOpen(QWidget* parent, const QString& title, const QString& start,
                         FileKind kind) {
    return Choose(parent, QFileDialog::AcceptOpen, title, start, kind);
}

QString ChooseFileToSave(QWidget* parent, const QString& title, const QString& suggested,
                         FileKind kind) {
    return Choose(parent, QFileDialog::AcceptSave, title, suggested, kind);
}

bool InstallQtChineseTexts(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace olva
