/*
 * Builds a folder chooser from three parts: a drop-down of places, a tree that lists folders only,
 * and a label for the chosen folder. It also decides which mounted volumes become places and in
 * what order. FillVolumes fills places_ and the drop-down from the mounted volumes, and ShowVolume
 * roots the tree at a place, adding the place first when it is unknown. Choose is the single point
 * that records folder_, updates the label and emits FolderChosen. Picking a place, moving the
 * tree's current item and calling SetFolder all end in Choose.
 */
#include "transfer/ui/folderchooser.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace olva::transfer {

FolderChooser::FolderChooser(const QString& title, const QString& caption, QWidget* parent)
    : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(title);
    outer->addWidget(group);
    auto* layout = new QVBoxLayout(group);

    volumes_ = new QComboBox;
    volumes_->setObjectName("Volumes");
    layout->addWidget(volumes_);

    model_ = new QFileSystemModel(this);
    // Only folders and drives are listed, without . and .., and the read-only model cannot rename
    // or delete anything.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setReadOnly(true);
    tree_ = new QTreeView;
    tree_->setObjectName("FolderTree");
    tree_->setModel(model_);
    // Columns from 1 on (size, type, date) are hidden, so the tree shows names only.
    for (int column = 1; column < model_->columnCount(); ++column) tree_->hideColumn(column);
    tree_->header()->hide();
    tree_->setAnimated(false);
    layout->addWidget(tree_, 1);

    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(caption));
    chosen_ = new QLabel;
    chosen_->setObjectName("ChosenFolder");
    chosen_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    line->addWidget(chosen_, 1);
    layout->addLayout(line);

    FillVolumes();
    // The tree is read in the background: the chosen folder is brought into view again as
    // the folders above it arrive.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this] {
        const QModelIndex current = tree_->currentIndex();
        if (current.isValid()) tree_->scrollTo(current, QAbstractItemView::PositionAtCenter);
    });
    // activated fires only on a user's pick, not on setCurrentIndex, so ShowVolume's own selection
    // does not come back here. The place's root itself becomes the chosen folder.
    connect(volumes_, &QComboBox::activated, this, [this](int index) {
        const QString root = volumes_->itemData(index).toString();
        ShowVolume(root);
        Choose(root);
    });
    // A click or the keys choose a folder.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                // A current item equal to the folder already chosen emits nothing again.
                if (index.isValid() && model_->filePath(index) != folder_) {
                    Choose(model_->filePath(index));
                }
            });
}

std::vector<FolderPlace> FolderPlaces(const std::vector<MountedVolume>& volumes,
                                      const QString& home) {
    // Kernel and memory file systems are no place for a transfer file.
    auto system = [](const MountedVolume& v) {
        // overlay counts as a system file system only when it is mounted somewhere other than /,
        // so a system whose root is an overlay still offers /.
        const QByteArray& t = v.type;
        return t == "proc" || t == "sysfs" || t == "devtmpfs" || t == "cgroup2" || t == "devpts" ||
               t == "securityfs" || t == "debugfs" || t == "mqueue" ||
               (t == "overlay" && v.root != "/");
    };
    // Desktops mount removable media under these folders.
    auto removable = [](const MountedVolume& v) {
        return v.root.startsWith("/media/") || v.root.startsWith("/run/media/") ||
               v.root.startsWith("/mnt/");
    };
    std::vector<FolderPlace> places;
    // add keeps the first entry for a root. A root already offered as removable or as home is
    // therefore not listed again among the other volumes; for example, a home folder that is
    // itself a mount point keeps its home text.
    auto add = [&places](const QString& root, const QString& text) {
        for (const FolderPlace& p : places) {
            if (p.root == root) return;
        }
        places.push_back({root, text});
    };
    // First pass: removable mounts, shown by their label or, without one, by the mount folder's
    // name. For example, /media/user/STICK with no label shows STICK.
    for (const MountedVolume& v : volumes) {
        if (!removable(v) || system(v)) continue;
        const QString label = v.label.isEmpty() ? QDir(v.root).dirName() : v.label;
        add(v.root, QStringLiteral("可移除磁盘 %1  (%2)").arg(label, v.root));
    }
    // An empty home adds no place.
    if (!home.isEmpty()) add(home, QStringLiteral("个人文件夹  (%1)").arg(home));
    for (const MountedVolume& v : volumes) {
        // Last pass: the remaining volumes, shown by root alone when the label is empty or repeats
        // the root.
        if (removable(v) || system(v)) continue;
        add(v.root, v.label.isEmpty() || v.label == v.root
                        ? v.root
                        : QStringLiteral("%1  (%2)").arg(v.root, v.label));
    }
    return places;
}

int PlaceOf(const std::vector<FolderPlace>& places, const QString& folder) {
    // The longest matching root wins. For /media/user/STICK/data with places / and
    // /media/user/STICK, the stick is chosen. The separator appended to the root keeps /mnt/a from
    // holding /mnt/ab.
    int best = -1;
    for (int i = 0; i < static_cast<int>(places.size()); ++i) {
        const QString& root = places[static_cast<std::size_t>(i)].root;
        const QString inside = root.endsWith('/') ? root : root + '/';
        if (folder != root && !folder.startsWith(inside)) continue;
        if (best < 0 || root.size() > places[static_cast<std::size_t>(best)].root.size()) best = i;
    }
    return best;
}

void FolderChooser::FillVolumes() {
    std::vector<MountedVolume> volumes;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Volumes that are not valid or not ready are left out.
        if (!volume.isValid() || !volume.isReady()) continue;
        volumes.push_back({volume.rootPath(), volume.name(), volume.fileSystemType()});
    }
    places_ = FolderPlaces(volumes, QDir::homePath());
    volumes_->clear();
    for (const FolderPlace& place : places_) volumes_->addItem(place.text, place.root);
}

void FolderChooser::ShowVolume(const QString& root) {
    // A root that is not yet a place is appended to both the drop-down and places_, with the root
    // as its text, so later PlaceOf calls find it.
    int index = volumes_->findData(root);
    if (index < 0) {
        volumes_->addItem(root, root);
        places_.push_back({root, root});
        index = volumes_->count() - 1;
    }
    volumes_->setCurrentIndex(index);
    // The model reads the folder below root in the background, and the tree then shows only what
    // lies below root.
    model_->setRootPath(root);
    tree_->setRootIndex(model_->index(root));
}

void FolderChooser::SetFolder(const QString& folder) {
    // A relative folder is made absolute against the current folder first, so PlaceOf and the
    // model see full paths.
    const QString path = QDir(folder).absolutePath();
    const int place = PlaceOf(places_, path);
    // The folder's place is preferred. Outside every place, the tree is rooted at the mount point
    // QStorageInfo reports for the path.
    ShowVolume(place >= 0 ? places_[static_cast<std::size_t>(place)].root
                          : QStorageInfo(path).rootPath());
    const QModelIndex index = model_->index(path);
    // When the folder has no valid index in the model, the tree selection is left alone, but the
    // folder is still chosen.
    if (index.isValid()) {
        tree_->setCurrentIndex(index);
        tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
        tree_->expand(index);
    }
    Choose(path);
}

void FolderChooser::Choose(const QString& folder) {
    folder_ = folder;
    // Only the label uses native separators; folder_ and the signal keep the path as given.
    chosen_->setText(QDir::toNativeSeparators(folder));
    emit FolderChosen(folder);
}

}  // namespace olva::transfer
