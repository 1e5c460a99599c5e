#include "programmes/ui/programmeeditorwindow.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "widgets/captions.h"
#include "widgets/filedialogs.h"
#include "programmes/programmestore.h"
#include "programmes/ui/conditionpanel.h"
#include "programmes/ui/programmegroupdialog.h"
#include "records/failure.h"
#include "records/subjectrecord.h"
#include "widgets/hiddenwhile.h"
#include "widgets/qtformat.h"
#include "widgets/screenfit.h"

namespace olva::programmes {
namespace {

// The grid that has the focus shows its fixed cells in light orange.
const char* const kFocusedHeader =
    "QHeaderView::section { background-color: rgb(255, 214, 170); }";

QTableWidget* MakeGrid(const QStringList& headers, QWidget* parent) {
    auto* grid = new QTableWidget(0, headers.size(), parent);
    grid->setHorizontalHeaderLabels(headers);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

void SetRow(QTableWidget* grid, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c) grid->setItem(row, c, new QTableWidgetItem(cells[c]));
}

}  // namespace

ProgrammeEditorWindow::ProgrammeEditorWindow(ProgrammeEditorContext context, QWidget* parent)
    : QDialog(parent),
      context_(std::move(context)),
      editor_(context_.db, context_.messages, context_.playTone) {
    setWindowTitle("自订专家疗程");
    setModal(true);
    choosePictureFile = [this] {
        return ChooseFileToOpen(this, "选择照片", QString(), FileKind::kPicture);
    };

    auto* toolRow = new QHBoxLayout;
    for (const char* caption : {"群组资料", "新增疗程", "修改疗程", "删除疗程", "新增条件",
                                "修改条件", "删除条件", "确认异动", kGiveUpCaption}) {
        AddTool(toolRow, caption);
    }
    toolRow->addStretch(1);
    AddTool(toolRow, kLeaveCaption);

    // Left: group, programmes, totals, conditions.
    groupName_ = new QLabel(this);
    groupName_->setStyleSheet("color: rgb(0,0,128); font-weight: bold;");
    programmeGrid_ = MakeGrid({"Index", "疗程编号", "疗程名称"}, this);
    programmeGrid_->setColumnWidth(0, 50);
    programmeGrid_->setColumnWidth(1, 90);
    totals_ = new QLabel(this);
    conditionGrid_ = MakeGrid({"Index", "必须", "条件名称", "说明"}, this);
    conditionGrid_->setColumnWidth(0, 50);
    conditionGrid_->setColumnWidth(1, 40);
    conditionGrid_->setColumnWidth(2, 120);
    for (QTableWidget* grid : {programmeGrid_, conditionGrid_}) grid->installEventFilter(this);
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(new QLabel("群组名称:", this));
    groupRow->addWidget(groupName_, 1);
    auto* totalsRow = new QHBoxLayout;
    totalsRow->addWidget(new QLabel("疗程总计:", this));
    totalsRow->addWidget(totals_, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(groupRow);
    left->addWidget(programmeGrid_, 3);
    left->addLayout(totalsRow);
    left->addWidget(conditionGrid_, 2);
    auto* leftBox = new QWidget(this);
    leftBox->setLayout(left);
    // Narrower on a small screen, so that the condition panel keeps all its boxes in sight.
    leftBox->setMinimumWidth(280);
    leftBox->setMaximumWidth(380);

    // Middle: the programme's description, picture and custom keys.
    auto* descriptionBox = new QGroupBox("疗程说明", this);
    description_ = new QPlainTextEdit(descriptionBox);
    auto* descriptionLayout = new QVBoxLayout(descriptionBox);
    descriptionLayout->addWidget(description_);
    auto* pictureBox = new QGroupBox("照  片", this);
    picture_ = new QLabel(pictureBox);
    picture_->setMinimumSize(180, 225);
    picture_->setMaximumSize(240, 300);
    picture_->setFrameShape(QFrame::StyledPanel);
    picture_->setAlignment(Qt::AlignCenter);
    scaled_ = new QCheckBox("Scaled  1 : 1", pictureBox);
    pictureChange_ = new QPushButton("异动", pictureBox);
    pictureClear_ = new QPushButton("X", pictureBox);
    pictureClear_->setFixedWidth(30);
    // The box's own words say what it does.
    scaledWords_ = new QLabel("原尺寸显示", pictureBox);
    scaledWords_->setStyleSheet("color: rgb(80,90,102);");
    auto* pictureControls = new QHBoxLayout;
    pictureControls->addWidget(scaled_);
    pictureControls->addWidget(scaledWords_);
    pictureControls->addStretch(1);
    pictureControls->addWidget(pictureChange_);
    pictureControls->addWidget(pictureClear_);
    auto* keysRow = new QHBoxLayout;
    keysRow->addWidget(new QLabel("自订功能键：", pictureBox));
    for (int k = 1; k <= 4; ++k) {
        keys_[k - 1] = new QPushButton(QString::number(k), pictureBox);
        keys_[k - 1]->setFixedWidth(36);
        keys_[k - 1]->setAutoDefault(false);
        connect(keys_[k - 1], &QPushButton::clicked, this, [this, k] { StartKey(k); });
        keysRow->addWidget(keys_[k - 1]);
    }
    keysRow->addStretch(1);
    auto* pictureLayout = new QVBoxLayout(pictureBox);
    pictureLayout->addWidget(picture_, 0, Qt::AlignHCenter);
    pictureLayout->addLayout(pictureControls);
    pictureLayout->addLayout(keysRow);
    auto* middle = new QVBoxLayout;
    middle->addWidget(descriptionBox, 1);
    middle->addWidget(pictureBox);

    conditionPanel_ = new ConditionPanel(this);

    // The three columns scroll where the screen is narrower than they need; the tool
    // buttons above them and the status line below stay in sight.
    auto* content = new QWidget(this);
    auto* columns = new QHBoxLayout(content);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->addWidget(leftBox);
    columns->addLayout(middle, 1);
    columns->addWidget(conditionPanel_);

    auto* statusBar = new QStatusBar(this);
    statusBar->setSizeGripEnabled(false);
    status_ = new QLabel(statusBar);
    statusBar->addWidget(status_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->addLayout(toolRow);
    layout->addWidget(ScrollingPage(content, this), 1);
    layout->addWidget(statusBar);
    FitToScreen(*this, QSize(1260, 820));

    connect(programmeGrid_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (refreshing_ || row < 0) return;
        editor_.SelectProgramme(row);
        Refresh();
    });
    connect(conditionGrid_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (refreshing_ || row < 0) return;
        editor_.SelectCondition(row);
        ShowCondition();
        UpdateButtons();
    });
    connect(scaled_, &QCheckBox::toggled, this, [this] { ShowPicture(); });
    connect(pictureChange_, &QPushButton::clicked, this, [this] {
        const QString file = choosePictureFile();
        if (file.isEmpty()) return;
        // A file that cannot be read leaves the picture as it was and says why.
        if (!records::FailureReporter(context_.messages, context_.playTone).Check(records::ReadFileBytes(
                file.toStdString(), pictureBytes_, records::FailedAction::kOpenPicture))) {
            return;
        }
        ShowPicture();
    });
    connect(pictureClear_, &QPushButton::clicked, this, [this] {
        pictureBytes_.clear();
        ShowPicture();
    });
    connect(Tool("群组资料"), &QPushButton::clicked, this, &ProgrammeEditorWindow::OpenGroupDialog);
    connect(Tool("新增疗程"), &QPushButton::clicked, this, [this] { OpenProgrammeDialog(true); });
    connect(Tool("修改疗程"), &QPushButton::clicked, this, [this] { OpenProgrammeDialog(false); });
    connect(Tool("删除疗程"), &QPushButton::clicked, this, &ProgrammeEditorWindow::DeleteProgramme);
    connect(Tool("新增条件"), &QPushButton::clicked, this, [this] { BeginCondition(true); });
    connect(Tool("修改条件"), &QPushButton::clicked, this, [this] { BeginCondition(false); });
    connect(Tool("删除条件"), &QPushButton::clicked, this, &ProgrammeEditorWindow::DeleteCondition);
    connect(Tool("确认异动"), &QPushButton::clicked, this, &ProgrammeEditorWindow::Confirm);
    connect(Tool(kGiveUpCaption), &QPushButton::clicked, this, &ProgrammeEditorWindow::Abandon);
    connect(Tool(kLeaveCaption), &QPushButton::clicked, this, &QDialog::reject);

    Guarded([this] { editor_.Open(); });
    Refresh();
}

QPushButton* ProgrammeEditorWindow::AddTool(QHBoxLayout* row, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setAutoDefault(false);
    b->setMinimumSize(84, 34);
    row->addWidget(b);
    tools_[caption] = b;
    return b;
}

void ProgrammeEditorWindow::Guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const store::DatabaseError& e) {
        records::FailureReporter(context_.messages, context_.playTone).Report(e);
        try {
            if (editor_.Editing()) editor_.Abandon();
        } catch (const store::DatabaseError&) {
        }
    }
}

