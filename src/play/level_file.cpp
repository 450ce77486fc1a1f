// level_file.cpp -- reading a level document: balls, holders, dealt kinds, the inventory offer, the level
// type and the arcade parameters; and the random board of arcade levels.
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <pugixml.hpp>

#include "base/log.hpp"
#include "board/kinds.hpp"
#include "board/lattice.hpp"
#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "engine/sprite_collection.hpp"
#include "play/level_document.hpp"
#include "play/level_xml.hpp"
#include "play/main_project.hpp"
#include "play/statics.hpp"
#include "presentation/special_ball_behaviour.hpp"

namespace bg {
namespace {

using level_xml::eachElement;
using level_xml::parseInt;
using level_xml::split;

} // namespace

// One path for the whole program, created on first use and handed out by reference so that
// setLevelFileOverride can assign it. Empty means no override.
std::string& MainProject::levelFileOverride() {
    static std::string path;
    return path;
}

std::string MainProject::levelFilePath(int level) const {
    if (OwnLevelStatics::playing) return OwnLevelStatics::levelFile;
    if (!levelFileOverride().empty()) return levelFileOverride();
    const std::string file = "level" + std::to_string(level) + ".xml";
    return assetDir() + "/levels/" + file;
}

std::string MainProject::getElementAt(int xPos, int yPos, const std::vector<std::string>& list) {
    const int i = lattice::flatIndex(xPos, yPos);
    return (i >= 0 && std::size_t(i) < list.size()) ? list[std::size_t(i)] : std::string();
}

void MainProject::setElement(int xPos, int yPos, const std::string& type, std::vector<std::string>& list) {
    const int i = lattice::flatIndex(xPos, yPos);
    if (i >= 0 && std::size_t(i) < list.size()) list[std::size_t(i)] = type;
}

SpriteRef MainProject::addBall(const std::string& ballType, int xPos, int yPos) {
    const std::string name = "ball_" + std::to_string(yPos) + "_" + std::to_string(xPos);
    auto sp = Sprite::make(scene(), name, ballType, mainAtlas);
    const float H = stage ? stage->height() : 1024.0f;
    sp->setX(lattice::fileX(xPos, yPos));
    sp->setZ(9.9f);
    sp->setY(lattice::generatedRowY(yPos, H, sp->height()));
    balls.push_back(sp);
    return sp;
}

void MainProject::populateLevel() {
    std::vector<std::string> plan(51);
    auto draw = [this](int lo, int hi) {
        return drawRange ? drawRange(lo, hi) : rulesRandom().range(lo, hi);
    };
    for (int y = 1; y <= 6; ++y) {
        const int width = lattice::rowCells(y);
        for (int x = 1; x <= width; ++x) {
            if (!getElementAt(x, y, plan).empty()) continue;
            const std::string kind =
                typePicks.empty() ? std::string() : typePicks[std::size_t(draw(0, int(typePicks.size())))];
            setElement(x, y, kind, plan);
            addBall(kind, x, y);
            const int e = draw(0, 100);
            const int f = draw(0, 100);
            if (e < 71) continue;
            int px = x, py = y;
            if (f % 2 != 0) {
                py = y + 1;
                if (py > 6 || px > lattice::rowCells(py)) continue;
            } else {
                px = x + 1;
                if (px > width) continue;
            }
            if (getElementAt(px, py, plan).empty()) {
                setElement(px, py, kind, plan);
                addBall(kind, px, py);
            }
        }
    }
    ballsCounter = 51;
    // The dealt board, with the launch's seed earlier in the log, is what a report of a game needs.
    std::string dealt = "dealt";
    for (const std::string& kind : plan)
        dealt += " " + (kind.empty() ? std::string("-") : kind);
    debugLog(dealt);
}

bool MainProject::readLevelFile() {
    levelReadOk = false;
    const int level = SelectLevelStatics::levelSelected;
    const std::string path = levelFilePath(level);
    std::string content, refusal;
    const auto read = level_xml::readLevelBytes(path, content, refusal);
    const std::string fileName = std::filesystem::path(path).filename().string();
    if (read == level_xml::ReadResult::Missing) {
        leaveForLevelSelection("level " + std::to_string(level) + ": the level file is missing (" + fileName +
                               ")");
        return false;
    }
    if (read == level_xml::ReadResult::Refused) {
        leaveForLevelSelection("level " + std::to_string(level) + ": " + refusal + " (" + fileName + ")");
        return false;
    }
    pugi::xml_document doc;
    auto parsed = doc.load_buffer(content.data(), content.size());
    if (!parsed) {
        leaveForLevelSelection("level " + std::to_string(level) + ": not a readable level file: " +
                               parsed.description() + " at offset " + std::to_string(parsed.offset));
        return false;
    }
    // Checked whole before anything is built, so a bad file never leaves half a level on screen.
    const auto problems = level_xml::checkDocument(doc, [this](const std::string& kind) {
        return kind != "empty" && mainAtlas && mainAtlas->find(kind) != nullptr;
    });
    if (!problems.empty()) {
        leaveForLevelSelection("level " + std::to_string(level) + ": " + problems.front());
        return false;
    }

    inventarTypes.clear();
    inventarTypesCount.clear();
    const float H = stage ? stage->height() : 1024.0f;
    // An arcade board is generated, and scrolls, on the rows of half a ball frame; the file's own balls of an
    // arcade level lie on those rows too. On the file's pitch (39 for half a ball) they would drift from the
    // board's rows by almost a unit a row, and a shot meeting them from below ten rows down would settle out
    // of their reach, hanging in the air.
    LevelType typeRead = LevelType::Other;
    eachElement(doc, [&](const pugi::xml_node& n) {
        if (std::string(n.name()) == "config") typeRead = levelTypeOf(n.attribute("levleType").value());
    });
    const bool boardRows = typeRead == LevelType::Arcade;
    eachElement(doc, [&](const pugi::xml_node& n) {
        const std::string name = n.name();
        if (name == "ball" || name == "holder") {
            ++ballsCounter;
            const std::string kind = n.attribute("type").value();
            int xPos = 0, yPos = 0;
            parseInt(n.attribute("xPos").value(), xPos);
            parseInt(n.attribute("yPos").value(), yPos);
            auto sp = Sprite::make(scene(), name + std::to_string(ballsCounter), kind, mainAtlas);
            sp->setX(lattice::fileX(xPos, yPos));
            sp->setY(boardRows ? lattice::generatedRowY(yPos, H, sp->height()) : lattice::fileRowY(yPos, H));
            sp->setZ(9.9f);
            if (name == "ball") {
                balls.push_back(sp);
            } else {
                sp->setAlpha(0.4f);
                holders.push_back(sp);
            }
            if (kinds::isShaking(kind)) sp->gameObject()->addComponent<SpecialBallBehaviour>();
            if (kind == kinds::BURNING) {
                if (auto* fx = scene().instantiate(sceneData.fireballEffect)) {
                    fx->setParent(sp->gameObject(), false);
                    fx->localPosition = {0, 0, -11};
                    hideOnMenu.push_back(Ref<SceneObject>(fx));
                }
            }
        } else if (name == "shootPicks") {
            typePicks = split(n.attribute("types").value(), '|');
        } else if (name == "inventarBall") {
            inventarTypes.push_back(n.attribute("type").value());
            inventarTypesCount.push_back(n.attribute("ammount").value());
        } else if (name == "config") {
            // The check above refused any text that is not a level type.
            levelType = levelTypeOf(n.attribute("levleType").value());
            if (levelType == LevelType::Arcade) {
                typePicks = split(n.attribute("useBalls").value(), ',');
                int required = 0, interval = 0;
                parseInt(n.attribute("scoresRequired").value(), required);
                parseInt(n.attribute("shootsIntervalRowsPopup").value(), interval);
                scoresRequired = required == 0 ? -1 : required;
                newRawInterval = useRawInterval = interval;
                populateLevel();
            }
        }
    });
    levelReadOk = true;
    return true;
}

} // namespace bg
