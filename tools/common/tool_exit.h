#pragma once
// What a tool's process tells the shell that started it, so that a script
// can tell a failed job from a good one: success only when the job the
// command line asked for (or the user chose in the tool) was done, or when
// there was no job and the user simply closed the tool. The workstation
// reads the tool's word in TavoDll instead, which this leaves alone.
namespace tavo::tools {

enum class ToolJob {
    None,       // nothing to do was given or chosen: the tool was only closed
    Succeeded,
    Failed,     // also a tool that could not start its work at all
};

inline constexpr int kExitSucceeded = 0;
inline constexpr int kExitFailed = 1;

int ToolExitStatus(ToolJob job);

}  // namespace tavo::tools
