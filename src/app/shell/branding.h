#pragma once
// The texts that name the product and its maker, shown by the main window, the tray,
// the status window and the about box.

namespace olva::branding {

inline constexpr const char* kApplicationTitle = "Torvix Ov-Professional";
inline constexpr const char* kProductName = "O.L.V.A.";
inline constexpr const char* kWindowTitle = "O.L.V.A. Professional 经络能量分析系统";
inline constexpr const char* kProductLine = "O.L.V.A. Professional Version 6.5.0";
inline constexpr const char* kEditionLine = "O.L.V.A. Professional 经络能量分析系统 专业版";
inline constexpr const char* kVersionLine = "OV-Professional Ver: 6.5.0 cn";
inline constexpr const char* kLanguageLine = "简体字中文版";
inline constexpr const char* kMakerLine = "Torvix 经络科技 出品";
inline constexpr const char* kCopyrightLine = "Copyright (C) Torvix. All rights reserved.";
inline constexpr const char* kNoInstrument = "None!";

}  // namespace olva::branding
