/*
 * Shows one block of registers and keeps a read telegram in step with it. Fill sets the boxes from
 * a set line and builds the first telegram. After that, typed numbers and range keys end in
 * ApplyFirst, which replaces the telegram or puts the old block back. The telegram lives either in
 * the cyclic list under the window's caption or in the button's Tag, depending on whether the
 * window refreshes by click. Much of the state sits in the text boxes, some of them hidden, so the
 * methods read it back from there; first_ and windowRead_ hold the block last accepted.
 */
#include "workstation/monitor/widgets/frm_dades.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QResizeEvent>

#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "platform/widgets/changed_text.h"
#include "protocol/troc.h"
#include "workstation/monitor/monitor_layout.h"
#include "workstation/monitor/register_range.h"
#include "workstation/monitor/text_case.h"
#include "workstation/monitor/widgets/monitor_host.h"
#include "workstation/monitor/window_read.h"

namespace tavo::monitor {
namespace {

// Fields are counted from 1 and separated by "-", so field 2 of "A-B-C" is "B".
std::string Field(const std::string& line, int n) { return protocol::Troc(line, "-", n); }

// A reply usually changes a few values of the block: only their lines are
// written, so the list lays out again only when its length changes.
void ShowLines(QListWidget* list, const std::vector<std::string>& lines) {
    const int count = static_cast<int>(lines.size());
    while (list->count() > count) delete list->takeItem(list->count() - 1);
    // After the trim the list is no longer than lines, so the index stays in range. With 5 rows
    // and 8 lines, rows 0 to 4 are compared here and 5 to 7 are appended below in one call.
    for (int i = 0; i < list->count(); ++i) {
        const QString text = platform::ToQt(lines[static_cast<std::size_t>(i)]);
        platform::SetChangedText(list->item(i), text);
    }
    QStringList added;
    for (int i = list->count(); i < count; ++i) added.append(platform::ToQt(lines[static_cast<std::size_t>(i)]));
    if (!added.isEmpty()) list->addItems(added);
}

void SetListColour(QListWidget* list, const char* colour) {
    list->setStyleSheet(QString("QListWidget { color: %1; }").arg(colour));
}

}  // namespace

// One request is shared by all the windows, so each accepted click overwrites the one before. It
// has to be read before the next click.
ValueEditRequest& CurrentValueEditRequest() {
    static ValueEditRequest request;
    return request;
}

QLineEdit* FrmDades::MakeBox(const char* name, long left, long top, long width, long height, const char* color,
                         const char* toolTip, int maxLength) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    // Positions are in twips. Some designed tops are negative (-15), and those boxes are put at
    // the top edge instead.
    box->setGeometry(Px(left), Px(top < 0 ? 0 : top), Px(width), Px(height));
    box->setStyleSheet(QString("QLineEdit { background: %1; }").arg(color));
    box->setToolTip(platform::ToQt(toolTip));
    // A maxLength of 0 leaves the line edit's own limit in place.
    if (maxLength > 0) box->setMaxLength(maxLength);
    // The filter is what gives the window first sight of the keys and focus changes of its boxes.
    box->installEventFilter(this);
    return box;
}