void ProgrammeEditorWindow::Refresh() {
    refreshing_ = true;
    const std::vector<TherapyProgramme>& programmes = editor_.Programmes();
    programmeGrid_->setRowCount(static_cast<int>(programmes.size()));
    for (int r = 0; r < static_cast<int>(programmes.size()); ++r) {
        SetRow(programmeGrid_, r,
               {QString::number(r + 1), Q(programmes[r].ProNo), Q(programmes[r].ProName)});
    }
    if (editor_.CurrentProgramme() >= 0) programmeGrid_->selectRow(editor_.CurrentProgramme());
    refreshing_ = false;
    groupName_->setText(Q(editor_.GroupName()));
    ShowProgramme();
}

void ProgrammeEditorWindow::ShowProgramme() {
    refreshing_ = true;
    const std::vector<ProgrammeCondition> conditions = editor_.Conditions();
    conditionGrid_->setRowCount(static_cast<int>(conditions.size()));
    for (int r = 0; r < static_cast<int>(conditions.size()); ++r) {
        SetRow(conditionGrid_, r,
               {QString::number(r + 1), conditions[r].ProFlg ? "X" : "", Q(conditions[r].ProSubN),
                Q(conditions[r].ProNote)});
    }
    if (editor_.Mode() == EditorMode::kAddCondition) {
        conditionGrid_->selectRow(static_cast<int>(conditions.size()) - 1);
    } else if (editor_.CurrentCondition() >= 0) {
        conditionGrid_->selectRow(editor_.CurrentCondition());
    }
    refreshing_ = false;

    const TherapyProgramme* p = editor_.Programme();
    description_->setPlainText(p ? Q(p->ProData) : QString());
    {
        const QSignalBlocker block(scaled_);
        scaled_->setChecked(p && p->ProScal);
    }
    pictureBytes_.clear();
    Guarded([this] { pictureBytes_ = editor_.Picture(); });
    ShowPicture();
    for (int k = 1; k <= 4; ++k) {
        keys_[k - 1]->setEnabled(p && CustomKeyEnabled(*p, k));
        keys_[k - 1]->setToolTip(p ? Q(p->ProScrp[k - 1]) : QString());
    }
    ShowCondition();
    UpdateButtons();
}

