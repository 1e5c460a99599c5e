// The programme editor's rules: the condition code built from the controls and read
// back, the age spinners, the duplicate number, deleting, confirming and abandoning.

#include "programmes/programmeeditor.h"

#include <gtest/gtest.h>

#include "programmes/programmestore.h"
#include "store/schema.h"
#include "support/scriptedmessages.h"
#include "store/testutil.h"

namespace olva::programmes {
namespace {

using store::Database;

// The editor and the analysis window start a key's program by the same rule: a key is
// offered when its character of ProFN is "1", and runs its program and parameters trimmed.
TEST(CustomKeys, AKeyStartsItsTrimmedProgramOnlyWhenOffered) {
    TherapyProgramme p;
    p.ProFN = "0110";
    p.ProPrg = {"a", "  /usr/bin/music-player ", "\tviewer", "d"};
    p.ProParm = {"", " relax.ogg ", "", "x"};
    struct Case {
        int k;
        std::optional<CustomKeyLaunch> launch;
    };
    const Case cases[] = {
        {0, std::nullopt},
        {1, std::nullopt},
        {2, CustomKeyLaunch{"/usr/bin/music-player", "relax.ogg"}},
        {3, CustomKeyLaunch{"viewer", ""}},
        {4, std::nullopt},
        {5, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CustomKeyProgram(p, c.k), c.launch) << c.k;
    // A shorter flag text offers none of the keys it does not reach.
    p.ProFN = "01";
    EXPECT_FALSE(CustomKeyProgram(p, 3));
}

struct CodeCase {
    const char* what;
    ConditionControls controls;
    const char* cond;
    const char* must;
    double eng;
};

ConditionControls With(std::function<void(ConditionControls&)> set) {
    ConditionControls c;
    set(c);
    return c;
}

TEST(ConditionControls, CodeBuiltFromTheControlsAndReadBack) {
    const CodeCase cases[] = {
        {"body energy must, no option: energy normal",
         With([](auto& c) { c.must[0] = true; }), "000000000000000000000000",
         "100000000000000000000000", 0},
        {"范围 大于 40", With([](auto& c) {
             c.energyRange = true;
             c.energyComparison = 1;
             c.energyValue = 40;
         }),
         "500000000000000000000000", "000000000000000000000000", 40},
        {"范围 without a choice counts as 等于", With([](auto& c) {
             c.energyRange = true;
             c.energyValue = 12;
         }),
         "400000000000000000000000", "000000000000000000000000", 12},
        {"虚证 and 实证 of 肝经", With([](auto& c) {
             c.first[13] = c.second[13] = true;
             c.must[13] = true;
         }),
         "000000000000030000000000", "000000000000010000000000", 0},
        {"性别条件 女性", With([](auto& c) {
             c.sexCondition = true;
             c.female = true;
         }),
         "000000000000000000000002", "000000000000000000000000", 0},
        {"性别条件 男性 and 大于等于 age", With([](auto& c) {
             c.sexCondition = true;
             c.ageAtLeast = true;
             c.ageLow = 40;
             c.ageHigh = 60;
         }),
         "000000000000000000000011", "000000000000000000000000", 0},
        {"异常 of 肌骨 and 自律, 减弱 of 新陈代谢, 火 实证", With([](auto& c) {
             c.first[2] = c.first[4] = c.first[3] = true;
             c.second[18] = true;
         }),
         "001110000000000000200000", "000000000000000000000000", 0},
    };
    for (const CodeCase& c : cases) {
        const ConditionCode code = BuildConditionCode(c.controls);
        EXPECT_EQ(code.ProCond, c.cond) << c.what;
        EXPECT_EQ(code.ProAnd, c.must) << c.what;
        EXPECT_EQ(code.ProEng, c.eng) << c.what;
        ProgrammeCondition row;
        row.ProCond = code.ProCond;
        row.ProAnd = code.ProAnd;
        row.ProEng = code.ProEng;
        row.ProAGL = code.ProAGL;
        row.ProAGH = code.ProAGH;
        ConditionControls expected = c.controls;
        if (expected.energyRange && expected.energyComparison < 0) expected.energyComparison = 0;
        EXPECT_EQ(ReadConditionControls(row), expected) << c.what;
    }
}

TEST(ConditionControls, StoredCodesReadBackIntoTheControls) {
    ProgrammeCondition row;
    // Any code at 3 and 5 ticks 异常; 3 ticks both options; 1 at 24 is 男性, 5 there 女性.
    row.ProCond = "012320000000000000000005";
    row.ProEng = 33.9;
    const ConditionControls c = ReadConditionControls(row);
    EXPECT_TRUE(c.first[2]);
    EXPECT_TRUE(c.first[1] && !c.second[1]);
    EXPECT_TRUE(c.first[3] && c.second[3]);
    EXPECT_TRUE(c.first[4]);
    EXPECT_TRUE(c.sexCondition && c.female);
    EXPECT_EQ(c.energyValue, 33);
    EXPECT_EQ(ReadConditionControls(ProgrammeCondition{}), ConditionControls{});
    row.ProCond = "   ";
    row.ProEng = 0;
    EXPECT_EQ(ReadConditionControls(row), ConditionControls{});
}

TEST(ConditionControls, AgeSpinnersKeepTheLowerBoundAtOrBelowTheUpper) {
    struct Case {
        int low, high;
        bool moveLow;
        int to, wantLow, wantHigh;
    };
    const Case cases[] = {{20, 50, true, 60, 60, 60},
                          {20, 50, true, 40, 40, 50},
                          {40, 50, false, 30, 30, 30},
                          {40, 50, false, 45, 40, 45}};
    for (const Case& c : cases) {
        ConditionControls controls;
        controls.ageLow = c.low;
        controls.ageHigh = c.high;
        if (c.moveLow) {
            SetAgeLow(controls, c.to);
        } else {
            SetAgeHigh(controls, c.to);
        }
        EXPECT_EQ(controls.ageLow, c.wantLow);
        EXPECT_EQ(controls.ageHigh, c.wantHigh);
    }
}

struct EditorFixture : ::testing::TestWithParam<store::test::Engine> {
    EditorFixture()
        : db(store::test::FreshMainDatabase(GetParam())), editor(*db, messages, [this](olva::ToneKind k) {
              tones.push_back(static_cast<int>(k));
          }) {}
    ProgrammeFields Fields(std::string number, std::string name) {
        ProgrammeFields f;
        f.ProNo = std::move(number);
        f.ProName = std::move(name);
        return f;
    }
    int Count(const char* table) {
        store::Statement s(*db, std::string("SELECT count(*) FROM ") + table);
        s.Step();
        return static_cast<int>(s.ColumnInteger(0));
    }
    void AddCondition(const char* name) {
        editor.SetFocus(EditorFocus::kConditions);
        editor.BeginAddCondition();
        ConditionEdit edit;
        edit.ProSubN = name;
        edit.controls.second[13] = true;
        editor.Confirm(edit);
    }

    std::unique_ptr<Database> db;
    test::ScriptedMessages messages;
    std::vector<int> tones;
    ProgrammeEditor editor;
};

TEST_P(EditorFixture, OpensInQueryModeWithButtonsForAnEmptyList) {
    editor.Open();
    EXPECT_EQ(editor.StatusText(), "【查询疗程模式】");
    EditorButtons b = editor.Buttons();
    EXPECT_TRUE(b.addProgramme && b.group && b.leave);
    EXPECT_FALSE(b.modifyProgramme || b.deleteProgramme || b.addCondition || b.confirm ||
                 b.abandon);
    EXPECT_EQ(editor.TotalsText(), "     0  -  [ 0 ]");
}

// "新增条件" is offered as soon as a programme is chosen, whichever grid the user stands in;
// the other buttons still follow the grid.
TEST_P(EditorFixture, AddConditionFollowsTheProgrammeNotTheGrid) {
    struct Case {
        bool programme;
        EditorFocus focus;
        bool addCondition, addProgramme, modifyProgramme;
    };
    const Case cases[] = {
        {false, EditorFocus::kProgrammes, false, true, false},
        {false, EditorFocus::kConditions, false, false, false},
        {true, EditorFocus::kProgrammes, true, true, true},
        {true, EditorFocus::kConditions, true, false, false},
    };
    for (const Case& c : cases) {
        auto db = store::test::FreshMainDatabase(GetParam());
        ProgrammeEditor e(*db, messages, {});
        e.Open();
        if (c.programme) ASSERT_TRUE(e.SaveNewProgramme(Fields("A01", "肝经调理")));
        e.SetFocus(c.focus);
        const EditorButtons b = e.Buttons();
        SCOPED_TRACE(std::to_string(c.programme) + " " + std::to_string(static_cast<int>(c.focus)));
        EXPECT_EQ(b.addCondition, c.addCondition);
        EXPECT_EQ(b.addProgramme, c.addProgramme);
        EXPECT_EQ(b.modifyProgramme, c.modifyProgramme);
        EXPECT_FALSE(b.modifyCondition || b.deleteCondition);
    }
}

TEST_P(EditorFixture, DuplicateNumberIgnoringCaseNamesTheOtherProgrammeAndAddsNothing) {
    editor.Open();
    ASSERT_TRUE(editor.SaveNewProgramme(Fields("A01", " 肝经调理 ")));
    EXPECT_FALSE(editor.SaveNewProgramme(Fields("a01 ", "别的")));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, kInformAttention);
    EXPECT_EQ(messages.shown[0].second,
              "您所输入的群组编号已经与另一群组 [ 肝经调理 ] 重复!!请重新指定另一个编号。");
    EXPECT_EQ(tones, std::vector<int>{1});
    EXPECT_EQ(Count("OvPro"), 1);
    EXPECT_FALSE(editor.SaveNewProgramme(Fields("   ", "空")));
    EXPECT_EQ(Count("OvPro"), 1);
}

TEST_P(EditorFixture, ConfirmWritesTheConditionToTheCurrentProgrammeAndAbandonWritesNothing) {
    editor.Open();
    editor.SaveNewProgramme(Fields("B2", "乙"));
    editor.SaveNewProgramme(Fields("A1", "甲"));
    EXPECT_EQ(editor.Programme()->ProNo, "A1");  // the new one is current
    editor.SelectProgramme(1);
    EXPECT_EQ(editor.Programme()->ProNo, "B2");

    editor.SetFocus(EditorFocus::kConditions);
    editor.BeginAddCondition();
    EXPECT_EQ(editor.StatusText(), "【新增条件模式】");
    EXPECT_EQ(editor.Conditions().size(), 1u);
    EditorButtons editing = editor.Buttons();
    EXPECT_TRUE(editing.confirm && editing.abandon);
    EXPECT_FALSE(editing.group || editing.leave || editing.addCondition || editing.addProgramme);
    editor.Abandon();
    EXPECT_EQ(editor.StatusText(), "【查询疗程模式】");
    EXPECT_EQ(Count("OvPrDt"), 0);
    EXPECT_TRUE(editor.Conditions().empty());

    editor.BeginAddCondition();
    ConditionEdit edit;
    edit.ProSubN = "肝经实证";
    edit.ProFlg = true;
    edit.controls.second[13] = true;
    edit.controls.sexCondition = edit.controls.female = true;
    edit.ProData = "说明";
    edit.ProScal = true;
    editor.Confirm(edit);
    ASSERT_NE(editor.Condition(), nullptr);
    EXPECT_EQ(editor.Condition()->ProNo, "B2");
    EXPECT_EQ(editor.Condition()->ProCond, "000000000000020000000002");
    EXPECT_TRUE(editor.Condition()->ProFlg);
    EXPECT_EQ(editor.Programme()->ProData, "说明");
    EXPECT_TRUE(editor.Programme()->ProScal);
    EXPECT_EQ(editor.TotalsText(), "     2  -  [ 1 ]");

    // Changing it and abandoning leaves it as stored.
    editor.BeginModifyCondition();
    EXPECT_EQ(editor.StatusText(), "【修改疗程模式】");
    editor.Abandon();
    EXPECT_EQ(editor.Condition()->ProSubN, "肝经实证");
}

TEST_P(EditorFixture, DeletingAProgrammeRemovesItsConditionsOnlyOnYes) {
    editor.Open();
    editor.SaveNewProgramme(Fields("P1", "一"));
    AddCondition("c1");
    AddCondition("c2");
    editor.SaveNewProgramme(Fields("P2", "二"));
    AddCondition("c3");
    editor.SelectProgramme(0);
    messages.answers = {false};
    EXPECT_FALSE(editor.DeleteProgramme());
    EXPECT_EQ(Count("OvPrDt"), 3);
    EXPECT_EQ(messages.shown.back().second, "您确定要删除【一】这笔疗程群组吗 ?");
    EXPECT_EQ(messages.shown.back().first, kAskAttention);
    messages.answers = {true};
    EXPECT_TRUE(editor.DeleteProgramme());
    EXPECT_EQ(Count("OvPro"), 1);
    EXPECT_EQ(Count("OvPrDt"), 1);
    EXPECT_EQ(editor.Programme()->ProNo, "P2");
    EXPECT_EQ(editor.StatusText(), "【查询疗程模式】");

    messages.answers = {true};
    EXPECT_TRUE(editor.DeleteCondition());
    EXPECT_EQ(messages.shown.back().second, "您确定要删除【c3】这笔条件吗 ?");
    EXPECT_EQ(Count("OvPrDt"), 0);
    editor.SetFocus(EditorFocus::kConditions);
    EXPECT_FALSE(editor.Buttons().modifyCondition);
    EXPECT_TRUE(editor.Buttons().addCondition);
}

TEST_P(EditorFixture, ModifyKeepsTheNumberAndTooLongANameIsRefused) {
    editor.Open();
    editor.SaveNewProgramme(Fields("K1", "旧名"));
    ProgrammeFields f = Fields("ignored", "新名");
    f.keyEnabled = {true, false, true, false};
    f.ProPrg[0] = "/usr/bin/true";
    editor.SaveProgramme(f);
    EXPECT_EQ(editor.Programme()->ProNo, "K1");
    EXPECT_EQ(editor.Programme()->ProName, "新名");
    EXPECT_EQ(editor.Programme()->ProFN, "1010");
    EXPECT_THROW(editor.SaveProgramme(Fields("", std::string(25, 'x'))), store::DatabaseError);
    EXPECT_EQ(editor.Programme()->ProName, "新名");
}

}  // namespace
INSTANTIATE_TEST_SUITE_P(Engines, EditorFixture, store::test::kBothEngines, store::test::EngineName);

}  // namespace olva::programmes
