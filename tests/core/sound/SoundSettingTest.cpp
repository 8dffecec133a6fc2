/*
 * Checks the sound and music switches end to end: the stored volumes, the registered audio
 * sources, the playlist, and the panels and buttons that show or change the switches.
 * SoundSettingTest supplies clips, sound groups and playlists and keeps the preferences in a file,
 * so a test can restart and see what was remembered. SoundPanelTest adds settings panels loaded
 * from scene data. Since much of the work happens as frames pass, tests step the loop with Frames
 * or Seconds between an action and its check. Sources registered for time freeze depend on two
 * conditions at once, the sound switch and the clock, and several tests exist to keep those apart.
 */
#include "core/sound/SoundSetting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/sound/BGMStayCtrl.h"
#include "core/sound/ButtonSound.h"
#include "core/sound/ButtonSoundOnClick.h"
#include "core/sound/EasySetting.h"
#include "core/time/TimeManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/PlaylistController.h"
#include "engine/audio/SoundGroups.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Toggle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/audio/AudioTestSupport.h"

using engine::AudioClip;
using engine::AudioLayer;
using engine::AudioSource;
using engine::GameObject;
using engine::Json;
using engine::Log;
using engine::LogLevel;
using engine::PlaylistController;
using engine::PlaylistState;
using engine::Prefs;
using engine::SceneManager;
using engine::SoundGroups;
using engine::Toggle;

namespace {

class SoundSettingTest : public audiotest::AudioTest {
protected:
    void SetUp() override {
        // Runs first because the rest builds on it: the clips and JSON files go into the resource
        // folder it provides, and the store it leaves open is closed below in favour of one on
        // disk.
        AudioTest::SetUp();
        res.Clip("click", 0.1);
        res.Clip("loop", 1.0);
        res.Clip("Music/menu", 2.0);
        res.Clip("Music/drive", 2.0);
        res.WriteText("Audio/SoundGroups.json", R"({"groups": {
            "Click": {"variations": [{"clip": "Audio/click"}]},
            "Long": {"variations": [{"clip": "Audio/loop"}]}}})");
        res.WriteText("Audio/Playlists.json", R"({"playlists": {
            "Cover": {"songs": ["Audio/Music/menu"]},
            "ingame": {"songs": ["Audio/Music/drive"]}}})");
        // A store on disk, so a restart can be played through.
        Prefs::Close();
        store = res.root / "save" / "prefs.db";
        ASSERT_TRUE(Prefs::Open(store));
    }
    // Resets the engine, makes a new scene and opens the same preference file again, so switches
    // saved earlier are read back. Sources are not carried over; tests create and register new
    // ones afterwards.
    void Restart() {
        Prefs::Close();
        engine::GameLoop::ResetAll();
        scene = engine::World::Get().CreateScene("Test");
        ASSERT_TRUE(Prefs::Open(store));
    }
    // A playing source of game code on an object of its own.
    static AudioSource* Playing(const char* name, bool loop = true) {
        // The component belongs to its game object, so the returned pointer is good only as long
        // as that object lives. Looping by default means that a source found not playing was
        // stopped by something and did not simply reach its end.
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->clip = engine::Resources::Load<AudioClip>("Audio/loop");
        s->loop = loop;
        s->Play();
        return s;
    }
    // Muted and held, or audible and running.
    static void ExpectSilenced(const AudioSource* s, bool silenced) {
        EXPECT_EQ(s->mute, silenced) << s->gameObject()->name;
        EXPECT_EQ(s->isPlaying(), !silenced) << s->gameObject()->name;
    }
    // Returns the same object on every call within a scene, creating it the first time, so the
    // freeze and its release are made in the name of one holder.
    static GameObject* Holder() {
        static const char* name = "PausePanel";
        if (GameObject* found = GameObject::Find(name)) return found;
        return GameObject::Create(name);
    }

    std::filesystem::path store;
};

