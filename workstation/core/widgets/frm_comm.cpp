/*
 * Builds the link window and keeps its lists, event log and cycle time in step with the link
 * engine. BuildControls creates the widgets; ConnectEngine then fills them with what the engine
 * already holds and subscribes to its signals. The signals only record that something changed. A
 * repeating timer turns pending changes into a due catch-up, which runs after the next telegram is
 * written, or once kLineQuietWaitMs pass without one. In the other direction, the buttons and
 * check boxes call straight into the engine.
 */
#include "workstation/core/widgets/frm_comm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "platform/widgets/changed_text.h"
#include "workstation/core/link_engine.h"
#include "workstation/core/screen_refresh.h"

namespace tavo::core {
namespace {

using platform::FromQt;
using platform::ToQt;

// The event log's lines end in CR LF; the editor wants bare line feeds.
QString LogText(const std::string& cp1252) {
    // Dropping every CR also copes with a CR LF pair split between two appended pieces, since
    // neither half is looked at together with the other.
    QString text = ToQt(cp1252);
    text.remove(QLatin1Char('\r'));
    return text;
}

// The engine writes the cycle time with a decimal comma, as the designed
// label does; a language whose label has a point shows a point.
QChar DecimalMarkOf(const QString& designed) {
    // The first mark from the left decides: "0.0s" gives a point and "0,0s" a comma. A text with
    // neither, or an empty one, gives the comma, which leaves the engine's text as it is.
    for (QChar c : designed) {
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) return c;
    }
    return QLatin1Char(',');
}

// The enumerator's value is the index into changes_, so the values of Trace must stay within 0 to
// 2.
std::size_t Slot(Trace which) { return static_cast<std::size_t>(which); }

}  // namespace

// The controls must exist before ConnectEngine runs, because it writes into them at once. The
// engine is held by reference and has to outlive the window.
FrmComm::FrmComm(LinkEngine& engine, QWidget* parent) : QWidget(parent), engine_(engine) {
    setObjectName("FrmComm");
    setAutoFillBackground(true);
    setWindowTitle(QString::fromUtf8("Monitorización de sucesos"));
    BuildControls();
    ConnectEngine();
}

