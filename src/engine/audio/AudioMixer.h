#pragma once
// Mixer groups: a tree of volumes in decibels that sources are routed through. The game's layout is a
// "Master" group with a "GameSounds" child whose volume is exposed as the parameter "gameSounds" (the
// pause popup sets it to -3 dB for on and -80 dB for off). -80 dB and below is silence.
#include <map>
#include <string>
#include <vector>

namespace eng {

struct AudioMixerGroup {
    std::string name;
    /// Index of the parent group, -1 for the master.
    int parent = -1;
    float volumeDb = 0;
};

class AudioMixer {
public:
    AudioMixer();

    /// Adds a group under a parent (the master by default); returns its index. An existing name is kept.
    int AddGroup(const std::string& name, const std::string& parent = "Master");
    /// Index of a group by its name or by the parameter that exposes it, -1 when there is none.
    int FindGroup(const std::string& name) const;
    const std::vector<AudioMixerGroup>& groups() const { return groups_; }

    /// Makes a group's volume settable by a parameter name.
    void Expose(const std::string& parameter, const std::string& group);
    /// Sets an exposed parameter (decibels); false for an unknown name.
    bool SetFloat(const std::string& parameter, float db);
    /// Reads it; false for an unknown name.
    bool GetFloat(const std::string& parameter, float& db) const;

    /// The linear gain of a group including its parents (1 for -1, the master alone when unknown).
    float GroupGain(int group) const;
    /// Decibels to a linear factor; -80 dB and below is 0.
    static float DbToGain(float db);
    /// Changes with every volume change, so sources know when to update their voices.
    unsigned revision() const { return revision_; }

private:
    std::vector<AudioMixerGroup> groups_;
    std::map<std::string, int> exposed_;
    unsigned revision_ = 0;
};

}  // namespace eng
