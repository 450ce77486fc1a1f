// pref_value.hpp -- one value of the saved-progress table, the table itself, and the texts made from them.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/utf8.hpp"

namespace bg {

// The reserved key that holds the table's signature, 40 lowercase hexadecimal digits.
inline constexpr std::string_view PREFS_SIGNATURE_KEY = "secured-player-prefs-signature";

struct PrefValue;
using PrefList = std::vector<PrefValue>;

// A JSON value kept exactly as it was read from a save (a nested object, or an element of a list that is
// neither a number, a string nor a boolean), held as its compact ASCII JSON text.
struct PrefRawJson {
    std::string text;
    bool operator==(const PrefRawJson&) const = default;
};

struct PrefValue {
    std::variant<std::int32_t, double, std::string, bool, PrefList, PrefRawJson> data;

    PrefValue() = default;
    PrefValue(std::int32_t v) : data(v) {}
    PrefValue(double v) : data(v) {}
    PrefValue(std::string v) : data(std::move(v)) {}
    PrefValue(bool v) : data(v) {}
    PrefValue(PrefList v) : data(std::move(v)) {}
    PrefValue(PrefRawJson v) : data(std::move(v)) {}

    bool operator==(const PrefValue&) const = default;

    template <class T> bool is() const { return std::holds_alternative<T>(data); }
    template <class T> const T& as() const { return std::get<T>(data); }
};

// Keys in byte order: the order of the file's members, of GetKeys and of the signature, the same whatever
// the machine's locale (a locale-dependent order would fail every signature after a change of language).
using PrefTable = std::map<std::string, PrefValue>;

// The name of a value's kind, for messages: "int", "double", "string", "bool", "list", "object".
std::string_view kindName(const PrefValue& v);

// A 64-bit number in the general form with at most 15 significant digits and "." as the decimal
// separator, as printf's "%.15g" in the "C" locale: 2 -> "2", 0.5 -> "0.5", 1e20 -> "1e+20".
// Written through a stream imbued with the classic locale, so neither the process's C locale nor its
// global C++ locale can change it (std::to_chars for double is missing from some of our standard libraries).
std::string formatNumber(double v);

// The default text of a value (used by the signature and the readable dump): an integer in decimal, a
// number by formatNumber, a string unchanged (in double quotes when quoteStrings, for the readable dump), a
// boolean "True" or "False", a list "[" + its elements' texts joined by ", " + "]", a kept JSON value its
// text.
std::string defaultText(const PrefValue& v, bool quoteStrings = false);

// The text that the signature hashes: keyText, then every key but the signature key followed by its
// value's default text, in byte order of the keys, then keyText again.
std::string signatureText(const PrefTable& table, std::string_view keyText);

} // namespace bg