FrmDades::FrmDades(MonitorHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName("FrmDades");
    setProperty("Tag", kTag);
    // Texts below are the designed Spanish texts, in Windows-1252.
    TPeriferic_ = MakeBox("TPeriferic", 15, -15, 330, 285, "#80FF80",
                      "Perif\xE9rico. Si lo cambia, hasta que no grabe la configuraci\xF3n no tendr\xE1 efecto el "
                      "nuevo n\xFAmero de perif\xE9rico",
                      2);
    TPeriferic_->setText("01");
    TModelLiteral_ = MakeBox("TModelLiteral", 345, -15, 870, 285, "#FFFF80", "Modelo de TAVO");
    TNomPRG_ = MakeBox("TNomPRG", 1215, -15, 1245, 285, "#8080FF", "Nombre del PRG");
    TVersio_ = MakeBox("TVersio", 2460, -15, 825, 285, "#80FFFF", "versi\xF3n del equipo");
    TRegDown_ = MakeBox("TRegDown", 1395, -15, 555, 285, "#FF8080", "Primer registro de la lista", 5);
    TRegUp_ = MakeBox("TRegUp", 1950, -15, 555, 285, "#FF0000", "\xDAltimo registro de la lista", 5);
    TRegDown_->setText("01");
    TRegUp_->setText("01");
    ChkMonitoritzar_ = new QCheckBox(this);
    ChkMonitoritzar_->setObjectName("ChkMonitoritzar");
    ChkMonitoritzar_->setGeometry(Px(2505), 0, Px(255), Px(300));
    ChkMonitoritzar_->setChecked(true);
    ChkMonitoritzar_->setToolTip(platform::ToQt("\xBF Refrescar la ventana ?"));
    ChkMonitoritzar_->installEventFilter(this);
    BComanda_ = new QPushButton("?", this);
    BComanda_->setObjectName("BComanda");
    BComanda_->setGeometry(Px(2745), 0, Px(240), Px(255));
    BComanda_->setToolTip(platform::ToQt("Refresca los datos de la ventana"));
    BComanda_->installEventFilter(this);
    BComanda_->hide();
    LRegistres_ = new QListWidget(this);
    LRegistres_->setObjectName("LRegistres");
    LRegistres_->setGeometry(0, Px(285), Px(2685), Px(5820));
    LRegistresAux_ = new QListWidget(this);
    LRegistresAux_->setObjectName("LRegistresAux");
    LRegistresAux_->setGeometry(Px(2700), Px(285), Px(2685), Px(5820));
    LRegistresAux_->hide();
    for (QListWidget* list : {LRegistres_, LRegistresAux_}) {
        list->installEventFilter(this);
        // itemPressed carries no position, so the place of the click is taken from the cursor and
        // mapped into the list's viewport.
        connect(list, &QListWidget::itemPressed, this,
                [this, list] { LineClicked(list, list->viewport()->mapFromGlobal(QCursor::pos())); });
    }
    FramError_ = new QFrame(this);
    FramError_->setObjectName("FramError");
    FramError_->setFrameShape(QFrame::Box);
    FramError_->setAutoFillBackground(true);
    FramError_->setGeometry(0, Px(270), Px(2715), Px(915));
    LblError_ = new QLabel(FramError_);
    LblError_->setObjectName("LblError");
    LblError_->setGeometry(Px(45), Px(120), Px(2595), Px(660));
    LblError_->setWordWrap(true);
    LblError_->setStyleSheet("QLabel { color: red; font-weight: bold; font-size: 8pt; }");
    FramError_->hide();
    TModel_ = MakeBox("TModel", 1020, 885, 1665, 285, "#FFFF80", "Modelo de TAVO");
    TTipusRegistre_ = MakeBox("TTipusRegistre", 1020, 585, 1665, 285, "#FFFF80", "Modelo de TAVO");
    TComandaTavoBus_ = MakeBox("TComandaTavoBus", 1020, 300, 1665, 285, "#FFFF80", "Modelo de TAVO");
    TNumeroDeRegistresADemanar_ = MakeBox("TNumeroDeRegistresADemanar", 1020, 1200, 1665, 285, "#FFFF80", "Modelo de TAVO");
    TIOcartesAmpliacio_ = MakeBox("TIOcartesAmpliacio", 1020, 1500, 1665, 285, "#FFFF80", "Modelo de TAVO");
    for (QLineEdit* hidden : {TModel_, TTipusRegistre_, TComandaTavoBus_, TNumeroDeRegistresADemanar_, TIOcartesAmpliacio_}) {
        hidden->hide();
    }
    resize(Px(3435), Px(6570));

    for (QLineEdit* box : {TRegDown_, TRegUp_}) {
        // Strips whatever is not a digit, pasted text included: "1a2" becomes "12". The inner
        // setText fires textChanged again, and the second pass finds nothing to strip, which ends
        // the recursion.
        connect(box, &QLineEdit::textChanged, this, [this, box](const QString& text) {
            QString digits;
            for (QChar c : text) {
                if (c >= '0' && c <= '9') digits += c;
            }
            if (digits != text) box->setText(digits);
        });
    }
    connect(TRegDown_, &QLineEdit::returnPressed, this, [this] { ApplyTypedFirst(); });
    connect(TRegUp_, &QLineEdit::returnPressed, this, [this] { ApplyTypedLast(); });
    connect(ChkMonitoritzar_, &QCheckBox::clicked, this, [this] { PollingSwitch(); });
    connect(BComanda_, &QPushButton::clicked, this, [this] { Refresh(); });

    // The language can replace the tool tips, so it is applied before they are copied.
    // ActualizaToolTips later overwrites the tips on the boxes, and these copies are what it
    // restores from.
    host_.ApplyLanguage(*this);
    modelToolTip_ = platform::FromQt(TModelLiteral_->toolTip());
    programToolTip_ = platform::FromQt(TNomPRG_->toolTip());
    versionToolTip_ = platform::FromQt(TVersio_->toolTip());
    installEventFilter(this);
}

