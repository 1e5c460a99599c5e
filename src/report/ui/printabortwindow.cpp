#include "report/ui/printabortwindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace olva {

PrintAbortWindow::PrintAbortWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle("打印");
    setWindowModality(Qt::ApplicationModal);
    message_ = new QLabel("分析资料打印中....", this);
    message_->setAlignment(Qt::AlignCenter);
    abort_ = new QPushButton("打印中断", this);
    abort_->setAutoDefault(false);
    abort_->setMinimumSize(110, 32);
    connect(abort_, &QPushButton::clicked, this, [this] {
        emit abortRequested();
        hide();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(abort_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addLayout(buttons);
    setMinimumWidth(280);
}

QtPrintJobView::QtPrintJobView(QWidget* parent) : window_(new PrintAbortWindow(parent)) {
    QObject::connect(window_, &PrintAbortWindow::abortRequested, window_,
                     [this] { abortRequested_ = true; });
    // Closing the window by its frame (or Esc) aborts as well.
    QObject::connect(window_, &QDialog::rejected, window_, [this] { abortRequested_ = true; });
}

QtPrintJobView::~QtPrintJobView() { delete window_; }

void QtPrintJobView::ShowAbortWindow() {
    abortRequested_ = false;
    window_->show();
}

void QtPrintJobView::HideAbortWindow() {
    const QSignalBlocker block(window_);
    window_->hide();
}

void QtPrintJobView::ProcessEvents() { QApplication::processEvents(); }

}  // namespace olva
