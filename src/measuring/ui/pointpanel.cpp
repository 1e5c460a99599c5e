#include "measuring/ui/pointpanel.h"

#include <QFormLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "measuring/pointpictures.h"
#include "model/meridiantable.h"
#include "model/pointindex.h"
#include "widgets/qtformat.h"

namespace olva::measuring {
namespace {

constexpr int kPictureSide = 256;

QLabel* Field(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setMinimumWidth(150);
    label->setStyleSheet(QStringLiteral(
        "QLabel { background: white; border: 1px solid #a0a8b4; padding: 2px 4px; "
        "color: #000080; font-weight: bold; }"));
    return label;
}

}  // namespace

QString PlaceOfPoint(int point) {
    const bool left = PointSide(point) == Side::kLeft;
    if (IsHandPoint(point)) return left ? QStringLiteral("左  手") : QStringLiteral("右  手");
    return left ? QStringLiteral("左  脚") : QStringLiteral("右  脚");
}

PointPanel::PointPanel(const MeridianModel& meridians, std::filesystem::path dataFolder,
                       QWidget* parent)
    : QWidget(parent), meridians_(meridians), dataFolder_(std::move(dataFolder)) {
    english_ = new QLabel(this);
    english_->setAlignment(Qt::AlignCenter);
    QFont bold = english_->font();
    bold.setBold(true);
    english_->setFont(bold);
    picture_ = new QLabel(this);
    picture_->setFixedSize(kPictureSide + 4, kPictureSide + 4);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setStyleSheet(
        QStringLiteral("QLabel { background: #3c4450; border: 2px groove #8090a0; }"));
    source_ = new QLabel(this);
    source_->setAlignment(Qt::AlignCenter);
    source_->setFont(bold);
    source_->setStyleSheet(QStringLiteral("QLabel { color: #a00000; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(english_);
    layout->addWidget(picture_, 0, Qt::AlignHCenter);
    layout->addWidget(source_);

    texts_ = new QWidget(this);
    place_ = Field(texts_);
    channel_ = Field(texts_);
    pointText_ = Field(texts_);
    auto* form = new QFormLayout(texts_);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("测量位置:"), place_);
    form->addRow(QStringLiteral("经络名称:"), channel_);
    form->addRow(QStringLiteral("测定点名称:"), pointText_);
    Clear();
}

void PointPanel::ShowPoint(int position, PictureKind kind) {
    position_ = position;
    const DisplayPosition at = meridians_.Position(position);
    const MeridianRow& row = Meridian(at.meridian);
    english_->setText(Q(row.englishName));
    source_->setText(Q(row.sourcePoint));
    place_->setText(PlaceOfPoint(at.point));
    channel_->setText(Q(row.channel) + QLatin1Char(' ') + Q(row.shortName));
    pointText_->setText(Q(row.sourcePoint));
    const std::filesystem::path path = PointPicturePath(dataFolder_, kind, at.point);
    QPixmap pixmap(QString::fromStdString(path.string()));
    pictureShown_ = !pixmap.isNull();
    if (pictureShown_) {
        picture_->setPixmap(pixmap.scaled(kPictureSide, kPictureSide, Qt::KeepAspectRatio,
                                          Qt::SmoothTransformation));
    } else {
        picture_->clear();
        picture_->setText(QStringLiteral("<span style='color:#e0e0e0'>%1</span>")
                              .arg(QString::fromStdString(PointPictureFileName(kind, at.point))));
    }
}

void PointPanel::Clear() {
    position_ = 0;
    pictureShown_ = false;
    picture_->clear();
    english_->clear();
    source_->clear();
    place_->clear();
    channel_->clear();
    pointText_->clear();
}

}  // namespace olva::measuring
