/*
 * Runs the workstation's main window: its menus, toolbar, status bar, child windows and the
 * orderly closing of the program. Menu items and buttons share one table of names, and a click
 * goes by name through Trigger to a handler, so commands can be plugged in later with
 * SetCommandHandler. The rules' wish for an item is kept in its LogicalEnabled property, and
 * SetItemEnabled combines it with the modem's limits and the command's availability. Controller,
 * model and window set live as text in hidden fields; a change of model or set name updates the
 * front panel or the title.
 */
#include "workstation/shell/widgets/mdi_tavo_visual.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QGroupBox>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QUrl>

#include "platform/folders.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "platform/widgets/changed_text.h"
#include "platform/twips.h"
#include "workstation/core/language_file.h"
#include "workstation/core/message_labels.h"
#include "workstation/core/recent_programs.h"
#include "workstation/core/screen_refresh.h"
#include "workstation/monitor/widgets/frm_canvi_hora.h"
#include "workstation/monitor/widgets/frm_dades.h"
#include "workstation/monitor/widgets/frm_errores.h"
#include "workstation/monitor/widgets/frm_grava_config_forms.h"
#include "workstation/shell/free_room.h"
#include "workstation/shell/widgets/frm_editor.h"
#include "workstation/shell/widgets/toolbar_images.h"
#include "workstation/shell/window_caption.h"

namespace tavo::shell {
namespace {

int Px(long twips) { return platform::TwipsToPixels(twips); }

// Where a monitoring window's frame keeps the twips it was given.
constexpr const char* kTwipsProperty = "Twips";

// The key is at once the action's object name, its key in items_ and the name Trigger looks up.
// The image is a number for ToolbarImage; separators do not use it.
struct ToolbarButton {
    const char* key;
    enum Kind { Button, Separator, DropDown } kind;
    int image;
};

// The rows stand in the order of the toolbar. Keys must differ from each other and from the menu
// item names, since both go into items_ and a repeated name would replace the earlier entry.
const ToolbarButton kToolbar[] = {
    {"Sep0", ToolbarButton::Separator, 0},  {"Editor", ToolbarButton::Button, 1},
    {"Frontal", ToolbarButton::Button, 2},  {"Sep1", ToolbarButton::Separator, 0},
    {"Plantilla", ToolbarButton::Button, 4}, {"Sep2", ToolbarButton::Separator, 0},
    {"Ventana", ToolbarButton::Button, 5},  {"Etiquetas", ToolbarButton::Button, 9},
    {"Sep3", ToolbarButton::Separator, 0},  {"Especiales", ToolbarButton::DropDown, 7},
    {"Sep4", ToolbarButton::Separator, 0},  {"Herramientas", ToolbarButton::DropDown, 8},
    {"Sep5", ToolbarButton::Separator, 0},  {"FechaHora", ToolbarButton::Button, 11},
    {"Sep6", ToolbarButton::Separator, 0},  {"Reset", ToolbarButton::Button, 3},
    {"Sep7", ToolbarButton::Separator, 0},  {"Puerto", ToolbarButton::Button, 6},
    {"Conex", ToolbarButton::Button, 15},   {"Sep8", ToolbarButton::Separator, 0},
    {"Sep9", ToolbarButton::Separator, 0},  {"Errores", ToolbarButton::Button, 12},
    {"Sep10", ToolbarButton::Separator, 0}, {"Sep11", ToolbarButton::Separator, 0},
    {"Colgar", ToolbarButton::Button, 16},
};

}  // namespace

// The program INI file's memory maps, as the monitoring windows ask for them.
class MDITAVOvisual::MapsAdapter : public monitor::MemoryMaps {
public:
    // Keeps a reference only; the window passes its own maps_ member, which has to be there as
    // long as the adapter is used.
    explicit MapsAdapter(core::MemoryMapFile& file) : file_(file) {}
    std::vector<std::string> ReadMemoryMaps(const std::string& modelCode) override { return file_.ReadMemoryMaps(modelCode); }
    bool FindMemoryMap(const std::string& name) override { return file_.FindMemoryMap(name); }

private:
    core::MemoryMapFile& file_;
};

// The order of the build steps matters. The first handlers are registered before the menus ask
// Available for their items, the shell commands are wired after the hidden controls exist, and the
// toolbar states come last because they copy those of the menu items.
MDITAVOvisual::MDITAVOvisual(Context context, QWidget* parent)
    : QMainWindow(parent), context_(std::move(context)), maps_(context_.programIniPath) {
    mapsAdapter_ = std::make_unique<MapsAdapter>(maps_);
    access_ = std::make_unique<monitor::TelegramListsAccess>(*lists_);
    setObjectName("MDITAVOvisual");
    setWindowTitle("TAVOvisual [ver 2.0.1]");
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName("MDIClient");
    mdi_->setBackground(QColor(128, 128, 128));
    // Windows a set places beyond the area stay within reach.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    // Qt passes a null frame when no child window is active any more, hence the checks. The
    // new-value dialog is tested again at the end because it may have been closed at the start.
    // The editor hears of the change before a monitoring window is activated.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* frame) {
        // The new-value dialog goes when another child window takes the focus.
        if (frmNovaDada_ && frame && frame->widget() != frmNovaDada_) frmNovaDada_->CloseForm();
        EditorFrameActivated(frame);
        if (auto* window = frame ? qobject_cast<monitor::FrmDades*>(frame->widget()) : nullptr) window->Activate();
        if (frmNovaDada_ && frame && frame->widget() == frmNovaDada_) frmNovaDada_->Activate();
    });

    // A toolbar button gets a copy of its menu item's handler. Replacing one later with
    // SetCommandHandler does not change the other, so both names have to be given.
    handlers_["MGuardarMonitorizacion"] = [this] { MGuardarMonitorizacion_Click(); };
    handlers_["Plantilla"] = handlers_["MGuardarMonitorizacion"];
    handlers_["MEtiquetas"] = [this] { MEtiquetas_Click(); };
    handlers_["Etiquetas"] = handlers_["MEtiquetas"];
    handlers_["MSalir"] = [this] { MSalir_Click(); };
    handlers_["MRelesError"] = [this] { MRelesError_Click(); };
    handlers_["Errores"] = handlers_["MRelesError"];
    handlers_["MFechaHora"] = [this] { MFechaHora_Click(); };
    handlers_["FechaHora"] = handlers_["MFechaHora"];
    handlers_["CrearNuevaVentanaMonitorizacion"] = [this] { CrearNuevaVentanaMonitorizacion_Click(); };
    handlers_["Ventana"] = handlers_["CrearNuevaVentanaMonitorizacion"];
    handlers_["VisualizarFrontal"] = [this] { VisualizarFrontal_Click(); };
    handlers_["Frontal"] = handlers_["VisualizarFrontal"];
    handlers_["MBarraHerramientas"] = [this] {
        // A click flips the check mark before the handler runs, so the mark already tells the
        // wanted visibility.
        QAction* item = Item("MBarraHerramientas");
        toolbar_->setVisible(item->isChecked());
    };
    handlers_["MBarraEstado"] = [this] {
        // The bar is switched before the editor is told, so that the editor resizes after the
        // change.
        statusBar()->setVisible(Item("MBarraEstado")->isChecked());
        EditorStatusBarToggled();
    };
    const std::map<std::string, const char*> web{{"MWebQuenza", "https://www.quenza.example/"},
                                                 {"MWebProductos", "https://www.quenza.example/productos"},
                                                 {"MSoporte", "https://www.quenza.example/soporte"}};
    for (const auto& [name, url] : web) {
        // Captures the pointer to the literal, which stays valid after the local map is gone.
        handlers_[name] = [url] { QDesktopServices::openUrl(QUrl(url)); };
    }
    handlers_["mMostrar"] = [] {};
    WireEditorCommands();

    BuildMenus();
    BuildToolbar();
    BuildStatusBar();
    BuildHiddenControls();
    WireShellCommands();
    // The buttons take their command states: those that follow a menu item
    // as it stands, the others by whether their command is there yet.
    for (const ToolbarButton& b : kToolbar) {
        if (b.kind == ToolbarButton::Separator) continue;
        const auto follows = ToolbarFollowsItem().find(b.key);
        // Ventana, for instance, takes the logical state of its menu item if ToolbarFollowsItem
        // lists it. A button not listed is wished enabled, and SetItemEnabled then greys it if its
        // command is not available.
        SetItemEnabled(b.key, follows == ToolbarFollowsItem().end() || LogicalEnabled(follows->second));
    }
    resize(1024, 700);
    // Every key typed in any window of the program passes its native window
    // once, where the keyboard panels follow it.
    qApp->installEventFilter(this);
}

