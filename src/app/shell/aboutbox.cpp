/*
 * Builds the about dialog: a program picture beside product lines, a grid of three instrument
 * facts in a fixed, selectable font, a web link line and a default button. The facts come from the
 * info source and are read again in showEvent each time the dialog opens, so the labels stay blank
 * until the first showing. Clicking the link hands the stored address to the web opener. Closing
 * goes through done, which fades the window once before the base class closes it and then restores
 * full opacity for the next showing.
 */
#include "app/shell/aboutbox.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/shell/artwork.h"
#include "app/shell/branding.h"
#include "model/aboutformat.h"

namespace olva {

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      fadeTiming_(RealFadeTiming()) {
    setWindowTitle(QStringLiteral("关於版本"));
    setModal(true);

    auto* picture = new QLabel;
    picture->setPixmap(ProgramPixmap(96));
    picture->setAlignment(Qt::AlignTop);

    auto* lines = new QVBoxLayout;
    auto* product = new QLabel(QString::fromUtf8(branding::kEditionLine));
    QFont big = product->font();
    // The product line is 1.3 times the label's usual point size, and bold.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    product->setFont(big);
    lines->addWidget(product);
    lines->addWidget(new QLabel(QString::fromUtf8(branding::kVersionLine)));
    lines->addWidget(new QLabel(QString::fromUtf8(branding::kLanguageLine)));
    lines->addSpacing(6);
    lines->addWidget(new QLabel(QString::fromUtf8(branding::kMakerLine)));
    lines->addWidget(new QLabel(QString::fromUtf8(branding::kCopyrightLine)));
    lines->addSpacing(6);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* facts = new QGridLayout;
    serial_ = new QLabel;
    hardware_ = new QLabel;
    counter_ = new QLabel;
    for (QLabel* value : {serial_, hardware_, counter_}) {
        value->setFont(fixed);
        // The values can be selected with the mouse and copied.
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    facts->addWidget(new QLabel("Device SerialNo:"), 0, 0);
    facts->addWidget(serial_, 0, 1);
    facts->addWidget(new QLabel("Hardware Version:"), 1, 0);
    facts->addWidget(hardware_, 1, 1);
    facts->addWidget(new QLabel("Measurement Counter:"), 2, 0);
    facts->addWidget(counter_, 2, 1);
    facts->setColumnStretch(1, 1);
    lines->addLayout(facts);
    lines->addSpacing(6);

    web_ = new QLabel;
    web_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The anchor's href is only a placeholder; the click passes webAddress_ to opener_ and does
    // nothing when no opener is set.
    connect(web_, &QLabel::linkActivated, this, [this] {
        if (opener_) opener_(webAddress_);
    });
    lines->addWidget(web_);

    auto* ok = new QPushButton(QStringLiteral("确  定"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addLayout(lines, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // Starting with no address keeps the link line hidden until SetWebAddress gets a non-empty
    // one.
    SetWebAddress(QString());
}

void AboutBox::SetWebAddress(const QString& address) {
    webAddress_ = address;
    // Escaping makes characters such as < or & in the address show as text rather than markup.
    web_->setText(QStringLiteral("<a href=\"web\">%1</a>").arg(address.toHtmlEscaped()));
    web_->setVisible(!address.isEmpty());
}

QString AboutBox::SerialText() const { return serial_->text(); }
QString AboutBox::HardwareText() const { return hardware_->text(); }
QString AboutBox::CounterText() const { return counter_->text(); }

void AboutBox::Refresh() {
    // Without a source, the texts are empty and the counter is 0.
    const AboutInstrumentInfo info = source_ ? source_() : AboutInstrumentInfo{};
    serial_->setText(info.serialNumber);
    hardware_->setText(info.hardwareVersion);
    // The thousands separator follows the current locale.
    const std::string separator = QLocale().groupSeparator().toStdString();
    counter_->setText(
        QString::fromStdString(FormatMeasurementCounter(info.measurementCounter, separator)));
}

void AboutBox::showEvent(QShowEvent* event) {
    // Reset here so a box that was faded out before can fade again.
    closing_ = false;
    setWindowOpacity(1.0);
    Refresh();
    // The size is fitted before centring, so the centring uses the new size.
    adjustSize();
    if (QScreen* screen = this->screen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

void AboutBox::done(int result) {
    // Only the first done call on a visible box fades; closing_ keeps a second call from fading
    // again. Opacity goes back to 1 after the base close, so the next showing starts opaque.
    if (!closing_ && isVisible()) {
        closing_ = true;
        FadeOut(*this, kFadeOutMs, fadeTiming_);
    }
    QDialog::done(result);
    setWindowOpacity(1.0);
}

}  // namespace olva
