/*
 * Shows one-button messages through a bridge or, without one, directly through the platform. The
 * three public functions differ only in the icon they hand to ShowOk.
 */
#include "tools/common/gui_bridge.h"

namespace tavo::tools {

GuiBridge::~GuiBridge() = default;

namespace {

void ShowOk(GuiBridge* bridge, const std::string& text, platform::MsgIcon icon) {
    platform::MessageRequest request;
    request.text = text;
    request.buttons = platform::MsgButtons::Ok;
    request.icon = icon;
    // Both ways use the same request, so its default title applies either way. The answer is
    // dropped because OK is the only button.
    if (bridge) {
        bridge->Message(request);
    } else {
        platform::ShowMessage(request.text, request.title, request.buttons, request.icon);
    }
}

}  // namespace

void ShowExclamation(GuiBridge* bridge, const std::string& text) {
    ShowOk(bridge, text, platform::MsgIcon::Exclamation);
}

void ShowPlain(GuiBridge* bridge, const std::string& text) { ShowOk(bridge, text, platform::MsgIcon::None); }

void ShowInformation(GuiBridge* bridge, const std::string& text) {
    ShowOk(bridge, text, platform::MsgIcon::Information);
}

}  // namespace tavo::tools
