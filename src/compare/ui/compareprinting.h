#pragma once
// A comparison on paper: "列  印" on the printer chosen with "列印设定", "输出PDF" into a
// file; both show the abort window while the job is laid out.

#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "compare/compareprint.h"
#include "model/tonekind.h"

class QPrinter;
class QWidget;

namespace olva {
class MessagePresenter;
}

namespace olva::compare {

inline constexpr char kNoPrinterMessage[] = "打印机无法打印，请检查列印设定。";

class ComparePrinting {
public:
    ComparePrinting(QWidget* parent, MessagePresenter& messages, ToneFn tone);
    ~ComparePrinting();

    // The system printer dialog.
    void PrinterSetup();
    // On the chosen printer (the system's default before any choice). True when printed.
    bool Print(const std::string& title, const CompareLayOut& layOut);
    // Into the file the user names (suggested: the given name); a file that cannot be
    // written is told with the message window. True when written.
    bool ExportPdf(const std::string& title, const QString& suggestedName,
                   const CompareLayOut& layOut);
    // Into this file, on the paper chosen with the printer dialog (A4 before any choice).
    bool WritePdf(const QString& file, const std::string& title, const CompareLayOut& layOut);

    // Tests answer the save dialog.
    void SetPdfFileChooser(std::function<QString(const QString& suggested)> chooser) {
        chooser_ = std::move(chooser);
    }
    QPrinter* Printer();

private:
    QWidget* parent_;
    MessagePresenter& messages_;
    ToneFn tone_;
    std::unique_ptr<QPrinter> printer_;
    std::function<QString(const QString&)> chooser_;
};

}  // namespace olva::compare
