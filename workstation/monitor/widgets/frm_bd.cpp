/*
 * Builds the capture dialog at fixed positions and turns its buttons into calls on the download,
 * which reports back through the CaptureView methods. The capture's state lives in the download,
 * so a capture can outlast the dialog. The dialog registers itself as the view once its widgets
 * exist and withdraws when destroyed. ShowCapturing swaps the start and stop buttons at the start
 * and at each kind of ending.
 */
#include "workstation/monitor/widgets/frm_bd.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyle>

#include "platform/blanks.h"
#include "platform/folders.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "platform/twips.h"
#include "workstation/core/data_file_store.h"
#include "workstation/monitor/widgets/monitor_host.h"

namespace tavo::monitor {
namespace {

int Px(long twips) { return platform::TwipsToPixels(twips); }

constexpr long kRed = 255;
constexpr long kGreen = 65280;
constexpr int kBarTop = 2280;  // twips

// The lowest byte is red, then green, then blue: 255 gives pure red, and 65280, which is 0xFF00,
// pure green.
QColor Colour(long value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

// The rectangle is in twips, not pixels; each of its four numbers is converted here, so callers
// must not convert them first.
QLabel* Label(QWidget* parent, const std::string& name, const char* text, QRect twips) {
    auto* label = new QLabel(platform::ToQt(text), parent);
    label->setObjectName(QString::fromStdString(name));
    label->setGeometry(Px(twips.x()), Px(twips.y()), Px(twips.width()), Px(twips.height()));
    return label;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, const char* tip, QRect twips) {
    auto* b = new QPushButton(platform::ToQt(caption), parent);
    b->setObjectName(name);
    b->setToolTip(platform::ToQt(tip));
    b->setGeometry(Px(twips.x()), Px(twips.y()), Px(twips.width()), Px(twips.height()));
    return b;
}

// A save dialog lets the user name a file that does not exist yet. It returns an empty string on
// cancel, which becomes nullopt.
std::optional<std::string> ChooseInFileDialog(QWidget* parent) {
    const QString chosen = QFileDialog::getSaveFileName(
        parent, QString(), platform::FileNameToQt(platform::ProgramFolder() + "/"), "BD de TAVO (*.db *.TXT)");
    if (chosen.isEmpty()) return std::nullopt;
    return platform::FileNameFromQt(chosen);
}

}  // namespace

// An empty chooser falls back to the file dialog, so chooser_ can be called without a check.
FrmBD::FrmBD(MonitorHost& host, core::DataFileDownload& download, std::function<std::string()> peripheral,
             QWidget* parent, FileChooser chooser)
    : QDialog(parent), host_(host), download_(download), peripheral_(std::move(peripheral)),
      chooser_(chooser ? std::move(chooser) : FileChooser(ChooseInFileDialog)) {
    setObjectName("FrmBD");
    setWindowTitle("Base de datos del TAVO");
    setModal(true);
    setFixedSize(Px(4800), Px(3300));

    lbl_[0] = Label(this, "Lbl(0)", "N\xFAmero del Fichero a capturar", {120, 150, 3200, 255});
    CmbNumFit_ = new QComboBox(this);
    CmbNumFit_->setObjectName("CmbNumFit");
    CmbNumFit_->setEditable(true);
    for (int n = 0; n <= 9; ++n) CmbNumFit_->addItem(QString::number(n));
    // An editable combo box selects its first item when filled. Clearing index and text leaves the
    // choice to the user instead of offering file 0.
    CmbNumFit_->setCurrentIndex(-1);
    CmbNumFit_->setEditText(QString());
    // The controller keeps files 0 to 9: one digit, or nothing yet.
    CmbNumFit_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]?"), CmbNumFit_));
    CmbNumFit_->setToolTip(platform::ToQt("N\xFAmero de la base de datos a recuperar del TAVO"));
    CmbNumFit_->setGeometry(Px(3360), Px(110), Px(800), Px(330));