void FrmComm::BuildControls() {
    auto* style = QApplication::style();
    Frame1 = new QGroupBox(QString::fromUtf8("Conversando por los puertos"), this);
    Frame1->setObjectName("Frame1");
    Frame1->setAutoFillBackground(true);

    TSurtComManual = new QLineEdit(Frame1);
    TSurtComManual->setObjectName("TSurtComManual");
    BEnvioManual = new QToolButton(Frame1);
    BEnvioManual->setObjectName("BEnvioManual");
    BEnvioManual->setIcon(style->standardIcon(QStyle::SP_ArrowRight));
    BEnvioManual->setToolTip(QString::fromUtf8("Envío del telegrama manual"));
    ChkCheckSum = new QCheckBox("ChkSm", Frame1);
    ChkCheckSum->setObjectName("ChkCheckSum");
    LEntraCommManual = new QListWidget(Frame1);
    LEntraCommManual->setObjectName("LEntraCommManual");
    LEntraCommManual->setToolTip(QString::fromUtf8(
        "Recepción de respuestas manuales (dobleClic para visualizar la respuesta completa)"));
    BEsborraEntraCommManual = new QToolButton(Frame1);
    BEsborraEntraCommManual->setObjectName("BEsborraEntraCommManual");
    BEsborraEntraCommManual->setIcon(style->standardIcon(QStyle::SP_DialogResetButton));
    BEsborraEntraCommManual->setToolTip(QString::fromUtf8("Vacía la lista de conversación manual"));
    LXivato = new QListWidget(Frame1);
    LXivato->setObjectName("LXivato");
    LXivato->setToolTip(QString::fromUtf8("Telegramas de la conversación"));
    LCommOut = new QListWidget(Frame1);
    LCommOut->setObjectName("LCommOut");
    // Stays hidden until HandleKey sees its key combination.
    LCommOut->setVisible(false);
    ChkAcumula = new QCheckBox("Acumula", Frame1);
    ChkAcumula->setObjectName("ChkAcumula");
    ChkGravaElDialeg = new QCheckBox(QString::fromUtf8("Graba la conversación (RxTx)"), Frame1);
    ChkGravaElDialeg->setObjectName("ChkGravaElDialeg");
    RTEventsPort = new QPlainTextEdit(this);
    RTEventsPort->setObjectName("RTEventsPort");
    RTEventsPort->setReadOnly(true);
    // Past 4000 paragraphs the editor drops the oldest ones by itself, so a long session does not
    // make it grow without end.
    RTEventsPort->setMaximumBlockCount(4000);
    LblRotacionComm = new QLabel(QString::fromUtf8("Rotación de COMM"), this);
    LblRotacionComm->setObjectName("LblRotacionComm");
    // This text is more than a placeholder: as translated, it tells CatchUp which decimal mark to
    // use.
    LblSpeed = new QLabel("0,0s", this);
    LblSpeed->setObjectName("LblSpeed");

    for (QListWidget* list : {LEntraCommManual, LXivato, LCommOut}) {
        list->setFont(QFont("Monospace"));
        // The view may then take one row's height for the rest, which holds because the rows of a
        // list share one font and one line each.
        list->setUniformItemSizes(true);
        list->setAutoFillBackground(true);
    }
    // A few lines each are enough to follow the line, so the window fits
    // below a row of monitoring windows at the main window's first size.
    auto fewLines = [](QAbstractScrollArea* box, int lines) {
        // Text height plus the frame at top and bottom plus 4 pixels to spare: three lines of 15
        // pixels with a 1 pixel frame need 45 + 2 + 4 = 51.
        box->setMinimumHeight(box->fontMetrics().lineSpacing() * lines + 2 * box->frameWidth() + 4);
    };
    fewLines(LEntraCommManual, 2);
    fewLines(LXivato, 3);
    fewLines(RTEventsPort, 2);

    auto* console = new QHBoxLayout;
    console->addWidget(TSurtComManual, 1);
    console->addWidget(ChkCheckSum);
    console->addWidget(BEnvioManual);
    auto* manual = new QHBoxLayout;
    manual->addWidget(LEntraCommManual, 1);
    manual->addWidget(BEsborraEntraCommManual, 0, Qt::AlignTop);
    auto* traces = new QHBoxLayout;
    traces->addWidget(LXivato, 2);
    // A hidden widget takes no room in the layout, so LXivato has the whole row until LCommOut is
    // shown; then they share it two to one.
    traces->addWidget(LCommOut, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(ChkAcumula);
    options->addWidget(ChkGravaElDialeg);
    options->addStretch(1);
    auto* frame = new QVBoxLayout(Frame1);
    frame->addLayout(console);
    frame->addLayout(manual, 1);
    frame->addLayout(traces, 3);
    frame->addLayout(options);

    auto* speed = new QHBoxLayout;
    speed->addStretch(1);
    speed->addWidget(LblRotacionComm);
    speed->addWidget(LblSpeed);
    auto* top = new QVBoxLayout(this);
    top->addWidget(Frame1, 3);
    top->addWidget(RTEventsPort, 1);
    top->addLayout(speed);
    resize(640, 520);

    // The window sees key presses before its controls.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

    connect(BEnvioManual, &QToolButton::clicked, this, [this] { BEnvioManual_Click(); });
    connect(BEsborraEntraCommManual, &QToolButton::clicked, this, [this] { engine_.ClearManualReplies(); });
    connect(ChkAcumula, &QCheckBox::toggled, this, [this](bool on) { engine_.SetAccumulate(on); });
    // Uses clicked, not toggled, so that ticking or unticking the box from code does not run the
    // handler again.
    connect(ChkGravaElDialeg, &QCheckBox::clicked, this, [this](bool on) { ChkGravaElDialeg_Click(on); });
    connect(LEntraCommManual, &QListWidget::itemDoubleClicked, this, [this] { LEntraCommManual_DblClick(); });
    connect(LXivato, &QListWidget::itemDoubleClicked, this, [this] { LXivato_DblClick(); });
}

void FrmComm::ConnectEngine() {
    // Lines traced before the window existed are copied here; the signals connected below count
    // only what comes after them.
    for (Trace which : {Trace::LXivato, Trace::LCommOut, Trace::LEntraCommManual}) {
        for (const auto& line : engine_.TraceLines(which).Lines()) ListOf(which)->addItem(ToQt(line));
    }
    RTEventsPort->setPlainText(LogText(engine_.EventLog().Text()));

    // The engine's news only mark what to show; the timer shows it. It ticks
    // at its own pace while news keep coming, rather than a fixed time after
    // each first one: a trace that starts again with every cycle is then not
    // always caught at the same point of the cycle.
    refresh_.setInterval(kLinkWindowRefreshMs);
    // Each tick with news makes a catch-up due. The first tick without any stops the timer, and
    // ShowLater starts it again with the next change.
    connect(&refresh_, &QTimer::timeout, this, [this] {
        if (Pending()) CatchUpAfterNextTelegram();
        else refresh_.stop();
    });
    lineQuiet_.setSingleShot(true);
    lineQuiet_.setInterval(kLineQuietWaitMs);
    // On a line where no telegram follows, this shows the changes all the same.
    connect(&lineQuiet_, &QTimer::timeout, this, [this] {
        catchUpDue_ = false;
        CatchUp();
    });
    // Run once the receive event that wrote the telegram is over.
    connect(&engine_, &LinkEngine::TelegramWritten, this, [this] {
        // A telegram that finds no catch-up due changes nothing, so a fast line does not redraw
        // the window with each telegram.
        if (!catchUpDue_) return;
        catchUpDue_ = false;
        lineQuiet_.stop();
        // A zero delay runs the call from the event loop. With the window as context, the call is
        // dropped if the window is destroyed first.
        QTimer::singleShot(0, this, [this] { CatchUp(); });
    });
    connect(&engine_, &LinkEngine::TraceAdded, this, [this](Trace which, const std::string&) {
        // Only the number of lines is kept; their text is read from the engine's trace at the
        // catch-up.
        ++changes_[Slot(which)].added;
        ShowLater();
    });
    connect(&engine_, &LinkEngine::TraceCleared, this, [this](Trace which) {
        // Lines counted before the clear are gone, so the count starts again at 0 and the mark
        // makes the list follow the whole trace.
        changes_[Slot(which)] = {0, true};
        ShowLater();
    });
    connect(&engine_, &LinkEngine::EventLogAppended, this, [this](const std::string& text) {
        // Unlike the traces, the log's new text is collected here, so the catch-up inserts it in
        // one go.
        pendingLog_ += text;
        ShowLater();
    });
    connect(&engine_, &LinkEngine::CycleTimeShown, this, [this](const std::string&) {
        speedChanged_ = true;
        ShowLater();
    });
    connect(&engine_, &LinkEngine::RecordingStopped, this, [this] { ChkGravaElDialeg->setChecked(false); });
    // The cycle time is shown once the window has its language: the label's
    // translated text tells the decimal mark.
    speedChanged_ = true;
    ShowLater();
}

void FrmComm::ShowLater() {
    // Starting a running QTimer would begin its interval afresh, and news coming faster than the
    // interval would then put the tick off again and again.
    if (!refresh_.isActive()) refresh_.start();
}

bool FrmComm::Pending() const {
    // A clear counts even with no line added after it, because the list still has to be emptied.
    const bool traced = std::any_of(changes_.begin(), changes_.end(),
                                    [](const TraceChanges& c) { return c.added > 0 || c.cleared; });
    return traced || !pendingLog_.empty() || speedChanged_;
}

void FrmComm::CatchUpAfterNextTelegram() {
    // Later ticks leave a due catch-up alone; restarting lineQuiet_ with each of them could
    // postpone it without end.
    if (catchUpDue_) return;
    catchUpDue_ = true;
    lineQuiet_.start();
}

void FrmComm::CatchUp() {
    for (Trace which : {Trace::LXivato, Trace::LCommOut, Trace::LEntraCommManual}) CatchUpTrace(which);
    if (!pendingLog_.empty()) {
        // A separate cursor writes at the end wherever the user's own cursor stands. It adds no
        // paragraph break, so a piece can continue the line before it.
        QTextCursor cursor(RTEventsPort->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(LogText(pendingLog_));
        RTEventsPort->moveCursor(QTextCursor::End);
        pendingLog_.clear();
    }
    if (speedChanged_) {
        // Must happen before the label is overwritten below, while it still holds the translated
        // text. A null character means the mark has not been learnt yet.
        if (decimalMark_.isNull()) decimalMark_ = DecimalMarkOf(LblSpeed->text());
        QString speed = ToQt(engine_.CycleTimeText());
        // With a point as the mark, "1,5s" is shown as "1.5s".
        speed.replace(QLatin1Char(','), decimalMark_);
        platform::SetChangedText(LblSpeed, speed);
        speedChanged_ = false;
    }
}

// The engine's trace holds the newest lines: after a clear the list shows
// them all, otherwise the list takes the ones added since, in one batch,
// drops its oldest past the capacity and scrolls once. Rows that already
// read as they should are left alone: a cycle that traces what the last one
// did redraws nothing.
void FrmComm::CatchUpTrace(Trace which) {
    TraceChanges& changes = changes_[Slot(which)];
    if (changes.added == 0 && !changes.cleared) return;
    const auto& lines = engine_.TraceLines(which).Lines();
    // The engine may already have dropped some of the lines counted: 120 added with 100 still held
    // gives 100. After a clear, all the lines held are new.
    const std::size_t fresh = changes.cleared ? lines.size() : std::min(changes.added, lines.size());
    // With a full capacity of new lines none of the rows shown before would remain, so this is
    // handled like a clear.
    const bool restart = changes.cleared || fresh >= LinkEngine::kTraceCapacity;
    // This is a reference into changes_, so the slot is reset here; what is needed from it has
    // been taken above.
    changes = {};
    QListWidget* list = ListOf(which);
    const int countBefore = list->count();
    // Points at the oldest line still to be shown: with 10 lines held and 3 fresh ones, the line
    // at index 7.
    auto from = lines.end() - static_cast<std::ptrdiff_t>(fresh);
    if (restart) {
        // The list starts again from its first row: rows that match stay.
        int row = 0;
        // Ends with the shorter of the two. Five lines over eight rows leave rows 5 to 7 to be
        // removed below; eight lines over five rows leave three lines to be added.
        for (; from != lines.end() && row < list->count(); ++from, ++row) {
            platform::SetChangedText(list->item(row), ToQt(*from));
        }
        if (row < list->count()) list->model()->removeRows(row, list->count() - row);
    }
    QStringList items;
    items.reserve(static_cast<int>(lines.end() - from));
    for (; from != lines.end(); ++from) items.append(ToQt(*from));
    if (!items.isEmpty()) list->addItems(items);
    // Counted in int, so a list below the capacity gives a negative number. With a capacity of
    // 100, 98 rows and 5 new ones give 103, and rows 0 to 2 go.
    const int excess = list->count() - static_cast<int>(LinkEngine::kTraceCapacity);
    if (excess > 0) list->model()->removeRows(0, excess);
    // When rows were only rewritten in place, the list keeps the position the user scrolled to.
    if (!items.isEmpty() || list->count() != countBefore) list->scrollToBottom();
}

QListWidget* FrmComm::ListOf(Trace which) const {
    switch (which) {
        case Trace::LXivato: return LXivato;
        case Trace::LCommOut: return LCommOut;
        case Trace::LEntraCommManual: break;
    }
    return LEntraCommManual;
}

void FrmComm::BEnvioManual_Click() {
    // The text stays in the box, so the same telegram can be sent again or altered first.
    engine_.QueueManualTelegram(FromQt(TSurtComManual->text()), ChkCheckSum->isChecked());
}

void FrmComm::ChkGravaElDialeg_Click(bool checked) {
    if (!checked) {
        // The Tag property still holds the path chosen when the recording was started, so the
        // engine is told which file the stop refers to.
        engine_.SetRecording(false, ChkGravaElDialeg->property("Tag").toString().toStdString());
        return;
    }
    // A chooser set from outside takes the place of the dialog. The click has already ticked the
    // box, so a cancelled choice has to untick it again.
    std::string path = chooseFile_ ? chooseFile_() : ChooseFileWithDialog();
    if (path.empty()) {
        ChkGravaElDialeg->setChecked(false);
        return;
    }
    ChkGravaElDialeg->setProperty("Tag", platform::FileNameToQt(path));
    engine_.SetRecording(true, path);
}

std::string FrmComm::ChooseFileWithDialog() {
    QString path = QFileDialog::getSaveFileName(this, QString(), QString(), "Lecturas RxTx (*.LEC)", nullptr,
                                                QFileDialog::DontConfirmOverwrite);
    return platform::FileNameFromQt(path);
}

void FrmComm::LEntraCommManual_DblClick() {
    if (QListWidgetItem* item = LEntraCommManual->currentItem()) platform::ShowMessage(FromQt(item->text()));
}

void FrmComm::LXivato_DblClick() {
    // Only copies the line into the manual box, where it can be edited; nothing is sent until the
    // send button is clicked.
    if (QListWidgetItem* item = LXivato->currentItem()) TSurtComManual->setText(item->text());
}

bool FrmComm::HandleKey(QKeyEvent* event) {
    const auto all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // Shift, Ctrl and Alt must all be held; other modifiers, such as the keypad's, are ignored by
    // the mask.
    if (event->key() == Qt::Key_J && (event->modifiers() & all) == all) {
        LCommOut->setVisible(!LCommOut->isVisible());
        return true;
    }
    return false;
}

bool FrmComm::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps the combination from the focused control. Keys that reach the window
    // itself are tested by keyPressEvent instead.
    if (event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(event))) return true;
    return QWidget::eventFilter(watched, event);
}

void FrmComm::keyPressEvent(QKeyEvent* event) {
    if (!HandleKey(event)) QWidget::keyPressEvent(event);
}

void FrmComm::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    // The window is kept with its connections to the engine, so it goes on catching up while
    // minimised.
    event->ignore();
    showMinimized();
}

}  // namespace tavo::core