MDITAVOvisual::~MDITAVOvisual() {
    // The monitoring windows call back into this window while they close.
    if (editor_) editor_->disconnect(this);
    // Deleted here, while the members of this class still exist; left to Qt's base destructor, the
    // child windows would go after those members. The list is a copy, so deleting its frames does
    // not disturb the loop.
    for (QMdiSubWindow* frame : mdi_->subWindowList()) delete frame;
}

// The access object is made anew because the old one was built on the previous lists. The lists
// are not owned and must outlive their use here.
void MDITAVOvisual::SetTelegramLists(core::TelegramLists& lists) {
    lists_ = &lists;
    access_ = std::make_unique<monitor::TelegramListsAccess>(lists);
}

// The handler is stored before the state is set, since availability is part of that state. A name
// with no item is accepted: its handler is kept and no state is set.
void MDITAVOvisual::SetCommandHandler(const std::string& name, std::function<void()> handler) {
    handlers_[name] = std::move(handler);
    // A command that arrives later takes the state the rules gave its item.
    SetItemEnabled(name, LogicalEnabled(name));
}

// With an empty open function the settings commands are not wired. The wired handler goes through
// BParametrosComm_Click, which reads the stored function at the click, so a later call takes
// effect for items already wired.
void MDITAVOvisual::SetLinkSettingsHandlers(std::function<void()> open, std::function<void()> openToDial) {
    openLinkSettings_ = std::move(open);
    openLinkSettingsToDial_ = std::move(openToDial);
    if (openLinkSettings_) {
        for (const char* name : {"MConfigPuerto", "Puerto"}) SetCommandHandler(name, [this] { BParametrosComm_Click(); });
    }
}

// Menu item and button share this wrapper. The marks are put back before toggle runs, because
// WorkingWithoutConnection reads the menu item's mark and would otherwise report the state the
// user is only asking for. The function given must not be empty, as it is called without a check.
void MDITAVOvisual::SetOfflineSwitch(std::function<void()> toggle) {
    auto handler = [this, toggle] {
        // A click has already flipped the check marks; they show the link
        // state, which only VisualizaConexion changes.
        Item("MtrabajarSinConexion")->setChecked(linkShownDown_);
        Item("Conex")->setChecked(linkShownDown_);
        toggle();
    };
    for (const char* name : {"MtrabajarSinConexion", "Conex"}) SetCommandHandler(name, handler);
}

// The word in initial sets the start: "checked" makes a checkable item that is on, "off" a
// disabled one, and other values a plain enabled one. The wish is kept in LogicalEnabled even when
// the item is greyed for want of a command, so it can be honoured once the command arrives.
QAction* MDITAVOvisual::AddItem(QMenu* menu, const char* name, const char* caption, const char* initial) {
    auto* item = new QAction(platform::ToQt(caption), menu);
    item->setObjectName(name);
    const std::string state = initial;
    if (state == "checked") {
        item->setCheckable(true);
        item->setChecked(true);
    }
    item->setProperty("LogicalEnabled", state != "off");
    item->setEnabled(state != "off" && Available(name));
    menu->addAction(item);
    items_[name] = item;
    // Connects by name, not to a handler, so whatever handler is stored under that name at the
    // time of the click is the one that runs.
    connect(item, &QAction::triggered, this, [this, n = std::string(name)] { Trigger(n); });
    return item;
}

