#pragma once
// Walks a window as a user sees it and lists every caption and tool tip that
// did not come from the language file. A window test calls it for the
// windows it opens, in each shipped language:
//
//   const LanguageWalk walk(languageFilePath);
//   EXPECT_EQ(walk.Unkeyed(window), std::vector<std::string>{});
//
// Texts that show values rather than designed words are not captions: the
// contents of text boxes and lists, a tool tip that repeats its box's own
// text, texts without a single letter, and a caption made of a language
// text followed by a value ("Periférico :01"). Controls whose whole caption
// is a value (a window named after its data, a cycle time) are named in
// dataControls.
#include <QRegularExpression>
#include <QString>
#include <set>
#include <string>
#include <vector>

class QAction;
class QWidget;

namespace tavo::testing_support {

class LanguageWalk {
public:
    explicit LanguageWalk(const std::string& languageFilePath, std::set<QString> dataControls = {});

    bool Loaded() const { return !texts_.empty(); }
    // "where: text" for every visible caption or tool tip under `window`
    // (the window's own caption, its menus and toolbars included) that no
    // line of the language file set.
    std::vector<std::string> Unkeyed(const QWidget& window) const;

    // Whether a message (Windows-1252 bytes, as the message layer gets it)
    // is made only of texts of the language file, one after another, each
    // "%s" or "%d" of a text filled with a value: so a text left in another
    // language, or a system description tacked on, shows up.
    bool KeyedMessage(const std::string& message) const;

private:
    bool Keyed(const QString& text) const;
    void CheckText(const QString& where, const QString& text, std::vector<std::string>& out) const;
    void CheckAction(const QString& where, const QAction& action, std::vector<std::string>& out) const;

    std::set<QString> texts_;
    std::set<QString> dataControls_;
    QRegularExpression messages_;
};

}  // namespace tavo::testing_support
