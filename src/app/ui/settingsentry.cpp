#include "app/ui/settingsentry.h"

#include "settings/reportheader.h"
#include "app/ui/settingswindow.h"

namespace olva {

void OpenSettings(QWidget* parent, const ProgramParts& parts) {
    SettingsWindow settings(parts.settings, parts.dataFolder, parts.messages, parent, parts.launch);
    settings.exec();
    if (parts.reloadMeridians) parts.reloadMeridians();
}

void AskForReportHeader(QWidget* parent, const ProgramParts& parts) {
    bool& asked = parts.state.reportHeaderAsked;
    if (asked || !ReportHeaderUnset(parts.settings.user.reportHeader)) return;
    asked = true;
    if (!parts.messages.ShowMessage(kAskInquiry, kReportHeaderQuestion)) return;
    SettingsWindow settings(parts.settings, parts.dataFolder, parts.messages, parent, parts.launch);
    settings.ShowReportHeaderFields();
    settings.exec();
    if (parts.reloadMeridians) parts.reloadMeridians();
}

}  // namespace olva
