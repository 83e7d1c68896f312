// Audio: the gameSounds mixer volume on the sources routed through it, one-shots, and the backends.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

using namespace eng;

namespace {

// 0.5 s of a 440 Hz square wave at 8 kHz.
std::vector<std::int16_t> Beep() {
    // 4000 samples at 8000 per second last 0.5 s, the length the voice timing below is worked out
    // from.
    std::vector<std::int16_t> s(4000);
    // The sign flips every 9 samples, so a period is 18 samples: 8000 / 18 is about 444 Hz, the
    // closest a whole half-period comes to 440.
    for (size_t i = 0; i < s.size(); ++i) s[i] = (i / 9) % 2 ? 8000 : -8000;
    return s;
}

// Two sources play the same clip: hit goes through the mixer group at half volume, click has no
// group and serves as the control. Audio is one shared object, so it is reset before and after
// each test to keep clips and levels from leaking into the next.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        Audio::Get().Reset();
        Audio::Get().AddClip("zombieHit", Beep(), 8000);
        auto& go = engine.scene().CreateObject("zombie");
        hit = &go.AddComponent<AudioSource>();
        hit->clip = "zombieHit";
        hit->outputGroup = "GameSounds";
        hit->volume = 0.5f;
        auto& menu = engine.scene().CreateObject("menu");
        click = &menu.AddComponent<AudioSource>();
        click->clip = "zombieHit";
        engine.Frame(0.01f);
    }
    // This body runs before the engine member is destroyed, so the sources are torn down after
    // Audio has been reset and must cope with that.
    ~AudioTest() override { Audio::Get().Reset(); }

    Engine engine;
    AudioSource* hit;
    AudioSource* click;
};

TEST_F(AudioTest, GameSoundsDecibelsScaleTheGainOfRoutedSourcesOnly) {
    struct Case {
        float db, gain;
    };
    // -3 dB is the pause popup's "on", -80 dB its "off".
    const Case cases[] = {{0, 1},        {-3, 0.70795f}, {-6, 0.50119f}, {-20, 0.1f},
                          {6, 1.99526f}, {-80, 0},       {-120, 0}};
    AudioMixer& mixer = Audio::Get().mixer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.db);
        ASSERT_TRUE(mixer.SetFloat("gameSounds", c.db));
        // 1 is not among the tested levels, so the comparison passes only if GetFloat really
        // writes the value.
        float db = 1;
        ASSERT_TRUE(mixer.GetFloat("gameSounds", db));
        EXPECT_EQ(db, c.db);
        // The source's own volume multiplies the group's gain: at -20 dB that is 0.5 * 0.1 = 0.05.
        EXPECT_NEAR(hit->EffectiveGain(), 0.5f * c.gain, 1e-4f);
        EXPECT_NEAR(click->EffectiveGain(), 1, 1e-6f);
    }
    EXPECT_FALSE(mixer.SetFloat("musicVolume", 0));
}

TEST_F(AudioTest, ASourceRoutedByTheExposedNameFollowsTheSwitch) {
    // The battle's sources name the parameter ("gameSounds"), not the group ("GameSounds").
    hit->outputGroup = "gameSounds";
    Audio::Get().mixer().SetFloat("gameSounds", -80);
    // An exact zero, although the formula alone would give 0.0001 at -80 dB.
    EXPECT_EQ(hit->EffectiveGain(), 0);
    Audio::Get().mixer().SetFloat("gameSounds", -3);
    EXPECT_NEAR(hit->EffectiveGain(), 0.5f * 0.70795f, 1e-4f);
}

TEST_F(AudioTest, PlayingVoicesFollowTheMixerAndTheListener) {
    AudioMixer& mixer = Audio::Get().mixer();
    mixer.SetFloat("gameSounds", -6);
    hit->loop = true;
    hit->Play();
    hit->PlayOneShot("", 0.5f);
    // Play and PlayOneShot hold separate voices on the same source.
    ASSERT_EQ(hit->playingVoices(), 2);
    mixer.SetFloat("gameSounds", -80);
    engine.Frame(0.01f);
    EXPECT_TRUE(hit->isPlaying());  // silenced, not stopped: switching sounds back on resumes it
    EXPECT_EQ(hit->EffectiveGain(), 0);
    mixer.SetFloat("gameSounds", 0);
    Audio::Get().listenerVolume = 0.5f;
    engine.Frame(0.01f);
    // Volume 0.5, mixer gain 1 at 0 dB and listener 0.5 multiply to 0.25.
    EXPECT_NEAR(hit->EffectiveGain(), 0.25f, 1e-6f);
}