void MDITAVOvisual::BuildMenus() {
    struct Row {
        const char* name;
        const char* caption;
        const char* initial;
    };
    auto menu = [this](const char* name, const char* caption, std::initializer_list<Row> rows) {
        QMenu* m = menuBar()->addMenu(platform::ToQt(caption));
        m->setObjectName(name);
        for (const Row& r : rows) {
            // A row without a name stands for a separator, which gets no entry in items_.
            if (r.name == nullptr) m->addSeparator();
            else AddItem(m, r.name, r.caption, r.initial);
        }
        return m;
    };
    const Row sep{nullptr, nullptr, nullptr};
    menu("MArchivo", "&Archivo",
         {{"MNuevoPRG", "&Nuevo PRG", ""}, {"MAbrirPRG", "&Abrir PRG", ""}, {"MGuardarPRG", "&Guardar PRG", "off"},
          {"MGuardarPRGcomo", "G&uardar PRG como...", "off"}, sep,
          {"MGuardarMonitorizacion", "&Gesti\xF3n Plantillas", ""},
          {"CrearNuevaVentanaMonitorizacion", "Nueva &ventana monitorizaci\xF3n", ""}, sep,
          {"MImprimir", "&Imprimir", "off"}, sep, {"MPRG1", "", ""}, {"MPRG2", "", ""}, {"MPRG3", "", ""},
          {"MPRG4", "", ""}, sep, {"MSalir", "&Salir", ""}});
    menu("MEdit", "&Edici\xF3n",
         {{"MDeshacer", "&Deshacer", "off"}, sep, {"MCortar", "Cor&tar", "off"}, {"MCopiar", "&Copiar", "off"},
          {"MPegar", "&Pegar", "off"}, sep, {"MBorrar", "Bo&rrar", "off"}, {"MSelect", "&Seleccionar todo", "off"}, sep,
          {"MBuscarRemplazar", "&Buscar y Remplazar", "off"}});
    menu("MFormato", "&Formato",
         {{"MFuente", "&Fuente", "off"}, {"MAumentarFuente", "&Aumentar fuente", "off"},
          {"MDisminuirFuente", "&Disminuir fuente", "off"}});
    QMenu* utilities = menu("MUtilidades", "&Utilidades",
                            {{"MCompilarEnviar", "Co&mpilar y enviar", "off"},
                             {"MCompilarEnviarComo", "Compilar y en&viar como...", "off"}, sep,
                             {"MTSetUp", "Configurador TAVOse&t", ""}, {"M_TCOMP", "Compilador TAVO&comp", ""},
                             {"M_TSEND", "Grabador TAVO&send", ""}, sep, {"MReiniciar", "&Reinicializar TAVO", ""},
                             {"MFechaHora", "Cambiar &fecha y hora del TAVO", ""},
                             {"MGuardarBD", "Leer &Base de Datos", ""},
                             {"MLeeNombre", "Leer &nombre del programa en el TAVO", "off"}, sep});
    QMenu* special = utilities->addMenu(platform::ToQt("Comandos &Especiales"));
    special->setObjectName("MComandosEspecialesMenu");
    special->menuAction()->setObjectName("MComandosEspeciales");
    special->menuAction()->setProperty("LogicalEnabled", true);
    special->menuAction()->setProperty("LogicalEnabled", true);
    // The submenu's own action is registered as an item too, so the command rules can enable or
    // disable the whole submenu by this name.
    items_["MComandosEspeciales"] = special->menuAction();
    AddItem(special, "MBorraRamE2P", "Borrar Registros RAM y EEPROM");
    AddItem(special, "BorrarBD", "Borrar Contenido de la BASE de DATOS");
    AddItem(special, "BorrarRamE2PBD", "Borrar RAM, EEPROM y BASE de DATOS");
    AddItem(special, "MBorrarRamE2pBDSetUP", "Borrar RAM,EPROM,BD y SETUP por defecto");
    utilities->addSeparator();
    AddItem(utilities, "MConfigPuerto", "Configuraci\xF3n del &Puerto");
    QAction* offline = AddItem(utilities, "MtrabajarSinConexion", "Trabajar sin Cone&xi\xF3n");
    offline->setCheckable(true);
    offline->setShortcut(QKeySequence(Qt::Key_F2));
    menu("MVer", "&Ver",
         {{"MEditor", "&Editor PRG", ""}, {"VisualizarFrontal", "&Frontal TAVO", ""}, sep,
          {"MRelesError", "Mostrar &reles de error", ""}, {"MEtiquetas", "Mostrar solo e&tiquetas", ""},
          {"MInfo", "Mostrar &informaci\xF3n etiquetas", "off"}, sep, {"MVentanaSubPrg", "&Ventana secundaria", "off"},
          {"MAbrirSubPrg", "&Abrir PRG en ventana secundaria", "off"},
          {"MCopiaSubPrg", "&Copiar PRG en ventana secundaria", "off"}, sep,
          {"MBarraHerramientas", "Barra de &herramientas TAVOvisual", "checked"},
          {"MBarraHerramientasEditor", "Barra de herramientas e&ditor", "checked"},
          {"MBarraEstado", "&Barra de estado", "checked"}, sep});
    // These start unchecked, which the initial words cannot express, so they are made checkable
    // here.
    for (const char* name : {"MRelesError", "MEtiquetas", "MVentanaSubPrg"}) Item(name)->setCheckable(true);
    QMenu* view = findChild<QMenu*>("MVer");
    windowList_ = view->addMenu(platform::ToQt("&Mostrar..."));
    windowList_->setObjectName("mMostrarMenu");
    windowList_->menuAction()->setObjectName("mMostrar");
    items_["mMostrar"] = windowList_->menuAction();
    // Filled each time it opens, so the list matches the child windows and titles of that moment.
    connect(windowList_, &QMenu::aboutToShow, this, [this] { FillWindowList(); });
    // The c in T\xE9\x63nico is written as a code because a hex escape takes in every hex digit
    // after it: \xE9c would be read as one value.
    menu("MAyuda", "&Ayuda",
         {{"MWebQuenza", "Web Q&UENZA", ""}, {"MWebProductos", "Web &Productos", ""},
          {"MSoporte", "&Soporte T\xE9\x63nico", ""}, sep, {"MAcercaDe", "A&cerca de...", ""}});
}

// Clearing removes the entries of the last opening together with the frame pointers they hold,
// which may belong to windows closed since.
void MDITAVOvisual::FillWindowList() {
    windowList_->clear();
    for (QMdiSubWindow* frame : mdi_->subWindowList(QMdiArea::CreationOrder)) {
        QAction* entry = windowList_->addAction(frame->windowTitle());
        connect(entry, &QAction::triggered, this, [this, frame] { mdi_->setActiveSubWindow(frame); });
    }
}

