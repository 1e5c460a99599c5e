#pragma once
// "多重能量比对": up to six stored measurements as curves on one chart, with the
// physiological bounds of the one chosen in the list, printed with every record's data.
// The records are chosen in "比对分析资料异动" and kept for the whole run.

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

#include "compare/compareprint.h"
#include "compare/comparesessions.h"
#include "compare/ui/comparecontext.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace olva::compare {

class CompareChartPanel;
class ComparePrinting;

class MultiCompareWindow : public QDialog {
    Q_OBJECT
public:
    MultiCompareWindow(CompareContext& context, CompareSelection& selection,
                       QWidget* parent = nullptr);
    ~MultiCompareWindow() override;

    enum Button { kChoose, kPrint, kPdf, kPrinterSetup, kLeave, kButtonCount };
    QPushButton* ButtonAt(Button b) const { return buttons_[b]; }
    QListWidget* List() const { return list_; }
    CompareChartPanel* Chart() const { return chart_; }
    QLabel* StatusLine() const { return status_; }
    // The record panel: 0 number, 1 name, 2 average, 3 potential, 4 date, 5 time.
    QLabel* RecordLabel(int field) const { return record_[field]; }
    int Selected() const { return selected_; }
    ComparePrinting& Printing() { return *printing_; }

    // A click on list item `row` (0-based).
    void ItemClicked(int row);
    // Hides the window and opens the choosing window; the list is filled anew afterwards.
    void ChooseRecords();
    bool Print();
    bool WritePdf(const QString& file);

    // Tests open the choosing window themselves.
    void SetChooser(std::function<void()> chooser) { chooser_ = std::move(chooser); }

private:
    void FillList();
    void ShowEntry(const CompareEntry* entry);
    MultiCompareChartInput ChartInput() const;
    CompareLayOut LayOut() const;

    CompareContext& context_;
    CompareSelection& selection_;
    int selected_ = 0;
    CompareChartPanel* chart_;
    QListWidget* list_;
    QLabel* status_;
    std::array<QLabel*, 6> record_{};
    std::array<QPushButton*, kButtonCount> buttons_{};
    std::unique_ptr<ComparePrinting> printing_;
    std::function<void()> chooser_;
};

void OpenMultiCompareWindow(QWidget* parent, CompareContext& context,
                            CompareSelection& selection);

}  // namespace olva::compare
