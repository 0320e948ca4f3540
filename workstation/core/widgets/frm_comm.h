#pragma once
// The link window "Monitorización de sucesos": the dialogue on the line
// (traces, event log, cycle time), the manual telegram console and the
// choice of recording the dialogue. A thin view over the link engine: the
// engine keeps the traces and the log, and the window catches up with them
// at most every kLinkWindowRefreshMs, right after a telegram went out, so
// that a fast line is not slowed down by lists laid out again for every
// telegram, nor a reply by a catch-up that falls on its end.
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QToolButton;

namespace tavo::core {

class LinkEngine;
enum class Trace;

class FrmComm : public QWidget {
    Q_OBJECT
public:
    // Asks for the recording file; an empty text means cancelled.
    using FileChooser = std::function<std::string()>;

    explicit FrmComm(LinkEngine& engine, QWidget* parent = nullptr);

    // Set by the main window when the program closes; until then closing
    // this window only minimises it.
    void SetClosing(bool closing) { closing_ = closing; }
    void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

    QLineEdit* TSurtComManual = nullptr;
    QToolButton* BEnvioManual = nullptr;
    QCheckBox* ChkCheckSum = nullptr;
    QListWidget* LEntraCommManual = nullptr;
    QToolButton* BEsborraEntraCommManual = nullptr;
    QListWidget* LXivato = nullptr;
    QListWidget* LCommOut = nullptr;
    QCheckBox* ChkAcumula = nullptr;
    QCheckBox* ChkGravaElDialeg = nullptr;
    QPlainTextEdit* RTEventsPort = nullptr;
    QLabel* LblRotacionComm = nullptr;
    QLabel* LblSpeed = nullptr;
    QGroupBox* Frame1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void ConnectEngine();
    QListWidget* ListOf(Trace which) const;
    void BEnvioManual_Click();
    void ChkGravaElDialeg_Click(bool checked);
    void LEntraCommManual_DblClick();
    void LXivato_DblClick();
    bool HandleKey(QKeyEvent* event);
    std::string ChooseFileWithDialog();
    void ShowLater();
    bool Pending() const;  // news the window has not shown yet
    void CatchUpAfterNextTelegram();
    void CatchUp();
    void CatchUpTrace(Trace which);

    // What the engine did since the window last caught up.
    struct TraceChanges {
        std::size_t added = 0;
        bool cleared = false;
    };
    std::array<TraceChanges, 3> changes_;
    std::string pendingLog_;
    bool speedChanged_ = false;
    // The decimal mark of the cycle time, as the language file writes the
    // label's text ("0.0s" or "0,0s"); learnt when the time is first shown.
    QChar decimalMark_;
    QTimer refresh_;
    // A catch-up is due and waits for the next telegram, or this timer.
    bool catchUpDue_ = false;
    QTimer lineQuiet_;

    LinkEngine& engine_;
    bool closing_ = false;
    FileChooser chooseFile_;
};

}  // namespace tavo::core
