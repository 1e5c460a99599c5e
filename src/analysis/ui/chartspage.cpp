/*
 * Builds page "分析图表": a caption over a ChartPanel, a fixed 206-pixel column of group and chart
 * buttons, a low-energy lamp with its text, and a record list in a frame that floats over the
 * drawing. The chosen chart lives in the shared AnalysisChoices. ChooseGroup and ChooseButton
 * update it, and ShowChosenChart reads it back through ChosenChart, syncs the button states and
 * texts, and hands the chart to the panel. Show supplies the measurement, and statusTextChanged is
 * only emitted once Show has run.
 */
#include "analysis/ui/chartspage.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/lamp.h"
#include "analysis/ui/qtcolour.h"
#include "analysis/ui/recordlistview.h"
#include "charts/ui/chartpanel.h"

namespace olva {

ChartsPage::ChartsPage(AnalysisChoices& choices, QWidget* parent)
    : QWidget(parent), choices_(choices) {
    caption_ = new QLabel(this);
    caption_->setAlignment(Qt::AlignCenter);
    QFont captionFont = caption_->font();
    captionFont.setPointSize(captionFont.pointSize() + 2);
    captionFont.setBold(true);
    caption_->setFont(captionFont);
    caption_->setStyleSheet("color: rgb(0,0,128);");

    drawingArea_ = new QWidget(this);
    // The panel and the overlay share drawingArea_ as parent, so raise() can put the overlay above
    // the drawing.
    panel_ = new ChartPanel(drawingArea_);
    // The drawing area is the panel's size; the record list floats over it.
    auto* areaLayout = new QVBoxLayout(drawingArea_);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->addWidget(panel_);
    // The overlay is not added to any layout; PlaceRecordList positions it by hand.
    overlay_ = new QFrame(drawingArea_);
    overlay_->setFrameShape(QFrame::StyledPanel);
    overlay_->setAutoFillBackground(true);
    records_ = new RecordListView(overlay_);
    auto* overlayLayout = new QVBoxLayout(overlay_);
    overlayLayout->setContentsMargins(6, 6, 6, 6);
    overlayLayout->addWidget(records_);
    overlay_->hide();

    groups_ = new QButtonGroup(this);
    charts_ = new QButtonGroup(this);
    auto* buttonColumn = new QWidget(this);
    buttonColumn->setFixedWidth(206);
    auto* buttons = new QVBoxLayout(buttonColumn);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(4);
    // Button IDs are the group numbers, starting at 1, so idClicked hands ChooseGroup the group
    // directly; groupButtons_ holds group g at g - 1.
    for (int g = 1; g <= kChartGroupCount; ++g) {
        auto* b = new QPushButton(QString::fromStdString(ChartGroupHint(g)), buttonColumn);
        b->setToolTip(b->text());
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setMinimumHeight(30);
        groups_->addButton(b, g);
        groupButtons_[g - 1] = b;
        buttons->addWidget(b);
    }
    buttons->addSpacing(14);
    // The four chart buttons get their texts and visibility per group in ShowChosenChart.
    for (int n = 1; n <= 4; ++n) {
        auto* b = new QPushButton(buttonColumn);
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setMinimumHeight(28);
        charts_->addButton(b, n);
        chartButtons_[n - 1] = b;
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    lamp_ = new Lamp(16, {}, buttonColumn);
    lowEnergyText_ = new QLabel("平均能量过低", buttonColumn);
    lowEnergyText_->setStyleSheet("color: rgb(255,0,0); font-weight: bold;");
    auto* lampRow = new QHBoxLayout;
    lampRow->addWidget(lamp_);
    lampRow->addWidget(lowEnergyText_, 1);
    buttons->addLayout(lampRow);
    loadRecords_ = new QPushButton("载入分析记录", buttonColumn);
    loadRecords_->setAutoDefault(false);
    loadRecords_->setMinimumHeight(30);
    buttons->addWidget(loadRecords_);

    auto* drawing = new QVBoxLayout;
    drawing->setSpacing(2);
    drawing->addWidget(caption_);
    drawing->addWidget(drawingArea_, 1, Qt::AlignLeft | Qt::AlignTop);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(drawing, 1);
    layout->addWidget(buttonColumn);

    connect(groups_, &QButtonGroup::idClicked, this, &ChartsPage::ChooseGroup);
    connect(charts_, &QButtonGroup::idClicked, this, &ChartsPage::ChooseButton);
    connect(loadRecords_, &QPushButton::clicked, this,
            [this] { SetRecordListShown(overlay_->isHidden()); });
    // Any click on the chart hides the list.
    connect(panel_, &ChartPanel::clicked, this, [this] { SetRecordListShown(false); });
    // The caption follows the panel's own title changes; the second argument is not used.
    connect(panel_, &ChartPanel::chartChanged, caption_,
            [this](const QString& title, const QString&) { caption_->setText(title); });

    lamp_->hide();
    lowEnergyText_->hide();
    // Chooses the starting chart before any input; drawn_ is still false, so no status text is
    // emitted yet.
    ShowChosenChart();
}

void ChartsPage::Show(const ChartInput& input, bool lowEnergy) {
    panel_->SetInput(input);
    lamp_->SetColour(lowEnergy ? QColor(255, 0, 0) : QColor());
    lamp_->setVisible(lowEnergy);
    lowEnergyText_->setVisible(lowEnergy);
    drawn_ = true;
    emit statusTextChanged(panel_->StatusText());
}

void ChartsPage::ChooseGroup(int group) {
    // IDs outside 1 to kChartGroupCount are ignored.
    if (group < 1 || group > kChartGroupCount) return;
    choices_.chartGroup = group;
    SetRecordListShown(false);
    ShowChosenChart();
}

void ChartsPage::ChooseButton(int button) {
    // ChooseChart records the button under the current group.
    ChooseChart(choices_, choices_.chartGroup, button);
    SetRecordListShown(false);
    ShowChosenChart();
}

void ChartsPage::ShowChosenChart() {
    const ChartChoice chart = ChosenChart(choices_);
    // ChartButtonOf sets the group and button of the chosen chart; both are written back so the
    // group's remembered button matches what is shown.
    int group = 1;
    int button = 1;
    ChartButtonOf(chart, &group, &button);
    choices_.chartGroup = group;
    choices_.chartButton[group - 1] = button;
    groupButtons_[group - 1]->setChecked(true);
    // A button is shown only when ChartAt finds a chart behind it in this group; in a group with
    // three charts, for example, button 4 is hidden.
    for (int n = 1; n <= 4; ++n) {
        const std::optional<ChartChoice> behind = ChartAt(group, n);
        QPushButton* b = chartButtons_[n - 1];
        b->setVisible(behind.has_value());
        if (behind)
            b->setText(QString::fromStdString(ChartScreenTitle(behind->kind, behind->variant)));
    }
    // The QButtonGroup is exclusive by default, so checking this button unchecks the others.
    chartButtons_[button - 1]->setChecked(true);
    panel_->SetChart(chart);
    caption_->setText(panel_->Title());
    // No status text goes out before the first Show.
    if (drawn_) emit statusTextChanged(panel_->StatusText());
}

QString ChartsPage::StatusText() const { return drawn_ ? panel_->StatusText() : QString(); }

void ChartsPage::SetRecordListEnabled(bool enabled) {
    loadRecords_->setEnabled(enabled);
    records_->setEnabled(enabled);
    if (!enabled) SetRecordListShown(false);
}

void ChartsPage::SetRecordListShown(bool shown) {
    // A request to show the list is turned into a hide while the load button is disabled.
    if (shown && !loadRecords_->isEnabled()) shown = false;
    overlay_->setVisible(shown);
    if (shown) {
        PlaceRecordList();
        overlay_->raise();
    }
}

void ChartsPage::PlaceRecordList() {
    // Over the right-hand part of the drawing, clear of the legend at its top.
    const int width = std::min(300, drawingArea_->width() - 24);
    const int height = std::min(280, drawingArea_->height() - 40);
    overlay_->setGeometry(drawingArea_->width() - width - 12, 34, width, height);
}

void ChartsPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The list is only re-placed while visible, because SetRecordListShown places it again each
    // time it is shown.
    if (overlay_->isVisible()) PlaceRecordList();
}

}  // namespace olva
