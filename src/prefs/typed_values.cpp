// typed_values.cpp -- the typed reads and writes of the saved progress, with their defaults and messages.
#include <cmath>

#include "base/log.hpp"
#include "prefs/secured_player_prefs.hpp"

namespace bg {
namespace {

// The stored value for key, or null when there is no table or no such key.
const PrefValue* find(const PrefTable* table, const std::string& key) {
    // The result points into the table itself, not at a copy, so it is good only while that entry
    // stays in the table. The getters here copy out of it before they return.
    if (!table) return nullptr;
    const auto it = table->find(key);
    return it == table->end() ? nullptr : &it->second;
}

// An empty list passes, so an empty float array is stored as an empty list and not refused.
bool finite(const std::vector<float>& values) {
    for (const float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// Whether the number narrows to a finite float: below the midpoint between FLT_MAX and 2^128, where the
// rounding would give infinity. FLT_MAX itself comes back from 15 digits a little above FLT_MAX.
bool fitsFloat(double d) {
    // The bound is the midpoint itself and the comparison is strict: a tie there rounds to the
    // even neighbour, 2^128, which a float holds as infinity. A NaN fails the comparison too, so
    // it is rejected without a test of its own.
    return std::fabs(d) < 0x1.ffffffp+127;
}

// The index counts from zero, so a bad third element is reported as "element 2".
std::string elementError(std::size_t index, const PrefValue& v) {
    return "element " + std::to_string(index) + " is a " + std::string(kindName(v));
}

} // namespace

void SecuredPlayerPrefs::SetString(const std::string& key, const std::string& newValue) {
    // Text that is not valid UTF-8 could not come back from the file as it went in.
    tableToWrite()[validUtf8(key)] = PrefValue(validUtf8(newValue));
}

// Assigning through the key replaces whatever was there, of any kind. The key passes through
// validUtf8 here and in the getters alike; a setter or getter that skipped it could miss the entry
// the other one uses.
void SecuredPlayerPrefs::SetInt(const std::string& key, std::int32_t newValue) {
    tableToWrite()[validUtf8(key)] = PrefValue(newValue);
}

void SecuredPlayerPrefs::SetFloat(const std::string& key, float newValue) {
    if (!std::isfinite(newValue)) {
        // JSON has no text for them: such a save could not be read back.
        tableToRead();
        // Returning before tableToWrite keeps the earlier value under the key and does not mark
        // the table changed.
        debugLog("Error: " + key + " is not a finite float - not stored");
        return;
    }
    // Every float is exactly representable as a double, so widening loses nothing. GetFloat
    // accepts this kind only: a value written by SetInt gives GetFloat its default, while GetInt
    // does read a value written by SetFloat, cutting 2.9 to 2.
    tableToWrite()[validUtf8(key)] = PrefValue(static_cast<double>(newValue));
}

void SecuredPlayerPrefs::SetBool(const std::string& key, bool newValue) {
    // There is no separate kind for a bool, so GetInt reads the same entry as 1 or 0.
    tableToWrite()[validUtf8(key)] = PrefValue(std::int32_t{newValue ? 1 : 0});
}

void SecuredPlayerPrefs::SetIntArray(const std::string& key, const std::vector<std::int32_t>& newValue) {
    PrefList list(newValue.begin(), newValue.end());
    tableToWrite()[validUtf8(key)] = PrefValue(std::move(list));
}

void SecuredPlayerPrefs::SetStringArray(const std::string& key, const std::vector<std::string>& newValue) {
    PrefList list;
    list.reserve(newValue.size());
    for (const std::string& s : newValue)
        list.emplace_back(validUtf8(s));
    tableToWrite()[validUtf8(key)] = PrefValue(std::move(list));
}

void SecuredPlayerPrefs::SetFloatArray(const std::string& key, const std::vector<float>& newValue) {
    // The check covers the whole list before anything is written, so one NaN or infinity refuses
    // all of it and the old value stays.
    if (!finite(newValue)) {
        // The result is dropped on purpose: the call is made for the initialisation that
        // tableToRead performs, which a refused write goes through without marking the table
        // changed.
        tableToRead();
        debugLog("Error: " + key + " is not a finite float[] - not stored");
        return;
    }
    PrefList list;
    list.reserve(newValue.size());
    for (const float f : newValue)
        list.emplace_back(static_cast<double>(f));
    tableToWrite()[validUtf8(key)] = PrefValue(std::move(list));
}

void SecuredPlayerPrefs::SetVector2(const std::string& key, Vec2 v) {
    // Storing the record as a float list brings the finite check with it: one bad component
    // refuses the whole vector.
    SetFloatArray(key, {v.x, v.y});
}
void SecuredPlayerPrefs::SetVector3(const std::string& key, Vec3 v) {
    SetFloatArray(key, {v.x, v.y, v.z});
}
void SecuredPlayerPrefs::SetColor(const std::string& key, Color c) {
    SetFloatArray(key, {c.r, c.g, c.b, c.a});
}
// w goes first in the stored list although it is the last field of the struct. GetQuaternion
// undoes this order, so the two must change together.
void SecuredPlayerPrefs::SetQuaternion(const std::string& key, Quaternion q) {
    SetFloatArray(key, {q.w, q.x, q.y, q.z});
}

std::string SecuredPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    const PrefValue* v = find(tableToRead(), validUtf8(key));
    if (!v) return defaultValue;
    if (v->is<std::string>()) return v->as<std::string>();
    debugLog("Error: " + key + " is not a string - return defaultValue");
    return defaultValue;
}

std::int32_t SecuredPlayerPrefs::GetInt(const std::string& key, std::int32_t defaultValue) {
    const PrefValue* v = find(tableToRead(), validUtf8(key));
    if (!v) return defaultValue;
    if (v->is<std::int32_t>()) return v->as<std::int32_t>();
    std::string found(kindName(*v));
    if (v->is<double>()) {
        // The bounds lie one outside the integer range and are excluded, because the fraction is
        // cut off: 2147483647.9 gives 2147483647 and -2147483648.9 gives -2147483648. The test
        // must come before the cast, which is undefined for a number that does not fit. NaN fails
        // both comparisons.
        const double d = v->as<double>();
        // Truncated toward zero; outside the integer range there is no integer to give.
        if (d > -2147483649.0 && d < 2147483648.0) return static_cast<std::int32_t>(d);
        found = "double out of the int range";
    }
    debugLog("Error: " + key + " is not an int - return defaultValue, type found: " + found);
    return defaultValue;
}

float SecuredPlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    const PrefValue* v = find(tableToRead(), validUtf8(key));
    if (!v) return defaultValue;
    // The range test comes before the narrowing: 1e39 is a valid double but too large for a float,
    // so it gives the default.
    if (v->is<double>() && fitsFloat(v->as<double>())) return static_cast<float>(v->as<double>());
    debugLog("Error: " + key + " is not a float - return defaultValue");
    return defaultValue;
}

bool SecuredPlayerPrefs::GetBool(const std::string& key, bool defaultValue) {
    const PrefValue* v = find(tableToRead(), validUtf8(key));
    if (!v) return defaultValue;
    // Any other integer, such as 2, gives false and not the default.
    if (v->is<std::int32_t>()) return v->as<std::int32_t>() == 1;
    debugLog("Error: " + key + " is not a bool - return defaultValue");
    return defaultValue;
}

std::vector<std::int32_t> SecuredPlayerPrefs::GetIntArray(const std::string& key,
                                                          const std::vector<std::int32_t>& defaultValue) {
    const PrefValue* v = find(tableToRead(), validUtf8(key));
    if (!v) return defaultValue;
    // An empty stored list is a valid value and returns an empty vector, not the default.
    if (!v->is<PrefList>()) {
        debugLog("Error: " + key + " is not a int[] - return defaultValue");
        return defaultValue;
    }
    const PrefList& list = v->as<PrefList>();
    std::vector<std::int32_t> out;
    out.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        // One element of another kind discards the whole result: [1, 2, 2.5] gives the default,
        // not the first two numbers. Unlike GetInt, this does not truncate doubles.
        if (!list[i].is<std::int32_t>()) {
            debugLog("Error: " + key + " is not a int[] - return defaultValue - " + elementError(i, list[i]));
            return defaultValue;
        }
        out.push_back(list[i].as<std::int32_t>());
    }
    return out;
}

