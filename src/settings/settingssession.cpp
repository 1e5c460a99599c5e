/*
 * Maps the user part of Settings to the window's form and back, and runs the window's actions
 * through SettingsSession. Open shows FormFrom of the current user settings. Save rebuilds them
 * with UserSettingsFrom, writes the full settings through the Writer, keeps them through the
 * Keeper and closes the view. Test hands a row's trimmed program and parameter to the Launcher.
 * The session holds references to the settings, view and message presenter, which must outlive it.
 */
#include "settings/settingssession.h"

#include "model/messages.h"

namespace olva {
namespace {

// Blanks at either end go, as the window's fields drop them: ASCII white space, the
// no-break space and the ideographic (full-width) space.
std::size_t BlankAt(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (at >= text.size()) return 0;
    const unsigned char c = byte(at);
    // '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return; the two-
    // and three-byte cases are checked only when the whole sequence fits.
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    if (c == 0xC2 && at + 1 < text.size() && byte(at + 1) == 0xA0) return 2;
    if (c == 0xE3 && at + 2 < text.size() && byte(at + 1) == 0x80 && byte(at + 2) == 0x80) {
        return 3;
    }
    return 0;
}

std::size_t BlankBefore(const std::string& text, std::size_t end) {
    for (std::size_t length : {std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
        // Tries 1, 2 and 3 bytes back. ASCII blank bytes never occur inside a multi-byte UTF-8
        // sequence, so a one-byte match cannot split one.
        if (end >= length && BlankAt(text, end - length) == length) return length;
    }
    return 0;
}

std::string Trimmed(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end) {
        const std::size_t n = BlankAt(text, begin);
        if (n == 0) break;
        begin += n;
    }
    while (end > begin) {
        const std::size_t n = BlankBefore(text, end);
        if (n == 0) break;
        end -= n;
    }
    return text.substr(begin, end - begin);
}

}  // namespace

UserSettingsForm FormFrom(const UserSettings& values) {
    UserSettingsForm form;
    form.systemTitle = values.systemTitle;
    form.reportTitle = values.reportHeader.reportTitle;
    form.userLine1 = values.reportHeader.userLine1;
    form.userLine2 = values.reportHeader.userLine2;
    const FunctionButtons& buttons = values.functionButtons;
    for (std::size_t i = 0; i < form.rows.size(); ++i) {
        FunctionButtonRow& row = form.rows[i];
        // Flags shorter than the rows leave the later boxes unticked, and any character other than
        // '1' also reads as unticked.
        row.ticked = i < buttons.flags.size() && buttons.flags[i] == '1';
        row.description = buttons.buttons[i].description;
        row.program = buttons.buttons[i].program;
        row.parameter = buttons.buttons[i].parameter;
    }
    return form;
}

UserSettings UserSettingsFrom(const UserSettingsForm& typed, const UserSettings& before) {
    UserSettings values = before;
    values.systemTitle = typed.systemTitle;
    values.reportHeader.reportTitle = typed.reportTitle;
    values.reportHeader.userLine1 = typed.userLine1;
    values.reportHeader.userLine2 = typed.userLine2;
    FunctionButtons& buttons = values.functionButtons;
    // The flags are rebuilt from scratch with one character per row, so their old length and any
    // extra characters are dropped.
    buttons.flags.clear();
    for (std::size_t i = 0; i < typed.rows.size(); ++i) {
        const FunctionButtonRow& row = typed.rows[i];
        buttons.flags += row.ticked ? '1' : '0';
        buttons.buttons[i].description = Trimmed(row.description);
        buttons.buttons[i].program = Trimmed(row.program);
        buttons.buttons[i].parameter = Trimmed(row.parameter);
    }
    return values;
}

SettingsSession::SettingsSession(const Settings& settings, SettingsView& view,
                                 MessagePresenter& messages, Writer write, Keeper keep,
                                 Launcher launcher)
    : settings_(settings),
      view_(view),
      messages_(messages),
      write_(std::move(write)),
      keep_(std::move(keep)),
      launcher_(std::move(launcher)) {}

void SettingsSession::Open() { view_.ShowForm(FormFrom(settings_.user)); }

UserSettings SettingsSession::Save(const UserSettingsForm& typed) {
    UserSettings values = UserSettingsFrom(typed, settings_.user);
    Settings next = settings_;
    next.user = values;
    // A missing writer counts as a successful write.
    const SettingsFileResult written = write_ ? write_(next) : SettingsFileResult{};
    if (!written.ok) messages_.ShowMessage(kInformImportant, written.error);
    // saved_ and the Keeper receive the values even when the write failed.
    saved_ = values;
    if (keep_) keep_(values);
    view_.ShowSystemTitle(values.systemTitle);
    view_.Close(true);
    return values;
}

void SettingsSession::Leave() { view_.Close(false); }

void SettingsSession::Test(const FunctionButtonRow& row) const {
    if (launcher_) launcher_(Trimmed(row.program), Trimmed(row.parameter));
}

}  // namespace olva
