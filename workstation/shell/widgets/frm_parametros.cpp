/*
 * Lets the user set the tools folder, the work folder and the language, and stores them. The
 * constructor builds the controls and then fills them from the INI data that Context points to;
 * from then on the boxes and option buttons hold the state until it is saved. Saving gathers them
 * into a FirstRunChoice, hands that to SaveFirstRunSettings and, once this has worked, copies the
 * folders into the shared ProgramIni. The ini pointer is used without a check, so it must be set
 * and must outlive the dialog.
 */
#include "workstation/shell/widgets/frm_parametros.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "platform/folders.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "workstation/core/failure_text.h"
#include "workstation/core/language_file.h"
#include "workstation/core/message_labels.h"
#include "workstation/shell/first_run_settings.h"

namespace tavo::shell {
namespace {

// The options carry pictures, no words: the flags of the three languages.
QIcon LanguageFlag(int option) {
    // Each branch paints over the whole picture, since a new QPixmap starts with undefined
    // content. Every option other than 0 and 1 gets the third flag.
    QPixmap picture(36, 24);
    QPainter painter(&picture);
    const QRect all(0, 0, 36, 24);
    if (option == 0) {
        painter.fillRect(all, QColor(198, 11, 30));
        // The band covers rows 6 to 17 of 24, which leaves 6 red rows above it and 6 below.
        painter.fillRect(0, 6, 36, 12, QColor(255, 196, 0));
    } else if (option == 1) {
        painter.fillRect(0, 0, 12, 24, QColor(0, 35, 149));
        painter.fillRect(12, 0, 12, 24, Qt::white);
        painter.fillRect(24, 0, 12, 24, QColor(237, 41, 57));
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(all, QColor(1, 33, 105));
        // The order of painting matters: broad white diagonals, thin red ones on them, then the
        // white cross and the red cross on top. In another order the wide strokes would cover the
        // narrow ones.
        painter.setPen(QPen(Qt::white, 5));
        painter.drawLine(0, 0, 36, 24);
        painter.drawLine(36, 0, 0, 24);
        painter.setPen(QPen(QColor(200, 16, 46), 2));
        painter.drawLine(0, 0, 36, 24);
        painter.drawLine(36, 0, 0, 24);
        painter.fillRect(14, 0, 8, 24, Qt::white);
        painter.fillRect(0, 8, 36, 8, Qt::white);
        painter.fillRect(16, 0, 4, 24, QColor(200, 16, 46));
        painter.fillRect(0, 10, 36, 4, QColor(200, 16, 46));
    }
    painter.setPen(Qt::gray);
    // A one-pixel pen draws the right and bottom lines one pixel beyond the rectangle's size, so
    // 35 by 23 keeps the border inside the 36 by 24 picture.
    painter.drawRect(all.adjusted(0, 0, -1, -1));
    return QIcon(picture);
}

QLabel* AddLabel(QWidget* parent, int index, const char* text) {
    auto* label = new QLabel(platform::ToQt(text), parent);
    label->setObjectName(QString::fromStdString(core::ControlArrayName("Lbl", index)));
    return label;
}

}  // namespace

// The controls get Qt parents, which delete them with the dialog. Form_Load runs last because it
// writes into the boxes and the option buttons.
FrmParametros::FrmParametros(Context context, QWidget* parent) : QDialog(parent), context_(std::move(context)) {
    setObjectName("FrmParametros");
    setWindowTitle(platform::ToQt("Par\xE1metros"));

    QLabel* tools = AddLabel(this, 1, "Directorio de Utilidades");
    TDirectorioUtilidades = new QLineEdit(this);
    TDirectorioUtilidades->setObjectName("TDirectorioUtilidades");
    QLabel* work = AddLabel(this, 0, "Directorio de trabajo");
    TDirectorioTrabajo = new QLineEdit(this);
    TDirectorioTrabajo->setObjectName("TDirectorioTrabajo");
    for (QLineEdit* box : {TDirectorioUtilidades, TDirectorioTrabajo}) {
        box->setMinimumWidth(320);
        box->installEventFilter(this);
    }

    auto* language = new QGroupBox(platform::ToQt("Idioma"), this);
    language->setObjectName("FrameIdioma");
    auto* options = new QHBoxLayout(language);
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(language);
        option->setObjectName(QString::fromStdString(core::ControlArrayName("OptIdioma", i)));
        option->setIcon(LanguageFlag(i));
        option->setIconSize(QSize(36, 24));
        OptIdioma[static_cast<std::size_t>(i)] = option;
        options->addWidget(option);
    }
    TIdioma = new QLineEdit(language);
    TIdioma->setObjectName("TIdioma");
    options->addWidget(TIdioma, 1);

