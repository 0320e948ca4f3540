#pragma once
// What monitoring windows do to the link engine's telegram lists. Windows
// are found in the lists by their caption; the engine owns the lists.
#include <string>
#include <vector>

namespace tavo::monitor {

class WindowTelegrams {
public:
    virtual ~WindowTelegrams() = default;
    // Replaces the telegram of the first cyclic entry with this caption;
    // false (and nothing changed) when there is none.
    virtual bool ReplaceWindowRead(const std::string& caption, const std::string& telegram) = 0;
    // Sets NotMonitored of that entry; false when there is none.
    virtual bool SetNotMonitored(const std::string& caption, bool notMonitored) = 0;
    // Appends a one-shot entry addressed to the window.
    virtual void QueueWindowTelegram(const std::string& telegram, const std::string& caption) = 0;
    // Points the one cyclic entry of this origin ("FechaHora", "RelesError")
    // at a telegram, appending the entry when there is none.
    virtual void SetSharedRead(const std::string& origin, const std::string& telegram) = 0;
    // Appends a one-shot entry of no window (a value write, a clock set, a key).
    virtual void QueueTelegram(const std::string& telegram, const std::string& origin) = 0;
    // Appends a cyclic entry of no window (the front panel's reads).
    virtual void AddCyclicTelegram(const std::string& telegram, const std::string& origin) = 0;
    // Removes the cyclic entries whose origin matches the pattern.
    virtual void RemoveTelegrams(const std::string& originPattern) = 0;

    // Window-set loading: both lists start again empty, then one cyclic read
    // and one identity query per polled window.
    virtual void ResetLists() = 0;
    virtual void AddCyclicRead(const std::string& telegram, const std::string& caption, bool notMonitored) = 0;
    virtual void AddIdentityQuery(const std::string& telegram, const std::string& caption) = 0;
    virtual void FinishLoading() = 0;
};

// The memory map of a model: its "MODELO" line first, then its other lines;
// the single element "??" when the model has no block.
class MemoryMaps {
public:
    virtual ~MemoryMaps() = default;
    virtual std::vector<std::string> ReadMemoryMaps(const std::string& modelCode) = 0;
    // Whether a set name is a model name (a fixed template).
    virtual bool FindMemoryMap(const std::string& name) = 0;
};

}  // namespace tavo::monitor
