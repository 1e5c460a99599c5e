#include "analysis/ui/textpanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace olva {

TextPanel::TextPanel(const QString& caption, QWidget* parent) : QWidget(parent) {
    caption_ = new QLabel(caption, this);
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    caption_->setStyleSheet("color: rgb(0,0,128);");
    text_ = new QTextEdit(this);
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(caption_);
    layout->addWidget(text_, 1);
    connect(text_, &QTextEdit::selectionChanged, this, &TextPanel::selectionChanged);
}

bool TextPanel::HasSelection() const { return text_->textCursor().hasSelection(); }

QString TextPanel::SelectedText() const {
    // QTextCursor marks paragraph ends with U+2029; the treatment record wants lines.
    return text_->textCursor().selectedText().replace(QChar(0x2029), '\n');
}

void TextPanel::SelectAll() { text_->selectAll(); }

void TextPanel::ClearSelection() {
    QTextCursor cursor = text_->textCursor();
    cursor.clearSelection();
    text_->setTextCursor(cursor);
}

void TextPanel::Clear() { text_->clear(); }

void TextPanel::SetLines(const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& line : lines) text << QString::fromStdString(line);
    text_->setUpdatesEnabled(false);
    text_->clear();
    text_->setPlainText(text.join('\n'));
    text_->moveCursor(QTextCursor::Start);
    text_->setUpdatesEnabled(true);
}

PasteButtons::PasteButtons(QList<TextPanel*> panels, QWidget* parent)
    : QWidget(parent), panels_(std::move(panels)), lastFocused_(panels_.front()) {
    auto* selectAll = new QPushButton("全选", this);
    auto* paste = new QPushButton("贴上", this);
    selectAll->setToolTip("选取说明的全部文字");
    paste->setToolTip("将选取的文字加入处置记录");
    for (QPushButton* b : {selectAll, paste}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(70);
    }
    selectAll_ = selectAll;
    paste_ = paste;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(selectAll);
    layout->addWidget(paste);

    for (TextPanel* panel : panels_) {
        connect(panel, &TextPanel::selectionChanged, this, [this, panel] {
            if (panel->HasSelection()) lastFocused_ = panel;
            Refresh();
        });
    }
    connect(selectAll, &QPushButton::clicked, this, [this] {
        lastFocused_->SelectAll();
        Refresh();
    });
    connect(paste, &QPushButton::clicked, this, [this] {
        for (TextPanel* panel : panels_) {
            if (!panel->HasSelection()) continue;
            const QString text = panel->SelectedText();
            panel->ClearSelection();
            emit pasted(text);
            break;
        }
        Refresh();
    });
    Refresh();
}

void PasteButtons::Refresh() {
    bool any = false;
    for (TextPanel* panel : panels_) any = any || panel->HasSelection();
    paste_->setEnabled(any);
}

}  // namespace olva
