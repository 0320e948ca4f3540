#pragma once
// "Módem": the window shown while a call is being set up, with its little
// animation and the button that gives the call up. Only code closes it.
#include <QDialog>
#include <QTimer>
#include <functional>

class QLabel;
class QPushButton;

namespace tavo::core {

class FrmLlamar : public QDialog {
    Q_OBJECT
public:
    explicit FrmLlamar(std::function<void()> cancel, QWidget* parent = nullptr);

    // Visible with the animation running, or hidden with it stopped.
    void ShowDialling(bool on);
    int Frame() const { return frame_; }
    void Timer1_Timer();

    QLabel* LblEstableciendo = nullptr;
    QPushButton* bColgar = nullptr;
    QLabel* PctLlamar = nullptr;
    QLabel* PctSerie[4] = {};
    QTimer Timer1;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> cancel_;
    int frame_ = 0;
    int step_ = 1;
    bool hiding_ = false;
};

}  // namespace tavo::core
