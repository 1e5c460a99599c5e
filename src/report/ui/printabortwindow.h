#pragma once
// "打印": shown while a report is laid out and printed, with "分析资料打印中...." and the
// button "打印中断" that aborts the job.

#include <QDialog>

#include "report/reportjob.h"

class QLabel;
class QPushButton;

namespace olva {

class PrintAbortWindow : public QDialog {
    Q_OBJECT
public:
    explicit PrintAbortWindow(QWidget* parent = nullptr);

    QLabel* Message() const { return message_; }
    QPushButton* AbortButton() const { return abort_; }

signals:
    void abortRequested();

private:
    QLabel* message_;
    QPushButton* abort_;
};

// The job's view: the abort window and the toolkit's pending events. Pressing the
// button (or closing the window) aborts the job.
class QtPrintJobView final : public PrintJobView {
public:
    explicit QtPrintJobView(QWidget* parent);
    ~QtPrintJobView() override;

    PrintAbortWindow* Window() const { return window_; }

    void ShowAbortWindow() override;
    void HideAbortWindow() override;
    void ProcessEvents() override;
    bool AbortRequested() const override { return abortRequested_; }

private:
    PrintAbortWindow* window_;
    bool abortRequested_ = false;
};

}  // namespace olva
