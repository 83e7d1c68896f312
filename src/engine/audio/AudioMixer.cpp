/*
 * Keeps the volume groups in one vector where index 0 is the master and each parent sits before
 * its children. Groups are only appended, so an index stays valid in the parameter map and for
 * callers. Setting a parameter stores decibels and bumps the revision; gain is computed on request
 * by walking up to the root.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace eng {

AudioMixer::AudioMixer() {
    groups_.push_back({"Master", -1, 0});
    AddGroup("GameSounds");
    Expose("gameSounds", "GameSounds");
}

int AudioMixer::AddGroup(const std::string& name, const std::string& parent) {
    if (int i = FindGroup(name); i >= 0) return i;
    // An unknown parent puts the group under the master.
    int p = FindGroup(parent);
    groups_.push_back({name, p < 0 ? 0 : p, 0});
    ++revision_;
    return static_cast<int>(groups_.size()) - 1;
}

int AudioMixer::FindGroup(const std::string& name) const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return static_cast<int>(i);
    // Sources are routed "to gameSounds" as often as to "GameSounds": the exposed name finds its group too.
    if (auto it = exposed_.find(name); it != exposed_.end()) return it->second;
    return -1;
}

void AudioMixer::Expose(const std::string& parameter, const std::string& group) {
    int g = FindGroup(group);
    if (g >= 0) exposed_[parameter] = g;
}

bool AudioMixer::SetFloat(const std::string& parameter, float db) {
    auto it = exposed_.find(parameter);
    // NaN would pass the -80 test in DbToGain and spread into the gain.
    if (it == exposed_.end() || std::isnan(db)) return false;
    groups_[it->second].volumeDb = db;
    ++revision_;
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& db) const {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    db = groups_[it->second].volumeDb;
    return true;
}

float AudioMixer::DbToGain(float db) {
    if (db <= -80) return 0;
    return std::pow(10.f, db / 20);
}

float AudioMixer::GroupGain(int group) const {
    if (group < 0 || group >= static_cast<int>(groups_.size())) group = 0;
    float g = 1;
    // Ends because the master's parent is -1. A child at -20 dB under a master at -20 dB gives 0.1
    // x 0.1 = 0.01.
    for (int i = group; i >= 0; i = groups_[i].parent) g *= DbToGain(groups_[i].volumeDb);
    return g;
}

}  // namespace eng