std::string FrmDades::Text(const QLineEdit* box) const { return platform::FromQt(box->text()); }

void FrmDades::SetText(QLineEdit* box, const std::string& bytes) { box->setText(platform::ToQt(bytes)); }

std::string FrmDades::Caption() const { return platform::FromQt(windowTitle()); }

std::string FrmDades::ModelCode() const { return Text(TModel_); }

bool FrmDades::Polled() const { return ChkMonitoritzar_->isChecked(); }

// The button's own hidden flag is tested, not isVisible, so the answer also holds while the window
// itself is not on screen yet.
bool FrmDades::RefreshByClick() const { return !BComanda_->isHidden(); }

// The block length lives in a hidden box that Fill writes. Moving the block leaves it alone, so
// every move keeps the same number of registers.
long FrmDades::Count() const { return LeadingNumber(Text(TNumeroDeRegistresADemanar_)); }

// Sets the caption first, since the telegram lists know the window by it, then the boxes, the
// command pair from the model's map and last the telegram. The telegram is returned and not
// entered in the cyclic list here; that is left to the caller.
std::string FrmDades::Fill(const WindowSetLine& line, const std::string& peripheral) {
    setWindowTitle(platform::ToQt(line.caption));
    SetText(TModel_, line.modelCode);
    SetText(TPeriferic_, peripheral);
    SetText(TTipusRegistre_, line.registerType);
    SetText(TRegDown_, std::to_string(line.first));
    SetText(TRegUp_, std::to_string(line.last));
    // Both ends count: registers 10 to 29 make a block of 20.
    SetText(TNumeroDeRegistresADemanar_, std::to_string(line.last - line.first + 1));
    first_ = line.first;
    // setChecked does not emit clicked, so PollingSwitch is not run and the list colour has to be
    // set here as well.
    ChkMonitoritzar_->setChecked(line.polled);
    SetListColour(LRegistres_, line.polled ? "black" : "red");
    SetText(TNomPRG_, line.programName);
    LRegistresAux_->setVisible(line.auxVisible);
    SetText(TIOcartesAmpliacio_, line.cardDescriptor);
    if (line.refreshByClick) {
        BComanda_->setVisible(true);
        // Blue overrides the black or red set above, so a refresh-by-click window looks the same
        // whether or not it is polled.
        SetListColour(LRegistres_, "blue");
    }
    const std::string type = Upper(Trim(line.registerType));
    // Map lines are matched on their first field without regard to case or outer spaces. The
    // "MODELO" line gives the model's name, and the line of the window's register type gives the
    // command pair. If several lines match, the last one wins.
    for (const std::string& mapLine : host_.Maps().ReadMemoryMaps(line.modelCode)) {
        const std::string kind = Upper(Trim(Field(mapLine, 1)));
        if (kind == "MODELO") SetText(TModelLiteral_, Field(mapLine, 3));
        else if (kind == type) SetText(TComandaTavoBus_, Field(mapLine, 2) + "-" + Field(mapLine, 3));
    }
    windowRead_.clear();
    const std::string command = Field(Text(TComandaTavoBus_), 1);
    // A type without a map line leaves no usable command. No telegram is built then, windowRead_
    // stays empty and the error text is shown below, as it is when BuildWindowRead refuses the
    // block.
    if (!command.empty() && command != protocol::kTrocNo) {
        windowRead_ = BuildWindowRead(peripheral, command, line.first, line.last - line.first + 1).value_or("");
    }
    if (windowRead_.empty()) ShowError(host_.MessageText("LblErrorQueMesVaCostar"));
    if (line.refreshByClick) BComanda_->setProperty("Tag", platform::ToQt(windowRead_));
    ActualizaToolTips();
    return windowRead_;
}

