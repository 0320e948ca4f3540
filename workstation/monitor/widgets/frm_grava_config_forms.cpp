/*
 * Lets the user pick or type the name of a window set and load, save or delete it. The name box is
 * the centre: clicks in the list only write into it, its change handler decides which buttons are
 * enabled, and the button handlers read the name from it. The list is read again from the set file
 * after a save or a delete, so it shows what is stored. A successful load closes the dialog and
 * leaves loaded_ set for the caller, while leaving by the exit button does not set it.
 */
#include "workstation/monitor/widgets/frm_grava_config_forms.h"

#include <QInputDialog>
#include <QRegularExpressionValidator>

#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "workstation/monitor/widgets/monitor_host.h"
#include "workstation/monitor/widgets/window_set_loader.h"
#include "workstation/monitor/window_set_file.h"

namespace tavo::monitor {
namespace {

// Fixed size of 100 by 26 pixels; the caller gives only the position. The parent owns the button.
QPushButton* Button(QWidget* parent, const char* name, const char* caption, int x, int y) {
    auto* b = new QPushButton(platform::ToQt(caption), parent);
    b->setObjectName(name);
    b->setGeometry(x, y, 100, 26);
    return b;
}

}  // namespace

FrmGravaConfigForms::FrmGravaConfigForms(MonitorHost& host, bool startup, QWidget* parent)
    : QDialog(parent), host_(host) {
    setObjectName("FrmGravaConfigForms");
    setWindowTitle(platform::ToQt("Edici\xF3n de plantillas"));
    setModal(true);
    setFixedSize(360, 260);
    auto* nameLabel = new QLabel(platform::ToQt("Nombre seleccionado :"), this);
    nameLabel->setObjectName("Label1");
    nameLabel->setGeometry(10, 10, 200, 20);
    TNom_ = new QLineEdit(this);
    TNom_->setObjectName("TNom");
    TNom_->setGeometry(10, 32, 220, 24);
    LNoms_ = new QListWidget(this);
    LNoms_->setObjectName("LNoms");
    LNoms_->setGeometry(10, 62, 220, 188);
    auto* peripheralLabel = new QLabel(platform::ToQt("Perif\xE9rico"), this);
    peripheralLabel->setObjectName("Label2");
    peripheralLabel->setGeometry(245, 10, 100, 20);
    TPeriferico_ = new QLineEdit(this);
    TPeriferico_->setObjectName("TPeriferico");
    TPeriferico_->setGeometry(245, 32, 40, 24);
    TPeriferico_->setMaxLength(2);
    // Together with the length limit this allows an empty box or one or two digits. The text goes
    // to LoadWindowSet as typed, without padding.
    TPeriferico_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), TPeriferico_));
    TPeriferico_->setToolTip(platform::ToQt("N\xFAmero de perif\xE9rico para todas las ventanas"));
    BCarrega_ = Button(this, "BCarrega", "&Cargar", 245, 70);
    BGrava_ = Button(this, "BGrava", "&Guardar", 245, 104);
    BGrava_->setToolTip(platform::ToQt("Guarda la configuraci\xF3n actual de las ventanas"));
    BElimina_ = Button(this, "BElimina", "&Eliminar", 245, 138);
    BElimina_->setToolTip(platform::ToQt("Elimina la configuraci\xF3n de ventanas seleccionada"));
    BSalir_ = Button(this, "BSalir", "&Salir", 245, 172);
    // Never shown: the label only holds the message text that BCarrega_Click displays when a load
    // fails.
    LblLaPlantillaNoExiste_ = new QLabel(platform::ToQt("la plantilla no existe"), this);
    LblLaPlantillaNoExiste_->setObjectName("LblLaPlantillaNoExiste");
    LblLaPlantillaNoExiste_->hide();
    // The name box starts empty and textChanged fires only on a change, so the state that
    // TNom_Change would give has to be set by hand.
    for (QPushButton* b : {BCarrega_, BGrava_, BElimina_}) b->setEnabled(false);

    connect(TNom_, &QLineEdit::textChanged, this, [this] { TNom_Change(); });
    connect(LNoms_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { TNom_->setText(item->text()); });
    // The name is set before the load because BCarrega_Click reads it from the box, not from the
    // list.
    connect(LNoms_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        TNom_->setText(item->text());
        BCarrega_Click();
    });
    connect(BCarrega_, &QPushButton::clicked, this, [this] { BCarrega_Click(); });
    connect(BGrava_, &QPushButton::clicked, this, [this] { BGrava_Click(); });
    connect(BElimina_, &QPushButton::clicked, this, [this] { BElimina_Click(); });
    // reject() leaves loaded_ as it is, so Loaded() stays false after leaving without a load.
    connect(BSalir_, &QPushButton::clicked, this, [this] { reject(); });

    host_.ApplyLanguage(*this);
    if (startup) {
        BGrava_->hide();
        BElimina_->hide();
        // The exit button moves from y 172 up to y 104, into the place of the hidden save button.
        BSalir_->move(BGrava_->pos());
    }
    RefrescaLNoms();
}

