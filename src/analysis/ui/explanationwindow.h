#pragma once
// The meridian explanation browser "经络图示解说": everything the knowledge base holds about
// one meridian, chosen from the list "经络名称": its attributes, its picture and its texts
// on five pages.

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "analysis/explanation.h"
#include "model/messages.h"
#include "model/tonekind.h"
#include "store/database.h"
#include "records/knowledgebase.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTabWidget;

namespace olva {

class TextPanel;

struct ExplanationContext {
    store::Database& knowledge;  // "olvaCn.mdb"
    MessagePresenter& messages;
    // Plays a signal tone of the instrument (1 before a notice); may be empty.
    ToneFn playTone;
};

class ExplanationWindow : public QDialog {
    Q_OBJECT
public:
    // Shows the first page and the first meridian of the table, opened by the caller.
    ExplanationWindow(ExplanationContext& context, KnowledgeTable& table,
                      QWidget* parent = nullptr);
    ~ExplanationWindow() override;

    QListWidget* Meridians() const { return list_; }
    QLineEdit* Attribute(int i) const { return attributes_.at(static_cast<std::size_t>(i)); }
    QLabel* AttributeLabel(int i) const { return labels_.at(static_cast<std::size_t>(i)); }
    QTabWidget* Pages() const { return pages_; }
    // Panel `panel` of page 1 ... 4 (the text pages after the picture page).
    TextPanel* Panel(int page, int panel) const;
    QLabel* Picture() const { return picture_; }
    QLabel* StatusText() const { return status_; }
    QPushButton* CloseButton() const { return close_; }
    int ShownMeridian() const { return shown_; }

private:
    void ShowMeridian(int m);

    ExplanationContext& context_;
    KnowledgeTable& table_;
    QListWidget* list_;
    std::array<QLineEdit*, kExplanationAttributes.size()> attributes_{};
    std::array<QLabel*, kExplanationAttributes.size()> labels_{};
    QTabWidget* pages_;
    std::array<std::vector<TextPanel*>, kExplanationPageCount - 1> panels_;
    QScrollArea* pictureArea_;
    QLabel* picture_;
    QLabel* status_;
    QPushButton* close_;
    int shown_ = 0;
};

// Opens the browser modally and returns when it is closed; a knowledge base that cannot be
// read is reported with the message window instead.
void OpenExplanationWindow(QWidget* parent, ExplanationContext& context);

}  // namespace olva
