// Every sound the game can play has a file. The keys are gathered from the sources as they are
// now: the literal keys of the audio service's calls and of the small helpers that forward a key
// to them, the defaults of the sound-key settings in the headers, and the sound-key fields of
// the scene files and records under data/. A key without a file in its category folder fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/wav_decoder.h"
#include "engine/resource/resource_loader.h"
#include "game/services/audio_manager.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

struct SoundKey {
    std::string category;
    std::string key;
    auto operator<=>(const SoundKey&) const = default;
};

/// Where each key was found, for the failure message.
using Found = std::map<SoundKey, std::string>;

std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), {}};
}

std::vector<fs::path> files_under(const fs::path& root, std::set<std::string> extensions) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && extensions.count(entry.path().extension().string()) != 0) {
            out.push_back(entry.path());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

/// The category a setting's name implies: "boss_music_key" is music, "announce_voice_key" a
/// voice cue, any other sound setting an effect.
std::string category_of_name(const std::string& name) {
    if (name.find("music") != std::string::npos || name.find("MUSIC") != std::string::npos)
        return AudioManager::MUSIC;
    if (name.find("voice") != std::string::npos || name.find("VOICE") != std::string::npos)
        return AudioManager::VOICE;
    return AudioManager::SFX;
}

std::string category_of_call(const std::string& method) {
    if (method == "play_music") return AudioManager::MUSIC;
    if (method == "play_voice") return AudioManager::VOICE;
    return AudioManager::SFX;
}

void add(Found& found, const std::string& category, const std::string& key, const fs::path& where) {
    if (key.empty()) return;  // an empty key plays nothing
    found.emplace(SoundKey{category, key}, where.string());
}

/// A function that forwards its key parameter to the audio service, such as
/// `void MiniTank::_play(const char* key) const { ... play_sfx(key); }`.
struct Helper {
    std::string name;
    std::string category;
    bool member;  ///< "Class::name": called from the class's other files too
    fs::path file;
};

std::vector<Helper> find_helpers(const fs::path& file, const std::string& text) {
    static const std::regex definition(
        R"(\b((?:\w+::)?)(\w+)\(([^(){};]*?)const (?:char\s*\*|std::string\s*&)\s*(\w+)\)\s*(?:const\s*)?\{)");
    std::vector<Helper> helpers;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), definition);
         it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[2];
        const std::string param = (*it)[4];
        if (name.starts_with("play_")) continue;  // the service itself
        // The body runs to the first line that closes a function.
        const size_t start = static_cast<size_t>(it->position() + it->length());
        const size_t end = std::min(text.find("\n}", start), text.size());
        const std::string body = text.substr(start, end - start);
        const std::regex forward(
            R"(\b(play_sfx|play_owned_sfx|play_voice|play_music)\((?:[^;]*,\s*)?)" + param +
            R"(\b)");
        std::smatch call;
        if (std::regex_search(body, call, forward)) {
            helpers.push_back({name, category_of_call(call[1]), !(*it)[1].str().empty(), file});
        }
    }
    return helpers;
}

void gather_code(const fs::path& src, Found& found) {
    static const std::regex direct(R"(\b(play_sfx|play_voice|play_music)\(\s*"([a-z0-9_]+)\")");
    static const std::regex owned(R"(\bplay_owned_sfx\([^,()]+,\s*"([a-z0-9_]+)\")");
    static const std::regex setting(
        R"(std::string\s+(\w*(?:sound|voice|music)\w*)\s*=\s*"([a-z0-9_]*)\")");
    static const std::regex constant(
        R"(constexpr\s+const\s+char\s*\*\s*(\w*(?:SOUND|VOICE|MUSIC)\w*)\s*=\s*"([a-z0-9_]*)\")");
    std::map<fs::path, std::string> texts;
    std::vector<Helper> helpers;
    for (const fs::path& file : files_under(src, {".h", ".cpp"})) {
        // The service's own file names its categories and operations, not sounds.
        if (file.stem() == "audio_manager") continue;
        const std::string& text = texts[file] = read_text(file);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), direct);
             it != std::sregex_iterator(); ++it) {
            add(found, category_of_call((*it)[1]), (*it)[2], file);
        }
        for (auto it = std::sregex_iterator(text.begin(), text.end(), owned);
             it != std::sregex_iterator(); ++it) {
            add(found, AudioManager::SFX, (*it)[1], file);
        }
        for (const std::regex* re : {&setting, &constant}) {
            for (auto it = std::sregex_iterator(text.begin(), text.end(), *re);
                 it != std::sregex_iterator(); ++it) {
                add(found, category_of_name((*it)[1]), (*it)[2], file);
            }
        }
        for (Helper& helper : find_helpers(file, text)) helpers.push_back(std::move(helper));
    }
    for (const Helper& helper : helpers) {
        const std::regex call(R"((?:^|[^\w:.>]))" + helper.name +
                              R"(\((?:[^,"()]*,\s*)?"([a-z0-9_]+)\")");
        for (const auto& [file, text] : texts) {
            // A file-local helper (a free function) is only called where it is defined; a
            // same-named function elsewhere is another function.
            if (!helper.member && file != helper.file) continue;
            for (auto it = std::sregex_iterator(text.begin(), text.end(), call);
                 it != std::sregex_iterator(); ++it) {
                add(found, helper.category, (*it)[1], file);
            }
        }
    }
}

