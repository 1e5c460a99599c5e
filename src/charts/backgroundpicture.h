#pragma once
// The four pictures some charts draw behind their content, where they are kept and how
// they are drawn by this project.

#include <map>
#include <string>

#include "charts/bitmap.h"

namespace olva {

enum class BackgroundPicture {
    kYinYang,        // yin-yang charts (B) and the yin-yang deficiency-excess charts
    kQiBlood,        // qi-blood charts (B) and the qi-blood deficiency-excess charts
    kMeridianClock,  // both meridian-clock charts
    kEnergyBalance,  // the energy balance chart
};

inline constexpr BackgroundPicture kAllBackgroundPictures[] = {
    BackgroundPicture::kYinYang, BackgroundPicture::kQiBlood, BackgroundPicture::kMeridianClock,
    BackgroundPicture::kEnergyBalance};

// "ovbkmc.msi" ...: a Windows bitmap under another extension.
std::string BackgroundPictureFileName(BackgroundPicture picture);
// programFolder + "/DATA/" + file name.
std::string BackgroundPicturePath(const std::string& programFolder, BackgroundPicture picture);

// The picture as this project draws it (white background, pale content).
Bitmap DrawBackgroundPicture(BackgroundPicture picture);

// Hands a chart its picture, or the reader's error when it cannot be read.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    // The picture, or nullptr with *error set.
    virtual const Bitmap* Picture(BackgroundPicture picture, std::string* error) = 0;
};

// Reads the pictures from "<folder>/DATA/". A picture read once is kept; a failed read is
// tried again at the next request (the next repaint).
class FilePictureSource final : public PictureSource {
public:
    explicit FilePictureSource(std::string programFolder) : folder_(std::move(programFolder)) {}
    const Bitmap* Picture(BackgroundPicture picture, std::string* error) override;
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    std::map<BackgroundPicture, Bitmap> loaded_;
};

}  // namespace olva
