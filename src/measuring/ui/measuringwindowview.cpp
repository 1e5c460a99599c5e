// What the measuring rules show, drawn by the measuring window.

#include <QAction>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>

#include "measuring/ui/gaugewidget.h"
#include "measuring/ui/measuringgrid.h"
#include "measuring/ui/measuringwindow.h"
#include "measuring/ui/parameterspanel.h"
#include "measuring/ui/pointpanel.h"
#include "measuring/ui/readingspanel.h"
#include "model/datetime.h"
#include "widgets/qtformat.h"

namespace olva::measuring {
void MeasuringWindow::ShowPoint(int position) {
    points_->ShowPoint(position,
                       session_ ? session_->Parameters().pictureKind : PictureKind::kPhoto);
    grid_->MarkPosition(position);
    if (c_.pointShown) c_.pointShown(c_.session.meridians.Position(position).point);
}

void MeasuringWindow::ClearPoint() {
    points_->Clear();
    grid_->MarkPosition(0);
}

void MeasuringWindow::SetStatusLine(const std::string& text) { status_->setText(Q(text)); }

void MeasuringWindow::SetAverage(const std::string& text) { average_->setText(Q(text)); }

void MeasuringWindow::SetLed(LedState state) { readings_->SetLed(state); }

void MeasuringWindow::SetReading(double microAmps, double compensatedMicroAmps) {
    readings_->SetReading(microAmps, compensatedMicroAmps);
}

void MeasuringWindow::SetProgress(const std::string& text) { readings_->SetProgress(Q(text)); }

void MeasuringWindow::SetBars(int timePercent, int readingPercent, int compensatedPercent) {
    readings_->SetBars(timePercent, readingPercent, compensatedPercent);
}

void MeasuringWindow::SetQuality(const QualityDisplay& quality) { readings_->SetQuality(quality); }

void MeasuringWindow::SetSamplingRate(int readings) { readings_->SetSamplingRate(readings); }

void MeasuringWindow::SetCountdown(const std::optional<std::string>& text) {
    readings_->SetCountdown(text ? Q(*text) : QString(), text.has_value());
}

int MeasuringWindow::GaugeWidth() const { return gauge_->width(); }
int MeasuringWindow::GaugeHeight() const { return gauge_->height(); }
void MeasuringWindow::ResetGauge(int pointMs) { gauge_->Reset(pointMs); }
void MeasuringWindow::DrawTrace(GaugePoint from, GaugePoint to) { gauge_->DrawTrace(from, to); }

void MeasuringWindow::RefreshGrid(GridMode mode) {
    grid_->Refresh(mode, c_.session.record);
    toggle_->setText(mode == GridMode::kValues ? QStringLiteral("测量检定值")
                                               : QStringLiteral("经络能量值"));
}

void MeasuringWindow::MarkDoubtful(const std::vector<int>& positions) {
    grid_->MarkDoubtful(positions);
}

void MeasuringWindow::SetMeasuredAt(double meDate) {
    if (meDate <= 0) {
        date_->clear();
        time_->clear();
        measuredAge_->clear();
        return;
    }
    date_->setText(ShortDateText(meDate));
    time_->setText(LongTimeText(meDate));
    MeasurementRecord when;
    when.MeDate = meDate;
    measuredAge_->setText(Q(FormatAge(AgeAtMeasurement(when, c_.session.subject.Data()))));
}

void MeasuringWindow::SetControls(const MeasuringControls& k) {
    // A run is on while it can be stopped: the readings are shown as they come.
    readings_->SetLive(k.stop);
    measure_->setEnabled(k.measure);
    stop_->setEnabled(k.stop);
    start_->setEnabled(k.start);
    analysis_->setEnabled(k.analysis && static_cast<bool>(c_.analysis));
    compare_->setEnabled(k.compare && static_cast<bool>(c_.compare));
    save_->setEnabled(k.save && static_cast<bool>(c_.save));
    read_->setEnabled(k.read && static_cast<bool>(c_.read));
    clear_->setEnabled(k.clear);
    entry_->setEnabled(k.manualEntry && static_cast<bool>(c_.manualEntry));
    exit_->setEnabled(k.exit);
    potentialMenu_->setEnabled(k.potentialMenu);
    programmeMenu_->setEnabled(k.programmeMenu);
    parameters_->SetTimesEditable(k.timeSpinners);
    toggle_->setEnabled(k.gridModeToggle);
    remeasure_->setEnabled(k.remeasure);
    grid_->SetClickable(k.grid);
}

void MeasuringWindow::ShowPotential(bool high) {
    potential_->SetHigh(high);
    if (QAction* a = PotentialAction(high)) a->setChecked(true);
}

void MeasuringWindow::ShowSubject() {
    const CurrentSubject& s = c_.session.subject;
    number_->setText(Q(s.CustNo));
    name_->setText(Q(s.Name));
    tel_->setText(Q(s.Tel));
    if (s.DBirth > 0) {
        birth_->setText(ShortDateText(s.DBirth));
    } else {
        birth_->clear();
    }
    age_->setText(Q(FormatAge(PresentAge(s.Data(), c_.session.Now()))));
    sex_->setText(Q(SexText(s.Sex)));
    sex_->setStyleSheet(s.Sex
                            ? QStringLiteral("QPushButton { color: #006000; font-weight: bold; }")
                            : QStringLiteral("QPushButton { color: #c00000; font-weight: bold; }"));
}

void MeasuringWindow::ShowParameters(const MeasuringParameters& p) {
    if (QAction* a = InputAction(p.input)) a->setChecked(true);
    if (QAction* a = PotentialAction(p.highPotential)) a->setChecked(true);
    if (QAction* a = ModeAction(p.automatic)) a->setChecked(true);
    if (QAction* a = ProgrammeAction(p.userProgramme)) a->setChecked(true);
    if (QAction* a = SoundAction(p.sound)) a->setChecked(true);
    if (QAction* a = PictureAction(p.pictureKind)) a->setChecked(true);
    parameters_->Show(p);
    potential_->SetHigh(p.highPotential);
}

}  // namespace olva::measuring
