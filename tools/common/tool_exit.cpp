/*
 * Only Failed gives 1; None and Succeeded both give 0.
 */
#include "tools/common/tool_exit.h"

namespace tavo::tools {

int ToolExitStatus(ToolJob job) { return job == ToolJob::Failed ? kExitFailed : kExitSucceeded; }

}  // namespace tavo::tools
