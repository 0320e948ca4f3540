#pragma once
// The error-relay window: six relays of the current controller, each an
// indicator and a name. Created once at start-up and then only shown and
// hidden; the user's close hides it.
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <array>
#include <functional>

#include "workstation/monitor/device_replies.h"

namespace tavo::monitor {

class FrmErrores : public QWidget {
    Q_OBJECT
public:
    explicit FrmErrores(QWidget* parent = nullptr);

    // The relays' last values ("" until one came), in indicator order.
    RelayTexts Texts() const;
    // Decodes an error-relay reply: the values always, the pictures only
    // while the window is visible. Returns whether a relay counts as active.
    bool ApplyReply(std::string_view reply, std::string_view mask);
    // Which picture indicator i shows: "Ok", "Err", "Interrogante" or
    // "Inicial" (not set yet).
    std::string PictureOf(int i) const;

    // A close by the program itself: the window goes for good.
    void Unload();

signals:
    // The user closed the window and it hid itself.
    void HiddenByUser();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowPicture(int i, const char* which);
    void FitCaptions();

    std::array<QLabel*, 6> PictError_{};
    std::array<QLabel*, 6> LabelErr_{};
    std::array<QLineEdit*, 6> TError_{};
    bool unloading_ = false;
};

}  // namespace tavo::monitor
