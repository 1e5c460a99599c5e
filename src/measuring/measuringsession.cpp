#include "measuring/measuringsession.h"

#include <algorithm>

#include "device/instrument.h"
#include "model/datetime.h"
#include "model/gridcell.h"

namespace olva::measuring {

MeasuringSession::MeasuringSession(MeasuringContext context, MeasuringView& view,
                                   MeasuringParameters parameters)
    : c_(std::move(context)), view_(view), parameters_(parameters) {}

double MeasuringContext::Now() const { return now ? now() : NowDateTime(); }

std::vector<int> DoubtfulPositions(const MeridianModel& meridians, const MeasurementRecord& record,
                                   const MeasuredHere& measuredHere) {
    std::vector<int> positions;
    for (int k = 1; k <= kPointCount; ++k) {
        const auto i = static_cast<std::size_t>(meridians.Position(k).point - 1);
        // A value typed in, loaded or changed by hand since is not this window's reading.
        if (!measuredHere[i] || *measuredHere[i] != record.ME[i]) continue;
        if (record.Quality[i] < kDoubtfulBelow) positions.push_back(k);
    }
    return positions;
}

bool NewReadingReplaces(double earlierScore, double newScore) { return newScore > earlierScore; }

std::string DoubtfulStatus(int doubtful) {
    return std::to_string(doubtful) + " 个测定点品质偏低，可按 [重测] 重新测量";
}

std::string RemeasuredStatus(int replaced, int kept, int stillDoubtful) {
    std::string text = "重测完毕：";
    if (replaced > 0) text += std::to_string(replaced) + " 个测定点改用品质较高的新读值";
    if (replaced > 0 && kept > 0) text += "，";
    if (kept > 0) text += std::to_string(kept) + " 个测定点新读值品质未更高，保留原读值";
    if (stillDoubtful > 0) {
        text += "；仍有 " + DoubtfulStatus(stillDoubtful);
    } else {
        text += "；所有已测点品质均达 60 以上";
    }
    return text;
}

std::vector<int> MeasuringSession::Doubtful() const {
    return DoubtfulPositions(c_.meridians, c_.record, measuredHere_);
}

void MeasuringSession::ShowGrid() {
    view_.RefreshGrid(gridMode_);
    view_.MarkDoubtful(Doubtful());
}

uint32_t MeasuringSession::ElapsedSince(uint32_t sinceMs) const {
    return ElapsedMs(sinceMs, c_.clock.NowMs());
}

int MeasuringSession::Point() const { return c_.meridians.Position(position_).point; }

double MeasuringSession::Coefficient() const {
    return c_.meridians.Coefficient(c_.meridians.Position(position_).meridian);
}

int MeasuringSession::FullScaleNow(int input) const {
    const InstrumentInfo& info = c_.connection.Info();
    const int fullScale = ChooseFullScale(
        parameters_, {info.ownFullScale, info.fullScaleStandard, info.fullScaleHigh}, input,
        parameters_.highPotential);
    // A register that reads 0 must not leave the run without a unit.
    return fullScale > 0 ? fullScale : kDefaultFullScale;
}

void MeasuringSession::SetControls(const MeasuringControls& controls) {
    controls_ = controls;
    view_.SetControls(controls_);
}

void MeasuringSession::ApplyIdleControls() {
    MeasuringControls k;
    const bool complete = IsComplete(c_.record);
    k.analysis = complete;
    k.compare = complete;
    k.measure = k.read = k.manualEntry = k.exit = true;
    k.potentialMenu = k.programmeMenu = true;
    k.timeSpinners = parameters_.userProgramme;
    k.gridModeToggle = true;
    k.save = controls_.save;
    k.clear = controls_.clear;
    k.remeasure = !Doubtful().empty();
    SetControls(k);
}

void MeasuringSession::ShowAverage() {
    std::optional<double> avg = gridMode_ == GridMode::kValues
                                    ? AverageOfMeasured(c_.record.ME)
                                    : AverageQuality(c_.record.ME, c_.record.Quality);
    view_.SetAverage(avg ? FormatAverage(*avg) : std::string());
}

void MeasuringSession::Show() {
    view_.ShowSubject();
    view_.ShowParameters(parameters_);
    gridMode_ = GridMode::kValues;
    ShowGrid();
    ShowAverage();
    view_.SetMeasuredAt(c_.record.MeDate);
    view_.ShowPotential(parameters_.highPotential);
    view_.ClearPoint();
    view_.SetReading(0, 0);
    view_.SetProgress("off");
    view_.SetQuality(EmptyQualityDisplay());
    view_.SetBars(0, 0, 0);
    view_.SetSamplingRate(0);
    view_.SetCountdown(std::nullopt);
    view_.SetLed(LedState::kOff);
    view_.ResetGauge(0);
    const bool any = std::any_of(c_.record.ME.begin(), c_.record.ME.end(),
                                 [](double v) { return v != 0; });
    controls_.save = any && !UnchangedSinceStored();
    controls_.clear = any;
    ApplyIdleControls();
}

bool MeasuringSession::UnchangedSinceStored() const {
    return storedValues_ && *storedValues_ == c_.record.ME && storedDate_ == c_.record.MeDate;
}

void MeasuringSession::SaveClosed(bool stored) {
    if (stored) {
        storedValues_ = c_.record.ME;
        storedDate_ = c_.record.MeDate;
    }
    Show();
}

void MeasuringSession::StartRun() {
    if (running_) return;
    if (!c_.connection.Online()) {
        c_.messages.ShowMessage(kInformImportant, kOfflineMessage);
        return;
    }
    MeasuringControls k = controls_;
    k.gridModeToggle = k.remeasure = false;
    SetControls(k);
    gridMode_ = GridMode::kValues;
    ShowGrid();

    pointMs_ = parameters_.PointMs();
    dssMs_ = parameters_.DssMs();
    countsPerMicroAmp_ = FullScaleNow(parameters_.input) / 200.0;

    if (c_.record.MKEY > 0) {
        c_.link.PlayTone(ToneKind::kNotice);
        if (c_.messages.ShowMessage(kAskInquiry, kClearBeforeRunQuestion)) {
            ClearValues();
            view_.SetAverage({});
            view_.SetMeasuredAt(0);
            ShowGrid();
            k = controls_;
            k.save = k.clear = false;
            SetControls(k);
        }
    }
    if (!BeginRun(true)) return;
    position_ = 1;
    while (position_ <= kPointCount && !stop_) {
        if (MeasurePoint() == PointEnd::kStopped) break;
        ++position_;
    }
    EndRun();
}

void MeasuringSession::Remeasure() {
    if (running_) return;
    const std::vector<int> positions = Doubtful();
    if (positions.empty()) return;
    if (!c_.connection.Online()) {
        c_.messages.ShowMessage(kInformImportant, kOfflineMessage);
        return;
    }
    // The points join the measurement taken: they are measured at its potential, whatever
    // the menu was changed to since.
    parameters_.highPotential = c_.record.MeVota;
    view_.ShowPotential(parameters_.highPotential);
    MeasuringControls k = controls_;
    k.gridModeToggle = k.remeasure = false;
    SetControls(k);
    gridMode_ = GridMode::kValues;
    ShowGrid();
    pointMs_ = parameters_.PointMs();
    dssMs_ = parameters_.DssMs();
    countsPerMicroAmp_ = FullScaleNow(parameters_.input) / 200.0;

    remeasuring_ = true;
    remeasured_.clear();
    replaced_ = kept_ = 0;
    // The high potential was confirmed when the measurement was taken: no question now.
    BeginRun(false);
    for (std::size_t i = 0; i < positions.size() && !stop_; ++i) {
        position_ = positions[i];
        lastRemeasured_ = i + 1 == positions.size();
        if (MeasurePoint() == PointEnd::kStopped) break;
    }
    EndRun();
    remeasuring_ = false;
}

bool MeasuringSession::BeginRun(bool confirmHighPotential) {
    if (confirmHighPotential && parameters_.highPotential) {
        c_.link.PlayTone(ToneKind::kWarning);
        if (!c_.messages.ShowMessage(kAskImportant, kHighPotentialQuestion)) {
            ApplyIdleControls();
            return false;
        }
    }

    MeasuringControls k = controls_;
    k.potentialMenu = k.programmeMenu = k.timeSpinners = false;
    k.start = !parameters_.automatic;
    startFlag_ = false;
    k.grid = true;
    k.analysis = k.compare = k.manualEntry = k.save = k.clear = false;
    k.exit = k.measure = k.read = k.remeasure = false;
    k.stop = true;
    SetControls(k);
    running_ = true;

    scale_ = GaugeScale(view_.GaugeWidth(), view_.GaugeHeight(), pointMs_);
    view_.ResetGauge(pointMs_);

    c_.link.SendCommand("X0000");
    setUpFor_ = c_.connection.ConnectCount();
    lampCommands_.clear();
    c_.link.SendCommand(parameters_.highPotential ? "H0000" : "L0000");
    c_.link.SendCommand(InputIndicatorCommand(parameters_.input));
    SendInput(parameters_.automatic ? InputConnectCommand(parameters_.input) : "K0000");

    stop_ = false;
    return true;
}

void MeasuringSession::ClearValues() {
    c_.record.MKEY = 0;
    c_.pointsSinceCounterAdvanced = 0;
    c_.record.MEMO1.clear();
    c_.record.ME.fill(0);
    c_.record.Quality.fill(0);
    c_.record.MeDate = 0;
    newData_ = false;
    measuredHere_ = {};
    if (c_.resetViewState) c_.resetViewState();
}

MeasuringSession::PointEnd MeasuringSession::MeasurePoint() {
    threshold_ = parameters_.sensitivityMicroAmps * countsPerMicroAmp_;
    view_.ShowPoint(position_);
    for (;;) {
        Prepare();
        if (!WaitForContact()) return PointEnd::kStopped;
        BeginMeasuring();
        if (MeasuringLoop()) break;
    }
    Complete();
    AfterPoint();
    return PointEnd::kDone;
}

void MeasuringSession::Prepare() {
    ShowAverage();
    waiting_ = true;
    view_.SetStatusLine(parameters_.automatic ? kWaitingAutomatic : kWaitingManual);
    view_.SetBars(0, 0, 0);
    view_.SetSamplingRate(0);
    view_.SetProgress(FormatSeconds(pointMs_ / 1000.0));
    reference_ = 0;
    view_.SetLed(LedState::kWaiting);
    SendLamps({"F007F", "C0000"});
}

void MeasuringSession::SendInput(const std::string& command) {
    inputCommand_ = command;
    c_.link.SendCommand(command);
}

void MeasuringSession::SendLamps(std::vector<std::string> commands) {
    lampCommands_ = std::move(commands);
    for (const std::string& command : lampCommands_) c_.link.SendCommand(command);
}

void MeasuringSession::SetUpAgainAfterReplug() {
    // A replugged instrument starts idle: no potential, no input, lamps off. Without its
    // set-up it would read nothing and the run would wait at this point for ever.
    if (!c_.connection.Online() || c_.connection.ConnectCount() == setUpFor_) return;
    setUpFor_ = c_.connection.ConnectCount();
    c_.link.SendCommand(parameters_.highPotential ? "H0000" : "L0000");
    c_.link.SendCommand(InputIndicatorCommand(parameters_.input));
    if (!inputCommand_.empty()) c_.link.SendCommand(inputCommand_);
    for (const std::string& command : lampCommands_) c_.link.SendCommand(command);
}

bool MeasuringSession::WaitForContact() {
    for (;;) {
        c_.pump.ProcessEvents();
        if (stop_ || startFlag_) break;
        SetUpAgainAfterReplug();
        view_.SetReading(reference_ / countsPerMicroAmp_,
                         reference_ * Coefficient() / countsPerMicroAmp_);
        const unsigned r = c_.link.ReadCurrent();
        reference_ = r;
        if (parameters_.automatic && r > threshold_) {
            const unsigned r2 = c_.link.ReadCurrent();
            const unsigned r3 = c_.link.ReadCurrent();
            reference_ = (static_cast<double>(r2) + r3) / 2.0;
            if (reference_ > threshold_) break;
        }
    }
    if (startFlag_) {
        MeasuringControls k = controls_;
        k.start = false;
        SetControls(k);
        SendInput(InputConnectCommand(parameters_.input));
    }
    return !stop_;
}

void MeasuringSession::BeginMeasuring() {
    ring_.Fill(reference_);
    SendLamps({"C007F", "F0000"});
    view_.ResetGauge(pointMs_);
    view_.SetQuality(EmptyQualityDisplay());
    sd_ = 0;
}

bool MeasuringSession::MeasuringLoop() {
    view_.SetLed(LedState::kMeasuring);
    TickSchedule ticks(pointMs_, parameters_.sound);
    if (std::optional<ToneKind> tone = ticks.StartTone()) c_.link.PlayTone(*tone);
    view_.SetStatusLine(parameters_.automatic ? kMeasuringAutomatic : kMeasuringManual);

    sum_ = 0;
    count_ = 0;
    const uint32_t t0 = c_.clock.NowMs();
    GaugePoint last = scale_.Origin();
    bool tracing = false;
    int readingBar = 0;
    int compensatedBar = 0;
    const double c = countsPerMicroAmp_;
    for (;;) {
        SetUpAgainAfterReplug();
        double e = c_.link.ReadCurrent();
        // Without an instrument the exchange returns at once; let the window live.
        if (!c_.link.ReplyArrived()) c_.pump.ProcessEvents();
        if (parameters_.automatic && e <= threshold_) {
            e = c_.link.ReadCurrent();
            if (e <= threshold_) {
                view_.ResetGauge(pointMs_);
                view_.SetQuality(EmptyQualityDisplay());
                return false;
            }
        }
        const uint32_t elapsed = ElapsedSince(t0);
        const int remaining = pointMs_ - static_cast<int>(std::min<uint32_t>(elapsed, 1u << 30));
        if (std::optional<ToneKind> tone = ticks.Due(remaining)) c_.link.PlayTone(*tone);
        if (ticks.Ended()) {
            view_.SetBars(100, readingBar, compensatedBar);
            break;
        }
        const int timeBar = TimeBarPercent(elapsed, pointMs_);
        if (elapsed < kReferenceMs) {
            view_.DrawTrace(scale_.Origin(), scale_.Approach(elapsed));
            const double r = c_.link.ReadCurrent();
            reference_ = elapsed <= kReferenceFollowMs ? r : (r + reference_) / 2.0;
        } else {
            const GaugePoint p = scale_.Deviation(timeBar, e, reference_, c);
            view_.DrawTrace(tracing ? last : p, p);
            last = p;
            tracing = true;
        }
        if (remaining <= dssMs_) {
            sum_ += e;
            ++count_;
            view_.SetSamplingRate(count_);
        }
        ring_.Put(e);
        sd_ = ring_.StandardDeviation();
        const double microAmps = e / c;
        const double compensated = e * Coefficient() / c;
        view_.SetProgress(FormatSeconds(std::max(0, remaining) / 1000.0));
        view_.SetReading(microAmps, compensated);
        readingBar = ShareOf200Percent(microAmps);
        compensatedBar = ShareOf200Percent(compensated);
        view_.SetBars(timeBar, readingBar, compensatedBar);
        view_.SetQuality(MakeQualityDisplay(sd_));
    }
    return true;
}

void MeasuringSession::Complete() {
    // With an instrument that answers, some reading always falls into the averaging
    // window; should one exchange outlast it, the last twenty readings stand in.
    const double counts = count_ > 0 ? sum_ / count_ : ring_.Mean();
    const double value = counts / countsPerMicroAmp_;
    const double compensated = value * Coefficient();
    for (ToneKind tone : CompletionTones(parameters_.sound, LastPoint())) {
        c_.link.PlayTone(tone);
    }
    const int point = Point();
    const auto i = static_cast<std::size_t>(point - 1);
    if (remeasuring_) remeasured_.push_back(position_);
    const double score = 100 - sd_;
    const bool replaces = !remeasuring_ || NewReadingReplaces(c_.record.Quality[i], score);
    if (remeasuring_) ++(replaces ? replaced_ : kept_);
    if (replaces) {
        c_.record.ME[i] = value;
        c_.record.Quality[i] = score;
        measuredHere_[i] = value;
        samples_[i] = count_;
        // The record is measured at the potential of the run; storing it before the window
        // closes must not keep an older potential.
        c_.record.MeVota = parameters_.highPotential;
    }
    view_.ShowPotential(parameters_.highPotential);
    ShowGrid();
    view_.SetStatusLine(parameters_.automatic ? kFinishedAutomatic : kFinishedManual);

    ++c_.pointsSinceCounterAdvanced;
    // A re-reading that was not kept leaves the measurement as it was.
    if (replaces) {
        newData_ = true;
        c_.record.MeDate = c_.Now();
        view_.SetMeasuredAt(c_.record.MeDate);
    }
    waiting_ = false;

    view_.SetReading(value, compensated);
    view_.SetBars(100, ShareOf200Percent(value), ShareOf200Percent(compensated));
    view_.SetProgress("0.0");
    view_.SetLed(LedState::kDone);
    SendLamps(FinishedLampCommands(QualityColourOf(sd_)));
    // The average includes the point just finished, not only the points before it.
    ShowAverage();
    if (replaces && c_.resetViewState) c_.resetViewState();
}

bool MeasuringSession::ContactHeld() {
    const unsigned r = c_.link.ReadCurrent();
    if (r >= threshold_) return true;
    const double mean =
        (static_cast<double>(c_.link.ReadCurrent()) + c_.link.ReadCurrent()) / 2.0;
    return mean >= threshold_;
}

void MeasuringSession::AfterPoint() {
    if (parameters_.automatic) {
        const uint32_t t0 = c_.clock.NowMs();
        view_.SetCountdown(FormatCountdown(kAfterPointMs / 1000.0));
        for (;;) {
            c_.pump.ProcessEvents();
            // A stop asked for while the point was measured ends the run here.
            if (stop_) break;
            SetUpAgainAfterReplug();
            const uint32_t elapsed = ElapsedSince(t0);
            if (elapsed >= kAfterPointMs) {
                if (LastPoint()) break;
                c_.link.PlayTone(ToneKind::kAlert);
                view_.SetCountdown(FormatCountdown(0));
                if (!c_.messages.ShowMessage(kAskImportant, kTooLongQuestion)) {
                    MeasuringControls k = controls_;
                    k.grid = false;
                    SetControls(k);
                    stop_ = true;
                }
                break;
            }
            view_.SetCountdown(FormatCountdown((kAfterPointMs - elapsed) / 1000.0));
            if (!ContactHeld()) break;
        }
    } else {
        SendInput("K0000");
        const uint32_t t0 = c_.clock.NowMs();
        view_.SetCountdown(FormatCountdown(kManualRestMs / 1000.0));
        for (;;) {
            c_.pump.ProcessEvents();
            const uint32_t elapsed = ElapsedSince(t0);
            if (elapsed >= kManualRestMs || stop_) break;
            view_.SetCountdown(FormatCountdown((kManualRestMs - elapsed) / 1000.0));
        }
        MeasuringControls k = controls_;
        k.start = true;
        SetControls(k);
        view_.SetCountdown(FormatCountdown(0));
        view_.SetReading(0, 0);
        view_.SetProgress(FormatSeconds(pointMs_ / 1000.0));
    }
    startFlag_ = false;
    view_.SetCountdown(std::nullopt);
}

void MeasuringSession::EndRun() {
    view_.ClearPoint();
    view_.SetLed(LedState::kOff);
    view_.SetSamplingRate(0);
    c_.link.SendCommand("X0000");
    running_ = false;
    waiting_ = false;
    startFlag_ = false;
    controls_.save = controls_.clear = newData_;
    if (UnchangedSinceStored()) controls_.save = false;
    ApplyIdleControls();
    view_.SetReading(0, 0);
    view_.SetProgress("off");
    view_.SetQuality(EmptyQualityDisplay());
    view_.SetBars(0, 0, 0);
    view_.ResetGauge(0);
    // The status line tells of the doubtful points, or after "重测" what it changed.
    ShowGrid();
    const int doubtful = static_cast<int>(Doubtful().size());
    if (remeasuring_ && !remeasured_.empty()) {
        view_.SetStatusLine(RemeasuredStatus(replaced_, kept_, doubtful));
    } else {
        view_.SetStatusLine(doubtful > 0 ? DoubtfulStatus(doubtful) : std::string());
    }
}

void MeasuringSession::PressStart() {
    if (running_ && !parameters_.automatic) startFlag_ = true;
}

void MeasuringSession::GridClicked(int row, int column) {
    if (!running_ || !waiting_) return;
    const int position = PositionAtCell(row, column);
    if (position < 1) return;
    position_ = position;
    view_.ShowPoint(position_);
}

void MeasuringSession::ToggleGridMode() {
    if (running_) return;
    gridMode_ = gridMode_ == GridMode::kValues ? GridMode::kQuality : GridMode::kValues;
    ShowGrid();
    ShowAverage();
}

void MeasuringSession::Clear() {
    if (running_) return;
    if (!c_.messages.ShowMessage(kAskInquiry, kClearQuestion)) return;
    ClearValues();
    c_.record.CustNo.clear();
    c_.subject = CurrentSubject{};
    gridMode_ = GridMode::kValues;
    view_.SetAverage({});
    ShowGrid();
    view_.SetMeasuredAt(0);
    controls_.save = controls_.clear = false;
    ApplyIdleControls();
    view_.ShowSubject();
    view_.ShowPotential(parameters_.highPotential);
}

void MeasuringSession::AnalysisClosed() {
    if (c_.pointsSinceCounterAdvanced <= kPointsPerCount) return;
    // Without an instrument nothing is counted; the points wait for the next time.
    if (!c_.connection.Online()) return;
    if (c_.link.IncrementMeasurementCounter() != 0) c_.pointsSinceCounterAdvanced = 0;
}

void MeasuringSession::RecordsClosed(bool loaded) {
    if (loaded) {
        parameters_.highPotential = c_.record.MeVota;
        c_.pointsSinceCounterAdvanced = 0;
        newData_ = false;
        measuredHere_ = {};
        if (c_.resetViewState) c_.resetViewState();
    }
    Show();
}

void MeasuringSession::ManualEntryClosed() {
    parameters_.highPotential = c_.record.MeVota;
    Show();
}

void MeasuringSession::Closing() { c_.record.MeVota = parameters_.highPotential; }

void MeasuringSession::SetInput(int input) {
    parameters_.input = std::clamp(input, 0, 4);
    if (!running_) return;
    if (parameters_.automatic) SendInput(InputConnectCommand(parameters_.input));
    c_.link.SendCommand(InputIndicatorCommand(parameters_.input));
}

void MeasuringSession::SetAutomatic(bool automatic) {
    parameters_.automatic = automatic;
    if (!running_) return;
    MeasuringControls k = controls_;
    if (automatic) {
        k.start = false;
        SetControls(k);
        SendInput(InputConnectCommand(parameters_.input));
    } else {
        SendInput("K0000");
        k.start = true;
        SetControls(k);
    }
}

void MeasuringSession::SetSensitivity(double microAmps) {
    parameters_.sensitivityMicroAmps = std::clamp(microAmps, kMinSensitivity, kMaxSensitivity);
    threshold_ = parameters_.sensitivityMicroAmps * FullScaleNow(parameters_.input) / 200.0;
}

void MeasuringSession::SetPotential(bool high) {
    if (running_) return;
    parameters_.highPotential = high;
    view_.ShowPotential(high);
}

void MeasuringSession::SetUserProgramme(bool user) {
    if (running_) return;
    parameters_.userProgramme = user;
    view_.ShowParameters(parameters_);
    ApplyIdleControls();
}

void MeasuringSession::SetLdsMs(int ms) {
    if (running_) return;
    parameters_.ldsMs = std::clamp(ms / 100 * 100, kMinLdsMs, kMaxLdsMs);
}

void MeasuringSession::SetDssMs(int ms) {
    if (running_) return;
    parameters_.dssMs = std::clamp(ms / 100 * 100, kMinDssMs, kMaxDssMs);
}

void MeasuringSession::SetSound(Sound sound) { parameters_.sound = sound; }

void MeasuringSession::SetPictureKind(PictureKind kind) {
    parameters_.pictureKind = kind;
    if (running_) view_.ShowPoint(position_);
}

}  // namespace olva::measuring
