#pragma once
// What the analysis window works on, all owned by the main window (or the measuring
// window that opens it): the main database, the current measurement and subject, the
// settings with the meridian model, what the window remembers between visits, the
// message window and the instrument's tone.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "analysis/session/analysischoices.h"
#include "model/measurementrecord.h"
#include "model/meridianmodel.h"
#include "model/messages.h"
#include "model/tonekind.h"
#include "store/database.h"
#include "records/subjectrecord.h"
#include "settings/settings.h"

namespace olva {

struct AnalysisContext {
    store::Database& db;
    // The current measurement: analysed on opening; its notes (MEMO1) follow the treatment
    // record while it is on display.
    MeasurementRecord& record;
    CurrentSubject& subject;
    // Print options and balance-figure mode kept from the last time.
    AnalysisOptions options;
    // The header of the printed report; the program's own, as askReportHeader may change it.
    const ReportHeader& reportHeader;
    const MeridianModel& meridians;
    AnalysisChoices& choices;
    MessagePresenter& messages;
    // Plays a signal tone of the instrument (1 before a notice); may be empty.
    ToneFn playTone;
    // The present local date-time; NowDateTime when empty.
    std::function<double()> now;
    // Keeps the print options and balance-figure mode when the window closes; the program
    // writes them into the settings file. May be empty.
    std::function<void(const AnalysisOptions&)> storeOptions;
    // Folder holding DATA/ with the chart background pictures; the program's folder
    // when empty.
    std::filesystem::path pictureFolder;
    // The maker's programmes ("olvaMCn.mdb"), read only; none when null.
    store::Database* maker = nullptr;
    // Starts the program of a programme's custom key with its parameters; nothing runs
    // when empty.
    std::function<void(const std::string&, const std::string&)> launch = {};
    // The knowledge base "olvaCn.mdb" whose texts pages 3 to 5 show; none leaves the
    // panels empty.
    store::Database* knowledge = nullptr;
    // Opens the course over visits of the subject with that number (as stored) and returns
    // the MKEY of a visit chosen there to be shown here instead, none when it was closed
    // without. Empty hides "趋势分析".
    std::function<std::optional<std::int64_t>(const std::string& custNo)> openHistory = {};

    // Called before each print: asks once in a run, while the report header is unset,
    // whether to fill it in now (the settings then hold the new lines). May be empty.
    std::function<void()> askReportHeader = {};

    double Now() const;
    void Tone(ToneKind kind) const {
        if (playTone) playTone(kind);
    }
};

}  // namespace olva
