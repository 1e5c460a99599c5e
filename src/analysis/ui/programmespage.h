#pragma once
// Page "专家疗程": the user's programmes that match the measurement ("疗程项目"), the
// chosen programme's description "疗程说明", its picture ("Scale" or "Fit") and four
// custom keys. The matching fills the list; without matches the page stays empty.

#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <array>

class QLabel;
class QListWidget;
class QPushButton;

namespace olva {

class PasteButtons;
class TextPanel;

class ProgrammesPage : public QWidget {
    Q_OBJECT
public:
    explicit ProgrammesPage(QWidget* parent = nullptr);

    // The names of the matching programmes. Empty: a note says that none of the user's
    // programmes matches and where programmes are written; the description is cleared, the
    // picture hidden and the keys disabled.
    void SetProgrammes(const QStringList& names);

    struct KeyState {
        bool enabled = false;
        QString hint;
    };
    // The chosen programme: its description, its picture at its own size ("Scale") or
    // fitted to the frame ("Fit"), and the four custom keys.
    void ShowProgramme(const QString& description, const QPixmap& picture, bool ownSize,
                       const std::array<KeyState, 4>& keys);

    QListWidget* List() const { return list_; }
    TextPanel* Description() const { return description_; }
    QLabel* Picture() const { return picture_; }
    QLabel* PictureMode() const { return pictureMode_; }
    // "Scale" / "Fit" in words.
    QLabel* PictureModeWords() const { return pictureModeWords_; }
    // Shown instead of a blank page while no programme of the user's matches.
    QLabel* NoProgrammeNote() const { return noProgramme_; }
    QPushButton* CustomKey(int k) const { return keys_[k - 1]; }
    PasteButtons* Paste() const { return paste_; }

signals:
    void programmeChosen(int index);
    // Custom key k (1 ... 4) was pressed.
    void customKeyPressed(int k);
    void pasted(const QString& text);

private:
    QListWidget* list_;
    TextPanel* description_;
    QLabel* picture_;
    QLabel* pictureMode_;
    QLabel* pictureModeWords_;
    QLabel* noProgramme_;
    std::array<QPushButton*, 4> keys_{};
    PasteButtons* paste_;
};

}  // namespace olva
