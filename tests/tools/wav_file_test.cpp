// wav_file_test.cpp -- the WAV writer's header and samples, and the reader's handling of odd files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "soundgen/wav_file.hpp"

using namespace bg::sound;
namespace fs = std::filesystem;

namespace {

// Each test owns a scratch directory that lives exactly as long as its TempDir object, and does
// all its file work inside it. Writer tests produce a file with writeWav and judge it either byte
// by byte, through bytesOf and le, or by decoding it again with readWav. The reader test starts
// from the bytes of one valid file, alters a copy for each case, stores it with writeBytes and
// checks what readWav makes of it.
struct TempDir {
    // The test name keeps tests of one run in separate directories. GoogleTest has a current test
    // only while one is running, so a TempDir must be created inside a test body.
    fs::path path = fs::temp_directory_path() /
                    ("bg_wav_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                     "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
    std::string file(const char* name) const { return (path / name).string(); }
};

// A file that cannot be opened gives an empty vector, so callers check the size or open a file
// they have just written.
std::vector<unsigned char> bytesOf(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Goes from the highest byte down, so the byte at `at` ends up lowest: 44 AC 00 00 (hex) gives
// 0xAC44, which is 44100. Indexing is unchecked, and n may be at most 4.
std::uint32_t le(const std::vector<unsigned char>& b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | b[at + std::size_t(i)];
    return v;
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace

TEST(WavFile, HeaderDescribes16BitPcmOfTheGivenShape) {
    TempDir dir;
    const std::vector<float> stereo = {0.0f, 0.5f, -0.5f, 1.0f, 0.25f, -1.0f};
    ASSERT_TRUE(writeWav(dir.file("s.wav"), stereo, 2, 44100));
    const auto b = bytesOf(dir.file("s.wav"));
    // Six samples of two bytes follow the 44-byte header. This must be an ASSERT, because the
    // reads below index straight into b.
    ASSERT_EQ(b.size(), 44u + 12u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 56 - 8 = 48.
    EXPECT_EQ(le(b, 4, 4), 36u + 12u);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le(b, 16, 4), 16u);    // fmt size
    EXPECT_EQ(le(b, 20, 2), 1u);     // PCM
    EXPECT_EQ(le(b, 22, 2), 2u);     // channels
    EXPECT_EQ(le(b, 24, 4), 44100u); // rate
    EXPECT_EQ(le(b, 28, 4), 44100u * 4u);
    EXPECT_EQ(le(b, 32, 2), 4u); // block align
    EXPECT_EQ(le(b, 34, 2), 16u);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(le(b, 40, 4), 12u);
    // 0.5 * 32767 = 16383.5, which rounds up. The cast to int16_t restores the sign that le drops.
    EXPECT_EQ(std::int16_t(le(b, 44 + 2, 2)), 16384);   // 0.5, rounded
    EXPECT_EQ(std::int16_t(le(b, 44 + 10, 2)), -32767); // -1.0
}

TEST(WavFile, SamplesRoundTripAndOutOfRangeValuesClampInsteadOfWrapping) {
    TempDir dir;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> in = {0.0f, 0.1f, -0.1f, 0.999f, 1.5f, -7.0f, nan, 1e-6f};
    // The scale is 32767 both ways, so 0.1 gives 3276.7 and is stored as 3277, and the lowest
    // value is -32767, not -32768. NaN becomes silence.
    const std::vector<std::int16_t> expected = {0, 3277, -3277, 32734, 32767, -32767, 0, 0};
    ASSERT_TRUE(writeWav(dir.file("m.wav"), in, 1, 22050));
    const auto wav = readWav(dir.file("m.wav"));
    ASSERT_TRUE(wav.has_value());
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->sampleRate, 22050);
    EXPECT_EQ(wav->samples, expected);
}

TEST(WavFile, WritingSomewhereImpossibleFailsAndLeavesNothing) {
    TempDir dir;
    const std::vector<float> s(10, 0.1f);
    EXPECT_FALSE(writeWav(dir.file("missing/x.wav"), s, 1, 44100));
    EXPECT_FALSE(writeWav(dir.file("odd.wav"), std::vector<float>(5, 0.0f), 2, 44100)); // half a frame
    EXPECT_FALSE(writeWav(dir.file("none.wav"), s, 0, 44100));
    EXPECT_FALSE(fs::exists(dir.file("odd.wav")));
    EXPECT_FALSE(fs::exists(dir.file("odd.wav.part")));
    // Covers all three refused writes at once, including that the `missing` folder was not
    // created.
    EXPECT_TRUE(fs::is_empty(dir.path));
}

TEST(WavFile, ReaderSkipsUnknownChunksAndRejectsBrokenFiles) {
    TempDir dir;
    ASSERT_TRUE(writeWav(dir.file("ok.wav"), std::vector<float>{0.5f, -0.5f}, 1, 44100));
    const auto good = bytesOf(dir.file("ok.wav"));

    // A LIST chunk of odd size (so padded) between fmt and data, as editors write.
    auto withList = std::vector<unsigned char>(good.begin(), good.begin() + 36);
    // The declared size is 3 and the final 0 is the pad byte. A reader that advanced by 3 alone
    // would look for the next chunk header one byte early and miss "data".
    const unsigned char listChunk[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    withList.insert(withList.end(), std::begin(listChunk), std::end(listChunk));
    withList.insert(withList.end(), good.begin() + 36, good.end());
    // The RIFF size in the header still describes the file without the LIST chunk, so the reader
    // has to accept a total that is 12 bytes too small.
    writeBytes(dir.file("list.wav"), withList);
    const auto list = readWav(dir.file("list.wav"));
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->samples, (std::vector<std::int16_t>{16384, -16384}));

    auto truncated = good;
    // The data chunk still declares 4 bytes, but only 3 remain.
    truncated.pop_back();
    writeBytes(dir.file("short.wav"), truncated);
    EXPECT_FALSE(readWav(dir.file("short.wav")).has_value());

    auto floatFormat = good;
    // Byte 20 is the low byte of the format tag, where 1 is PCM and 3 is IEEE float.
    floatFormat[20] = 3;
    writeBytes(dir.file("float.wav"), floatFormat);
    EXPECT_FALSE(readWav(dir.file("float.wav")).has_value());

    auto notRiff = good;
    notRiff[0] = 'X';
    writeBytes(dir.file("x.wav"), notRiff);
    EXPECT_FALSE(readWav(dir.file("x.wav")).has_value());
    EXPECT_FALSE(readWav(dir.file("absent.wav")).has_value());
}
