#pragma once
// A modal window that opens another one hides itself meanwhile and shows itself again.

#include <QDialog>
#include <functional>

namespace olva {

// Hides the dialog while `open` runs, then shows it again. QDialog::hide() would also end
// the dialog's own modal loop, so only the widget is hidden.
inline void HideWhile(QDialog& dialog, const std::function<void()>& open) {
    dialog.QWidget::setVisible(false);
    open();
    dialog.show();
}

}  // namespace olva