// With nothing saved, both switches must count as on, and registering a source must leave it
// audible and running.
TEST_F(SoundSettingTest, AFreshInstallPlaysSoundAndMusic) {
    EXPECT_FALSE(SoundSetting::MixerMuted());
    EXPECT_FALSE(SoundSetting::MusicMuted());
    AudioSource* engineLoop = Playing("EngineLoop");
    SoundSetting::AdditionSoundAudio(engineLoop, true);
    SoundSetting::PlayMusic("Cover");
    Frames(3);
    ExpectSilenced(engineLoop, false);
    EXPECT_TRUE(PlaylistController::IsPlaying());
    // Registering made the lasting checker that watches the time freeze.
    ASSERT_TRUE(SoundSetting::TimeFreezeChecker);
    EXPECT_EQ(SoundSetting::TimeFreezeChecker->gameObject()->name, "SoundsTimeFreezeChecker");
    EXPECT_TRUE(SoundSetting::TimeFreezeChecker->gameObject()->scene()->isPersistent);
}

// Sources sit in two groups, sound and music, each following its own switch. The playlist belongs
// to the music side: it keeps playing when only sound is muted and pauses when music is.
TEST_F(SoundSettingTest, TheSwitchesPersistAndSilenceTheRegisteredSources) {
    AudioSource* effect = Playing("Jingle");
    AudioSource* engineLoop = Playing("EngineLoop");
    AudioSource* radio = Playing("Radio");
    SoundSetting::AdditionSoundAudio(effect, false);
    SoundSetting::AdditionSoundAudio(engineLoop, true);
    SoundSetting::AdditionMusicAudio(radio);
    SoundSetting::PlayMusic("Cover");

    // With an argument MixerMuted sets the switch, without one it reads it. The state is saved as
    // a volume, 0 for muted and 1 for audible, and the -1 default below makes a missing entry
    // fail.
    SoundSetting::MixerMuted(true);
    EXPECT_TRUE(SoundSetting::MixerMuted());
    EXPECT_FLOAT_EQ(Prefs::GetFloat(AudioLayer::kMixerVolumeKey, -1), 0);
    ExpectSilenced(effect, true);
    ExpectSilenced(engineLoop, true);
    ExpectSilenced(radio, false);  // music follows its own switch
    EXPECT_TRUE(PlaylistController::IsPlaying());

    SoundSetting::MusicMuted(true);
    ExpectSilenced(radio, true);
    EXPECT_EQ(PlaylistController::State(), PlaylistState::Paused);

    // Next run: the switches are still off, and new sources start muted.
    Restart();
    // These answers can only have come through the reopened file, which is what makes the switches
    // last from one run to the next.
    EXPECT_TRUE(SoundSetting::MixerMuted());
    EXPECT_TRUE(SoundSetting::MusicMuted());
    AudioSource* loop = Playing("EngineLoop");
    AudioSource* radio2 = Playing("Radio");
    SoundSetting::AdditionSoundAudio(loop, true);
    SoundSetting::AdditionMusicAudio(radio2);
    // Sources registered one at a time are checked for the mute alone; the check that they are
    // also held is made for the list below.
    EXPECT_TRUE(loop->mute);
    EXPECT_TRUE(radio2->mute);
    // A list registered at once goes through the full mute: its playing sources hold too.
    AudioSource* a = Playing("CrowdA");
    AudioSource* b = Playing("CrowdB");
    SoundSetting::AdditionSoundAudio(std::vector<AudioSource*>{a, b}, false);
    ExpectSilenced(a, true);
    ExpectSilenced(b, true);

    // Wakes the sound sources only. The music switch was stored as off too, so the playlist asked
    // for next is prepared but stays paused until MusicMuted(false).
    SoundSetting::MixerMuted(false);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(AudioLayer::kMixerVolumeKey, -1), 1);
    ExpectSilenced(a, false);
    EXPECT_FALSE(loop->mute);
    SoundSetting::PlayMusic("Cover");
    EXPECT_EQ(PlaylistController::State(), PlaylistState::Paused) << "music switched off waits, paused";
    SoundSetting::MusicMuted(false);
    EXPECT_FALSE(radio2->mute);
    EXPECT_TRUE(PlaylistController::IsPlaying());
}

