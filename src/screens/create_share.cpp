// create_share.cpp -- the Create screen's share panel: the draft's code shown and copied, a code pasted in or
// opened from a link.
#include "screens/create_screen.hpp"

#include "base/log.hpp"
#include "editor/own_levels.hpp"
#include "editor/share_code.hpp"
#include "engine/engine.hpp"
#include "engine/notices.hpp"
#include "presentation/scene_numbers.hpp"

namespace bg {

using namespace editor;

namespace {

std::string wrap(const std::string& code, std::size_t width) {
    std::string out;
    for (std::size_t i = 0; i < code.size(); i += width) {
        if (!out.empty()) out += '\n';
        out += code.substr(i, width);
    }
    return out;
}

// Words to lines of at most `width` bytes (a longer word keeps a line of its own).
std::string wrapWords(const std::string& text, std::size_t width) {
    std::string out, line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += (out.empty() ? "" : "\n") + line;
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) out += (out.empty() ? "" : "\n") + line;
    return out;
}

// What the share panel's note holds in a line.
constexpr std::size_t kNoteLine = 38;

} // namespace

void CreateScreen::onShare() {
    CreateSession& s = createSession();
    s.code = encodeShareCode(s.editor.draft());
    setText("shareCode", wrap(s.code, 26));
    if (auto* o = scene().find("shareCopy")) o->setActive(true);
    setText("shareNote",
            wrapWords(problems_.empty() ? "Copy it, or paste a code you were given"
                                        : "This level has problems still: " + problems_.front().text,
                      kNoteLine));
    openPanel("sharePanel");
}

void CreateScreen::onCopy() {
    const CreateSession& s = createSession();
    if (s.code.empty()) return;
    const bool ok = engine().platform().setClipboardText(s.code);
    setText("shareNote", ok ? "The code is copied" : "No clipboard here: write the code down");
    postNotice(ok ? "The code is copied" : "No clipboard here: write the code down");
}

void CreateScreen::onPaste() {
    const std::string text = engine().platform().clipboardText();
    // Where the game cannot read the clipboard itself (a browser's page), the page asks for the code and
    // hands it in through the session's pending code.
    if (text.empty()) {
        setText("shareNote", "Paste the code in the box");
        return;
    }
    onImport(text);
}

bool CreateScreen::openCode(const std::string& code, bool play, std::string& message) {
    const CodeRead read = decodeShareCode(code);
    if (!read.ok()) {
        message = read.message;
        return false;
    }
    CreateSession& s = createSession();
    s.editor.replace(read.draft);
    s.answer.reset();
    s.ownIndex = -1;
    // Beside the save, and read-only with it while another copy of the game has the folder.
    OwnLevels own = OwnLevels::besideTheSave();
    std::string error;
    own.load(error);
    error.clear();
    // A code opened again (a link tapped twice, the player's own level shared) is the level they have: it
    // opens with its proof and best, no second copy.
    std::size_t index = 0;
    bool added = false;
    if (own.importCode(code, error, &index, &added)) {
        s.ownIndex = int(index);
        if (!added) message = "You have this level already: " + own.list()[index].name;
    } else if (!error.empty()) {
        message = error;
    }
    if (play) {
        std::string why;
        if (!preparePlay(read.draft, "", why)) {
            message = "The level could not be written: " + why;
            return false;
        }
    }
    return true;
}

int CreateScreen::openLink(const std::string& code) {
    std::string message;
    if (openCode(code, true, message)) return scenes::Game;
    createSession().message = "This link's level cannot be opened";
    createSession().linkRefused = message;
    debugLog(createSession().message + ": " + message);
    return scenes::Create;
}

void CreateScreen::showRefusal(const std::string& why) {
    openPanel("sharePanel");
    // No code of this level is shown, so there is none to copy.
    createSession().code.clear();
    setText("shareCode", "");
    if (auto* o = scene().find("shareCopy")) o->setActive(false);
    setText("shareNote", wrapWords(why, kNoteLine));
}

void CreateScreen::onImport(const std::string& code) {
    std::string message;
    if (!openCode(code, false, message)) {
        postNotice("This code cannot be opened");
        showRefusal(message);
        debugLog("share code refused: " + message);
        return;
    }
    loadOwn();
    postNotice(message.empty() ? "Level imported - prove it to know it can be won" : message);
    setText("shareNote", wrapWords(message.empty() ? "Imported" : message, kNoteLine));
    refresh();
}

} // namespace bg
