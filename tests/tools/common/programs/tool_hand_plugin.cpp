// A technician's hands for the tools started as whole programs by the exit
// status tests, loaded into each one (QT_QPA_GENERIC_PLUGINS): every message
// box is written down and answered, No where it asks a question, else with
// its default button; every other modal dialog (a file dialog, the link
// settings, a model choice) is cancelled; TCOMP is closed once its compile
// has ended (its Cancel button has become the exit button) and TSET once it
// shows with nothing on top of it. TSEND ends by itself. What was seen goes
// to the file named by TAVO_TOOL_HAND_LOG, one line each: what, a tab, the
// text, its line breaks written as "\n"; with TAVO_TOOL_HAND_PICTURES each
// message box is drawn into that folder too, for a look.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace tavo::tools::testing {

class ToolHand : public QObject {
public:
    ToolHand() {
        QCoreApplication::instance()->installEventFilter(this);
        connect(&tick_, &QTimer::timeout, this, [this] { Step(); });
        tick_.start(100);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            Note("message", box->text());
            QTimer::singleShot(50, box, [this, box] {
                Draw(box);
                Answer(box);
            });
            return false;
        }
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog) return false;
        if (dialog->objectName() == "CTCompDlg") {
            // Taken before the first phase runs: a compile may end within the
            // first tick.
            if (auto* cancel = dialog->findChild<QPushButton*>("IDCANCEL")) cancelCaption_ = cancel->text();
            return false;
        }
        if (dialog->objectName() == "CTSendDlg" || dialog->objectName() == "CTSetupDlg") return false;
        if (dialog->windowModality() == Qt::NonModal) return false;
        Note("cancelled", dialog->objectName());
        QTimer::singleShot(50, dialog, [dialog] { dialog->reject(); });
        return false;
    }

private:
    static void Answer(QMessageBox* box) {
        if (QAbstractButton* no = box->button(QMessageBox::No)) no->click();
        else if (QAbstractButton* button = box->defaultButton()) button->click();
        else box->accept();
    }

    static void Note(const QString& kind, QString text) {
        QFile log(qEnvironmentVariable("TAVO_TOOL_HAND_LOG"));
        if (!log.open(QIODevice::Append)) return;
        text.replace('\n', "\\n");
        log.write((kind + "\t" + text + "\n").toUtf8());
    }

    void Draw(QWidget* box) {
        const QString folder = qEnvironmentVariable("TAVO_TOOL_HAND_PICTURES");
        if (!folder.isEmpty()) box->grab().save(folder + "/message-" + QString::number(++drawn_) + ".png");
    }

    // The tool's main dialog when nothing stands in front of it.
    static QDialog* IdleMainDialog(const char* name) {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        return modal && modal->objectName() == name && modal->isVisible() ? modal : nullptr;
    }

    void Step() {
        if (QDialog* compiler = IdleMainDialog("CTCompDlg")) {
            auto* cancel = compiler->findChild<QPushButton*>("IDCANCEL");
            if (cancel && !cancelCaption_.isEmpty() && cancel->text() != cancelCaption_) cancel->click();
        } else if (QDialog* setup = IdleMainDialog("CTSetupDlg")) {
            if (auto* ok = setup->findChild<QPushButton*>("IDOK")) ok->click();
        }
    }

    QTimer tick_;
    QString cancelCaption_;
    int drawn_ = 0;
};

class ToolHandPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "tool_hand.json")
public:
    QObject* create(const QString&, const QString&) override { return new ToolHand(); }
};

}  // namespace tavo::tools::testing

#include "tool_hand_plugin.moc"
