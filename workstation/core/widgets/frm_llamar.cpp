/*
 * Shows a small animated window while a call is being set up. The constructor draws the four
 * pictures once into hidden labels, and each timer tick copies one of them to the visible label.
 * The button only calls the cancel callback; the window stays until ShowDialling(false) hides it.
 */
#include "workstation/core/widgets/frm_llamar.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace tavo::core {
namespace {

// Frame n: a handset with n + 1 waves going out from it.
QPixmap CallPicture(int waves) {
    QPixmap picture(48, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(40, 40, 40));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(2, 8, 14, 16, 4, 4);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 110, 200), 2));
    // Angles count in sixteenths of a degree, so each arc runs from -45 to 45 degrees and opens to
    // the right. The squares share the centre (16, 16): wave 0 is 24 pixels wide from 4, wave 1 is
    // 36 from -2.
    for (int w = 0; w <= waves; ++w) p.drawArc(QRect(4 - 6 * w, 4 - 6 * w, 24 + 12 * w, 24 + 12 * w), -45 * 16, 90 * 16);
    return picture;
}

}  // namespace

FrmLlamar::FrmLlamar(std::function<void()> cancel, QWidget* parent) : QDialog(parent), cancel_(std::move(cancel)) {
    setObjectName("FrmLlamar");
    setWindowTitle(QString::fromUtf8("Módem"));
    setFixedSize(300, 110);
    LblEstableciendo = new QLabel(QString::fromUtf8("Estableciendo conexión telefónica"), this);
    LblEstableciendo->setObjectName("Label1");
    LblEstableciendo->setGeometry(70, 14, 224, 40);
    LblEstableciendo->setWordWrap(true);
    PctLlamar = new QLabel(this);
    PctLlamar->setObjectName("PctLlamar");
    PctLlamar->setGeometry(12, 14, 48, 32);
    for (int i = 0; i < 4; ++i) {
        PctSerie[i] = new QLabel(this);
        PctSerie[i]->setObjectName(QString("PctSerie(%1)").arg(i));
        PctSerie[i]->setPixmap(CallPicture(i));
        PctSerie[i]->hide();
    }
    PctLlamar->setPixmap(PctSerie[0]->pixmap());
    bColgar = new QPushButton("Colgar", this);
    bColgar->setObjectName("bColgar");
    bColgar->setGeometry(100, 66, 100, 28);
    connect(bColgar, &QPushButton::clicked, this, [this] {
        if (cancel_) cancel_();
    });
    Timer1.setInterval(250);
    connect(&Timer1, &QTimer::timeout, this, &FrmLlamar::Timer1_Timer);
}

void FrmLlamar::ShowDialling(bool on) {
    if (on) {
        frame_ = 0;
        step_ = 1;
        PctLlamar->setPixmap(PctSerie[0]->pixmap());
        show();
        raise();
        Timer1.start();
        return;
    }
    Timer1.stop();
    // Tells closeEvent that a close arriving during this call comes from code and may pass.
    hiding_ = true;
    hide();
    hiding_ = false;
}

void FrmLlamar::Timer1_Timer() {
    // The frames run 0, 1, 2, 3, 2, 1, 0. Turning the direction at both ends keeps frame_ a valid
    // index into PctSerie.
    frame_ += step_;
    if (frame_ >= 3) step_ = -1;
    if (frame_ <= 0) step_ = 1;
    PctLlamar->setPixmap(PctSerie[frame_]->pixmap());
}

void FrmLlamar::closeEvent(QCloseEvent* event) {
    // The user's close box does nothing; the call ends through its button.
    if (event->spontaneous() && !hiding_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void FrmLlamar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return;  // Esc would close it
    QDialog::keyPressEvent(event);
}

}  // namespace tavo::core
