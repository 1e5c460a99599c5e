#include "measuring/ui/instrumentdialog.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QToolBar>

namespace olva::measuring {

void InstrumentDialog::RunThenClose(const std::function<void()>& run) {
    run();
    if (closeAfterRun_) {
        closeAfterRun_ = false;
        close();
    }
}

void InstrumentDialog::done(int result) {
    if (SessionRunning()) {
        // The run ends first (its loop is below this call); the window closes after it.
        RequestSessionStop();
        closeAfterRun_ = true;
        return;
    }
    if (!closing_) {
        closing_ = true;
        SessionClosing();
    }
    QDialog::done(result);
}

QToolBar* MakeToolBar(QWidget* parent) {
    auto* tools = new QToolBar(parent);
    tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tools->setIconSize(QSize(32, 32));
    return tools;
}

QAction* AddTool(QToolBar* bar, ToolIcon icon, const char* caption, const char* hint) {
    QAction* action = bar->addAction(MakeToolIcon(icon), QString::fromUtf8(caption));
    action->setToolTip(QString::fromUtf8(hint));
    action->setStatusTip(QString::fromUtf8(hint));
    return action;
}

QAction* AddChoice(QMenu* menu, QActionGroup* group, const char* caption, int value) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setCheckable(true);
    action->setData(value);
    group->addAction(action);
    return action;
}

QAction* ChoiceWith(QActionGroup* group, int value) {
    for (QAction* a : group->actions()) {
        if (a->data().toInt() == value) return a;
    }
    return nullptr;
}

QLabel* Field(QWidget* parent, int minimumWidth) {
    auto* label = new QLabel(parent);
    label->setMinimumWidth(minimumWidth);
    label->setStyleSheet(QStringLiteral(
        "QLabel { background: white; border: 1px solid #a0a8b4; padding: 2px 4px; }"));
    return label;
}

QLabel* MakeStatusLine(QWidget* parent, int minimumHeight) {
    auto* status = new QLabel(parent);
    status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status->setMinimumHeight(minimumHeight);
    QFont font = status->font();
    font.setBold(true);
    status->setFont(font);
    status->setStyleSheet(QStringLiteral("QLabel { color: #000080; padding-left: 6px; }"));
    return status;
}

QLabel* Display(QWidget* parent, int minimumWidth, int height, int pixelSize) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(minimumWidth);
    label->setFixedHeight(height);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    label->setFont(font);
    PaintDisplay(label, Colour{57, 255, 20});
    return label;
}

void PaintDisplay(QLabel* display, Colour colour) {
    display->setStyleSheet(QStringLiteral("QLabel { background: #101418; color: rgb(%1,%2,%3); "
                                          "border: 2px inset #5a6470; padding-right: 6px; }")
                               .arg(colour.r)
                               .arg(colour.g)
                               .arg(colour.b));
}

}  // namespace olva::measuring
