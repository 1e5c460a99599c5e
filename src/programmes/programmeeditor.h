#pragma once
// The rules of the programme editor "自订专家疗程" without a window: the user's programmes
// of the main database sorted by number with the conditions of each, the current
// programme and condition, the modes with their status texts, which tool buttons are
// offered, adding, changing and deleting programmes and conditions, and the current
// programme group. A condition being added or changed is kept here until "确认异动" writes
// it, so "放  弃" leaves the database as it was.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/programmematching.h"
#include "model/messages.h"
#include "model/tonekind.h"
#include "programmes/conditioncontrols.h"
#include "store/database.h"

namespace olva::programmes {

enum class EditorMode {
    kQuery,            // 【查询疗程模式】
    kAddCondition,     // 【新增条件模式】
    kModifyCondition,  // 【修改疗程模式】
    kDeleteProgramme,  // 【删除疗程模式】, while the question is open
    kDeleteCondition,  // 【删除条件模式】, while the question is open
};
std::string_view EditorStatusText(EditorMode mode);

enum class EditorFocus { kProgrammes, kConditions };

struct EditorButtons {
    bool group = false;            // 群组资料
    bool addProgramme = false;     // 新增疗程
    bool modifyProgramme = false;  // 修改疗程
    bool deleteProgramme = false;  // 删除疗程
    bool addCondition = false;     // 新增条件
    bool modifyCondition = false;  // 修改条件
    bool deleteCondition = false;  // 删除条件
    bool confirm = false;          // 确认异动
    bool abandon = false;          // 放  弃
    bool leave = false;            // 离  开
    friend bool operator==(const EditorButtons&, const EditorButtons&) = default;
};

// The master data of a programme as the programme dialog edits them.
struct ProgrammeFields {
    std::string ProNo;
    std::string ProName;
    std::string ProData;
    std::string ProPict;  // picture file bytes; empty: none
    bool ProScal = false;
    std::array<bool, 4> keyEnabled{};  // the ticks of "程序 1" ... "程序 4" (ProFN)
    std::array<std::string, 4> ProScrp;
    std::array<std::string, 4> ProPrg;
    std::array<std::string, 4> ProParm;
};
// The fields of a stored programme, its picture read from the database.
ProgrammeFields FieldsOfProgramme(store::Database& db, const TherapyProgramme& programme);

// A row of OvProGP.
struct ProgrammeGroup {
    std::int64_t MKEY = 0;
    std::string ProGrp;
    std::string ProName;
};
std::vector<ProgrammeGroup> ReadProgrammeGroups(store::Database& db);

// What "确认异动" stores: the condition row from the controls, and the programme's
// description, picture and "Scaled  1 : 1".
struct ConditionEdit {
    std::string ProSubN;
    std::string ProNote;
    bool ProFlg = false;
    ConditionControls controls;
    std::string ProData;
    std::string ProPict;
    bool ProScal = false;
};

class ProgrammeEditor {
public:
    ProgrammeEditor(store::Database& db, MessagePresenter& messages, ToneFn playTone);

    // Reads the programmes and groups; query mode on the first programme. Database errors
    // are thrown (here and in every change below) with the editor as it was.
    void Open();

    const std::vector<TherapyProgramme>& Programmes() const { return programmes_; }
    int CurrentProgramme() const { return current_; }  // -1 when there is none
    const TherapyProgramme* Programme() const;
    // The current programme's condition rows, with a pending new one at the end.
    std::vector<ProgrammeCondition> Conditions() const;
    int CurrentCondition() const { return condition_; }  // -1 when there is none
    const ProgrammeCondition* Condition() const;
    void SelectProgramme(int index);
    void SelectCondition(int index);

    EditorMode Mode() const { return mode_; }
    std::string_view StatusText() const { return EditorStatusText(mode_); }
    EditorFocus Focus() const { return focus_; }
    void SetFocus(EditorFocus focus) { focus_ = focus; }
    EditorButtons Buttons() const;
    bool Editing() const {
        return mode_ == EditorMode::kAddCondition || mode_ == EditorMode::kModifyCondition;
    }

    // "疗程总计:": the number of programmes as "%6.0d", then "  -  [ " n " ]".
    std::string TotalsText() const;

    // Groups: "群组名称:" shows ProName of the current one.
    const std::vector<ProgrammeGroup>& Groups() const { return groups_; }
    int CurrentGroup() const { return group_; }
    void SetCurrentGroup(int index);
    std::string GroupName() const;

    // The picture of the current programme.
    std::string Picture() const;

    // The programme dialog's "储存资料" for a new programme: false, after the tone and the
    // message, when another programme has the same number ignoring case; otherwise the
    // programme is appended and becomes current.
    bool SaveNewProgramme(const ProgrammeFields& fields);
    // For the current programme: every field but the number.
    void SaveProgramme(const ProgrammeFields& fields);
    // "删除疗程": asks; on yes deletes the conditions and then the programme.
    bool DeleteProgramme();

    // "新增条件" and "修改条件".
    void BeginAddCondition();
    void BeginModifyCondition();
    // "确认异动": writes the condition row and the programme in one transaction.
    void Confirm(const ConditionEdit& edit);
    // "放  弃": nothing is written.
    void Abandon();
    // "删除条件": asks; on yes deletes the current condition.
    bool DeleteCondition();

private:
    // Takes the number by value: it often names a row of the list being replaced.
    void Reload(std::string proNo, std::int64_t conditionKey);
    void CheckSize(std::string_view table, std::string_view field, std::string_view text) const;
    // The name and the custom keys' texts of a programme, against their field sizes.
    void CheckProgrammeSizes(const ProgrammeFields& f) const;

    store::Database& db_;
    MessagePresenter& messages_;
    ToneFn playTone_;
    std::vector<TherapyProgramme> programmes_;
    std::vector<ProgrammeGroup> groups_;
    int current_ = -1;
    int condition_ = -1;
    int group_ = -1;
    EditorMode mode_ = EditorMode::kQuery;
    EditorFocus focus_ = EditorFocus::kProgrammes;
};

// The first programme whose number equals `proNo` ignoring case (both trimmed).
std::optional<TherapyProgramme> FindProgrammeNumber(store::Database& db, std::string_view proNo);

}  // namespace olva::programmes
