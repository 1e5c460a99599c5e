#pragma once
// Page "分析图表": the chart panel with its caption, six group buttons and four chart
// buttons, the low-energy lamp, and a second record list that "载入分析记录" shows over
// the drawing.

#include <QString>
#include <QWidget>
#include <array>
#include <optional>

#include "analysis/session/analysischoices.h"
#include "charts/chartinput.h"

class QButtonGroup;
class QFrame;
class QLabel;
class QPushButton;

namespace olva {

class ChartPanel;
class Lamp;
class RecordListView;

class ChartsPage : public QWidget {
    Q_OBJECT
public:
    explicit ChartsPage(AnalysisChoices& choices, QWidget* parent = nullptr);

    // The measurement on display; the chosen chart is drawn again.
    void Show(const ChartInput& input, bool lowEnergy);
    // Draws the remembered chart of a group, or the chart of a button of the current group.
    void ChooseGroup(int group);
    void ChooseButton(int button);
    void SetRecordListEnabled(bool enabled);
    void SetRecordListShown(bool shown);

    ChartPanel* Panel() const { return panel_; }
    QLabel* Caption() const { return caption_; }
    QPushButton* GroupButton(int group) const { return groupButtons_[group - 1]; }
    QPushButton* ChartButton(int button) const { return chartButtons_[button - 1]; }
    QPushButton* LoadRecordsButton() const { return loadRecords_; }
    RecordListView* Records() const { return records_; }
    // The frame holding the second record list over the drawing.
    QFrame* RecordsOverlay() const { return overlay_; }
    Lamp* LowEnergyLamp() const { return lamp_; }
    QLabel* LowEnergyText() const { return lowEnergyText_; }
    // The chart's own status text once a chart is drawn, empty before.
    QString StatusText() const;

signals:
    // A chart was drawn anew: its status-bar text.
    void statusTextChanged(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowChosenChart();
    void PlaceRecordList();

    AnalysisChoices& choices_;
    QWidget* drawingArea_;
    ChartPanel* panel_;
    QLabel* caption_;
    std::array<QPushButton*, kChartGroupCount> groupButtons_{};
    std::array<QPushButton*, 4> chartButtons_{};
    QButtonGroup* groups_;
    QButtonGroup* charts_;
    QPushButton* loadRecords_;
    QFrame* overlay_;
    RecordListView* records_;
    Lamp* lamp_;
    QLabel* lowEnergyText_;
    bool drawn_ = false;
};

}  // namespace olva
