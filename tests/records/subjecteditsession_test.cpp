// The subject editor's rules without a window: what each mode opens with, the inputs'
// limits against the schema, the untouched-field rule, the default birth date, refusals
// and a database another program holds.

#include "records/subjecteditsession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/datetime.h"
#include "store/database.h"
#include "records/measurementstore.h"
#include "store/schema.h"
#include "records/subjectedit.h"
#include "store/testutil.h"

namespace olva::records {
namespace {

constexpr double kToday = 46004.6;  // the afternoon of a day

struct RecordingEditView : SubjectEditView {
    void ShowNumber(const std::string& number) override { shownNumber = number; }
    void Focus(SubjectInput input) override { focused.push_back(input); }
    void Close() override { closed = true; }
    void ShowForm(const SubjectForm& form) override { shownForms.push_back(form); }

    std::string shownNumber;
    std::vector<SubjectInput> focused;
    bool closed = false;
    std::vector<SubjectForm> shownForms;
};

class SubjectEditSessionTest : public ::testing::Test {
protected:
    SubjectEditSessionTest() { store::CreateSchema(*db, store::FileLayout::kMain); }
    std::int64_t Add(const std::string& number, const std::string& name, double birth = 0) {
        SubjectFields f;
        f.CustNo = number;
        f.Name = name;
        f.DBirth = birth;
        return AddSubject(*db, f).rowKey;
    }
    std::unique_ptr<SubjectEditSession> Session(SubjectEditMode mode, std::int64_t key = 0,
                                                bool male = true) {
        auto s = std::make_unique<SubjectEditSession>(context, view, mode, key, male);
        EXPECT_TRUE(s->Open());
        return s;
    }
    // What the window enters when nothing was touched.
    static SubjectEntry Untouched(const SubjectEditSession& s) {
        SubjectEntry e;
        e.texts = s.Form().texts;
        e.male = s.Form().male;
        e.birthGiven = s.Form().birthGiven;
        e.birthDate = s.Form().birthDate;
        return e;
    }

