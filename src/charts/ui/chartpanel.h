#pragma once
// The chart panel of the analysis window (965 x 554): shows the chosen chart for the
// measurement on display and draws it again at every repaint. Where the window has less
// room the panel is smaller and the chart is drawn scaled down, never cut.

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "charts/backgroundpicture.h"
#include "charts/chartinput.h"
#include "charts/chartkind.h"

namespace olva {

class MessagePresenter;

class ChartPanel : public QWidget {
    Q_OBJECT

public:
    explicit ChartPanel(QWidget* parent = nullptr);
    ~ChartPanel() override;

    // Chooses the chart; the panel is erased and drawn anew.
    void SetChart(ChartChoice choice);
    ChartChoice Chart() const { return choice_; }
    // The measurement to draw; without one the panel shows the chart's frame and title.
    void SetInput(const ChartInput& input);
    void ClearInput();
    // Folder holding DATA/ with the background pictures.
    void SetPictureFolder(const QString& programFolder);
    // Where an unreadable picture is reported (kind 5); none: only the signal.
    void SetMessagePresenter(MessagePresenter* presenter) { presenter_ = presenter; }

    // Caption label and status-bar texts of the chosen chart.
    QString Title() const;
    QString StatusText() const;
    // The last picture error ("" when the last drawing had none).
    QString LastPictureError() const { return lastError_; }
    // The chart's scale on screen: 1 at the full size, less where the panel is smaller.
    double Scale() const;
    QSize sizeHint() const override;

signals:
    void chartChanged(const QString& title, const QString& statusText);
    // A background picture could not be read; the chart was not drawn.
    void pictureError(const QString& error);
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ReportPictureError(const QString& error);

    ChartChoice choice_;
    std::optional<ChartInput> input_;
    std::unique_ptr<FilePictureSource> pictures_;
    MessagePresenter* presenter_ = nullptr;
    QString lastError_;
    // A failing picture is reported once per chart choice or measurement, though every
    // repaint tries it again: a message at every repaint would never let the user go on.
    bool errorReported_ = false;
};

}  // namespace olva
