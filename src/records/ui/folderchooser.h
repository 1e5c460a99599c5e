#pragma once
// A folder chooser: the mounted volumes of this system in a drop-down list (where other
// systems have drive letters), a folder tree of the chosen volume, and the chosen folder
// shown after a caption.

#include <QString>
#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QTreeView;

namespace olva::records {

class FolderChooser : public QWidget {
    Q_OBJECT
public:
    FolderChooser(const QString& title, const QString& caption, QWidget* parent = nullptr);

    // Shows the folder's volume and selects the folder in the tree.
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
};

}  // namespace olva::records