void ProgrammeEditorWindow::ShowCondition() {
    if (editor_.Mode() == EditorMode::kAddCondition) {
        conditionPanel_->Show(ConditionControls{}, QString(), QString(), false);
        return;
    }
    if (const ProgrammeCondition* c = editor_.Condition()) {
        conditionPanel_->Show(ReadConditionControls(*c), Q(c->ProSubN), Q(c->ProNote), c->ProFlg);
    } else {
        conditionPanel_->Show(ConditionControls{}, QString(), QString(), false);
    }
}

void ProgrammeEditorWindow::ShowPicture() {
    QPixmap pixmap;
    if (!pictureBytes_.empty()) {
        pixmap.loadFromData(reinterpret_cast<const uchar*>(pictureBytes_.data()),
                            static_cast<uint>(pictureBytes_.size()));
    }
    // Ticked: the picture at its own size; otherwise fitted to its frame.
    picture_->setScaledContents(!scaled_->isChecked());
    picture_->setPixmap(pixmap);
}

void ProgrammeEditorWindow::UpdateButtons() {
    const EditorButtons b = editor_.Buttons();
    Tool("群组资料")->setEnabled(b.group);
    Tool("新增疗程")->setEnabled(b.addProgramme);
    Tool("修改疗程")->setEnabled(b.modifyProgramme);
    Tool("删除疗程")->setEnabled(b.deleteProgramme);
    Tool("新增条件")->setEnabled(b.addCondition);
    Tool("修改条件")->setEnabled(b.modifyCondition);
    Tool("删除条件")->setEnabled(b.deleteCondition);
    Tool("确认异动")->setEnabled(b.confirm);
    Tool(kGiveUpCaption)->setEnabled(b.abandon);
    Tool(kLeaveCaption)->setEnabled(b.leave);
    const bool editing = editor_.Editing();
    programmeGrid_->setEnabled(!editing);
    conditionGrid_->setEnabled(!editing);
    description_->setReadOnly(!editing);
    scaled_->setEnabled(editing);
    pictureChange_->setEnabled(editing);
    pictureClear_->setEnabled(editing);
    conditionPanel_->SetEditable(editing);
    status_->setText(Q(editor_.StatusText()));
    totals_->setText(Q(editor_.TotalsText()));
    const bool programmesFocused = editor_.Focus() == EditorFocus::kProgrammes;
    programmeGrid_->horizontalHeader()->setStyleSheet(programmesFocused ? kFocusedHeader : "");
    conditionGrid_->horizontalHeader()->setStyleSheet(programmesFocused ? "" : kFocusedHeader);
}