    lbl_[1] = Label(this, "Lbl(1)", "Directorio y Nombre de destino", {120, 600, 4500, 255});
    TCamiBD_ = new QLineEdit(this);
    TCamiBD_->setObjectName("TCamiBD");
    TCamiBD_->setToolTip(platform::ToQt("Camino del PC donde se guardar\xE1 la base de datos del TAVO"));
    TCamiBD_->setGeometry(Px(120), Px(870), Px(4020), Px(330));
    BBuscar_ = new QPushButton(this);
    BBuscar_->setObjectName("BBuscar");
    BBuscar_->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    BBuscar_->setToolTip(platform::ToQt("Localizaci\xF3n del directorio de destino"));
    BBuscar_->setGeometry(Px(4200), Px(855), Px(480), Px(360));

    BRecuperaBD_ = Button(this, "BRecuperaBD", "&Capturar", "Recupera la BD", {120, 1440, 1400, 420});
    BProu_ = Button(this, "BProu", "&Detener", "para de leer y graba hasta donde ha le\xED" "do", {1700, 1440, 1400, 420});
    BProu_->setEnabled(false);
    BSalir_ = Button(this, "BSalir", "&Salir", "Salir", {3280, 1440, 1400, 420});

    // Stays hidden: its text is the middle part of the progress line that ShowProgress and
    // ShowCompleted write into Lbl(3).
    lbl_[2] = Label(this, "Lbl(2)", "Registros le\xED" "dos de", {120, 1950, 2000, 255});
    lbl_[2]->hide();
    lbl_[3] = Label(this, "Lbl(3)", "", {120, 1950, 4500, 255});
    Line1_ = new QFrame(this);
    Line1_->setObjectName("Line1");
    Line1_->setGeometry(Px(100), Px(kBarTop), Px(4500), Px(90));
    Line1_->setAutoFillBackground(true);
    Line1_->setPalette(QPalette(Colour(0xC0C0C0)));
    LinProgress_ = new QFrame(this);
    LinProgress_->setObjectName("LinProgress");
    LinProgress_->setAutoFillBackground(true);
    // Nothing captured yet: a full bar would read as a capture finished.
    SetProgress(100, kGreen);

    LblErrorBD_ = Label(this, "LblErrorBD",
                        "Se ha producido un error al recuperar la base de datos. Es posible que el fichero no est\xE9 "
                        "definido en el TAVO",
                        {120, 2460, 4560, 600});
    LblErrorBD_->setWordWrap(true);
    LblErrorBD_->setStyleSheet("color: #C00000;");
    LblErrorBD_->hide();
    // This label and LblBDCancel2 are never shown; they hold the texts that CancelledText and
    // KeepRecordsText read back.
    LblBDCancel_ = Label(this, "LblBDCancel", "Lectura de la base de datos cancelada", {0, 0, 10, 10});
    LblBDCancel_->hide();
    LblBDCancel2_ = Label(this, "LblBDCancel2", "Leidos % registros. \xBF" "Desea guardarlos?", {0, 0, 10, 10});
    LblBDCancel2_->hide();

    connect(BBuscar_, &QPushButton::clicked, this, [this] { BBuscar_Click(); });
    connect(BRecuperaBD_, &QPushButton::clicked, this, [this] { BRecuperaBD_Click(); });
    connect(BProu_, &QPushButton::clicked, this, [this] { BProu_Click(); });
    // Leaving does not stop a capture: it goes on in the link's replies.
    connect(BSalir_, &QPushButton::clicked, this, [this] { reject(); });

