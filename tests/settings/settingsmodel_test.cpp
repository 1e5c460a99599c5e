#include "settings/settingsmodel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "settings/settingsfile.h"
#include "model/messages.h"
#include "support/scriptedmessages.h"

namespace olva {
namespace {

namespace fs = std::filesystem;

using SilentPresenter = ::olva::test::ScriptedMessages;

// The four model values reach the meridian model when a settings file is started.
TEST(SettingsModel, StartedFileChoosesCoefficientsAndOrder) {
    const fs::path folder =
        fs::temp_directory_path() / ("olva-settings-model-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    struct Case {
        const char* name;
        int coefficientMode;
        double userCoefficient1;
        int orderMode;
        DisplayOrder userOrder;
        double expectedCoefficientLU;
        double expectedCoefficientLR;
        DisplayOrder expectedOrder;
    };
    const DisplayOrder table{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const DisplayOrder reversed{12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    const DisplayOrder partner{1, 6, 2, 5, 3, 4, 7, 12, 8, 11, 9, 10};
    const DisplayOrder repeated{1, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const Case cases[] = {
        {"defaults", 0, 1.0, 0, table, 0.8541, 1.2424, table},
        {"no compensation", 1, 0.85, 0, table, 1.0, 1.0, table},
        {"user coefficients", 2, 0.85, 0, table, 0.85, 1.0, table},
        {"partner order", 0, 1.0, 1, reversed, 0.8541, 1.2424, partner},
        {"user order", 0, 1.0, 5, reversed, 0.8541, 1.2424, reversed},
        {"user order not a permutation", 0, 1.0, 5, repeated, 0.8541, 1.2424, table},
    };
    for (const Case& c : cases) {
        Settings s = DefaultSettings("2026-12-12");
        s.meridians.coefficientMode = c.coefficientMode;
        s.meridians.userCoefficients[0] = c.userCoefficient1;
        s.meridians.orderMode = c.orderMode;
        s.meridians.userOrder = c.userOrder;
        ASSERT_TRUE(SaveSettingsFile(SettingsFilePath(folder), s).ok);
        SilentPresenter messages;
        const StartedSettings started = StartSettingsWithModel(folder, "2026-12-12", messages);
        EXPECT_EQ(started.settings, s) << c.name;
        EXPECT_DOUBLE_EQ(started.meridians.Coefficient(1), c.expectedCoefficientLU) << c.name;
        EXPECT_DOUBLE_EQ(started.meridians.Coefficient(8), c.expectedCoefficientLR) << c.name;
        EXPECT_EQ(started.meridians.Order(), c.expectedOrder) << c.name;
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace olva
