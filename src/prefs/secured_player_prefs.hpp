// secured_player_prefs.hpp -- the player's saved progress: a signed, encrypted table of named values.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/math.hpp"
#include "platform/platform.hpp"
#include "prefs/pref_value.hpp"

namespace bg {

class PrefsFileSystem;

// The whole store is static and used from the main thread only. The game's start-up and end:
//
//   SecuredPlayerPrefs::setDataFolder(dir);   // --data-dir, or the platform's folder for the game's data
//   SecuredPlayerPrefs::SetSecretKey(SecuredPlayerPrefs::gameKeyPhrase());   // also loads the save
//   ... GetInt / SetInt / Save ...
//   SecuredPlayerPrefs::saveAtExit();         // once, after the game has stopped using the store
//
// The save lives in dataFolder()/"SecuredPlayerPrefs.json" with five copies ".1" to ".5" beside it; the
// device's identifier that binds the key to this device is in dataFolder()/"device-id".
class SecuredPlayerPrefs {
  public:
    static constexpr std::string_view SIGNATURE_KEY = PREFS_SIGNATURE_KEY;
    static constexpr std::string_view FILE_NAME = "SecuredPlayerPrefs.json";

    // The notes the player sees (engine/notices.hpp) about the saved progress.
    static constexpr std::string_view NOTICE_SAVE_FAILED = "Could not save your progress - trying again";
    static constexpr std::string_view NOTICE_SAVED_AGAIN = "Your progress is saved";
    static constexpr std::string_view NOTICE_UNREADABLE = "Your saved progress could not be read";
    static constexpr std::string_view NOTICE_ALREADY_RUNNING = "The game is already open - not saving here";

    // A rotation record; the engine's own rotations are angles about z, so the store brings its own.
    struct Quaternion {
        float x = 0, y = 0, z = 0, w = 1;
        bool operator==(const Quaternion&) const = default;
    };

    // ---- Where the save lives and how it is keyed

    // The folder of the save files ("." until set). Takes effect at the next SetSecretKey.
    static void setDataFolder(const std::string& folder);
    static std::string dataFolder();
    // The main file's path: dataFolder() + "/SecuredPlayerPrefs.json".
    static std::string filename();
    // The game's fixed key phrase (a build setting). Never log it.
    static std::string gameKeyPhrase();

    // Derives the key from key, this device's identifier and the build's suffix (an empty key gives the
    // empty key text), then loads the save, replacing the whole table. The first keying of a folder takes
    // its lock (a second copy of the game on the folder is told so and never writes) and removes what an
    // interrupted save left. The identifier is the one, among the id file, its copies and the id files kept
    // aside, under which the save (or a save kept aside) reads; the id files are brought back to it. When
    // no file reads, the player is told once. A table with changes not saved yet is never replaced: the
    // call saves it instead.
    static void SetSecretKey(const std::string& key);
    // SetSecretKey that reads the files again even over changes not saved: for a caller that has taken
    // what it keeps of them first (a browser tab that takes the save over from another merges its best
    // results into what the other saved).
    static void reloadDroppingChanges(const std::string& key);

    // Signs, encrypts and writes the table, then refreshes the five copies. Each file is replaced
    // atomically, and the copies only after the new main file reads back as written, so a failure or a
    // crash at any point leaves a save that loads. Refused (with a message, nothing written) before
    // SetSecretKey, when the device id could not be kept, or in a copy of the game that does not own the
    // folder. A failure leaves the changes marked unsaved, so every later save retries them; the player is
    // told when saving begins to fail and when it succeeds again. After a load that found files but none
    // good, those files are first kept aside under new names. True when the main file and every copy were
    // written; a failure is logged and leaves the table in memory as it was.
    static bool Save();

    // The save at the end of the process: saves when something changed since the last load or save, then
    // drops the store as if the process had ended. The app calls it once, at exit.
    static void saveAtExit();
    // Saves when something changed since the last load or save, and keeps the store in use: for a page or
    // an app sent to the background, which may be closed without another word. True when nothing was left
    // to save or the save succeeded.
    static bool saveIfChanged();