std::string FrmGravaConfigForms::Name() const { return platform::FromQt(TNom_->text()); }

// Rebuilds the list from the file. The name box is left alone, so a name just saved stays in it.
void FrmGravaConfigForms::RefrescaLNoms() {
    LNoms_->clear();
    std::vector<std::string> lines;
    // A missing or unreadable file lists no sets; saving creates it.
    ReadSetFile(WindowSetFilePath(), lines, true);
    for (const std::string& name : SetNames(lines)) LNoms_->addItem(platform::ToQt(name));
}

// Runs on every change of the name, typed or set by code. A name that the memory maps know can be
// loaded but neither overwritten nor deleted; an empty name disables all three buttons.
void FrmGravaConfigForms::TNom_Change() {
    const std::string name = Name();
    const bool fixed = !name.empty() && host_.Maps().FindMemoryMap(name);
    BCarrega_->setEnabled(!name.empty());
    BGrava_->setEnabled(!name.empty() && !fixed);
    BElimina_->setEnabled(!name.empty() && !fixed);
}

void FrmGravaConfigForms::BCarrega_Click() {
    const std::string name = Name();
    std::vector<std::string> skipped;
    // The empty name is tested first, so LoadWindowSet is never called with one. Both cases end in
    // the same message and leave the dialog open for another name.
    if (name.empty() || !LoadWindowSet(host_, name, platform::FromQt(TPeriferico_->text()), &skipped)) {
        platform::ShowMessage(platform::FromQt(LblLaPlantillaNoExiste_->text()));
        return;
    }
    // Skipped lines do not make the load fail: they are listed one per line in a warning, and the
    // dialog then closes as after any other load.
    if (!skipped.empty()) {
        std::string text = host_.MessageText("LblLineasNoValidas");
        for (const std::string& line : skipped) text += "\r\n" + line;
        platform::ShowMessage(text, {}, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
    }
    loaded_ = true;
    accept();
}

void FrmGravaConfigForms::BGrava_Click() {
    std::string name = Name();
    if (name.empty()) {
        platform::ShowMessage(host_.MessageText("LblSeUnNoEsUnNu"));
        return;
    }
    // The empty third argument means no extra window line goes with the save; the new-window form
    // passes one there. The callback asks the user for a text, and a cancelled prompt returns an
    // empty string, just like an empty answer.
    GravaConfigForms(host_, name, {}, [this](const std::string& prompt) {
        return platform::FromQt(QInputDialog::getText(this, windowTitle(), platform::ToQt(prompt)));
    });
    RefrescaLNoms();
}

void FrmGravaConfigForms::BElimina_Click() {
    if (platform::ShowMessage(host_.MessageText("LblEsAPuElPl"), {}, platform::MsgButtons::YesNo,
                              platform::MsgIcon::Question) != platform::MsgAnswer::Yes) {
        return;
    }
    // The name must be read before the box is cleared below.
    DeleteWindowSet(Name());
    RefrescaLNoms();
    // Clearing the box runs TNom_Change, which disables the load, save and delete buttons again.
    TNom_->clear();
}

}  // namespace tavo::monitor