TEST_F(SoundSettingTest, DestroyedAndMissingSourcesAreSkipped) {
    AudioSource* gone = Playing("Gone");
    AudioSource* kept = Playing("Kept");
    SoundSetting::AdditionSoundAudio(gone, false);
    SoundSetting::AdditionSoundAudio(kept, false);
    engine::Destroy(gone->gameObject());
    // Lets the destroy take effect before the switch goes through the registered sources. The
    // pointer to the destroyed source must not be used from here on.
    Frames(1);
    SoundSetting::MixerMuted(true);
    ExpectSilenced(kept, true);

    Log::Capture log;
    // The cast picks the form that takes a single source; the line after tries the list form with
    // a null entry. Neither may add anything to the registered list.
    SoundSetting::AdditionSoundAudio(static_cast<AudioSource*>(nullptr), false);
    SoundSetting::AdditionSoundAudio(std::vector<AudioSource*>{nullptr}, true);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "empty audio source"));
    for (auto& ref : SoundSetting::additionSoundList) {
        EXPECT_TRUE(ref) << "destroyed entries were dropped";
    }
    // Of four registrations only one is left: the destroyed source has been dropped, and the two
    // null ones never got in.
    ASSERT_EQ(SoundSetting::additionSoundList.size(), 1u);
    EXPECT_EQ(SoundSetting::additionSoundList[0].get(), kept);
}

// The second argument of AdditionSoundAudio decides whether a source follows the clock. Sources
// registered with false, such as a menu sound, must stay audible while time stands still.
TEST_F(SoundSettingTest, FrozenTimeSilencesOnlyTheSourcesRegisteredForIt) {
    AudioSource* engineLoop = Playing("EngineLoop");
    AudioSource* menuJingle = Playing("MenuJingle");
    SoundSetting::AdditionSoundAudio(engineLoop, true);
    SoundSetting::AdditionSoundAudio(menuJingle, false);
    Frames(1);

    TimeManager::FreezeTime(Holder());
    // The freeze reaches the sources through a checker that runs with the frames, so some have to
    // pass before the effect can be seen.
    Frames(2);
    EXPECT_TRUE(SoundSetting::IsTimeFreeze());
    ExpectSilenced(engineLoop, true);
    ExpectSilenced(menuJingle, false);
    // Remembered to show that the source is paused and not merely muted: ten frames later its
    // position must be the same, and after the release it must move on from there.
    const float heldAt = engineLoop->time();
    Frames(10);
    EXPECT_FLOAT_EQ(engineLoop->time(), heldAt) << "held in place, not just quiet";

    // A source that joins during the freeze is silent with the rest.
    AudioSource* late = Playing("LateLoop");
    SoundSetting::AdditionSoundAudio(late, true);
    EXPECT_TRUE(late->mute);

    TimeManager::UnFreezeTime(Holder());
    Frames(2);
    ExpectSilenced(engineLoop, false);
    EXPECT_FALSE(late->mute);
    Frames(6);
    EXPECT_GT(engineLoop->time(), heldAt);
}

// A source registered for the freeze may sound only when the switch is on and time is running.
// Whichever of the two clears first must not wake it while the other still holds.
TEST_F(SoundSettingTest, SoundSwitchedOnDuringAFreezeWaitsForTheFreezeToEnd) {
    AudioSource* engineLoop = Playing("EngineLoop");
    AudioSource* jingle = Playing("Jingle");
    SoundSetting::AdditionSoundAudio(engineLoop, true);
    SoundSetting::AdditionSoundAudio(jingle, false);
    Frames(1);
    TimeManager::FreezeTime(Holder());
    Frames(2);
    // Switching off and on again wakes the jingle, which ignores the freeze, but must leave the
    // engine loop silent because time is still frozen.
    SoundSetting::MixerMuted(true);
    SoundSetting::MixerMuted(false);
    Frames(2);
    ExpectSilenced(jingle, false);
    ExpectSilenced(engineLoop, true);
    TimeManager::UnFreezeTime(Holder());
    Frames(2);
    ExpectSilenced(engineLoop, false);

    // With the sound off, a freeze and its end leave the list silent; switching on wakes it.
    SoundSetting::MixerMuted(true);
    TimeManager::FreezeTime(Holder());
    Frames(2);
    TimeManager::UnFreezeTime(Holder());
    Frames(2);
    ExpectSilenced(engineLoop, true);
    SoundSetting::MixerMuted(false);
    Frames(2);
    ExpectSilenced(engineLoop, false);
}