void MDITAVOvisual::BuildToolbar() {
    toolbar_ = addToolBar("Toolbar1");
    toolbar_->setObjectName("Toolbar1");
    toolbar_->setMovable(false);
    for (const ToolbarButton& b : kToolbar) {
        QAction* action = nullptr;
        if (b.kind == ToolbarButton::Separator) {
            action = toolbar_->addSeparator();
        } else {
            action = new QAction(ToolbarImage(b.image), QString(), toolbar_);
            // The number is kept beside the icon because an icon does not tell which picture it
            // was made from; ShowErrorRelayState reads it back.
            action->setProperty("Image", b.image);
            toolbar_->addAction(action);
            const std::string key = b.key;
            connect(action, &QAction::triggered, this, [this, key] { Trigger(key); });
        }
        action->setObjectName(b.key);
        // Created enabled; the command states below decide.
        action->setProperty("LogicalEnabled", true);
        items_[b.key] = action;
    }
    for (const char* key : {"Conex", "Etiquetas"}) Item(key)->setCheckable(true);
    Item("Colgar")->setToolTip(platform::ToQt("Colgar linea telef\xF3nica"));
    // Hidden until ShowHangUpButton is called; EnableHangUpButton does nothing while it is hidden.
    Item("Colgar")->setVisible(false);

    struct Entry {
        const char* text;
        const char* key;
    };
    auto dropDown = [this](const char* buttonKey, std::initializer_list<Entry> entries) {
        // The buttons must be in items_ before their entries are made, so dropDown is used after
        // the loop above. Each entry goes into items_ under its own key and is triggered and
        // enabled like any other command.
        QAction* button = Item(buttonKey);
        auto* menu = new QMenu(this);
        for (const Entry& e : entries) {
            // Entries are children of their button, where the language file
            // looks for them.
            auto* entry = new QAction(platform::ToQt(e.text), button);
            entry->setObjectName(e.key);
            entry->setProperty("LogicalEnabled", true);
            entry->setEnabled(Available(e.key));
            const std::string key = e.key;
            connect(entry, &QAction::triggered, this, [this, key] { Trigger(key); });
            menu->addAction(entry);
            items_[e.key] = entry;
        }
        button->setMenu(menu);
        // The button itself does nothing: a plain click opens its menu, as a
        // technician expects of a button with an arrow.
        if (auto* tool = qobject_cast<QToolButton*>(toolbar_->widgetForAction(button))) {
            tool->setPopupMode(QToolButton::InstantPopup);
        }
    };
    dropDown("Especiales", {{"Borrar RAM y EEPROM", "RAM"}, {"Borrar Base de Datos", "Datos"},
                            {"Borrar RAM, EEPROM y BD", "RAMyBD"}, {"Borrar RAM, EEPROM, BD y Setup", "Setup"}});
    dropDown("Herramientas", {{"TAVOset", "TAVOset"}, {"TAVOcomp", "TAVOcom"}, {"TAVOsend", "TAVOsend"}});
}

void MDITAVOvisual::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar1");
    struct PanelRow {
        const char* key;
        const char* text;
        int width;
    };
    const PanelRow rows[] = {{"RxTx", "RxTx", 1270}, {"Periferico", "", 2540}, {"Estado", "", 3704},
                             {"FechaHora", "Reloj Equipo  --:--:--", 3175}, {"Linea", "", 1764},
                             {"Ins", "INS", 1270}, {"Mayus", "MAY\xDAS", 1270}};
    for (const PanelRow& r : rows) {
        auto* panel = new QLabel(platform::ToQt(r.text), bar);
        panel->setObjectName(r.key);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setAutoFillBackground(true);
        // The table gives widths in twips, and Px turns them into pixels. They are minimums:
        // Estado, the only panel with a stretch factor, takes the spare room.
        panel->setMinimumWidth(Px(r.width));
        panel->installEventFilter(this);
        bar->addWidget(panel, std::string(r.key) == "Estado" ? 1 : 0);
        // Panels have a table of their own, so FechaHora can name a panel here and a button in
        // items_.
        panels_[r.key] = panel;
    }
    ShowKeyboardLocks();
    // The engine blinks the link panel with the replies, on a fast line far
    // quicker than a screen shows; the picture is set at the screen's pace.
    // It blinks in the receive event that writes the next telegram: the
    // picture changes, and is drawn, once that event is over, while the
    // next reply is still on its way, never as it becomes whole.
    rxTxNow_.setSingleShot(true);
    // An interval of zero fires once control is back in the event loop, not inside the call that
    // started the timer.
    rxTxNow_.setInterval(0);
    connect(&rxTxNow_, &QTimer::timeout, this, [this] { ShowRxTxPicture(); });
    rxTxRefresh_.setSingleShot(true);
    rxTxRefresh_.setInterval(core::kScreenRefreshMs);
    connect(&rxTxRefresh_, &QTimer::timeout, this, [this] { ShowRxTxPicture(); });
    Panel("RxTx")->setToolTip("RxTx");
    Panel("FechaHora")->setToolTip(Panel("FechaHora")->text());
}

// The field is found later by name through fields_; its parent widget owns it.
QLineEdit* MDITAVOvisual::AddField(QWidget* parent, const std::string& name) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromStdString(name));
    fields_[name] = field;
    return field;
}

// Builds controls that the user does not see but the code works with: the fields hold the current
// controller, model, program and set name, and the captions hold texts that a language file can
// replace. Their parent, Picture3, is hidden, and the controls inside it stay hidden with it.
void MDITAVOvisual::BuildHiddenControls() {
    pictures_["PictShNo"] = LinkStatePicture(LinkPicture::No);
    pictures_["PictShOff"] = LinkStatePicture(LinkPicture::Off);
    pictures_["PictShOn"] = LinkStatePicture(LinkPicture::On);
    picture3_ = new QWidget(this);
    picture3_->setObjectName("Picture3");
    picture3_->hide();
    for (const auto& [name, pixmap] : pictures_) {
        auto* picture = new QLabel(picture3_);
        picture->setObjectName(QString::fromStdString(name));
        picture->setPixmap(pixmap);
    }
    chkSoloEtiquetas_ = new QCheckBox(platform::ToQt("S\xF3lo Etiquetas"), picture3_);
    chkSoloEtiquetas_->setObjectName("ChkSoloEtiquetas");
    auto* dump = new QPushButton("Genera TXT Idioma", picture3_);
    dump->setObjectName("BIdioma");
    for (const char* name : {"TNomConfigForms", "TModelTavo", "TPeriferic", "TNomPRG"}) AddField(picture3_, name);
    auto* clock = new QGroupBox("Rellotge", picture3_);
    clock->setObjectName("Frame8");
    const char* clockCaptions[] = {"Segon", "Minut", "Hora", "Horari", "Dia", "Mes/DW", "Any/mes", "Any"};
    // Eight fields in the order of the controller's clock reading: index 0 is the seconds, 1 the
    // minutes, 2 the hour. SetClockReading relies on this order for the clock panel.
    for (int i = 0; i < 8; ++i) {
        auto* caption = new QLabel(clockCaptions[i], clock);
        caption->setObjectName(QString::fromStdString(core::ControlArrayName("LblRellotge", i)));
        AddField(clock, core::ControlArrayName("TRellotge", i));
    }
    const std::pair<const char*, const char*> holders[] = {{"LblEquipoAc", "Reloj Equipo"},
                                                           {"LblEquipo", "Reloj Equipo --:--:--"},
                                                           {"LblModel", "Modelo :"},
                                                           {"LblPerif", "Perif\xE9rico :"}};
    for (const auto& [name, text] : holders) {
        auto* label = new QLabel(platform::ToQt(text), picture3_);
        label->setObjectName(name);
        captions_[name] = label;
    }
    connect(Field("TNomConfigForms"), &QLineEdit::textChanged, this, [this] { OnSetNameChanged(); });
    // Another model rebuilds an open front panel for it.
    connect(Field("TModelTavo"), &QLineEdit::textChanged, this, [this] {
        if (!FrontPanel()) return;
        // The old panel's frame is closed before CreateFrontPanel overwrites frmFrontal_, as the
        // pointer is the way to that frame.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(frmFrontal_->parentWidget())) frame->close();
        CreateFrontPanel();
    });
}

