#include "app/ui/launchexternal.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace olva {

void LaunchExternal(const std::string& program, const std::string& parameter) {
    CarryOutLaunch(PlanLaunch(program, parameter, SystemDriveFolders()));
}

void CarryOutLaunch(const LaunchPlan& plan) {
    switch (plan.action) {
        case LaunchPlan::Action::kNothing:
            return;
        case LaunchPlan::Action::kStartProgram: {
            QStringList arguments;
            for (const std::string& a : plan.arguments) arguments << QString::fromStdString(a);
            QProcess::startDetached(QString::fromStdString(plan.program), arguments);
            return;
        }
        case LaunchPlan::Action::kOpenDocument: {
            const QString document = QString::fromStdString(plan.document);
            QDesktopServices::openUrl(plan.documentIsLocalFile ? QUrl::fromLocalFile(document)
                                                               : QUrl::fromUserInput(document));
            return;
        }
    }
}

}  // namespace olva