    store::test::TempFolder folder;
    std::filesystem::path path = folder / store::kMainFile;
    std::unique_ptr<store::Database> db = store::Database::Create(path);
    store::test::RecordingMessages messages;
    std::vector<int> tones;
    SubjectEditContext context{*db, messages, [this](ToneKind k) { tones.push_back(static_cast<int>(k)); },
                               [] { return kToday; }};
    RecordingEditView view;
};

TEST_F(SubjectEditSessionTest, EachModeOpensWithItsWordsAndTheDefaultBirthDate) {
    const std::int64_t born = Add("B1", "乙", EncodeDate(1970, 3, 15) + 0.5);
    const std::int64_t unborn = Add("C1", "丙", 3999);
    struct Case {
        const char* name;
        SubjectEditMode mode;
        std::int64_t key;
        bool birthGiven;
        double birthDate;
        const char* title;
    };
    const Case cases[] = {
        {"edit with a birth date", SubjectEditMode::kEdit, born, true, EncodeDate(1970, 3, 15),
         "受测者数据修改"},
        // 4000 days or less is no birth date: the picker shows today, unticked.
        {"edit without", SubjectEditMode::kEdit, unborn, false, 46004, "受测者数据修改"},
        {"add from records", SubjectEditMode::kAddFromRecords, 0, false, 46004, "受测者资料新增"},
        {"add from save", SubjectEditMode::kAddFromSave, 0, false, 46004, "受测者资料新增"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = Session(c.mode, c.key, false);
        EXPECT_EQ(s->Title(), c.title);
        EXPECT_EQ(s->Form().birthGiven, c.birthGiven);
        EXPECT_EQ(s->Form().birthDate, c.birthDate);
        const bool editing = c.mode == SubjectEditMode::kEdit;
        EXPECT_EQ(s->StatusText().rfind(editing ? "修改受测者基本数据" : "新增受测者数据", 0), 0u);
        // Adding takes the sex given; editing shows the subject's.
        EXPECT_EQ(s->Form().male, editing);
        EXPECT_EQ(s->Form().texts.number, editing ? (c.key == born ? "B1" : "C1") : "");
        // Enter on the date the picker opened with means no birth date; today opens it.
        EXPECT_TRUE(s->UntickOnEnter(46004.2));
        EXPECT_FALSE(s->UntickOnEnter(46003));
    }
}

TEST_F(SubjectEditSessionTest, SaveWorksWhileTheTrimmedNumberIsNotEmpty) {
    for (const char* number : {"", " ", "\t "}) EXPECT_FALSE(SubjectEditSession::CanSave(number));
    for (const char* number : {"7", " 7 "}) EXPECT_TRUE(SubjectEditSession::CanSave(number));
}

// Each input takes at most what its field holds; a text as long as the field is written, one
// longer is refused in words, with nothing written.
TEST_F(SubjectEditSessionTest, InputsTakeWhatTheirFieldsHold) {
    struct Case {
        SubjectInput input;
        std::string SubjectTexts::*text;
        const char* field;
        int editorLimit;
    };
    // The editor's limit is the field's size, but 20 for a name and 50 for an address.
    const Case cases[] = {
        {SubjectInput::kNumber, &SubjectTexts::number, "CustNo", 15},
        {SubjectInput::kName, &SubjectTexts::name, "Name", 20},
        {SubjectInput::kAddress, &SubjectTexts::address, "Addr", 50},
        {SubjectInput::kEmail, &SubjectTexts::email, "EMail", 50},
        {SubjectInput::kTel, &SubjectTexts::tel, "Tel", 30},
        {SubjectInput::kMobile, &SubjectTexts::mobile, "Tel2", 30},
        {SubjectInput::kFax, &SubjectTexts::fax, "Tel3", 30},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(SubjectInputLimit(c.input), c.editorLimit);
        // A text that comes longer than its field (not through the window) is refused.
        const int limit = store::FindFieldDef("OvCust", c.field)->size;
        for (int extra : {0, 1}) {
            auto s = Session(SubjectEditMode::kAddFromRecords);
            SubjectEntry e;
            e.texts.number = "N" + std::to_string(++n);
            std::string text;
            for (int i = 0; i < limit + extra; ++i) text += "王";
            e.texts.*c.text = text;
            messages.shown.clear();
            view.closed = false;
            s->Save(e);
            EXPECT_EQ(view.closed, extra == 0);
            if (extra == 0) {
                EXPECT_TRUE(messages.shown.empty());
            } else {
                ASSERT_EQ(messages.shown.size(), 1u);
                EXPECT_EQ(messages.shown[0].first, kInformAttention);
                EXPECT_EQ(messages.shown[0].second.find("详细信息"), std::string::npos);
            }
        }
    }
    EXPECT_EQ(SubjectInputLimit(SubjectInput::kRemarks), 0);
}

// Values written by another program that the editor would trim or change: a field left as
// it was shown goes back exactly as it was read, blanks and line ends included.
TEST_F(SubjectEditSessionTest, UntouchedFieldsGoBackExactly) {
    const std::string name = " " + std::string(48, 'N') + " ";
    store::Statement put(*db,
                  "INSERT INTO OvCust (CustNo, Name, Tel, Memo, Sex, PREMEA) "
                  "VALUES (' K1 ', ?1, ' 12 ', 'a\r\nb', 1, 0)");
    put.Bind(1, name);
    put.Step();
    const std::int64_t key = db->LastInsertRowId();
    auto s = Session(SubjectEditMode::kEdit, key);
    // The window shows the texts; line ends may come back changed from an input.
    SubjectTexts shown = s->Form().texts;
    shown.remarks = "a\nb";
    s->Shown(shown);
    SubjectEntry e = Untouched(*s);
    e.texts = shown;
    e.texts.address = "新地址";
    s->Save(e);
    ASSERT_TRUE(view.closed) << (messages.shown.empty() ? "" : messages.shown[0].second);
    const SubjectRecord r = ReadSubject(*db, key);
    EXPECT_EQ(r.CustNo, " K1 ");
    EXPECT_EQ(r.Name, name);
    EXPECT_EQ(r.Tel, " 12 ");
    EXPECT_EQ(r.Memo, "a\r\nb");
    EXPECT_EQ(r.Addr, "新地址");
    EXPECT_FALSE(s->Added());
    EXPECT_EQ(s->SavedNumber(), "K1");
}

TEST_F(SubjectEditSessionTest, ADuplicateNumberIsRefusedAndTheOldNumberPutBack) {
    Add("A1", " 甲 ");
    const std::int64_t b = Add("B1", "乙");
    auto s = Session(SubjectEditMode::kEdit, b);
    SubjectEntry e = Untouched(*s);
    e.texts.number = "a1";
    s->Save(e);
    EXPECT_EQ(tones, std::vector<int>{1});
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, kInformAttention);
    EXPECT_EQ(messages.shown[0].second,
              "您所输入的受测者编号已经与姓名为\n[ 甲 ]\n重复!!请重新指定另一个编号。");
    EXPECT_EQ(view.shownNumber, "B1");
    EXPECT_EQ(view.focused, std::vector<SubjectInput>{SubjectInput::kNumber});
    EXPECT_FALSE(view.closed);
    EXPECT_EQ(ReadSubject(*db, b).CustNo, "B1");

    // Adding one under a taken number keeps what was typed.
    auto add = Session(SubjectEditMode::kAddFromSave);
    SubjectEntry n;
    n.texts.number = " B1";
    view.shownNumber.clear();
    add->Save(n);
    EXPECT_TRUE(view.shownNumber.empty());
    EXPECT_FALSE(add->Added());
    EXPECT_FALSE(view.closed);
}

// A second connection to the same file stands for another workstation sharing the database.
TEST_F(SubjectEditSessionTest, AChangeMadeElsewhereAfterReadingIsNeverOverwritten) {
    const std::int64_t key = Add("C1", "丙");
    auto s = Session(SubjectEditMode::kEdit, key);
    store::Database other(path, store::OpenMode::kSharedReadWrite);
    SubjectFields there;
    there.CustNo = "C1";
    there.Name = "丙二";
    ASSERT_EQ(UpdateSubject(other, key, there).status, SubjectSaveStatus::kSaved);

    SubjectEntry e = Untouched(*s);
    e.texts.address = "新地址";
    s->Save(e);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].second, kChangedElsewhereMessage);
    EXPECT_FALSE(view.closed);
    ASSERT_EQ(view.shownForms.size(), 1u);
    EXPECT_EQ(view.shownForms[0].texts.name, "丙二");
    EXPECT_EQ(ReadSubject(*db, key).Addr, "");
    EXPECT_EQ(ReadSubject(*db, key).Name, "丙二");

