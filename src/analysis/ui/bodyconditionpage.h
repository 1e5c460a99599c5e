#pragma once
// Page "体能状况": the subject block, the five assessment lines with their bars, the
// low-energy lamp, the balance figure, the value and balance tables and the record list.

#include <QWidget>
#include <array>

#include "analysis/energyindices.h"
#include "display/analysisdisplay.h"
#include "model/measurementrecord.h"
#include "model/meridianmodel.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace olva {

class BalanceTablePanel;
class Bar;
class Lamp;
class RecordListView;
class ValueTablePanel;

class BodyConditionPage : public QWidget {
    Q_OBJECT
public:
    explicit BodyConditionPage(QWidget* parent = nullptr);

    struct Shown {
        const MeasurementRecord& record;
        const SubjectData& subject;
        const EnergyIndices& indices;
        const MeridianModel& meridians;
        double now;
        const records::DateTimeFormat& format;
    };
    void Show(const Shown& shown);

    // 0 hidden, 1 E.C.I., 2 average; changes the figure at once.
    void SetBalanceFigureMode(int mode);
    int BalanceFigureMode() const;

    RecordListView* Records() const { return records_; }
    // "趋势分析" under the record list.
    QPushButton* HistoryButton() const { return history_; }
    ValueTablePanel* Values() const { return values_; }
    BalanceTablePanel* Balances() const { return balances_; }
    Lamp* LowEnergyLamp() const { return lamp_; }
    QComboBox* BalanceFigureChoice() const { return figureChoice_; }
    QLabel* BalanceFigureLabel() const { return figureLabel_; }
    QLabel* BalanceFigureValue() const { return figureValue_; }
    // Subject block fields by caption: "编号:", "姓名:", "生日:", "电话:", "性别:", "年龄:",
    // "测量方式:".
    QLabel* SubjectField(const QString& caption) const;
    QLabel* HighPotentialNote() const { return highNote_; }
    struct AssessmentRow {
        QLabel* values;
        QLabel* ratio;
        QLabel* range;
        QLabel* text;
        Bar* bar;
    };
    const AssessmentRow& Assessment(int i) const { return assessments_[i]; }

private:
    QWidget* BuildSubjectBlock();
    QWidget* BuildAssessments();
    QWidget* BuildBalanceFigure();
    void ShowBalanceFigure();

    std::array<QLabel*, 7> subjectFields_{};
    QLabel* highNote_ = nullptr;
    std::array<AssessmentRow, 5> assessments_{};
    std::array<QLabel*, 5> assessmentLabels_{};
    Lamp* lamp_ = nullptr;
    QComboBox* figureChoice_ = nullptr;
    QLabel* figureLabel_ = nullptr;
    QLabel* figureValue_ = nullptr;
    ValueTablePanel* values_ = nullptr;
    BalanceTablePanel* balances_ = nullptr;
    RecordListView* records_ = nullptr;
    QPushButton* history_ = nullptr;
    EnergyIndices indices_;
};

}  // namespace olva