TEST_F(AudioTest, OneShotsOverlapAndEndWithTheirClipWhilePlayRestarts) {
    hit->PlayOneShot();
    engine.Run(0.2, 0.01);
    hit->PlayOneShot();
    // Only voices started from here on take the new pitch; the two already playing keep their
    // speed.
    hit->pitch = 2;  // the next play runs at double speed: 0.25 s
    hit->PlayOneShot();
    EXPECT_EQ(hit->playingVoices(), 3);
    // At 0.46 s the fast voice, begun at 0.2 s, ended at 0.45 s. The first runs to 0.5 s and the
    // second to 0.7 s.
    engine.Run(0.26, 0.01);
    EXPECT_EQ(hit->playingVoices(), 2);  // the fast one ended
    engine.Run(0.1, 0.01);
    EXPECT_EQ(hit->playingVoices(), 1);  // the first one too, 0.56 s after it began
    hit->pitch = 1;
    hit->Play();
    hit->Play();
    // One voice from Play and the second one-shot, which still has about 0.14 s left.
    EXPECT_EQ(hit->playingVoices(), 2);  // a restart, not a second voice
    engine.Run(1, 0.01);
    EXPECT_EQ(hit->playingVoices(), 0);
}

TEST_F(AudioTest, DisabledOrDestroyedSourcesFallSilent) {
    AudioBackend& b = Audio::Get().backend();
    // Looping keeps the Play voices from ending by themselves, so a drop in the count comes from
    // the switch under test.
    hit->loop = click->loop = true;
    hit->Play();
    hit->PlayOneShot();
    click->Play();
    EXPECT_EQ(b.playingCount(), 3);
    hit->setEnabled(false);
    // Disabling hit ends both its looped voice and its one-shot; only click is left.
    EXPECT_EQ(b.playingCount(), 1);
    hit->Play();  // not while disabled
    EXPECT_FALSE(hit->isPlaying());
    click->gameObject().SetActive(false);
    EXPECT_EQ(b.playingCount(), 0);
    click->gameObject().SetActive(true);
    click->Play();
    Destroy(click->gameObject());
    // Destroy takes effect at the end of a frame, so the count is read after one. click must not
    // be used from here on.
    engine.Frame(0.01f);
    EXPECT_EQ(b.playingCount(), 0);
    hit->setEnabled(true);
    hit->clip = "noSuchClip";
    hit->Play();
    EXPECT_FALSE(hit->isPlaying());
}

TEST(AudioBackends, HeadlessIsSilentAndTheMixerBackendPlaysOnADummyDevice) {
    Audio& audio = Audio::Get();
    audio.Reset();
    EXPECT_EQ(audio.Open(true), "silent");
    // Must be set before the backend is created, since SDL picks its audio driver from this
    // variable when it initialises audio.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    auto sdl = CreateSdlAudioBackend(&why);
    // A machine without the dummy driver skips the test instead of failing it.
    if (!sdl) GTEST_SKIP() << "no SDL dummy audio: " << why;
    audio.SetBackend(std::move(sdl));
    audio.AddClip("shot", Beep(), 8000);  // converted to the device's rate and format
    AudioBackend& b = audio.backend();
    EXPECT_STREQ(b.name(), "sdl_mixer");
    // Looped, so the voice cannot run out before the checks on it; 0 is the id that stands for no
    // voice.
    VoiceId v = b.Play("shot", 0.5f, 1.1f, true);
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(b.IsPlaying(v));
    EXPECT_EQ(b.Gain(v), 0.5f);
    VoiceId w = b.Play("shot", 1, 1, false);
    EXPECT_TRUE(b.IsPlaying(v) && b.IsPlaying(w));
    b.Stop(v);
    EXPECT_FALSE(b.IsPlaying(v));
    EXPECT_EQ(b.Play("unknown", 1, 1, false), 0u);
    audio.Reset();
}

}  // namespace
