#pragma once
// Pages 3 to 5: a list of meridian entries (analysis, prescription or food) beside its
// explanation panels, the advice buttons and "全选" / "贴上". The explanations come from
// the knowledge base.

#include <QStringList>
#include <QWidget>
#include <vector>

#include "analysis/assessmenttexts.h"

class QButtonGroup;
class QListWidget;
class QPushButton;

namespace olva {

class PasteButtons;
class TextPanel;

struct MeridianListPageSpec {
    QString groupTitle;         // "辨证项目" or "食疗项目"
    QString listCaption;        // "单经络分析", ...
    QStringList panelCaptions;  // one or two panels
    QStringList adviceButtons;  // "针  灸", ...
    QList<bool> adviceHidden;   // per advice button
};

class MeridianListPage : public QWidget {
    Q_OBJECT
public:
    MeridianListPage(const MeridianListPageSpec& spec, QWidget* parent = nullptr);

    void SetEntries(const std::vector<ListEntry>& entries);
    // Selects an entry without signalling; -1 clears the selection.
    void Select(int index);
    int Selected() const;
    void ClearPanels();
    // Fills panel i with the lines, or clears it when there are none.
    void ShowLines(int i, const std::vector<std::string>& lines);
    void SetAdviceEnabled(bool enabled);
    // Shows advice button i as pressed (down), without signalling.
    void PressAdvice(int i);

    QListWidget* List() const { return list_; }
    TextPanel* Panel(int i) const { return panels_.at(i); }
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    QPushButton* AdviceButton(int i) const { return advice_.at(i); }
    int AdviceCount() const { return static_cast<int>(advice_.size()); }
    PasteButtons* Paste() const { return paste_; }

signals:
    void entryChosen(int index);
    // Advice button i was pressed.
    void adviceChosen(int index);
    void pasted(const QString& text);

private:
    QListWidget* list_;
    std::vector<TextPanel*> panels_;
    std::vector<QPushButton*> advice_;
    QButtonGroup* adviceGroup_;
    PasteButtons* paste_;
    bool quiet_ = false;
};

}  // namespace olva