// The range comes from the boxes, so a number typed but not yet applied goes into the line too.
// The position and size are the caller's and pass through unchanged.
WindowSetLine FrmDades::ToSetLine(long top, long left, long height, long width) const {
    WindowSetLine line;
    line.modelCode = Text(TModel_);
    line.peripheral = Text(TPeriferic_);
    line.top = top, line.left = left, line.height = height, line.width = width;
    line.registerType = Text(TTipusRegistre_);
    line.first = LeadingNumber(Text(TRegDown_));
    line.last = LeadingNumber(Text(TRegUp_));
    line.polled = ChkMonitoritzar_->isChecked();
    line.caption = Caption();
    line.programName = Text(TNomPRG_);
    line.refreshByClick = RefreshByClick();
    line.cardDescriptor = Text(TIOcartesAmpliacio_);
    line.auxVisible = !LRegistresAux_->isHidden();
    return line;
}

void FrmDades::LoadModelMap() { host_.Maps().ReadMemoryMaps(Text(TModel_)); }

// Puts windowRead_ where it will be sent from: the button's Tag, which waits for Refresh, or the
// cyclic entry under this caption. windowRead_ must already hold the new telegram.
void FrmDades::PlaceWindowRead() {
    if (RefreshByClick()) {
        BComanda_->setProperty("Tag", platform::ToQt(windowRead_));
    } else {
        host_.Telegrams().ReplaceWindowRead(Caption(), windowRead_);
    }
}

// Writes back the last accepted block. With first_ at 10 and a count of 20 the boxes read 10 and
// 29 again, whatever had been typed.
void FrmDades::RestoreBlock() {
    SetText(TRegDown_, std::to_string(first_));
    SetText(TRegUp_, std::to_string(first_ + Count() - 1));
}

// Every change of block after Fill ends here. The telegram is built before any state is touched,
// so a refusal leaves first_, windowRead_ and the telegram in use as they were.
void FrmDades::ApplyFirst(long first, bool keepLastText) {
    const long count = Count();
    const std::string command = Field(Text(TComandaTavoBus_), 1);
    const auto telegram = BuildWindowRead(Text(TPeriferic_), command, first, count);
    if (!telegram) {
        // A block past the last register, or a peripheral that is not two
        // digits, never goes on the line: the window keeps its block.
        RestoreBlock();
        return;
    }
    SetText(TRegDown_, std::to_string(first));
    windowRead_ = *telegram;
    first_ = first;
    PlaceWindowRead();
    // A typed last register is left as the user wrote it; in the other cases it is worked out from
    // the new first. Moving a block of 20 to 40 writes 59.
    if (!keepLastText) SetText(TRegUp_, std::to_string(first + count - 1));
}

void FrmDades::ApplyTypedFirst() {
    // A polled window is one with a cyclic entry, whether its box is checked
    // or not at this moment.
    if (!RefreshByClick()) LoadModelMap();
    ApplyFirst(LeadingNumber(Text(TRegDown_)), false);
}

