#include "analysis/ui/meridianlistpage.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "analysis/ui/qtcolour.h"
#include "analysis/ui/textpanel.h"

namespace olva {

// Room on the right for the maker's programme list that floats over these pages.
inline constexpr int kFloatingListRoom = 250;

MeridianListPage::MeridianListPage(const MeridianListPageSpec& spec, QWidget* parent)
    : QWidget(parent) {
    auto* group = new QGroupBox(spec.groupTitle, this);
    group->setFixedWidth(240);
    auto* caption = new QLabel(spec.listCaption, group);
    caption->setStyleSheet("color: rgb(0,0,128); font-weight: bold;");
    list_ = new QListWidget(group);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(caption);
    groupLayout->addWidget(list_, 1);

    auto* panelsLayout = new QVBoxLayout;
    QList<TextPanel*> panels;
    for (const QString& c : spec.panelCaptions) {
        auto* panel = new TextPanel(c, this);
        panels_.push_back(panel);
        panels << panel;
        panelsLayout->addWidget(panel, panels_.size() == 1 ? 3 : 2);
    }
    paste_ = new PasteButtons(panels, this);

    adviceGroup_ = new QButtonGroup(this);
    auto* adviceRow = new QHBoxLayout;
    for (int i = 0; i < spec.adviceButtons.size(); ++i) {
        auto* b = new QPushButton(spec.adviceButtons[i], this);
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setMinimumWidth(76);
        b->setEnabled(false);
        b->setVisible(!(i < spec.adviceHidden.size() && spec.adviceHidden[i]));
        adviceGroup_->addButton(b, i);
        advice_.push_back(b);
        adviceRow->addWidget(b);
    }
    adviceRow->addStretch(1);
    if (advice_.empty()) {
        adviceRow->addWidget(paste_);
        panelsLayout->addLayout(adviceRow);
    } else {
        // The advice buttons take a row of their own, so that the page stays narrow enough
        // for a small screen beside the list that floats over its right.
        panelsLayout->addLayout(adviceRow);
        auto* pasteRow = new QHBoxLayout;
        pasteRow->addStretch(1);
        pasteRow->addWidget(paste_);
        panelsLayout->addLayout(pasteRow);
    }

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(panelsLayout, 1);
    layout->addSpacing(kFloatingListRoom);

    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!quiet_ && row >= 0) emit entryChosen(row);
    });
    connect(paste_, &PasteButtons::pasted, this, &MeridianListPage::pasted);
    connect(adviceGroup_, &QButtonGroup::idClicked, this, &MeridianListPage::adviceChosen);
}

void MeridianListPage::SetEntries(const std::vector<ListEntry>& entries) {
    quiet_ = true;
    list_->clear();
    for (const ListEntry& e : entries) list_->addItem(Q(e.text));
    quiet_ = false;
}

void MeridianListPage::Select(int index) {
    quiet_ = true;
    if (index < 0 || index >= list_->count()) {
        list_->setCurrentRow(-1);
        list_->clearSelection();
    } else {
        list_->setCurrentRow(index);
    }
    quiet_ = false;
}

int MeridianListPage::Selected() const {
    const QList<QListWidgetItem*> items = list_->selectedItems();
    return items.isEmpty() ? -1 : list_->row(items.first());
}

void MeridianListPage::ClearPanels() {
    for (TextPanel* panel : panels_) panel->Clear();
    paste_->Refresh();
}

void MeridianListPage::ShowLines(int i, const std::vector<std::string>& lines) {
    panels_.at(static_cast<std::size_t>(i))->SetLines(lines);
    paste_->Refresh();
}

void MeridianListPage::SetAdviceEnabled(bool enabled) {
    for (QPushButton* b : advice_) b->setEnabled(enabled);
}

void MeridianListPage::PressAdvice(int i) {
    if (i >= 0 && i < static_cast<int>(advice_.size())) advice_[i]->setChecked(true);
}

}  // namespace olva