class SoundPanelTest : public SoundSettingTest {
protected:
    // A settings panel as a scene file gives it: the component and its two toggles.
    SoundSetting* Panel(const std::string& name, bool listen = true, bool debug = false,
                        const char* soundToggleCalls = nullptr) {
        // The panel refers to its toggles by id, and both start as on in the data. A toggle found
        // off later was therefore set by the panel from the stored switch.
        Json doc = Json::parse(R"({"objects": [
            {"name": "P", "id": "panel", "components": [{"type": "SoundSetting",
              "sound": {"$ref": "s"}, "music": {"$ref": "m"}}]},
            {"name": "SoundToggle", "id": "s", "components": [{"type": "Toggle", "isOn": true}]},
            {"name": "MusicToggle", "id": "m", "components": [{"type": "Toggle", "isOn": true}]}]})");
        // The edits below go by position: object 0 is the panel, 1 the sound toggle and 2 the
        // music toggle, so the order in the text above must not change.
        doc["objects"][0]["name"] = name;
        doc["objects"][0]["components"][0]["addChangeEventListener"] = listen;
        doc["objects"][0]["components"][0]["debugLog"] = debug;
        // Toggle names are built from the panel's name, which keeps several panels apart and is
        // what the debug lines are expected to print, "DbgSound" for a panel called "Dbg".
        doc["objects"][1]["name"] = name + "Sound";
        doc["objects"][2]["name"] = name + "Music";
        // Optionally binds the sound toggle's change event to a method of the panel as well, the
        // way a scene can, in addition to the listener the panel adds for itself.
        if (soundToggleCalls)
            doc["objects"][1]["components"][0]["onValueChanged"] =
                Json::array({{{"target", {{"$ref", "panel"}}}, {"method", soundToggleCalls}}});
        // Additive, so loading a second panel leaves the first in place and both can be tested
        // together.
        SceneManager::LoadSceneFromJson(name, doc, engine::LoadSceneMode::Additive);
        return GameObject::Find(name)->GetComponent<SoundSetting>();
    }
    static Toggle* ToggleOf(SoundSetting* p, bool sound) { return sound ? p->sound.get() : p->music.get(); }
    // Goes through the pointer event, as a player's click would, so the toggle changes itself and
    // then tells its listeners.
    static void Click(Toggle* t) {
        engine::PointerEventData e;
        t->OnPointerClick(e);
    }
};

TEST_F(SoundPanelTest, TheTogglesShowTheStoredSwitchesAndChangeThem) {
    // Set before the panel exists, so its first refresh has a stored value that differs from the
    // toggle's initial state.
    AudioLayer::SetMixerVolume(0);
    SoundSetting* panel = Panel("Settings");
    ASSERT_TRUE(panel && panel->sound && panel->music);
    Frames(1);
    EXPECT_TRUE(panel->hasInit);
    EXPECT_FALSE(ToggleOf(panel, true)->isOn()) << "sound is off";
    EXPECT_TRUE(ToggleOf(panel, false)->isOn());

    struct Step {
        bool sound;  // which toggle the player clicks
        bool mixerMuted;
        bool musicMuted;
    };
    // Starts from sound off and music on. The first click turns sound on, the next two turn music
    // off and on again, and the last mutes sound, which leaves volumes of 0 and 1 in the store.
    const Step steps[] = {{true, false, false}, {false, false, true}, {false, false, false}, {true, true, false}};
    for (const Step& s : steps) {
        Click(ToggleOf(panel, s.sound));
        EXPECT_EQ(SoundSetting::MixerMuted(), s.mixerMuted);
        EXPECT_EQ(SoundSetting::MusicMuted(), s.musicMuted);
    }
    EXPECT_FLOAT_EQ(Prefs::GetFloat(AudioLayer::kMixerVolumeKey, -1), 0);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(AudioLayer::kMusicVolumeKey, -1), 1);
}

// The handlers flip the stored switch and do not set a given state. Each panel shows the result,
// so b's toggle must follow a call made on a.
TEST_F(SoundPanelTest, TheButtonHandlersRefreshEveryPanel) {
    SoundSetting* a = Panel("Pause");
    SoundSetting* b = Panel("Options");
    Frames(1);
    a->OnSoundToggle();
    EXPECT_TRUE(SoundSetting::MixerMuted());
    EXPECT_FALSE(ToggleOf(a, true)->isOn());
    EXPECT_FALSE(ToggleOf(b, true)->isOn());
    b->OnMusicToggle();
    EXPECT_TRUE(SoundSetting::MusicMuted());
    EXPECT_FALSE(ToggleOf(a, false)->isOn());

    // A panel that is gone leaves its toggles harmless and is dropped from the refresh.
    Toggle* orphan = ToggleOf(a, true);
    // Destroys only the panel component. Its toggles are on objects of their own and can still be
    // clicked, but the click must no longer reach the switch.
    engine::Destroy(a);
    Frames(1);
    Click(orphan);
    EXPECT_TRUE(SoundSetting::MixerMuted()) << "the destroyed panel no longer answers";
    b->OnSoundToggle();
    EXPECT_FALSE(SoundSetting::MixerMuted());
    EXPECT_TRUE(ToggleOf(b, true)->isOn());
}

