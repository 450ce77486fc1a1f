// share_code_fuzzer.cpp -- a fuzzed level code read as the game reads a pasted code or a ?play= link: the
// reader, the live check, the level file written from the draft, and the level set up and shot once by the
// real game scene on the headless platform.
//
// The first byte says what the rest is: 0 the code's text as pasted; 1 a compressed stream, framed by the
// target with the right mark, version and checksum; 2 the draft's bytes, compressed and framed by the target.
// Mutations of a text code almost never pass its checksum, and 1 and 2 take the search past it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/log.hpp"
#include "editor/byte_pack.hpp"
#include "editor/draft_check.hpp"
#include "editor/draft_xml.hpp"
#include "editor/share_code.hpp"
#include "engine/random.hpp"
#include "fuzz/memory_file_system.hpp"
#include "platform/headless/headless_driver.hpp"
#include "play/main_project.hpp"
#include "prefs/secured_player_prefs.hpp"
#include "scenes/scene_table.hpp"
#include "tree_paths.hpp"

using namespace bg;

namespace {

std::string levelPath;

std::string framed(const std::string& stream) {
    std::string f;
    f += char(0xB6);
    f += char(editor::kShareCodeVersion);
    f += stream;
    const std::uint32_t crc = editor::pack::crc32(f);
    for (int s = 24; s >= 0; s -= 8)
        f += char((crc >> s) & 0xFF);
    return editor::pack::toBase64Url(f);
}

// The level a code held, set up by the game scene: the queue filled and started in a puzzle level, a few
// frames, one shot and its landing.
void play(const editor::LevelDraft& d, std::uint32_t h) {
    {
        std::ofstream out(levelPath, std::ios::binary | std::ios::trunc);
        out << editor::toXml(d);
    }
    static const float kHeights[] = {1024, 1365, 1708};
    const float H = kHeights[h % 3];
    HeadlessDriver g(H);
    Engine& engine = g.engine;
    registerScenes(engine);
    for (int other : {scenes::Boot, scenes::LevelSelection, scenes::LevelComplete, scenes::HighScores,
                      scenes::End, scenes::Help, scenes::MainMenu})
        engine.setSceneBuilder(other, [](Scene&) {});
    engine.loadScene(scenes::Game);
    engine.applyPendingLoad();
    if (MainProject* mp = MainProject::find(engine.scene())) mp->treatHintsAsDismissed();
    g.frame();
    MainProject* mp = MainProject::find(engine.scene());
    if (!mp) return;
    // A level the check passed is a level the game reads.
    if (!mp->levelReadOk) std::abort();
    if (mp->levelType != LevelType::Arcade) {
        const std::vector<std::string> stock = mp->inventarTypes;
        for (std::size_t i = 0; i < stock.size() && i < 3; ++i)
            mp->callHandler("inventarBallSelectEx", stock[i]);
        mp->callHandler("startGame", "");
    }
    g.frames(3);
    g.tap(40.0f + float((h >> 8) % 690), 500.0f + float((h >> 20) % 500));
    g.runUntil(
        [&engine] {
            MainProject* now = MainProject::find(engine.scene());
            return !now || now->readyToAim() || now->levelEnded();
        },
        60);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("BG_ASSET_DIR", bg::treeDataFolder().c_str(), 0);
    std::filesystem::path dir = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                    : std::filesystem::temp_directory_path();
    dir /= "bg-fuzz-code-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    levelPath = (dir / "level.xml").string();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(levelPath).parent_path(), ignored);
    });
    setLogEcho(std::getenv("BG_FUZZ_LOG") != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 8192) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string code;
    switch (data[0]) {
    case 0:
        code = rest;
        break;
    case 1:
        code = framed(rest);
        break;
    case 2:
        code = framed(editor::pack::compress(rest));
        break;
    default:
        return 0;
    }
    const editor::CodeRead r = editor::decodeShareCode(code);
    if (!r.ok()) {
        if (r.message.empty()) std::abort(); // every refusal says why
        return 0;
    }
    // What the reader lets in passes the check, and its level file reads back as the same draft, whose own
    // code is read as the same level again.
    if (!editor::checkDraft(r.draft).empty()) std::abort();
    const std::string xml = editor::toXml(r.draft);
    const editor::XmlRead back = editor::fromXml(xml);
    if (!back.ok || editor::toXml(back.draft) != xml) std::abort();
    const editor::CodeRead again = editor::decodeShareCode(editor::encodeShareCode(r.draft));
    if (!again.ok() || editor::toXml(again.draft) != xml) std::abort();

    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 16777619u;
    clearLog();
    seedRandom(h);
    SelectLevelStatics::levelSelected = 1 + int(h % 52);
    LevelCompleteStatics::gotScores = 0;
    MainProject::setLevelFileOverride(levelPath);
    fuzz::MemoryFileSystem files;
    SecuredPlayerPrefs::resetInstance();
    SecuredPlayerPrefs::setFileSystem(&files);
    SecuredPlayerPrefs::setDataFolder("/save");
    SecuredPlayerPrefs::SetSecretKey(SecuredPlayerPrefs::gameKeyPhrase());
    play(r.draft, h);
    SecuredPlayerPrefs::resetInstance();
    SecuredPlayerPrefs::setFileSystem(nullptr);
    MainProject::setLevelFileOverride("");
    clearLog();
    return 0;
}