// The last register alone does not change the block's length. The first is worked back from it and
// the count, and if there is none that fits, both boxes return to the accepted block.
void FrmDades::ApplyTypedLast() {
    LoadModelMap();
    const auto first = FirstForLast(LeadingNumber(Text(TRegUp_)), Count());
    if (!first) {
        RestoreBlock();
        return;
    }
    ApplyFirst(*first, true);
}

bool FrmDades::HandleRangeKey(RangeKey key) {
    LoadModelMap();
    // From the box as it reads now, typed or not yet applied.
    const auto first = MovedFirstRegister(key, LeadingNumber(Text(TRegDown_)), Count());
    if (!first) return false;
    ApplyFirst(*first, false);
    // ApplyFirst reports nothing, but it sets first_ when it accepts. Comparing the two tells the
    // caller whether the block really moved, so a refused telegram counts as a refused key.
    return first_ == *first;
}

// Runs on a user's click and from the key filter. Switching off marks the cyclic entry as not
// monitored and leaves it in the list, so switching on again needs no new telegram. An error on
// show is cleared when polling resumes.
void FrmDades::PollingSwitch() {
    const Qt::CheckState state = ChkMonitoritzar_->checkState();
    SetListColour(LRegistres_, state == Qt::Unchecked ? "red" : "black");
    if (state == Qt::Unchecked) {
        host_.Telegrams().SetNotMonitored(Caption(), true);
    } else if (state == Qt::Checked) {
        host_.Telegrams().SetNotMonitored(Caption(), false);
        HideError();
    }
}

void FrmDades::Refresh() {
    const std::string tag = platform::FromQt(BComanda_->property("Tag").toString());
    // The Tag is what Fill and PlaceWindowRead store for a refresh-by-click window; while it is
    // empty the current telegram is queued instead.
    host_.Telegrams().QueueWindowTelegram(tag.empty() ? windowRead_ : tag, Caption());
}

void FrmDades::LineClicked(QListWidget* list, QPoint where) {
    QListWidgetItem* item = list->currentItem();
    const std::string line = item ? platform::FromQt(item->text()) : std::string();
    // A value line has the form register text, ">", value. Other lines, and a press with no
    // current item, are ignored without a sound.
    if (line.find('>') == std::string::npos) return;
    // A "/" as second half of the command pair means the type has no command for changing a value,
    // so the click is answered with a beep.
    if (Field(Text(TComandaTavoBus_), 2) == "/") {
        platform::Beep();
        return;
    }
    // The request is filled before the signal goes out, so that a slot connected directly finds
    // all five texts in place.
    ValueEditRequest& request = CurrentValueEditRequest();
    request.RegisterText = protocol::Troc(line, ">", 1);
    request.CurrentValue = protocol::Troc(line, ">", 2);
    request.Peripheral = Trim(Text(TPeriferic_));
    request.CommandPair = Trim(Text(TComandaTavoBus_));
    request.RegisterType = Trim(Text(TTipusRegistre_));
    // The point is in this window's coordinates, moved 350 twips down so that it falls below the
    // clicked line.
    emit ValueEditRequested(list->mapTo(this, where) + QPoint(0, Px(350)));
}

