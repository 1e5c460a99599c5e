#pragma once
// "历次趋势分析": a subject's complete measurements over time. The chosen figures over the
// measuring dates and the twelve meridians per visit, each on a page of its own, above the
// table of visits; a double-click on a visit opens it in the analysis window. Printed and
// written as PDF with one page per chart.

#include <QDialog>
#include <array>
#include <memory>

#include "history/historyprint.h"
#include "history/historysession.h"
#include "history/ui/historyentry.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;

namespace olva::compare {
class ComparePrinting;
}

namespace olva::history {

class HistoryChartPanel;
class HistoryTableModel;

class HistoryWindow : public QDialog, private HistoryView {
    Q_OBJECT
public:
    HistoryWindow(HistoryContext& context, QWidget* parent = nullptr);
    ~HistoryWindow() override;

    // Reads the subject's visits (anew); false when the subject is unknown or the database
    // could not be read (already told).
    bool Load();

    enum Button { kPrint, kPdf, kPrinterSetup, kClose, kButtonCount };
    QPushButton* ButtonAt(Button b) const { return buttons_[b]; }
    QCheckBox* FigureBox(HistoryFigure f) const { return figureBoxes_[static_cast<int>(f)]; }
    QComboBox* ChangeFigureBox() const { return changeFigure_; }
    QTableView* Table() const { return table_; }
    QTabWidget* Charts() const { return charts_; }
    HistoryChartPanel* TimeChart() const { return timeChart_; }
    HistoryChartPanel* MeridianChart() const { return meridianChart_; }
    QLabel* SubjectLabel() const { return subject_; }
    const HistorySession& Session() const { return session_; }
    compare::ComparePrinting& Printing() { return *printing_; }

    // A double-click on table row `row` (0-based).
    void OpenVisit(int row);
    bool Print();
    bool WritePdf(const QString& file);

protected:
    // Enter on the table opens the visit on the current row.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowHistory() override;
    void ShowFigures() override;
    // The time chart as tall as its shown strips need.
    void FitTimeChart();
    std::function<bool(RecordedPages&, const ReportPage&, PrintJobView&)> LayOut() const;

    HistoryContext& context_;
    HistorySession session_;
    QLabel* subject_;
    std::array<QCheckBox*, kHistoryFigureCount> figureBoxes_{};
    QComboBox* changeFigure_;
    QTabWidget* charts_;
    HistoryChartPanel* timeChart_;
    HistoryChartPanel* meridianChart_;
    QTableView* table_;
    HistoryTableModel* model_;
    std::array<QPushButton*, kButtonCount> buttons_{};
    std::unique_ptr<compare::ComparePrinting> printing_;
};

}  // namespace olva::history
