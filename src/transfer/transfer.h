#pragma once
// Import and export through the transfer database "OvTran.mdb": the rules of the transfer
// window without the window. Both directions work on the work copy "OvTran.mdb" in the
// data folder: export builds it from the template, fills it and copies it to the chosen
// folder; import copies the chosen file to it and reads it.
//
// An import changes the main database in one transaction: an engine error, a full disk or
// an ended process leaves the main database as it was, and a replacing import first writes
// a backup of it. Importing from the data folder itself reads the file there in place (it is
// never deleted or copied onto itself).

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/messages.h"
#include "model/tonekind.h"

namespace olva::store {
class Database;
}  // namespace olva::store

namespace olva::transfer {

inline constexpr int kTransferProgressUnits = 2000;
inline constexpr int kTransferProgressStep = 5;

inline constexpr char kExportStatus[] =
    "本功能会将系统工作目录下的档案数据，导出到您所指定的磁盘或目录中。";
inline constexpr char kImportStatus[] =
    "本功能会将您所指定的磁盘或目录中档案数据，汇入到系统工作目录中。";
inline constexpr char kExportQuestion[] =
    "请确定目的地的磁盘或磁盘空间容量许可，确定导出数据，请按确认键。";
inline constexpr char kAppendQuestion[] =
    "执行本功能会将数据附加至现有的数据中，您确定要汇入吗 ?";
inline constexpr char kReplaceQuestion[] =
    "执行本功能将会取代现有的数据，原有的数据将删除而且无法回复！您确定要汇入吗 ?";
inline constexpr char kExportDone[] = "资料导出成功 !!";
inline constexpr char kAppendDone[] = "数据汇入成功，数据已经附加 !!";
inline constexpr char kReplaceDone[] = "数据汇入成功，原有的数据已被取代 !!";
inline constexpr char kProgrammesEmpty[] = "来源的 [专家疗程] 数据是空的，将跳过汇入动作。";
inline constexpr char kCasesEmpty[] = "来源的 [病历检测] 数据是空的，将跳过汇入动作。";

// What travels: the user's programmes with their conditions, and the case data (subjects
// with their measurements).
struct TransferChoice {
    bool programmes = false;
    bool cases = false;
    bool Any() const { return programmes || cases; }
};

enum class ImportMode { kAppend, kReplace };

// What the window shows while an action runs.
class TransferView {
public:
    virtual ~TransferView() = default;
    virtual void SetProgress(int units) = 0;  // 0 ... kTransferProgressUnits
    virtual void SetLeaveEnabled(bool enabled) = 0;
};

struct TransferOutcome {
    enum class Result { kDone, kDeclined, kFailed };
    Result result = Result::kDeclined;
    std::string message;               // the closing message, or the error message
    std::vector<std::string> skipped;  // the empty-source messages shown
    std::filesystem::path backup;      // the backup written before a replacing import
};

struct TransferParts {
    std::filesystem::path dataFolder;
    store::Database& main;
    MessagePresenter& messages;
    // Plays a signal tone of the instrument; may be empty.
    ToneFn playTone;
    // Lets pending window events run; may be empty.
    std::function<void()> pumpEvents;
    // The present local date-time (names the backup); NowDateTime when empty.
    std::function<double()> now;
    // False for the command line: the command is the user's decision, no question is asked.
    bool askQuestions = true;
};

class TransferSession {
public:
    TransferSession(TransferParts parts, TransferView& view);

    TransferOutcome Export(const TransferChoice& choice, const std::filesystem::path& folder);
    TransferOutcome Import(const TransferChoice& choice, ImportMode mode,
                           const std::filesystem::path& folder);

    // Rows copied between two progress steps and event pumps.
    void SetRowsPerStep(int rows) { rowsPerStep_ = rows; }
    // Called after each step of rows with the table's name (tests end an import midway).
    void SetStepHook(std::function<void(const std::string& table)> hook) {
        stepHook_ = std::move(hook);
    }

    std::filesystem::path WorkCopy() const;

private:
    void Tone(ToneKind kind);
    bool Ask(int kind, const std::string& text);
    void Inform(int kind, const std::string& text);
    void Advance(int steps);
    void Pump();
    void CopyTable(const std::string& table, const std::string& from, const std::string& to,
                   const std::string& orderField);
    TransferOutcome Fail(TransferOutcome outcome, int kind, const std::string& text, ToneKind tone);

    TransferParts parts_;
    TransferView& view_;
    store::Database* transferDb_ = nullptr;  // the transfer connection while an export runs
    // Where an import puts the rows: the main database, or, when that is on a server, a
    // file of the main layout from which they then go to the server.
    store::Database* importDb_ = nullptr;
    int units_ = 0;
    int rowsPerStep_ = 500;
    std::function<void(const std::string&)> stepHook_;
};

// "[" + the count formatted "%6.0d" + "]" (a count of 0 shows six blanks).
std::string TransferCountLabel(int count);

// Rows of the two lists of the export page.
struct ProgrammeListRow {
    std::string proNo, proName;
};
struct SubjectListRow {
    std::string custNo, name, addr;
};
struct TransferLists {
    std::vector<ProgrammeListRow> programmes;  // ascending ProNo
    std::vector<SubjectListRow> subjects;      // ascending CustNo
};
TransferLists ReadTransferLists(store::Database& main);

// The button rules of the two pages.
struct TransferButtons {
    bool exportEnabled = false;
    bool importEnabled = false;
};
TransferButtons ExportPageButtons(const TransferChoice& exportChoice);
// justSwitched: the import page was just shown (the file list is not looked at then).
TransferButtons ImportPageButtons(const TransferChoice& importChoice, bool fileListEmpty,
                                  bool justSwitched);

// The files named "OvTran.mdb" in a folder (none when the folder cannot be read).
std::vector<std::filesystem::path> TransferFilesIn(const std::filesystem::path& folder);

}  // namespace olva::transfer
