/*
 * Builds a panel of LEDs, texts and keys once, in the constructor, from a layout read out of an
 * INI file, and from then on only repaints it. Build gives each element a widget whose "Tag"
 * property carries the layout's tag; ShowLeds and LblTECLA_Click later read that tag back to find
 * a register, a colour or the telegram to send. Data comes in through ShowLeds and ShowText, and
 * clicks go out through eventFilter and LblTECLA_Click to the host's telegram queue. The three
 * element vectors share one numbering in which position 0 is a hidden template, so real elements
 * start at 1. Closing removes the cyclic reads that the constructor registered.
 */
#include "workstation/monitor/widgets/frm_frontal.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPixmap>

#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "platform/twips.h"
#include "workstation/monitor/window_read.h"
#include "protocol/troc.h"
#include "platform/checked_format.h"
#include "workstation/core/failure_text.h"
#include "workstation/core/language_file.h"
#include "workstation/core/message_labels.h"
#include "workstation/monitor/widgets/monitor_host.h"

namespace tavo::monitor {
namespace {

int Px(long twips) { return platform::TwipsToPixels(twips); }

QString Css(long colour) {
    const Rgb rgb = ColourOf(colour);
    return QColor(rgb.red, rgb.green, rgb.blue).name();
}

// Layout positions and sizes are in twips, and each of the four is converted by itself.
void Place(QWidget* w, const PanelElement& e) { w->setGeometry(Px(e.left), Px(e.top), Px(e.width), Px(e.height)); }

}  // namespace

FrmFrontal::FrmFrontal(MonitorHost& host, const std::string& peripheral, const std::string& modelName,
                       const std::string& iniPath, const std::string& programFolder, QWidget* parent)
    : QWidget(parent), host_(host), peripheral_(peripheral) {
    setObjectName("FrmFrontal");
    setWindowTitle("Panel Frontal");
    ImgTAVO_ = new QLabel(this);
    ImgTAVO_->setObjectName("ImgTAVO");
    auto* literal = new QLabel(platform::ToQt("Perif\xE9rico"), this);
    literal->setObjectName("LblPerifericoLiteral");
    literal->setGeometry(Px(60), Px(30), Px(1400), Px(255));
    // The "00" stays until the constructor reaches its last line, so a panel whose file or layout
    // failed still shows it.
    LblPeriferico_ = new QLabel("00", this);
    LblPeriferico_->setObjectName("LblPeriferico");
    LblPeriferico_->setGeometry(Px(1500), Px(30), Px(400), Px(255));
    // The hidden templates every element is made from.
    LED_.push_back(new QFrame(this));
    // Filling position 0 here makes the first element that Build appends land at position 1, which
    // is where the loops and range checks of this class begin.
    LblTEXT_.push_back(new QLabel(this));
    LblTECLA_.push_back(new QLabel(this));
    LED_[0]->setObjectName("LED(0)");
    LblTEXT_[0]->setObjectName("LblTEXT(0)");
    LblTECLA_[0]->setObjectName("LblTECLA(0)");
    LED_[0]->hide();
    LblTEXT_[0]->hide();
    LblTECLA_[0]->hide();
    // This runs before Build, so the captions that come from the layout are not passed through it.
    host_.ApplyLanguage(*this);

    std::string bytes;
    // Without the file there is no layout: the window keeps its heading and nothing else, and no
    // cyclic read is registered.
    const platform::Result read = platform::ReadWholeFile(iniPath, bytes, platform::kSettingsFileLimit);
    if (!read) {
        core::ShowFileFailure({}, read, platform::MsgIcon::None);
        return;
    }
    const FrontPanelLayout layout = ReadFrontPanelLayout(bytes, modelName, peripheral);
    Build(layout, programFolder);
    // Each read carries its origin text, and closeEvent later removes telegrams by the pattern
    // "FRONTAL*". The reads are registered before the layout's error is looked at, so a layout
    // with an error still draws and polls what it holds.
    for (const PanelTelegram& t : layout.reads) host_.Telegrams().AddCyclicTelegram(t.telegram, t.origin);
    if (!layout.error) {
        platform::ShowMessage(core::FailureText(layout.error, core::MessageLabels::Shared()));
        return;
    }
    LblPeriferico_->setText(platform::ToQt(peripheral));
}

// Creates the picture and one widget per element, and grows a rectangle around them that finally
// sets the window size. The rectangle starts at 3000 by 1500 twips, so a small or empty panel
// still gets a usable window.
void FrmFrontal::Build(const FrontPanelLayout& layout, const std::string& programFolder) {
    QRect bounds(0, 0, Px(3000), Px(1500));
    if (!layout.picture.empty() && layout.picture != protocol::kTrocNo) {
        const std::string path = platform::JoinPath(programFolder, platform::NativePath(layout.picture));
        QPixmap picture;
        if (picture.load(QString::fromStdString(path))) {
            ImgTAVO_->setPixmap(picture);
            // The position comes from the layout in twips, while the size is the picture's own in
            // pixels, so it is never scaled.
            ImgTAVO_->setGeometry(Px(layout.pictureLeft), Px(layout.pictureTop), picture.width(), picture.height());
            // The picture is raised first and each element after it, so the LEDs, texts and keys
            // lie on top of it.
            ImgTAVO_->raise();
            bounds |= ImgTAVO_->geometry();
        } else {
            platform::ShowMessage(platform::FormatChecked(host_.MessageText("LblNoSeCargaImagen"), {path}));
        }
    }
    for (const PanelElement& e : layout.elements) {
        QWidget* w = nullptr;
        if (e.kind == PanelElementKind::Led) {
            auto* led = new QFrame(this);
            led->setObjectName(QString::fromStdString(core::ControlArrayName("LED", e.index)));
            led->setFrameShape(QFrame::Box);
            led->setProperty("Tag", platform::ToQt(e.tag));
            // Every LED starts in its off colour and keeps it until ShowLeds gets a value for its
            // register.
            led->setStyleSheet(QString("QFrame { background: %1; border: 1px solid #202020; border-radius: 3px; }")
                                   .arg(Css(e.offColour)));
            LED_.push_back(led);
            w = led;
        } else {
            auto* label = new QLabel(platform::ToQt(e.caption), this);
            const bool key = e.kind == PanelElementKind::Key;
            label->setObjectName(QString::fromStdString(core::ControlArrayName(key ? "LblTECLA" : "LblTEXT", e.index)));
            label->setProperty("Tag", platform::ToQt(e.tag));
            label->setStyleSheet(QString("QLabel { color: %1; }").arg(Css(e.colour)));
            QFont font(platform::ToQt(e.font));
            if (e.fontSize > 0) font.setPointSize(static_cast<int>(e.fontSize));
            font.setBold(e.bold);
            label->setFont(font);
            label->setAlignment(Qt::AlignCenter);
            if (key) {
                label->setCursor(Qt::PointingHandCursor);
                // A QLabel has no clicked signal, so key presses are caught by this object's event
                // filter.
                label->installEventFilter(this);
                LblTECLA_.push_back(label);
            } else {
                LblTEXT_.push_back(label);
            }
            w = label;
        }
        Place(w, e);
        w->show();
        w->raise();
        bounds |= w->geometry();
    }
    LblPeriferico_->raise();
    // QRect::right() is left + width - 1: bounds 200 pixels wide from 0 give 199, to which the
    // margin of 120 twips is added.
    resize(bounds.right() + Px(120), bounds.bottom() + Px(120));
}

// Matches each decoded register value to an LED through the LED's tag, whose parts are separated
// by "-". Part 1 is the address, part 4 the colour when on and part 5 the colour when off.
void FrmFrontal::ShowLeds(std::string_view reply) {
    for (const LedValue& value : DecodeLedReply(reply)) {
        for (std::size_t j = 1; j < LED_.size(); ++j) {
            const std::string tag = platform::FromQt(LED_[j]->property("Tag").toString());
            const std::string address = protocol::Troc(tag, "-", 1);
            // The first character of the address is skipped and the rest read as a number, so
            // "M120" stands for register 120. An address shorter than two characters has no number
            // and matches nothing.
            if (address.size() < 2 || LeadingNumber(address.substr(1)) != value.reg) continue;
            const long colour = LeadingNumber(protocol::Troc(tag, "-", value.on ? 4 : 5));
            LED_[j]->setStyleSheet(
                QString("QFrame { background: %1; border: 1px solid #202020; border-radius: 3px; }").arg(Css(colour)));
            // The state is also kept as a property, so it can be read without interpreting the
            // style sheet.
            LED_[j]->setProperty("On", value.on);
            break;
        }
    }
}

void FrmFrontal::ShowText(int index, const std::string& text) {
    // A reply for a label this panel does not have is dropped.
    if (index < 1 || static_cast<std::size_t>(index) >= LblTEXT_.size()) return;
    LblTEXT_[static_cast<std::size_t>(index)]->setText(platform::ToQt(text));
}

// Turns the key's tag into a telegram for this panel's controller and queues it. A tag that gives
// no telegram only beeps. Index 0 is refused because it is the template.
void FrmFrontal::LblTECLA_Click(int index) {
    if (index < 1 || static_cast<std::size_t>(index) >= LblTECLA_.size()) return;
    const std::string tag = platform::FromQt(LblTECLA_[static_cast<std::size_t>(index)]->property("Tag").toString());
    // The key goes to the controller this panel shows.
    const auto telegram = KeyForce(peripheral_, tag);
    if (!telegram) {
        platform::Beep();
        return;
    }
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the "a" would become part of the character code.
    host_.Telegrams().QueueTelegram(*telegram, "Es for\xE7" "a la tecla " + tag + " " + peripheral_);
}

// Acts on the press, not the release, and lets the event go on to the label afterwards.
bool FrmFrontal::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (std::size_t i = 1; i < LblTECLA_.size(); ++i) {
            if (watched == LblTECLA_[i]) LblTECLA_Click(static_cast<int>(i));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmFrontal::closeEvent(QCloseEvent* event) {
    // A widget can be closed more than once; the flag keeps the removal to the first close.
    if (!unloaded_) host_.Telegrams().RemoveTelegrams("FRONTAL*");
    unloaded_ = true;
    QWidget::closeEvent(event);
}

}  // namespace tavo::monitor
