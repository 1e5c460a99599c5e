#pragma once
// "能量比对": the current measurement (record 1) beside a stored measurement of any
// subject (record 2, chosen by a double-click in the measurement list), as two stacked
// deviation charts, printed with their header data. Changes no stored data.

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

#include "compare/compareprint.h"
#include "compare/comparesessions.h"
#include "compare/ui/comparecontext.h"

class QLabel;
class QPushButton;

namespace olva::compare {

class CompareChartPanel;
class CompareLists;
class ComparePrinting;

class CompareTwoWindow : public QDialog, private CompareTwoView {
    Q_OBJECT
public:
    explicit CompareTwoWindow(CompareContext& context, QWidget* parent = nullptr);
    ~CompareTwoWindow() override;

    enum Button { kBars, kCurve, kPrint, kPdf, kPrinterSetup, kLeave, kButtonCount };
    QPushButton* ButtonAt(Button b) const { return buttons_[b]; }
    CompareLists* Lists() const { return lists_; }
    CompareChartPanel* Chart() const { return chart_; }
    // The table of both records' compensated values and their difference under the chart.
    CompareChartPanel* Table() const { return table_; }
    const CompareTwoSession& Session() const { return session_; }
    ComparePrinting& Printing() { return *printing_; }
    // The data panel's value of record r (1, 2): 0 number, 1 name, 2 average, 3 potential,
    // 4 date, 5 time.
    QLabel* DataLabel(int record, int field) const { return data_[record - 1][field]; }
    QLabel* StatusLine() const { return status_; }

    // The measurement the user stands on in the list becomes record 2.
    void ChooseRecord2();
    void SetCurve(bool curve);
    bool Print();
    bool WritePdf(const QString& file);

private:
    // CompareTwoView
    void ShowRecord(int index, const CompareRecord* record) override;
    void RedrawChart() override;

    CompareLayOut LayOut() const;

    CompareContext& context_;
    CompareTwoSession session_;
    CompareLists* lists_;
    CompareChartPanel* chart_;
    CompareChartPanel* table_;
    QLabel* status_;
    std::array<std::array<QLabel*, 6>, 2> data_{};
    std::array<QPushButton*, kButtonCount> buttons_{};
    std::unique_ptr<ComparePrinting> printing_;
};

void OpenCompareTwoWindow(QWidget* parent, CompareContext& context);

}  // namespace olva::compare
