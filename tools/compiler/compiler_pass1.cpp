// Pass 1: addresses for labels, the EQU and LITE symbols, the text table.
#include "tools/compiler/ansi_text.h"
#include "tools/compiler/compiler.h"
#include "tools/compiler/directive_names.h"
#include "tools/compiler/number_readers.h"

namespace tavo::compiler {

std::optional<Phase> Compiler::OnPass1() {
    symbols_.Clear();
    textTable_.clear();
    // Wider than an address: an ORG to the top of the number range (which
    // pass 2 refuses) must not make the following lines overflow it.
    std::int64_t counter = 0;
    std::int64_t saved = 0;
    int interruptState = 0;
    for (const SourceLine& line : sourceLines_) {
        const SplitLine split = SplitSourceLine(line.text);
        const std::string word = ToUpperAnsi(split.word);
        const Directive directive = IdentifyDirective(word);
        if (!split.label.empty() && directive != Directive::Equ && directive != Directive::Lite) {
            symbols_.Add(std::string(split.label), std::to_string(counter), false);
        }
        switch (directive) {
            case Directive::Org: counter = ReadLeadingDecimal(split.operand1); break;
            case Directive::Inter:
                // Only where pass 2 really opens the routine, so both passes
                // give every label the same address.
                if (model_.interruptAllowed && interruptState == 0) {
                    saved = counter;
                    counter = model_.interruptStart;
                    interruptState = 1;
                }
                break;
            case Directive::EndInter:
                if (model_.interruptAllowed && interruptState == 1) {
                    counter = saved;
                    interruptState = 2;
                }
                break;
            case Directive::Lite: {
                const std::string number = std::to_string(textTable_.size());
                std::string name = split.label.empty() ? "@LITE" + number : std::string(split.label);
                if (!split.operand1.empty()) {
                    textTable_.emplace_back(split.operand1);
                    if (static_cast<std::int64_t>(textTable_.size()) > model_.textLines) {
                        Log(Text("EDIT.Error11.") + "\r\n");
                        return CancelCompile();
                    }
                }
                symbols_.Add(std::move(name), number, split.operand1.empty());
                break;
            }
            case Directive::Equ:
                if (!split.label.empty()) {
                    symbols_.Add(std::string(split.label), std::string(split.operand1), split.operand1.empty());
                }
                break;
            case Directive::Page:
            case Directive::Spc:
            case Directive::File:
            case Directive::Tavo:
            case Directive::Include: break;
            case Directive::None:
                if (!word.empty()) ++counter;
                break;
        }
    }
    symbols_.Finish();
    return Phase::Pass2;
}

}  // namespace tavo::compiler
