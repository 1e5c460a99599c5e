#include "analysis/ui/explanationwindow.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "analysis/ui/qtcolour.h"
#include "analysis/ui/textpanel.h"
#include "model/meridiantable.h"
#include "widgets/captions.h"
#include "widgets/screenfit.h"
#include "records/failure.h"

namespace olva {
namespace {

// Captions of the text panels of pages 2 ... 5, top to bottom.
const std::array<QStringList, kExplanationPageCount - 1> kPanelCaptions = {
    QStringList{"经络说明", "左右皆高 (实)", "左右皆低 (虚)"},
    QStringList{"良导络辨证 - 左右皆高", "良导络辨证 - 左右皆低"},
    QStringList{"医方建议 - 左右皆高 (实)", "医方建议 - 左右皆低 (虚)"},
    QStringList{"养生食疗 - 一般及左右皆高", "养生食疗 - 左右皆低"},
};

}  // namespace

ExplanationWindow::ExplanationWindow(ExplanationContext& context, KnowledgeTable& table,
                                     QWidget* parent)
    : QDialog(parent), context_(context), table_(table) {
    setWindowTitle("经络图示解说");
    setModal(true);

    auto* listBox = new QGroupBox("经络名称", this);
    list_ = new QListWidget(listBox);
    for (int m = 1; m <= kMeridianCount; ++m) list_->addItem(Q(ExplanationListEntry(m)));
    list_->setMinimumHeight(list_->sizeHintForRow(0) * kMeridianCount + 8);
    auto* listLayout = new QVBoxLayout(listBox);
    listLayout->addWidget(list_);

    auto* attributeBox = new QGroupBox("经络属性", this);
    auto* form = new QFormLayout(attributeBox);
    for (std::size_t i = 0; i < kExplanationAttributes.size(); ++i) {
        labels_[i] = new QLabel(Q(kExplanationAttributes[i].label), attributeBox);
        attributes_[i] = new QLineEdit(attributeBox);
        attributes_[i]->setReadOnly(true);
        form->addRow(labels_[i], attributes_[i]);
    }

    auto* left = new QWidget(this);
    left->setFixedWidth(290);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(listBox, 1);
    leftLayout->addWidget(attributeBox);

    pages_ = new QTabWidget(this);
    pictureArea_ = new QScrollArea(pages_);
    picture_ = new QLabel(pictureArea_);
    picture_->setAlignment(Qt::AlignCenter);
    pictureArea_->setWidget(picture_);
    pictureArea_->setWidgetResizable(true);
    pictureArea_->setAlignment(Qt::AlignCenter);
    pictureArea_->setBackgroundRole(QPalette::Base);
    pages_->addTab(pictureArea_, Q(kExplanationPages[0]));
    for (int page = 1; page < kExplanationPageCount; ++page) {
        auto* widget = new QWidget(pages_);
        auto* layout = new QVBoxLayout(widget);
        for (const QString& caption : kPanelCaptions[static_cast<std::size_t>(page - 1)]) {
            auto* panel = new TextPanel(caption, widget);
            panel->Text()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            panels_[static_cast<std::size_t>(page - 1)].push_back(panel);
            layout->addWidget(panel, 1);
        }
        pages_->addTab(widget, Q(kExplanationPages[static_cast<std::size_t>(page)]));
    }

    status_ = new QLabel(Q(kExplanationStatus), this);
    status_->setStyleSheet("color: rgb(0,0,128);");
    close_ = new QPushButton(Padded(kLeaveCaption, 4, 4), this);
    close_->setAutoDefault(false);
    close_->setMinimumHeight(32);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    auto* body = new QHBoxLayout;
    body->addWidget(left);
    body->addWidget(pages_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(bottom);
    FitToScreen(*this, QSize(1080, 790));

    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) ShowMeridian(row + 1);
    });
    pages_->setCurrentIndex(0);
    list_->setCurrentRow(0);
}

ExplanationWindow::~ExplanationWindow() = default;

TextPanel* ExplanationWindow::Panel(int page, int panel) const {
    return panels_.at(static_cast<std::size_t>(page - 1)).at(static_cast<std::size_t>(panel));
}

void ExplanationWindow::ShowMeridian(int m) {
    MeridianExplanation e;
    try {
        e = ExplainMeridian(table_, m);
    } catch (const store::DatabaseError& error) {
        records::FailureReporter(context_.messages, context_.playTone).Report(error);
        return;
    }
    shown_ = m;
    for (std::size_t i = 0; i < attributes_.size(); ++i) {
        attributes_[i]->setText(QString::fromStdString(e.attributes[i]));
        attributes_[i]->setCursorPosition(0);
    }
    for (std::size_t page = 0; page < panels_.size(); ++page) {
        for (std::size_t i = 0; i < panels_[page].size(); ++i) {
            panels_[page][i]->SetLines(e.pages[page][i]);
        }
    }
    QPixmap pixmap;
    if (!e.picture.empty()) {
        pixmap.loadFromData(reinterpret_cast<const uchar*>(e.picture.data()),
                            static_cast<uint>(e.picture.size()));
    }
    picture_->setPixmap(pixmap);
}

void OpenExplanationWindow(QWidget* parent, ExplanationContext& context) {
    // Opening the knowledge table; closing the window closes it.
    std::unique_ptr<records::KnowledgeBase> table;
    try {
        table = std::make_unique<records::KnowledgeBase>(context.knowledge);
    } catch (const store::DatabaseError& e) {
        records::FailureReporter(context.messages, context.playTone).Report(e);
        return;
    }
    ExplanationWindow window(context, *table, parent);
    window.exec();
}

}  // namespace olva