    static bool HasKey(const std::string& key); // the signature key counts
    static void DeleteKey(const std::string& key);
    static void DeleteAll(); // the signature too; the next Save signs afresh

    // ---- Typed values: writes change the table in memory only, Save makes them durable. Reads return
    // the default for a missing key, and the default after a debug-log message for a value of another kind.

    static void SetString(const std::string& key, const std::string& newValue);
    static void SetInt(const std::string& key, std::int32_t newValue);
    static void SetFloat(const std::string& key, float newValue); // refuses NaN and infinities
    static void SetBool(const std::string& key, bool newValue);   // stored as the integer 1 or 0
    static void SetIntArray(const std::string& key, const std::vector<std::int32_t>& newValue);
    static void SetStringArray(const std::string& key, const std::vector<std::string>& newValue);
    static void SetFloatArray(const std::string& key, const std::vector<float>& newValue);
    static void SetVector2(const std::string& key, Vec2 newValue);          // [x, y]
    static void SetVector3(const std::string& key, Vec3 newValue);          // [x, y, z]
    static void SetColor(const std::string& key, Color newValue);           // [r, g, b, a]
    static void SetQuaternion(const std::string& key, Quaternion newValue); // [w, x, y, z]

    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    // Also accepts a 64-bit number, truncated toward zero; one outside the integer range gives the default.
    static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
    // A 64-bit number only, narrowed to the nearest float.
    static float GetFloat(const std::string& key, float defaultValue = 0);
    // An integer only; true exactly when it is 1.
    static bool GetBool(const std::string& key, bool defaultValue = false);
    static std::vector<std::int32_t> GetIntArray(const std::string& key,
                                                 const std::vector<std::int32_t>& defaultValue = {});
    static std::vector<std::string> GetStringArray(const std::string& key,
                                                   const std::vector<std::string>& defaultValue = {});
    static std::vector<float> GetFloatArray(const std::string& key,
                                            const std::vector<float>& defaultValue = {});
    // A list shorter than the record gives the default after a message; extra elements are ignored.
    static Vec2 GetVector2(const std::string& key, Vec2 defaultValue = {});
    static Vec3 GetVector3(const std::string& key, Vec3 defaultValue = {});
    static Color GetColor(const std::string& key, Color defaultValue = {});
    static Quaternion GetQuaternion(const std::string& key, Quaternion defaultValue);
    static Quaternion GetQuaternion(const std::string& key); // the identity rotation by default

    // Every key but the signature's, in the table's order (byte order of the keys).
    static std::vector<std::string> GetKeys();
    // A readable dump for debugging, not JSON: {"key": value, ...} with strings in double quotes unescaped.
    static std::string ToPrettyString();
    static std::string ToJson(); // the same text

    // ---- For tests and tools

    // Whether SetSecretKey has loaded the table (quietly: no message before it).
    static bool isLoaded();
    // Every entry that holds an integer, by key (the scenario result's "prefs"); quietly, empty before a
    // load.
    static std::map<std::string, std::int32_t> integerValues();

    // A second copy of the game on the folder: the store reads but never writes.
    static bool isReadOnly();
    // Drops the store without saving, as at the start of a new process (its folder lock included).
    static void resetInstance();
    // Routes every file operation through fs (nullptr: the machine's files again). The caller keeps fs alive.
    static void setFileSystem(PrefsFileSystem* fs);
    // The file operations the store uses, for the files kept beside the save (the browser copies the folder
    // after a change made through them).
    static PrefsFileSystem& fileOperations();

  private:
    static void initInstance(bool check);
    static void Load(int version);
    static std::string signHashtable();
    static bool EncryptString(const std::string& input, std::string& bytes, std::string& error);
    static bool DecryptString(const std::string& input, std::string& text, std::string& error);
    // The table as the typed values see it, after initInstance(false): null before there is one.
    static const PrefTable* tableToRead();
    // Makes the table if needed and marks it changed.
    static PrefTable& tableToWrite();
    static std::vector<float> readRecord(const std::string& key, const std::vector<float>& defaultValue,
                                         std::size_t size, std::string_view name);
};

} // namespace bg
