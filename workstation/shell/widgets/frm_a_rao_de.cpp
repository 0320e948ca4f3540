/*
 * Builds the about box in code and runs its two behaviours, the animation and the closing on lost
 * activation. A timer shows one of three stacked-up labels at a time, moving through them in turn.
 * The system-information button starts a separate program, and the activation that program takes
 * is what closes the box. wasActive_ links the two: StartSysInfo clears it around its own error
 * message so that changeEvent does not take that message for another window.
 */
#include "workstation/shell/widgets/frm_a_rao_de.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>

#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "platform/widgets/drawn_icon.h"
#include "workstation/core/language_file.h"
#include "workstation/core/startup_sequence.h"
#include "workstation/shell/system_information.h"

namespace tavo::shell {
namespace {

// A screen with a controller's front in it: the workstation watching its plant.
QPixmap ProgramPicture() {
    // Coordinates are multiples of the unit u handed in by the icon painter, so the drawing scales
    // with the size asked for.
    return platform::DrawnIcon([](QPainter& p, qreal u) {
               p.setPen(QPen(QColor(40, 40, 60), u * 0.6));
               p.setBrush(QColor(60, 90, 150));
               p.drawRoundedRect(QRectF(u, u * 2, u * 14, u * 10), u, u);
               p.setBrush(QColor(200, 220, 240));
               p.drawRect(QRectF(u * 2.5, u * 3.5, u * 11, u * 7));
               p.setBrush(QColor(90, 90, 90));
               p.drawRect(QRectF(u * 6, u * 12, u * 4, u * 2));
               p.drawRect(QRectF(u * 4, u * 14, u * 8, u));
           })
        .pixmap(48, 48);
}

// A controller whose lit LED walks along its three outputs, one per frame.
QPixmap AnimationFrame(int lit) {
    // The three LEDs start at 3, 7 and 11 units from the left; the one whose index equals lit is
    // drawn bright.
    return platform::DrawnIcon([lit](QPainter& p, qreal u) {
               p.setPen(QPen(QColor(50, 50, 50), u * 0.5));
               p.setBrush(QColor(210, 210, 200));
               p.drawRoundedRect(QRectF(u, u * 3, u * 14, u * 10), u, u);
               for (int i = 0; i < 3; ++i) {
                   p.setBrush(i == lit ? QColor(40, 220, 60) : QColor(40, 80, 40));
                   p.drawEllipse(QRectF(u * (3 + i * 4), u * 6.5, u * 2.5, u * 2.5));
               }
           })
        .pixmap(32, 32);
}

}  // namespace

// The settings store is kept by reference and read again on each click of the information button,
// so it must outlive the box.
FrmARaoDe::FrmARaoDe(const platform::SettingsStore& settings, const std::function<void(QObject&)>& applyLanguage,
                     QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setObjectName("FrmARaoDe");
    setWindowTitle(platform::ToQt("Acerca de TAVOVisual 3.0"));

    auto* picture = new QLabel(this);
    picture->setObjectName("Picture1");
    picture->setPixmap(ProgramPicture());
    lblTitle = new QLabel("TAVOvisual", this);
    lblTitle->setObjectName("lblTitle");
    QFont big = lblTitle->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    lblTitle->setFont(big);
    lblVersion = new QLabel(platform::ToQt("Versi\xF3n 3.0"), this);
    lblVersion->setObjectName("lblVersion");
    auto* animation = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto* frame = new QLabel(this);
        frame->setObjectName(QString::fromStdString(core::ControlArrayName("Anim", i)));
        frame->setPixmap(AnimationFrame(i));
        // Only the first frame shows at the start; TimAnim_Timer switches the visibility from then
        // on.
        frame->setVisible(i == 0);
        Anim[static_cast<std::size_t>(i)] = frame;
        animation->addWidget(frame);
    }
    cmdOK = new QPushButton("Aceptar", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(platform::ToQt("&Informaci\xF3n..."), this);
    cmdSysInfo->setObjectName("cmdSysInfo");
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &FrmARaoDe::StartSysInfo);

    auto* grid = new QGridLayout(this);
    grid->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(lblTitle, 0, 1);
    grid->addWidget(lblVersion, 1, 1);
    grid->addLayout(animation, 0, 2, 2, 1);
    grid->addWidget(cmdOK, 0, 3);
    grid->addWidget(cmdSysInfo, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(14);

    // Runs after the child widgets exist and have their object names, as the texts are applied to
    // this finished box.
    if (applyLanguage) applyLanguage(*this);
    // The number is added after the language texts: a replaced caption would otherwise wipe it
    // out.
    lblVersion->setText(lblVersion->text() + " " + core::kWorkstationVersion);
    TimAnim.setInterval(500);
    connect(&TimAnim, &QTimer::timeout, this, &FrmARaoDe::TimAnim_Timer);
    TimAnim.start();
}

// animFrame_ is the frame this tick shows, and it is moved on afterwards: 0, 1, 2, then 0 again.
void FrmARaoDe::TimAnim_Timer() {
    for (std::size_t i = 0; i < Anim.size(); ++i) Anim[i]->setVisible(static_cast<int>(i) == animFrame_);
    animFrame_ = (animFrame_ + 1) % 3;
}

void FrmARaoDe::StartSysInfo() {
    const std::optional<std::string> program = SystemInformationProgram(settings_);
    // Finding no program and failing to start one end in the same message. The program is started
    // detached, so it runs on after the box has closed.
    if (!program || !QProcess::startDetached(platform::FileNameToQt(*program), {})) {
        // The box's own message takes the activation without closing it.
        wasActive_ = false;
        platform::ShowMessage(kSysInfoUnavailable);
        // If the box is active again already, the flag is restored here; if the activation comes
        // back later, changeEvent sets it.
        if (isActiveWindow()) wasActive_ = true;
    }
}

// Losing the activation closes the box only if it had been active before, so changes while it is
// still being shown do not reject it.
void FrmARaoDe::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    // Another window took the activation (the system-information program,
    // a click elsewhere): the box goes.
    if (isActiveWindow()) wasActive_ = true;
    else if (wasActive_ && isVisible()) reject();
}

}  // namespace tavo::shell
