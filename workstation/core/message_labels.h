#pragma once
// The program-wide message texts, read by label name at the moment they are
// shown. Each label starts with its designed text; a language file may
// replace it. Texts are Windows-1252 bytes; "\n" in a designed text is the
// two characters backslash and n.
#include <string>
#include <string_view>
#include <vector>

namespace tavo::core {

class MessageLabels {
public:
    MessageLabels();

    // The label's current text; an unknown name gives an empty text.
    const std::string& Text(std::string_view name) const;
    // Replaces a label's text; false when no label has that name.
    bool SetText(std::string_view name, std::string text);
    bool Has(std::string_view name) const;
    // Every label's name, in table order.
    std::vector<std::string> Names() const;

    // The one table the workstation reads; a language file changes it.
    static MessageLabels& Shared();

private:
    struct Label {
        std::string name;
        std::string text;
    };
    std::vector<Label> labels_;
};

}  // namespace tavo::core
