/*
 * Writes the callbacks of a recording component as "label.Callback" strings into one list shared
 * by the whole program, so a test can compare call order across objects. A test lets the engine
 * run and then takes the list, which also empties it for the next check.
 */
#pragma once
// Test components that record their callbacks into one shared journal.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine::test {

// A static local of an inline function is one object across all translation units, built on first
// use.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public Behaviour {
public:
    std::string label = "r";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const std::string& what) { Journal().push_back(label + "." + what); }
};

// Only lifecycle edges, no per-frame callbacks.
class EdgeRecorder : public Behaviour {
public:
    std::string label = "e";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const std::string& what) { Journal().push_back(label + "." + what); }
};

// Swapping with an empty list hands over the entries and clears the journal in one step.
inline std::vector<std::string> TakeJournal() {
    std::vector<std::string> j;
    j.swap(Journal());
    return j;
}

} // namespace engine::test
