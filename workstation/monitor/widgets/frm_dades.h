#pragma once
// The monitoring window: one block of registers of one controller, kept up
// to date by its read telegram. Its caption is its identity in the telegram
// lists.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <string>

#include "platform/twips.h"
#include "workstation/monitor/register_range.h"
#include "workstation/monitor/register_reply.h"
#include "workstation/monitor/window_set_line.h"

namespace tavo::monitor {

class MonitorHost;

// The five texts a register-line click leaves for the new-value dialog.
struct ValueEditRequest {
    std::string RegisterText, CurrentValue, Peripheral, CommandPair, RegisterType;
};
ValueEditRequest& CurrentValueEditRequest();

class FrmDades : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kTag = "Monitoritzacio";

    explicit FrmDades(MonitorHost& host, QWidget* parent = nullptr);

    // Fills the window from a set line (the loader's job); returns the read
    // telegram, empty when the window's peripheral, type or block cannot be
    // asked for.
    std::string Fill(const WindowSetLine& line, const std::string& peripheral);
    // The window as a set line, from its current state.
    WindowSetLine ToSetLine(long top, long left, long height, long width) const;

    std::string Caption() const;
    // The model code the window expects (TModel).
    std::string ModelCode() const;
    std::string WindowRead() const { return windowRead_; }
    bool Polled() const;
    bool RefreshByClick() const;

    // Reply dispatcher side.
    void ShowRegisterLines(const RegisterLines& lines);
    ReplyWindow ReplyTarget() const;
    void SetVersion(const std::string& version);
    void ShowError(const std::string& text);
    void HideError();
    bool ErrorShown() const;

    void ActualizaToolTips();
    // The window became the active one.
    void Activate();
    // The window is going away: its cyclic entry is no longer polled.
    void Unload();
    // Closes the window with its frame in the main window.
    void CloseWindow();
    bool Closed() const { return closed_; }

    // Twips of the design, in pixels.
    static int Px(long twips) { return platform::TwipsToPixels(twips); }

signals:
    void ValueEditRequested(QPoint where);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLineEdit* MakeBox(const char* name, long left, long top, long width, long height, const char* color,
                   const char* toolTip, int maxLength = 0);
    // Whether the key moved the block.
    bool HandleRangeKey(RangeKey key);
    void ApplyFirst(long first, bool keepLastText);
    void ApplyTypedFirst();
    void ApplyTypedLast();
    void RestoreBlock();
    void PlaceWindowRead();
    void PollingSwitch();
    void Refresh();
    void LineClicked(QListWidget* list, QPoint where);
    void Layout();
    void LoadModelMap();
    long Count() const;
    std::string Text(const QLineEdit* box) const;
    void SetText(QLineEdit* box, const std::string& bytes);

    MonitorHost& host_;
    QLineEdit *TPeriferic_, *TModelLiteral_, *TNomPRG_, *TVersio_, *TRegDown_, *TRegUp_;
    QLineEdit *TModel_, *TTipusRegistre_, *TComandaTavoBus_, *TNumeroDeRegistresADemanar_, *TIOcartesAmpliacio_;
    QCheckBox* ChkMonitoritzar_;
    QPushButton* BComanda_;
    QListWidget *LRegistres_, *LRegistresAux_;
    QFrame* FramError_;
    QLabel* LblError_;
    std::string windowRead_;
    bool closed_ = false;
    long first_ = 0;  // first register of the block the telegram asks for
    std::string modelToolTip_, programToolTip_, versionToolTip_;
};

}  // namespace tavo::monitor
