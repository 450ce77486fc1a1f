// prefs_fuzzer.cpp -- the save-file loader on fuzzed files: decryption, JSON, signature and every typed
// getter, then a save and a reload that must give the same table back.
//
// The first byte picks what the rest is: 0 the save file's bytes as they lie on the disk; 1 the JSON text,
// encrypted with the game's key first; 2 the JSON text, signed and then encrypted, so that the search also
// reaches the table and the getters behind the signature.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/log.hpp"
#include "memory_file_system.hpp"
#include "prefs/device_key.hpp"
#include "prefs/prefs_crypto.hpp"
#include "prefs/prefs_json.hpp"
#include "prefs/secured_player_prefs.hpp"

using namespace bg;

namespace {

const std::string kFolder = "/save";
const std::string kDeviceId = "0123456789abcdef0123456789abcdef";

using Prefs = SecuredPlayerPrefs;

std::string keyText() {
    return deriveKeyText(gameKeyPhrase(), kDeviceId);
}

std::string encrypt(const std::string& json) {
    const std::string k = keyText();
    std::string bytes, error;
    if (!EncryptStringToBytes(json, GetRijKey(k, 32), GetRijKey(k, 16), bytes, error)) return {};
    return bytes;
}

// The JSON text with a signature member put in front of the others, made over the table that the text reads
// as.
std::string signJson(const std::string& json) {
    PrefTable table;
    std::string error;
    readJson(json, table, error);
    const std::string signature = sha1Hex(asciiBytes(signatureText(table, keyText())));
    std::size_t open = json.find_first_not_of(" \t\r\n");
    if (open == std::string::npos || json[open] != '{') return json;
    const std::size_t next = json.find_first_not_of(" \t\r\n", open + 1);
    const bool empty = next != std::string::npos && json[next] == '}';
    std::string member = "\"" + std::string(PREFS_SIGNATURE_KEY) + "\":\"" + signature + "\"";
    if (!empty) member += ",";
    return json.substr(0, open + 1) + member + json.substr(open + 1);
}

void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "prefs_fuzzer: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// Everything the typed getters give for every key, as text, so that two loads can be compared.
std::string snapshot() {
    std::string out = Prefs::ToPrettyString() + "\n";
    std::vector<std::string> keys = Prefs::GetKeys();
    keys.push_back("");
    keys.push_back("missing");
    for (const std::string& k : keys) {
        out += k + ": " + std::to_string(Prefs::HasKey(k)) + " " + Prefs::GetString(k, "d") + " " +
               std::to_string(Prefs::GetInt(k, -7)) + " " + std::to_string(Prefs::GetFloat(k, -7)) + " " +
               std::to_string(Prefs::GetBool(k, true));
        for (std::int32_t v : Prefs::GetIntArray(k, {-7}))
            out += " i" + std::to_string(v);
        for (const std::string& v : Prefs::GetStringArray(k, {"d"}))
            out += " s" + v;
        for (float v : Prefs::GetFloatArray(k, {-7}))
            out += " f" + std::to_string(v);
        const Vec2 v2 = Prefs::GetVector2(k, {-1, -2});
        const Vec3 v3 = Prefs::GetVector3(k, {-1, -2, -3});
        const Color c = Prefs::GetColor(k, {0.1f, 0.2f, 0.3f, 0.4f});
        const Prefs::Quaternion q = Prefs::GetQuaternion(k);
        for (float v : {v2.x, v2.y, v3.x, v3.y, v3.z, c.r, c.g, c.b, c.a, q.x, q.y, q.z, q.w})
            out += " " + std::to_string(v);
        out += "\n";
    }
    for (const auto& [k, v] : Prefs::integerValues())
        out += k + "=" + std::to_string(v) + "\n";
    return out;
}

// The game's saves as the tests write them: every kind of value the store knows.
void writeSeeds(const std::string& dir) {
    std::filesystem::create_directories(dir);
    fuzz::MemoryFileSystem fs;
    auto save = [&](const std::string& name, auto fill) {
        fs.files.clear();
        fs.files[kFolder + "/device-id"] = kDeviceId;
        Prefs::resetInstance();
        Prefs::setFileSystem(&fs);
        Prefs::setDataFolder(kFolder);
        Prefs::SetSecretKey(gameKeyPhrase());
        fill();
        if (!Prefs::Save()) fail("the seed could not be saved", name);
        PrefTable table;
        std::string error;
        const std::string bytes = fs.files[Prefs::filename()];
        const std::string k = keyText();
        std::string json;
        DecryptStringFromBytes(bytes, GetRijKey(k, 32), GetRijKey(k, 16), json, error);
        std::ofstream(dir + "/" + name + "_file", std::ios::binary) << std::string(1, '\0') << bytes;
        std::ofstream(dir + "/" + name + "_plain", std::ios::binary) << std::string(1, '\1') << json;
        // The signed mode signs again: the seed is the text without its signature.
        readJson(json, table, error);
        table.erase(std::string(PREFS_SIGNATURE_KEY));
        std::ofstream(dir + "/" + name + "_signed", std::ios::binary)
            << std::string(1, '\2') << writeJson(table);
    };
    save("progress", [] {
        Prefs::SetInt("levelsLoaded", 9);
        for (int level = 1; level <= 4; ++level) {
            Prefs::SetInt("LevelScore" + std::to_string(level), 900 + 150 * level);
            Prefs::SetInt("LevelStars" + std::to_string(level), 1 + level % 3);
        }
        Prefs::SetBool("musicOn", true);
    });
    save("typed", [] {
        Prefs::SetString("name", "Grove \xc3\xa9t\xc3\xa9 \xf0\x9f\x8c\xb3 \"quoted\"\n");
        Prefs::SetFloat("volume", 0.75f);
        Prefs::SetIntArray("stars", {3, 2, 0, -1, 2147483647});
        Prefs::SetStringArray("names", {"a", "", "\xe2\x82\xac"});
        Prefs::SetFloatArray("floats", {1.5f, -0.25f, 3.4028235e38f, 1e-45f});
        Prefs::SetVector2("v2", {1, 2});
        Prefs::SetVector3("v3", {1, 2, 3});
        Prefs::SetColor("colour", {1, 0.5f, 0.25f, 1});
        Prefs::SetQuaternion("turn", {0, 0.7071f, 0, 0.7071f});
    });
    save("empty", [] {});
    Prefs::setFileSystem(nullptr);
    Prefs::resetInstance();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* dir = std::getenv("BG_FUZZ_WRITE_SEEDS")) {
        writeSeeds(dir);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int mode = data[0] % 3;
    const std::string payload(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string file;
    if (mode == 0)
        file = payload;
    else if (mode == 1)
        file = encrypt(payload);
    else
        file = encrypt(signJson(payload));

    clearLog();
    fuzz::MemoryFileSystem fs;
    fs.files[kFolder + "/device-id"] = kDeviceId;
    fs.files[kFolder + "/" + std::string(Prefs::FILE_NAME)] = file;
    Prefs::resetInstance();
    Prefs::setFileSystem(&fs);
    Prefs::setDataFolder(kFolder);
    Prefs::SetSecretKey(gameKeyPhrase());

    const bool loaded = Prefs::HasKey(std::string(PREFS_SIGNATURE_KEY));
    const std::string before = snapshot();
    if (loaded) {
        // A save that loads must save again and load as the same table: the player's progress is never lost.
        if (!Prefs::Save()) fail("a save that loaded could not be saved again", before);
        Prefs::resetInstance();
        Prefs::SetSecretKey(gameKeyPhrase());
        const std::string after = snapshot();
        if (after != before) fail("the table changed through a save and a load", before + "---\n" + after);
    }
    // The writes and a save of whatever was read (an unreadable file is kept aside first).
    Prefs::SetInt("fuzzed", 1);
    Prefs::SetString("fuzzedText", payload.substr(0, 64));
    Prefs::Save();
    Prefs::resetInstance();
    Prefs::setFileSystem(nullptr);
    clearLog();
    return 0;
}
