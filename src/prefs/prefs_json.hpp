// prefs_json.hpp -- the save file's JSON text: our own byte-exact writer, and reading back into a table.
#pragma once
#include <string>
#include <string_view>

#include "prefs/pref_value.hpp"

namespace bg {

// One compact JSON object, one member per entry in the table's order. Integers in decimal; numbers by
// formatNumber followed by ".0" when the text has no ".", "e" or "E" (2 is "2.0", so it reads back as a
// number with a fraction); strings escaped per code point (see appendJsonString); kept values as they are.
std::string writeJson(const PrefTable& table);

// A JSON string literal: \b \t \n \f \r \" \\ as such, printable ASCII (32 to 126) as it is, every other
// code point as \u and four lowercase hexadecimal digits (two escapes, a surrogate pair, above U+FFFF).
void appendJsonString(std::string& out, std::string_view utf8);
// A number's JSON text, as in writeJson.
std::string jsonNumberText(double v);

enum class JsonReadResult { Ok, NotObject, Invalid };

// Parses text and fills table by the reading rules: an integer that fits 32 bits becomes an integer, a
// number with a fraction or an exponent a 64-bit number, strings and booleans as such, an array a list
// (its integers that fit 32 bits stay integers, other numbers become 64-bit numbers, anything else is kept
// as parsed), an object is kept as parsed, other members are left out. On NotObject, error describes
// what the text holds without quoting it; on Invalid it names the kind of fault and its byte, never the
// text itself.
JsonReadResult readJson(std::string_view text, PrefTable& table, std::string& error);

} // namespace bg
