#include "charts/bitmap.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace olva {

namespace {

constexpr int kMaxSide = 8192;

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(v & 0xff);
    b.push_back(v >> 8);
}

void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xff);
}

BitmapReadResult Fail(const std::string& why) {
    BitmapReadResult r;
    r.error = why;
    return r;
}

}  // namespace

Bitmap MakeBitmap(int width, int height, Rgb fill) {
    Bitmap b;
    b.width = width;
    b.height = height;
    b.pixels.assign(static_cast<std::size_t>(width) * height, fill);
    b.background = fill;
    return b;
}

BitmapReadResult ReadBitmapBytes(const std::vector<std::uint8_t>& b) {
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return Fail("不是位图文件");
    const std::uint32_t dataOffset = U32(b, 10);
    const std::uint32_t headerSize = U32(b, 14);
    if (headerSize < 40 || 14 + static_cast<std::uint64_t>(headerSize) > b.size())
        return Fail("位图文件头不完整");
    const auto width = static_cast<std::int32_t>(U32(b, 18));
    const auto rawHeight = static_cast<std::int32_t>(U32(b, 22));
    const std::uint16_t bits = U16(b, 28);
    const std::uint32_t compression = U32(b, 30);
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN || width > kMaxSide ||
        (rawHeight > 0 ? rawHeight : -rawHeight) > kMaxSide)
        return Fail("位图尺寸无效");
    if (compression != 0 && !(compression == 3 && bits == 32))
        return Fail("不支持压缩的位图");
    if (bits != 8 && bits != 24 && bits != 32) return Fail("不支持的位图颜色深度");
    const bool bottomUp = rawHeight > 0;
    const int height = bottomUp ? rawHeight : -rawHeight;

    std::vector<Rgb> palette;
    if (bits == 8) {
        std::uint32_t count = U32(b, 46);
        if (count == 0 || count > 256) count = 256;
        const std::uint64_t at = 14 + static_cast<std::uint64_t>(headerSize);
        if (at + 4ull * count > b.size()) return Fail("位图调色板不完整");
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t p = at + 4 * i;
            palette.push_back(Rgb{b[p + 2], b[p + 1], b[p]});
        }
    }
    const std::uint64_t rowBytes = ((static_cast<std::uint64_t>(width) * bits + 31) / 32) * 4;
    if (dataOffset > b.size() || rowBytes * height > b.size() - dataOffset)
        return Fail("位图数据不完整");

    BitmapReadResult r;
    r.bitmap = MakeBitmap(width, height, Rgb{});
    for (int row = 0; row < height; ++row) {
        const std::size_t start = dataOffset + rowBytes * row;
        const int y = bottomUp ? height - 1 - row : row;
        for (int x = 0; x < width; ++x) {
            Rgb c;
            if (bits == 8) {
                const std::uint8_t index = b[start + x];
                if (index >= palette.size()) return Fail("位图颜色索引无效");
                c = palette[index];
            } else {
                const std::size_t p = start + static_cast<std::size_t>(x) * (bits / 8);
                c = Rgb{b[p + 2], b[p + 1], b[p]};
            }
            r.bitmap.Set(x, y, c);
        }
    }
    r.bitmap.background = r.bitmap.At(0, height - 1);
    r.ok = true;
    return r;
}

BitmapReadResult ReadBitmapFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail("无法读取图片文件 " + path + ": " + std::strerror(errno));
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    BitmapReadResult r = ReadBitmapBytes(bytes);
    if (!r.ok) r.error = "无法读取图片文件 " + path + ": " + r.error;
    return r;
}

std::vector<std::uint8_t> EncodeBitmap(const Bitmap& bitmap) {
    const std::uint32_t rowBytes = ((bitmap.width * 24 + 31) / 32) * 4;
    const std::uint32_t dataSize = rowBytes * bitmap.height;
    std::vector<std::uint8_t> b;
    b.reserve(54 + dataSize);
    b.push_back('B');
    b.push_back('M');
    Put32(b, 54 + dataSize);
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, bitmap.width);
    Put32(b, bitmap.height);
    Put16(b, 1);
    Put16(b, 24);
    Put32(b, 0);
    Put32(b, dataSize);
    Put32(b, 2835);  // 72 dpi
    Put32(b, 2835);
    Put32(b, 0);
    Put32(b, 0);
    for (int y = bitmap.height - 1; y >= 0; --y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const Rgb c = bitmap.At(x, y);
            b.push_back(c.b);
            b.push_back(c.g);
            b.push_back(c.r);
        }
        for (std::uint32_t pad = bitmap.width * 3; pad < rowBytes; ++pad) b.push_back(0);
    }
    return b;
}

bool WriteBitmapFile(const std::string& path, const Bitmap& bitmap, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        if (error) *error = "无法写入图片文件 " + path + ": " + std::strerror(errno);
        return false;
    }
    const std::vector<std::uint8_t> bytes = EncodeBitmap(bitmap);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        if (error) *error = "无法写入图片文件 " + path;
        return false;
    }
    return true;
}

}  // namespace olva
