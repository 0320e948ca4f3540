#pragma once
// The link window "Monitorización de sucesos": the dialogue on the line
// (traces, event log, cycle time), the manual telegram console and the
// choice of recording the dialogue. A thin view over the link engine.
#include <QWidget>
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

    LinkEngine& engine_;
    bool closing_ = false;
    FileChooser chooseFile_;
};

}  // namespace tavo::core
