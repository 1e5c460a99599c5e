#pragma once
// Shared pieces of the record store tests: a temporary data folder, recording message and
// start-up views, and old databases of earlier layouts.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/messages.h"
#include "support/scriptedmessages.h"
#include "store/database.h"
#include "store/startupview.h"

namespace olva::store::test {

// A fresh folder under the system's temporary folder, removed at the end of the test.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

using RecordingMessages = ::olva::test::ScriptedMessages;

class RecordingView : public StartupView {
public:
    void SetStatus(const std::string& text) override { events.push_back("status " + text); }
    void SetCaption(const std::string& text) override { events.push_back("caption " + text); }
    void SetProgress(int percent) override {
        events.push_back("progress " + std::to_string(percent));
    }
    void SetLamps(const StageLamps& value) override;
    void ProcessEvents() override { ++pumps; }
    void RequestClose() override { closeRequested = true; }

    std::vector<std::string> events;
    StageLamps lamps{};
    int pumps = 0;
    bool closeRequested = false;
};

// The shipped files (template, knowledge base, maker's programmes) written into folder.
void PutShippedFiles(const std::filesystem::path& folder);

// An old database of an earlier layout: the four tables with the given OvData and OvPro
// fields left out.
struct OldLayout {
    bool withStd = true;
    int proGroupFields = 13;  // how many of ProFN, ProScrp1..4, ProPrg1..4, ProParm1..4
    bool withAge = true;      // ProAGL, ProAGH
    bool withEmail = true;    // a required OvCust field
};
void MakeOldDatabase(const std::filesystem::path& path, const OldLayout& layout = {});

// Adds a subject and its measurements (MeDate values) through plain bound statements.
void AddSubject(Database& db, const std::string& custNo, const std::string& name,
                double birth, const std::vector<double>& measurementDates);

std::string ReadFileBytes(const std::filesystem::path& path);

// The two engines a main database may live on: the data folder's file, or the database
// server that workstations share. Suites over the main database run on both.
enum class Engine { kFile, kServer };
std::string EngineName(const ::testing::TestParamInfo<Engine>& info);
inline const auto kBothEngines = ::testing::Values(Engine::kFile, Engine::kServer);

// The address of the throwaway test server (built in, or OLVA_TEST_SERVER) with a schema of
// its own, made here: every test sees only its own tables. ctest starts the server first.
std::string FreshServerUri();
// An empty main database with every table: in memory, or on the test server in a schema of
// its own.
std::unique_ptr<Database> FreshMainDatabase(Engine engine);
// Makes every statement of that kind ("DELETE", "UPDATE OF CustNo") on the table fail, on
// either engine: a failure in the middle of a change.
void RefuseOn(Database& db, const std::string& event, const std::string& table);
int CountRows(const std::filesystem::path& dbFile, const std::string& table);

}  // namespace olva::store::test
