// The newcomer's hands for the README's path, loaded into each program the
// README starts (QT_QPA_GENERIC_PLUGINS) by the test that runs its commands:
// every window is written down as it shows, every message box with its text
// and answered with its default button; TSET reads the controller's setup
// from its read page and closes; the workstation loads the window set
// "Planta1", lets it poll, writes down what its windows show, draws itself
// into a PNG and ends; with TAVO_README_SETS=leave it writes down what the
// window-set dialog offers, draws it and clicks "Salir". TCOMP and TSEND
// need nothing more: the workstation's word tells them to close by
// themselves. Everything seen goes to the file named by TAVO_README_LOG, one
// line each: program, a tab, what; first the TAVO_COM1 the program got.
#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGenericPlugin>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace tavo::readme_testing {

class ReadmeDriver : public QObject {
public:
    ReadmeDriver() {
        // The terminal this program was pointed at by the shell.
        Note("com1", qEnvironmentVariable("TAVO_COM1"));
        QCoreApplication::instance()->installEventFilter(this);
        connect(&tick_, &QTimer::timeout, this, [this] { Step(); });
        tick_.start(200);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                Note("message", box->text());
                QTimer::singleShot(50, box, [box] {
                    if (QAbstractButton* button = box->defaultButton()) button->click();
                    else box->accept();
                });
            } else if (auto* window = qobject_cast<QWidget*>(watched); window && window->isWindow()) {
                Note("shown", window->objectName());
            }
        }
        return false;
    }

private:
    static QString Program() { return QFileInfo(QCoreApplication::applicationFilePath()).fileName(); }

    static void Note(const QString& kind, const QString& text) {
        QFile log(qEnvironmentVariable("TAVO_README_LOG"));
        if (!log.open(QIODevice::Append)) return;
        QString line = text;
        line.replace('\n', ' ');
        log.write((Program() + "\t" + kind + "\t" + line + "\n").toUtf8());
    }

    static QWidget* TopLevel(const char* name) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == name && w->isVisible()) return w;
        }
        return nullptr;
    }

    void Step() {
        ++ticks_;
        if (Program() == "TSET") SetupTool();
        else if (Program() == "TAVOvisual") Workstation();
    }

    // The read page ("Leer del equipo"), its button, the properties it fills.
    void SetupTool() {
        QWidget* dialog = TopLevel("CTSetupDlg");
        if (!dialog) return;
        if (stage_ == 0) {
            auto* tree = dialog->findChild<QTreeWidget*>("1004");
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                if ((*it)->data(0, Qt::UserRole).toInt() == 2) tree->setCurrentItem(*it);
            }
            const auto buttons = dialog->findChildren<QPushButton*>("1066");
            for (QPushButton* read : buttons) {
                if (read->isVisible()) {
                    read->click();
                    stage_ = 1;
                }
            }
            return;
        }
        if (stage_ == 1) {
            for (QGroupBox* properties : dialog->findChildren<QGroupBox*>("1042")) {
                if (properties->isVisible() && properties->isEnabled()) {
                    Note("read", properties->title());
                    stage_ = 2;
                    dialog->findChild<QPushButton*>("IDOK")->click();
                }
            }
        }
    }

    // What the window-set dialog offers, then its "Salir".
    void LeaveSets(QWidget& sets) {
        const auto* names = sets.findChild<QListWidget*>("LNoms");
        for (int i = 0; names && i < names->count(); ++i) Note("set", names->item(i)->text());
        for (const QPushButton* button : sets.findChildren<QPushButton*>()) {
            if (button->isVisible()) Note("button", button->objectName());
        }
        sets.grab().save(qEnvironmentVariable("TAVO_README_LOG") + ".png");
        stage_ = 2;
        sets.findChild<QPushButton*>("BSalir")->click();
    }

    // "Planta1" from the window-set dialog, then a few seconds of polling.
    void Workstation() {
        if (stage_ == 0) {
            QWidget* sets = TopLevel("FrmGravaConfigForms");
            if (!sets) return;
            if (qEnvironmentVariable("TAVO_README_SETS") == "leave") {
                LeaveSets(*sets);
                return;
            }
            sets->findChild<QLineEdit*>("TNom")->setText("Planta1");
            sets->findChild<QPushButton*>("BCarrega")->click();
            stage_ = 1;
            loadedAt_ = ticks_;
            return;
        }
        if (stage_ != 1) return;
        QWidget* main = TopLevel("MDITAVOvisual");
        if (!main) return;
        const auto windows = main->findChildren<QWidget*>("FrmDades");
        // A few polling rounds once every window shows values; a slow
        // machine gets half a minute before whatever stands is written down.
        bool filled = !windows.isEmpty();
        for (QWidget* window : windows) {
            const auto* list = window->findChild<QListWidget*>("LRegistres");
            const auto* version = window->findChild<QLineEdit*>("TVersio");
            filled = filled && list && list->count() > 0 && version && !version->text().isEmpty();
        }
        if ((filled && ticks_ - loadedAt_ > 10) || ticks_ - loadedAt_ > 150) {
            stage_ = 2;
            for (QWidget* window : windows) {
                const auto* version = window->findChild<QLineEdit*>("TVersio");
                // At the window's first size the version box is a sliver:
                // its tool tip holds the whole version.
                Note("window", window->windowTitle() + " | " + (version ? version->text() + " | " + version->toolTip()
                                                                          : QString()));
                const auto* list = window->findChild<QListWidget*>("LRegistres");
                for (int i = 0; list && i < list->count(); ++i) Note("value", list->item(i)->text());
            }
            main->grab().save(qEnvironmentVariable("TAVO_README_LOG") + ".png");
            QCoreApplication::exit(0);
        }
    }

    QTimer tick_;
    int ticks_ = 0;
    int stage_ = 0;
    int loadedAt_ = 0;
};

class ReadmeDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "readme_driver.json")
public:
    QObject* create(const QString&, const QString&) override { return new ReadmeDriver(); }
};

}  // namespace tavo::readme_testing

#include "readme_driver_plugin.moc"