bool FrmDades::eventFilter(QObject* watched, QEvent* event) {
    // These boxes are for display: focus that reaches them is passed on to the first-register box.
    if (event->type() == QEvent::FocusIn &&
        (watched == TPeriferic_ || watched == TModelLiteral_ || watched == TVersio_)) {
        TRegDown_->setFocus();
        return false;
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == TNomPRG_) {
        // The editor's labels apply to this window from its next reply on.
        SetText(TNomPRG_, host_.EditorProgramName());
        ActualizaToolTips();
        return true;
    }
    // Leaving the first-register box applies its number just as Enter does. This also rewrites the
    // last register, so a number typed there without Enter is replaced.
    if (event->type() == QEvent::FocusOut && watched == TRegDown_) {
        ApplyTypedFirst();
        return false;
    }
    // A key a control left unused travels on to the window itself; it was
    // seen here on its way in already.
    if (event->type() != QEvent::KeyPress || watched == this) return QWidget::eventFilter(watched, event);
    // Key preview: every key of the window passes here before its control.
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // Shift, Ctrl and Alt must all be down with J. Each press toggles the five hidden boxes; the
    // key then runs on through the checks below.
    if (key->key() == Qt::Key_J && (key->modifiers() & all) == all) {
        for (QLineEdit* box : {TComandaTavoBus_, TTipusRegistre_, TModel_, TNumeroDeRegistresADemanar_, TIOcartesAmpliacio_}) {
            box->setVisible(box->isHidden());
        }
    }
    // A window with a card descriptor has no movable block: its keys go straight to the control
    // and do not switch polling back on.
    if (!Text(TIOcartesAmpliacio_).empty()) return false;
    std::optional<RangeKey> rangeKey;
    switch (key->key()) {
    case Qt::Key_PageDown: rangeKey = RangeKey::PageDown; break;
    case Qt::Key_PageUp: rangeKey = RangeKey::PageUp; break;
    case Qt::Key_Up: rangeKey = RangeKey::Up; break;
    case Qt::Key_Down: rangeKey = RangeKey::Down; break;
    default: break;
    }
    // A refused key changes nothing at all.
    if (rangeKey && !HandleRangeKey(*rangeKey)) return true;
    // Any key that gets this far resumes polling in an unchecked window. setChecked does not emit
    // clicked, so PollingSwitch is called by hand to update the cyclic entry and the colour.
    if (!ChkMonitoritzar_->isChecked()) {
        ChkMonitoritzar_->setChecked(true);
        PollingSwitch();
    }
    // The key goes on to the control with the focus: Up and Down still move
    // the list's selection.
    return false;
}

// Inside the main window the MDI frame is closed, since closing the inner widget alone is not the
// same as closing its frame. Without a frame the widget closes itself.
void FrmDades::CloseWindow() {
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (frame) frame->close();
    else close();
}

void FrmDades::closeEvent(QCloseEvent* event) {
    // A close event can come more than once; closed_ makes sure the cyclic entry is switched off
    // the first time and not again.
    if (!closed_) Unload();
    closed_ = true;
    QWidget::closeEvent(event);
}

void FrmDades::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
}

// Pixels are turned into twips at 15 to the pixel, the layout is computed in twips and the result
// is placed in pixels again. A width of 300 pixels goes in as 4500.
void FrmDades::Layout() {
    QWidget* frame = parentWidget();
    // A minimized frame has no useful size, so the last layout is kept until it is restored.
    if (frame && frame->isMinimized()) return;
    MonitorSizes sizes;
    sizes.clientWidth = width() * 15L;
    sizes.clientHeight = height() * 15L;
    sizes.outerWidth = (frame ? frame->width() : width()) * 15L;
    sizes.auxVisible = !LRegistresAux_->isHidden();
    const MonitorLayout l = ComputeMonitorLayout(sizes);
    if (frame && (l.minOuterWidth > 0 || l.outerHeight > 0)) {
        frame->setMinimumSize(Px(kMinOuterWidth), Px(kMinOuterHeight));
    }
    auto place = [](QWidget* w, const Box& b) { w->setGeometry(Px(b.left), Px(b.top < 0 ? 0 : b.top), Px(b.width), Px(b.height)); };
    place(LRegistres_, l.list);
    if (sizes.auxVisible) place(LRegistresAux_, l.auxList);
    place(FramError_, l.errorFrame);
    place(LblError_, l.errorLabel);
    BComanda_->move(Px(l.commandLeft), BComanda_->y());
    ChkMonitoritzar_->move(Px(l.monitorLeft), ChkMonitoritzar_->y());
    TRegUp_->move(Px(l.lastLeft), 0);
    TRegDown_->move(Px(l.firstLeft), 0);
    place(TModelLiteral_, l.model);
    place(TNomPRG_, l.program);
    place(TVersio_, l.version);
    // The widths have just changed, and they decide which tool tip each box shows.
    ActualizaToolTips();
    if (l.listColumns > 1) {
        LRegistres_->setFlow(QListView::TopToBottom);
        LRegistres_->setWrapping(true);
        // Each column gets its share of the list less 2 pixels, so that rounding and borders do
        // not push the last one out: 400 pixels in 2 columns give cells of 198.
        LRegistres_->setGridSize(QSize(Px(l.list.width) / l.listColumns - 2, LRegistres_->fontMetrics().height() + 2));
    } else {
        LRegistres_->setWrapping(false);
        LRegistres_->setGridSize(QSize());
    }
    LRegistres_->setProperty("Columns", l.listColumns);
}

