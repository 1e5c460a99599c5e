#pragma once
// Starts what a function button, a test button or the web line names. Programs start
// with their arguments as a list (never through a shell); documents and web addresses
// open through the desktop's opener. Nothing is checked and nothing is shown.

#include <string>

#include "settings/launch.h"

namespace olva {

void LaunchExternal(const std::string& program, const std::string& parameter);

// Carries out a decision already made.
void CarryOutLaunch(const LaunchPlan& plan);

}  // namespace olva