void gather_data(const fs::path& data, Found& found) {
    // Any field named for a sound, music or voice key with a string value: "sound_key",
    // "fire_sound_key", "bounce_sound_key", "music_key", "announce_voice_key", ...
    static const std::regex field(
        R"re("(\w*(?:sound|voice|music)\w*_key)"\s*:\s*"([a-z0-9_]*)")re");
    for (const fs::path& file : files_under(data, {".json", ".tscn", ".tres"})) {
        const std::string text = read_text(file);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), field);
             it != std::sregex_iterator(); ++it) {
            add(found, category_of_name((*it)[1]), (*it)[2], file);
        }
    }
}

/// Gathered once per process: reading every source takes a few seconds.
const Found& every_played_key() {
    static const Found found = [] {
        const fs::path data = ResourceLoader::data_root();
        Found out;
        // The game and its entry points play sounds; the tools only write them.
        for (const char* folder : {"src/game", "src/app"}) {
            if (fs::is_directory(data.parent_path() / folder))
                gather_code(data.parent_path() / folder, out);
        }
        gather_data(data, out);
        return out;
    }();
    return found;
}

/// The file the service would open for the key, or empty when there is none.
fs::path sound_file(const SoundKey& sound) {
    const fs::path folder = ResourceLoader::data_root() / AudioManager::AUDIO_ROOT / sound.category;
    for (const char* extension : AudioManager::EXTENSIONS) {
        const fs::path file = folder / (sound.key + extension);
        if (fs::is_regular_file(file)) return file;
    }
    return {};
}

TEST(SoundKeys, TheGatheringFindsKeysOfEveryKindOfSource) {
    const Found& found = every_played_key();
    // One key of each way of naming a sound, to show that each way is read.
    const SoundKey samples[] = {
        {"sfx", "enemy_hit"},            // play_sfx("...")
        {"sfx", "armor_hit"},            // play_owned_sfx(slot, "...")
        {"sfx", "player_double_jump"},   // a member helper of the same file
        {"sfx", "tank_enter"},           // a member helper called from another file of its class
        {"sfx", "tank_alarm"},           // a file-local helper taking the node first
        {"sfx", "casing_bounce"},        // a named constant
        {"sfx", "knife_slash"},          // a setting's default
        {"sfx", "bouncer_bounce"},       // a scene file
        {"sfx", "tank_cannon_fire"},     // a weapon record
        {"voice", "heavy_machine_gun"},  // a weapon record's announcement
        {"music", "level1"},             // a level record
        {"music", "level1_boss"},
    };
    for (const SoundKey& sample : samples) {
        EXPECT_EQ(found.count(sample), 1u)
            << sample.category << "/" << sample.key << " was not gathered";
    }
    // A haptic profile's name played by the vibration service is not a sound.
    EXPECT_EQ(found.count({"sfx", "pickup"}), 0u);
}

TEST(SoundKeys, EveryKeyTheGameCanPlayHasAFileInItsCategoryFolder) {
    const Found& found = every_played_key();
    ASSERT_GT(found.size(), 30u);
    for (const auto& [sound, where] : found) {
        EXPECT_TRUE(AudioManager::is_valid_key(sound.key)) << sound.key << " (" << where << ")";
        const fs::path file = sound_file(sound);
        if (file.empty()) {
            ADD_FAILURE() << "no file for " << sound.category << "/" << sound.key << ", played in "
                          << where;
            continue;
        }
        PcmSound pcm;
        std::string error;
        const std::string bytes = read_text(file);
        if (file.extension() == ".wav") {
            EXPECT_TRUE(WavDecoder::decode(
                std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), pcm,
                error))
                << file << ": " << error;
            EXPECT_GT(pcm.frame_count(), 0) << file;
        }
    }
}

}  // namespace
}  // namespace tarvik
