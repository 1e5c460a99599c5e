#pragma once
// A save dialog whose every label is Chinese, whatever translations of the toolkit are
// installed; a file that exists is only replaced after "是" in the message window.

#include <QString>

class QWidget;

namespace olva {

class MessagePresenter;

// The file chosen to save into ("" when cancelled). A suggested name without a folder
// starts in the documents folder (the home folder when there is none); `suffix` ("pdf",
// "csv") is added to a name typed without one.
QString ChineseSaveFileName(QWidget* parent, MessagePresenter& messages, const QString& title,
                            const QString& suggested, const QString& filter,
                            const QString& suffix);

// Loads the toolkit's own Chinese texts (column heads of the file dialogs, the printer
// dialog) once, where the system has them installed; nothing happens otherwise.
void UseChineseToolkitTexts();

// The question asked before a file is replaced.
QString ReplaceFileQuestion(const QString& file);

}  // namespace olva
