#include "tools/common/gui_bridge.h"

namespace tavo::tools {

GuiBridge::~GuiBridge() = default;

void ShowExclamation(GuiBridge* bridge, const std::string& text) {
    platform::MessageRequest request;
    request.text = text;
    request.buttons = platform::MsgButtons::Ok;
    request.icon = platform::MsgIcon::Exclamation;
    if (bridge) {
        bridge->Message(request);
    } else {
        platform::ShowMessage(request.text, request.title, request.buttons, request.icon);
    }
}

}  // namespace tavo::tools
