#pragma once
// Page "资料打印": the print options kept in the settings text, the header-space spinner
// with its unit, "打  印" and "打印设定".

#include <QSpinBox>
#include <QWidget>
#include <array>

#include "display/printoptions.h"

class QAction;
class QCheckBox;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace olva {

// The header-space spinner: its position counts millimetres or tenths of an inch, and it
// shows the space in centimetres or inches with one decimal.
class HeaderSpaceSpin : public QSpinBox {
    Q_OBJECT
public:
    explicit HeaderSpaceSpin(QWidget* parent = nullptr);
    void SetUnit(HeaderSpaceUnit unit);
    HeaderSpaceUnit Unit() const { return unit_; }
    // The millimetres of the position.
    double Millimetres() const { return HeaderSpaceMillimetres(value(), unit_); }

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;

private:
    HeaderSpaceUnit unit_ = HeaderSpaceUnit::kCentimetres;
};

class PrintPage : public QWidget {
    Q_OBJECT
public:
    explicit PrintPage(QWidget* parent = nullptr);
    ~PrintPage() override;

    void SetOptions(const PrintOptions& options);
    PrintOptions Options() const;

    QRadioButton* DetailedData() const { return detailed_; }
    QRadioButton* CompactData() const { return compact_; }
    QCheckBox* Box(int box) const { return boxes_[box]; }
    QRadioButton* Colour() const { return colour_; }
    QRadioButton* Monochrome() const { return monochrome_; }
    QRadioButton* SmallFont() const { return smallFont_; }
    QRadioButton* NormalFont() const { return normalFont_; }
    QCheckBox* HeaderSpace() const { return headerSpace_; }
    QRadioButton* FirstPage() const { return firstPage_; }
    QRadioButton* EveryPage() const { return everyPage_; }
    HeaderSpaceSpin* Spinner() const { return spinner_; }
    QRadioButton* Centimetres() const { return centimetres_; }
    QRadioButton* Inches() const { return inches_; }
    QCheckBox* ReportTitle() const { return reportTitle_; }
    QCheckBox* SubjectData() const { return subjectData_; }
    QCheckBox* CompensatedValues() const { return compensated_; }
    QRadioButton* FullSubjectBlock() const { return fullBlock_; }
    QRadioButton* SimpleSubjectBlock() const { return simpleBlock_; }
    QPushButton* PrintButton() const { return print_; }
    QPushButton* PdfButton() const { return pdf_; }
    QPushButton* PrinterSetupButton() const { return setup_; }
    // "患者摘要": the one-page summary for the patient, printed or written as a PDF from
    // the button's menu.
    QPushButton* SummaryButton() const { return summary_; }
    QAction* SummaryPrintAction() const { return summaryPrint_; }
    QAction* SummaryPdfAction() const { return summaryPdf_; }
    QPrinter* Printer() const { return printer_; }
    // The printer chosen with "打印设定", or the system's default printer before any choice.
    QPrinter* ChosenPrinter();

private:
    QWidget* BuildOptionBoxes();
    QWidget* BuildReportParts();
    QWidget* BuildPageSettings();
    void ApplyEnables();
    void UnitChosen(HeaderSpaceUnit unit);
    void OpenPrinterSetup();

    QRadioButton* detailed_;
    QRadioButton* compact_;
    std::array<QCheckBox*, kPrintOptionBoxCount> boxes_{};
    QRadioButton* colour_;
    QRadioButton* monochrome_;
    QRadioButton* smallFont_;
    QRadioButton* normalFont_;
    QCheckBox* headerSpace_;
    QRadioButton* firstPage_;
    QRadioButton* everyPage_;
    HeaderSpaceSpin* spinner_;
    QRadioButton* centimetres_;
    QRadioButton* inches_;
    QCheckBox* reportTitle_;
    QCheckBox* subjectData_;
    QCheckBox* compensated_;
    QRadioButton* fullBlock_;
    QRadioButton* simpleBlock_;
    QPushButton* print_;
    QPushButton* pdf_;
    QPushButton* setup_;
    QPushButton* summary_;
    QAction* summaryPrint_;
    QAction* summaryPdf_;
    QPrinter* printer_;
    // The header space in millimetres as held; the spinner shows it in the chosen unit.
    double headerSpaceMm_ = kDefaultHeaderSpaceMm;
};

}  // namespace olva
