/*
 * Converts Settings to and from a text file that holds one value per line, where each value's
 * meaning comes only from its line number. Saving formats the lines with FormatSettingsLines and
 * encodes each one to GBK with a CRLF end. It writes them to a temporary file and then renames
 * that file over the target. Loading splits the raw bytes with ReadLines, which decodes each line
 * to UTF-8, and then hands them to ParseSettingsLines, whose Read helpers fall back to a default
 * for any blank, malformed or out-of-range line. LoadSettings and SaveSettings report failures in
 * the message window, and StartSettings either reads an existing file or writes the defaults.
 */
#include "settings/settingsfile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "model/textcodec.h"
#include "model/meridianmodel.h"
#include "model/messages.h"
#include "model/textcodec.h"

namespace olva {
namespace {

std::string_view Trim(std::string_view text) {
    // Only ASCII space, tab, CR and LF count as blank here; other control bytes and non-ASCII
    // spaces stay in the text.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

int ReadInt(const std::string& line, int fallback) {
    std::string_view text = Trim(line);
    // from_chars rejects a leading '+', so it is removed first; a leading '-' still parses as
    // negative.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be consumed: " 12 " gives 12, while "12a", an empty line or a
    // number outside int's range gives fallback.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return fallback;
    return value;
}

double ReadReal(const std::string& line, double fallback) {
    std::string text(Trim(line));
    if (!text.empty() && text.front() == '+') text.erase(0, 1);
    // A file written under a locale with a decimal comma still reads.
    if (text.find('.') == std::string::npos) {
        // Only when no dot is present is the first comma taken as the decimal point: "0,5" reads
        // as 0.5, while "1,2,3" becomes "1.2,3" and falls back.
        if (const auto comma = text.find(','); comma != std::string::npos) text[comma] = '.';
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts inf and nan, so isfinite rejects those along with partial parses
    // such as "2.5x".
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return fallback;
    }
    return value;
}

int ReadFullScale(const std::string& line) {
    const int value = ReadInt(line, kDefaultFullScale);
    // A value below the minimum is not clamped but replaced by the default, the same as a line
    // that does not parse.
    return value < kMinimumFullScale ? kDefaultFullScale : value;
}

// 1 standard, 2 single, 0 mute; any other number sounds as standard.
Sound ReadSound(const std::string& line) {
    // An empty or malformed line falls back to 1 and so sounds as standard.
    switch (ReadInt(line, 1)) {
        case 0:
            return Sound::kMute;
        case 2:
            return Sound::kSingle;
        default:
            return Sound::kStandard;
    }
}

// 1 photo, 2 drawing, 3 composite; any other number shows the photo.
PictureKind ReadPictureKind(const std::string& line) {
    // An empty or malformed line falls back to 1 and so shows the photo.
    switch (ReadInt(line, 1)) {
        case 2:
            return PictureKind::kDrawing;
        case 3:
            return PictureKind::kComposite;
        default:
            return PictureKind::kPhoto;
    }
}

// Only exactly "1" after trimming is on; "01", "2", "true" or a missing line are all off.
bool ReadFlag(const std::string& line) { return Trim(line) == "1"; }

std::string ReadTextOr(const std::string& line, const std::string& fallback) {
    // A non-blank line is returned untrimmed, surrounding spaces included; only an all-blank line
    // takes the fallback.
    return Trim(line).empty() ? fallback : line;
}

std::string WriteReal(double value) {
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) {
        const auto [gend, gec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        return gec == std::errc() ? std::string(buffer, gend) : std::string("0");
    }
    return std::string(buffer, end);
}

// A line break inside a text would shift every later line of the file.
std::string WriteText(const std::string& text) {
    std::string line = text;
    for (char& c : line) {
        // Each break byte is replaced rather than removed, so "a\r\nb" becomes "a  b".
        if (c == '\r' || c == '\n') c = ' ';
    }
    return line;
}

std::string WriteFlag(bool on) { return on ? "1" : "0"; }

// Reads at most kSettingsLineCount lines; a line longer than the limit is read to its end
// but kept empty.
std::vector<std::string> ReadLines(std::istream& in) {
    std::vector<std::string> lines;
    std::string current;
    bool tooLong = false;
    // Set by any byte after the last line end, so a final line with no newline is still finished,
    // while a file ending in a newline gets no extra empty line.
    bool any = false;
    // finish closes one line. It drops a trailing CR, strips a leading byte-order mark from the
    // first line only (rfind at 0 is a starts-with test), and pushes an empty string if the line
    // is too long, otherwise the decoded text. With the 4096 limit, 4096 bytes plus a CR are
    // stored as 4097 bytes, become 4096 once the CR goes, and are kept; 4097 bytes with no CR are
    // emptied.
    const auto finish = [&]() {
        if (!current.empty() && current.back() == '\r') current.pop_back();
        if (lines.empty() && current.rfind("\xEF\xBB\xBF", 0) == 0) current.erase(0, 3);
        tooLong = tooLong || current.size() > kMaxSettingsLineBytes;
        lines.push_back(tooLong ? std::string() : DecodeGbkOrUtf8(current));
        current.clear();
        tooLong = false;
        any = false;
    };
    char buffer[8192];
    // Reading in fixed blocks keeps at most the limit plus one byte of any line in memory. A short
    // final read leaves the stream failed, which ends the loop after those bytes are scanned.
    while (lines.size() < static_cast<std::size_t>(kSettingsLineCount) && in) {
        in.read(buffer, sizeof buffer);
        const std::streamsize got = in.gcount();
        for (std::streamsize i = 0; i < got; ++i) {
            const char c = buffer[i];
            if (c == '\n') {
                finish();
                // Stops mid-block once enough lines are collected; the outer count test then ends
                // reading, and the rest of the input is never read.
                if (lines.size() >= static_cast<std::size_t>(kSettingsLineCount)) break;
                continue;
            }
            any = true;
            // Bytes of an over-long line are skipped up to its newline, but they still mark the
            // line as pending.
            if (tooLong) continue;
            // One extra byte leaves room for a CR that belongs to the line end.
            if (current.size() >= kMaxSettingsLineBytes + 1) {
                tooLong = true;
                // Dropping what was gathered caps memory; finish later pushes an empty line in its
                // place.
                current.clear();
                continue;
            }
            current.push_back(c);
        }
    }
    // Finishes a last line that had no newline; it is dropped if the line count is already
    // reached.
    if (any && lines.size() < static_cast<std::size_t>(kSettingsLineCount)) finish();
    return lines;
}

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

}  // namespace

std::filesystem::path SettingsFilePath(const std::filesystem::path& dataFolder) {
    return dataFolder / kSettingsFileName;
}

// Each push is one file line, in the order ParseSettingsLines reads them by number. Inserting or
// moving a line here must therefore shift every later number there.
std::vector<std::string> FormatSettingsLines(const Settings& s) {
    std::vector<std::string> lines;
    lines.reserve(kSettingsLineCount);
    lines.push_back(std::to_string(s.fullScales.probeStandard));
    lines.push_back(std::to_string(s.fullScales.probeHigh));
    lines.push_back(std::to_string(s.fullScales.channelStandard));
    lines.push_back(std::to_string(s.fullScales.channelHigh));
    lines.push_back(WriteText(s.analysis.printOptions));
    lines.push_back(WriteReal(s.measuring.sensitivityMicroAmps));
    lines.push_back(WriteText(s.calibration.date));
    lines.push_back(WriteText(s.user.systemTitle));
    lines.push_back(WriteText(s.user.reportHeader.reportTitle));
    lines.push_back(WriteText(s.user.reportHeader.userLine1));
    lines.push_back(WriteText(s.user.reportHeader.userLine2));
    lines.push_back(WriteText(s.reservedText));
    lines.push_back(WriteFlag(s.locator.sound));
    lines.push_back(WriteFlag(s.locator.keepMaximum));
    lines.push_back(std::to_string(s.locator.sensitivityMicroAmps));
    lines.push_back(WriteReal(s.locator.maximumMicroAmps));
    lines.push_back(WriteFlag(s.locator.highPotential));
    const MeasuringOptions& m = s.measuring;
    for (int value : {static_cast<int>(m.pictureKind), static_cast<int>(m.sound),
                      static_cast<int>(s.calibration.sound), s.reservedInteger, m.automatic ? 1 : 0,
                      m.input, m.userProgramme ? 1 : 0, m.ldsTimeMs, m.dssTimeMs}) {
        lines.push_back(std::to_string(value));
    }
    lines.push_back(WriteText(s.user.functionButtons.flags));
    for (const auto& b : s.user.functionButtons.buttons) lines.push_back(WriteText(b.caption));
    for (const auto& b : s.user.functionButtons.buttons) lines.push_back(WriteText(b.description));
    for (const auto& b : s.user.functionButtons.buttons) lines.push_back(WriteText(b.program));
    for (const auto& b : s.user.functionButtons.buttons) lines.push_back(WriteText(b.parameter));
    lines.push_back(std::to_string(s.meridians.orderMode));
    for (int m : s.meridians.userOrder) lines.push_back(std::to_string(m));
    lines.push_back(std::to_string(s.meridians.coefficientMode));
    for (double c : s.meridians.userCoefficients) lines.push_back(WriteReal(c));
    lines.push_back(std::to_string(s.analysis.balanceFigureMode));
    return lines;
}

Settings ParseSettingsLines(const std::vector<std::string>& lines, const std::string& today) {
    // A static empty string lets the line lambda return a reference for missing lines that stays
    // valid after the call.
    static const std::string kEmpty;
    // Line n of the file, 1-based; a missing line reads as an empty text.
    const auto line = [&](int n) -> const std::string& {
        // n counts from 1. With a 60-line file, line(65) gives kEmpty, and that field takes its
        // fallback.
        return n <= static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(n - 1)]
                                                   : kEmpty;
    };
    // d supplies the fallback for each field whose line is blank or malformed.
    const Settings d = DefaultSettings(today);
    Settings s;
    s.fullScales.probeStandard = ReadFullScale(line(1));
    s.fullScales.probeHigh = ReadFullScale(line(2));
    s.fullScales.channelStandard = ReadFullScale(line(3));
    s.fullScales.channelHigh = ReadFullScale(line(4));
    s.analysis.printOptions = ReadTextOr(line(5), d.analysis.printOptions);
    s.measuring.sensitivityMicroAmps = ReadReal(line(6), d.measuring.sensitivityMicroAmps);
    // A blank date takes today directly, the same value DefaultSettings was given.
    s.calibration.date = ReadTextOr(line(7), today);
    s.user.systemTitle = ReadTextOr(line(8), d.user.systemTitle);
    s.user.reportHeader.reportTitle = ReadTextOr(line(9), d.user.reportHeader.reportTitle);
    s.user.reportHeader.userLine1 = ReadTextOr(line(10), d.user.reportHeader.userLine1);
    s.user.reportHeader.userLine2 = ReadTextOr(line(11), d.user.reportHeader.userLine2);
    s.reservedText = ReadTextOr(line(12), d.reservedText);
    // Flags have no default fallback: a missing or blank line reads as off.
    s.locator.sound = ReadFlag(line(13));
    s.locator.keepMaximum = ReadFlag(line(14));
    s.locator.sensitivityMicroAmps = ReadInt(line(15), d.locator.sensitivityMicroAmps);
    s.locator.maximumMicroAmps = ReadReal(line(16), d.locator.maximumMicroAmps);
    s.locator.highPotential = ReadFlag(line(17));
    s.measuring.pictureKind = ReadPictureKind(line(18));
    s.measuring.sound = ReadSound(line(19));
    s.calibration.sound = ReadSound(line(20));
    s.reservedInteger = ReadInt(line(21), d.reservedInteger);
    // A missing or malformed line counts as automatic, and so does any nonzero number.
    s.measuring.automatic = ReadInt(line(22), 1) != 0;  // 1 automatic, 0 manual
    s.measuring.input = ReadInt(line(23), d.measuring.input);
    // Only exactly 1 selects the user programme; 2 or a blank line mean preset.
    s.measuring.userProgramme = ReadInt(line(24), 0) == 1;  // 0 preset, 1 user-defined
    s.measuring.ldsTimeMs = ReadInt(line(25), d.measuring.ldsTimeMs);
    s.measuring.dssTimeMs = ReadInt(line(26), d.measuring.dssTimeMs);
    s.user.functionButtons.flags = ReadTextOr(line(27), kBlankFunctionButtonFlags);
    for (int i = 0; i < kFunctionButtonCount; ++i) {
        auto& b = s.user.functionButtons.buttons[static_cast<std::size_t>(i)];
        // Button texts are taken verbatim, untrimmed and with no default, so a missing line gives
        // an empty text.
        b.caption = line(28 + i);
        b.description = line(34 + i);
        b.program = line(40 + i);
        b.parameter = line(46 + i);
    }
    s.meridians.orderMode = ReadInt(line(52), d.meridians.orderMode);
    // Each entry falls back to its own default entry; the fixed number 65 below assumes this block
    // ends just before it.
    for (std::size_t i = 0; i < s.meridians.userOrder.size(); ++i) {
        s.meridians.userOrder[i] =
            ReadInt(line(53 + static_cast<int>(i)), d.meridians.userOrder[i]);
    }
    s.meridians.coefficientMode = ReadInt(line(65), d.meridians.coefficientMode);
    for (std::size_t i = 0; i < s.meridians.userCoefficients.size(); ++i) {
        s.meridians.userCoefficients[i] = UserCoefficient(
            ReadReal(line(66 + static_cast<int>(i)), d.meridians.userCoefficients[i]));
    }
    s.analysis.balanceFigureMode = ReadInt(line(78), d.analysis.balanceFigureMode);
    return s;
}

std::vector<std::string> SplitSettingsText(const std::string& bytes) {
    // Splits and decodes exactly as a file read does, for bytes already in memory.
    std::istringstream in(bytes);
    return ReadLines(in);
}

SettingsFileResult LoadSettingsFile(const std::filesystem::path& file, const std::string& today,
                                    Settings& settings) {
    std::error_code ec;
    // Checked first so a directory is reported with EISDIR rather than whatever opening or reading
    // it would yield. An error from the check counts as not a directory and leaves the open below
    // to report.
    if (std::filesystem::is_directory(file, ec)) {
        return {false, "无法读取设定档 " + file.string() + "\n" + ErrnoText(EISDIR)};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // errno is read at once, before any other call can overwrite it.
        const int error = errno;
        return {false, "无法读取设定档 " + file.string() + "\n" + ErrnoText(error)};
    }
    std::vector<std::string> lines = ReadLines(in);
    // Reaching the end of input sets eof and fail, which is the normal finish; only badbit means a
    // read error.
    if (in.bad()) {
        const int error = errno;
        return {false, "无法读取设定档 " + file.string() + "\n" + ErrnoText(error)};
    }
    settings = ParseSettingsLines(lines, today);
    return {};
}

SettingsFileResult SaveSettingsFile(const std::filesystem::path& file, const Settings& settings) {
    // All bytes are built before any file is touched: each UTF-8 line is converted to GBK and
    // ended with CRLF.
    std::string bytes;
    for (const std::string& line : FormatSettingsLines(settings)) {
        bytes += Utf8ToGbk(line);
        bytes += "\r\n";
    }
    std::error_code statusError;
    const auto status = std::filesystem::status(file, statusError);
    // Only an existing regular file is checked, so a missing file or a failed status goes on to
    // write. A file with every write bit clear fails with EACCES before the temporary is created.
    if (!statusError && std::filesystem::is_regular_file(status)) {
        using std::filesystem::perms;
        const perms writable = perms::owner_write | perms::group_write | perms::others_write;
        if ((status.permissions() & writable) == perms::none) {
            return {false, "无法写入设定档 " + file.string() + "\n" + ErrnoText(EACCES) +
                               "（档案为只读）"};
        }
    }
    std::filesystem::path temporary = file;
    // The temporary sits beside the target with ".tmp" appended, e.g. OvDefCn6c.ini.tmp, so the
    // rename stays within one directory.
    temporary += ".tmp";
    // Every failure from here on goes through fail, which removes the temporary (ignoring any
    // error from that) and reports the given errno.
    const auto fail = [&](int error) -> SettingsFileResult {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return {false, "无法写入设定档 " + file.string() + "\n" + ErrnoText(error)};
    };
#if defined(__unix__) || defined(__APPLE__)
    // The settings are the data folder's: the owner's alone.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) ::fchmod(fd, 0600);  // a temporary file left from before keeps its own
    std::FILE* out = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    // When fdopen fails, the descriptor is still open and owned here, so it is closed; errno is
    // saved first because close may change it.
    if (out == nullptr && fd >= 0) {
        const int error = errno;
        ::close(fd);
        return fail(error);
    }
#else
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
#endif
    // Catches a failed open (fd < 0) as well as a failed fopen on other platforms.
    if (out == nullptr) return fail(errno);
    bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
    int error = written ? 0 : errno;
#if defined(__unix__) || defined(__APPLE__)
    // The rename must not land before the data on disk.
    if (written && ::fsync(fileno(out)) != 0) {
        written = false;
        error = errno;
    }
#endif
    // fclose runs on every path to release the stream and its descriptor. Its error counts only
    // when nothing failed before, so the first error is the one reported.
    if (std::fclose(out) != 0 && written) {
        written = false;
        error = errno;
    }
    // A failure that set no errno is reported as EIO.
    if (!written) return fail(error == 0 ? EIO : error);
    std::error_code ec;
    // std::filesystem::rename replaces an existing target file.
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return {false, "无法写入设定档 " + file.string() + "\n" + ec.message()};
    }
    return {};
}