// Returns null for an unknown name. Many callers in this class use fixed names and do not check
// the result, so an item may be renamed or removed only together with those uses. The same goes
// for Panel, Caption and Field.
QAction* MDITAVOvisual::Item(const std::string& name) const {
    const auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

QLabel* MDITAVOvisual::Panel(const std::string& key) const {
    const auto it = panels_.find(key);
    return it == panels_.end() ? nullptr : it->second;
}

QLabel* MDITAVOvisual::Caption(const std::string& name) const {
    const auto it = captions_.find(name);
    return it == captions_.end() ? nullptr : it->second;
}

QLineEdit* MDITAVOvisual::Field(const std::string& name) const {
    const auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : it->second;
}

// Tells what the command rules want, not what the user sees: an item may be greyed by the modem or
// for want of a handler and still answer true. An unknown name answers false.
bool MDITAVOvisual::LogicalEnabled(const std::string& name) const {
    const QAction* item = Item(name);
    return item && item->property("LogicalEnabled").toBool();
}

// An item is enabled only if the rules want it, the modem does not hold it back, and it is
// available or opens a menu. The wish is stored by itself, so an item wanted by the rules but
// barred by the modem keeps true in LogicalEnabled and can come back when the modem allows it.
// Names the modem map does not list are not limited by it.
void MDITAVOvisual::SetItemEnabled(const std::string& name, bool enabled) {
    QAction* item = Item(name);
    if (!item) return;
    item->setProperty("LogicalEnabled", enabled);
    const auto modem = modemAllows_.find(name);
    const bool modemAllows = modem == modemAllows_.end() || modem->second;
    item->setEnabled(enabled && modemAllows && (Available(name) || item->menu() != nullptr));
}

void MDITAVOvisual::ApplyStates(const CommandStates& states) {
    for (const auto& [name, enabled] : states) {
        // A name ending in .Checked sets the check mark instead of the enabled state:
        // MInfo.Checked has its dot at position 5, and the first 5 characters give the item MInfo.
        // setChecked does not emit triggered, so no handler runs.
        const std::size_t dot = name.find(".Checked");
        if (dot != std::string::npos) {
            if (QAction* item = Item(name.substr(0, dot))) item->setChecked(enabled);
        } else {
            SetItemEnabled(name, enabled);
        }
    }
}

// The language goes first, since the clock panel then copies the caption that the language file
// may have changed.
void MDITAVOvisual::MDIForm_Load() {
    ApplyLanguage(*this);
    // The clock panel says what its caption holder says once a window is
    // active; with a language it says so from the start.
    if (!context_.languagePath.empty()) {
        const QString clock = Caption("LblEquipo")->text();
        Panel("FechaHora")->setText(clock);
        Panel("FechaHora")->setToolTip(clock);
    }
    ShowRecentPrograms({});
}

// The item's text is the stored name itself, which the MPRG handlers read back when clicked. Slots
// without a name are hidden; without settings the list stays as it was created. Entry k of the
// menu shows element k - 1 of the list.
void MDITAVOvisual::ShowRecentPrograms(const std::string& path) {
    core::RecentProgramList list;
    if (context_.settings) list = core::RecentPrograms(*context_.settings, path);
    for (int k = 1; k <= 4; ++k) {
        QAction* item = Item("MPRG" + std::to_string(k));
        const std::string& stored = list[static_cast<std::size_t>(k - 1)];
        item->setText(platform::ToQt(stored));
        item->setVisible(!stored.empty());
    }
}

// The menu items are set first and the toolbar buttons then copy their logical state; in the
// reverse order the buttons would show the state before the change. The editor's device buttons
// follow last, from the items' real state.
void MDITAVOvisual::VisualizaMenusConexion() {
    ApplyStates(ConnectionCommandStates(WorkingWithoutConnection(), LogicalEnabled("MInfo"), maps_.DatabaseMode()));
    for (const auto& [button, item] : ToolbarFollowsItem()) SetItemEnabled(button, LogicalEnabled(item));
    FollowInEditor(true);
}

// Shows the link as up or down in the panel, the Conex button and the menu item, which must agree.
// A blink still waiting is dropped: both timers stop and both blink flags go back to off.
// linkShownDown_ remembers the state, and SetOfflineSwitch restores the check marks from it.
void MDITAVOvisual::VisualizaConexion(bool connected) {
    QLabel* panel = Panel("RxTx");
    rxTxNow_.stop();
    rxTxRefresh_.stop();
    panel->setPixmap(pictures_[connected ? "PictShOff" : "PictShNo"]);
    panel->setEnabled(connected);
    rxTxOn_ = false;
    rxTxShownOn_ = false;
    QAction* conex = Item("Conex");
    conex->setProperty("Image", connected ? 15 : 14);
    conex->setIcon(ToolbarImage(connected ? 15 : 14));
    conex->setChecked(!connected);
    Item("MtrabajarSinConexion")->setChecked(!connected);
    linkShownDown_ = !connected;
}

// Notes the wanted picture at once and paints it later, at most once per interval when replies
// come fast. Switched on after a pause, it is drawn as soon as the event loop runs; switched off
// again within the interval, it returns early here, and rxTxRefresh_ draws the off picture when it
// runs out.
void MDITAVOvisual::SetRxTxPicture(bool on) {
    rxTxOn_ = on;
    // Whatever blinks after the picture last changed shows at most this
    // timer's interval later, so the last blink of a burst is never lost.
    if (!rxTxRefresh_.isActive()) rxTxRefresh_.start();
    // Nothing more to start if a drawing is already waiting, or if the last one was started less
    // than an interval ago.
    if (rxTxNow_.isActive() || (rxTxShown_.isValid() && rxTxShown_.elapsed() < core::kScreenRefreshMs)) return;
    rxTxShown_.start();
    rxTxNow_.start();
}

void MDITAVOvisual::ShowRxTxPicture() {
    // Off and on again between two drawings ends where it began, and nothing is painted.
    if (rxTxOn_ == rxTxShownOn_) return;
    rxTxShownOn_ = rxTxOn_;
    // The panel keeps the place the bar gave it: a label of fixed size
    // swaps its picture without laying the bar and the window out again.
    QLabel* panel = Panel("RxTx");
    // Done once: after it the minimum and maximum sizes are equal. It waits for a visible bar
    // because only then has the layout given the panel its real size.
    if (panel->minimumSize() != panel->maximumSize() && statusBar()->isVisible()) panel->setFixedSize(panel->size());
    panel->setPixmap(pictures_[rxTxOn_ ? "PictShOn" : "PictShOff"]);
}

void MDITAVOvisual::HideHangUpButton() { Item("Colgar")->setVisible(false); }

void MDITAVOvisual::ShowHangUpButton() { Item("Colgar")->setVisible(true); }

bool MDITAVOvisual::HangUpButtonVisible() const { return Item("Colgar")->isVisible(); }

// A hidden button is left entirely alone, its LogicalEnabled value included, so it has to be shown
// before it is enabled.
void MDITAVOvisual::EnableHangUpButton(bool enabled) {
    if (HangUpButtonVisible()) SetItemEnabled("Colgar", enabled);
}

// Stores the new limits and then sets each listed item to the wish it already has, which changes
// nothing in LogicalEnabled but works out the visible state again. Names that are not in the new
// map are not refreshed. The editor's device buttons follow once the items are right.
void MDITAVOvisual::ShowModemConversation(bool running) {
    modemAllows_ = ModemCommandStates(running);
    for (const auto& [name, allowed] : modemAllows_) SetItemEnabled(name, LogicalEnabled(name));
    FollowInEditor(true);
}

void MDITAVOvisual::BParametrosComm_Click() {
    if (openLinkSettings_) openLinkSettings_();
}

void MDITAVOvisual::ShowLinkSettingsToDial() {
    if (openLinkSettingsToDial_) openLinkSettingsToDial_();
}

// The menu item's check mark is the stored state itself, so whoever changes the mark changes what
// the command rules are told.
bool MDITAVOvisual::WorkingWithoutConnection() const { return Item("MtrabajarSinConexion")->isChecked(); }

// Answers false when no monitoring window has that caption, so the caller knows that the error was
// not shown anywhere.
bool MDITAVOvisual::MarkWindowError(const std::string& caption, const std::string& text) {
    monitor::FrmDades* window = monitor::FindMonitoringWindow(*this, caption);
    if (window) window->ShowError(text);
    return window != nullptr;
}

// The single way from menu items, buttons and panels to the commands. A name without a handler
// does nothing.
void MDITAVOvisual::Trigger(const std::string& name) {
    const auto it = handlers_.find(name);
    if (it != handlers_.end()) it->second();
}

void MDITAVOvisual::PanelDoubleClicked(const std::string& key) {
    // "FechaHora" opens the clock dialog and "RxTx" switches offline
    // working.
    if (key == "FechaHora") Trigger("MFechaHora");
    else if (key == "RxTx") Trigger("MtrabajarSinConexion");
}

void MDITAVOvisual::ShowKeyboardLocks() {
    Panel("Ins")->setEnabled(locks_.insert);
    Panel("Mayus")->setEnabled(locks_.capsLock);
}

bool MDITAVOvisual::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the whole application, so a key press passes it for the native window and
    // again for the widget that gets it. Counting only native windows keeps one press of Insert
    // from switching the state twice.
    if (event->type() == QEvent::KeyPress && watched->isWindowType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const KeyboardLocks::Key kind = key->key() == Qt::Key_Insert     ? KeyboardLocks::Key::Insert
                                        : key->key() == Qt::Key_CapsLock ? KeyboardLocks::Key::CapsLock
                                                                         : KeyboardLocks::Key::Other;
        if (locks_.Press(kind, key->text().toStdString(), key->modifiers() & Qt::ShiftModifier)) ShowKeyboardLocks();
        // Returning false lets the key go on to its target; this code only watches it.
        return false;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (const auto& [key, panel] : panels_) {
            if (panel == watched) PanelDoubleClicked(key);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Waits for a procedure in progress before closing, because a close from inside its wait would
// take the window from under it. close() then leads to closeEvent, which makes its own checks, as
// the window can also be closed without this command.
void MDITAVOvisual::MSalir_Click() {
    if (context_.flags && context_.flags->ToolRunning) {
        platform::ShowMessage(MessageText("LblCancelarCierre"));
        return;
    }
    // Another procedure is still inside a wait that keeps window events
    // flowing; this one waits for events too, it does not spin.
    while (context_.waitLoopActive && context_.waitLoopActive()) {
        // Sleeps until an event arrives, so the condition is looked at again only after something
        // has happened.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    close();
}

// Each test may refuse the close by ignoring the event. The editor is asked last, so the user is
// not bothered about unsaved work when a modem line or a running tool forbids closing anyway.
// Closing is set and the closing callback run only after all tests have passed, since nothing here
// would undo them.
void MDITAVOvisual::closeEvent(QCloseEvent* event) {
    // The close would end the link under a line or a dialogue with the modem
    // (a hang-up too, whose line is not down until it has ended).
    if (context_.modem && (context_.modem->ModemLineUp || context_.modem->ModemConversationRunning())) {
        platform::ShowMessage(MessageText("LblCancelarCierreModem"));
        event->ignore();
        return;
    }
    if (context_.flags && context_.flags->ToolRunning) {
        platform::ShowMessage(MessageText("LblCancelarCierre"));
        event->ignore();
        return;
    }
    // Unsaved work in the editor is saved, dropped or keeps the window open.
    if (editor_ && !editor_->QueryClose()) {
        event->ignore();
        return;
    }
    if (context_.flags) context_.flags->Closing = true;
    if (context_.closing) context_.closing();
    event->accept();
}

void MDITAVOvisual::MGuardarMonitorizacion_Click() {
    monitor::FrmGravaConfigForms dialog(*this, false, this);
    dialog.exec();
    // Windows made by NewMonitoringWindow start hidden, so they are shown together once the dialog
    // has ended.
    ShowMonitoringWindows();
    activateWindow();
}

// Takes the new state from the hidden check box, not from the control that was clicked, and then
// sets button and menu item alike. That way it does not matter which of the two Qt has already
// flipped. LabelsOnly reads the same check box.
void MDITAVOvisual::MEtiquetas_Click() {
    const bool on = !chkSoloEtiquetas_->isChecked();
    chkSoloEtiquetas_->setChecked(on);
    QAction* button = Item("Etiquetas");
    button->setChecked(on);
    button->setProperty("Image", on ? 10 : 9);
    button->setIcon(ToolbarImage(on ? 10 : 9));
    Item("MEtiquetas")->setChecked(on);
}

// Makes the window once and leaves it hidden, so the first MRelesError_Click finds it hidden and
// shows it. When the user hides the window directly, the signal takes the menu's check mark away.
void MDITAVOvisual::CreateErrorRelayWindow() {
    if (frmErrores_) return;
    frmErrores_ = new monitor::FrmErrores(this);
    ApplyLanguage(*frmErrores_);
    connect(frmErrores_, &monitor::FrmErrores::HiddenByUser, this, [this] { Item("MRelesError")->setChecked(false); });
    frmErrores_->show();
    frmErrores_->hide();
}

void MDITAVOvisual::MRelesError_Click() {
    CreateErrorRelayWindow();
    frmErrores_->setVisible(frmErrores_->isHidden());
    // The mark is set from what the window really does, which also corrects the flip Qt made at
    // the click.
    Item("MRelesError")->setChecked(frmErrores_->isVisible());
}

// Hands the dialog the first seven of the eight clock fields, indexes 0 to 6, as they stand when
// it opens.
void MDITAVOvisual::MFechaHora_Click() {
    std::array<std::string, 7> reading;
    for (int i = 0; i < 7; ++i) {
        reading[static_cast<std::size_t>(i)] = platform::FromQt(Field(core::ControlArrayName("TRellotge", i))->text());
    }
    monitor::FrmCanviHora dialog(*this, platform::FromQt(Field("TPeriferic")->text()), reading, this);
    dialog.exec();
}

void MDITAVOvisual::CrearNuevaVentanaMonitorizacion_Click() {
    // One dialog, in front of its owner, without keeping the focus from it.
    if (!frmNovaForm_) frmNovaForm_ = new monitor::FrmNovaForm(*this, this);
    frmNovaForm_->show();
    activateWindow();
}

// Peripheral and model are read from the hidden fields here and handed over once, so a panel
// already open does not follow them; a new model leads to a new panel. The 8 and 30 pixels leave
// room for the frame's border and title bar.
void MDITAVOvisual::CreateFrontPanel() {
    frmFrontal_ = new monitor::FrmFrontal(*this, platform::FromQt(Field("TPeriferic")->text()),
                                          platform::FromQt(Field("TModelTavo")->text()), context_.programIniPath,
                                          platform::ProgramFolder());
    QMdiSubWindow* frame = mdi_->addSubWindow(frmFrontal_);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->resize(frmFrontal_->size() + QSize(8, 30));
    frame->show();
}

void MDITAVOvisual::VisualizarFrontal_Click() {
    // A panel that was not there opens as it is; afterwards the command puts
    // it down to an icon and brings it up again.
    if (!FrontPanel()) {
        CreateFrontPanel();
        return;
    }
    QWidget* frame = frmFrontal_->parentWidget();
    frame->show();
    if (frame->isMinimized()) frame->showMaximized();
    else frame->showMinimized();
}

void MDITAVOvisual::AddManualReply(const std::string& line) {
    if (manualReplySink_) manualReplySink_(line);
}

// Every value goes to the clock field of its index, and values beyond the existing fields are
// ignored. A reading of "05", "30", "14" is passed on as hour 14, minute 30, second 05, because
// the fields run from the seconds up while the panel text takes the hour first.
void MDITAVOvisual::SetClockReading(const std::vector<std::string>& fields) {
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (QLineEdit* field = Field(core::ControlArrayName("TRellotge", static_cast<int>(k)))) {
            platform::SetChangedText(field, platform::ToQt(fields[k]));
        }
    }
    // A reply cut short of the hour is no reading to show.
    if (fields.size() < 3 || fields[0].empty()) return;
    const std::string prefix = platform::FromQt(Caption("LblEquipoAc")->text());
    platform::SetChangedText(Panel("FechaHora"), platform::ToQt(ClockPanelText(prefix, fields[2], fields[1], fields[0])));
}

void MDITAVOvisual::ShowErrorRelayState(bool anyActive) {
    QAction* button = Item("Errores");
    const int image = button->property("Image").toInt();
    // Only the two relay images switch; any other picture is left alone.
    const int wanted = anyActive ? 13 : 12;
    if ((image == 12 || image == 13) && image != wanted) {
        button->setProperty("Image", wanted);
        button->setIcon(ToolbarImage(wanted));
    }
}

// Builds the new title from the present one, so CaptionWithSetName has to deal with a set name
// that is already in it.
void MDITAVOvisual::OnSetNameChanged() {
    setWindowTitle(platform::ToQt(CaptionWithSetName(platform::FromQt(windowTitle()), platform::FromQt(Field("TNomConfigForms")->text()))));
}

monitor::MemoryMaps& MDITAVOvisual::Maps() { return *mapsAdapter_; }

// The peripheral is set before the model: changing the model's text rebuilds an open front panel
// on the spot, and that reads the peripheral field. With the order reversed the new panel would
// belong to the previous controller. The same model again sends no change signal, so the panel is
// then not rebuilt.
void MDITAVOvisual::SetCurrentController(const std::string& peripheral, const std::string& modelName) {
    Field("TPeriferic")->setText(platform::ToQt(peripheral));
    Field("TModelTavo")->setText(platform::ToQt(modelName));
    Panel("Periferico")->setText(Caption("LblPerif")->text() + platform::ToQt(peripheral));
    Panel("Estado")->setText(Caption("LblModel")->text() + platform::ToQt(modelName));
    Panel("FechaHora")->setText(Caption("LblEquipo")->text());
}

std::string MDITAVOvisual::CurrentPeripheral() const { return platform::FromQt(Field("TPeriferic")->text()); }

std::string MDITAVOvisual::EditorProgramName() const { return platform::FromQt(Field("TNomPRG")->text()); }

// The function looks into etiquetas_ at each call, so it sees labels loaded later, and it may only
// be used while this window exists.
monitor::LabelLookup MDITAVOvisual::ProgramLabels() {
    return [this](std::string_view section, long number) { return etiquetas_.Find(section, number); };
}

bool MDITAVOvisual::LabelsOnly() const { return chkSoloEtiquetas_->isChecked(); }

// No language path means the built-in texts stay. Of the failures, 53 has a message of its own;
// others show key and number, so key K with number 7 reads K-7.
void MDITAVOvisual::ApplyLanguage(QObject& window) {
    if (context_.languagePath.empty()) return;
    const platform::Result applied = core::ApplyLanguageFile(window, context_.languagePath);
    if (applied) return;
    if (applied.errorNumber == 53) {
        platform::ShowMessage(MessageText("LblFitIdiomaNo"));
    } else {
        platform::ShowMessage(applied.key + "-" + std::to_string(applied.errorNumber));
    }
}

std::string MDITAVOvisual::MessageText(const std::string& label) { return core::MessageLabels::Shared().Text(label); }

// Lists the windows in the order of their creation. One that is closed but still held by its frame
// is left out, as a closed frame is not deleted at once.
std::vector<monitor::FrmDades*> MDITAVOvisual::MonitoringWindows() {
    std::vector<monitor::FrmDades*> windows;
    for (QMdiSubWindow* frame : mdi_->subWindowList(QMdiArea::CreationOrder)) {
        auto* window = qobject_cast<monitor::FrmDades*>(frame->widget());
        if (window && !window->Closed()) windows.push_back(window);
    }
    return windows;
}

// The box is in twips. The frame is placed in pixels, but the given numbers are kept in a
// property: were a pixel 15 twips, 1000 twips would become 66 or 67 pixels and come back as 990 or
// 1005. The window stays hidden until it is shown with the others. Qt deletes it with its frame
// when that is closed.
monitor::FrmDades* MDITAVOvisual::NewMonitoringWindow(const monitor::Box& g) {
    auto* window = new monitor::FrmDades(*this);
    QMdiSubWindow* frame = mdi_->addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // Set before the geometry, so a box smaller than the minimum is widened to it.
    frame->setMinimumSize(Px(monitor::kMinOuterWidth), Px(monitor::kMinOuterHeight));
    frame->setGeometry(Px(g.left), Px(g.top), Px(g.width), Px(g.height));
    frame->setProperty(kTwipsProperty, QVariant::fromValue(QList<qlonglong>{g.left, g.top, g.width, g.height}));
    frame->hide();
    connect(window, &monitor::FrmDades::ValueEditRequested, this,
            [this, window](QPoint where) { OpenNewValueDialog(*window, where); });
    return window;
}

// A dialog that is still open is used again and moved to the new place. The frame is shown and
// made active before the value box gets the focus, since activating a child window can move the
// focus; the close timer starts afresh last.
void MDITAVOvisual::OpenNewValueDialog(monitor::FrmDades& window, QPoint where) {
    if (!frmNovaDada_) {
        frmNovaDada_ = new monitor::FrmNovaDada(*this);
        QMdiSubWindow* frame = mdi_->addSubWindow(frmNovaDada_, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->adjustSize();
    }
    auto* frame = qobject_cast<QMdiSubWindow*>(frmNovaDada_->parentWidget());
    // The position comes in the monitoring window's own coordinates, while frames are placed in
    // those of the area's viewport.
    frame->move(window.mapTo(mdi_->viewport(), where));
    frame->show();
    mdi_->setActiveSubWindow(frame);
    frmNovaDada_->Activate();
    frmNovaDada_->findChild<QLineEdit*>("TNuevoValor")->setFocus();
    frmNovaDada_->RestartCloseTimer();
}

// The rectangles of the visible windows are gathered before the new frame is added, so that it
// does not count itself as an obstacle. The frame is placed but not shown here; that is left to
// the caller.
QMdiSubWindow* MDITAVOvisual::AddChildWindow(QWidget* window) {
    std::vector<QRect> taken;
    for (const QMdiSubWindow* other : mdi_->subWindowList()) {
        if (!other->isHidden()) taken.push_back(other->geometry());
    }
    QMdiSubWindow* frame = mdi_->addSubWindow(window);
    frame->setGeometry(FreeRoomFor(mdi_->viewport()->size(), taken, window->size() + QSize(8, 30),
                                   frame->minimumSizeHint()));
    return frame;
}

// Gives the box in twips for each side. With the four numbers kept by NewMonitoringWindow,
// KeptTwips gets the original value and the present pixels; without them the pixels are simply
// converted. The order left, top, width, height must match the one stored there.
monitor::Box MDITAVOvisual::WindowGeometry(monitor::FrmDades& window) {
    const QWidget* frame = window.parentWidget() ? window.parentWidget() : &window;
    const QList<qlonglong> given = frame->property(kTwipsProperty).value<QList<qlonglong>>();
    auto kept = [&](int index, int pixels) -> long {
        return given.size() == 4 ? platform::KeptTwips(given[index], pixels) : pixels * platform::kTwipsPerPixel;
    };
    return {kept(0, frame->x()), kept(1, frame->y()), kept(2, frame->width()), kept(3, frame->height())};
}

// Frame and content are both shown, because showing a frame does not bring back a widget inside it
// that was hidden by itself.
void MDITAVOvisual::ShowMonitoringWindows() {
    for (monitor::FrmDades* window : MonitoringWindows()) {
        if (QWidget* frame = window->parentWidget()) frame->show();
        window->show();
    }
}

// Writing the field is enough: its change signal updates the window title through
// OnSetNameChanged, and the same name again changes nothing.
void MDITAVOvisual::SetWindowSetName(const std::string& name) { Field("TNomConfigForms")->setText(platform::ToQt(name)); }

std::string MDITAVOvisual::WindowSetName() { return platform::FromQt(Field("TNomConfigForms")->text()); }

}  // namespace tavo::shell
