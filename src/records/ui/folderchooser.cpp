#include "records/ui/folderchooser.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace olva::records {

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
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setReadOnly(true);
    tree_ = new QTreeView;
    tree_->setObjectName("FolderTree");
    tree_->setModel(model_);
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
    connect(volumes_, &QComboBox::activated, this, [this](int index) {
        const QString root = volumes_->itemData(index).toString();
        ShowVolume(root);
        Choose(root);
    });
    // A click or the keys choose a folder.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                if (index.isValid() && model_->filePath(index) != folder_) {
                    Choose(model_->filePath(index));
                }
            });
}

void FolderChooser::FillVolumes() {
    volumes_->clear();
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady()) continue;
        const QString root = volume.rootPath();
        // Kernel and memory file systems are no place for a transfer file.
        const QByteArray type = volume.fileSystemType();
        if (type == "proc" || type == "sysfs" || type == "devtmpfs" || type == "cgroup2" ||
            type == "devpts" || type == "securityfs" || type == "debugfs" || type == "mqueue" ||
            (type == "overlay" && root != "/")) {
            continue;
        }
        QString name = volume.displayName();
        QString text = name == root ? root : QStringLiteral("%1  (%2)").arg(root, name);
        if (volumes_->findData(root) < 0) volumes_->addItem(text, root);
    }
}

void FolderChooser::ShowVolume(const QString& root) {
    int index = volumes_->findData(root);
    if (index < 0) {
        volumes_->addItem(root, root);
        index = volumes_->count() - 1;
    }
    volumes_->setCurrentIndex(index);
    model_->setRootPath(root);
    tree_->setRootIndex(model_->index(root));
}

void FolderChooser::SetFolder(const QString& folder) {
    const QString path = QDir(folder).absolutePath();
    ShowVolume(QStorageInfo(path).rootPath());
    const QModelIndex index = model_->index(path);
    if (index.isValid()) {
        tree_->setCurrentIndex(index);
        tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
        tree_->expand(index);
    }
    Choose(path);
}

void FolderChooser::Choose(const QString& folder) {
    folder_ = folder;
    chosen_->setText(QDir::toNativeSeparators(folder));
    emit FolderChosen(folder);
}

}  // namespace olva::records
