#pragma once
// The point being measured: its picture from the data folder with the English meridian
// name above and the source point below, and the texts "测量位置:", "经络名称:" and
// "测定点名称:".

#include <QWidget>
#include <filesystem>

#include "measuring/measuringparameters.h"
#include "model/meridianmodel.h"

class QLabel;

namespace olva::measuring {

class PointPanel : public QWidget {
    Q_OBJECT
public:
    PointPanel(const MeridianModel& meridians, std::filesystem::path dataFolder,
               QWidget* parent = nullptr);

    // The picture of the point at a display position in a kind, and its texts.
    void ShowPoint(int position, PictureKind kind);
    void Clear();

    int Position() const { return position_; }
    bool PictureShown() const { return pictureShown_; }
    QLabel* Picture() const { return picture_; }
    QLabel* EnglishName() const { return english_; }
    QLabel* SourcePoint() const { return source_; }
    QLabel* PlaceText() const { return place_; }
    QLabel* ChannelText() const { return channel_; }
    QLabel* PointText() const { return pointText_; }
    // The texts go into these labels, which the window places beside its other fields.
    QWidget* TextsBox() const { return texts_; }

private:
    const MeridianModel& meridians_;
    std::filesystem::path dataFolder_;
    QLabel* picture_;
    QLabel* english_;
    QLabel* source_;
    QWidget* texts_;
    QLabel* place_;
    QLabel* channel_;
    QLabel* pointText_;
    int position_ = 0;
    bool pictureShown_ = false;
};

// "左  手", "左  脚", "右  手" or "右  脚" for a point.
QString PlaceOfPoint(int point);

}  // namespace olva::measuring
