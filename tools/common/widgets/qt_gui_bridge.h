#pragma once
// The tools' bridge from their worker thread to the user-interface thread:
// message boxes and the SIM PIN dialog run there while the worker waits for
// the answer; posted jobs run there later. Create it on the user-interface
// thread.
#include <QObject>

#include "tools/common/gui_bridge.h"

namespace tavo::tools {

class QtGuiBridge : public QObject, public GuiBridge {
    Q_OBJECT
public:
    // `pinPromptControlId`: the SIM PIN prompt's control in this tool.
    explicit QtGuiBridge(int pinPromptControlId = 1028, QObject* parent = nullptr);
    ~QtGuiBridge() override;

    platform::MsgAnswer Message(const platform::MessageRequest& request) override;
    std::optional<std::string> AskSimPin() override;
    void Post(std::function<void()> job) override;
    // On this object's thread; at once when called there.
    void Run(const std::function<void()>& job) override;

private:

    int pinPromptControlId_;
};

}  // namespace tavo::tools
