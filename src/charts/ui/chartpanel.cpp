#include "charts/ui/chartpanel.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "charts/chartframe.h"
#include "charts/drawchart.h"
#include "charts/ui/qpaintercanvas.h"
#include "model/messages.h"

namespace olva {

ChartPanel::ChartPanel(QWidget* parent) : QWidget(parent) {
    // The chart is laid out for 965 x 554; a smaller screen gets it scaled down whole.
    setMinimumSize(kPanelWidth / 2, kPanelHeight / 2);
    setMaximumSize(kPanelWidth, kPanelHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    resize(kPanelWidth, kPanelHeight);
    setAutoFillBackground(false);
    QFont panelFont(QStringLiteral("Tahoma"));
    panelFont.setPointSize(8);
    setFont(panelFont);
    SetPictureFolder(QCoreApplication::applicationDirPath());
}

ChartPanel::~ChartPanel() = default;

void ChartPanel::SetChart(ChartChoice choice) {
    choice_ = choice;
    errorReported_ = false;
    emit chartChanged(Title(), StatusText());
    update();
}

void ChartPanel::SetInput(const ChartInput& input) {
    input_ = input;
    errorReported_ = false;
    update();
}

void ChartPanel::ClearInput() {
    input_.reset();
    update();
}

void ChartPanel::SetPictureFolder(const QString& programFolder) {
    pictures_ = std::make_unique<FilePictureSource>(programFolder.toStdString());
    errorReported_ = false;
    update();
}

QString ChartPanel::Title() const {
    return QString::fromStdString(ChartScreenTitle(choice_.kind, choice_.variant));
}

QString ChartPanel::StatusText() const {
    return QString::fromStdString(ChartStatusText(choice_.kind, choice_.variant));
}

QSize ChartPanel::sizeHint() const { return QSize(kPanelWidth, kPanelHeight); }

double ChartPanel::Scale() const {
    return std::min({1.0, static_cast<double>(width()) / kPanelWidth,
                     static_cast<double>(height()) / kPanelHeight});
}

void ChartPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const double scale = Scale();
    if (scale < 1.0) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(scale, scale);
    }
    QPainterCanvas canvas(painter);
    ChartParams params = ScreenChartParams(kPanelWidth, kPanelHeight);
    params.fontName = font().family().toStdString();
    params.fontPointSize = font().pointSizeF();
    params.pictures = pictures_.get();
    if (!input_) {
        DrawChartFrameOnly(canvas, choice_, params);
        lastError_.clear();
        return;
    }
    const ChartResult result = DrawChart(canvas, choice_, *input_, params);
    lastError_ = QString::fromStdString(result.pictureError);
    if (!lastError_.isEmpty()) ReportPictureError(lastError_);
}

void ChartPanel::ReportPictureError(const QString& error) {
    if (errorReported_) return;
    errorReported_ = true;
    emit pictureError(error);
    if (presenter_ != nullptr) {
        // Shown after the paint event has ended; a message box inside it would nest paints.
        QTimer::singleShot(0, this, [this, error] {
            presenter_->ShowMessage(kInformAttention, error.toStdString());
        });
    }
}

void ChartPanel::mousePressEvent(QMouseEvent*) { emit clicked(); }

}  // namespace olva