// A click here can reach the switch by two routes, the panel's own listener and the bound
// OnSoundToggle, and the refresh changes the other panel's toggle too. One click must still amount
// to exactly one change, with both panels showing it.
TEST_F(SoundPanelTest, TogglesAlsoBoundToTheButtonHandlerDoNotFlipWithoutEnd) {
    // Two panels whose toggles the scene also binds to OnSoundToggle: refreshing one panel's
    // toggle must not bounce the switch through the other.
    SoundSetting* a = Panel("Pause", true, false, "OnSoundToggle");
    SoundSetting* b = Panel("Options", true, false, "OnSoundToggle");
    Frames(1);
    Click(ToggleOf(a, true));
    EXPECT_TRUE(SoundSetting::MixerMuted());
    EXPECT_FALSE(ToggleOf(a, true)->isOn());
    EXPECT_FALSE(ToggleOf(b, true)->isOn());
    Click(ToggleOf(b, true));
    EXPECT_FALSE(SoundSetting::MixerMuted());
    EXPECT_TRUE(ToggleOf(a, true)->isOn());
}

// With addChangeEventListener off, a click changes the toggle but not the switch behind it.
TEST_F(SoundPanelTest, WithoutTheListenerFlagTheTogglesOnlyShow) {
    SoundSetting* panel = Panel("Quiet", false);
    Frames(1);
    Click(ToggleOf(panel, true));
    EXPECT_FALSE(SoundSetting::MixerMuted());
}

TEST_F(SoundPanelTest, DebugLinesNameThePanelAndWhatItSet) {
    // Music is turned off beforehand so the two refresh lines differ, True for sound and False for
    // music, and cannot be mistaken for one another.
    AudioLayer::SetMusicVolume(0);
    // Has to exist before the panel, because the first three lines expected below are logged when
    // it starts up.
    Log::Capture log;
    SoundSetting* panel = Panel("Dbg", true, true);
    Frames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Dbg -> FreshState "));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Dbg -> sound toggle item (DbgSound) -> set isOn True -> "));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Dbg -> music toggle item (DbgMusic) -> set isOn False -> "));
    panel->OnSound(false);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Dbg -> OnSound set isOn False -> "));
    panel->OnMusic(true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Dbg -> OnMusic set isOn True -> "));
}

// Each scene brings its own BGMStayCtrl, yet music must run on when the next scene asks for the
// playlist already playing, and change only when it asks for another.
TEST_F(SoundSettingTest, BGMStayCtrlStartsItsPlaylistAndKeepsItAcrossScenes) {
    // Loads a scene holding just that component. A null music name leaves the field out, so the
    // component's default applies.
    auto scene = [](const char* name, const char* music) {
        Json doc = Json::parse(R"({"objects": [{"name": "BGM", "components": [{"type": "BGMStayCtrl"}]}]})");
        if (music) doc["objects"][0]["components"][0]["MusicName"] = music;
        SceneManager::LoadSceneFromJson(name, doc);
    };
    scene("Cover", nullptr);  // the default playlist is "Cover"
    // The checks sit on either side of the 0.1 s delay: nothing plays after 0.05 s, and the
    // playlist has started by 0.15 s.
    Seconds(0.05);
    EXPECT_EQ(PlaylistController::State(), PlaylistState::Stopped) << "starts 0.1 s after the scene";
    Seconds(0.1);
    EXPECT_EQ(PlaylistController::CurrentPlaylistName(), "Cover");
    Seconds(0.5);
    // Kept across the scene change on purpose: if the playlist were restarted, the position of
    // this source would not have passed the one noted here.
    AudioSource* music = PlaylistController::CurrentSource();
    const float before = music->time();

    scene("Garage", "Cover");
    Seconds(0.3);
    EXPECT_EQ(PlaylistController::CurrentPlaylistName(), "Cover");
    EXPECT_GT(music->time(), before) << "the same playlist carries on, not restarted";

    scene("ingame", "ingame");
    Seconds(0.3);
    EXPECT_EQ(PlaylistController::CurrentPlaylistName(), "ingame");

    // Music switched off: the next scene's playlist is set up but waits, paused and silent.
    SoundSetting::MusicMuted(true);
    scene("Cover", nullptr);
    Seconds(0.3);
    EXPECT_EQ(PlaylistController::CurrentPlaylistName(), "Cover");
    EXPECT_EQ(PlaylistController::State(), PlaylistState::Paused);
}

