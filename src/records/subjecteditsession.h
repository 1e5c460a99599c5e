#pragma once
// The subject editor's rules without a window toolkit: what it opens with in its three
// modes (the default birth date included), how long each input may grow (the size of its
// field in the schema), the save button's rule, Enter on an untouched birth date, and what
// "储  存" writes: a field still showing what was read goes back exactly as it was read.
// A duplicate number is refused with the instrument's tone; a failure of the engine goes to
// the one reporter; the window stays open after either.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/tonekind.h"
#include "model/messages.h"
#include "store/database.h"
#include "records/failure.h"
#include "records/subjectrecord.h"

namespace olva::records {

// 1 edits the subject current in the records window, 2 adds one from the records window,
// 3 from the save window.
// Said when the subject was changed or deleted at another workstation sharing the database
// after this one read it: nothing was written.
inline constexpr char kChangedElsewhereMessage[] =
    "这位受测者的资料已在其他工作站被修改，您的修改没有储存。\n"
    "窗口现在显示储存着的资料，请核对后再修改。";
inline constexpr char kDeletedElsewhereMessage[] =
    "这位受测者已在其他工作站被删除，您的修改没有储存。";

enum class SubjectEditMode { kEdit = 1, kAddFromRecords = 2, kAddFromSave = 3 };

// The editor's inputs, in tab order.
enum class SubjectInput {
    kNumber,
    kName,
    kBirth,
    kAddress,
    kEmail,
    kTel,
    kMobile,
    kFax,
    kSex,
    kRemarks,
};

// The characters an input takes: the size of its field in the subject table, but at most
// 20 for the name and 50 for the address; 0 for no limit (the remarks) and for the inputs
// that are not texts.
int SubjectInputLimit(SubjectInput input);

// The texts of the editor's inputs.
struct SubjectTexts {
    std::string number;
    std::string name;
    std::string address;
    std::string email;
    std::string tel;
    std::string mobile;
    std::string fax;
    std::string remarks;

    friend bool operator==(const SubjectTexts&, const SubjectTexts&) = default;
};

// What the editor shows on opening.
struct SubjectForm {
    SubjectTexts texts;
    bool male = true;
    bool birthGiven = false;  // the box ticked and the picker enabled
    double birthDate = 0;     // what the picker shows (a date, no time)
};

// What the window entered when "储  存" was pressed.
struct SubjectEntry {
    SubjectTexts texts;
    bool male = true;
    bool birthGiven = false;
    // The picked date; none when the text typed into the picker is no date.
    std::optional<double> birthDate;
    std::string birthText;  // the picker's text, for the refusal
};

struct SubjectEditContext {
    store::Database& db;
    MessagePresenter& messages;
    ToneFn playTone;  // instrument signal tone; may be empty
    std::function<double()> now;
};

class SubjectEditView {
public:
    virtual ~SubjectEditView() = default;
    // Puts a number into the number input (the old number after a refused renumbering).
    virtual void ShowNumber(const std::string& number) = 0;
    virtual void Focus(SubjectInput input) = 0;
    // The subject was written: the window closes.
    virtual void Close() = 0;
    // The subject as stored now replaces what the inputs show (it was changed at another
    // workstation while this one edited it).
    virtual void ShowForm(const SubjectForm& form) = 0;
};

class SubjectEditSession {
public:
    // subjectKey: the row edited in mode 1; defaultMale: the sex preset in modes 2 and 3.
    SubjectEditSession(SubjectEditContext& context, SubjectEditView& view, SubjectEditMode mode,
                       std::int64_t subjectKey, bool defaultMale);

    // Mode 1 reads the subject; false after a failure (reported): the window does not open.
    bool Open();
    const SubjectForm& Form() const { return form_; }
    std::string Title() const;
    std::string StatusText() const;
    // What the inputs show once the form was put into them: a text that still shows it at
    // "储  存" was not edited and goes back exactly as it was read.
    void Shown(const SubjectTexts& shown) { shown_ = shown; }

    // "储  存" works while the trimmed number is not empty.
    static bool CanSave(std::string_view number);
    // Enter in the birth picker: true when the box is to be unticked, because the picked
    // date is still the one the picker opened with (the user wants no birth date).
    bool UntickOnEnter(double picked) const;

    void Save(const SubjectEntry& entry);
    // "离  开": nothing is written and nothing counts as added.
    void Leave() { added_ = false; }

    // Set only when a new subject was written.
    bool Added() const { return added_; }
    // The row and number written by the last successful save.
    std::int64_t SavedKey() const { return savedKey_; }
    const std::string& SavedNumber() const { return savedNumber_; }

private:
    bool Editing() const { return mode_ == SubjectEditMode::kEdit; }
    void FormFrom(const SubjectRecord& s);

    SubjectEditContext& context_;
    SubjectEditView& view_;
    SubjectEditMode mode_;
    std::int64_t subjectKey_;
    SubjectForm form_;
    SubjectRecord loaded_;  // the row as read (mode 1)
    SubjectTexts shown_;
    double defaultDate_ = 0;
    bool added_ = false;
    std::int64_t savedKey_ = 0;
    std::string savedNumber_;
};

}  // namespace olva::records