    // Comes after the widgets are built, because the call is handed the whole dialog to work on.
    host_.ApplyLanguage(*this);
    // From here on the download may call the view methods, which use the widget pointers without
    // checking them, so registration has to follow their creation.
    download_.SetView(this);
    // Opened again while a capture runs: it shows that capture.
    if (download_.Capture().Running) ShowCapturing(true);
}

// The download can go on after the dialog is gone; without this it would keep a pointer to a
// destroyed view.
FrmBD::~FrmBD() { download_.SetView(nullptr); }

// endTwips is the bar's right edge, not its length, and the left edge is fixed at 100. So 100 is
// an empty, hidden bar, 2350 fills half of the 4500 twips of Line1, and 4600 fills it. Both values
// are kept for the accessors, and ShowProgress reuses the colour.
void FrmBD::SetProgress(int endTwips, long colour) {
    progressEnd_ = endTwips;
    progressColour_ = colour;
    LinProgress_->setGeometry(Px(100), Px(kBarTop), std::max(0, Px(endTwips) - Px(100)), Px(90));
    LinProgress_->setPalette(QPalette(Colour(colour)));
    LinProgress_->setVisible(endTwips > 100);
}

// Enables exactly one of the two buttons, so this dialog cannot start a second capture while one
// runs.
void FrmBD::ShowCapturing(bool capturing) {
    BProu_->setEnabled(capturing);
    BRecuperaBD_->setEnabled(!capturing);
}

// Cancelling beeps and leaves the destination as it was. A chosen name is shown without its
// extension, the same form BRecuperaBD_Click gives to a typed one.
void FrmBD::BBuscar_Click() {
    const std::optional<std::string> chosen = chooser_(this);
    if (!chosen) {
        platform::Beep();
        return;
    }
    TCamiBD_->setText(platform::FileNameToQt(core::DestinationWithoutExtension(*chosen)));
}

// Both inputs are checked before anything starts; a missing one shows a message, takes the focus
// and leaves the download and buttons alone. An error left from an earlier capture is hidden
// first.
void FrmBD::BRecuperaBD_Click() {
    LblErrorBD_->hide();
    if (CmbNumFit_->currentText().isEmpty()) {
        platform::ShowMessage(host_.MessageText("LblNumFitNoVal"));
        CmbNumFit_->setFocus();
        return;
    }
    const std::string destination =
        std::string(platform::TrimBlanks(core::DestinationWithoutExtension(platform::FileNameFromQt(TCamiBD_->text()))));
    if (destination.empty()) {
        platform::ShowMessage(host_.MessageText("LblNomFitNoVal"));
        TCamiBD_->setFocus();
        return;
    }
    // Writes the cleaned name back, so the user sees the destination that is really passed on.
    TCamiBD_->setText(platform::FileNameToQt(destination));
    // The bar is red and empty now; ShowProgress keeps the colour while it grows, and
    // ShowCompleted turns it green.
    SetProgress(100, kRed);
    Lbl(3)->setText(platform::ToQt(host_.MessageText("LblIntentandoAbrirBD")));
    // Precedes Start so that an error or stop reported during that call has the last word on the
    // buttons.
    ShowCapturing(true);
    // The validator allows one digit at most and empty text was refused above, so the number is 0
    // to 9.
    download_.Start(peripheral_(), CmbNumFit_->currentText().toInt(), destination);
}

// Only a request: the buttons stay as they are until the download reports an ending.
void FrmBD::BProu_Click() { download_.RequestStop(); }

// With the built-in text, 12 records of 300 read as "12 Registros le\xEDdos de 300".
void FrmBD::ShowProgress(long recordsRead, long recordCount, int barEndTwips) {
    Lbl(3)->setText(QString::number(recordsRead) + " " + Lbl(2)->text() + " " + QString::number(recordCount));
    SetProgress(barEndTwips, progressColour_);
}

void FrmBD::ShowCompleted(long recordCount) {
    Lbl(3)->setText(QString::number(recordCount) + " " + Lbl(2)->text() + " " + QString::number(recordCount));
    // 4600 is the left edge of 100 plus the full width of 4500.
    SetProgress(4600, kGreen);
    ShowCapturing(false);
}

// Clears the progress line, so that an opening or counting message does not stand beside the
// error. The bar keeps its last length and colour.
void FrmBD::ShowError() {
    LblErrorBD_->show();
    ShowCapturing(false);
    Lbl(3)->clear();
}

// The record count and the bar stay, showing how far the capture got.
void FrmBD::ShowStopped() { ShowCapturing(false); }

std::string FrmBD::CancelledText() const { return platform::FromQt(LblBDCancel_->text()); }
std::string FrmBD::KeepRecordsText() const { return platform::FromQt(LblBDCancel2_->text()); }

}  // namespace tavo::monitor