// The last argument chooses the clock for the delay: true counts real time, false counts game
// time, which stops when the time scale is 0.
TEST_F(SoundSettingTest, PlayMusicWaitsItsDelayOnTheClockAsked) {
    Log::Capture log;
    SoundSetting::PlayMusic("", 0, true);
    EXPECT_EQ(PlaylistController::State(), PlaylistState::Stopped);
    EXPECT_TRUE(log.Entries().empty()) << "an empty name is not worth a line";

    engine::Time::SetTimeScale(0);
    SoundSetting::PlayMusic("ingame", 0.5f, false);  // scaled: stands still while time does
    SoundSetting::PlayMusic("Cover", 0.5f, true);
    // After 0.6 s only the unscaled request has passed its 0.5 s. The scaled one has not begun to
    // count, although it was made first.
    Seconds(0.6);
    EXPECT_EQ(PlaylistController::CurrentPlaylistName(), "Cover");
    engine::Time::SetTimeScale(1);
    // Game time now runs for 0.6 s, the scaled request comes due, and "ingame" replaces "Cover".
    Seconds(0.6);
    EXPECT_EQ(PlaylistController::CurrentPlaylistName(), "ingame");

    SoundSetting::PauseMusic();
    EXPECT_EQ(PlaylistController::State(), PlaylistState::Paused);
    SoundSetting::ResumeMusic();
    EXPECT_TRUE(PlaylistController::IsPlaying());
    SoundSetting::StopMusic();
    EXPECT_EQ(PlaylistController::State(), PlaylistState::Stopped);
}

TEST_F(SoundSettingTest, ThePlayOperationsReachTheSoundGroups) {
    AudioSource* click = SoundSetting::PlaySoundWithReturn("Click", 1.5f);
    ASSERT_NE(click, nullptr);
    EXPECT_TRUE(click->isPlaying());
    EXPECT_FLOAT_EQ(click->pitch(), 1.5f);
    // An empty name and an unknown group both give null, but they are not treated alike: the
    // history at the end lists "Unknown" and has no entry for empty names.
    EXPECT_EQ(SoundSetting::PlaySoundWithReturn("", 1), nullptr);
    EXPECT_EQ(SoundSetting::PlaySoundWithReturn("Unknown", 1), nullptr);

    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition(engine::Vector3(5, 0, 0));
    // Both a position and a parent are given. The parent wins, so the voice sits at (5, 0, 0) with
    // the car.
    SoundSetting::PlaySound("Long", engine::Vector3(100, 100, 100), car->transform(), 0.5f);
    ASSERT_EQ(SoundGroups::PlayingVoices("Long").size(), 1u);
    AudioSource* attached = SoundGroups::PlayingVoices("Long")[0];
    EXPECT_EQ(attached->transform()->position(), engine::Vector3(5, 0, 0)) << "at the parent, not sposition";
    EXPECT_FLOAT_EQ(attached->volume(), 0.5f);

    SoundSetting::PlaySoundDelay("Long", 0.2f);
    // A delayed voice counts as playing from the moment it is asked for, before its 0.2 s are up.
    EXPECT_EQ(SoundGroups::PlayingVoices("Long").size(), 2u);
    // Fading applies to every voice of the group, including the one still waiting for its delay.
    // After 0.2 s none may be left.
    SoundSetting::FadeOutAllOfSound("Long", 0.1f);
    Seconds(0.2);
    EXPECT_FALSE(SoundGroups::IsPlaying("Long"));
    SoundSetting::PlaySound("Long");
    SoundSetting::StopSound("Long");
    EXPECT_FALSE(SoundGroups::IsPlaying("Long"));
    SoundSetting::PlaySound("");
    // "Long" appears three times: attached to the car, delayed, and played just before StopSound.
    // Requests are listed in the order made, whether or not a voice came of them.
    EXPECT_EQ(SoundGroups::History(),
              (std::vector<std::string>{"Click", "Unknown", "Long", "Long", "Long"}));
}

