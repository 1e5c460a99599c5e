#include "settings/settingsfile.h"

#include "settings/reportheader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include "model/messages.h"
#include "support/scriptedmessages.h"

namespace olva {
namespace {

namespace fs = std::filesystem;
const std::string kToday = "2026-12-12";

using RecordingPresenter = ::olva::test::ScriptedMessages;

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("olva-settings-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path file() const { return SettingsFilePath(folder_); }
    void WriteRaw(const std::string& bytes) const {
        std::ofstream(file(), std::ios::binary) << bytes;
    }
    std::string ReadRaw() const {
        std::ifstream in(file(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    Settings Load() const {
        Settings s;
        EXPECT_TRUE(LoadSettingsFile(file(), kToday, s).ok);
        return s;
    }
    // The default file with line n (1-based) replaced.
    void WriteDefaultsWithLine(int n, const std::string& text) const {
        std::vector<std::string> lines = FormatSettingsLines(DefaultSettings(kToday));
        lines[static_cast<std::size_t>(n - 1)] = text;
        std::string bytes;
        for (const auto& l : lines) bytes += l + "\r\n";
        WriteRaw(bytes);
    }

    fs::path folder_;
};

// The report header counts as unset while its organisation line is the shipped one or a
// line still asks to be set.
TEST(ReportHeader, UnsetWhileAsShipped) {
    const struct {
        const char* line1;
        const char* line2;
        bool unset;
    } cases[] = {
        {kDefaultUserLine1, kDefaultUserLine2, true},
        {"青松中医诊所", kDefaultUserLine2, true},
        {"青松中医诊所", "地址: 台北市    电话: (请设定)", true},
        {kDefaultUserLine1, "地址: 台北市    电话: 02-2712-3456", true},
        {"青松中医诊所", "地址: 台北市    电话: 02-2712-3456", false},
        {"青松中医诊所", "", false},
    };
    for (const auto& c : cases) {
        Settings s = DefaultSettings("2025-01-01");
        s.user.reportHeader.userLine1 = c.line1;
        s.user.reportHeader.userLine2 = c.line2;
        EXPECT_EQ(ReportHeaderUnset(s.user.reportHeader), c.unset) << c.line1 << " / " << c.line2;
    }
}

TEST_F(SettingsFileTest, FirstStartWritesDefaultsAndSecondStartReadsThemBack) {
    RecordingPresenter messages;
    const Settings first = StartSettings(folder_, kToday, messages);
    EXPECT_EQ(first, DefaultSettings(kToday));
    ASSERT_TRUE(fs::exists(file()));
    const Settings second = StartSettings(folder_, "2030-01-01", messages);
    EXPECT_EQ(second, first);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(fs::exists(folder_ / "OvDefCn6c.ini.tmp"));
}

// The settings file lies in the data folder beside the patients' records: the owner's alone,
// also when it replaces a file that was readable by everyone.
TEST_F(SettingsFileTest, TheFileIsReadableByTheOwnerOnly) {
    const mode_t before = ::umask(022);
    WriteRaw("old");
    fs::permissions(file(), fs::perms(0644));
    std::ofstream(folder_ / "OvDefCn6c.ini.tmp") << "left from before";
    fs::permissions(folder_ / "OvDefCn6c.ini.tmp", fs::perms(0644));
    const bool saved = SaveSettingsFile(file(), DefaultSettings(kToday)).ok;
    ::umask(before);
    ASSERT_TRUE(saved);
    EXPECT_EQ(fs::status(file()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SettingsFileTest, FileIsGbkWithCrlfAndSeventyEightLines) {
    ASSERT_TRUE(SaveSettingsFile(file(), DefaultSettings(kToday)).ok);
    const std::string bytes = ReadRaw();
    std::size_t crlf = 0;
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos;
         at = bytes.find("\r\n", at + 2)) {
        ++crlf;
    }
    EXPECT_EQ(crlf, 78u);
    EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1);
    EXPECT_NE(bytes.find("Olva\xBE\xAD\xC2\xE7"), std::string::npos);  // "Olva经络" in GBK
    EXPECT_EQ(bytes.find("经络"), std::string::npos);
    EXPECT_EQ(bytes.substr(0, 6), "4000\r\n");
}

TEST_F(SettingsFileTest, EveryValueRoundTrips) {
    Settings s = DefaultSettings(kToday);
    s.fullScales.probeStandard = 3600;
    s.fullScales.channelHigh = 5200;
    s.analysis.printOptions = std::string(42, '1');
    s.measuring.sensitivityMicroAmps = 2.5;
    s.user.systemTitle = "测试诊所 系统";
    s.user.reportHeader.userLine2 = "  前后空格保留  ";
    s.locator.sound = false;
    s.locator.keepMaximum = true;
    s.locator.maximumMicroAmps = 87.3;
    s.locator.highPotential = true;
    s.measuring.input = 3;
    s.measuring.ldsTimeMs = 1234;
    s.measuring.automatic = false;
    s.measuring.userProgramme = true;
    s.measuring.sound = Sound::kSingle;
    s.measuring.pictureKind = PictureKind::kDrawing;
    s.calibration.sound = Sound::kMute;
    s.user.functionButtons.flags = "010101";
    s.user.functionButtons.buttons[4] = {"功能5", "记事本", "D:\\工具\\note.exe",
                                         "C:\\资料\\a b.txt"};
    s.meridians.orderMode = 2;
    s.meridians.userOrder = {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    s.meridians.coefficientMode = 2;
    s.meridians.userCoefficients[0] = 0.85;
    s.meridians.userCoefficients[11] = 1.1388;
    s.analysis.balanceFigureMode = 0;
    ASSERT_TRUE(SaveSettingsFile(file(), s).ok);
    const Settings back = Load();
    EXPECT_EQ(back, s);
    EXPECT_EQ(back.meridians.userCoefficients[0], 0.85);
}

TEST_F(SettingsFileTest, NumberLinesFollowTheirReadingRules) {
    struct Case {
        int line;
        std::string text;
        double expected;
    };
    const Case cases[] = {
        {1, "1500", 4000},   {1, "abc", 4000},  {1, "3600", 3600},
        {1, "", 4000},       {1, "1999", 4000}, {1, "2000", 2000},
        {1, " 3600 ", 3600}, {1, "-5", 4000},   {1, "99999999999", 4000},
        {1, "3600.5", 4000}, {4, "1500", 4000}, {4, "4500", 4500},
        {6, "abc", 1.0},     {6, "0.5", 0.5},   {6, "0,5", 0.5},
        {6, "nan", 1.0},     {6, "inf", 1.0},   {15, "x", 2},
        {15, "7", 7},        {16, "?", 0.0},    {18, "", 1},
        {23, "2", 2},        {25, "2s", 2000},  {26, "", 500},
        {52, "a", 0},        {53, "x", 1},      {60, "", 8},
        {65, "", 0},         {66, "abc", 1.0},  {66, "0.85", 0.85},
        {77, "1e400", 1.0},  {78, "", 1},
    };
    for (const Case& c : cases) {
        WriteDefaultsWithLine(c.line, c.text);
        const Settings s = Load();
        const std::vector<std::string> lines = FormatSettingsLines(s);
        EXPECT_EQ(std::stod(lines[static_cast<std::size_t>(c.line - 1)]), c.expected)
            << "line " << c.line << " text '" << c.text << "'";
    }
}

// Sound (1 standard, 2 single, 0 mute), picture kind (1 photo, 2 drawing, 3 composite),
// measuring mode (1 automatic, 0 manual) and programme (0 preset, 1 user-defined) keep their
// numbers in the file; a number without a meaning reads as the default.
TEST_F(SettingsFileTest, ChoiceLinesReadAsTheirMeaning) {
    struct Case {
        int line;
        std::string text;
        std::string expected;  // as written back
    };
    const Case cases[] = {
        {18, "2", "2"}, {18, "3", "3"},  {18, "9", "1"}, {18, "0", "1"}, {18, "x", "1"},
        {19, "0", "0"}, {19, "2", "2"},  {19, "5", "1"}, {19, "", "1"},  {20, "0", "0"},
        {20, "2", "2"}, {20, "-1", "1"}, {22, "0", "0"}, {22, "7", "1"}, {22, "", "1"},
        {24, "1", "1"}, {24, "2", "0"},  {24, "", "0"},
    };
    for (const Case& c : cases) {
        WriteDefaultsWithLine(c.line, c.text);
        const std::vector<std::string> lines = FormatSettingsLines(Load());
        EXPECT_EQ(lines[static_cast<std::size_t>(c.line - 1)], c.expected)
            << "line " << c.line << " text '" << c.text << "'";
    }
    WriteDefaultsWithLine(19, "2");
    EXPECT_EQ(Load().measuring.sound, Sound::kSingle);
    WriteDefaultsWithLine(18, "3");
    EXPECT_EQ(Load().measuring.pictureKind, PictureKind::kComposite);
    WriteDefaultsWithLine(20, "0");
    EXPECT_EQ(Load().calibration.sound, Sound::kMute);
}

TEST_F(SettingsFileTest, TextAndFlagLinesFollowTheirReadingRules) {
    struct Case {
        int line;
        std::string text;
        std::string expected;  // as written back
    };
    const Case cases[] = {
        {5, "", kDefaultPrintOptions},
        {5, "0101", "0101"},
        {7, "", kToday},
        {7, "2025/3/1", "2025/3/1"},
        {8, "   ", kDefaultSystemTitle},
        {8, " 我的系统", " 我的系统"},
        {9, "", kDefaultReportTitle},
        {12, "", kDefaultReservedText},
        {13, "1", "1"},
        {13, "yes", "0"},
        {13, "", "0"},
        {14, "1", "1"},
        {17, "2", "0"},
        {27, "", kBlankFunctionButtonFlags},
        {27, "0", "0"},
        {28, "", ""},
        {34, "", ""},
        {40, " prog.exe ", " prog.exe "},
    };
    for (const Case& c : cases) {
        WriteDefaultsWithLine(c.line, c.text);
        const std::vector<std::string> lines = FormatSettingsLines(Load());
        EXPECT_EQ(lines[static_cast<std::size_t>(c.line - 1)], c.expected)
            << "line " << c.line << " text '" << c.text << "'";
    }
}

TEST(FunctionButtonFlags, ShortOrZeroCharactersDecideVisibility) {
    struct Case {
        std::string flags;
        std::array<bool, 6> shown;
    };
    const Case cases[] = {
        {"0", {false, true, true, true, true, true}},
        {"111000", {true, true, true, false, false, false}},
        {"000000", {false, false, false, false, false, false}},
        {"1x0", {true, true, false, true, true, true}},
        {"", {true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        Settings s;
        s.user.functionButtons.flags = c.flags;
        for (int n = 1; n <= 6; ++n) {
            EXPECT_EQ(s.user.functionButtons.Visible(n), c.shown[static_cast<std::size_t>(n - 1)])
                << "flags '" << c.flags << "' button " << n;
        }
    }
}

TEST_F(SettingsFileTest, ReadsUtf8AndLfAndGbkWithBom) {
    std::string utf8;
    for (const auto& l : FormatSettingsLines(DefaultSettings(kToday))) utf8 += l + "\n";
    WriteRaw("\xEF\xBB\xBF" + utf8);
    EXPECT_EQ(Load(), DefaultSettings(kToday));

    WriteDefaultsWithLine(8, "\xBE\xAD\xC2\xE7");  // GBK 经络 in an otherwise UTF-8 file
    EXPECT_EQ(Load().user.systemTitle, "经络");
}

TEST_F(SettingsFileTest, DamagedFilesReadAsDefaultsLineByLine) {
    std::mt19937 random(7);
    std::string noise(20000, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xFF);

    const std::string hugeLine(10 * 1024 * 1024, '7');
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"random bytes", noise},
        {"10 MB first line", hugeLine + "\r\n3600\r\n"},
        {"10 MB title", "3000\r\n3000\r\n3000\r\n3000\r\n\r\n1.5\r\n\r\n" + hugeLine},
        {"only CR", std::string(500, '\r')},
    };
    for (const Case& c : cases) {
        WriteRaw(c.bytes);
        Settings s;
        ASSERT_TRUE(LoadSettingsFile(file(), kToday, s).ok) << c.name;
        EXPECT_GE(s.fullScales.probeStandard, kMinimumFullScale) << c.name;
        EXPECT_LE(s.user.systemTitle.size(), kMaxSettingsLineBytes) << c.name;
        for (const auto& line : FormatSettingsLines(s)) {
            EXPECT_LE(line.size(), kMaxSettingsLineBytes) << c.name;
        }
    }
    WriteRaw("");
    const Settings empty = Load();
    EXPECT_EQ(empty.fullScales.probeStandard, 4000);
    EXPECT_EQ(empty.user.systemTitle, kDefaultSystemTitle);
    EXPECT_EQ(empty.calibration.date, kToday);
    EXPECT_EQ(empty.user.functionButtons.flags, kBlankFunctionButtonFlags);
    EXPECT_EQ(empty.meridians.userOrder,
              (std::array<int, 12>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    WriteRaw(hugeLine + "\r\n3600\r\n");
    const Settings huge = Load();
    EXPECT_EQ(huge.fullScales.probeStandard, 4000);
    EXPECT_EQ(huge.fullScales.probeHigh, 3600);

    WriteRaw("3000\n2500\n");  // missing lines
    const Settings shortFile = Load();
    EXPECT_EQ(shortFile.fullScales.probeHigh, 2500);
    EXPECT_EQ(shortFile.fullScales.channelStandard, 4000);
    EXPECT_EQ(shortFile.analysis.balanceFigureMode, 1);
}

TEST_F(SettingsFileTest, LineBreaksInsideTextsDoNotShiftLaterLines) {
    Settings s = DefaultSettings(kToday);
    s.user.reportHeader.userLine1 = "第一行\r\n第二行";
    s.user.functionButtons.buttons[0].description = "a\nb";
    ASSERT_TRUE(SaveSettingsFile(file(), s).ok);
    const Settings back = Load();
    EXPECT_EQ(back.user.reportHeader.userLine1, "第一行  第二行");
    EXPECT_EQ(back.user.reportHeader.userLine2, s.user.reportHeader.userLine2);
    EXPECT_EQ(back.analysis.balanceFigureMode, s.analysis.balanceFigureMode);
    EXPECT_EQ(back.meridians.userCoefficients, s.meridians.userCoefficients);
}

TEST_F(SettingsFileTest, FailedSaveKeepsTheOldFileAndReportsKindSix) {
    Settings old = DefaultSettings(kToday);
    old.user.systemTitle = "旧的标题";
    ASSERT_TRUE(SaveSettingsFile(file(), old).ok);
    const std::string before = ReadRaw();

    // A folder where the temporary file would go makes the write fail.
    fs::create_directory(folder_ / "OvDefCn6c.ini.tmp");
    Settings changed = old;
    changed.user.systemTitle = "新的标题";
    RecordingPresenter messages;
    EXPECT_FALSE(SaveSettings(folder_, changed, messages));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, kInformImportant);
    EXPECT_NE(messages.shown[0].second.find("OvDefCn6c.ini"), std::string::npos);
    EXPECT_EQ(ReadRaw(), before);
}

TEST_F(SettingsFileTest, UnwritableOrUnreadablePlacesAreReportedAndTheRunGoesOn) {
    // The data folder is a plain file, so nothing can be created inside it.
    const fs::path notAFolder = folder_ / "plain";
    std::ofstream(notAFolder) << "x";
    RecordingPresenter messages;
    const Settings s = StartSettings(notAFolder, kToday, messages);
    EXPECT_EQ(s, DefaultSettings(kToday));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, kInformImportant);

    // The settings file is a folder: it exists but cannot be read.
    fs::create_directory(file());
    messages.shown.clear();
    Settings kept = DefaultSettings(kToday);
    kept.user.systemTitle = "内存中的值";
    EXPECT_FALSE(LoadSettings(folder_, kToday, kept, messages));
    EXPECT_EQ(kept.user.systemTitle, "内存中的值");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, kInformImportant);
    const Settings started = StartSettings(folder_, kToday, messages);
    EXPECT_EQ(started, DefaultSettings(kToday));
}

TEST_F(SettingsFileTest, ReadOnlyFileIsReportedAndLeftAsItIs) {
    Settings old = DefaultSettings(kToday);
    old.user.systemTitle = "只读的标题";
    ASSERT_TRUE(SaveSettingsFile(file(), old).ok);
    fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = ReadRaw();
    RecordingPresenter messages;
    EXPECT_FALSE(SaveSettings(folder_, DefaultSettings(kToday), messages));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, kInformImportant);
    EXPECT_NE(messages.shown[0].second.find("OvDefCn6c.ini"), std::string::npos);
    EXPECT_EQ(ReadRaw(), before);
    EXPECT_FALSE(fs::exists(folder_ / "OvDefCn6c.ini.tmp"));
    fs::permissions(file(), fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(SettingsFileTest, StartTellsWhetherAnExistingFileCouldNotBeRead) {
    RecordingPresenter messages;
    bool unreadable = true;
    StartSettings(folder_, kToday, messages, &unreadable);  // missing: defaults written
    EXPECT_FALSE(unreadable);
    StartSettings(folder_, kToday, messages, &unreadable);  // read back
    EXPECT_FALSE(unreadable);
    fs::remove(file());
    fs::create_directory(file());
    StartSettings(folder_, kToday, messages, &unreadable);
    EXPECT_TRUE(unreadable);
}

TEST(SettingsFileText, SplitKeepsAtMostSeventyEightLines) {
    std::string bytes;
    for (int i = 1; i <= 100; ++i) bytes += std::to_string(i) + "\r\n";
    const std::vector<std::string> lines = SplitSettingsText(bytes);
    ASSERT_EQ(lines.size(), 78u);
    EXPECT_EQ(lines.front(), "1");
    EXPECT_EQ(lines.back(), "78");
    EXPECT_EQ(SplitSettingsText("a\r\nb").size(), 2u);
    EXPECT_EQ(SplitSettingsText("a\n\nb\n").size(), 3u);
}

}  // namespace
}  // namespace olva
