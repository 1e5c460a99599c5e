#pragma once
// What the measuring, calibration and locator windows share: a dialog whose session runs
// a loop below the window's event handling, so that closing during a run stops the run
// first and closes after it; and the pieces their tool bars, menus and fields are made of.

#include <QDialog>
#include <functional>

#include "measuring/measuringrules.h"
#include "measuring/ui/measuringicons.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QToolBar;

namespace olva::measuring {

class InstrumentDialog : public QDialog {
public:
    using QDialog::QDialog;

    // The leave button, Escape and the frame's close box all end here.
    void done(int result) override;

protected:
    // Runs one of the session's loops; a close asked for during it happens after it.
    void RunThenClose(const std::function<void()>& run);

    virtual bool SessionRunning() const = 0;
    virtual void RequestSessionStop() = 0;
    // Once, when the window closes for good.
    virtual void SessionClosing() = 0;

private:
    bool closeAfterRun_ = false;
    bool closing_ = false;
};

// A tool bar with 32-pixel pictures and their captions below them.
QToolBar* MakeToolBar(QWidget* parent);
QAction* AddTool(QToolBar* bar, ToolIcon icon, const char* caption, const char* hint);

// A checkable menu entry that stands for a value, one of a group.
QAction* AddChoice(QMenu* menu, QActionGroup* group, const char* caption, int value);
// The entry of the group that stands for the value (none when none does).
QAction* ChoiceWith(QActionGroup* group, int value);

// A white read-only field.
QLabel* Field(QWidget* parent, int minimumWidth);
// The bold navy status line at the window's foot.
QLabel* MakeStatusLine(QWidget* parent, int minimumHeight);

// A dark display of a reading, right-aligned in a bold fixed-width font, shown in green
// until it is painted otherwise.
QLabel* Display(QWidget* parent, int minimumWidth, int height, int pixelSize);
void PaintDisplay(QLabel* display, Colour colour);

}  // namespace olva::measuring