    // Saved again, now over the row it shows, the change goes in.
    e = Untouched(*s);
    e.texts.address = "新地址";
    s->Save(e);
    EXPECT_TRUE(view.closed);
    EXPECT_EQ(ReadSubject(*db, key).Addr, "新地址");
    EXPECT_EQ(ReadSubject(*db, key).Name, "丙二");
}

TEST_F(SubjectEditSessionTest, ASubjectDeletedElsewhereIsSaidAndNotWrittenAgain) {
    const std::int64_t key = Add("D1", "丁");
    auto s = Session(SubjectEditMode::kEdit, key);
    store::Database other(path, store::OpenMode::kSharedReadWrite);
    DeleteSubject(other, key);
    SubjectEntry e = Untouched(*s);
    e.texts.name = "丁二";
    s->Save(e);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].second, kDeletedElsewhereMessage);
    EXPECT_TRUE(view.closed);
    EXPECT_EQ(s->SavedKey(), 0);
    EXPECT_EQ(ReadSubject(*db, key).rowKey, 0);
}

TEST_F(SubjectEditSessionTest, BirthDates) {
    struct Case {
        const char* name;
        bool given;
        std::optional<double> picked;
        double stored;
        bool refused;
    };
    const Case cases[] = {
        {"none", false, 46004, 0, false},
        {"a date, its time dropped", true, EncodeDate(1980, 5, 17) + 0.75, EncodeDate(1980, 5, 17),
         false},
        {"a text that is no date", true, std::nullopt, 0, true},
        // The box unticked: what the picker holds does not count.
        {"unticked over a bad text", false, std::nullopt, 0, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = Session(SubjectEditMode::kAddFromRecords);
        SubjectEntry e;
        e.texts.number = "D" + std::to_string(++n);
        e.birthGiven = c.given;
        e.birthDate = c.picked;
        e.birthText = "2001/02/30";
        messages.shown.clear();
        view.focused.clear();
        view.closed = false;
        s->Save(e);
        EXPECT_EQ(view.closed, !c.refused);
        if (c.refused) {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].first, kInformAttention);
            EXPECT_EQ(messages.shown[0].second, "生日「2001/02/30」不是正确的日期，请重新输入。");
            EXPECT_EQ(view.focused, std::vector<SubjectInput>{SubjectInput::kBirth});
        } else {
            EXPECT_TRUE(s->Added());
            EXPECT_EQ(ReadSubject(*db, s->SavedKey()).DBirth, c.stored);
        }
    }
}

// Another program holds the database: opening in mode 1 still reads, a save is refused with
// the shared wording after the notice tone, and the window stays open.
TEST_F(SubjectEditSessionTest, ALockedDatabaseEndsTheSaveWithTheMessage) {
    const std::int64_t key = Add("L1", "林");
    auto s = Session(SubjectEditMode::kEdit, key);
    store::Database other(path, store::OpenMode::kSharedReadWrite);
    other.Execute("BEGIN IMMEDIATE");
    SubjectEntry e = Untouched(*s);
    e.texts.name = "林二";
    s->Save(e);
    other.Execute("ROLLBACK");
    EXPECT_FALSE(view.closed);
    EXPECT_EQ(tones, std::vector<int>{1});
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, kInformImportant);
    EXPECT_EQ(messages.shown[0].second.rfind("数据库正被另一个程序使用", 0), 0u);
    EXPECT_NE(messages.shown[0].second.find("详细信息：database is locked"), std::string::npos);
    EXPECT_EQ(ReadSubject(*db, key).Name, "林");
}

TEST_F(SubjectEditSessionTest, ASubjectThatCannotBeReadDoesNotOpen) {
    store::Database other(path, store::OpenMode::kSharedReadWrite);
    const std::int64_t key = Add("L1", "林");
    other.Execute("BEGIN EXCLUSIVE");
    SubjectEditSession s(context, view, SubjectEditMode::kEdit, key, true);
    EXPECT_FALSE(s.Open());
    other.Execute("ROLLBACK");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, kInformImportant);
}

}  // namespace
}  // namespace olva::records
