#pragma once
// A read-only text panel of pages 3 to 6 with its caption.

#include <QWidget>
#include <string>
#include <vector>

class QLabel;
class QTextEdit;

namespace olva {

class TextPanel : public QWidget {
    Q_OBJECT
public:
    TextPanel(const QString& caption, QWidget* parent = nullptr);

    QTextEdit* Text() const { return text_; }
    QLabel* Caption() const { return caption_; }
    bool HasSelection() const;
    QString SelectedText() const;
    void SelectAll();
    void ClearSelection();
    void Clear();
    // Clears the panel and fills it with the lines (an empty string is an empty line; a
    // line may hold line breaks of its own), not painted until it is full, the start shown.
    void SetLines(const std::vector<std::string>& lines);

signals:
    void selectionChanged();

private:
    QLabel* caption_;
    QTextEdit* text_;
};

// "全选" and "贴上" of a page: "贴上" is enabled while one of the page's panels has a
// selection; it hands that selection on and clears it.
class PasteButtons : public QWidget {
    Q_OBJECT
public:
    PasteButtons(QList<TextPanel*> panels, QWidget* parent = nullptr);
    QWidget* SelectAllButton() const { return selectAll_; }
    QWidget* PasteButton() const { return paste_; }
    void Refresh();

signals:
    // The selected text to append to the treatment record.
    void pasted(const QString& text);

private:
    QList<TextPanel*> panels_;
    TextPanel* lastFocused_;
    QWidget* selectAll_;
    QWidget* paste_;
};

}  // namespace olva
