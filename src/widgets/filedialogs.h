#pragma once
// Every file chooser of the program: the program's own (not the desktop's) file dialog,
// in Chinese, with the filters of what is being chosen. Outside Windows a program has no
// extension, so a program is chosen among all files there.

#include <QFileDialog>
#include <QString>
#include <memory>

class QCoreApplication;

namespace olva {

enum class FileKind {
    kProgram,  // an external program for a function button or a programme key
    kAnyFile,  // a parameter or file handed to such a program
    kPicture,  // a programme's picture
    kPdf,      // a report written as PDF
};

// The dialog's filters for a kind, in Qt's "label (patterns);;..." form.
QString FileFilter(FileKind kind);

// The dialog, set up but not shown: Chinese labels, the kind's filters, starting in
// `start` (a folder, or a suggested file name when saving).
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, QFileDialog::AcceptMode mode,
                                            const QString& title, const QString& start,
                                            FileKind kind);

// Shows the dialog modally; the chosen file, or an empty text when nothing was chosen.
QString ChooseFileToOpen(QWidget* parent, const QString& title, const QString& start,
                         FileKind kind);
QString ChooseFileToSave(QWidget* parent, const QString& title, const QString& suggested,
                         FileKind kind);

// Puts Qt's own texts (file and print dialogs, the edit menu of text fields) into
// simplified Chinese when the system has Qt's Chinese catalogue. False when it has none.
bool InstallQtChineseTexts(QCoreApplication& app);

}  // namespace olva
