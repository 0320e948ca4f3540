/*
 * Shows six controller errors as rows of icon and name, in a tool window that hides when the user
 * closes it and closes for real after Unload. The last text known for each relay is kept in a
 * hidden line edit. ApplyReply reads those texts, lets the reply change them, writes them back and
 * picks the icons from them, so the state goes on being tracked while the window is hidden.
 */
#include "workstation/monitor/widgets/frm_errores.h"

#include <QCloseEvent>
#include <QPainter>
#include <QShowEvent>
#include <algorithm>

#include "platform/qt_text.h"
#include "platform/widgets/changed_text.h"
#include "platform/twips.h"
#include "workstation/core/language_file.h"

namespace tavo::monitor {
namespace {

int Px(long twips) { return platform::TwipsToPixels(twips); }

// Twips of the designed layout.
constexpr long kClientWidth = 1860;
constexpr long kLabelLeft = 480;
constexpr long kLabelWidth = 1215;

// 16 x 16 state icons: a green tick, a red cross, a yellow question mark and
// the grey dot every indicator starts with.
QPixmap StateIcon(const char* which) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A name that matches none of the three, such as "Inicial", gives the plain grey dot.
    const std::string kind = which;
    const QColor colour = kind == "Ok" ? QColor(30, 160, 60)
                          : kind == "Err" ? QColor(215, 30, 30)
                          : kind == "Interrogante" ? QColor(230, 180, 20)
                                                   : QColor(150, 150, 150);
    p.setBrush(colour);
    p.setPen(colour.darker(150));
    // The half-pixel inset keeps the one-pixel outline inside the 16 x 16 pixmap.
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setPen(QPen(Qt::white, 2));
    if (kind == "Ok") {
        p.drawPolyline(QPolygonF({QPointF(4, 8.5), QPointF(7, 11.5), QPointF(12, 5)}));
    } else if (kind == "Err") {
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
    } else if (kind == "Interrogante") {
        QFont font = p.font();
        font.setBold(true);
        font.setPixelSize(12);
        p.setFont(font);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, "?");
    }
    return pixmap;
}

// The designed captions, in Windows-1252.
const char* const kCaptions[6] = {"Bater\xED" "a", "Divisi\xF3n por 0", "Desbordamiento",
                                  "L\xF3gica", "Aritm\xE9" "tica", "Subrutinas"};

}  // namespace

FrmErrores::FrmErrores(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName("FrmErrores");
    setWindowTitle("Errores");
    // These hidden labels are not used by the rows, whose icons are drawn anew by ShowPicture.
    for (const char* name : {"Ok", "Err", "Interrogante"}) {
        auto* hidden = new QLabel(this);
        hidden->setObjectName(QString("Pict") + name);
        hidden->setPixmap(StateIcon(name));
        hidden->hide();
    }
    for (int i = 0; i < 6; ++i) {
        const auto k = static_cast<std::size_t>(i);
        PictError_[k] = new QLabel(this);
        PictError_[k]->setObjectName(QString::fromStdString(core::ControlArrayName("PictError", i)));
        // Rows are 360 twips apart: the third one (i = 2) starts at 120 + 720 = 840.
        PictError_[k]->setGeometry(Px(120), Px(120 + 360L * i), Px(285), Px(285));
        PictError_[k]->setAlignment(Qt::AlignCenter);
        PictError_[k]->installEventFilter(this);
        // ShowPicture writes to the label, so it can run only once PictError_[k] exists.
        ShowPicture(i, "Inicial");
        LabelErr_[k] = new QLabel(platform::ToQt(kCaptions[k]), this);
        LabelErr_[k]->setObjectName(QString::fromStdString(core::ControlArrayName("LabelErr", i)));
        LabelErr_[k]->setGeometry(Px(kLabelLeft), Px(170 + 360L * i), Px(kLabelWidth), Px(255));
        LabelErr_[k]->installEventFilter(this);
        TError_[k] = new QLineEdit(this);
        TError_[k]->setObjectName(QString::fromStdString(core::ControlArrayName("TError", i)));
        TError_[k]->hide();
    }
    FitCaptions();
}

void FrmErrores::FitCaptions() {
    // The designed width is too narrow for some names in our fonts ("Division
    // par 0", "Sous-programmes"): the labels take the widest name they carry,
    // never less than designed, and the window grows with them.
    int width = Px(kLabelWidth);
    // The width starts at the designed one and can only grow, and all six labels share the result
    // so that they stay aligned.
    for (const QLabel* label : LabelErr_) width = std::max(width, label->sizeHint().width());
    for (QLabel* label : LabelErr_) label->resize(width, label->height());
    // The last term is the designed right margin, 1860 - 480 - 1215 = 165 twips, so the margin
    // stays the same however wide the labels get.
    setFixedSize(Px(kLabelLeft) + width + Px(kClientWidth - kLabelLeft - kLabelWidth), Px(2310));
}

void FrmErrores::showEvent(QShowEvent* event) {
    // The language file has set the names by now.
    FitCaptions();
    QWidget::showEvent(event);
}

RelayTexts FrmErrores::Texts() const {
    RelayTexts texts;
    for (std::size_t i = 0; i < 6; ++i) texts[i] = platform::FromQt(TError_[i]->text());
    return texts;
}

void FrmErrores::ShowPicture(int i, const char* which) {
    QLabel* picture = PictError_[static_cast<std::size_t>(i)];
    picture->setPixmap(StateIcon(which));
    // The name is stored beside the pixmap because PictureOf could not tell the state from the
    // drawn image.
    picture->setProperty("Picture", which);
}

std::string FrmErrores::PictureOf(int i) const {
    return PictError_[static_cast<std::size_t>(i)]->property("Picture").toString().toStdString();
}

bool FrmErrores::ApplyReply(std::string_view reply, std::string_view mask) {
    // Starting from the texts already held lets a relay that the reply leaves untouched keep its
    // last state.
    RelayTexts texts = Texts();
    ApplyErrorRelayReply(reply, mask, texts);
    for (std::size_t i = 0; i < 6; ++i) platform::SetChangedText(TError_[i], platform::ToQt(texts[i]));
    for (int i = 0; i < 6; ++i) {
        const RelayState state = StateOfRelay(i, texts[static_cast<std::size_t>(i)]);
        // A relay never heard of shows the question mark, visible or not.
        if (state == RelayState::Unknown) ShowPicture(i, "Interrogante");
        else if (isVisible()) ShowPicture(i, state == RelayState::Active ? "Err" : "Ok");
    }
    // The result comes from the texts, not the icons, so it is right for a hidden window too.
    return AnyRelayActive(texts);
}

void FrmErrores::Unload() {
    // Must be set before close(), which runs closeEvent at once; otherwise the window would just
    // hide.
    unloading_ = true;
    close();
}

void FrmErrores::closeEvent(QCloseEvent* event) {
    if (unloading_) {
        QWidget::closeEvent(event);
        return;
    }
    // The user's close is turned into a hide, which keeps the relay texts, and the signal lets the
    // owner know.
    event->ignore();
    hide();
    emit HiddenByUser();
}

bool FrmErrores::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < 6; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // A double click on an icon or its name shows the red cross there. The relay's text is
            // not changed, so the next reply while the window is visible draws the real state
            // again.
            if (watched == PictError_[k] || watched == LabelErr_[k]) ShowPicture(i, "Err");
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tavo::monitor