std::vector<std::string> SecuredPlayerPrefs::GetStringArray(const std::string& key,
                                                            const std::vector<std::string>& defaultValue) {
    const PrefValue* v = find(tableToRead(), validUtf8(key));
    if (!v) return defaultValue;
    if (!v->is<PrefList>()) {
        debugLog("Error: " + key + " is not a string[] - return defaultValue");
        return defaultValue;
    }
    const PrefList& list = v->as<PrefList>();
    std::vector<std::string> out;
    out.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is<std::string>()) {
            debugLog("Error: " + key + " is not a string[] - return defaultValue - " +
                     elementError(i, list[i]));
            return defaultValue;
        }
        out.push_back(list[i].as<std::string>());
    }
    return out;
}

std::vector<float> SecuredPlayerPrefs::GetFloatArray(const std::string& key,
                                                     const std::vector<float>& defaultValue) {
    const PrefValue* v = find(tableToRead(), validUtf8(key));
    if (!v) return defaultValue;
    if (!v->is<PrefList>()) {
        debugLog("Error: " + key + " is not a float[] - return defaultValue");
        return defaultValue;
    }
    const PrefList& list = v->as<PrefList>();
    std::vector<float> out;
    out.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const PrefValue& e = list[i];
        // The kind is tested first, so as<double> is reached only for an element that holds a
        // double.
        if (!e.is<double>() || !fitsFloat(e.as<double>())) {
            const std::string error = e.is<double>()
                                          ? "element " + std::to_string(i) + " is out of the float range"
                                          : elementError(i, e);
            // Element 0 exists here, since the loop body runs only for a list that is not empty.
            debugLog("mop:" + defaultText(list[0]));
            debugLog("Error: " + key + " is not a float[] - return defaultValue - " + error);
            return defaultValue;
        }
        out.push_back(static_cast<float>(e.as<double>()));
    }
    return out;
}