// Runs the same steps for both ways the component can show its state: turning whole objects on and
// off, or only enabling the image that marks a switch as off.
TEST_F(SoundSettingTest, EasySettingShowsAndFlipsTheSwitches) {
    for (bool isHide : {false, true}) {
        SCOPED_TRACE(isHide ? "objects shown and hidden" : "off images switched");
        Restart();
        // Starting with sound off and music on tests both appearances at once, and after each
        // switch is flipped the picture must be the exact opposite.
        AudioLayer::SetMixerVolume(0);
        AudioLayer::SetMusicVolume(1);
        Json doc = Json::parse(R"({"objects": [
            {"name": "Easy", "components": [{"type": "EasySetting",
              "soundOff": {"$ref": "soff"}, "soundOn": {"$ref": "son"},
              "musicOff": {"$ref": "moff"}, "musicOn": {"$ref": "mon"}}]},
            {"name": "SoundOff", "id": "soff", "components": [{"type": "Image"}]},
            {"name": "SoundOn", "id": "son"},
            {"name": "MusicOff", "id": "moff", "components": [{"type": "Image"}]},
            {"name": "MusicOn", "id": "mon"}]})");
        doc["objects"][0]["components"][0]["isHide"] = isHide;
        SceneManager::LoadSceneFromJson("Easy", doc);
        auto* easy = GameObject::Find("Easy")->GetComponent<EasySetting>();
        ASSERT_NE(easy, nullptr);
        Frames(1);
        EXPECT_FALSE(easy->sound);
        EXPECT_TRUE(easy->music);
        // With isHide the on and off objects must always be in opposite states. Without it only
        // the two off images are checked, enabled while their switch is off.
        auto shows = [&](bool soundOn, bool musicOn) {
            if (isHide) {
                EXPECT_EQ(easy->soundOff->gameObject()->activeSelf(), !soundOn);
                EXPECT_EQ(easy->soundOn->activeSelf(), soundOn);
                EXPECT_EQ(easy->musicOff->gameObject()->activeSelf(), !musicOn);
                EXPECT_EQ(easy->musicOn->activeSelf(), musicOn);
            } else {
                EXPECT_EQ(easy->soundOff->enabled(), !soundOn);
                EXPECT_EQ(easy->musicOff->enabled(), !musicOn);
            }
        };
        shows(false, true);
        easy->OnSound();
        EXPECT_FALSE(SoundSetting::MixerMuted());
        EXPECT_TRUE(easy->sound);
        easy->OnMusic();
        EXPECT_TRUE(SoundSetting::MusicMuted());
        shows(true, false);
    }
    // Without images it only changes the switches.
    auto* bare = GameObject::Create("Bare")->AddComponent<EasySetting>();
    Frames(1);
    // Sound was left on by the last pass, so this flip must mute it even though the component has
    // nothing to show it with.
    bare->OnSound();
    EXPECT_TRUE(SoundSetting::MixerMuted());
}

// Both component types are looked up as ButtonSound and must behave alike up to the click: they
// create their own source on the button's object and register it with the sound switch.
TEST_F(SoundSettingTest, ButtonSoundsGiveTheirButtonAClickSourceThatFollowsTheSwitch) {
    for (const char* type : {"ButtonSound", "ButtonSoundOnClick"}) {
        SCOPED_TRACE(type);
        Restart();
        Json doc = Json::parse(R"({"objects": [{"name": "Play", "components": [{"click": {"$res": "Audio/click"}}]}]})");
        // The type is filled in here so one scene text serves both passes.
        doc["objects"][0]["components"][0]["type"] = type;
        SceneManager::LoadSceneFromJson("Menu", doc);
        auto* button = GameObject::Find("Play")->GetComponent<ButtonSound>();
        ASSERT_NE(button, nullptr);
        Frames(1);
        AudioSource* source = button->source.get();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->gameObject(), button->gameObject());
        EXPECT_EQ(source->clip->GetName(), "click");
        EXPECT_FALSE(source->loop);
        // The source is only prepared at this point; loading the scene must not make the click
        // heard.
        EXPECT_FALSE(source->isPlaying());
        // The mute arriving without any frame in between shows that the source is registered.
        // Switching back on also leaves the stored switch on for the next pass, which reopens the
        // same file.
        SoundSetting::MixerMuted(true);
        EXPECT_TRUE(source->mute);
        SoundSetting::MixerMuted(false);
        EXPECT_FALSE(source->mute);
    }
}

}  // namespace