bool ProgrammeEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && !editor_.Editing()) {
        if (watched == programmeGrid_) FocusGrid(EditorFocus::kProgrammes);
        if (watched == conditionGrid_) FocusGrid(EditorFocus::kConditions);
    }
    return QDialog::eventFilter(watched, event);
}

void ProgrammeEditorWindow::FocusGrid(EditorFocus focus) {
    editor_.SetFocus(focus);
    UpdateButtons();
}

void ProgrammeEditorWindow::OpenProgrammeDialog(bool isNew) {
    ProgrammeFields fields;
    if (!isNew) {
        const TherapyProgramme* p = editor_.Programme();
        if (!p) return;
        bool read = false;
        Guarded([&] {
            fields = FieldsOfProgramme(context_.db, *p);
            read = true;
        });
        if (!read) return;
    }
    HideWhile(*this, [&] {
        ProgrammeDialog dialog(editor_, context_.messages, context_.launch, fields, isNew, this);
        if (onProgrammeDialog) {
            dialog.open();
            onProgrammeDialog(dialog);
            if (dialog.isVisible()) dialog.exec();
        } else {
            dialog.exec();
        }
    });
    Refresh();
}

void ProgrammeEditorWindow::OpenGroupDialog() {
    HideWhile(*this, [&] {
        ProgrammeGroupDialog dialog(editor_, this);
        if (onGroupDialog) {
            dialog.open();
            onGroupDialog(dialog);
            if (dialog.isVisible()) dialog.exec();
        } else {
            dialog.exec();
        }
    });
    groupName_->setText(Q(editor_.GroupName()));
}

void ProgrammeEditorWindow::DeleteProgramme() {
    status_->setText(Q(EditorStatusText(EditorMode::kDeleteProgramme)));
    Guarded([this] { editor_.DeleteProgramme(); });
    Refresh();
}

void ProgrammeEditorWindow::DeleteCondition() {
    status_->setText(Q(EditorStatusText(EditorMode::kDeleteCondition)));
    Guarded([this] { editor_.DeleteCondition(); });
    ShowProgramme();
}

void ProgrammeEditorWindow::BeginCondition(bool add) {
    if (add) {
        editor_.BeginAddCondition();
    } else {
        editor_.BeginModifyCondition();
    }
    const std::string picture = pictureBytes_;
    ShowProgramme();
    pictureBytes_ = picture;
    ShowPicture();
    conditionPanel_->NameEdit()->setFocus();
}

void ProgrammeEditorWindow::Confirm() {
    ConditionEdit edit;
    edit.ProSubN = S(conditionPanel_->Name());
    edit.ProNote = S(conditionPanel_->Note());
    edit.ProFlg = conditionPanel_->Required();
    edit.controls = conditionPanel_->Controls();
    edit.ProData = S(description_->toPlainText());
    edit.ProPict = pictureBytes_;
    edit.ProScal = scaled_->isChecked();
    Guarded([&] { editor_.Confirm(edit); });
    Refresh();
}

void ProgrammeEditorWindow::Abandon() {
    editor_.Abandon();
    Refresh();
}

void ProgrammeEditorWindow::StartKey(int k) {
    // Only a press of the key starts its program; nothing of a programme runs by itself.
    const TherapyProgramme* p = editor_.Programme();
    if (!p || !context_.launch) return;
    if (const std::optional<CustomKeyLaunch> key = CustomKeyProgram(*p, k)) {
        context_.launch(key->program, key->parameters);
    }
}

void ProgrammeEditorWindow::reject() {
    // Closing while a condition is being edited abandons it.
    if (editor_.Editing()) editor_.Abandon();
    QDialog::reject();
}

void OpenProgrammeEditor(QWidget* parent, ProgrammeEditorContext context) {
    ProgrammeEditorWindow window(std::move(context), parent);
    window.exec();
}

}  // namespace olva::programmes
