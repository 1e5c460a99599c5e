#pragma once
// One way to report a failure. An action that cannot finish hands back a Failure (in an
// Outcome); the one reporter turns it into the message window's Chinese text, with the
// engine's (or the system's) own text as a detail for whoever looks after the computer,
// after the instrument's notice tone. No window words an error of its own.

#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "model/messages.h"
#include "model/tonekind.h"

namespace olva::records {

// What was being done, for the actions whose notice names it before the cause.
enum class FailedAction {
    kAny,          // the notice says what went wrong and what to do, nothing more
    kBackup,       // writing a backup by hand
    kDailyBackup,  // the backup of the day's first start: the program goes on
    kRestore,      // putting a backup in place of the main database
    kTransfer,     // an export or import
    kOpenPicture,  // reading a picture file chosen for a programme
};

// Why it failed: the database engine, a value refused before anything was written (a text
// longer than its field), or a file of the system's (a picture that cannot be opened).
enum class FailureCause { kDatabase, kRefused, kFile };

struct Failure {
    FailedAction action = FailedAction::kAny;
    FailureCause cause = FailureCause::kDatabase;
    int code = 0;                // the engine's result code (extended); 0 when none
    std::filesystem::path file;  // the database the engine named, or the file not opened
    std::string detail;          // the engine's or the system's own words
};

// The failure an exception stands for.
Failure FailureOf(const std::exception& error, FailedAction action = FailedAction::kAny);
// A file that could not be opened or read.
Failure FileFailure(FailedAction action, const std::filesystem::path& file, std::string detail);

// The message window's text: the action's line (when it has one), what went wrong and what
// to do, then "详细信息：" and the detail. A damaged knowledge base or maker's programme
// file is named with what brings the shipped copy back; a refusal is its own words.
std::string FailureText(const Failure& failure);
// A refusal or an unreadable file asks for attention (kind 5); the engine's failures are
// important (kind 6).
int FailureKind(const Failure& failure);

// What an action came to: done, or the failure that ended it.
struct [[nodiscard]] Outcome {
    std::optional<Failure> failure;

    bool Ok() const { return !failure; }
};

// Runs the action; an exception it throws becomes the outcome's failure.
template <typename Action>
Outcome Attempt(Action&& action, FailedAction what = FailedAction::kAny) {
    try {
        action();
        return {};
    } catch (const std::exception& error) {
        return {FailureOf(error, what)};
    }
}

// Reads a whole file into bytes; a file that cannot be opened or read is the outcome's
// failure (naming the file and the action), and bytes are then left as they were.
Outcome ReadFileBytes(const std::filesystem::path& file, std::string& bytes, FailedAction action);

class FailureReporter {
public:
    // playTone plays the instrument's notice tone before the message; may be empty.
    explicit FailureReporter(MessagePresenter& messages, ToneFn playTone = {})
        : messages_(messages), playTone_(std::move(playTone)) {}

    void Report(const Failure& failure) const;
    void Report(const std::exception& error, FailedAction action = FailedAction::kAny) const {
        Report(FailureOf(error, action));
    }
    // Reports the outcome's failure, if any; true when the action was done.
    bool Check(const Outcome& outcome) const {
        if (outcome.failure) Report(*outcome.failure);
        return outcome.Ok();
    }

private:
    MessagePresenter& messages_;
    ToneFn playTone_;
};

}  // namespace olva::records
