#!/bin/sh
# make_golden_save.sh -- makes golden_save.bin, a save written outside the game with the openssl command line.
# The key and the signature follow the game's derivation by hand: SHA-1 of phrase + device id + suffix, the
# cipher's key and IV from the first 16 and 8 characters of that digest as UTF-16LE, and the signature over
# the keys in byte order with each value's text. Run it from anywhere; it rewrites the two golden files.
set -eu
cd "$(dirname "$0")"
export LC_ALL=C

PHRASE=GoldenFileTestPhraseForGroves
DEVICE_ID=00112233445566778899aabbccddeeff
SUFFIX=Grove26

sha1() { openssl dgst -sha1 -r "$@" | cut -c1-40; }
# ASCII text as UTF-16 little-endian, in hexadecimal: each byte followed by a zero byte.
utf16le_hex() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n' | sed 's/\(..\)/\100/g'; }

derived=$(printf '%s%s%s' "$PHRASE" "$DEVICE_ID" "$SUFFIX" | sha1)
key=$(utf16le_hex "$(printf '%s' "$derived" | cut -c1-16)")
iv=$(utf16le_hex "$(printf '%s' "$derived" | cut -c1-8)")

# The signed text: the derived key, every key but the signature's in byte order with its value's text
# (numbers with 15 significant digits, lists as "[a, b]", non-ASCII characters as "?"), the key again.
signed=$(mktemp)
trap 'rm -f "$signed"' EXIT
{
    printf '%s' "$derived"
    printf '%s' 'LevelScore1' '1200'
    printf '%s' 'LevelStars1' '3'
    printf '%s' 'colour' '[1, 0.5, 0.25, 1]'
    printf '%s' 'empty' ''
    printf '%s' 'flag' '1'
    printf '%s' 'fraction' '0.100000001490116'
    printf '%s' 'huge' '1.00000002004088e+20'
    printf '%s' 'levelsLoaded' '4'
    printf '%s' 'names' '[Ann, Bo]'
    printf '%s' 'negative' '-2147483648'
    printf '%s' 'note'
    printf 'Tab\there "quoted" \\ caf? ?\n'
    printf '%s' 'rotation' '[0.899999976158142, 0.100000001490116, 0.200000002980232, 0.300000011920929]'
    printf '%s' 'scores' '[10, 20, 30]'
    printf '%s' 'tiny' '1.0000000116861e-07'
    printf '%s' 'two' '2'
    printf '%s' "$derived"
} > "$signed"
signature=$(sha1 "$signed")

printf '%s' '{"LevelScore1":1200,"LevelStars1":3,"colour":[1.0,0.5,0.25,1.0],"empty":"","flag":1,'\
'"fraction":0.100000001490116,"huge":1.00000002004088e+20,"levelsLoaded":4,"names":["Ann","Bo"],'\
'"negative":-2147483648,"note":"Tab\there \"quoted\" \\ caf\u00e9 \ud83c\udf33\n",'\
'"rotation":[0.899999976158142,0.100000001490116,0.200000002980232,0.300000011920929],'\
'"scores":[10,20,30],"secured-player-prefs-signature":"'"$signature"'",'\
'"tiny":1.0000000116861e-07,"two":2.0}' > golden_save.json

openssl enc -aes-256-cbc -K "$key" -iv "$iv" -in golden_save.json -out golden_save.bin
echo "golden_save.bin: signature $signature"
