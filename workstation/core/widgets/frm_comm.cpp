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

#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "workstation/core/link_engine.h"

namespace tavo::core {
namespace {

using platform::FromQt;
using platform::ToQt;

// The event log's lines end in CR LF; the editor wants bare line feeds.
QString LogText(const std::string& cp1252) {
    QString text = ToQt(cp1252);
    text.remove(QLatin1Char('\r'));
    return text;
}

void AddBounded(QListWidget* list, const QString& line, int capacity) {
    list->addItem(line);
    while (list->count() > capacity) delete list->takeItem(0);
    list->scrollToBottom();
}

}  // namespace

FrmComm::FrmComm(LinkEngine& engine, QWidget* parent) : QWidget(parent), engine_(engine) {
    setObjectName("FrmComm");
    setWindowTitle(QString::fromUtf8("Monitorización de sucesos"));
    BuildControls();
    ConnectEngine();
}

void FrmComm::BuildControls() {
    auto* style = QApplication::style();
    Frame1 = new QGroupBox(QString::fromUtf8("Conversando por los puertos"), this);
    Frame1->setObjectName("Frame1");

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
    LCommOut->setVisible(false);
    ChkAcumula = new QCheckBox("Acumula", Frame1);
    ChkAcumula->setObjectName("ChkAcumula");
    ChkGravaElDialeg = new QCheckBox(QString::fromUtf8("Graba la conversación (RxTx)"), Frame1);
    ChkGravaElDialeg->setObjectName("ChkGravaElDialeg");
    RTEventsPort = new QPlainTextEdit(this);
    RTEventsPort->setObjectName("RTEventsPort");
    RTEventsPort->setReadOnly(true);
    RTEventsPort->setMaximumBlockCount(4000);
    LblRotacionComm = new QLabel(QString::fromUtf8("Rotación de COMM"), this);
    LblRotacionComm->setObjectName("LblRotacionComm");
    LblSpeed = new QLabel("0,0s", this);
    LblSpeed->setObjectName("LblSpeed");

    for (QListWidget* list : {LEntraCommManual, LXivato, LCommOut}) {
        list->setFont(QFont("Monospace"));
        list->setUniformItemSizes(true);
    }

    auto* console = new QHBoxLayout;
    console->addWidget(TSurtComManual, 1);
    console->addWidget(ChkCheckSum);
    console->addWidget(BEnvioManual);
    auto* manual = new QHBoxLayout;
    manual->addWidget(LEntraCommManual, 1);
    manual->addWidget(BEsborraEntraCommManual, 0, Qt::AlignTop);
    auto* traces = new QHBoxLayout;
    traces->addWidget(LXivato, 2);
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
    connect(ChkGravaElDialeg, &QCheckBox::clicked, this, [this](bool on) { ChkGravaElDialeg_Click(on); });
    connect(LEntraCommManual, &QListWidget::itemDoubleClicked, this, [this] { LEntraCommManual_DblClick(); });
    connect(LXivato, &QListWidget::itemDoubleClicked, this, [this] { LXivato_DblClick(); });
}

void FrmComm::ConnectEngine() {
    for (Trace which : {Trace::LXivato, Trace::LCommOut, Trace::LEntraCommManual}) {
        for (const auto& line : engine_.TraceLines(which).Lines()) ListOf(which)->addItem(ToQt(line));
    }
    RTEventsPort->setPlainText(LogText(engine_.EventLog().Text()));
    LblSpeed->setText(ToQt(engine_.CycleTimeText()));

    const int capacity = static_cast<int>(LinkEngine::kTraceCapacity);
    connect(&engine_, &LinkEngine::TraceAdded, this,
            [this, capacity](Trace which, const std::string& line) { AddBounded(ListOf(which), ToQt(line), capacity); });
    connect(&engine_, &LinkEngine::TraceCleared, this, [this](Trace which) { ListOf(which)->clear(); });
    connect(&engine_, &LinkEngine::EventLogAppended, this, [this](const std::string& text) {
        QTextCursor cursor(RTEventsPort->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(LogText(text));
        RTEventsPort->moveCursor(QTextCursor::End);
    });
    connect(&engine_, &LinkEngine::CycleTimeShown, this, [this](const std::string& text) { LblSpeed->setText(ToQt(text)); });
    connect(&engine_, &LinkEngine::RecordingStopped, this, [this] { ChkGravaElDialeg->setChecked(false); });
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
    engine_.QueueManualTelegram(FromQt(TSurtComManual->text()), ChkCheckSum->isChecked());
}

void FrmComm::ChkGravaElDialeg_Click(bool checked) {
    if (!checked) {
        engine_.SetRecording(false, ChkGravaElDialeg->property("Tag").toString().toStdString());
        return;
    }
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
    if (QListWidgetItem* item = LXivato->currentItem()) TSurtComManual->setText(item->text());
}

bool FrmComm::HandleKey(QKeyEvent* event) {
    const auto all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if (event->key() == Qt::Key_J && (event->modifiers() & all) == all) {
        LCommOut->setVisible(!LCommOut->isVisible());
        return true;
    }
    return false;
}

bool FrmComm::eventFilter(QObject* watched, QEvent* event) {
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
    event->ignore();
    showMinimized();
}

}  // namespace tavo::core
