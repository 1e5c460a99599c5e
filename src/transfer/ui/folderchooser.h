#pragma once
// A folder chooser: the places of this system in a drop-down list (where other systems
// have drive letters), a folder tree of the chosen place, and the chosen folder shown after
// a caption. The places are the mounted removable media (USB sticks) first, by their
// labels, then the user's home folder, then the other mounted volumes.

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <vector>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QTreeView;

namespace olva::transfer {

struct MountedVolume {
    QString root;     // where it is mounted
    QString label;    // its label; may be empty
    QByteArray type;  // its file system type
};
struct FolderPlace {
    QString root;
    QString text;  // as the drop-down list shows it
};
// The places offered for the volumes mounted and the home folder, in the order shown.
std::vector<FolderPlace> FolderPlaces(const std::vector<MountedVolume>& volumes,
                                      const QString& home);
// The place a folder lies in: the one with the longest root that holds it; -1 when none.
int PlaceOf(const std::vector<FolderPlace>& places, const QString& folder);

class FolderChooser : public QWidget {
    Q_OBJECT
public:
    FolderChooser(const QString& title, const QString& caption, QWidget* parent = nullptr);

    // Shows the folder's place and selects the folder in the tree.
    void SetFolder(const QString& folder);
    QString Folder() const { return folder_; }

    QComboBox* Volumes() const { return volumes_; }
    QTreeView* Tree() const { return tree_; }
    QLabel* ChosenLabel() const { return chosen_; }

signals:
    void FolderChosen(const QString& folder);

private:
    void FillVolumes();
    void ShowVolume(const QString& root);
    void Choose(const QString& folder);

    QComboBox* volumes_;
    QTreeView* tree_;
    QFileSystemModel* model_;
    QLabel* chosen_;
    QString folder_;
    std::vector<FolderPlace> places_;
};

}  // namespace olva::transfer