bool LoadSettings(const std::filesystem::path& dataFolder, const std::string& today,
                  Settings& settings, MessagePresenter& messages) {
    const SettingsFileResult result =
        LoadSettingsFile(SettingsFilePath(dataFolder), today, settings);
    if (!result.ok) messages.ShowMessage(kInformImportant, result.error);
    return result.ok;
}

bool SaveSettings(const std::filesystem::path& dataFolder, const Settings& settings,
                  MessagePresenter& messages) {
    const SettingsFileResult result = SaveSettingsFile(SettingsFilePath(dataFolder), settings);
    if (!result.ok) messages.ShowMessage(kInformImportant, result.error);
    return result.ok;
}

Settings StartSettings(const std::filesystem::path& dataFolder, const std::string& today,
                       MessagePresenter& messages, bool* unreadable) {
    // Defaults come first: a failed load leaves them in place, so the run continues with defaults.
    Settings settings = DefaultSettings(today);
    if (unreadable) *unreadable = false;
    std::error_code ec;
    // If exists itself fails, it returns false with ec set, so the defaults are written just as
    // for a missing file.
    if (std::filesystem::exists(SettingsFilePath(dataFolder), ec)) {
        const bool read = LoadSettings(dataFolder, today, settings, messages);
        // Only a failed load marks the file unreadable; a failed save of new defaults leaves the
        // flag false.
        if (unreadable) *unreadable = !read;
    } else {
        // The result is not checked here because SaveSettings has already reported any failure.
        SaveSettings(dataFolder, settings, messages);
    }
    return settings;
}

}  // namespace olva
