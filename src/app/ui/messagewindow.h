#pragma once
// The program's own message window: every question and notice goes through it, in six
// kinds (1-3 ask yes or no, 4-6 only inform). It fades out when it closes.

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <array>
#include <string>

#include "model/messages.h"

class QLabel;
class QPushButton;
class QTextEdit;

namespace olva {

inline constexpr int kMessageRepaintMs = 100;
inline constexpr int kMessageFadeMs = 300;

// Opacity 0 (invisible) ... 255 (opaque) elapsedMs into the fade-out.
int MessageFadeOpacity(int elapsedMs);

class MessageWindow : public QDialog, public MessagePresenter {
    Q_OBJECT
public:
    explicit MessageWindow(QWidget* parent = nullptr);

    // Shows the window modally; true when "是" or "确  定" was pressed, false when "否"
    // was pressed or the window was closed any other way.
    bool ShowMessage(int kind, const std::string& text) override;

    // Sets up title, icon, text and buttons for a kind without showing the window.
    void Prepare(int kind, const QString& text);

    int kind() const { return kind_; }
    QString text() const { return text_; }
    // The text as shown, one entry per line.
    QStringList shownLines() const;
    QTextEdit* textArea() const { return textArea_; }
    QPushButton* yesButton() const { return yes_; }
    QPushButton* noButton() const { return no_; }
    QPushButton* okButton() const { return ok_; }
    QLabel* iconLabel(int group) const { return icons_.at(static_cast<std::size_t>(group)); }
    bool fading() const { return fading_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FadeStep();
    void CentreOnScreen();
    void LayOutText();

    int kind_ = 6;
    QString text_;
    QTextEdit* textArea_;
    std::array<QLabel*, 3> icons_{};
    QPushButton* yes_;
    QPushButton* no_;
    QPushButton* ok_;
    QTimer repaintTimer_;
    QTimer fadeTimer_;
    QElapsedTimer fadeClock_;
    bool fading_ = false;
    int pendingResult_ = Rejected;
};

}  // namespace olva