    BGuardar = new QPushButton(platform::ToQt("&Guardar"), this);
    BGuardar->setObjectName("BGuardar");
    bCancelar = new QPushButton(platform::ToQt("&Cerrar"), this);
    bCancelar->setObjectName("bCancelar");
    connect(BGuardar, &QPushButton::clicked, this, &FrmParametros::BGuardar_Click);
    connect(bCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(tools, 0, 0);
    grid->addWidget(TDirectorioUtilidades, 0, 1);
    grid->addWidget(work, 1, 0);
    grid->addWidget(TDirectorioTrabajo, 1, 1);
    grid->addWidget(language, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BGuardar);
    buttons->addWidget(bCancelar);
    grid->addLayout(buttons, 3, 0, 1, 2);

    Form_Load();
}

void FrmParametros::Form_Load() {
    const core::ProgramIni& ini = *context_.ini;
    // At a first run no language is set, and the captions stay as the constructor wrote them.
    if (ini.LanguageSet && context_.applyLanguage) context_.applyLanguage(*this);
    // The work folder offered is the installation's own, not the one of the
    // INI file.
    TDirectorioTrabajo->setText(platform::FileNameToQt(platform::JoinPath(context_.programFolder, "Prg") + "/"));
    TDirectorioUtilidades->setText(platform::ToQt(ini.ToolsPath));
    // A language file that matches none of the three options leaves them all off, and its name
    // goes into the free text box instead.
    const int option = LanguageOption(ini.LanguageFile);
    SelectLanguage(option);
    if (option == kNoLanguageOption) TIdioma->setText(platform::ToQt(ini.LanguageFile));
}

// Sets every button to match option: with 1, buttons 0 and 2 end unchecked and button 1 checked. A
// value outside 0 to 2 leaves none checked.
void FrmParametros::SelectLanguage(int option) {
    for (std::size_t i = 0; i < OptIdioma.size(); ++i) {
        // An option button unchecks only as part of its group's choice.
        OptIdioma[i]->setAutoExclusive(false);
        OptIdioma[i]->setChecked(static_cast<int>(i) == option);
        OptIdioma[i]->setAutoExclusive(true);
    }
}

int FrmParametros::SelectedLanguage() const {
    for (std::size_t i = 0; i < OptIdioma.size(); ++i) {
        if (OptIdioma[i]->isChecked()) return static_cast<int>(i);
    }
    return kNoLanguageOption;
}

// Reacts to the loss of focus without consuming it: the event goes on to QDialog's filter, so the
// box still handles it itself.
bool FrmParametros::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == TDirectorioUtilidades || watched == TDirectorioTrabajo) FolderLostFocus(*static_cast<QLineEdit*>(watched));
    }
    return QDialog::eventFilter(watched, event);
}

void FrmParametros::FolderLostFocus(QLineEdit& box) {
    box.setText(platform::ToQt(WithFinalSeparator(platform::FromQt(box.text()))));
}

// Both boxes go through FolderLostFocus again here, so WithFinalSeparator must leave a path alone
// that already ends in a separator.
void FrmParametros::BGuardar_Click() {
    // The box the user left for this button has had its separator; the
    // other one has too.
    FolderLostFocus(*TDirectorioUtilidades);
    FolderLostFocus(*TDirectorioTrabajo);
    core::ProgramIni& ini = *context_.ini;
    FirstRunChoice choice;
    choice.toolsDirectory = platform::FromQt(TDirectorioUtilidades->text());
    choice.programsDirectory = platform::FromQt(TDirectorioTrabajo->text());
    choice.languageOption = SelectedLanguage();
    choice.otherLanguageFile = platform::FromQt(TIdioma->text());
    FirstRunFiles files;
    files.programIni = context_.programIniPath;
    files.toolsFolder = platform::JoinPath(context_.programFolder, "PC_TOOLS");
    // The language file of the shared settings is handed over directly; unlike the two folders it
    // is not assigned in this method.
    const platform::Result saved = SaveFirstRunSettings(files, choice, ini.LanguageFile);
    // After a failure the dialog stays open with its entries, and the folders in the shared
    // settings keep their old values.
    if (!saved) {
        core::ShowFileFailure(core::MessageLabels::Shared().Text("LblNoSeGuarda"), saved, platform::MsgIcon::None);
        return;
    }
    ini.ProgramsPath = choice.programsDirectory;
    ini.ToolsPath = choice.toolsDirectory;
    // At a first run the dialog stays open: the new language comes with the
    // next start, and the user closes the dialog.
    if (ini.LanguageSet) accept();
}

}  // namespace tavo::shell
