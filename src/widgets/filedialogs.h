#pragma once
// Every file chooser of the program: the toolkit's own (not the desktop's) file dialog,
// labelled in Chinese whatever translations are installed, with the filters of what is
// being chosen. Outside Windows a program has no extension, so a program is chosen among
// all files there. A file that exists is only replaced after "是" in the message window.

#include <QFileDialog>
#include <QString>
#include <memory>

namespace olva {

class MessagePresenter;

enum class FileKind {
    kProgram,  // an external program for a function button or a programme key
    kAnyFile,  // a parameter or file handed to such a program
    kPicture,  // a programme's picture
    kPdf,      // a report written as PDF
    kCsv,      // measurements written as CSV
};

// The dialog's filters for a kind, in Qt's "label (patterns);;..." form.
QString FileFilter(FileKind kind);

// The dialog, set up but not shown: Chinese labels, the kind's filters, starting in
// `start` (a folder, or a suggested file name, with or without a folder, when saving).
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, QFileDialog::AcceptMode mode,
                                            const QString& title, const QString& start,
                                            FileKind kind);

// Shows the dialog modally; the chosen file, or an empty text when nothing was chosen.
QString ChooseFileToOpen(QWidget* parent, const QString& title, const QString& start,
                         FileKind kind);
// The same for a file to write; a suggested name without a folder starts in the documents
// folder (the home folder when there is none), the kind's extension is added to a name
// typed without one, and an existing file is chosen only after the question below was
// answered "是".
QString ChooseFileToSave(QWidget* parent, MessagePresenter& messages, const QString& title,
                         const QString& suggested, FileKind kind);

// The question asked before a file is replaced.
QString ReplaceFileQuestion(const QString& file);

// Loads the toolkit's own Chinese texts (the file dialogs' columns and menus, the printer
// dialog, the edit menu of text fields) once, where the system has them installed; false
// when it has none.
bool UseChineseToolkitTexts();

}  // namespace olva