std::vector<float> SecuredPlayerPrefs::readRecord(const std::string& key,
                                                  const std::vector<float>& defaultValue, std::size_t size,
                                                  std::string_view name) {
    // A missing or unusable entry comes back as defaultValue, which has exactly size elements from
    // each caller and so passes the length checks below.
    std::vector<float> values = GetFloatArray(key, defaultValue);
    if (name == "Color" && values.size() != size) errorLog("this key doesn't store a Color");
    if (values.size() < size) {
        // Too short a list: the record's missing parts would be read past the end.
        if (name != "Color")
            debugLog("Error: " + key + " is not a " + std::string(name) + " - return defaultValue");
        // Whichever way this function returns, the caller gets at least size elements and can
        // index them without a check. A stored [1, 2] read as a Vector3 has two elements of three,
        // so the whole default is used and nothing is mixed.
        return defaultValue;
    }
    return values;
}

Vec2 SecuredPlayerPrefs::GetVector2(const std::string& key, Vec2 d) {
    const auto v = readRecord(key, {d.x, d.y}, 2, "Vector2");
    return {v[0], v[1]};
}

Vec3 SecuredPlayerPrefs::GetVector3(const std::string& key, Vec3 d) {
    const auto v = readRecord(key, {d.x, d.y, d.z}, 3, "Vector3");
    return {v[0], v[1], v[2]};
}

Color SecuredPlayerPrefs::GetColor(const std::string& key, Color d) {
    const auto v = readRecord(key, {d.r, d.g, d.b, d.a}, 4, "Color");
    return {v[0], v[1], v[2], v[3]};
}

SecuredPlayerPrefs::Quaternion SecuredPlayerPrefs::GetQuaternion(const std::string& key, Quaternion d) {
    const auto v = readRecord(key, {d.w, d.x, d.y, d.z}, 4, "Quaternion");
    // The list holds w, x, y, z and the struct takes x, y, z, w: a stored [1, 0, 0, 0] becomes x =
    // 0, y = 0, z = 0, w = 1.
    return {v[1], v[2], v[3], v[0]};
}

SecuredPlayerPrefs::Quaternion SecuredPlayerPrefs::GetQuaternion(const std::string& key) {
    // Quaternion{} has w = 1 from its member initialisers.
    return GetQuaternion(key, Quaternion{});
}

std::vector<std::string> SecuredPlayerPrefs::GetKeys() {
    std::vector<std::string> keys;
    // With no table the result is an empty list.
    if (const PrefTable* table = tableToRead())
        for (const auto& entry : *table)
            if (entry.first != PREFS_SIGNATURE_KEY) keys.push_back(entry.first);
    return keys;
}

std::string SecuredPlayerPrefs::ToPrettyString() {
    std::string out = "{";
    const PrefTable* table = tableToRead();
    bool first = true;
    if (table) {
        for (const auto& [key, value] : *table) {
            if (key == PREFS_SIGNATURE_KEY) continue;
            // A flag decides the comma, not the position in the table, because the signature entry
            // is skipped: if it came first, counting positions would put a comma before the first
            // printed entry.
            if (!first) out += ", ";
            first = false;
            out += '"' + key + "\": " + defaultText(value, true);
        }
    }
    // A missing table and one with nothing but the signature both give "{}".
    return out + "}";
}

std::string SecuredPlayerPrefs::ToJson() {
    return ToPrettyString();
}

} // namespace bg
