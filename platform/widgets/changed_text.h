#pragma once
// Polled replies mostly repeat what a control already shows. A line edit
// redoes its layout, undo history and accessibility notice on every set,
// and a list item tells its view to repaint, same text or not: a text is
// only set when it reads otherwise.
#include <QString>

namespace tavo::platform {

template <typename Control>
void SetChangedText(Control* control, const QString& text) {
    if (control->text() != text) control->setText(text);
}

}  // namespace tavo::platform