// A box at least as wide as designed shows its description as tool tip. A narrower one may cut its
// text, so the tip shows the full text instead.
void FrmDades::ActualizaToolTips() {
    auto tip = [](QLineEdit* box, long designWidth, const std::string& designTip) {
        // Asked after every reply: a tip that reads the same is left alone.
        const QString text = box->width() * 15L >= designWidth ? platform::ToQt(designTip) : box->text();
        if (box->toolTip() != text) box->setToolTip(text);
    };
    tip(TVersio_, kDesignVersionWidth, versionToolTip_);
    tip(TNomPRG_, kDesignProgramWidth, programToolTip_);
    tip(TModelLiteral_, kDesignModelWidth, modelToolTip_);
}

// Points the shared reads, for error relays and clock, at this window's controller and makes it
// the current one. A maximized frame is first brought back to normal size.
void FrmDades::Activate() {
    QWidget* frame = parentWidget();
    if (frame && !frame->isMinimized() && frame->isMaximized()) frame->showNormal();
    std::string errorRelayLine;
    for (const std::string& line : host_.Maps().ReadMemoryMaps(Text(TModel_))) {
        // The last matching line of the map wins; with none the text stays empty.
        if (Upper(Field(line, 1)) == "RELESERROR") errorRelayLine = line;
    }
    const std::string peripheral = Text(TPeriferic_);
    // Without a usable error-relay line the shared error-relay read keeps
    // asking the controller it asked before.
    if (const auto read = BuildErrorRelayRead(peripheral, errorRelayLine)) {
        // The mask comes from the same map line as the read, so the two are changed together and
        // replies are not judged by another model's mask.
        host_.SetErrorRelayMask(Field(errorRelayLine, 5));
        host_.Telegrams().SetSharedRead("RelesError", *read);
    }
    if (const auto clock = BuildClockRead(peripheral)) host_.Telegrams().SetSharedRead("FechaHora", *clock);
    host_.SetCurrentController(peripheral, Text(TModelLiteral_));
    Layout();
}

void FrmDades::Unload() {
    // A refresh-by-click window has no cyclic entry to switch off.
    if (!RefreshByClick()) host_.Telegrams().SetNotMonitored(Caption(), true);
}

void FrmDades::ShowRegisterLines(const RegisterLines& lines) {
    // Register lines prove that the controller answered, so an earlier error is taken down.
    HideError();
    ShowLines(LRegistres_, lines.main);
    if (lines.clearAux) {
        ShowLines(LRegistresAux_, lines.aux);
    } else {
        // Without clearAux the auxiliary lines are added to those already listed, so an answer
        // that comes in parts can build up the list.
        for (const std::string& line : lines.aux) LRegistresAux_->addItem(platform::ToQt(line));
    }
}

ReplyWindow FrmDades::ReplyTarget() const {
    return {Text(TTipusRegistre_), Text(TNomPRG_), Text(TIOcartesAmpliacio_), !LRegistresAux_->isHidden()};
}

void FrmDades::SetVersion(const std::string& version) { SetText(TVersio_, version); }

void FrmDades::ShowError(const std::string& text) {
    LblError_->setText(platform::ToQt(text));
    FramError_->show();
    // The error frame overlaps the list, so it has to be raised to be seen.
    FramError_->raise();
}

void FrmDades::HideError() { FramError_->hide(); }

bool FrmDades::ErrorShown() const { return !FramError_->isHidden(); }

}  // namespace tavo::monitor
